#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "graphics/full_blit.h"
#include "kernels/blend_vector.h"
#include "support/blit_reference.h"

namespace sf {
namespace {

using BlendModesTest = test::VectorLevelTest;

uint32_t Bgra(int b, int g, int r, int a) {
  return static_cast<uint32_t>(b | g << 8 | r << 16 | a << 24);
}

// One source pixel drawn onto one destination pixel.
struct PixelCase {
  const char* what;
  uint32_t src, dst;
  int mode, alpha, useSrcAlpha;
  int toneR;
  int grey, reverse;
  int maskByte;  // -1 = no mask
  uint32_t expected;
};

TEST_P(BlendModesTest, SinglePixels) {
  const PixelCase cases[] = {
      {"normal a=128 toward 100", Bgra(100, 0, 255, 9), Bgra(0, 100, 0, 7), 0, 128, 0, 0, 0, 0, -1,
       Bgra(50, 50, 128, 7)},
      {"plain copy takes the source alpha", Bgra(1, 2, 3, 0), Bgra(9, 9, 9, 200), 0, 255, 0, 0, 0,
       0, -1, Bgra(1, 2, 3, 0)},
      {"source alpha 255 is copied whole", Bgra(1, 2, 3, 255), Bgra(9, 9, 9, 7), 0, 255, 1, 0, 0, 0,
       -1, Bgra(1, 2, 3, 255)},
      {"source alpha 254 keeps the alpha", Bgra(0, 0, 255, 254), Bgra(0, 0, 0, 7), 0, 255, 1, 0, 0,
       0, -1, Bgra(0, 0, 254, 7)},
      {"constant 254 copies nothing whole", Bgra(255, 255, 255, 255), Bgra(0, 0, 0, 7), 0, 254, 1,
       0, 0, 0, -1, Bgra(254, 254, 254, 7)},
      {"source alpha 0, normal", Bgra(1, 2, 3, 0), Bgra(9, 9, 9, 7), 0, 255, 1, 0, 0, 0, -1,
       Bgra(9, 9, 9, 7)},
      {"source alpha 0, additive", Bgra(1, 2, 3, 0), Bgra(9, 9, 9, 7), 1, 255, 1, 0, 0, 0, -1,
       Bgra(9, 9, 9, 7)},
      {"source alpha 0, subtractive", Bgra(1, 2, 3, 0), Bgra(9, 9, 9, 7), 2, 255, 1, 0, 0, 0, -1,
       Bgra(9, 9, 9, 7)},
      {"additive clamps", Bgra(100, 0, 255, 0), Bgra(200, 50, 1, 7), 1, 255, 0, 0, 0, 0, -1,
       Bgra(255, 50, 255, 7)},
      {"subtractive white turns black", Bgra(255, 255, 255, 0), Bgra(200, 50, 1, 7), 2, 255, 0, 0,
       0, 0, -1, Bgra(0, 0, 0, 7)},
      {"subtractive black keeps", Bgra(0, 0, 0, 0), Bgra(200, 50, 1, 7), 2, 255, 0, 0, 0, 0, -1,
       Bgra(200, 50, 1, 7)},
      {"subtractive tone +255 keeps red", Bgra(0, 0, 200, 0), Bgra(0, 0, 100, 7), 2, 255, 0, 255, 0,
       0, -1, Bgra(0, 0, 100, 7)},
      {"subtractive tone -255 takes a", Bgra(0, 0, 0, 0), Bgra(0, 0, 100, 7), 2, 200, 0, -255, 0, 0,
       -1, Bgra(0, 0, 0, 7)},
      {"mask 255 copies whole", Bgra(1, 2, 3, 4), Bgra(9, 9, 9, 7), 0, 255, 0, 0, 0, 0, 255,
       Bgra(1, 2, 3, 4)},
      {"mask 254 keeps the alpha", Bgra(0, 0, 255, 4), Bgra(0, 0, 0, 7), 0, 255, 0, 0, 0, 0, 254,
       Bgra(0, 0, 254, 7)},
      {"mask and source alpha never copy whole", Bgra(1, 2, 3, 255), Bgra(9, 9, 9, 7), 0, 255, 1, 0,
       0, 0, 255, Bgra(1, 2, 3, 7)},
      {"grey 255 of white", Bgra(255, 255, 255, 0), Bgra(0, 0, 0, 7), 0, 255, 0, 0, 255, 0, -1,
       Bgra(254, 254, 254, 7)},
      {"grey then reverse", Bgra(255, 255, 255, 0), Bgra(0, 0, 0, 7), 0, 255, 0, 0, 255, 255, -1,
       Bgra(1, 1, 1, 7)},
      {"over 128 on 128: coverage 192, colour under the mean", Bgra(255, 255, 255, 128),
       Bgra(255, 255, 255, 128), 3, 255, 1, 0, 0, 0, -1, Bgra(253, 253, 253, 192)},
      {"over: source alpha 0 skips", Bgra(1, 2, 3, 0), Bgra(9, 9, 9, 7), 3, 255, 1, 0, 0, 0, -1,
       Bgra(9, 9, 9, 7)},
      {"over a transparent destination takes the source", Bgra(1, 2, 3, 100), Bgra(9, 9, 9, 0), 3,
       255, 1, 0, 0, 0, -1, Bgra(1, 2, 3, 100)},
      {"over at source alpha 255 takes the source", Bgra(1, 2, 3, 255), Bgra(9, 9, 9, 7), 3, 255, 1,
       0, 0, 0, -1, Bgra(1, 2, 3, 255)},
      {"over without source alpha copies whole", Bgra(1, 2, 3, 4), Bgra(9, 9, 9, 7), 3, 255, 0, 0,
       0, 0, -1, Bgra(1, 2, 3, 4)},
      {"over at constant 254 draws nothing", Bgra(1, 2, 3, 4), Bgra(9, 9, 9, 7), 3, 254, 0, 0, 0, 0,
       -1, Bgra(9, 9, 9, 7)},
      {"over with a tone draws nothing", Bgra(1, 2, 3, 4), Bgra(9, 9, 9, 7), 3, 255, 0, 1, 0, 0, -1,
       Bgra(9, 9, 9, 7)},
      {"over with a mask draws nothing", Bgra(1, 2, 3, 4), Bgra(9, 9, 9, 7), 3, 255, 0, 0, 0, 0,
       255, Bgra(9, 9, 9, 7)},
      {"screen 128 on 128", Bgra(128, 128, 128, 0), Bgra(128, 128, 128, 7), 4, 255, 0, 0, 0, 0, -1,
       Bgra(192, 192, 192, 7)},
      {"screen: tone -255 turns black, a black source keeps", Bgra(0, 0, 0, 0), Bgra(50, 60, 70, 7),
       4, 255, 0, -255, 0, 0, -1, Bgra(50, 60, 0, 7)},
      {"screen: 200 with tone 100 gives 255", Bgra(0, 0, 200, 0), Bgra(0, 0, 10, 7), 4, 255, 0, 100,
       0, 0, -1, Bgra(0, 0, 255, 7)},
      {"screen never writes the alpha", Bgra(255, 255, 255, 255), Bgra(0, 0, 0, 7), 4, 255, 1, 0, 0,
       0, -1, Bgra(255, 255, 255, 7)},
      {"ripple at 200, pattern 28: no extra alpha", Bgra(255, 255, 255, 0), Bgra(0, 0, 0, 7), 99,
       200, 0, 0, 0, 0, 28, Bgra(200, 200, 200, 7)},
      {"ripple at 200, pattern 59: the wave's crest", Bgra(255, 255, 255, 0), Bgra(0, 0, 0, 7), 99,
       200, 0, 0, 0, 0, 59, Bgra(255, 255, 255, 7)},
      {"raw copy at 255 ignores the mask", Bgra(1, 2, 3, 4), Bgra(9, 9, 9, 7), 99, 255, 0, 0, 0, 0,
       0, Bgra(1, 2, 3, 4)},
  };
  for (const PixelCase& c : cases) {
    uint32_t src = c.src, dst = c.dst;
    const uint8_t pattern[1] = {static_cast<uint8_t>(c.maskByte)};
    FullBlitRecord r{};
    r.dstPixels = &dst;
    r.dstWidth = r.dstHeight = r.srcWidth = r.srcHeight = 1;
    r.srcPixels = &src;
    r.clipX1 = r.clipY1 = r.clipX2 = r.clipY2 = -1;
    r.useSrcAlpha = c.useSrcAlpha;
    r.alpha = c.alpha;
    r.toneR = c.toneR;
    r.grey = c.grey;
    r.reverse = c.reverse;
    r.blendMode = c.mode;
    if (c.maskByte >= 0) r.mask = TileMask{pattern, 0, 0, 1, 1, 0, 0, 0};
    FullBlit(0, r);
    EXPECT_EQ(dst, c.expected) << c.what << std::hex << ": got " << dst;
  }
}

// Odd widths put every pixel count into the vector tails; the positions cut rows at the clip.
TEST_P(BlendModesTest, EveryLoopAgreesWithReferenceOnOddWidths) {
  std::mt19937 rng(static_cast<unsigned>(GetParam()) * 31 + 5);
  for (int width : {1, 3, 7, 17}) {
    for (int mode = 0; mode < 3; ++mode) {
      for (int masked = 0; masked < 2; ++masked) {
        for (int index = 0; index < 64; ++index) {
          test::BlitCase c = test::RandomBlitCase(rng);
          c.record.srcWidth = width;
          c.src = test::RandomSpritePixels(rng, width * c.record.srcHeight);
          test::ForceCombination(rng, c, mode, masked, index);
          ASSERT_TRUE(test::MatchesReference(c))
              << "width " << width << " mode " << mode << " mask " << masked << " index " << index;
        }
      }
    }
  }
}

// Modes 3, 4 and the ripple, every loop; odd widths reach the vector tails of mode 4.
TEST_P(BlendModesTest, OtherModeLoopsAgreeWithReference) {
  std::mt19937 rng(static_cast<unsigned>(GetParam()) * 17 + 3);
  struct Loop {
    int mode;
    bool masked;
    int index;
  };
  std::vector<Loop> loops = {
      {3, false, 0}, {3, false, 1}, {3, false, 4}, {3, false, 5}, {99, true, 2}};
  for (int masked = 0; masked < 2; ++masked) {
    for (int index = 0; index < 64; ++index) loops.push_back({4, masked != 0, index});
  }
  for (const Loop& loop : loops) {
    for (int width : {1, 3, 7, 17, 33}) {
      test::BlitCase c = test::RandomBlitCase(rng);
      c.record.srcWidth = width;
      c.src = test::RandomSpritePixels(rng, width * c.record.srcHeight);
      test::ForceCombination(rng, c, loop.mode, loop.masked, loop.index);
      ASSERT_TRUE(test::MatchesReference(c)) << "width " << width << " mode " << loop.mode
                                             << " mask " << loop.masked << " index " << loop.index;
    }
  }
}

// The vector loops on wide rows, at every alignment and with the image cut at each edge: modes 0
// to 2, with and without the mask, with each mix of source alpha, constant alpha, tint and tone,
// and screen with tone with either alpha or both.
TEST_P(BlendModesTest, VectorLoopsAgreeWithReferenceOnWideRows) {
  std::mt19937 rng(77);
  for (int mode : {0, 1, 2, 4}) {
    for (int masked = 0; masked < (mode == 4 ? 1 : 2); ++masked) {
      for (int index = 0; index < (mode == 4 ? 4 : 16); ++index) {
        for (int rep = 0; rep < 12; ++rep) {
          test::BlitCase c = test::RandomBlitCase(rng);
          FullBlitRecord& r = c.record;
          r.dstWidth = 40 + rep * 29 % 37;
          r.dstHeight = 6;
          // Some rows run past one pass of pattern weights.
          r.srcWidth = rep < 2 ? 300 : 20 + rep * 17 % 61;
          if (rep < 2) r.dstWidth = 310;
          r.srcHeight = 5;
          c.dst = test::RandomPixels(rng, r.dstWidth * r.dstHeight);
          c.src = test::RandomSpritePixels(rng, r.srcWidth * r.srcHeight);
          r.originX = r.originY = 0;
          c.destX = rep % 23 - 11;
          r.destY = rep % 5 - 2;
          test::ForceCombination(rng, c, mode, masked, index);
          if (masked && rep == 1) {
            // A pattern wider than a pass of weights, met part way along.
            r.mask.width = 270;
            r.mask.originX = -100;
            c.mask = std::vector<std::uint8_t>(270 * r.mask.height);
            for (std::uint8_t& m : c.mask) m = static_cast<std::uint8_t>(rng());
          }
          ASSERT_TRUE(test::MatchesReference(c))
              << "mode " << mode << " mask " << masked << " index " << index << " rep " << rep;
        }
      }
    }
  }
}

// Modes 1 and 2 weigh every colour byte at every weight as the lookup rows do: each source
// row holds every colour byte at one alpha, and the destination (black for mode 1, white for
// mode 2) lets no clamp hide a product that is one off.
TEST_P(BlendModesTest, AdditiveAndSubtractiveWeighEveryByteAtEveryAlpha) {
  constexpr int kSize = 256;
  test::BlitCase c;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) c.src.push_back(Bgra(x, 255 - x, x * 7 & 255, y));
  }
  FullBlitRecord& r = c.record;
  r.srcWidth = r.srcHeight = r.dstWidth = r.dstHeight = kSize;
  r.clipX1 = r.clipY1 = r.clipX2 = r.clipY2 = -1;
  for (int mode : {1, 2}) {
    c.dst.assign(kSize * kSize, mode == 1 ? Bgra(0, 0, 0, 0x5A) : Bgra(255, 255, 255, 0x5A));
    r.blendMode = mode;
    for (int useSrcAlpha : {0, 1}) {
      for (int alpha : {255, 254, 128, 1}) {
        if (!useSrcAlpha && alpha == 255) continue;  // the unweighted row
        r.useSrcAlpha = useSrcAlpha;
        r.alpha = alpha;
        ASSERT_TRUE(test::MatchesReference(c))
            << "mode " << mode << " source alpha " << useSrcAlpha << " alpha " << alpha;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, BlendModesTest, ::testing::ValuesIn(test::VectorLevelsHere()),
                         test::VectorLevelName);

// The rows in use are those of the level last set, going down to the scalar level and back up,
// and a level the processor lacks gives the best it has.
TEST(BlendVectorRowsTest, TheRowsInUseFollowTheLevelSet) {
  const auto rowsOf = [](BlendVectorLevel level) {
    switch (level) {
      case BlendVectorLevel::kSse2:
        return Sse2NormalRows();
      case BlendVectorLevel::kAvx2:
        return Avx2NormalRows();
      case BlendVectorLevel::kAvx512:
        return Avx512NormalRows();
      default:
        return NormalVectorRows{};
    }
  };
  std::vector<BlendVectorLevel> order = test::VectorLevelsHere();
  order.insert(order.end(), order.rbegin(), order.rend());
  order.push_back(BlendVectorLevel::kAvx512);
  for (BlendVectorLevel set : order) {
    SetBlendVectorLevel(set);
    const BlendVectorLevel used = std::min(set, BestBlendVectorLevel());
    EXPECT_EQ(BlendVectorLevelInUse(), used);
    const NormalVectorRows expected = rowsOf(used);
    EXPECT_EQ(NormalRowsInUse().srcAlpha, expected.srcAlpha) << static_cast<int>(set);
    EXPECT_EQ(NormalRowsInUse().constAlpha, expected.constAlpha) << static_cast<int>(set);
    EXPECT_EQ(NormalRowsInUse().fill, expected.fill) << static_cast<int>(set);
    EXPECT_EQ(NormalRowsInUse().srcAlphaArea, expected.srcAlphaArea) << static_cast<int>(set);
    EXPECT_EQ(NormalRowsInUse().constAlphaArea, expected.constAlphaArea) << static_cast<int>(set);
  }
  SetBlendVectorLevel(BestBlendVectorLevel());
}

// The row bodies only touch whole vectors inside the row: the guard pixels after it stay, and
// the rows (and pattern weights) are read from exactly sized buffers (the address checker sees
// any read past them).
TEST(BlendVectorRowsTest, StayInsideTheRow) {
  std::mt19937 rng(3);
  std::vector<NormalVectorRows> sets;
  std::vector<const BlendVectorRowSet*> combined;
  if (BestBlendVectorLevel() >= BlendVectorLevel::kSse2) {
    sets.push_back(Sse2NormalRows());
    combined.push_back(Sse2BlendRows());
  }
  if (BestBlendVectorLevel() >= BlendVectorLevel::kAvx2) {
    sets.push_back(Avx2NormalRows());
    combined.push_back(Avx2BlendRows());
  }
  if (BestBlendVectorLevel() >= BlendVectorLevel::kAvx512) {
    sets.push_back(Avx512NormalRows());
    combined.push_back(Avx512BlendRows());
  }
  const BlendVectorParams params{100, 0x102030, 0x808080, 0xFF00FF, 0x4080C0};
  constexpr int kWidestVector = 16;  // pixels
  for (int cols = 0; cols < 40; ++cols) {
    std::vector<BlendVectorRowFn> rowFns;
    std::vector<NormalVectorRowFn> normalFns;
    for (const NormalVectorRows& rows : sets)
      normalFns.insert(normalFns.end(), {rows.srcAlpha, rows.constAlpha});
    for (const BlendVectorRowSet* set : combined) {
      for (const auto& mode : set->rows) {
        for (const auto& family : mode) {
          for (BlendVectorRowFn fn : family) {
            if (fn != nullptr) rowFns.push_back(fn);
          }
        }
      }
    }
    const std::vector<uint32_t> src = test::RandomSpritePixels(rng, cols);
    std::vector<uint8_t> weights(cols);
    for (uint8_t& w : weights) w = static_cast<uint8_t>(rng());
    const auto check = [&](auto&& run) {
      std::vector<uint32_t> dst(cols + 8, 0xDEADBEEF);
      const int done =
          run(reinterpret_cast<const uint8_t*>(src.data()), reinterpret_cast<uint8_t*>(dst.data()));
      EXPECT_LE(done, cols);
      EXPECT_GT(done, cols - kWidestVector);
      for (int i = cols; i < cols + 8; ++i) ASSERT_EQ(dst[i], 0xDEADBEEF) << cols;
    };
    for (NormalVectorRowFn fn : normalFns) {
      check([&](const uint8_t* s, uint8_t* d) { return fn(s, d, cols, 100); });
    }
    for (BlendVectorRowFn fn : rowFns) {
      check([&](const uint8_t* s, uint8_t* d) { return fn(s, d, cols, weights.data(), params); });
    }
  }
}

}  // namespace
}  // namespace sf
