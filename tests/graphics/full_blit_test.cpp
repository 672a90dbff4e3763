/*
 * Copies small pictures with FullBlit and checks which destination pixels changed and what they
 * hold. PlainCopy gives a record that draws opaquely with no mask or effects; a test alters some
 * fields, blits, and in many cases compares the picture from Drawn with the one Area builds from
 * the expected edges. Clipping, masks, effects and out-of-range values have their own cases, and
 * the last test compares random blits with a reference.
 */
#include "graphics/full_blit.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "support/blit_reference.h"

namespace sf {
namespace {

constexpr uint32_t kDst = 0x11223344;
constexpr uint32_t kSrc = 0x80A0B0C0;

class FullBlitTest : public ::testing::Test {
 protected:
  void SetUp() override { test::EnsureBlendTables(); }

  // A plain opaque copy of a srcW x srcH image of kSrc onto a 10 x 8 image of kDst.
  FullBlitRecord PlainCopy(int srcW, int srcH) {
    // Refills both images and hands out pointers into them, so a record is for use before the next
    // call, which may move src.
    src.assign(srcW * srcH, kSrc);
    dst.assign(10 * 8, kDst);
    FullBlitRecord r{};
    r.dstPixels = dst.data();
    r.dstWidth = 10;
    r.dstHeight = 8;
    r.srcPixels = src.data();
    r.srcWidth = srcW;
    r.srcHeight = srcH;
    r.clipX1 = r.clipY1 = r.clipX2 = r.clipY2 = -1;
    r.alpha = 255;
    return r;
  }

  // The drawn area as a text picture, one row per line: '#' drawn, '.' untouched.
  std::string Drawn() const {
    std::string out;
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 10; ++x) out += dst[y * 10 + x] == kDst ? '.' : '#';
      out += '\n';
    }
    return out;
  }

  // The area FullBlit should draw: [x1, x2] x [y1, y2].
  static std::string Area(int x1, int y1, int x2, int y2) {
    // The tests use Area(1, 0, 0, 0) for an untouched image, as no x is both at least 1 and at
    // most 0.
    std::string out;
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 10; ++x) out += x >= x1 && x <= x2 && y >= y1 && y <= y2 ? '#' : '.';
      out += '\n';
    }
    return out;
  }

  std::vector<uint32_t> src, dst;
};

TEST_F(FullBlitTest, ClipsAtEveryEdge) {
  struct Case {
    int destX, destY, originX, originY, srcW, srcH;
    int clip[4];
    int area[4];  // x1 > x2 = nothing drawn
  };
  // The image's top left lands at dest minus origin. In the third case that is 3 - 5 = -2 and 3 -
  // 4 = -1, so a 4 x 3 image reaches as far as x = 1 and y = 1, and that corner is what remains.
  const Case cases[] = {
      {2, 1, 0, 0, 3, 2, {-1, -1, -1, -1}, {2, 1, 4, 2}},
      {-2, -1, 0, 0, 4, 3, {-1, -1, -1, -1}, {0, 0, 1, 1}},    // negative position
      {3, 3, 5, 4, 4, 3, {-1, -1, -1, -1}, {0, 0, 1, 1}},      // origin moves it off the top left
      {8, 6, 0, 0, 5, 5, {-1, -1, -1, -1}, {8, 6, 9, 7}},      // cut at the right and bottom
      {-1, -1, 0, 0, 20, 20, {-1, -1, -1, -1}, {0, 0, 9, 7}},  // larger than the destination
      {-4, 0, 0, 0, 4, 3, {-1, -1, -1, -1}, {1, 0, 0, 0}},     // wholly left
      {0, -3, 0, 0, 4, 3, {-1, -1, -1, -1}, {1, 0, 0, 0}},     // wholly above
      {10, 0, 0, 0, 4, 3, {-1, -1, -1, -1}, {1, 0, 0, 0}},     // wholly right
      {0, 0, 0, 0, 10, 8, {2, 3, 5, 6}, {2, 3, 5, 6}},
      {0, 0, 0, 0, 10, 8, {5, 6, 2, 3}, {2, 3, 5, 6}},  // swapped corners
      {0, 0, 0, 0, 10, 8, {-5, -5, 1, 1}, {0, 0, 1, 1}},
      {0, 0, 0, 0, 10, 8, {7, 5, 30, 30}, {7, 5, 9, 7}},
      {0, 0, 0, 0, 10, 8, {12, 0, 20, 7}, {1, 0, 0, 0}},  // clip off the destination
      {0, 0, 0, 0, 10, 8, {-1, 2, -1, 5}, {1, 0, 0, 0}},  // partial -1s: empty
      {4, 4, 0, 0, 3, 3, {0, 0, 3, 3}, {1, 0, 0, 0}},     // image below the clip
  };
  for (const Case& c : cases) {
    FullBlitRecord r = PlainCopy(c.srcW, c.srcH);
    r.destY = c.destY;
    r.originX = c.originX;
    r.originY = c.originY;
    r.clipX1 = c.clip[0];
    r.clipY1 = c.clip[1];
    r.clipX2 = c.clip[2];
    r.clipY2 = c.clip[3];
    FullBlit(c.destX, r);
    EXPECT_EQ(Drawn(), Area(c.area[0], c.area[1], c.area[2], c.area[3]))
        << "at " << c.destX << "," << c.destY << " clip " << c.clip[0] << "," << c.clip[1] << ","
        << c.clip[2] << "," << c.clip[3];
  }
}

