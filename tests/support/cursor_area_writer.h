// Writes ".ard" cursor-area maps as games ship them: the header, the cursor number of each of
// the 256 areas and a byte per 2 x 2 cell, packed as a byte LZSS block or a "PACK" block.
#pragma once

#include <cstdint>
#include <vector>

namespace sf::test {

struct CursorAreaSpec {
  int32_t columns = 0;
  int32_t rows = 0;
  std::vector<uint8_t> cursors;  // up to 256, the rest 0xFF (no cursor of the area's own)
  std::vector<uint8_t> cells;    // columns x rows, rows from the top; missing cells 0
};

// The unpacked map.
std::vector<uint8_t> CursorAreaImage(const CursorAreaSpec& spec);
// The file: LZSS by default, else a "PACK" block of literals.
std::vector<uint8_t> CursorAreaFile(const CursorAreaSpec& spec, bool pack = false);
std::vector<uint8_t> PackCursorAreaImage(const std::vector<uint8_t>& image, bool pack);

}  // namespace sf::test
