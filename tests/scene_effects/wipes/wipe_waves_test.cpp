#include "scene_effects/wipes/wipe_waves.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "base/maths.h"
#include "render/render_hooks.h"
#include "scene_effects/wipes/wipe.h"
#include "scene_effects/wipes/wipe_fixture.h"
#include "scene_effects/wipes/wipe_intervals.h"

namespace sf {
namespace {

using WipeWavesTest = test::WipeStyleTest;
using test::Effects;
using test::kH;
using test::kTime;
using test::kW;

constexpr std::uint32_t kBlack = 0xFF000000u;

void SeedRandom(std::uint32_t seed) {
  EngineRandom = RandomState{};
  SeedCrtRandom(seed);
}

std::vector<int> Delays() {
  const int* q = WipeWork.stripDelays.As<const int>();
  return std::vector<int>(q, q + WipeWork.stripDelayCount);
}

TEST(WipeWaveDivisor, FollowsItsStaircase) {
  struct Case {
    int value, divisor;
  };
  const Case cases[] = {
      {0, 100},     {600, 100},   {1000, 1000 - 13 * 62}, {1601, 1601 - 9 * 100},
      {3400, 3188}, {3600, 3600}, {3700, 4625},           {3800, 5700},
      {3900, 6825}, {3950, 7900}, {4000, 12000},          {-50, 100},
  };
  for (const Case& c : cases) EXPECT_EQ(WipeWaveDivisor(c.value), c.divisor) << c.value;
}

TEST(WipeBlockGap, GrowsWithTheStep) {
  EXPECT_EQ(WipeBlockGap(0), 0);
  EXPECT_EQ(WipeBlockGap(1), 0);
  EXPECT_LT(WipeBlockGap(10), WipeBlockGap(11));
  EXPECT_GT(WipeBlockGap(40), 0);
}

TEST_F(WipeWavesTest, WaveSetUpClampsBandsPeriodsAndPhase) {
  Begin(194, {0, 100, 0, 0});
  EXPECT_EQ(WipeWork.bandSize, 16);
  EXPECT_EQ(WipeWork.bandCount, 4);  // columns: 64 / 16
  EXPECT_EQ(WipeWork.bandStep, 92160 / 4);
  EXPECT_EQ(WipeAnim[kWipeAnimWavePhase].duration, 800);
  Finish();
  Begin(195, {1, 0, 100, 200});
  EXPECT_EQ(WipeWork.bandSize, 1);
  EXPECT_EQ(WipeWork.bandCount, kH);
  EXPECT_EQ(WipeWork.bandStep, 32 * 92160 / kH);
  EXPECT_EQ(WipeAnim[kWipeAnimWavePhase].duration, 300);
}

// 170 leaves black where the shifted bands open gaps; 194 shows the old picture there. The
// second phase of 170 shows the new picture.
TEST_F(WipeWavesTest, WaveGapsShowBlackOrTheOtherPicture) {
  Begin(170, {0, 4, 1, 0});
  Frame(kTime / 4);
  std::vector<std::uint32_t> frame = Draw();
  int black = 0;
  for (std::uint32_t p : frame) black += p == kBlack ? 1 : 0;
  EXPECT_GT(black, 0);
  Frame(kTime / 4);
  EXPECT_EQ(WipeWork.secondPhase, 1);
  for (std::uint32_t p : Draw()) ASSERT_EQ(p, kBlack);  // the new picture at alpha 0
  Frame(kTime / 2 - 1);
  const std::uint32_t middle = Draw()[24 * kW + 32];
  EXPECT_TRUE((middle >> 16 & 0xFF) == 0x1F || (middle >> 16 & 0xFF) == 0x20) << middle;
  Finish();

  Begin(194, {0, 4, 1, 0});
  Frame(kTime / 4);
  for (std::uint32_t p : Draw()) ASSERT_NE(p, kBlack);
}

TEST_F(WipeWavesTest, BlocksSpreadFadeAndCloseUp) {
  // E4 != 0: an eighth of the distance, fading; E4 = 0: the whole distance, opaque.
  Begin(191, {0, 0, 0, 1});
  const int nearSteps = WipeAnim[6].end;
  Frame(kTime * 3 / 4);
  const std::uint32_t faded = Draw()[0];
  EXPECT_FALSE(IsOldPixel(faded) || IsNewPixel(faded));
  Finish();
  Begin(191, {0, 0, 0, 0});
  EXPECT_GT(WipeAnim[6].end, nearSteps);
  EXPECT_EQ(WipeWork.blockSize1, 16);
  EXPECT_EQ(WipeWork.blockSize2, 16);
  ExpectPicture(Draw(), Old);  // step 0: whole
  Frame(kTime / 8);
  for (std::uint32_t p : Draw()) ASSERT_TRUE(IsOldPixel(p) || IsNewPixel(p));
  Finish();

  // 190 ends closed up.
  Begin(190, {0, 0, 0, 1});
  Frame(kTime);
  ExpectPicture(DrawStyle(), New);
  Finish();

  // Only E2: vertical strips moving sideways, each row keeping its own pixels.
  Begin(191, {0, 8, 0, 0});
  EXPECT_EQ(WipeWork.blockSize1, 8);
  EXPECT_EQ(WipeWork.blockSize2, 0);
  Frame(kTime / 2);
  const std::vector<std::uint32_t> frame = Draw();
  bool moved = false;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const std::uint32_t p = frame[y * kW + x];
      if (IsOldPixel(p)) {
        ASSERT_EQ(p >> 8 & 0xFF, Old(0, y) >> 8 & 0xFF) << x << " " << y;
        moved = moved || p != Old(x, y);
      }
    }
  }
  EXPECT_TRUE(moved);
}

