// A temporary game folder for a test: "Gameexe.ini" from key lines plus any files and folders,
// all removed when the object goes.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sf::test {

class GameFolder {
 public:
  // The lines are UTF-8 in the test's source; Gameexe.ini gets them as Shift-JIS with CR LF
  // line ends, as games ship it. No lines: no Gameexe.ini.
  explicit GameFolder(std::initializer_list<std::string_view> gameexeLines = {});
  ~GameFolder();
  GameFolder(const GameFolder&) = delete;
  GameFolder& operator=(const GameFolder&) = delete;

  // The folder's path: ASCII, so it is both a path on disk and a game path.
  const std::string& Path() const { return path_; }
  // Path() joined with a relative path whose "\" separators become "/".
  std::string PathOf(std::string_view relative) const;

  void WriteGameexe(std::initializer_list<std::string_view> lines);
  void WriteGameexe(std::span<const std::string_view> lines);
  // Writes the bytes as they are, making the folders on the way; relative is a path on disk.
  void AddFile(std::string_view relative, std::string_view bytes);
  void AddFile(std::string_view relative, const std::vector<uint8_t>& bytes);
  void AddFolder(std::string_view relative);

  // Makes this the folder data files are read from: the default kind folder names, base folders
  // 0 and 5 here, and each kind's archive slot its own number.
  void UseAsDataFolder() const;
  // Makes this the save folder's base (base folder 4) with the default "SAVEDATA" kind folder,
  // which is created; SavePath names a file in it on disk.
  void UseAsSaveFolder();
  std::string SavePath(std::string_view name) const;

 private:
  std::string path_;
};

}  // namespace sf::test
