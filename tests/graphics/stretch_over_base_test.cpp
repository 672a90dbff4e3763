#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "graphics/simple_blit.h"
#include "graphics/stretch_blit.h"
#include "support/blit_reference.h"

namespace sf {
namespace {

class StretchOverBaseTest : public test::VectorLevelTest {};

int Pick(std::mt19937& rng, int lo, int hi) { return std::uniform_int_distribution<>(lo, hi)(rng); }

constexpr int kW = 48, kH = 32;

// A whole source of random size stretched larger, smaller or to its own size onto a random
// rectangle of the kW x kH destination, which may reach past its edges.
StretchBlitRecord RandomStretch(std::mt19937& rng, std::vector<uint32_t>& src) {
  const int srcW = Pick(rng, 1, 30), srcH = Pick(rng, 1, 20);
  src = test::RandomPixels(rng, srcW * srcH);
  StretchBlitRecord r{};
  r.dstWidth = kW;
  r.dstHeight = kH;
  r.dstX1 = Pick(rng, -8, kW);
  r.dstY1 = Pick(rng, -8, kH);
  r.dstX2 = Pick(rng, -8, kW + 8);
  r.dstY2 = Pick(rng, -8, kH + 8);
  r.srcPixels = src.data();
  r.srcWidth = srcW;
  r.srcHeight = srcH;
  r.srcX2 = srcW - 1;
  r.srcY2 = srcH - 1;
  r.areaWidth = srcW;
  r.areaHeight = srcH;
  return r;
}

// Random sources stretched larger, smaller and to their own size, over bases placed anywhere
// under random clips: the one pass gives the bytes of the base copied opaque and the stretch over
// it, and touches nothing outside the clip. A clip that the base leaves partly uncovered, or a
// stretch with what the pass does not take, is refused untouched.
TEST_P(StretchOverBaseTest, OnePassEqualsTheCopyAndTheStretchOverIt) {
  std::mt19937 rng(static_cast<unsigned>(GetParam()) * 17 + 3);
  int onePass = 0;
  for (int rep = 0; rep < 500; ++rep) {
    const int baseW = Pick(rng, 1, 60), baseH = Pick(rng, 1, 40);
    const int baseX = Pick(rng, -10, 20), baseY = Pick(rng, -8, 12);
    const std::vector<uint32_t> base = test::RandomPixels(rng, baseW * baseH);
    const std::vector<uint32_t> before = test::RandomPixels(rng, kW * kH);
    std::vector<uint32_t> src;
    StretchBlitRecord r = RandomStretch(rng, src);
    const int alphas[] = {0, 1, 100, 192, 254, 255};
    r.alpha = alphas[Pick(rng, 0, 5)];
    if (rep % 13 == 0) r.reverse = 60;  // an effect the one pass does not take
    if (rep % 17 == 0) r.useSrcAlpha = 1;
    // Mostly a clip inside both the base and the stretch, now and then anywhere.
    const int left = std::max({0, baseX, std::min(r.dstX1, r.dstX2)});
    const int top = std::max({0, baseY, std::min(r.dstY1, r.dstY2)});
    const int right = std::min({kW - 1, baseX + baseW - 1, std::max(r.dstX1, r.dstX2)});
    const int bottom = std::min({kH - 1, baseY + baseH - 1, std::max(r.dstY1, r.dstY2)});
    if (rep % 5 != 0 && left <= right && top <= bottom) {
      r.clipX1 = Pick(rng, left, right);
      r.clipY1 = Pick(rng, top, bottom);
      r.clipX2 = Pick(rng, r.clipX1, right);
      r.clipY2 = Pick(rng, r.clipY1, bottom);
    } else {
      r.clipX1 = Pick(rng, 0, kW - 1);
      r.clipY1 = Pick(rng, 0, kH - 1);
      r.clipX2 = Pick(rng, r.clipX1, kW - 1);
      r.clipY2 = Pick(rng, r.clipY1, kH - 1);
    }

    std::vector<uint32_t> expected = before;
    SimpleBlit(baseX, SimpleBlitRecord{expected.data(), kW, kH, base.data(), baseW, baseH, 0, 0, 0,
                                       baseY, r.clipX1, r.clipY1, r.clipX2, r.clipY2, 255});
    r.dstPixels = expected.data();
    StretchBlit(r);

    std::vector<uint32_t> actual = before;
    r.dstPixels = actual.data();
    if (StretchBlitOverBase(r, base.data(), baseW, baseH, baseX, baseY)) {
      ++onePass;
      ASSERT_EQ(actual, expected) << "rep " << rep;
    } else {
      ASSERT_EQ(actual, before) << "rep " << rep;
    }
  }
  EXPECT_GT(onePass, 80);  // many of the clips inside both take the one pass
}

// Over a base that is itself a stretch over a fill: the one pass gives the bytes of the clip
// filled, the base stretched opaque over it and the stretch over both, wherever either reaches,
// and touches nothing outside the clip. A base with an effect the pass does not take is refused
// untouched.
TEST_P(StretchOverBaseTest, OnePassOverAFilledStretchEqualsTheThreeSteps) {
  std::mt19937 rng(static_cast<unsigned>(GetParam()) * 29 + 5);
  constexpr uint32_t kFill = 0xFF000000u;
  for (int rep = 0; rep < 300; ++rep) {
    const std::vector<uint32_t> before = test::RandomPixels(rng, kW * kH);
    std::vector<uint32_t> src, underSrc;
    StretchBlitRecord r = RandomStretch(rng, src);
    StretchBlitRecord under = RandomStretch(rng, underSrc);
    r.alpha = Pick(rng, 1, 254);
    under.alpha = 255;
    if (rep % 11 == 0) under.alpha = 200;  // not opaque: refused
    r.clipX1 = Pick(rng, 0, kW - 1);
    r.clipY1 = Pick(rng, 0, kH - 1);
    r.clipX2 = Pick(rng, r.clipX1, kW - 1);
    r.clipY2 = Pick(rng, r.clipY1, kH - 1);
    // The base's own clip is not read.
    under.clipX1 = under.clipY1 = under.clipX2 = under.clipY2 = -1;

    std::vector<uint32_t> expected = before;
    for (int y = r.clipY1; y <= r.clipY2; ++y) {
      std::fill_n(expected.begin() + y * kW + r.clipX1, r.clipX2 - r.clipX1 + 1, kFill);
    }
    StretchBlitRecord underClipped = under;
    underClipped.clipX1 = r.clipX1, underClipped.clipY1 = r.clipY1;
    underClipped.clipX2 = r.clipX2, underClipped.clipY2 = r.clipY2;
    underClipped.dstPixels = r.dstPixels = expected.data();
    StretchBlit(underClipped);
    StretchBlit(r);

    std::vector<uint32_t> actual = before;
    under.dstPixels = r.dstPixels = actual.data();
    if (StretchBlitOverStretch(r, under, kFill)) {
      ASSERT_EQ(actual, expected) << "rep " << rep;
    } else {
      ASSERT_NE(under.alpha, 255) << "rep " << rep;
      ASSERT_EQ(actual, before) << "rep " << rep;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, StretchOverBaseTest, ::testing::ValuesIn(test::VectorLevelsHere()),
                         test::VectorLevelName);

}  // namespace
}  // namespace sf
