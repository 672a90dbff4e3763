/*
 * Draws small images built in memory and checks the pixels they leave, along with the calls that
 * merge, flatten, halve or cut an image. Parts are described as chunk lists, which PartBytes turns
 * into bytes; ImageOf copies bytes into an allocated block, and Own keeps the record until
 * TearDown. Drawers that take no buffer argument paint through the globals DrawSurface and
 * DrawClip, which the fixture points at a 200 x 120 array filled with kBack. Painted and At read
 * that array back.
 */
#include "graphics/g00_draw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <vector>

#include "base/byte_ops.h"
#include "base/offset_table.h"
#include "graphics/draw_surface.h"
#include "graphics/rotate_blit.h"
#include "support/blit_reference.h"
#include "support/image_writers.h"

namespace sf {
namespace {

using test::Bytes;

constexpr uint32_t kBack = 0xFF000000u;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGreen = 0xFF00FF00u;

// A part with its header's box, origin and cell filled in.
struct PartSpec {
  std::vector<test::ChipChunkSpec> chunks;
  int boxX = 0, boxY = 0, boxWidth = 0, boxHeight = 0;
  int originX = 0, originY = 0;
  int cellWidth = 0, cellHeight = 0;
};

// Lets the writer lay out the chunks, then reads the header back, replaces its box, origin and
// cell, and stores it again. The other header fields keep what the writer put there.
Bytes PartBytes(const PartSpec& spec) {
  Bytes part = test::ChipPartBytes(spec.chunks, 1);
  ChipPartHeader h;
  std::memcpy(&h, part.data(), sizeof h);
  h.boxX = spec.boxX;
  h.boxY = spec.boxY;
  h.boxWidth = spec.boxWidth;
  h.boxHeight = spec.boxHeight;
  h.originX = spec.originX;
  h.originY = spec.originY;
  h.cellWidth = spec.cellWidth;
  h.cellHeight = spec.cellHeight;
  std::memcpy(part.data(), &h, sizeof h);
  return part;
}

test::ChipChunkSpec Chunk(int x, int y, int w, int h, uint32_t colour, int alphaFlag = 0) {
  return {x, y, alphaFlag, w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h, colour)};
}

// An image record that owns a copy of the bytes.
G00Image ImageOf(const Bytes& data, int type, int width, int height) {
  // The block must be released with MemFree, which TearDown does for records passed to Own. Width
  // and height are taken as given and not checked against the byte count.
  G00Image image;
  MemAlloc(image.block, static_cast<int>(data.size()), "G00_DRAW_TEST");
  std::memcpy(image.block.data, data.data(), data.size());
  image.size = static_cast<int>(data.size());
  image.width = width;
  image.height = height;
  image.type = type;
  return image;
}

G00Image WholeImage(int width, int height, uint32_t colour, int type = kG00ImageOpaque) {
  const std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, colour);
  Bytes bytes(pixels.size() * 4);
  std::memcpy(bytes.data(), pixels.data(), bytes.size());
  return ImageOf(bytes, type, width, height);
}

// Each element of parts becomes one pattern; empty Bytes give an entry without a part. Width and
// height belong to the record and need not match the cells in the parts.
G00Image PartImage(const std::vector<Bytes>& parts, int width = 64, int height = 64) {
  return ImageOf(test::OffsetTableBytes(parts), kG00ImageParts, width, height);
}

// A palettised 2 x 1 image: indices 0 and 1 into red and green.
G00Image PalettisedImage() {
  // The palette count comes first as two bytes, low byte first. Two four-byte colours and one
  // index byte per pixel follow: 2 + 8 + 2 = 12 bytes.
  Bytes data = {2, 0};
  for (uint32_t c : {kRed, kGreen}) {
    for (int i = 0; i < 4; ++i) data.push_back(static_cast<uint8_t>(c >> (8 * i)));
  }
  data.push_back(0);
  data.push_back(1);
  return ImageOf(data, kG00ImagePalettised, 2, 1);
}

DisplayParams Params(int x = 0, int y = 0) {
  DisplayParams p{};
  DisplayParamsReset(&p, 1, nullptr);
  p.x = x;
  p.y = y;
  return p;
}

class G00DrawTest : public ::testing::Test {
 protected:
  static constexpr int kW = 200;
  static constexpr int kH = 120;

