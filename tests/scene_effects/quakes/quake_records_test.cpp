#include "scene_effects/quakes/quake_records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/clocks.h"
#include "base/maths.h"
#include "base/memory.h"
#include "config/gameexe_config.h"
#include "graphics/redraw_map.h"
#include "interpreter/flow/event_commands.h"
#include "interpreter/flow/far_call.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/waits/waits.h"
#include "scene_effects/recording_fakes.h"

namespace sf {
namespace {

using Offsets = std::vector<std::pair<int, int>>;

class QuakeRecordsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MemStartUp();
    test::SceneEffectsFakes = {};
    Gameexe.early.screenWidth = 640;
    Gameexe.early.screenHeight = 480;
    AnimClock = 1000;
  }
  void TearDown() override {
    Gameexe.tables.shakePattern = {};
    SkipTransitions = 0;
    SpecialCallActive = 0;
    ExcallFreezeFlag = 0;
    LiveStateBlock.procState.state = kProcNone;
    LiveStateBlock.exCallInProgress = 0;
    AnimClock = 0;
    test::SceneEffectsFakes = {};
    if (RedrawRectList.block.handle != 0) MemFree(RedrawRectList.block);
    RedrawRectList = {};
    FullRedrawFlag = 0;
    MemReportLeaks();
  }

  void Wave(int type, int ampX, int ampY, int periodX, int periodY, int count = 0, int fade = 0) {
    QuakeClear(record, work);
    QuakeStartFadeIn(work, QuakeSetupWave(record, ampX, ampY, periodX, periodY, count, fade, type));
  }
  // Frames of ms each, as a quake module steps them: the clock first, then the step.
  Offsets Frames(int n, int ms = 10, bool markRedraw = false, bool hold = false) {
    Offsets out;
    for (int i = 0; i < n; ++i) {
      AnimClock += ms;
      QuakeStep(record, work, ms, markRedraw, hold);
      out.emplace_back(work.x.output, work.y.output);
    }
    return out;
  }
  static int Redraws() {
    const std::vector<std::string>& calls = test::SceneEffectsFakes.calls;
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [](const std::string& c) {
      return c.rfind("RequestFullRedraw", 0) == 0;
    }));
  }

  QuakeRecord record{};
  QuakeWork work{};
};

int MaxAbs(const Offsets& offsets, bool y) {
  int m = 0;
  for (const auto& [x, yy] : offsets) m = std::max(m, std::abs(y ? yy : x));
  return m;
}