TEST_F(WipeWavesTest, StripDelaysByE4) {
  // Widths above 64 are 64; a ramp leads with the first strip, or the last for E1 = 1 and 3.
  Begin(200, {0, 100, 0, 1});
  EXPECT_EQ(WipeWork.bandSize, 64);
  EXPECT_EQ(Delays(), std::vector<int>{0});
  Finish();
  Begin(200, {0, 16, 40, 1});
  EXPECT_EQ(Delays(), (std::vector<int>{0, 10, 20, 30}));
  Finish();
  Begin(200, {3, 16, 30, 1});
  EXPECT_EQ(Delays(), (std::vector<int>{20, 10, 0}));
  Finish();
  // Other E4: the ramp with its odd places reversed among themselves.
  Begin(200, {0, 8, 80, 2});
  EXPECT_EQ(Delays(), (std::vector<int>{0, 70, 20, 50, 40, 30, 60, 10}));
  Finish();

  // Random: one seed repeats, two seeds differ.
  std::vector<std::vector<int>> runs;
  for (std::uint32_t seed : {5u, 5u, 6u}) {
    SeedRandom(seed);
    Begin(200, {0, 4, 0, 0});
    runs.push_back(Delays());
    for (int q : runs.back()) EXPECT_TRUE(q >= 0 && q < 4 * kH) << q;
    Finish();
  }
  EXPECT_EQ(runs[0], runs[1]);
  EXPECT_NE(runs[0], runs[2]);
}

TEST_F(WipeWavesTest, TheSweepEndsAtTravelPlusSpread) {
  Begin(220, {0, 8, 30, 1});
  EXPECT_EQ(WipeAnim[kWipeAnimStripFront].end, kH + 30);
  Finish();
  Begin(222, {0, 8, 0, 1}, kTime, 47);  // halves of an odd travel: (47 + 1) / 2, spread 4 x 24
  EXPECT_EQ(WipeAnim[kWipeAnimStripFront].end, 24 + 96);
  Finish();
  Begin(230, {0, 8, 0, 1});
  EXPECT_EQ(WipeAnim[kWipeAnimStripFront].start, kH + 4 * kH);
  EXPECT_EQ(WipeAnim[kWipeAnimStripFront].end, 0);
  Finish();
  // The widest spread: no overflow, and the sweep ends at its time.
  for (int e4 : {0, 1, 2}) {
    Begin(240, {0, 8, INT_MAX, e4});
    EXPECT_EQ(WipeAnim[kWipeAnimStripFront].end, INT_MAX);
    for (int q : Delays()) EXPECT_GE(q, 0);
    Frame(kTime - 1);
    EXPECT_EQ(WipeParams.done, 0);
    Frame(1);
    EXPECT_EQ(WipeParams.done, 1);
    Finish();
  }
}