  void SetUp() override {
    test::EnsureBlendTables();
    BuildSinCosTables();
    screen_.assign(kW * kH, kBack);
    DrawSurface = {screen_.data(), kW, kH};
    // Both corners are inclusive, hence the minus one.
    DrawClip = {0, 0, kW - 1, kH - 1};
  }
  void TearDown() override {
    // Merging, flattening and cutting work on the stored record itself, so the handle found here
    // is current even if the block was replaced. A handle of 0 means there is no block to free.
    for (G00Image& image : images_) {
      if (image.block.handle != 0) MemFree(image.block);
    }
    DrawSurface = {};
    DrawClip = {};
  }

  // Takes over the block, so the test must not free it as well. The pointer stays valid while
  // further images are added, because push_back on a deque moves no element.
  G00Image* Own(G00Image image) {
    images_.push_back(image);
    return &images_.back();
  }
  uint32_t At(int x, int y) const { return screen_[static_cast<size_t>(y) * kW + x]; }
  // Counts by difference from kBack, so a pixel drawn in exactly that colour would go unnoticed.
  int Painted() const {
    int n = 0;
    for (uint32_t p : screen_) n += p != kBack;
    return n;
  }
  // Refilling to the same size keeps the vector's storage, so the pointer in DrawSurface still
  // holds.
  void Clear() { screen_.assign(kW * kH, kBack); }

  std::vector<uint32_t> screen_;
  std::deque<G00Image> images_;  // stable addresses; freed at the end
};

// A whole image has only pattern 0. Drawers that read the pattern from the record must paint
// nothing for pattern 1, while the calls given a pattern number directly ignore it here.
TEST_F(G00DrawTest, WholeImagesDrawOnlyPatternZeroExceptPlainAndCopy) {
  for (int type : {kG00ImageOpaque, kG00ImageAlpha}) {
    G00Image* image = Own(WholeImage(4, 3, kRed, type));
    DisplayParams p = Params(10, 10);
    p.pattern = 1;
    std::vector<uint32_t> buffer(16 * 16, kBack);
    G00Draw(image, &p, 0, -1, 0, 0);
    G00Draw(image, &p, 1, -1, 0, 0);
    G00DrawStretched(image, &p, 0, 0, 3, 2, 0, 0, 7, 5);
    G00DrawRotated(image, &p, screen_.data(), kW, kH);
    G00DrawToBuffer(image, &p, buffer.data(), 16, 16, -1, 0);
    EXPECT_EQ(Painted(), 0) << "type " << type;
    EXPECT_EQ(buffer, std::vector<uint32_t>(16 * 16, kBack));

    G00DrawPlain(image, 1, 10, 10);
    EXPECT_EQ(At(10, 10), kRed);
    EXPECT_EQ(Painted(), 12);
    G00CopyPattern(image, 1, buffer.data(), 16, 16);
    EXPECT_EQ(buffer[0], kRed);
    Clear();
  }
  // A palettised image draws plainly whatever the pattern, but copies nothing.
  G00Image* palettised = Own(PalettisedImage());
  G00DrawPlain(palettised, 1, 5, 5);
  EXPECT_EQ(At(5, 5), kRed);
  EXPECT_EQ(At(6, 5), kGreen);
  std::vector<uint32_t> buffer(4, kBack);
  G00CopyPattern(palettised, 0, buffer.data(), 2, 2);
  EXPECT_EQ(buffer, std::vector<uint32_t>(4, kBack));
}

TEST_F(G00DrawTest, ShowOrAlphaZeroDrawNothingInEveryRecordDrawer) {
  G00Image* image = Own(WholeImage(4, 4, kRed));
  // One field is cleared per round, so each has to hide the image by itself.
  for (const bool hideByShow : {true, false}) {
    DisplayParams p = Params(2, 2);
    if (hideByShow) {
      p.show = 0;
    } else {
      p.alpha = 0;
    }
    std::vector<uint32_t> buffer(64, kBack);
    G00Draw(image, &p, 0, -1, 0, 0);
    G00DrawStretched(image, &p, 0, 0, 3, 3, 0, 0, 9, 9);
    G00DrawRotated(image, &p, screen_.data(), kW, kH);
    G00DrawToBuffer(image, &p, buffer.data(), 8, 8, 0, 0);
    EXPECT_EQ(Painted(), 0);
    EXPECT_EQ(buffer, std::vector<uint32_t>(64, kBack));
  }
}

