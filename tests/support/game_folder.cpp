/*
 * Gives a test its own temporary folder, fills it with files and points the engine's folder tables
 * at it. The folder is made in the constructor and removed with all its contents in the
 * destructor. Relative paths go through PathOf, so they may be written with either kind of slash.
 * The folder tables are global, so the last call of a UseAs function decides where the engine
 * looks.
 */
#include "support/game_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "base/folders.h"
#include "base/pack_archive.h"
#include "base/sjis_string.h"
#include "platform/text_encoding.h"

namespace sf::test {
namespace {

namespace fs = std::filesystem;

std::string MakeUniqueFolder() {
  std::random_device seed;
  std::mt19937_64 random(seed());
  std::error_code error;
  fs::path base = fs::temp_directory_path(error);
  if (error) base = "/tmp";
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path candidate = base / ("sunfable-test-" + std::to_string(random() % 1000000000000ULL));
    // create_directory returns false for a name that already exists, so a clash with another test
    // just leads to a new number.
    if (fs::create_directory(candidate, error)) return candidate.string();
  }
  ADD_FAILURE() << "cannot make a temporary folder under " << base;
  // The empty path tells the destructor that there is nothing to remove.
  return {};
}

}  // namespace

GameFolder::GameFolder(std::initializer_list<std::string_view> gameexeLines)
    : path_(MakeUniqueFolder()) {
  // Without lines no Gameexe.ini is written at all, not even an empty one.
  if (gameexeLines.size() > 0) WriteGameexe(gameexeLines);
}

GameFolder::~GameFolder() {
  std::error_code error;
  // The error code overload does not throw, so a folder that cannot be removed does not end the
  // test program from a destructor.
  if (!path_.empty()) fs::remove_all(path_, error);
}

std::string GameFolder::PathOf(std::string_view relative) const {
  std::string joined = path_ + "/" + std::string(relative);
  for (char& c : joined) {
    if (c == '\\') c = '/';
  }
  return joined;
}

void GameFolder::WriteGameexe(std::initializer_list<std::string_view> lines) {
  WriteGameexe(std::span<const std::string_view>(lines.begin(), lines.size()));
}

void GameFolder::WriteGameexe(std::span<const std::string_view> lines) {
  std::string text;
  for (std::string_view line : lines) {
    // Tests pass UTF-8, while the file gets Shift-JIS with CR LF line ends.
    text += platform::Utf8ToSjis(line);
    text += "\r\n";
  }
  AddFile("Gameexe.ini", text);
}

void GameFolder::AddFile(std::string_view relative, std::string_view bytes) {
  fs::path file = PathOf(relative);
  std::error_code error;
  // Missing parent folders are made first. An error here is not reported by itself but shows up
  // when the file cannot be written.
  fs::create_directories(file.parent_path(), error);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) ADD_FAILURE() << "cannot write " << file;
}

void GameFolder::AddFile(std::string_view relative, const std::vector<uint8_t>& bytes) {
  AddFile(relative, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void GameFolder::AddFolder(std::string_view relative) {
  std::error_code error;
  fs::create_directories(PathOf(relative), error);
  if (error) ADD_FAILURE() << "cannot make " << PathOf(relative) << ": " << error.message();
}

void GameFolder::UseAsDataFolder() const {
  LoadKindFolderDefaults();
  StrCopy(BaseFolderTable[0], path_.c_str(), kPathSize);
  StrCopy(BaseFolderTable[kBaseSlotData], path_.c_str(), kPathSize);
  // Gives each kind, up to and including kScenePackKind, the pack slot of its own number.
  for (int kind = 0; kind <= kScenePackKind; ++kind) KindPackSlot[kind] = kind;
}

void GameFolder::UseAsSaveFolder() {
  LoadKindFolderDefaults();
  StrCopy(BaseFolderTable[kBaseSlotSave], path_.c_str(), kPathSize);
  // The folder's name is read from the table, so the defaults have to be loaded before this line.
  AddFolder(KindFolderTable[kKindSlotSaveData]);
}

std::string GameFolder::SavePath(std::string_view name) const {
  // Uses the table as it stands now, so UseAsSaveFolder should have run before.
  return PathOf(std::string(KindFolderTable[kKindSlotSaveData]) + "/" + std::string(name));
}

}  // namespace sf::test
