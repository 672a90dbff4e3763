/*
 * Checks the conversion of 32-bit images into chip parts: a header followed by chunks of pixels,
 * each flagged as opaque or as needing alpha. Convert runs the conversion and unpacks the
 * resulting block into a Part, which the tests compare with expected chunks, boxes and colours.
 * Further tests cover the steps around it: turning a key colour into alpha, and cutting an image
 * into cells or rectangles whose parts are reached through an offset table.
 */
#include "graphics/chip_data.h"

#include <gtest/gtest.h>

#include <cstring>
#include <span>
#include <vector>

#include "base/image_decoders.h"
#include "base/memory.h"
#include "base/offset_table.h"

namespace sf {
namespace {

constexpr uint32_t kOpaque = 0xFF204060;
constexpr uint32_t kRed = 0xFFFF0000;

// Place, flag and size of one chunk without its pixels, so that whole chunk lists can be compared
// in one expectation.
struct Chunk {
  int x, y, alphaFlag, width, height;
  bool operator==(const Chunk&) const = default;
};

// GoogleTest finds this by argument lookup and uses it to print chunks in failure messages.
void PrintTo(const Chunk& c, std::ostream* out) {
  *out << "{" << c.x << "," << c.y << " flag " << c.alphaFlag << " " << c.width << "x" << c.height
       << "}";
}

// An unpacked copy of a converted part; it owns its data and stays valid after the block is freed.
struct Part {
  ChipPartHeader header{};
  std::vector<Chunk> chunks;
  std::vector<std::vector<uint32_t>> pixels;
  int size = 0;
};

// Corners left at -1 take the whole image. The origin is fixed at (3, 4), which the header checks
// rely on. A size of 0 means that no part was made, and the result then has no chunks.
Part Convert(const std::vector<uint32_t>& image, int width, int height, bool chunking, int x1 = -1,
             int y1 = -1, int x2 = -1, int y2 = -1) {
  MemBlock block;
  Part part;
  part.size = ConvertToChipData(x1, y1, x2, y2, image.data(), width, height, chunking, 3, 4, block);
  if (part.size == 0) return part;
  const std::span<const uint8_t> bytes(block.As<uint8_t>(), static_cast<size_t>(part.size));
  std::memcpy(&part.header, bytes.data(), sizeof part.header);
  ForEachChipChunk(bytes, [&](const ChipChunk<const uint8_t>& c) {
    part.chunks.push_back({c.x, c.y, c.alphaFlag, c.width, c.height});
    std::vector<uint32_t> p(static_cast<size_t>(c.width) * c.height);
    // The chunk's pixels point into the block, so they are copied out before it is freed.
    std::memcpy(p.data(), c.pixels, p.size() * 4);
    part.pixels.push_back(std::move(p));
  });
  MemFree(block);
  return part;
}

// An opaque image with a fully transparent w x h area at (x, y).
std::vector<uint32_t> WithHole(int width, int height, int x, int y, int w, int h) {
  std::vector<uint32_t> image(static_cast<size_t>(width) * height, kOpaque);
  for (int row = y; row < y + h; ++row) {
    for (int col = x; col < x + w; ++col) image[static_cast<size_t>(row) * width + col] = 0;
  }
  return image;
}

TEST(ChipData, ChunkingGroupsOpaqueChipsFirstThenMixedOnesAndDropsEmptyOnes) {
  std::vector<uint32_t> twentyByTen(200, kOpaque);
  twentyByTen[9 * 20 + 19] = 0x80204060;  // only the last chip (4 x 2) is mixed
  struct Case {
    const char* what;
    std::vector<uint32_t> image;
    int width, height;
    std::vector<Chunk> chunks;
    int box[4];
  };
  // Expected chunks list opaque areas (flag 0) before mixed ones (flag 1). In the last case
  // columns 8 to 15 are transparent but lie next to the opaque half, whose colour spreads four
  // pixels, and they stay as a mixed chunk. Columns 0 to 7 are out of reach and dropped, so the
  // box starts at 8 and is 24 wide. With no chunks at all the box is {-1, -1, 1, 1}.
  const std::vector<Case> cases = {
      {"opaque 16 x 16",
       std::vector<uint32_t>(256, kOpaque),
       16,
       16,
       {{0, 0, 0, 16, 16}},
       {0, 0, 16, 16}},
      {"chips of 8, 8 and 4 columns and 8 and 2 rows",
       twentyByTen,
       20,
       10,
       {{0, 0, 0, 20, 8}, {0, 8, 0, 16, 2}, {16, 8, 1, 4, 2}},
       {0, 0, 20, 10}},
      {"transparent", std::vector<uint32_t>(256, 0), 16, 16, {}, {-1, -1, 1, 1}},
      {"transparent top-left quarter",
       WithHole(16, 16, 0, 0, 8, 8),
       16,
       16,
       {{8, 0, 0, 8, 16}, {0, 8, 0, 8, 8}, {0, 0, 1, 8, 8}},
       {0, 0, 16, 16}},
      {"transparent top-right quarter",
       WithHole(16, 16, 8, 0, 8, 8),
       16,
       16,
       {{0, 0, 0, 8, 8}, {0, 8, 0, 16, 8}, {8, 0, 1, 8, 8}},
       {0, 0, 16, 16}},
      {"transparent left half",
       WithHole(32, 8, 0, 0, 16, 8),
       32,
       8,
       {{16, 0, 0, 16, 8}, {8, 0, 1, 8, 8}},
       {8, 0, 24, 8}},
  };
  for (const Case& c : cases) {
    const Part part = Convert(c.image, c.width, c.height, true);
    EXPECT_EQ(part.chunks, c.chunks) << c.what;
    EXPECT_EQ(part.header.chunkCount, c.chunks.size()) << c.what;
    // With chunking the part's own flag is 1 even for a fully opaque image; only the chunks tell
    // the two apart.
    EXPECT_EQ(part.header.alphaFlag, 1) << c.what;
    EXPECT_EQ(part.header.boxX, c.box[0]) << c.what;
    EXPECT_EQ(part.header.boxY, c.box[1]) << c.what;
    EXPECT_EQ(part.header.boxWidth, c.box[2]) << c.what;
    EXPECT_EQ(part.header.boxHeight, c.box[3]) << c.what;
    EXPECT_EQ(part.header.originX, 3) << c.what;
    EXPECT_EQ(part.header.cellWidth, c.width) << c.what;
    EXPECT_EQ(part.header.cellHeight, c.height) << c.what;
    // The part is packed without gaps: one part header, then for each chunk a header and four
    // bytes per pixel.
    size_t expectedSize = sizeof(ChipPartHeader);
    for (const Chunk& k : c.chunks)
      expectedSize += sizeof(ChipChunkHeader) + k.width * k.height * 4;
    EXPECT_EQ(part.size, static_cast<int>(expectedSize)) << c.what;
  }
}

TEST(ChipData, WithoutChunkingThePartIsOneChunkOfTheWholeRectangle) {
  const Part opaque = Convert(std::vector<uint32_t>(12, kOpaque), 4, 3, false);
  EXPECT_EQ(opaque.chunks, (std::vector<Chunk>{{0, 0, 0, 4, 3}}));
  // 48 bytes of pixels plus 208 for the part header and the one chunk header, 256 in all. The
  // literal also notices a change in the size of the headers.
  EXPECT_EQ(opaque.size, 4 * 3 * 4 + 208);
  // Unlike with chunking, a fully transparent image is not dropped here: it gives one chunk with
  // flag 1.
  const Part clear = Convert(std::vector<uint32_t>(12, 0), 4, 3, false);
  EXPECT_EQ(clear.chunks, (std::vector<Chunk>{{0, 0, 1, 4, 3}}));
  EXPECT_EQ(clear.pixels[0], std::vector<uint32_t>(12, 0));
}

// One visible red pixel: its colour reaches four pixels into the transparent ones, whose alpha
// stays 0; pixels farther away stay 0.
TEST(ChipData, SpreadingCarriesVisibleColourFourPixelsIntoTransparency) {
  std::vector<uint32_t> row(10, 0);
  row[0] = kRed;
  const Part part = Convert(row, 10, 1, false);
  ASSERT_EQ(part.pixels.size(), 1u);
  EXPECT_EQ(part.pixels[0],
            (std::vector<uint32_t>{kRed, 0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000, 0, 0, 0, 0, 0}));

  // Weighted by the neighbours' alpha: half-transparent white beside opaque black.
  const std::vector<uint32_t> mix = {0x80FFFFFF, 0, 0xFF000000};
  const Part mixed = Convert(mix, 3, 1, false);
  EXPECT_EQ(mixed.pixels[0][1], 0x00555555u) << "255 x 128 / (128 + 255)";
  EXPECT_EQ(mixed.pixels[0][0], mix[0]) << "visible pixels never change";
}

TEST(ChipData, ARectangleReachingOutsideTheImageGivesATransparentPart) {
  const std::vector<uint32_t> image(64, kOpaque);
  // Corners are inclusive, so 4 to 11 asks for 8 x 8 pixels. The overlap with the image is not cut
  // out: the cell keeps its full size and has no chunks. From 4 to 7 the rectangle fits and gives
  // one 4 x 4 chunk.
  const Part outside = Convert(image, 8, 8, true, 4, 4, 11, 11);
  EXPECT_TRUE(outside.chunks.empty());
  EXPECT_EQ(outside.header.cellWidth, 8);
  const Part inside = Convert(image, 8, 8, true, 4, 4, 7, 7);
  EXPECT_EQ(inside.chunks, (std::vector<Chunk>{{0, 0, 0, 4, 4}}));
  EXPECT_EQ(Convert(image, 8, 8, true, 5, 0, 4, 0).size, 0) << "x1 > x2 makes no part";
}

TEST(ChipData, ColorKeySetsAlphaByColourWhateverItWas) {
  // The key is given as blue, green, red and matches 0x102030. Both pixels of that colour get
  // alpha 0, the others 255, and the old alphas 0x7F and 0x12 play no part.
  std::vector<uint32_t> pixels = {0x00102030, 0x7F102030, 0x00102031, 0x12000000};
  ColorKeyToAlpha(pixels.data(), 2, 2, 0x30, 0x20, 0x10);
  EXPECT_EQ(pixels, (std::vector<uint32_t>{0x00102030, 0x00102030, 0xFF102031, 0xFF000000}));
}

TEST(ChipData, CuttingMakesATypeTwoImageWithOnePartPerCell) {
  // Two 4 x 2 cells side by side on a background of the top-left pixel's colour.
  std::vector<uint32_t> pixels(8 * 2, 0x00111111);
  // One visible pixel per cell: (2, 0) in the first and (5, 1) in the second, so neither part
  // comes out empty.
  pixels[2] = kRed;
  pixels[8 + 5] = kOpaque;
  G00Image image;
  // The image already holds a block, so the cut is also tried on an image that is in use.
  MemAlloc(image.block, 4, "old");
  image.width = 8;
  image.height = 2;
  ImageCutIntoParts(pixels.data(), 8, 2, &image, true, 2, 0, 0, 4, 2, 1, 1, true, "cells");
  EXPECT_EQ(image.type, kG00ImageParts);
  EXPECT_EQ(image.width, 8);
  int32_t size = 0;
  for (int i = 0; i < 2; ++i) {
    const uint8_t* part = OffsetTableGet(image.block.data, image.size, i, &size);
    ASSERT_NE(part, nullptr) << i;
    ChipPartHeader header;
    std::memcpy(&header, part, sizeof header);
    EXPECT_EQ(header.cellWidth, 4);
    EXPECT_EQ(header.originX, 1);
    ChipChunkHeader chunk;
    std::memcpy(&chunk, part + sizeof header, sizeof chunk);
    EXPECT_EQ(chunk.alphaFlag, 1) << "the keyed background is transparent";
  }
  // There are two cells, so index 2 is past the end of the table.
  EXPECT_EQ(OffsetTableGet(image.block.data, image.size, 2, &size), nullptr);
  MemFree(image.block);

  // Six numbers per rectangle, beginning with x, y, width and height. The second one starts at x
  // 100, outside the 8-pixel-wide image, yet it still gets an entry, with no chunks, so later
  // indexes do not shift.
  const int32_t rects[] = {4, 0, 4, 2, 0, 0, 100, 0, 4, 2, 0, 0};
  image = {};
  ImageCutByRects(pixels.data(), 8, 2, &image, 2, rects, "rects");
  ASSERT_NE(OffsetTableGet(image.block.data, image.size, 1, &size), nullptr);
  ChipPartHeader outside;
  std::memcpy(&outside, OffsetTableGet(image.block.data, image.size, 1, &size), sizeof outside);
  EXPECT_EQ(outside.chunkCount, 0);
  MemFree(image.block);
}

}  // namespace
}  // namespace sf
