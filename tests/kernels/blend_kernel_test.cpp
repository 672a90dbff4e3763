#include "kernels/blend_kernel.h"

#include <gtest/gtest.h>

#include <random>

#include "kernels/blit_state.h"
#include "support/blit_reference.h"

namespace sf {
namespace {

BlendFeatureFlags FlagsOf(int bits) {
  return BlendFeatureFlags{(bits & 1) != 0,  (bits & 2) == 0,  (bits & 4) != 0, (bits & 8) != 0,
                           (bits & 16) != 0, (bits & 32) != 0, (bits & 64) != 0};
}

// Bits: 1 source alpha, 2 constant below 255, 4 tint, 8 tone, 16 grey, 32 reverse, 64 mask.
TEST(BlendDispatchTest, EveryCombinationReachesItsFamily) {
  using F = BlendLoopFamily;
  for (int bits = 0; bits < 128; ++bits) {
    const BlendFeatureFlags f = FlagsOf(bits);
    const bool mask = bits & 64;
    const int index = bits & 63;
    SCOPED_TRACE(bits);
    const F plain[3] = {F::kMode0, F::kMode1, F::kMode2};
    const F masked[3] = {F::kMode0Mask, F::kMode1Mask, F::kMode2Mask};
    for (uint32_t mode = 0; mode < 3; ++mode) {
      const BlendLoopChoice c = ChooseBlendLoop(f, mode);
      EXPECT_EQ(c.family, mask ? masked[mode] : plain[mode]);
      EXPECT_EQ(c.index, index);
    }

    const BlendLoopChoice over = ChooseBlendLoop(f, 3);
    if ((bits & ~(1 | 4)) == 0) {
      EXPECT_EQ(over.family, F::kMode3);
      EXPECT_EQ(over.index, (bits & 1) + ((bits & 4) ? 2 : 0));
    } else {
      EXPECT_EQ(over.family, F::kNone);
    }

    const BlendLoopChoice screen = ChooseBlendLoop(f, 4);
    EXPECT_EQ(screen.family, mask ? F::kMode4Mask : F::kMode4);
    EXPECT_EQ(screen.index, (bits & 7) + ((bits & 16) ? 8 : 0) + ((bits & 32) ? 16 : 0));
    EXPECT_EQ(screen.index, ChooseBlendLoop(FlagsOf(bits ^ 8), 4).index);  // tone plays no part

    const BlendLoopChoice raw = ChooseBlendLoop(f, 99);
    if (bits == 64) {
      EXPECT_EQ(raw.family, F::kMode0);
      EXPECT_EQ(raw.index, 0);
    } else if (bits == 64 + 2) {
      EXPECT_EQ(raw.family, F::kRipple);
    } else {
      EXPECT_EQ(raw.family, F::kNone);
    }

    for (uint32_t mode : {5u, 98u, 100u, 0xFFFFFFFFu}) {
      EXPECT_EQ(ChooseBlendLoop(f, mode).family, F::kNone);
    }
  }
}

TEST(BlendDispatchTest, FeatureFlagsLookAtLowBytesAndFinalTones) {
  const uint8_t pattern[1] = {0};
  const BlendFeatureFlags none = GetBlendFeatureFlags(0, 511, 256, 0, 0, 0, 512, 768, nullptr, 0);
  EXPECT_FALSE(none.srcAlpha || none.tint || none.tone || none.grey || none.reverse || none.mask);
  EXPECT_TRUE(none.opaqueConstant);
  EXPECT_FALSE(GetBlendFeatureFlags(0, 254, 0, 0, 0, 0, 0, 0, nullptr, 0).opaqueConstant);
  EXPECT_TRUE(GetBlendFeatureFlags(0, 255, 0, 0, 0, -1, 0, 0, nullptr, 0).tone);
  EXPECT_TRUE(GetBlendFeatureFlags(0, 255, 0, 0, 0, 0, 0, 0, pattern, 254).mask);
  EXPECT_FALSE(GetBlendFeatureFlags(0, 255, 0, 0, 0, 0, 0, 0, pattern, 255).mask);
}

// Mode 3 with an inactive mask (offset 255) still has its loop.
TEST(BlendDispatchTest, InactiveMaskIsNoFeature) {
  const uint8_t pattern[1] = {0};
  const BlendFeatureFlags f = GetBlendFeatureFlags(1, 255, 9, 0, 0, 0, 0, 0, pattern, 255);
  EXPECT_EQ(ChooseBlendLoop(f, 3).family, BlendLoopFamily::kMode3);
}

// Every loop of the families of modes 0 to 2 against the reference, on random images, areas,
// alphas, masks and effects.
TEST(BlendLoopsTest, EveryLoopAgreesWithReference) {
  test::EnsureBlendTables();
  std::mt19937 rng(99);
  for (int mode = 0; mode < 3; ++mode) {
    for (int masked = 0; masked < 2; ++masked) {
      for (int index = 0; index < 64; ++index) {
        for (int rep = 0; rep < 12; ++rep) {
          test::BlitCase c = test::RandomBlitCase(rng);
          test::ForceCombination(rng, c, mode, masked, index);
          ASSERT_TRUE(test::MatchesReference(c))
              << "mode " << mode << " mask " << masked << " index " << index << " rep " << rep;
        }
      }
    }
  }
}

TEST(BlendLoopsTest, RawCopyModeCopiesWholeRowsWhateverTheMask) {
  test::EnsureBlendTables();
  std::mt19937 rng(7);
  for (int rep = 0; rep < 200; ++rep) {
    test::BlitCase c = test::RandomBlitCase(rng);
    test::ForceCombination(rng, c, 99, true, 0);
    ASSERT_TRUE(test::MatchesReference(c)) << rep;
  }
}

}  // namespace
}  // namespace sf
