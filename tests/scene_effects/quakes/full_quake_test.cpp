/*
 * Drives the full-screen quake through its script opcodes and its frame step, then checks both the
 * stored record and what reaches the presentation. A command run through Quake fills
 * LiveStateBlock.screenQuakeRecord; FullQuakeStep then advances FullQuakeModule.work with the
 * animation clock and combines the result with the screen zoom in PresentedShakeZoom. Waits show
 * up as a change of the procedure state. All of this is global state, so the fixture resets it
 * around each test, while steps inside one test build on each other.
 */
#include "scene_effects/quakes/full_quake.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/clocks.h"
#include "base/key_state.h"
#include "config/gameexe_config.h"
#include "graphics/image_banks.h"
#include "graphics/redraw_map.h"
#include "graphics/screen_zoom.h"
#include "interpreter/flow/dispatch.h"
#include "interpreter/flow/event_commands.h"
#include "interpreter/flow/far_call.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/waits/waits.h"
#include "render/render_frame.h"
#include "scene_effects/effects_fixture.h"
#include "support/golden_picture.h"
#include "support/key_frames.h"
#include "support/scene_builder.h"

namespace sf::test {
namespace {

// The 320 by 240 screen matters to the expected values: it gives the default zoom centre (160,
// 120) and the largest centre x, 319.
class FullQuakeTest : public EffectsScreenTest {
 protected:
  void SetUp() override {
    EffectsScreenTest::SetUp();
    StartScreen(320, 240);
    ScreenQuakeInit();
    QuakeClearExcallCopy();
    // A key press left from another test could end a wait early.
    PlantKeys({});
    PresentedShakeZoom = {};
  }
  void TearDown() override {
    ScreenQuakeClear();
    QuakeClearExcallCopy();
    FullQuakeModule = {};
    PresentedShakeZoom = {};
    // Some tests set the screen zoom directly, so it has to be put back here as well.
    ScreenZoomReset();
    EffectsScreenTest::TearDown();
  }