TEST_F(G00DrawTest, PartOriginIsAppliedByDrawAndNotByTheStretchedDrawer) {
  // Cell 40 x 40; one red chunk of 4 x 4 at (10, 20), which is the origin point too.
  G00Image* image =
      Own(PartImage({PartBytes({{Chunk(10, 20, 4, 4, kRed)}, 10, 20, 4, 4, 10, 20, 40, 40})}));
  DisplayParams p = Params(100, 100);
  // The chunk lands at position + chunk - origin: 100 + 10 - 10 = 100 across and 100 + 20 - 20 =
  // 100 down.
  G00Draw(image, &p, 0, -1, 0, 0);
  EXPECT_EQ(At(100, 100), kRed);  // the part's (10, 20) lands on the position
  EXPECT_EQ(At(99, 100), kBack);
  EXPECT_EQ(Painted(), 16);

  // Stretched 1:2 from the source area at the record's position: the chunk sits at
  // (x + 10, y + 20) in source coordinates, without the origin.
  Clear();
  p.x = 0;
  p.y = 0;
  G00DrawStretched(image, &p, 0, 0, 39, 39, 0, 0, 79, 79);
  // Forty source pixels become eighty, so columns 10..13 turn into 20..27 and rows 20..23 into
  // 40..47, which is 8 x 8 = 64 pixels.
  EXPECT_EQ(At(20, 40), kRed);
  EXPECT_EQ(At(27, 47), kRed);
  EXPECT_EQ(At(28, 40), kBack);
  EXPECT_EQ(Painted(), 64);
}

TEST_F(G00DrawTest, TheClipIsTheRecordClipWithinTheDrawClip) {
  G00Image* image = Own(WholeImage(20, 20, kRed));
  DisplayParams p = Params(0, 0);
  // Each rectangle is the tighter one somewhere: DrawClip on the left, the record at the top and
  // right. The record's bottom of 150 lies past the image, so row 19 ends the drawing.
  DrawClip = {5, 0, 199, 119};
  p.clipX1 = 0;
  p.clipY1 = 3;
  p.clipX2 = 9;
  p.clipY2 = 150;
  G00Draw(image, &p, 1, -1, 0, 0);
  // Columns 5..9, rows 3..19.
  EXPECT_EQ(Painted(), 5 * 17);
  EXPECT_EQ(At(5, 3), kRed);
  EXPECT_EQ(At(4, 3), kBack);

  // The buffer drawer takes the record's clip alone; four -1 is the whole buffer.
  std::vector<uint32_t> buffer(30 * 30, kBack);
  G00DrawToBuffer(image, &p, buffer.data(), 30, 30, -1, 0);
  EXPECT_EQ(buffer[3 * 30 + 0], kRed);
  p.clipX1 = p.clipY1 = p.clipX2 = p.clipY2 = -1;
  buffer.assign(30 * 30, kBack);
  G00DrawToBuffer(image, &p, buffer.data(), 30, 30, -1, 0);
  EXPECT_EQ(std::count(buffer.begin(), buffer.end(), kRed), 400);
}

TEST_F(G00DrawTest, EffectsReachOnlyTheDrawersThatHonourThem) {
  G00Image* image = Own(WholeImage(2, 2, 0xFF804020u));
  DisplayParams p = Params(0, 0);
  p.grey = 255;
  const auto drawn = [&](auto draw) {
    Clear();
    draw();
    return At(0, 0);
  };
  const uint32_t plain = drawn([&] { G00Draw(image, &p, 1, -1, 0, 0); });
  EXPECT_EQ(plain, 0xFF804020u);  // simple: no grey
  // With 0 as the third argument the grey is applied; full and plain are the reference values for
  // the drawers below.
  const uint32_t full = drawn([&] { G00Draw(image, &p, 0, -1, 0, 0); });
  EXPECT_NE(full, 0xFF804020u);
  // Equal rectangles make the stretched drawer a full draw, grey included.
  EXPECT_EQ(drawn([&] { G00DrawStretched(image, &p, 0, 0, 1, 1, 0, 0, 1, 1); }), full);
  // Scaled, grey is not passed.
  EXPECT_EQ(drawn([&] { G00DrawStretched(image, &p, 0, 0, 1, 1, 0, 0, 3, 3); }), plain);
  EXPECT_EQ(drawn([&] { G00DrawRotated(image, &p, screen_.data(), kW, kH); }), full);
  std::vector<uint32_t> buffer(4, kBack);
  G00DrawToBuffer(image, &p, buffer.data(), 2, 2, 0, 0);
  EXPECT_EQ(buffer[0], plain);

  // Reverse and tone reach the scaled drawer too.
  p.grey = 0;
  p.reverse = 255;
  EXPECT_EQ(drawn([&] { G00DrawStretched(image, &p, 0, 0, 1, 1, 0, 0, 3, 3); }),
            drawn([&] { G00Draw(image, &p, 0, -1, 0, 0); }));
  // Guards the comparison above, which two unaltered draws would pass as well.
  EXPECT_NE(drawn([&] { G00DrawStretched(image, &p, 0, 0, 1, 1, 0, 0, 3, 3); }), plain);
  p.reverse = 0;
  p.toneR = 255;
  EXPECT_EQ(drawn([&] { G00DrawStretched(image, &p, 0, 0, 1, 1, 0, 0, 3, 3); }),
            drawn([&] { G00Draw(image, &p, 0, -1, 0, 0); }));
  EXPECT_EQ(drawn([&] { G00Draw(image, &p, 1, -1, 0, 0); }), plain);
}

