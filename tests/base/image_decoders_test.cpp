/*
 * Decodes small g00 and PDT files built in memory and compares the results with expected pixels,
 * indices and masks. Support builders make the file, a decoder fills a MemBlock, and the test
 * reads the block and frees it. An empty block with capacity 0 lets the decoder allocate, while a
 * block with data and a byte capacity makes it write into the caller's memory. Type 2 g00 files
 * take two stages: decoding yields a parts table and its regions, and ComposeG00Parts then draws
 * them. Live block counts taken around some calls show that nothing is leaked.
 */
#include "base/image_decoders.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/memory.h"
#include "support/image_writers.h"
#include "support/lzss_builder.h"

namespace sf {
namespace {

using test::Bytes;

// Pixels B, G, R, A packed as a little-endian u32.
constexpr uint32_t Bgra(uint8_t b, uint8_t g, uint8_t r, uint8_t a) {
  // Alpha is cast first because it would otherwise be shifted as a signed int, and values from 128
  // up would run into the sign bit.
  return b | g << 8 | r << 16 | static_cast<uint32_t>(a) << 24;
}

// Copies without checking the block's size, so the caller must know from the decoder's result that
// count pixels are there.
std::vector<uint32_t> Pixels(const MemBlock& block, size_t count) {
  return {block.As<uint32_t>(), block.As<uint32_t>() + count};
}

// Live tracked blocks, so a test can show that nothing is left behind.
int LiveBlocks() { return MemReadStats().liveCount; }

// Blue follows the column and green the row, so at the sizes used here every pixel is different
// and a misplaced one shows up. Alpha is 255, which is what decoders give for images without a
// mask.
std::vector<uint32_t> Gradient(int width, int height) {
  std::vector<uint32_t> p;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      p.push_back(Bgra(static_cast<uint8_t>(x * 9), static_cast<uint8_t>(y * 13),
                       static_cast<uint8_t>(x ^ y), 255));
    }
  }
  return p;
}

// ---- g00 -------------------------------------------------------------------------------------

TEST(G00Decode, Type0GivesThePixelsWithAlpha255IntoANewOrTheCallersBlock) {
  std::vector<uint32_t> picture = Gradient(7, 5);
  picture[3] = Bgra(1, 2, 3, 0);  // alpha is not stored
  const Bytes file = test::G00Type0File(7, 5, picture);
  picture[3] = Bgra(1, 2, 3, 255);
  const int live = LiveBlocks();

  MemBlock image;
  G00HeaderFields header;
  int error = -1;
  EXPECT_EQ(DecodeG00Type0(file, image, 0, "pic.g00", &header, &error), 7 * 5 * 4);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(header.type, 0);
  EXPECT_EQ(header.width, 7);
  EXPECT_EQ(header.height, 5);
  EXPECT_EQ(Pixels(image, picture.size()), picture);
  char tag[32];
  MemGetTag(image.handle, tag, sizeof tag);
  EXPECT_STREQ(tag, "pic.g00");
  MemFree(image);
  EXPECT_EQ(LiveBlocks(), live);

  std::vector<uint32_t> mine(picture.size());
  // This block is set up by hand around the vector's memory, so it is not passed to MemFree.
  MemBlock caller{1, mine.data()};
  EXPECT_EQ(DecodeG00Type0(file, caller, mine.size() * 4, "x", nullptr, &error), 7 * 5 * 4);
  EXPECT_EQ(mine, picture);
  // 139 bytes for a 140-byte image: the call is refused rather than filled in part.
  EXPECT_EQ(DecodeG00Type0(file, caller, mine.size() * 4 - 1, "x", nullptr, &error), 0)
      << "a caller's block too small for the image";
  EXPECT_EQ(error, 1);
}

