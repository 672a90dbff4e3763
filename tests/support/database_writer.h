// Writes database files as a game ships them: the table image laid out from rows, columns and
// cells, then scrambled and packed, the exact inverse of the engine's expansion. This is the tool
// that makes a game's databases.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace sf::test {

struct DatabaseSpec {
  std::vector<int32_t> rowIds;
  std::vector<std::pair<int32_t, char>> columns;  // number, 'V' (integer) or 'S' (text)
  // Row after row; a cell of an integer column holds its value in decimal.
  std::vector<std::vector<std::string>> cells;
};

// The table image: header, row numbers, column definitions, cells and texts, zero-padded to whole
// 64-byte rows (the expansion carries nothing else).
std::vector<uint8_t> DatabaseImage(const DatabaseSpec& spec);

// The file of an image, zero-padded to whole rows first unless padToRows is false (the bytes
// after the last whole row are then packed as they are).
std::vector<uint8_t> ScrambleDatabase(std::vector<uint8_t> image, bool padToRows = true);

inline std::vector<uint8_t> DatabaseFile(const DatabaseSpec& spec) {
  return ScrambleDatabase(DatabaseImage(spec));
}

// Rewrites the 32-bit word at word index i of an image.
void PatchWord(std::vector<uint8_t>& image, size_t i, uint32_t value);

}  // namespace sf::test
