// png_g00 PNG G00 [CELL_W CELL_H]: turns a PNG into a g00 image (type 0 when opaque, type 2 with
// one region when it has alpha, or with one pattern per cell when a cell size is given). The build
// makes the demo's images with it from demo/pictures.
#include <cstdio>
#include <cstdlib>

#include "support/png_to_g00.h"

int main(int argc, char** argv) {
  if (argc != 3 && argc != 5) {
    std::fprintf(stderr, "usage: %s PNG G00 [CELL_W CELL_H]\n", argv[0]);
    return 2;
  }
  const int cellWidth = argc == 5 ? std::atoi(argv[3]) : 0;
  const int cellHeight = argc == 5 ? std::atoi(argv[4]) : 0;
  if (argc == 5 && (cellWidth <= 0 || cellHeight <= 0)) {
    std::fprintf(stderr, "%s: a cell is at least 1 x 1\n", argv[0]);
    return 2;
  }
  const std::string error = sf::test::ConvertPngToG00(argv[1], argv[2], cellWidth, cellHeight);
  if (!error.empty()) {
    std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
    return 1;
  }
  return 0;
}