// Damaged type-0 files: nothing is handed out when the block's size is not the image's; data
// that runs out keeps a full-size image whose rest is zero.
TEST(G00Decode, Type0DamageIsReportedAndNeverHandsOutAShortBlock) {
  const std::vector<uint32_t> three = Gradient(3, 1);
  struct Case {
    const char* what;
    Bytes file;
    int result;
  };
  const Bytes full = test::G00Type0File(2, 2, Gradient(2, 2));
  // A result of 0 means no image, while 16 and 8 are the full sizes of a 2x2 and a 2x1 image at 4
  // bytes a pixel. The cut file keeps the 5-byte header, 8 bytes at the start of the block and the
  // 4 bytes that carry its first pixel.
  const Case cases[] = {
      {"header cut", Bytes{0, 2, 0}, 0},
      {"no block", test::G00FileWithBlock(0, 2, 2, {}), 0},
      {"3 pixels for a 2x2 image", test::G00Type0File(2, 2, three), 0},
      {"5 pixels for a 2x2 image",
       test::G00FileWithBlock(0, 2, 2, test::PackLzssPixels(Gradient(5, 1))), 0},
      {"block cut after its first pixel", Bytes(full.begin(), full.begin() + 5 + 8 + 4), 16},
      {"reference before the start",
       test::G00FileWithBlock(
           0, 2, 1,
           test::LzssBlockBuilder(test::LzssBlockBuilder::Form::kPixels).Reference(1, 2).Build()),
       8},
  };
  for (const Case& c : cases) {
    MemBlock image;
    int error = 0;
    EXPECT_EQ(DecodeG00Type0(c.file, image, 0, "t", nullptr, &error), c.result) << c.what;
    EXPECT_EQ(error, 1) << c.what;
    // The error flag and the result are separate: a damaged file can set the error and still hand
    // out a block that the caller has to free.
    EXPECT_EQ(image.handle != 0, c.result != 0) << c.what;
    if (c.result == 16) {
      EXPECT_EQ(image.As<uint32_t>()[1], 0u) << c.what;
    }
    MemFree(image);
  }
}

TEST(G00Decode, Type1ExpandsThroughThePaletteOrKeepsThePalettisedData) {
  const std::vector<uint32_t> palette = {Bgra(10, 20, 30, 40), Bgra(1, 2, 3, 255)};
  const std::vector<uint8_t> indices = {1, 0, 1, 1, 7, 0};  // 7 is beyond the palette
  const Bytes file = test::G00Type1File(3, 2, palette, indices);

  MemBlock image;
  int bytes = 0;
  int error = -1;
  // Expanding gives 6 pixels of 4 bytes. Index 7 has no palette entry and becomes a pixel of 0
  // without raising the error.
  EXPECT_EQ(DecodeG00Type1(file, false, image, 0, &bytes, "t", nullptr, &error), 24);
  EXPECT_EQ(bytes, 24);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(Pixels(image, 6),
            (std::vector<uint32_t>{palette[1], palette[0], palette[1], palette[1], 0, palette[0]}));
  MemFree(image);

  G00HeaderFields header;
  // With the palette kept, the result is the number of pixels, not bytes. The byte count comes
  // back separately: 2 for the colour count, 8 for two palette entries and 6 for the indices.
  EXPECT_EQ(DecodeG00Type1(file, true, image, 0, &bytes, "t", &header, &error), 6);
  EXPECT_EQ(bytes, 2 + 8 + 6);
  EXPECT_EQ(header.type, 1);
  const uint8_t* data = image.As<uint8_t>();
  EXPECT_EQ(data[0] | data[1] << 8, 2);
  EXPECT_EQ(std::memcmp(data + 2, palette.data(), 8), 0);
  EXPECT_EQ(std::vector<uint8_t>(data + 10, data + 16), indices);
  MemFree(image);

  // A palette count that leaves too few or too many index bytes.
  for (int count : {1, 3}) {
    // The unpacked block has 16 bytes. A count of 1 leaves 16 - 2 - 4 = 10 index bytes and a count
    // of 3 leaves 16 - 2 - 12 = 2, where the 3x2 image needs exactly 6.
    Bytes bad =
        test::G00FileWithBlock(1, 3, 2,
                               test::PackLzssBytes(Bytes{static_cast<uint8_t>(count), 0, 1, 2, 3, 4,
                                                         5, 6, 7, 8, 1, 0, 1, 1, 0, 0}));
    EXPECT_EQ(DecodeG00Type1(bad, false, image, 0, &bytes, "t", nullptr, &error), 0) << count;
    EXPECT_EQ(error, 1);
    EXPECT_EQ(image.handle, 0u);
  }
}

