/*
 * Checks the palettized draws by comparing them with 32-bit draws of the same picture.
 * RandomIndexImage builds an index image together with its expanded pixels; each random case then
 * draws the expanded form with a 32-bit routine and the index form with the palettized one, over
 * two copies of the same background, and the two buffers must be equal. The unscaled draw is held
 * against the reference full blit and the scaled one against StretchBlit, so a change in either
 * routine's placement or blending shows up here as well. Two small tests with fixed numbers pin
 * down the alpha rule and the one-to-one copy without relying on another blit.
 */
#include "graphics/palettized_blit.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "graphics/full_blit.h"
#include "graphics/stretch_blit.h"
#include "support/blit_reference.h"

namespace sf {
namespace {

// Both ends are included, and lo must not exceed hi. The standard does not fix how the
// distribution uses the generator, so a case number from a failure may stand for other values
// under another standard library.
int Range(std::mt19937& rng, int lo, int hi) {
  return std::uniform_int_distribution<int>(lo, hi)(rng);
}

// An index image with its palette and the same picture as 32-bit pixels; indices at or above
// the palette's count show as 0.
struct IndexImage {
  int width = 0, height = 0;
  std::vector<uint8_t> indices;
  std::vector<uint32_t> palette;
  std::vector<uint32_t> expanded;
};

IndexImage RandomIndexImage(std::mt19937& rng, int width, int height) {
  IndexImage image;
  image.width = width;
  image.height = height;
  image.palette = test::RandomSpritePixels(rng, Range(rng, 1, 12));
  for (int i = 0; i < width * height; ++i) {
    // About one index in sixteen is 200, far above the largest palette of 12 entries, so
    // out-of-range indices turn up regularly. The others are reduced modulo the palette size and
    // are always valid.
    const auto index = static_cast<uint8_t>(rng() % 16 == 0 ? 200 : rng() % image.palette.size());
    image.indices.push_back(index);
    image.expanded.push_back(index < image.palette.size() ? image.palette[index] : 0);
  }
  return image;
}

class PalettizedBlitTest : public ::testing::Test {
 protected:
  // Runs before each test, so that the tables are there whichever test is run alone or first.
  void SetUp() override { test::EnsureBlendTables(); }
};

// Placement, clip and alpha as the full-feature blit draws the expanded picture.
TEST_F(PalettizedBlitTest, UnscaledDrawsTheExpandedPicture) {
  std::mt19937 rng(142);
  for (int i = 0; i < 300; ++i) {
    const IndexImage image = RandomIndexImage(rng, Range(rng, 1, 20), Range(rng, 1, 12));
    const int dstW = Range(rng, 1, 24), dstH = Range(rng, 1, 16);
    const std::vector<uint32_t> back = test::RandomPixels(rng, dstW * dstH);
    // The zeroed record leaves useSrcAlpha at 0: the entry's own alpha byte does not weight the
    // draw, which is the rule the palettized draw is held to.
    FullBlitRecord f{};
    f.dstWidth = dstW;
    f.dstHeight = dstH;
    f.srcPixels = image.expanded.data();
    f.srcWidth = image.width;
    f.srcHeight = image.height;
    f.originX = Range(rng, -4, 6);
    f.originY = Range(rng, -4, 6);
    // From -height, where the picture lies wholly above the destination when the origin is 0, to
    // dstH, the first row below it. The origin then shifts it by up to 6 more, so partly and
    // wholly hidden pictures both occur.
    f.destY = Range(rng, -image.height, dstH);
    // Four times -1 stands for no clip. Odd cases replace it with a rectangle that may reach past
    // the destination or have its corners in reverse, and both draws must treat it alike.
    f.clipX1 = f.clipY1 = f.clipX2 = f.clipY2 = -1;
    if (i % 2) {
      f.clipX1 = Range(rng, -2, dstW);
      f.clipY1 = Range(rng, -2, dstH);
      f.clipX2 = Range(rng, -1, dstW + 3);
      f.clipY2 = Range(rng, -1, dstH + 3);
    }
    // The order of the tests matters: case 21 divides by both 3 and 7 and gets 255, while case 7
    // gets 0. The random range leaves out both ends, as they are covered on their own.
    f.alpha = i % 3 == 0 ? 255 : i % 7 == 0 ? 0 : Range(rng, 1, 254);
    const int destX = Range(rng, -image.width, dstW);

    // Both buffers start from the same background, so pixels that should stay untouched are
    // compared too.
    std::vector<uint32_t> expected = back, actual = back;
    f.dstPixels = expected.data();
    test::ReferenceFullBlit(destX, f);
    BlitPalettized(destX, {actual.data(), dstW, dstH, image.indices.data(), image.width,
                           image.height, f.originX, f.originY, image.palette.data(),
                           static_cast<int32_t>(image.palette.size()), f.destY, f.alpha, f.clipX1,
                           f.clipY1, f.clipX2, f.clipY2});
    ASSERT_EQ(actual, expected) << "case " << i;
  }
}

TEST_F(PalettizedBlitTest, AlphaCopiesTheEntryOrBlendsTheColourOnly) {
  const uint32_t palette[2] = {0x80FF0000, 0x10203040};
  const uint8_t index[3] = {0, 1, 7};  // 7 lies beyond the two entries
  std::vector<uint32_t> dst(3, 0x07000000);
  // At 255 the entry replaces the pixel whole, its alpha byte included, and the index beyond the
  // palette writes 0 over the 0x07000000 that was there.
  BlitPalettized(0, {dst.data(), 3, 1, index, 3, 1, 0, 0, palette, 2, 0, 255, -1, -1, -1, -1});
  EXPECT_EQ(dst, (std::vector<uint32_t>{0x80FF0000, 0x10203040, 0}));
  dst.assign(3, 0x07000000);
  BlitPalettized(0, {dst.data(), 3, 1, index, 3, 1, 0, 0, palette, 2, 0, 128, -1, -1, -1, -1});
  // The entry's own alpha of 0x80 takes no part; with it the red would come out near 64.
  EXPECT_EQ(dst[0], 0x07800000u);  // 255 * 128 / 255 in the red byte; the alpha byte stays 7
  EXPECT_EQ(dst[2], 0x07000000u);
}

// The scaled draw takes the same pixels as the 32-bit stretch of the expanded picture.
TEST_F(PalettizedBlitTest, ScaledDrawsWhatTheStretchBlitDraws) {
  std::mt19937 rng(9);
  for (int i = 0; i < 300; ++i) {
    const IndexImage image = RandomIndexImage(rng, Range(rng, 1, 16), Range(rng, 1, 12));
    const int dstW = Range(rng, 1, 30), dstH = Range(rng, 1, 20);
    const std::vector<uint32_t> back = test::RandomPixels(rng, dstW * dstH);
    StretchBlitRecord s{};
    s.dstWidth = dstW;
    s.dstHeight = dstH;
    const int w = Range(rng, 1, 12), h = Range(rng, 1, 10);
    // Corners are inclusive, so a size of w ends at start + w - 1. The halved size is kept at 1 or
    // more: w = 1 would otherwise give 0 and an end before the start.
    const int scale[3] = {w, 2 * w, std::max(1, w / 2)};  // equal, twice and half sizes
    // The source rectangle may begin up to two pixels outside the image and may also run past its
    // far edge, so reading has to be limited to the image.
    s.srcX1 = Range(rng, -2, image.width - 1);
    s.srcY1 = Range(rng, -2, image.height - 1);
    s.srcX2 = s.srcX1 + w - 1;
    s.srcY2 = s.srcY1 + h - 1;
    s.dstX1 = Range(rng, -4, dstW);
    s.dstY1 = Range(rng, -4, dstH);
    s.dstX2 = s.dstX1 + scale[i % 3] - 1;
    s.dstY2 = s.dstY1 + (i % 3 == 1 ? 2 * h : i % 3 == 2 ? std::max(1, h / 2) : h) - 1;
    if (i % 5 == 0) std::swap(s.dstX1, s.dstX2);  // drawn as ordered, not mirrored
    s.srcPixels = image.expanded.data();
    s.srcWidth = image.width;
    s.srcHeight = image.height;
    s.areaWidth = image.width;
    s.areaHeight = image.height;
    s.clipX1 = s.clipY1 = s.clipX2 = s.clipY2 = -1;
    // These are odd cases, so each clipped draw uses alpha 255, while blending and alpha 0 are met
    // without a clip. The corners are drawn independently and may be in reverse.
    if (i % 4 == 1) {
      s.clipX1 = Range(rng, 0, dstW);
      s.clipY1 = Range(rng, 0, dstH);
      s.clipX2 = Range(rng, 0, dstW);
      s.clipY2 = Range(rng, 0, dstH);
    }
    s.alpha = i % 2 ? 255 : i % 8 == 0 ? 0 : Range(rng, 1, 254);

    std::vector<uint32_t> expected = back, actual = back;
    s.dstPixels = expected.data();
    StretchBlit(s);
    StretchBlitPalettized({actual.data(),
                           dstW,
                           dstH,
                           s.dstX1,
                           s.dstY1,
                           s.dstX2,
                           s.dstY2,
                           image.indices.data(),
                           image.width,
                           image.height,
                           image.palette.data(),
                           static_cast<int32_t>(image.palette.size()),
                           s.srcX1,
                           s.srcY1,
                           s.srcX2,
                           s.srcY2,
                           0,
                           0,
                           image.width,
                           image.height,
                           s.clipX1,
                           s.clipY1,
                           s.clipX2,
                           s.clipY2,
                           s.alpha});
    ASSERT_EQ(actual, expected) << "case " << i;
  }
}

TEST_F(PalettizedBlitTest, EqualSizeCopiesOneToOne) {
  const uint32_t palette[4] = {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004};
  const uint8_t index[4] = {0, 1, 2, 3};
  std::vector<uint32_t> dst(6 * 3, 0);
  // Source corners (0, 0) to (1, 1) go to (3, 1) to (4, 2) in a destination 6 wide. Pixel (x, y)
  // is at y * 6 + x, so the last index lands at 2 * 6 + 4 = 16.
  StretchBlitPalettized({dst.data(), 6, 3, 3, 1, 4, 2, index, 2,  2,  palette, 4,  0,
                         0,          1, 1, 0, 0, 2, 2, -1,    -1, -1, -1,      255});
  EXPECT_EQ(dst[1 * 6 + 3], palette[0]);
  EXPECT_EQ(dst[1 * 6 + 4], palette[1]);
  EXPECT_EQ(dst[2 * 6 + 3], palette[2]);
  EXPECT_EQ(dst[2 * 6 + 4], palette[3]);
  EXPECT_EQ(dst[0], 0u);
}

}  // namespace
}  // namespace sf