// The rotating drawer and its rectangle function accept this part only as a single chunk, so
// G00MergeChunks has to run before them.
TEST_F(G00DrawTest, ATwoChunkPartDrawsRotatedOnlyOnceMerged) {
  G00Image* image = Own(PartImage(
      {PartBytes({{Chunk(0, 0, 2, 4, kRed), Chunk(2, 0, 2, 4, kGreen)}, 0, 0, 4, 4, 0, 0, 4, 4}),
       Bytes(), PartBytes({{Chunk(0, 0, 1, 1, kRed)}, 0, 0, 1, 1, 0, 0, 1, 1})}));
  DisplayParams p = Params(50, 50);
  G00DrawRotated(image, &p, screen_.data(), kW, kH);
  EXPECT_EQ(Painted(), 0);
  int x1, y1, x2, y2;
  EXPECT_EQ(G00ImageCalcRotatedRect(&p, image, &x1, &y1, &x2, &y2, screen_.data(), kW, kH), 0);

  const int size = G00MergeChunks(image);
  EXPECT_EQ(size, image->size);
  // Four bytes of count, three table entries of 8, then 208 bytes of headers plus four per pixel
  // for each stored part: 28 + 272 + 212 = 512. The empty entry costs only its table place.
  EXPECT_EQ(size, 4 + 3 * 8 + (208 + 16 * 4) + (208 + 4));
  G00DrawRotated(image, &p, screen_.data(), kW, kH);
  EXPECT_EQ(Painted(), 16);
  EXPECT_EQ(At(51, 50), kRed);
  EXPECT_EQ(At(52, 53), kGreen);
  EXPECT_EQ(G00ImageCalcRotatedRect(&p, image, &x1, &y1, &x2, &y2, screen_.data(), kW, kH), 1);
  EXPECT_EQ(x1, 50);
  EXPECT_EQ(x2, 53);
}

// Table entry i has its offset at 4 + 8 * i and its size at 8 + 8 * i, so the terms + 8, + 16 and
// + 24 below address entries 1, 2 and 3. A negative size marks an entry that shares another's
// part.
TEST_F(G00DrawTest, MergeKeepsSharingAndRefusesBoxesAChunkCannotHold) {
  const Bytes one = PartBytes({{Chunk(1, 1, 2, 2, kRed)}, 1, 1, 2, 2, 0, 0, 4, 4});
  Bytes table = test::OffsetTableBytes({one, one, Bytes(), one});
  // Entry 3 shares entry 1's stored part; entry 0 owns a copy of its own.
  const uint32_t offset1 = ReadU32(table.data() + 4 + 8);
  const int32_t shared = -static_cast<int32_t>(ReadU32(table.data() + 8 + 8));
  std::memcpy(table.data() + 4 + 24, &offset1, 4);
  std::memcpy(table.data() + 8 + 24, &shared, 4);
  G00Image* image = Own(ImageOf(table, kG00ImageParts, 4, 4));
  ASSERT_GT(G00MergeChunks(image), 0);
  const uint8_t* data = image->block.As<uint8_t>();
  EXPECT_EQ(ReadU32(data + 4 + 24), ReadU32(data + 4 + 8));
  EXPECT_EQ(static_cast<int32_t>(ReadU32(data + 8 + 24)),
            -static_cast<int32_t>(ReadU32(data + 8 + 8)));
  EXPECT_EQ(ReadU32(data + 8 + 16), 0u);

  // The box starts at -1, which a chunk cannot hold, so the merge returns 0 and must leave the old
  // block in place.
  G00Image* bad =
      Own(PartImage({PartBytes({{Chunk(0, 0, 1, 1, kRed)}, -1, -1, 1, 1, 0, 0, 1, 1})}));
  const G00Image before = *bad;
  EXPECT_EQ(G00MergeChunks(bad), 0);
  EXPECT_EQ(bad->block.handle, before.block.handle);
}