// Two parts, a chunk of each, on a 4 x 2 image.
struct TwoParts {
  std::vector<uint32_t> left = {Bgra(1, 1, 1, 9), Bgra(2, 2, 2, 9)};
  std::vector<uint32_t> right = {Bgra(3, 3, 3, 255), Bgra(4, 4, 4, 255)};
  // Each chunk is given as x, y, type, width, height and pixels, with x and y counted from the
  // corner of its region. The right chunk has y 1, so it lands on the second row.
  Bytes table = test::OffsetTableBytes({test::ChipPartBytes({{0, 0, 1, 2, 1, left}}),
                                        test::ChipPartBytes({{0, 1, 0, 2, 1, right}})});
};

TEST(G00Decode, Type2HandsOutThePartsAndTheRegionCopy) {
  TwoParts parts;
  // A region is two inclusive corners followed by an origin. The origin 5, 6 of the first region
  // does not move its pixels, as the composed image below shows.
  const G00Region regions[] = {{0, 0, 1, 1, 5, 6}, {2, 0, 3, 1, 0, 0}};
  const Bytes file = test::G00Type2File(4, 2, regions, parts.table);
  MemBlock table;
  MemBlock cut;
  int count = 0;
  int error = -1;
  EXPECT_EQ(DecodeG00Type2(file, table, "t", nullptr, &cut, &count, &error),
            static_cast<int>(parts.table.size()));
  EXPECT_EQ(error, 0);
  EXPECT_EQ(std::memcmp(table.data, parts.table.data(), parts.table.size()), 0);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(std::memcmp(cut.data, regions, sizeof regions), 0);
  char tag[32];
  MemGetTag(cut.handle, tag, sizeof tag);
  EXPECT_STREQ(tag, "G00_CUT_DATA");

  // The fill value shows which pixels are left alone: composing neither clears the image nor the
  // parts of a region that no chunk covers. The right part lands at (2, 0) + (0, 1), which is
  // index 6.
  std::vector<uint32_t> image(8, 0xDEADBEEF);
  ComposeG00Parts({table.As<uint8_t>(), parts.table.size()}, {cut.As<G00Region>(), 2}, image.data(),
                  4, 2);
  EXPECT_EQ(image, (std::vector<uint32_t>{parts.left[0], parts.left[1], 0xDEADBEEF, 0xDEADBEEF,
                                          0xDEADBEEF, 0xDEADBEEF, parts.right[0], parts.right[1]}));
  MemFree(table);
  MemFree(cut);

  // A region count whose table would reach past the file.
  Bytes bad = file;
  // Byte 8 is the top byte of the region count, so 2 becomes 0x10000002.
  bad[8] = 0x10;
  const int live = LiveBlocks();
  EXPECT_EQ(DecodeG00Type2(bad, table, "t", nullptr, &cut, &count, &error), 0);
  EXPECT_EQ(error, 1);
  // The failed call must leave neither the parts table nor the region table allocated.
  EXPECT_EQ(LiveBlocks(), live);
}

