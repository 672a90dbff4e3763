#include "graphics/full_blit_over_base.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "support/blit_reference.h"

namespace sf {
namespace {

class FullBlitOverBaseTest : public test::VectorLevelTest {};

int Pick(std::mt19937& rng, int lo, int hi) { return std::uniform_int_distribution<>(lo, hi)(rng); }

// Random pictures, clips, alphas and patterns (none, narrower than a chunk of a row and short or
// tall, wider; every shift, offsets from the lowest to the highest, inverted or not): the one pass
// gives the bytes of the base copied into the clip and FullBlit over it, and touches nothing
// outside the clip. Sources that do not cover the clip, and effects it does not take, are refused
// untouched.
TEST_P(FullBlitOverBaseTest, OnePassEqualsTheCopyAndTheBlitOverIt) {
  std::mt19937 rng(static_cast<unsigned>(GetParam()) * 31 + 5);
  int onePass = 0;
  for (int rep = 0; rep < 400; ++rep) {
    const int w = rep % 25 == 0 ? Pick(rng, 300, 700) : Pick(rng, 1, 70);
    const int h = Pick(rng, 1, 12);
    const std::vector<uint32_t> base = test::RandomPixels(rng, w * h);
    const std::vector<uint32_t> before = test::RandomPixels(rng, w * h);
    const int srcW = w + Pick(rng, 0, 9), srcH = h + Pick(rng, 0, 5);
    const std::vector<uint32_t> src = test::RandomPixels(rng, srcW * srcH);
    std::vector<uint8_t> pattern;

    FullBlitRecord r{};
    r.dstWidth = w;
    r.dstHeight = h;
    r.srcPixels = src.data();
    r.srcWidth = srcW;
    r.srcHeight = srcH;
    r.originX = Pick(rng, 0, srcW - w);
    r.originY = Pick(rng, 0, srcH - h);
    r.clipX1 = Pick(rng, 0, w - 1);
    r.clipY1 = Pick(rng, 0, h - 1);
    r.clipX2 = Pick(rng, r.clipX1, w - 1);
    r.clipY2 = Pick(rng, r.clipY1, h - 1);
    if (rep % 7 == 0) r.clipX1 = r.clipY1 = r.clipX2 = r.clipY2 = -1;
    const int alphas[] = {0, 1, 128, 254, 255};
    r.alpha = alphas[Pick(rng, 0, 4)];
    const int maskKind = rep % 50 == 25 ? 1 : Pick(rng, 0, 2);
    if (maskKind != 0) {
      const int mw = maskKind == 1 ? Pick(rng, 1, 9) : Pick(rng, 257, 300);
      // Narrow patterns are short (their rows laid out once a frame, a whole screen row long) or,
      // now and then, too tall for a whole row each (laid out a chunk long) or for any row to be
      // kept (laid out row by row).
      int mh = Pick(rng, 1, 4);
      if (maskKind == 1 && rep % 5 == 0) mh = rep % 2 != 0 ? Pick(rng, 56, 61) : Pick(rng, 64, 80);
      for (int i = 0; i < mw * mh; ++i) pattern.push_back(static_cast<uint8_t>(Pick(rng, 0, 255)));
      r.mask = {pattern.data(),     Pick(rng, 0, 9),  Pick(rng, -2400, 300), mw, mh,
                Pick(rng, -20, 20), Pick(rng, -5, 5), Pick(rng, 0, 1)};
      if (rep % 11 == 0) r.mask.offset = rep % 22 == 0 ? -100000 : 255;
    }
    int destX = 0;
    if (rep % 9 == 0) {
      destX = Pick(rng, -3, 3);  // may leave part of the clip uncovered
      r.destY = Pick(rng, -2, 2);
    }
    if (rep % 13 == 0) r.toneR = 40;  // an effect the one pass does not take

    std::vector<uint32_t> expected = before;
    int32_t x1 = r.clipX1, y1 = r.clipY1, x2 = r.clipX2, y2 = r.clipY2;
    if (x1 == -1 && y1 == -1 && x2 == -1 && y2 == -1) x2 = w - 1, y2 = h - 1, x1 = y1 = 0;
    for (int y = y1; y <= y2; ++y) {
      for (int x = x1; x <= x2; ++x) expected[y * w + x] = base[y * w + x];
    }
    r.dstPixels = expected.data();
    FullBlit(destX, r);

    std::vector<uint32_t> actual = before;
    r.dstPixels = actual.data();
    if (FullBlitOverBase(destX, r, base.data(), w, h)) {
      ++onePass;
      ASSERT_EQ(actual, expected) << "rep " << rep;
    } else {
      ASSERT_EQ(actual, before) << "rep " << rep;
      EXPECT_TRUE(destX != 0 || r.destY != 0 || r.toneR != 0) << "rep " << rep;
    }
  }
  EXPECT_GT(onePass, 200);  // most cases take the one pass
}

INSTANTIATE_TEST_SUITE_P(Levels, FullBlitOverBaseTest,
                         ::testing::ValuesIn(test::VectorLevelsHere()), test::VectorLevelName);

}  // namespace
}  // namespace sf