TEST_F(G00DrawTest, PatternRectanglesFollowPositionOriginAndClip) {
  G00Image* wide = Own(WholeImage(200, 50, kRed));
  DisplayParams p = Params(50, 10);
  p.clipX1 = 0;
  p.clipY1 = 0;
  p.clipX2 = 99;
  p.clipY2 = 99;
  int x1, y1, x2, y2;
  // The image covers columns 50..249 and rows 10..59; the clip ends at 99, so it cuts the right
  // side only.
  ASSERT_EQ(G00ImageGetPatternRect(wide, &p, &x1, &y1, &x2, &y2), 1);
  EXPECT_EQ((std::vector<int>{x1, y1, x2, y2}), (std::vector<int>{50, 10, 99, 59}));
  ASSERT_EQ(G00ImageCalcRect(wide, &p), 1);
  EXPECT_EQ(p.drawnX2, 99);

  DisplayPartList parts{};
  parts.x1[5] = 7;
  // Pattern 0 was accepted a moment ago, so the 0 returned here comes from list index 32.
  EXPECT_EQ(G00ImageCalcPartRect(wide, &p, &parts, 32, -1, 0, 0), 0);
  p.pattern = 1;  // a whole image has no pattern 1: entry 5 only gets -1
  EXPECT_EQ(G00ImageCalcPartRect(wide, &p, &parts, 5, -1, 0, 0), 0);
  EXPECT_EQ((std::vector<int>{parts.x1[5], parts.y1[5], parts.x2[5], parts.y2[5]}),
            (std::vector<int>{-1, -1, -1, -1}));

  // A part: the box moved by position minus origin, and the bounds about the origin point.
  G00Image* part =
      Own(PartImage({PartBytes({{Chunk(12, 22, 4, 4, kRed)}, 12, 22, 4, 4, 10, 20, 64, 48})}));
  DisplayParams q = Params(100, 100);
  // 100 + 12 - 10 = 102 and 100 + 22 - 20 = 102; the 4 x 4 box ends three pixels further, at 105.
  ASSERT_EQ(G00ImageGetPatternRect(part, &q, &x1, &y1, &x2, &y2), 1);
  EXPECT_EQ((std::vector<int>{x1, y1, x2, y2}), (std::vector<int>{102, 102, 105, 105}));
  // The bounds cover the 64 x 48 cell as seen from the origin: -10 to 64 - 1 - 10 = 53 and -20 to
  // 48 - 1 - 20 = 27.
  G00ImageGetPatternBounds(part, 0, &x1, &y1, &x2, &y2);
  EXPECT_EQ((std::vector<int>{x1, y1, x2, y2}), (std::vector<int>{-10, -20, 53, 27}));
  G00ImageGetPatternBounds(part, 1, &x1, &y1, &x2, &y2);
  EXPECT_EQ(x1, -1);
}

// The caller gets raw pixels and a size, which can describe the cell only if one chunk covers it
// from corner to corner. Pattern 1 leaves column 0 of its cell uncovered.
TEST_F(G00DrawTest, GetPatternHandsOutOnlyAChunkThatFillsItsCell) {
  G00Image* image =
      Own(PartImage({PartBytes({{Chunk(0, 0, 3, 2, kRed)}, 0, 0, 3, 2, 0, 0, 3, 2}),
                     PartBytes({{Chunk(1, 0, 2, 2, kRed)}, 1, 0, 2, 2, 0, 0, 3, 2})}));
  const uint32_t* pixels = nullptr;
  int w = 0, h = 0;
  G00ImageGetPattern(image, 0, &pixels, &w, &h);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(pixels[0], kRed);
  EXPECT_EQ(w, 3);
  pixels = nullptr;
  w = 0;
  G00ImageGetPattern(image, 1, &pixels, &w, &h);
  EXPECT_EQ(pixels, nullptr);
  EXPECT_EQ(w, 0);
}