TEST(G00Compose, RepeatedRegionsDrawOnceAndAChunkOfAnotherTypeEndsItsPart) {
  TwoParts parts;
  std::vector<uint32_t> image(8, 0);
  // Region 1 repeats region 0's corners (another origin), so part 1 is never drawn.
  const G00Region same[] = {{0, 0, 1, 1, 0, 0}, {0, 0, 1, 1, 9, 9}};
  ComposeG00Parts(parts.table, same, image.data(), 4, 2);
  EXPECT_EQ(image, (std::vector<uint32_t>{parts.left[0], parts.left[1], 0, 0, 0, 0, 0, 0}));

  std::vector<uint32_t> pixel = {Bgra(7, 7, 7, 7)};
  // The chunk types are 0, 2, 0. The third chunk matches the first again but is still not drawn,
  // because the second one ended the part.
  const Bytes stopped = test::OffsetTableBytes({test::ChipPartBytes(
      {{0, 0, 0, 1, 1, pixel}, {1, 0, 2, 1, 1, pixel}, {2, 0, 0, 1, 1, pixel}})});
  std::fill(image.begin(), image.end(), 0);
  const G00Region one[] = {{0, 0, 3, 1, 0, 0}};
  ComposeG00Parts(stopped, one, image.data(), 4, 2);
  EXPECT_EQ(image, (std::vector<uint32_t>{pixel[0], 0, 0, 0, 0, 0, 0, 0}));

  // Clipped at the image's edges, and an empty or missing item draws nothing.
  std::fill(image.begin(), image.end(), 0);
  // The 2x2 chunk starts at (3, -1), so pixels 1 and 2 fall above the image and 4 falls to its
  // right. Only pixel 3 lands, at (3, 0). The second region has an empty item and the third has
  // none in the table.
  const G00Region shifted[] = {{3, -1, 4, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 0, 0}};
  const Bytes withEmpty =
      test::OffsetTableBytes({test::ChipPartBytes({{0, 0, 1, 2, 2, {1, 2, 3, 4}}}), {}});
  ComposeG00Parts(withEmpty, shifted, image.data(), 4, 2);
  EXPECT_EQ(image, (std::vector<uint32_t>{0, 0, 0, 3, 0, 0, 0, 0}));
}

// Parts tables whose items point outside their block draw nothing and read nothing outside it.
TEST(G00Compose, ItemsAndChunksOutsideTheirBlockAreNotDrawn) {
  const std::vector<uint32_t> pixels(4, Bgra(5, 5, 5, 5));
  Bytes table = test::OffsetTableBytes({test::ChipPartBytes({{0, 0, 0, 2, 2, pixels}})});
  const G00Region region[] = {{0, 0, 1, 1, 0, 0}};
  struct Case {
    const char* what;
    size_t at;  // in the table: the entry at 4, the part at 12
    uint32_t value;
    int bytes;
    uint32_t firstPixel;
  };
  // The table starts with a 4-byte count, then an offset and a size, then the part. Within the
  // part the chunk count is at 2 and the first chunk at 116, with its height 8 bytes in. Claiming
  // a second chunk that is not there still leaves the first one drawn.
  const Case cases[] = {
      {"item size past the block", 8, 10000, 4, 0},
      {"item offset past the block", 4, 100000, 4, 0},
      {"chunk taller than the item", 12 + 116 + 8, 3, 2, 0},
      {"more chunks than the item holds", 12 + 2, 2, 2, pixels[0]},
  };
  for (const Case& c : cases) {
    Bytes bad = table;
    // Copies the low bytes of a little-endian value, so a 2-byte field is changed without touching
    // its neighbour.
    std::memcpy(bad.data() + c.at, &c.value, c.bytes);
    std::vector<uint32_t> image(4, 0);
    ComposeG00Parts(bad, region, image.data(), 2, 2);
    EXPECT_EQ(image[0], c.firstPixel) << c.what;
  }
}

// ---- PDT -------------------------------------------------------------------------------------

TEST(PdtDecode, Pdt10WithoutMaskHasAlpha255AndCopiesRepeat) {
  const std::vector<uint32_t> stored = {Bgra(1, 2, 3, 0), Bgra(1, 2, 3, 0), Bgra(1, 2, 3, 0),
                                        Bgra(9, 8, 7, 0), Bgra(9, 8, 7, 0), Bgra(4, 5, 6, 0)};
  const Bytes file = test::Pdt10File(3, 2, test::Pdt10PixelStream(stored));
  int w = 0, h = 0, mask = -1;
  GetPdtInfo(file, &w, &h, &mask);
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 2);
  EXPECT_EQ(mask, 0);

  MemBlock image;
  EXPECT_EQ(DecodePdtImage(file, image, 0, &mask, false, &w, &h), 3 * 2 * 4);
  EXPECT_EQ(mask, 0);
  std::vector<uint32_t> expected;
  for (uint32_t p : stored) expected.push_back(p | 0xFF000000u);
  EXPECT_EQ(Pixels(image, 6), expected);
  MemFree(image);
}

