// Cursor-area map files on arbitrary bytes: decoded (PACK or LZSS), the map refused or set up,
// then its corners and points outside it read.
#include <algorithm>
#include <cstdint>
#include <span>

#include "base/memory.h"
#include "shell/cursor_areas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sf::CursorAreaMemory map;
  if (sf::DecodeCursorAreaFile(std::span<const uint8_t>(data, size), map) == 1) {
    const int points[][2] = {{0, 0}, {-1, 0}, {639, 479}, {1 << 30, 5}, {5, 1 << 30}, {-9, -9}};
    int sum = 0;
    for (const auto& p : points) {
      int area = -1;
      int cursor = -1;
      sf::ReadCursorAreaCell(map, p[0], p[1], &area, &cursor);
      sum += area + cursor;
    }
    const int far[2] = {static_cast<int>(std::min<int64_t>(2LL * map.columns - 1, INT32_MAX)),
                        static_cast<int>(std::min<int64_t>(2LL * map.rows - 1, INT32_MAX))};
    int area = -1;
    int cursor = -1;
    sf::ReadCursorAreaCell(map, far[0], far[1], &area, &cursor);
    (void)sum;
    sf::MemFree(map.block);
  }
  return 0;
}