TEST_F(FullBlitTest, SourceRowsAreTakenFromTheCutPosition) {
  FullBlitRecord r = PlainCopy(4, 3);
  // Pixels carry their own index, y * 4 + x. With the image at (-2, -1), destination (0, 0) must
  // show number 1 * 4 + 2 = 6.
  for (int i = 0; i < 12; ++i) src[i] = 0xFF000000u | i;
  r.destY = -1;
  FullBlit(-2, r);
  EXPECT_EQ(dst[0], 0xFF000006u);  // source (2, 1)
  EXPECT_EQ(dst[1], 0xFF000007u);
  EXPECT_EQ(dst[10], 0xFF00000Au);  // source (2, 2)
  EXPECT_EQ(dst[2], kDst);
}

TEST_F(FullBlitTest, LowBytesAndOutOfRangeValuesDrawNothingOrActAsClamped) {
  struct Case {
    const char* what;
    void (*set)(FullBlitRecord&);
    bool draws;
  };
  const Case cases[] = {
      {"alpha 256", [](FullBlitRecord& r) { r.alpha = 256; }, false},
      {"mode -1", [](FullBlitRecord& r) { r.blendMode = -1; }, false},
      {"mode 5", [](FullBlitRecord& r) { r.blendMode = 5; }, false},
      {"mode 100", [](FullBlitRecord& r) { r.blendMode = 100; }, false},
      {"mode 99 without mask", [](FullBlitRecord& r) { r.blendMode = 99; }, false},
      {"null source", [](FullBlitRecord& r) { r.srcPixels = nullptr; }, false},
      {"null destination", [](FullBlitRecord& r) { r.dstPixels = nullptr; }, false},
  };
  for (const Case& c : cases) {
    FullBlitRecord r = PlainCopy(3, 3);
    c.set(r);
    // One field differs from a copy that would draw 3 x 3 pixels. Alpha 256 counts by its low
    // byte, which is 0.
    FullBlit(0, r);
    EXPECT_EQ(Drawn() != Area(1, 0, 0, 0), c.draws) << c.what;
  }
}

TEST_F(FullBlitTest, MaskOffsetLimitsAndShift) {
  const uint8_t pattern[1] = {0};
  struct Case {
    int shift, offset;
    bool draws;
  };
  // The strength is (255 << shift) + offset, with the shift taken from its low byte and held to 8.
  // Shift 1 with offset -400 leaves 110 and draws; shift 12 acts as 8, so -65280 leaves 0; shift
  // 256 acts as 0, so -255 leaves 0 as well.
  const Case cases[] = {
      {0, -255, false},
      {1, -400, true},
      {1, -510, false},
      {12, -255 * 256, false},
      {12, -255 * 256 + 300, true},
      {256, -255, false},
      {256, 1, true},
      {0, 255, true},
      {0, 9999, true},
  };
  for (const Case& c : cases) {
    FullBlitRecord r = PlainCopy(3, 3);
    r.mask = TileMask{pattern, c.shift, c.offset, 1, 1, 0, 0, 1};  // inverted: the byte is 255
    FullBlit(0, r);
    const bool drew = dst[0] != kDst;
    EXPECT_EQ(drew, c.draws) << "shift " << c.shift << " offset " << c.offset;
  }
}

// A pattern of no bytes has no position: it counts as no mask, so mode 99 then draws nothing.
TEST_F(FullBlitTest, MaskOfNoBytesIsNoMask) {
  const uint8_t pattern[1] = {0};
  for (const TileMask& mask :
       {TileMask{pattern, 0, 0, 0, 1, 0, 0, 0}, TileMask{pattern, 0, 0, 1, -3, 0, 0, 0}}) {
    FullBlitRecord r = PlainCopy(3, 3);
    r.mask = mask;
    FullBlit(0, r);
    EXPECT_EQ(Drawn(), Area(0, 0, 2, 2));
    r.blendMode = 99;
    // The first blit has painted the image, so it must be reset before mode 99 can be seen to draw
    // nothing.
    dst.assign(10 * 8, kDst);
    FullBlit(0, r);
    EXPECT_EQ(Drawn(), Area(1, 0, 0, 0));
  }
}

TEST_F(FullBlitTest, MaskIsTiedToDestinationColumns) {
  const uint8_t pattern[4] = {255, 0, 0, 0};
  for (int destX : {0, 1}) {
    FullBlitRecord r = PlainCopy(10, 1);
    // Pattern column 0 lies at x = 3 and comes round again 4 pixels later, at 7. Moving the image
    // by 1 must leave these columns in place.
    r.mask = TileMask{pattern, 0, 0, 4, 1, 3, 0, 0};
    FullBlit(destX, r);
    std::string row = Drawn().substr(0, 10);
    EXPECT_EQ(row, destX == 0 ? "...#...#.." : "...#...#..") << destX;
  }
}

TEST_F(FullBlitTest, BrightnessOverridesTones) {
  FullBlitRecord r = PlainCopy(1, 1);
  // These tones must have no effect: brightness -255 alone turns the pixel black, although toneR
  // asks for full red.
  r.toneR = 300;
  r.toneG = -40;
  r.brightness = -255;
  FullBlit(0, r);
  EXPECT_EQ(dst[0] & 0xFFFFFF, 0u);
  r.brightness = 999;
  FullBlit(0, r);
  EXPECT_EQ(dst[0] & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(dst[0] >> 24, 0x11u);  // effects blend, keeping the destination alpha
}

TEST_F(FullBlitTest, AgreesWithReferenceOnRandomBlits) {
  std::mt19937 rng(1234);
  for (int i = 0; i < 10000; ++i) {
    const test::BlitCase c = test::RandomBlitCase(rng);
    // The fixed seed makes the case number enough to find a failing blit again, and the assertion
    // stops at the first one.
    ASSERT_TRUE(test::MatchesReference(c)) << "case " << i;
  }
}

}  // namespace
}  // namespace sf