TEST_F(QuakeRecordsTest, WaveSetupsFillTheRecord) {
  struct Case {
    int type, ampX, ampY, periodX, periodY, count, fade;
    int state, wantAmpX, wantAmpY, modeX, modeY, period, alternate, halfPeriod, result;
  };
  const Case cases[] = {
      {0, 30, 20, 150, 200, 0, 0, 1, 0, 10, 0, 0, 200, 0, 0, 0},  // vertical only
      {1, 30, 20, 150, 200, 0, 0, 1, 15, 0, 0, 0, 150, 0, 0, 0},  // horizontal only
      {2, 30, 20, 40, 50, 0, 0, 1, 15, 10, 0, 0, 100, 0, 0, 0},   // both, 100 ms floor
      {3, 30, 21, 300, 200, 2, 1, 2, 15, 10, 0, 0, 300, 0, 0, 300},
      {4, 30, 20, 0, 200, 0, 0, 1, 0, 10, 0, 2, 200, 0, 0, 0},
      {5, 30, 20, 0, 200, 0, 0, 1, 0, 10, 0, 1, 200, 0, 0, 0},
      {6, 30, 20, 200, 0, 0, 0, 1, 15, 0, 2, 0, 200, 0, 0, 0},
      {7, 30, 20, 200, 0, 0, 0, 1, 15, 0, 1, 0, 200, 0, 0, 0},
      {20, 30, 20, 200, 0, 0, 0, 1, 15, 0, 1, 0, 200, 0, 0, 0},
      {8, 30, 20, 200, 200, 0, 0, 1, 15, 10, 2, 2, 200, 0, 0, 0},
      {9, 30, 20, 200, 200, 0, 0, 1, 15, 10, 1, 2, 200, 0, 0, 0},
      {10, 30, 20, 200, 200, 0, 0, 1, 15, 10, 2, 1, 200, 0, 0, 0},
      {11, 30, 20, 200, 200, 0, 0, 1, 15, 10, 1, 1, 200, 0, 0, 0},
      {15, -31, 20, 5, 5, -2, -1, 1, -15, 10, 0, 0, 20, 1, 10, 0},  // unknown: both, 20 ms floor
      {0, 0, 5000, 0, 60, 0, 0, 1, 0, 480, 0, 0, 60, 1, 30, 0},     // limited to the screen
      {1, -5000, 0, 99, 0, 0, 0, 1, -640, 0, 0, 0, 99, 1, 49, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    QuakeRecord r{};
    const int result =
        QuakeSetupWave(r, c.ampX, c.ampY, c.periodX, c.periodY, c.count, c.fade, c.type);
    EXPECT_EQ(r.state, c.state);
    EXPECT_EQ(r.fadeIn, c.state == 2 ? 1 : 0);
    EXPECT_EQ(r.ampX, c.wantAmpX);
    EXPECT_EQ(r.ampY, c.wantAmpY);
    EXPECT_EQ(r.modeX, c.modeX);
    EXPECT_EQ(r.modeY, c.modeY);
    EXPECT_EQ(r.period, c.period);
    EXPECT_EQ(r.alternate, c.alternate);
    EXPECT_EQ(r.pattern, c.alternate != 0 ? -1 : 0);
    EXPECT_EQ(r.halfPeriod, c.halfPeriod);
    EXPECT_EQ(r.count, std::max(c.count, 0));
    EXPECT_EQ(r.fade, std::max(c.fade, 0));
    EXPECT_EQ(result, c.result);
  }
}

TEST_F(QuakeRecordsTest, WavesSwingOnTheirAxisAndSide) {
  // Type 0, amplitude 20, period 200: Y alone swings between -10 and +10, from 0.
  Wave(0, 20, 20, 200, 200);
  QuakeStep(record, work, 0, false, false);
  EXPECT_EQ(work.y.output, 0);
  Offsets wave = Frames(40);
  EXPECT_EQ(MaxAbs(wave, false), 0);
  EXPECT_EQ(wave[4].second, 10);    // a quarter period
  EXPECT_EQ(wave[14].second, -10);  // three quarters
  EXPECT_EQ(MaxAbs(wave, true), 10);

  // Modes 1 and 2 stay on their side, swinging a full 2 x amplitude from 0.
  for (const auto& [type, sign] : {std::pair{5, 1}, std::pair{4, -1}}) {
    Wave(type, 0, 20, 0, 200);
    const Offsets side = Frames(20);
    for (const auto& [x, y] : side) EXPECT_GE(y * sign, 0) << type;
    EXPECT_EQ(side[9].second, 20 * sign) << type;  // half a period
    EXPECT_EQ(side[19].second, 0) << type;
  }
}

TEST_F(QuakeRecordsTest, ShortPeriodsAlternateBetweenTwoPositions) {
  // 60 ms: a flip every 30 ms, between +amp and -amp, or +2 amp and 0 on the positive side.
  Wave(0, 0, 20, 0, 60);
  EXPECT_EQ(Frames(7), (Offsets{{0, 10}, {0, 10}, {0, -10}, {0, -10}, {0, -10}, {0, 10}, {0, 10}}));
  Wave(5, 0, 20, 0, 60);
  EXPECT_EQ(Frames(4), (Offsets{{0, 20}, {0, 20}, {0, 0}, {0, 0}}));
  Wave(6, 20, 0, 60, 0);
  EXPECT_EQ(Frames(3), (Offsets{{-20, 0}, {-20, 0}, {0, 0}}));
}

TEST_F(QuakeRecordsTest, TheCircleFadesInAlongItsCurve) {
  Wave(3, 40, 40, 200, 200);
  EXPECT_EQ(work.percent, 0);
  EXPECT_EQ(work.fadeInDuration, 200);
  const Offsets in = Frames(20);
  // Half-way through the fade-in the eased amplitude is 30 % of the full one (linear: 50 %), at
  // the angle where the cosine is near -1.
  EXPECT_EQ(work.percent, 100);
  EXPECT_EQ(in[9].second, -20 * 30 / 100);
  EXPECT_LT(std::abs(in[1].second), 2);  // barely moving at first
  // After it the quake runs on a circle of radius 20: X sine, Y cosine.
  for (const auto& [x, y] : Frames(20)) {
    EXPECT_GE(x * x + y * y, 18 * 18);
    EXPECT_LE(x * x + y * y, 20 * 20 + 1);
  }
}

TEST_F(QuakeRecordsTest, CountsFadesAndStopsEndTheQuake) {
  // Count 2, fade 1, period 300: 600 ms at full amplitude, then 300 ms to 0, then off.
  Wave(0, 0, 20, 0, 300, 2, 1);
  EXPECT_TRUE(QuakeIsTimed(record));
  EXPECT_EQ(MaxAbs(Frames(60), true), 10);
  EXPECT_EQ(record.fading, 0);
  const Offsets fading = Frames(30);
  EXPECT_EQ(record.fading, 1);
  EXPECT_EQ(work.fadeOutDuration, 300);
  EXPECT_NE(record.state, 0);
  const Offsets quarter(fading.begin() + 15, fading.begin() + 23);  // around 3/4 of the period
  EXPECT_LT(MaxAbs(quarter, true), 10);
  EXPECT_GT(MaxAbs(quarter, true), 0);
  Frames(1);
  EXPECT_EQ(record.state, 0);
  EXPECT_FALSE(QuakeIsTimed(record));

  // Count 0 with fade 3: the fade starts in the first frame and lasts three periods.
  Wave(0, 0, 20, 0, 300, 0, 3);
  Frames(1);
  EXPECT_EQ(record.fading, 1);
  EXPECT_EQ(work.fadeOutDuration, 900);
  Frames(89);
  EXPECT_NE(record.state, 0);
  Frames(1);
  EXPECT_EQ(record.state, 0);

  // A stop of 500 ms fades out; a second stop within it ends at once; a stop of 0 at once.
  Wave(2, 20, 20, 200, 200);
  EXPECT_FALSE(QuakeIsTimed(record));
  Frames(20);
  QuakeStop(record, work, 500);
  Frames(20);
  EXPECT_EQ(record.stopping, 1);
  EXPECT_LT(MaxAbs(Frames(20), false), 10);
  QuakeStop(record, work, 500);
  EXPECT_EQ(record.state, 0);
  Wave(2, 20, 20, 200, 200);
  QuakeStop(record, work, 0);
  EXPECT_EQ(record.state, 0);

  // A long count ends neither at once nor early, however the product of count and period wraps.
  Wave(0, 0, 20, 0, 100, 30000000, 0);
  Frames(10);
  EXPECT_EQ(record.state, 1);
}

TEST_F(QuakeRecordsTest, PatternsRunTheirStepsAndCountLoops) {
  ShakePattern& three = Gameexe.tables.shakePattern[5];
  three.count = 3;
  three.step[0] = {4, 0, 20};
  three.step[1] = {0, -6, 20};
  three.step[2] = {-2, 2, 10};
  QuakeClear(record, work);
  EXPECT_EQ(QuakeSetupPattern(record, 5, 2, 0), 0);
  QuakeStartFadeIn(work, 0);
  EXPECT_EQ(record.state, 3);
  EXPECT_EQ(record.period, 50);
  const Offsets run = Frames(9);
  EXPECT_EQ(
      run, (Offsets{{4, 0}, {0, -6}, {0, -6}, {-2, 2}, {4, 0}, {4, 0}, {0, -6}, {0, -6}, {-2, 2}}));
  EXPECT_EQ(work.loops, 1);
  Frames(1);  // the second loop completes: the count is reached without a fade
  EXPECT_EQ(record.state, 0);

  // Steps of no time (or below 0) advance one step a frame.
  ShakePattern& instant = Gameexe.tables.shakePattern[6];
  instant.count = 2;
  instant.step[0] = {1, 1, 0};
  instant.step[1] = {2, 2, -40};
  QuakeClear(record, work);
  QuakeSetupPattern(record, 6, 0, 0);
  QuakeStartFadeIn(work, 0);
  EXPECT_EQ(record.period, 0);
  EXPECT_EQ(Frames(3), (Offsets{{2, 2}, {1, 1}, {2, 2}}));

  // Pattern 32 and a pattern without steps leave the record alone.
  for (int pattern : {32, -1, 7}) {
    QuakeRecord r{};
    EXPECT_EQ(QuakeSetupPattern(r, pattern, 1, 1), 0);
    EXPECT_EQ(r.state, 0) << pattern;
  }
}

TEST_F(QuakeRecordsTest, SuppressionShowsZeroAndEndsTimedQuakes) {
  // Skip mode: a timed quake ends in the first frame; an endless one shows 0 and moves on from its
  // phase afterwards.
  SkipTransitions = 1;
  Wave(0, 0, 20, 0, 200, 3, 0);
  Frames(1);
  EXPECT_EQ(record.state, 0);
  SkipTransitions = 0;
  Wave(0, 0, 20, 0, 200);
  Frames(3);
  SkipTransitions = 1;
  EXPECT_EQ(Frames(5), Offsets(5, {0, 0}));
  EXPECT_EQ(work.y.phase, 30);
  SkipTransitions = 0;
  EXPECT_EQ(Frames(1)[0].second, SinDeg(71) / (32512 / 10));  // 40 ms into 200

  // The backlog states, a special call's push and return steps, and a held quake during a special
  // call show 0; a hold without a special call does not.
  struct Case {
    int procState, exCall, special, hold, moves;
  };
  const Case cases[] = {
      {kProcMessWindMsgBk, 0, 0, 0, 0},
      {kProcMessWindMsgBkMove, 0, 0, 0, 0},
      {kProcFullScreenMsgBk, 0, 0, 0, 0},
      {kProcNone, 1, 0, 0, 0},
      {kProcNone, 0, 1, 1, 0},
      {kProcNone, 0, 1, 0, 1},
      {kProcNone, 0, 0, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.procState * 100 + c.exCall * 10 + c.special * 2 + c.hold);
    Wave(0, 0, 20, 0, 200);
    LiveStateBlock.procState.state = c.procState;
    LiveStateBlock.exCallInProgress = c.exCall;
    SpecialCallActive = c.special;
    EXPECT_EQ(MaxAbs(Frames(10, 10, false, c.hold != 0), true) > 0, c.moves != 0);
    EXPECT_EQ(record.state, 1);
  }
}

TEST_F(QuakeRecordsTest, AChangedOutputRequestsTheRedrawWhenMarked) {
  test::SceneEffectsFakes.recording = true;
  Wave(0, 0, 20, 0, 200);
  Frames(5, 10, true);
  EXPECT_EQ(Redraws(), 5);
  Frames(3, 10, false);
  EXPECT_EQ(Redraws(), 5);
  // The first frame after a stop still sees its offset go back to 0.
  QuakeStop(record, work, 0);
  Frames(1, 10, true);
  EXPECT_EQ(Redraws(), 6);
  Frames(3, 10, true);
  EXPECT_EQ(Redraws(), 6);
}

TEST_F(QuakeRecordsTest, RestoreCheckKeepsOnlyEndlessQuakes) {
  Wave(0, 0, 20, 0, 200);
  Frames(3);
  QuakeRestoreCheck(record, work);
  EXPECT_EQ(record.state, 1);
  EXPECT_EQ(work.y.output, 0);
  EXPECT_EQ(work.y.phase, 30);
  for (auto end :
       {+[](QuakeRecord& r) { r.count = 1; }, +[](QuakeRecord& r) { r.fade = 1; },
        +[](QuakeRecord& r) { r.fading = 1; }, +[](QuakeRecord& r) { r.stopping = 1; }}) {
    Wave(0, 0, 20, 0, 200);
    end(record);
    QuakeRestoreCheck(record, work);
    EXPECT_EQ(record.state, 0);
  }
}

TEST_F(QuakeRecordsTest, TheSavedRegionsAreTypedAtTheirOffsets) {
  static_assert(offsetof(SaveStateBlock, layerQuakeChannels) == 2234180);
  static_assert(offsetof(SaveStateBlock, screenQuakeRecord) == 2236516);
  static_assert(sizeof(SaveStateBlock) == 2570640);
  // Channel 2's back side, target 3: its count lies at 2 x 584 + 292 + 4 + 3 x 72 + 20.
  SaveStateBlock& block = LiveStateBlock;
  block.layerQuakeChannels[2].side[1].target[3].count = 0x12345678;
  std::int32_t stored = 0;
  std::memcpy(&stored,
              reinterpret_cast<const char*>(&block) + 2234180 + 2 * 584 + 292 + 4 + 3 * 72 + 20,
              sizeof stored);
  EXPECT_EQ(stored, 0x12345678);
  block.layerQuakeChannels[2] = {};
}

TEST_F(QuakeRecordsTest, ADamagedSavedRecordIsRepaired) {
  QuakeRecord r{};
  r.state = 9;
  r.count = 5;
  RepairLoadedQuakeRecord(r);
  EXPECT_EQ(r.state, 0);
  EXPECT_EQ(r.count, 0);

  r = {};
  r.state = 3;
  r.pattern = 77;
  RepairLoadedQuakeRecord(r);
  EXPECT_EQ(r.state, 0);
  EXPECT_EQ(r.pattern, 0);

  r = {};
  r.state = 1;
  r.ampX = -32768;
  r.ampY = 32767;
  r.period = r.periodX = -5;
  r.periodY = 300;
  r.modeX = 7;
  r.count = -3;
  r.fade = -1;
  r.pattern = 77;
  r.halfPeriod = 999;
  r.centreX = -4;
  r.centreY = 9999;
  RepairLoadedQuakeRecord(r);
  EXPECT_EQ(r.ampX, -640);
  EXPECT_EQ(r.ampY, 480);
  EXPECT_EQ(r.period, 0);
  EXPECT_EQ(r.periodX, 0);
  EXPECT_EQ(r.modeX, 0);
  EXPECT_EQ(r.count, 0);
  EXPECT_EQ(r.fade, 0);
  EXPECT_EQ(r.alternate, 1);
  EXPECT_EQ(r.pattern, -1);
  EXPECT_EQ(r.halfPeriod, 0);
  EXPECT_EQ(r.centreX, 0);
  EXPECT_EQ(r.centreY, 479);
  // The repaired quake steps without reading outside its record.
  record = r;
  work = {};
  Frames(4);
  EXPECT_EQ(record.state, 1);
}

TEST_F(QuakeRecordsTest, TheFrameDeltaOnlyRunsForward) {
  AnimClock = 5000;
  EXPECT_EQ(QuakeFrameDelta(4980), 20);
  EXPECT_EQ(QuakeFrameDelta(6000), 0);  // a load put the clock back
  EXPECT_EQ(QuakeFrameDelta(1000), 250);
  ExcallFreezeFlag = 1;
  EXPECT_EQ(QuakeFrameDelta(4980), 0);
}

TEST_F(QuakeRecordsTest, ZoomSetupLimitsItsValues) {
  QuakeRecord r{};
  QuakeSetupZoom(r, 0, 10, -1, 2, 900, -3);
  EXPECT_EQ(r.state, 4);
  EXPECT_EQ(r.ampX, 127);
  EXPECT_EQ(r.ampY, 0);
  EXPECT_EQ(r.modeX, 1);
  EXPECT_EQ(r.period, 20);
  EXPECT_EQ(r.periodX, 20);
  EXPECT_EQ(r.alternate, 1);
  EXPECT_EQ(r.halfPeriod, 10);
  EXPECT_EQ(r.count, 0);
  EXPECT_EQ(r.fade, 2);
  EXPECT_EQ(r.centreX, 639);
  EXPECT_EQ(r.centreY, 0);
  QuakeSetupZoom(r, 300, 400, 0, 0, 10, 20);
  EXPECT_EQ(r.ampX, 127);
  EXPECT_EQ(r.alternate, 0);
  QuakeSetupZoom(r, 100, 400, 0, 0, 10, 20);
  EXPECT_EQ(r.ampX, 50);
}

}  // namespace
}  // namespace sf