  static void Quake(int opcode, int overload, const std::vector<int>& values) {
    RunValues(13, opcode, overload, values);
  }
  static int Step(int ms = 20) { return FrameThen(FullQuakeStep, ms); }
  // Refers to the live record, so a test that needs an earlier value must copy it first.
  static const QuakeRecord& Rec() { return LiveStateBlock.screenQuakeRecord; }
  static std::vector<int> Presented() {
    const PresentedShakeZoomRecord& p = PresentedShakeZoom;
    return {p.shakeX, p.shakeY, p.zoom, p.zoomCentreX, p.zoomCentreY};
  }
};

TEST_F(FullQuakeTest, SetupsFillTheRecord) {
  ShakePattern& pattern = Gameexe.tables.shakePattern[4];
  pattern.count = 2;
  pattern.step[0] = {3, 3, 40};
  pattern.step[1] = {-3, 0, 60};
  struct Case {
    const char* name;
    int opcode, overload;
    std::vector<int> params;
    // state, ampX, ampY, periodX, periodY, modeX, modeY, count, fade, pattern
    std::vector<int> fields;
    // Compared only for state 4, the zoom quake; the zeros in the other rows are not checked.
    int centreX, centreY;
  };
  // The amplitude parameter is the whole swing and the record holds half of it: 16 becomes 8. In
  // the "zoom limited" row the values are forced into range: amplitude 0 is stored as 127, period
  // 10 as 20, and the centre (900, -5) as (319, 0).
  const Case cases[] = {
      {"vertical", 1100, 0, {16, 100, 0, 0}, {1, 0, 8, 0, 100, 0, 0, 0, 0, 0}, 0, 0},
      {"horizontal", 1101, 0, {16, 300, 2, 1}, {1, 8, 0, 300, 0, 0, 0, 2, 1, 0}, 0, 0},
      {"type 9", 1205, 0, {16, 300, 0, 0}, {1, 8, 8, 300, 300, 1, 2, 0, 0, 0}, 0, 0},
      {"apart", 1102, 0, {20, 200, 30, 300, 0, 0}, {1, 10, 15, 200, 300, 0, 0, 0, 0, 0}, 0, 0},
      {"circle", 1103, 1, {20, 200, 30, 300, 0, 0}, {2, 10, 15, 200, 300, 0, 0, 0, 0, 0}, 0, 0},
      {"pattern", 1300, 0, {4, 3, 0}, {3, 0, 0, 0, 0, 0, 0, 3, 0, 4}, 0, 0},
      {"zoom centred", 1400, 0, {100, 400, 0, 0}, {4, 50, 0, 400, 0, 1, 0, 0, 0, 0}, 160, 120},
      {"zoom at", 1400, 1, {100, 400, 0, 0, 30, 40}, {4, 50, 0, 400, 0, 1, 0, 0, 0, 0}, 30, 40},
      {"zoom limited", 1400, 1, {0, 10, 0, 0, 900, -5}, {4, 127, 0, 20, 0, 1, 0, 0, 0, -1}, 319, 0},
      {"set up only", 2100, 0, {16, 100, 3, 0}, {1, 0, 8, 0, 100, 0, 0, 3, 0, 0}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Quake(c.opcode, c.overload, c.params);
    EXPECT_EQ(UnhandledCommandFlag, 0);
    EXPECT_EQ(CurrentProcState(), kProcEvent);
    EXPECT_EQ(QuakeFields(Rec()), c.fields);
    if (c.fields[0] == 4) {
      EXPECT_EQ(Rec().centreX, c.centreX);
      EXPECT_EQ(Rec().centreY, c.centreY);
    }
  }
  // Unknown opcodes and set-ups read nothing; overloads not listed step over their parameters.
  for (int opcode : {1104, 11, 5, 1500}) {
    // Cleared on each pass so that every opcode has to raise the flag itself.
    UnhandledCommandFlag = 0;
    Quake(opcode, 0, {});
    EXPECT_EQ(UnhandledCommandFlag, 1) << opcode;
  }
  UnhandledCommandFlag = 0;
  Quake(1400, 2, {100, 400, 0, 0, 1, 2, 3});
  Quake(0, 2, {5});
  EXPECT_EQ(UnhandledCommandFlag, 0);
  // The quake of the last table row still runs: 1400 would have made the state 4, and a stop would
  // have made it 0.
  EXPECT_EQ(Rec().state, 1);
}

TEST_F(FullQuakeTest, ThePresentationTakesTheShakeOrTheZoom) {
  struct Case {
    const char* name;
    int opcode, overload;
    std::vector<int> params;
    int ms;
    int zoomLevel, zoomX, zoomY;
    std::vector<int> presented;  // shake x, y, zoom, centre x, y
  };
  // In the last row the zoom quake's 51 is a fifth of 255. The expected level is 128 plus 25, a
  // fifth of the remaining 127, not 128 plus 51, and the centre lies a fifth of the way from (100,
  // 100) to (300, 200), at (140, 120).
  const Case cases[] = {
      {"shake", 1100, 0, {16, 100, 0, 0}, 25, 0, 0, 0, {0, 8, 0, 0, 0}},
      {"shake over a zoom", 1100, 0, {16, 100, 0, 0}, 25, 128, 100, 100, {0, 8, 128, 100, 100}},
      // Amplitude 102 swings the level between 0 and 102: 51 at a quarter of the period.
      {"zoom quake", 1400, 1, {102, 400, 0, 0, 300, 200}, 100, 0, 0, 0, {0, 0, 51, 300, 200}},
      {"zoom quake over a zoom",
       1400,
       1,
       {102, 400, 0, 0, 300, 200},
       100,
       128,
       100,
       100,
       {0, 0, 153, 140, 120}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenZoomState.level.current = c.zoomLevel;
    ScreenZoomState.centreX.current = c.zoomX;
    ScreenZoomState.centreY.current = c.zoomY;
    Quake(c.opcode, c.overload, c.params);
    Step(c.ms);
    EXPECT_EQ(Presented(), c.presented);
  }
  // With the quake stopped the presentation shows the screen zoom alone.
  Quake(0, 1, {});
  Step();
  // 128, 100, 100 is the screen zoom that the last case left set.
  EXPECT_EQ(Presented(), (std::vector<int>{0, 0, 128, 100, 100}));
}

TEST_F(FullQuakeTest, TheShakeStateKeepsThePresentationWhileTheQuakeAdvances) {
  Quake(1102, 0, {20, 300, 16, 100, 0, 0});
  // Copied before the first step, so that this reference quake starts in the same phase as the
  // live one.
  QuakeRecord undisturbed = Rec();
  QuakeWork undisturbedWork = FullQuakeModule.work;
  Step(20);
  QuakeStep(undisturbed, undisturbedWork, 20, false, false);
  LiveStateBlock.procState.state = kProcGrpShake;
  // Marker values: the loop fails if the quake's step overwrites them.
  PresentedShakeZoom = {5, -5, 0, 0, 0};
  for (int i = 0; i < 7; ++i) {
    AnimClock += 20;  // the render's step alone: the shake state's own step is not under test
    FullQuakeStep();
    QuakeStep(undisturbed, undisturbedWork, 20, false, false);
    EXPECT_EQ(Presented(), (std::vector<int>{5, -5, 0, 0, 0}));
  }
  LiveStateBlock.procState.state = kProcEvent;
  Step(20);
  QuakeStep(undisturbed, undisturbedWork, 20, false, false);
  EXPECT_EQ(Presented(),
            (std::vector<int>{undisturbedWork.x.output, undisturbedWork.y.output, 0, 0, 0}));
  // Rules out a match between two quakes at rest. By now 180 ms of the 300 ms period have passed;
  // a quake that stood still during the loop would be at 40 ms, still in its first half swing.
  EXPECT_NE(undisturbedWork.x.output, 0);
}

TEST_F(FullQuakeTest, StopsAndWaits) {
  Quake(1100, 0, {16, 100, 0, 0});
  Quake(0, 1, {});
  EXPECT_EQ(Rec().state, 0);

  // 0 with 1000 fades over a second; a second 0 ends at once.
  Quake(1100, 0, {16, 100, 0, 0});
  Quake(0, 0, {1000});
  // 49 frames of 20 ms make 980 ms, just short of the 1000 ms fade; the next frame completes it.
  for (int i = 0; i < 49; ++i) Step(20);
  EXPECT_EQ(Rec().stopping, 1);
  Step(20);
  EXPECT_EQ(Rec().state, 0);
  Quake(1100, 0, {16, 100, 0, 0});
  Quake(0, 0, {1000});
  Quake(0, 0, {1000});
  EXPECT_EQ(Rec().state, 0);

  // 10 with an endless quake returns at once.
  Quake(1100, 0, {16, 100, 0, 0});
  Quake(10, 0, {});
  EXPECT_EQ(CurrentProcState(), kProcEvent);

  // 3100 with period 100 and count 2: the scene goes on once 200 ms have passed.
  Quake(3100, 0, {16, 100, 2, 0});
  EXPECT_EQ(CurrentProcState(), kProcFullQuakeWait);
  const int elapsed = MsInState(kProcFullQuakeWait, FullQuakeStep);
  EXPECT_GT(elapsed, 200);
  // Leaves 40 ms beyond the two periods, so the exact frame in which the wait ends is not fixed.
  EXPECT_LE(elapsed, 240);

  // 4100 with count 10 ends on a decide press and leaves no quake.
  Quake(4100, 0, {16, 100, 10, 0});
  // Still waiting without a key, so the end below comes from the press and not from the ten
  // periods, which need 1000 ms.
  EXPECT_EQ(Step(), kProcFullQuakeWait);
  PlantKeys({{kKeyDecide, KeyFrame::kReleased}});
  EXPECT_EQ(Step(), kProcEvent);
  EXPECT_EQ(Rec().state, 0);
}

TEST_F(FullQuakeTest, SkipModeAndTheSpecialCallSwitch) {
  Quake(1100, 0, {16, 100, 3, 0});
  SkipTransitions = 1;
  Step();
  EXPECT_EQ(Rec().state, 0);
  // Must be off again, or the next quake would be suppressed by skip mode and not by the call
  // switch.
  SkipTransitions = 0;

  Quake(1100, 0, {16, 100, 0, 0});
  SpecialCallActive = 1;
  CallSwitches.shake2 = 1;
  Step(25);
  EXPECT_EQ(Presented(), (std::vector<int>{0, 0, 0, 0, 0}));
  CallSwitches.shake2 = 0;
  Step(25);
  // The held 25 ms did not count. Had the phase moved on, 50 ms would be half the period, where
  // the offset is 0 and not the peak of 8.
  EXPECT_EQ(Presented(), (std::vector<int>{0, 8, 0, 0, 0}));
}

TEST_F(FullQuakeTest, SpecialCallsAndLoadsBringBackOnlyAnEndlessQuake) {
  // An endless quake is cleared at the push and comes back at the return, from where it stood.
  Quake(1100, 0, {16, 100, 0, 0});
  Step(10);
  QuakeSaveForExcall();
  EXPECT_EQ(Rec().state, 0);
  QuakeRestoreAfterExcall();
  EXPECT_EQ(Rec().state, 1);
  Step(15);
  // 10 ms before the call and 15 ms after it reach the quarter of the 100 ms period, hence the
  // full 8.
  EXPECT_EQ(PresentedShakeZoom.shakeY, 8);
  // A timed one does not come back.
  Quake(1100, 0, {16, 100, 5, 0});
  QuakeSaveForExcall();
  QuakeRestoreAfterExcall();
  EXPECT_EQ(Rec().state, 0);

  // A load: an endless quake goes on, a damaged record is repaired.
  Quake(1101, 0, {16, 100, 0, 0});
  FullQuakeModule.work.stepIndex = 40;
  FullQuakeRestoreAfterLoad();
  EXPECT_EQ(Rec().state, 1);
  EXPECT_EQ(FullQuakeModule.work.stepIndex, 0);
  // A reference to the live record, so the damage below is planted where the restore reads it.
  QuakeRecord& r = LiveStateBlock.screenQuakeRecord;
  r.state = 9;
  FullQuakeRestoreAfterLoad();
  EXPECT_EQ(r.state, 0);
  r.state = 3;
  r.pattern = 77;
  FullQuakeRestoreAfterLoad();
  EXPECT_EQ(r.state, 0);
  // Starts from an empty record, so the state and pattern planted above play no part in the next
  // repair.
  r = {};
  r.state = 1;
  r.period = r.periodY = -5;
  r.ampY = 12;
  FullQuakeRestoreAfterLoad();
  EXPECT_EQ(r.periodY, 0);
  EXPECT_EQ(r.alternate, 1);
  // Compares nothing; it runs a step on the repaired record, whose vertical period is now 0.
  Step(20);
}

// The picture as the player sees it: shaken down by 8 pixels with black above, and pulsed by a
// zoom quake about a point.
TEST_F(FullQuakeTest, ThePresentedViewMatchesGoldenFrames) {
  constexpr int kW = 320, kH = 240;
  // The bank must hold the whole picture before the copy writes into it.
  BankEnsureSize(0, kW, kH);
  const std::vector<std::uint32_t> picture = Picture(kW, kH, 9);
  std::copy(picture.begin(), picture.end(), ImageBank[0].Pixels());
  struct Case {
    int opcode, overload;
    std::vector<int> params;
    int ms;
    const char* golden;
  };
  const Case cases[] = {
      {1100, 0, {16, 100, 0, 0}, 25, "full_quake_shaken_down"},
      {1400, 1, {102, 400, 0, 0, 100, 80}, 100, "full_quake_zoom_pulse"},
  };
  std::vector<std::uint32_t> view(kW * kH);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    Quake(c.opcode, c.overload, c.params);
    // Only the clock is moved here; RenderFrame takes the quake's step itself.
    AnimClock += c.ms;
    FullRedrawFlag = 1;
    LastPresentedBuffer = PresentedBuffer;
    RenderFrame();
    ASSERT_TRUE(DrawPresentedView(view.data()));
    EXPECT_TRUE(MatchesGoldenPicture(c.golden, view.data(), kW, kH));
    if (c.opcode == 1100) {
      // Row 8 of the view starts with the picture's top left pixel, which fixes the direction and
      // size of the shift independently of the golden file.
      EXPECT_EQ(view[8 * kW], picture[0]);
    }
  }
}

}  // namespace
}  // namespace sf::test
