// Builds scene files "Seen%04d.txt" and scene packs "Seen.txt" for fixtures: the header, the
// read-flag information and the name list in the header area, and the bytecode packed, scrambled
// and keyed as the engine's loader expects. A test that needs a malformed file builds a good one
// and patches its header ints.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/game_folder.h"

namespace sf::test {

class SeenFileBuilder {
 public:
  // Compile version: 10002 (8-byte command headers), 20002 (10-byte), plus 1000000 for a keyed
  // body.
  SeenFileBuilder& Version(int version);
  SeenFileBuilder& Bytecode(std::vector<uint8_t> bytes);
  SeenFileBuilder& Bytecode(std::string_view bytes);
  // The bytecode offset of an entry point: 0 to 99, or -1 and -2 for the special entries.
  SeenFileBuilder& Entry(int entry, int offset);
  SeenFileBuilder& ReadFlags(int count, std::vector<uint8_t> info = {});
  // A speaker name of the name list (Shift-JIS bytes).
  SeenFileBuilder& Name(std::string_view name);
  SeenFileBuilder& SceneTopSavePoint(int value);

  std::vector<uint8_t> Build() const;

 private:
  int version_ = 10002;
  std::vector<uint8_t> bytecode_;
  std::vector<std::pair<int, int>> entries_;
  int readFlagCount_ = 0;
  std::vector<uint8_t> readFlagInfo_;
  std::vector<std::string> names_;
  int sceneTopSavePoint_ = 0;
};

// Header int `index` (0 to 115) of a built scene file.
int32_t SeenHeaderInt(const std::vector<uint8_t>& file, int index);
void SetSeenHeaderInt(std::vector<uint8_t>& file, int index, int32_t value);

// A scene pack: the 10000-record index, then the scene files in scene order.
class SeenPackWriter {
 public:
  SeenPackWriter& Add(int scene, std::vector<uint8_t> file);
  // Writes this record instead of the one the layout gives (the file, if any, stays in the pack).
  SeenPackWriter& Record(int scene, int32_t offset, int32_t size);

  std::vector<uint8_t> Build() const;

 private:
  std::map<int, std::vector<uint8_t>> files_;
  std::map<int, std::pair<int32_t, int32_t>> records_;
};

// A game folder laid out for scenes: its "data" folder is the data folder (base 0), "base" the
// base of the kind folders (base 5) with the TXT folder in it. The constructor points the folder
// slots there and selects loose files and the pack (TXT mode 2) with the pack "SEEN.TXT" in the
// data folder.
class SceneFolder {
 public:
  SceneFolder();

  void WriteData(int scene, const std::vector<uint8_t>& file);  // data \ SeenNNNN.txt
  void WriteTxt(int scene, const std::vector<uint8_t>& file);   // base \ TXT \ SeenNNNN.txt
  void WritePack(const std::vector<uint8_t>& pack);             // data \ SEEN.TXT
  // Removes every scene file and the pack.
  void Clear();

  GameFolder& Game() { return game_; }

 private:
  GameFolder game_;
};

}  // namespace sf::test
