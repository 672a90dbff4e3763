/*
 * Lays a table out as one image of 32-bit words followed by its texts, then turns the image into a
 * file in three steps: a tile-patterned XOR, LZSS packing and a second XOR over the packed bytes.
 * The offsets in the header are computed before anything is written, so the order of the writes
 * has to match them exactly.
 */
#include "support/database_writer.h"

#include <cstring>
#include <string>

#include "base/scramble_tables.h"
#include "support/lzss_builder.h"

namespace sf::test {
namespace {

constexpr size_t kRowBytes = 64;

void PutWord(std::vector<uint8_t>& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

uint32_t WordAt(const std::vector<uint8_t>& bytes, size_t at) {
  uint32_t value;
  std::memcpy(&value, bytes.data() + at, 4);
  return value;
}

}  // namespace

// Here i counts words, while WordAt takes a byte offset; ScrambleDatabase passes at / 4 to one and
// at to the other.
void PatchWord(std::vector<uint8_t>& image, size_t i, uint32_t value) {
  std::memcpy(image.data() + 4 * i, &value, 4);
}

std::vector<uint8_t> DatabaseImage(const DatabaseSpec& spec) {
  const uint32_t rows = static_cast<uint32_t>(spec.rowIds.size());
  const uint32_t columns = static_cast<uint32_t>(spec.columns.size());
  // Each part starts where the one before it ends. With 2 rows and 3 columns the offsets are 28,
  // 36, 60 and 84.
  const uint32_t rowAt = 28;
  const uint32_t columnAt = rowAt + 4 * rows;
  const uint32_t cellAt = columnAt + 8 * columns;
  const uint32_t stringAt = cellAt + 4 * rows * columns;
  std::vector<uint8_t> image;
  for (uint32_t word : {0u, rows, columns, rowAt, columnAt, cellAt, stringAt}) PutWord(image, word);
  for (int32_t id : spec.rowIds) PutWord(image, static_cast<uint32_t>(id));
  for (const auto& [number, type] : spec.columns) {
    PutWord(image, static_cast<uint32_t>(number));
    PutWord(image, static_cast<uint32_t>(type));
  }
  std::string strings;
  for (uint32_t r = 0; r < rows; ++r) {
    for (uint32_t c = 0; c < columns; ++c) {
      const std::string& cell = spec.cells.at(r).at(c);
      if (spec.columns[c].second == 'S') {
        // A text cell holds its offset from the start of the text area. The texts "ab" and "c" get
        // 0 and 3, as each is stored with its ending zero.
        PutWord(image, static_cast<uint32_t>(strings.size()));
        strings += cell;
        strings += '\0';
      } else {
        PutWord(image, static_cast<uint32_t>(std::stol(cell)));
      }
    }
  }
  image.insert(image.end(), strings.begin(), strings.end());
  return image;
}

std::vector<uint8_t> ScrambleDatabase(std::vector<uint8_t> image, bool padToRows) {
  // Rounds up to a whole row: 100 bytes become 128, and 128 stay 128.
  if (padToRows) image.resize((image.size() + kRowBytes - 1) / kRowBytes * kRowBytes, 0);
  // Only whole rows are scrambled; without padding, the bytes after the last one keep their
  // values.
  for (size_t at = 0; at + 4 <= image.size() / kRowBytes * kRowBytes; at += 4) {
    const size_t unit = at / 4;
    const size_t x = unit % kDatabaseTileWidth;
    const size_t y = unit / kDatabaseTileWidth % kDatabaseTileHeight;
    // The words are treated as a picture kDatabaseTileWidth wide, over which the tile repeats in
    // both directions. The tile's entry picks one of the two keys.
    const bool first = DatabaseTilePattern[y * kDatabaseTileWidth + x] != 0;
    const uint32_t key = first ? kDatabaseFirstHalfKey : kDatabaseSecondHalfKey;
    PatchWord(image, unit, WordAt(image, at) ^ key);
  }
  std::vector<uint8_t> file(4, 0);
  const std::vector<uint8_t> packed = PackLzssBytes(image);
  file.insert(file.end(), packed.begin(), packed.end());
  // The first four bytes stay zero, and one to three bytes left over at the end are not XORed.
  for (size_t at = 4; at + 4 <= file.size(); at += 4) {
    PatchWord(file, at / 4, WordAt(file, at) ^ kDatabaseFileKey);
  }
  return file;
}

}  // namespace sf::test
