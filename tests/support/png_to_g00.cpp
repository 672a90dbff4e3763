/*
 * Turns a PNG picture into a g00 file, whole or cut into a grid of cells. The converter reads and
 * checks the picture, packs its bytes into 32-bit pixels, and picks the g00 type: type 0 for a
 * whole opaque picture, type 2 for a whole one with transparency or for cells. The file is built
 * in memory before the output is opened, so rejected input leaves an existing output file alone.
 */
#include "support/png_to_g00.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <vector>

namespace sf::test {
namespace {

// A g00 header keeps each size in 16 bits.
constexpr int kLargestSide = 65535;

// The first byte of each pixel becomes the lowest: 10 20 30 FF in hex gives 0xFF302010, with alpha
// on top, where the opacity test looks for it.
std::vector<uint32_t> PixelsOf(const platform::PngPicture& picture) {
  std::vector<uint32_t> pixels(static_cast<size_t>(picture.width) * picture.height);
  for (size_t i = 0; i < pixels.size(); ++i) {
    const uint8_t* p = picture.pixels.data() + i * 4;
    pixels[i] = p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
  }
  return pixels;
}

}  // namespace

Bytes G00FromPicture(const platform::PngPicture& picture) {
  const int w = picture.width, h = picture.height;
  const std::vector<uint32_t> pixels = PixelsOf(picture);
  // Type 0 does not store alpha, so a single pixel below 0xFF sends the picture to type 2.
  const bool opaque =
      std::all_of(pixels.begin(), pixels.end(), [](uint32_t p) { return p >> 24 == 0xFF; });
  if (opaque) return G00Type0File(w, h, pixels);
  Bytes part = ChipPartBytes({{0, 0, 1, w, h, pixels}});
  // ChipPartBytes leaves the box and cell sizes 0, so they are patched in the finished bytes. The
  // copy out and back avoids relying on the buffer's alignment.
  ChipPartHeader header;
  std::memcpy(&header, part.data(), sizeof header);
  header.boxWidth = header.cellWidth = w;
  header.boxHeight = header.cellHeight = h;
  std::memcpy(part.data(), &header, sizeof header);
  // The region's right and bottom edges are inclusive: 640 x 480 gives 0, 0, 639, 479.
  const G00Region region{0, 0, w - 1, h - 1, 0, 0};
  return G00Type2File(w, h, {&region, 1}, OffsetTableBytes({part}));
}

// Cells run left to right, then down, which fixes the pattern numbers: with 16 x 16 cells in a
// picture 64 wide, the cell at left 32, top 16 is pattern 6. Both cell sizes must be above 0, or
// the loops would not advance.
Bytes G00CellsFromPicture(const platform::PngPicture& picture, int cellWidth, int cellHeight) {
  const std::vector<uint32_t> pixels = PixelsOf(picture);
  std::vector<ChipChunkSpec> cells;
  for (int top = 0; top + cellHeight <= picture.height; top += cellHeight) {
    for (int left = 0; left + cellWidth <= picture.width; left += cellWidth) {
      ChipChunkSpec cell{0, 0, 1, cellWidth, cellHeight, {}};
      for (int y = top; y < top + cellHeight; ++y) {
        const auto row = pixels.begin() + static_cast<std::ptrdiff_t>(y) * picture.width;
        cell.pixels.insert(cell.pixels.end(), row + left, row + left + cellWidth);
      }
      cells.push_back(std::move(cell));
    }
  }
  return G00CellsFile(cells);
}

// Returns an empty string on success and the reason otherwise. Unless both cell sizes are above 0,
// the picture is converted whole.
std::string ConvertPngToG00(const std::string& pngPath, const std::string& g00Path, int cellWidth,
                            int cellHeight) {
  platform::PngPicture picture;
  if (!platform::ReadPngFile(pngPath, &picture)) return "not a PNG that can be read";
  if (picture.width < 1 || picture.height < 1 || picture.width > kLargestSide ||
      picture.height > kLargestSide) {
    return "a g00 image is 1 to 65535 pixels wide and high";
  }
  const bool cut = cellWidth > 0 && cellHeight > 0;
  if (cut && (picture.width % cellWidth != 0 || picture.height % cellHeight != 0)) {
    return "the picture is not a whole number of cells";
  }
  const Bytes file =
      cut ? G00CellsFromPicture(picture, cellWidth, cellHeight) : G00FromPicture(picture);
  std::ofstream out(g00Path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  // The stream keeps its failed state, so this one test also catches a failed open or write.
  if (!out.flush()) return "cannot write " + g00Path;
  return "";
}

}  // namespace sf::test