TEST(PdtDecode, Pdt10MaskUndoesPremultipliedColourAndLevel0IsBlackAndClear) {
  // The stored colours are already multiplied by their level and decoding divides that out: 100 at
  // level 200 becomes 100 * 255 / 200 = 127. Level 255 leaves colours unchanged, and level 0
  // clears the colour too, which also avoids a division by zero.
  const std::vector<uint32_t> stored = {Bgra(100, 50, 0, 0), Bgra(100, 50, 10, 0),
                                        Bgra(255, 255, 255, 0), Bgra(30, 30, 30, 0)};
  const std::vector<uint8_t> levels = {200, 0, 255, 255};
  const Bytes file =
      test::Pdt10File(2, 2, test::Pdt10PixelStream(stored), test::Pdt10LevelStream(levels));
  int w = 0, h = 0, mask = -1;
  GetPdtInfo(file, &w, &h, &mask);
  // GetPdtInfo reports where the mask data starts in the file, right after the header and the
  // pixel stream. DecodePdtImage below sets the same variable to a plain 1 for "has a mask".
  EXPECT_EQ(mask, static_cast<int>(sizeof(PdtHeader) + test::Pdt10PixelStream(stored).size()));
  MemBlock image;
  EXPECT_EQ(DecodePdtImage(file, image, 0, &mask, false, &w, &h), 16);
  EXPECT_EQ(mask, 1);
  EXPECT_EQ(Pixels(image, 4),
            (std::vector<uint32_t>{Bgra(100 * 255 / 200, 50 * 255 / 200, 0, 200), Bgra(0, 0, 0, 0),
                                   Bgra(255, 255, 255, 255), Bgra(30, 30, 30, 255)}));
  MemFree(image);

  MemBlock maskBlock;
  int hasMask = -1;
  EXPECT_EQ(DecodePdtMask(file, maskBlock, 0, &w, &h, &hasMask), 4);
  EXPECT_EQ(hasMask, 1);
  EXPECT_EQ(std::vector<uint8_t>(maskBlock.As<uint8_t>(), maskBlock.As<uint8_t>() + 4), levels);
  MemFree(maskBlock);
}

TEST(PdtDecode, Pdt10MaskWithoutMaskDataIsTheGreyLevel) {
  // Pure colours show each weight alone. Red gives 255 x 7680 / 100 = 19584, and 19584 >> 8 is 76.
  // White adds up to 65279, one short of 255 x 256, so it gives 254 and not 255.
  const std::vector<uint32_t> stored = {Bgra(0, 0, 255, 0), Bgra(0, 255, 0, 0), Bgra(255, 0, 0, 0),
                                        Bgra(255, 255, 255, 0)};
  const Bytes file = test::Pdt10File(4, 1, test::Pdt10PixelStream(stored));
  MemBlock maskBlock;
  int w = 0, h = 0, hasMask = -1;
  const int live = LiveBlocks();
  EXPECT_EQ(DecodePdt10Mask(file, maskBlock, 0, &w, &h, &hasMask), 4);
  EXPECT_EQ(hasMask, 0);
  // (R x 7680 / 100 + G x 15104 / 100 + B x 2816 / 100) >> 8
  EXPECT_EQ(std::vector<uint8_t>(maskBlock.As<uint8_t>(), maskBlock.As<uint8_t>() + 4),
            (std::vector<uint8_t>{76, 150, 28, 254}));
  MemFree(maskBlock);
  EXPECT_EQ(LiveBlocks(), live) << "the work image is freed";
}