TEST_F(G00DrawTest, RepeatedPartsAndFlatteningPlaceChunksByCell) {
  G00Image* image =
      Own(PartImage({PartBytes({{Chunk(1, 0, 1, 1, kRed, 1)}, 1, 0, 1, 1, 0, 0, 3, 1})}, 6, 1));
  std::vector<uint32_t> strip(9, kBack);
  // The copies sit one cell width of 3 apart with the chunk in column 1, hence red at 1, 4 and 7.
  G00DrawPatternRepeated(image, 0, strip.data(), 9, 1, 3);
  EXPECT_EQ(strip,
            (std::vector<uint32_t>{kBack, kRed, kBack, kBack, kRed, kBack, kBack, kRed, kBack}));

  EXPECT_EQ(G00Flatten(image), 6 * 4);
  EXPECT_EQ(image->type, kG00ImageAlpha);
  EXPECT_EQ(image->size, 24);
  EXPECT_EQ(image->block.As<uint32_t>()[1], kRed);

  G00Image* palettised = Own(PalettisedImage());
  EXPECT_EQ(G00Flatten(palettised), 8);
  EXPECT_EQ(palettised->type, kG00ImageOpaque);
  EXPECT_EQ(palettised->block.As<uint32_t>()[1], kGreen);
}

TEST_F(G00DrawTest, HalfSizeRoundsOddSidesUp) {
  G00Image* image = Own(WholeImage(5, 3, kRed, kG00ImageAlpha));
  G00Image* half = Own(G00Image{});
  // The call fills in a blank record that Own already tracks, so TearDown frees the new block too.
  G00MakeHalfSize(image, half);
  EXPECT_EQ(half->width, 3);
  EXPECT_EQ(half->height, 2);
  EXPECT_EQ(half->type, kG00ImageAlpha);
  ASSERT_NE(half->block.handle, 0u);
  EXPECT_EQ(half->size, 3 * 2 * 4);
  EXPECT_EQ(half->block.As<uint32_t>()[0], kRed);

  // A part whose box lies away from the cell's corner keeps all its pixels, and its origin
  // point stays on the same pixel.
  G00Image* part =
      Own(PartImage({PartBytes({{Chunk(4, 6, 4, 4, kRed)}, 4, 6, 4, 4, 8, 10, 16, 16}), Bytes()}));
  G00Image* halfPart = Own(G00Image{});
  G00MakeHalfSize(part, halfPart);
  ASSERT_EQ(G00ImageGetPatternCount(halfPart), 2);
  int w = 0, h = 0, ox = 0, oy = 0;
  G00ImageGetPatternSize(halfPart, 0, &w, &h);
  G00ImageGetPatternOrigin(halfPart, 0, &ox, &oy);
  // The half part keeps only the box: 4 x 4 becomes 2 x 2, and the origin, (8 - 4, 10 - 6) = (4,
  // 4) inside the box, becomes (2, 2).
  EXPECT_EQ((std::vector<int>{w, h, ox, oy}), (std::vector<int>{2, 2, 2, 2}));
  int32_t itemSize = 0;
  EXPECT_NE(OffsetTableGet(halfPart->block.data, halfPart->size, 0, &itemSize), nullptr);
  EXPECT_EQ(OffsetTableGet(halfPart->block.data, halfPart->size, 1, &itemSize), nullptr);

  MemBlock scaled;
  // The new block belongs to the caller, who frees it below.
  EXPECT_EQ(G00ImageGetPatternScaled(image, 0, 0, 0, scaled, &w, &h), 1);
  EXPECT_EQ(w, 5);
  EXPECT_EQ(scaled.As<uint32_t>()[4], kRed);
  MemFree(scaled);
}

TEST_F(G00DrawTest, CuttingASinglePartIntoItsOwnCellLeavesItAlone) {
  G00Image* image =
      Own(PartImage({PartBytes({{Chunk(0, 0, 4, 4, kRed)}, 0, 0, 4, 4, 0, 0, 4, 4})}, 4, 4));
  const MemHandle before = image->block.handle;
  G00CutIntoCells(image, 0, 1, 0, 0, 4, 4, 0, 0, 1);
  EXPECT_EQ(image->block.handle, before);
  EXPECT_EQ(image->type, kG00ImageParts);

  // Two cells across: flattened, then cut into a table of two parts with a true size.
  G00CutIntoCells(image, 0, 2, 0, 0, 2, 4, 0, 0, 1);
  EXPECT_EQ(image->type, kG00ImageParts);
  EXPECT_EQ(G00ImageGetPatternCount(image), 2);
  int32_t itemSize = 0;
  // Finding the last item within image->size shows that the recorded size reaches to the end of
  // the new table.
  EXPECT_NE(OffsetTableGet(image->block.data, image->size, 1, &itemSize), nullptr);
}

}  // namespace
}  // namespace sf