TEST_F(WipeWavesTest, APartialRedrawDrawsOnlyInsideItsClip) {
  const std::pair<int, Effects> styles[] = {
      {170, {0, 4, 2}},     {171, {1, 2, 1}},    {194, {0, 3}},        {197, {1, 5, 3}},
      {190, {0}},           {191, {0, 6, 9, 1}}, {200, {0, 8, 0, 1}},  {201, {1, 8, 20, 1}},
      {222, {2, 6, 10, 1}}, {233, {3, 5, 0, 2}}, {244, {0, 7, 12, 1}},
  };
  for (const auto& [type, effects] : styles) ExpectPartialRedrawsMatch(type, effects);
}

// The second frame is opaque, its bands of 4 crossing both edges of the clip.
TEST_F(WipeWavesTest, AnOpaqueWaveRedrawCutsItsBandsAtTheClip) {
  ExpectPartialRedrawsMatch(194, {0, 4});
}

// At every vector level: the bands' runs are copied by width, the blends by the level's rows.
TEST_F(WipeWavesTest, WaveAndBlockFramesMatchTheGoldenSheet) {
  ExpectSheetAtEveryLevel("wipe_waves", {
                                            {170, {0, 4, 2, 0}},
                                            {171, {1, 2, 1, 0}},
                                            {190, {0, 0, 0, 1}},
                                            {191, {0, 8, 6, 0}},
                                            {194, {0, 3, 1, 0}},
                                            {195, {1, 4, 2, 0}},
                                            {196, {0, 2, 3, 0}},
                                            {197, {1, 5, 1, 0}},
                                        });
}

// Column bands from one pixel to wider than the runs' short copies, merged where neighbours move
// alike, at every vector level.
TEST_F(WipeWavesTest, WideAndNarrowBandFramesMatchTheGoldenSheet) {
  ExpectSheetAtEveryLevel("wipe_waves_bands", {
                                                  {194, {0, 40, 1, 0}},
                                                  {194, {0, 1, 2, 0}},
                                                  {196, {0, 20, 3, 0}},
                                                  {195, {0, 12, 1, 0}},
                                              });
}

// Column strips are picked a column group at a time by the level's rows; row strips are blits.
TEST_F(WipeWavesTest, IntervalFramesMatchTheGoldenSheet) {
  std::vector<std::pair<int, Effects>> rows;
  for (int tens : {200, 220, 230, 240}) {
    for (int digit = 0; digit < 5; ++digit) rows.push_back({tens + digit, {digit % 4, 6, 0, 1}});
  }
  ExpectSheetAtEveryLevel("wipe_intervals", rows);
}

// Column strips of 1 to 3 pixels, each at its own shift, at every vector level.
TEST_F(WipeWavesTest, ThinColumnStripFramesMatchTheGoldenSheet) {
  ExpectSheetAtEveryLevel("wipe_intervals_thin", {
                                                     {220, {0, 1, 0, 1}},
                                                     {231, {1, 3, 0, 2}},
                                                     {242, {0, 1, 0, 1}},
                                                     {204, {1, 2, 0, 1}},
                                                 });
}

// Random delays, the default: strips of both pictures take turns across the frame, most of them
// still or done, so the runs of one picture side by side are short.
TEST_F(WipeWavesTest, RandomDelayStripFramesMatchTheGoldenSheet) {
  ExpectSheetAtEveryLevel("wipe_intervals_random",
                          {
                              {220, {0, 8, 0, 0}},
                              {220, {0, 1, 0, 0}},
                              {243, {1, 2, 0, 0}},
                          },
                          [] { SeedRandom(5); });
}

}  // namespace
}  // namespace sf
