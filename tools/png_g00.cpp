// png_g00 PNG G00: turns a PNG into a g00 image (type 0 when opaque, type 2 with one region when
// it has alpha). The build makes the demo's images with it from demo/pictures.
#include <cstdio>

#include "support/png_to_g00.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s PNG G00\n", argv[0]);
    return 2;
  }
  const std::string error = sf::test::ConvertPngToG00(argv[1], argv[2]);
  if (!error.empty()) {
    std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
    return 1;
  }
  return 0;
}