TEST(PdtDecode, Pdt11IndicesThroughThePaletteWithCopiesBeforeTheStartReadingIndex0) {
  const std::vector<uint32_t> palette = {Bgra(11, 12, 13, 0), Bgra(21, 22, 23, 7),
                                         Bgra(31, 32, 33, 9)};
  // A copy of 3 through distance entry 1 (5 back) at position 1, all of whose sources lie before
  // the start; then a copy of 17 that is cut at the last pixel.
  const Bytes stream = test::PdtStreamBuilder()
                           .Literal({2})
                           .Copy({static_cast<uint8_t>(1 << 4 | 1)})
                           .Literal({1})
                           .Copy({static_cast<uint8_t>(15 << 4)})
                           .Build();
  // The high four bits of a copy byte are its length minus 2 and the low four pick an entry of
  // this table. 0x11 copies 3 from 5 back, and 0xF0 copies 17 from 1 back.
  const uint32_t distances[16] = {1, 5};
  const Bytes file = test::Pdt11File(4, 2, palette, stream, distances);
  int w = 0, h = 0, mask = -1;
  GetPdtInfo(file, &w, &h, &mask);
  EXPECT_EQ(mask, 3);

  // Literal 2 is at position 0. The copy at 1 to 3 reads from positions -4 to -2, which count as
  // index 0. Literal 1 is at 4, and the long copy repeats it over the 3 positions left.
  const std::vector<uint8_t> indices = {2, 0, 0, 0, 1, 1, 1, 1};
  const int live = LiveBlocks();
  MemBlock image;
  // Expanding through the palette reports mask 0 and forces alpha to 255, whatever alpha the
  // palette holds.
  EXPECT_EQ(DecodePdtImage(file, image, 0, &mask, false, &w, &h), 32);
  EXPECT_EQ(mask, 0);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(image.As<uint32_t>()[i], palette[indices[i]] | 0xFF000000u) << i;
  }
  MemFree(image);

  // Kept palettised, the result is the pixel count and the mask value is 3. The block holds a
  // 2-byte count of 256, then 256 entries of 4 bytes, so the indices start at 2 + 1024 = 1026.
  EXPECT_EQ(DecodePdtImage(file, image, 0, &mask, true, &w, &h), 8);
  EXPECT_EQ(mask, 3);
  const uint8_t* data = image.As<uint8_t>();
  EXPECT_EQ(data[0] | data[1] << 8, 256);
  EXPECT_EQ(std::memcmp(data + 2, palette.data(), 12), 0);
  EXPECT_EQ(std::vector<uint8_t>(data + 1026, data + 1034), indices);
  MemFree(image);

  int hasMask = 0;
  // For a PDT11 the mask levels are the blue bytes of the palette entries: index 2 gives 31, index
  // 0 gives 11 and index 1 gives 21.
  EXPECT_EQ(DecodePdtMask(file, image, 0, &w, &h, &hasMask), 8);
  EXPECT_EQ(hasMask, 3);
  EXPECT_EQ(std::vector<uint8_t>(image.As<uint8_t>(), image.As<uint8_t>() + 8),
            (std::vector<uint8_t>{31, 11, 11, 11, 21, 21, 21, 21}));
  MemFree(image);
  EXPECT_EQ(LiveBlocks(), live) << "the index work blocks are freed";
}

TEST(PdtDecode, Pdt11IndicesIntoAFullSlotAllocateNothing) {
  const std::vector<uint8_t> indices = {0, 1, 2, 3};
  const Bytes file = test::Pdt11File(2, 2, {}, test::Pdt11IndexStream(indices));
  uint8_t mine[8] = {};
  // The slot already has a handle and data, so the call must return 0 and leave the pointer as it
  // is. Overwriting it would lose the caller's block.
  MemBlock caller{1, mine};
  const int live = LiveBlocks();
  int w = 0, h = 0, mask = 0;
  EXPECT_EQ(DecodePdt11Indices(file, caller, &w, &h, &mask), 0);
  EXPECT_EQ(LiveBlocks(), live);
  EXPECT_EQ(caller.data, mine);
}

TEST(PdtDecode, IntoTheCallersBlockWhenItIsLargeEnough) {
  const std::vector<uint32_t> stored = Gradient(4, 3);
  const Bytes file = test::Pdt10File(4, 3, test::Pdt10PixelStream(stored));
  std::vector<uint32_t> mine(12, 0);
  MemBlock caller{1, mine.data()};
  int w = 0, h = 0, mask = 0;
  EXPECT_EQ(DecodePdtImage(file, caller, 47, &mask, false, &w, &h), 0) << "one byte short";
  EXPECT_EQ(DecodePdtImage(file, caller, 48, &mask, false, &w, &h), 48);
  EXPECT_EQ(mine, stored);
}

// Files that are not PDTs or whose header does not fit the bytes held decode to nothing.
TEST(PdtDecode, BadFilesGiveNoImage) {
  const Bytes good = test::Pdt10File(2, 1, test::Pdt10PixelStream(Gradient(2, 1)));
  // Overwrites one 4-byte field in a copy of the good file, so each case differs from a valid file
  // in a single value. Width is at 12, height at 16 and the mask offset at 28.
  const auto patched = [&](size_t at, uint32_t value) {
    Bytes b = good;
    std::memcpy(b.data() + at, &value, 4);
    return b;
  };
  Bytes runOn = good;
  runOn[5] = 'x';
  // A PDT10 file with no pixel data is relabelled, so it has a header but not the palette and
  // distance tables that a PDT11 needs.
  Bytes pdt11Short = test::Pdt10File(1, 1, {});
  std::memcpy(pdt11Short.data(), "PDT11", 5);
  struct Case {
    const char* what;
    Bytes file;
  };
  const Case cases[] = {
      {"magic running on into byte 5", runOn},
      {"header cut", Bytes(good.begin(), good.begin() + 31)},
      {"width 0", patched(12, 0)},
      {"more pixels than the data can hold", patched(12, 100000)},
      {"huge size", patched(16, 0x7FFFFFFF)},
      {"mask offset past the file", patched(28, 1000)},
      {"mask offset inside the header", patched(28, 8)},
      {"PDT11 shorter than its tables", pdt11Short},
  };
  for (const Case& c : cases) {
    int w = -1, h = -1, mask = -1;
    GetPdtInfo(c.file, &w, &h, &mask);
    // The three values start at -1, so the OR is 0 only if each of them was set to 0.
    EXPECT_EQ(w | h | mask, 0) << c.what;
    MemBlock out;
    EXPECT_EQ(DecodePdtImage(c.file, out, 0, &mask, false, &w, &h), 0) << c.what;
    EXPECT_EQ(DecodePdtMask(c.file, out, 0, &w, &h, &mask), 0) << c.what;
    EXPECT_EQ(out.handle, 0u) << c.what;
  }
}

// Data that runs out, or refers before its start, stops; the image keeps its size.
TEST(PdtDecode, DamagedStreamsStopInsideTheImage) {
  // The colour stream delivers one pixel before its bad copy. The mask stream begins with a copy
  // that has nothing before it, so all levels stay 0 and clear that pixel as well. The result is
  // still the full 3 x 4 = 12 bytes.
  const Bytes backward = test::PdtStreamBuilder().Literal({1, 2, 3}).Copy({0x20, 0}).Build();
  const Bytes file = test::Pdt10File(3, 1, backward, test::PdtStreamBuilder().Copy({0, 5}).Build());
  MemBlock image;
  int w = 0, h = 0, mask = 0;
  EXPECT_EQ(DecodePdtImage(file, image, 0, &mask, false, &w, &h), 12);
  EXPECT_EQ(Pixels(image, 3), (std::vector<uint32_t>{0, 0, 0})) << "all levels are 0";
  MemFree(image);
}

TEST(AlphaMask, ExtractCopiesTheOverlapAndLeavesTheRest255) {
  std::vector<uint32_t> pixels(100);
  // Each pixel's alpha is its own index, so a mask byte tells which pixel it came from. The 12x8
  // mask uses only indices up to 79, which cannot be confused with the 255 expected in columns 10
  // and 11.
  for (int i = 0; i < 100; ++i) pixels[i] = static_cast<uint32_t>(i) << 24;
  std::vector<uint8_t> mask(12 * 8, 0);
  ExtractAlphaMask(mask.data(), 12, 8, pixels.data(), 10, 10);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 12; ++x) {
      EXPECT_EQ(mask[y * 12 + x], x < 10 ? y * 10 + x : 255) << x << "," << y;
    }
  }
  uint8_t untouched = 7;
  // A mask of width 0 has no bytes to fill, so not even the 255 default may be written.
  ExtractAlphaMask(&untouched, 0, 1, pixels.data(), 10, 10);
  EXPECT_EQ(untouched, 7);
}

}  // namespace
}  // namespace sf
