#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/clocks.h"
#include "base/key_state.h"
#include "config/gameexe_config.h"
#include "graphics/image_banks.h"
#include "graphics/redraw_map.h"
#include "interpreter/flow/dispatch.h"
#include "interpreter/flow/event_commands.h"
#include "interpreter/flow/far_call.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/flow/shell_hooks.h"
#include "interpreter/saves/game_load.h"
#include "interpreter/saves/save_files.h"
#include "interpreter/saves/save_points.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/waits/waits.h"
#include "objects/obj_hooks.h"
#include "render/render_frame.h"
#include "render/render_hooks.h"
#include "scene_effects/effects_fixture.h"
#include "scene_effects/quakes/shaking.h"
#include "scene_effects/recording_fakes.h"
#include "support/golden_picture.h"
#include "support/image_writers.h"
#include "support/key_frames.h"
#include "support/save_file_reader.h"
#include "support/scene_builder.h"
#include "text/msg_win_hooks.h"

namespace sf::test {
namespace {

class LayerQuakesTest : public EffectsScreenTest {
 protected:
  void SetUp() override {
    EffectsScreenTest::SetUp();
    StartScreen(64, 48);
    LayerShakeInitAll();
    LayerShakeInitExcallCopies();
    PlantKeys({});  // no press left by an earlier test
    ShakePattern& three = Gameexe.tables.shakePattern[5];
    three.count = 3;
    three.step[0] = {4, 0, 20};
    three.step[1] = {0, -6, 20};
    three.step[2] = {-2, 2, 20};
  }
  void TearDown() override {
    LayerShakeFreeAll();
    LayerShakeFreeExcallCopies();
    LayerQuakeModule = {};
    EffectsScreenTest::TearDown();
  }

  static void Quake(int opcode, int overload, const std::vector<int>& values) {
    RunValues(12, opcode, overload, values);
  }
  static int Step(int ms = 20) { return FrameThen(LayerQuakeStepAll, ms); }
  static QuakeRecord& Rec(int channel, int side, int target) {
    return LiveStateBlock.layerQuakeChannels[channel].side[side].target[target];
  }
  static int Running() {
    int n = 0;
    for (const LayerQuakeChannel& c : LiveStateBlock.layerQuakeChannels) {
      for (const LayerQuakeSide& s : c.side) {
        for (const QuakeRecord& r : s.target) n += r.state != 0 ? 1 : 0;
      }
    }
    return n;
  }
  static std::pair<int, int> Offsets(int side, int target) {
    int x = -99, y = -99;
    LayerQuakeOffsets(side, target, &x, &y);
    return {x, y};
  }
};

// The background alone of channel 0's front: 1100 with amplitude 20 and period 200.
const std::vector<int> kBackgroundQuake = {20, 200, 0, 0, 0, 0, 1, 0};

TEST_F(LayerQuakesTest, SetupsFillTheirChannelSideAndTargets) {
  struct Case {
    const char* name;
    int opcode, overload;
    std::vector<int> params;
    int channel, side, target, running, carry;
    // state, ampX, ampY, periodX, periodY, modeX, modeY, count, fade, pattern
    std::vector<int> fields;
  };
  const Case cases[] = {
      {"front background",
       1100,
       0,
       kBackgroundQuake,
       0,
       0,
       2,
       1,
       0,
       {1, 0, 10, 0, 200, 0, 0, 0, 0, 0}},
      {"channel and carry",
       1100,
       2,
       {20, 200, 1, 2, 1, 0, 0, 0, 2, 1},
       2,
       0,
       0,
       1,
       1,
       {1, 0, 10, 0, 200, 0, 0, 1, 2, 0}},
      {"back side", 2100, 0, kBackgroundQuake, 0, 1, 2, 1, 0, {1, 0, 10, 0, 200, 0, 0, 0, 0, 0}},
      {"other digit front",
       5100,
       0,
       kBackgroundQuake,
       0,
       0,
       2,
       1,
       0,
       {1, 0, 10, 0, 200, 0, 0, 0, 0, 0}},
      {"type 7",
       1203,
       0,
       {20, 200, 0, 0, 0, 0, 0, 1},
       0,
       0,
       3,
       1,
       0,
       {1, 10, 0, 200, 0, 1, 0, 0, 0, 0}},
      {"apart",
       1102,
       1,
       {30, 300, 40, 400, 2, 1, 1, 1, 0, 0, 3},
       3,
       0,
       1,
       2,
       0,
       {1, 15, 20, 300, 400, 0, 0, 2, 1, 0}},
      {"circle",
       1103,
       0,
       {30, 300, 40, 400, 0, 0, 0, 0, 1, 0},
       0,
       0,
       2,
       1,
       0,
       {2, 15, 20, 300, 400, 0, 0, 0, 0, 0}},
      {"pattern", 1300, 1, {5, 2, 1, 0, 1, 0, 0, 1}, 1, 0, 1, 1, 0, {3, 0, 0, 0, 0, 0, 0, 2, 1, 5}},
      {"channel 4",
       1100,
       1,
       {20, 200, 0, 0, 1, 1, 1, 1, 4},
       0,
       0,
       0,
       0,
       0,
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LayerQuakeClearAll();
    Quake(c.opcode, c.overload, c.params);
    EXPECT_EQ(UnhandledCommandFlag, 0);
    EXPECT_EQ(Running(), c.running);
    EXPECT_EQ(QuakeFields(Rec(c.channel, c.side, c.target)), c.fields);
    EXPECT_EQ(LiveStateBlock.layerQuakeChannels[c.channel].side[c.side].carry, c.carry);
  }

  // An unknown pattern leaves the side stopped and sets nothing.
  Quake(1100, 0, {20, 200, 0, 0, 1, 1, 1, 1});
  Quake(1300, 0, {40, 0, 0, 1, 1, 1, 1});
  EXPECT_EQ(Running(), 0);
  // Unknown opcodes and set-ups read nothing; an overload not listed steps over its parameters.
  for (int opcode : {1104, 6, 1000, 99}) {
    UnhandledCommandFlag = 0;
    Quake(opcode, 0, {});
    EXPECT_EQ(UnhandledCommandFlag, 1) << opcode;
  }
  UnhandledCommandFlag = 0;
  Quake(1100, 3, {20, 200, 0, 0, 1, 1, 1, 1, 0, 0, 5});
  Quake(0, 3, {1, 2, 3});
  EXPECT_EQ(UnhandledCommandFlag, 0);
  EXPECT_EQ(Running(), 0);
}

TEST_F(LayerQuakesTest, TheSumsReachEveryReader) {
  Quake(1100, 1, {20, 200, 0, 0, 0, 0, 1, 0, 0});  // background, Y +-10
  Quake(1100, 1, {10, 200, 0, 0, 0, 0, 1, 0, 1});  // background, Y +-5
  Quake(1101, 1, {20, 200, 0, 0, 1, 1, 0, 0, 2});  // windows, X +-10
  Quake(1203, 1, {8, 200, 0, 0, 0, 0, 0, 1, 3});   // objects, X 0..+8
  Quake(2100, 0, {40, 200, 0, 0, 0, 0, 1, 0});     // the back side's background, Y +-20
  Step(50);                                        // a quarter period
  EXPECT_EQ(Offsets(0, 2), std::make_pair(0, 15));
  EXPECT_EQ(Offsets(0, 0), std::make_pair(10, 0));
  EXPECT_EQ(Offsets(0, 1), std::make_pair(10, 0));
  EXPECT_EQ(Offsets(0, 3), std::make_pair(4, 0));
  EXPECT_EQ(Offsets(1, 2), std::make_pair(0, 20));
  EXPECT_EQ(QuakeOffsets.y[0], 15);
  EXPECT_EQ(QuakeOffsets.y[1], 20);
  for (auto [side, target] : {std::pair{2, 0}, std::pair{0, 4}, std::pair{-1, 2}}) {
    EXPECT_EQ(Offsets(side, target), std::make_pair(0, 0));
  }
  // The windows and the objects read them through their hooks.
  int x = 0, y = 0;
  MsgWinEngine.layerQuakeOffsets(0, 1, &x, &y);
  EXPECT_EQ(x, 10);
  int32_t words[8] = {};
  ObjEngine.layerQuakeOffsets(0, words);
  EXPECT_EQ(std::vector<int32_t>(words, words + 8),
            (std::vector<int32_t>{10, 0, 10, 0, 0, 15, 4, 0}));
}

TEST_F(LayerQuakesTest, StopsAndWaits) {
  // 0 with 500 fades channel 0's front out; a second 0 ends it at once.
  Quake(1100, 0, kBackgroundQuake);
  Quake(0, 0, {500});
  EXPECT_EQ(Rec(0, 0, 2).stopping, 1);
  Quake(0, 2, {});
  EXPECT_EQ(Running(), 0);
  Quake(1100, 0, kBackgroundQuake);
  Quake(0, 0, {500});
  for (int i = 0; i < 24; ++i) Step(20);
  EXPECT_EQ(Rec(0, 0, 2).state, 1);
  Step(20);
  EXPECT_EQ(Rec(0, 0, 2).state, 0);

  // 1 stops every front.
  Quake(1100, 1, {20, 200, 0, 0, 1, 0, 0, 0, 1});
  Quake(1100, 1, {20, 200, 0, 0, 1, 0, 0, 0, 3});
  Quake(1, 1, {});
  EXPECT_EQ(Running(), 0);

  // 10 on an endless quake returns at once; a wait on channel 1 is not held by channel 2.
  Quake(1100, 0, kBackgroundQuake);
  Quake(10, 0, {0});
  EXPECT_EQ(CurrentProcState(), kProcEvent);
  Quake(1100, 2, {20, 200, 3, 0, 1, 0, 0, 0, 2, 0});
  Quake(10, 0, {1});
  EXPECT_EQ(CurrentProcState(), kProcEvent);
  Quake(11, 0, {});
  EXPECT_EQ(CurrentProcState(), kProcQuakeWait);
  // Ending the timed channels leaves the endless channel 0 running.
  LayerQuakeEndTimed(-1);
  EXPECT_EQ(Rec(0, 0, 2).state, 1);
  EXPECT_EQ(Rec(2, 0, 0).state, 0);
  Step();
  EXPECT_EQ(CurrentProcState(), kProcEvent);

  // 3100 with count 3 and period 200: the scene goes on once 600 ms have passed.
  Quake(3100, 0, {20, 200, 3, 0, 0, 0, 1, 0});
  EXPECT_EQ(CurrentProcState(), kProcQuakeWait);
  const int elapsed = MsInState(kProcQuakeWait, LayerQuakeStepAll);
  EXPECT_GT(elapsed, 600);
  EXPECT_LE(elapsed, 640);

  // 4100 with a count ends the quake and the wait on a decide press.
  Quake(4100, 0, {20, 200, 10, 0, 0, 0, 1, 0});
  EXPECT_EQ(Step(), kProcQuakeWait);
  PlantKeys({{kKeyDecide, KeyFrame::kReleased}});
  EXPECT_EQ(Step(), kProcEvent);
  EXPECT_EQ(Rec(0, 0, 2).state, 0);
}

TEST_F(LayerQuakesTest, TransitionsCarryAndCommitTheSides) {
  // Carried (channel 0), not carried (channel 1), prepared on the back (channel 2), copied to
  // the back (channel 3).
  Quake(1100, 2, {20, 200, 0, 0, 0, 0, 1, 0, 0, 1});
  Quake(1100, 2, {20, 200, 0, 0, 0, 0, 1, 0, 1, 0});
  Quake(2101, 2, {20, 200, 0, 0, 0, 0, 1, 0, 2, 0});
  Quake(1100, 2, {20, 200, 0, 0, 0, 0, 0, 1, 3, 0});
  Step(30);
  Quake(2, 0, {3});
  LayerQuakeCarryIntoTransition();
  LayerQuakeCommitTransition();
  EXPECT_EQ(Rec(0, 0, 2).state, 1);
  EXPECT_EQ(Rec(1, 0, 2).state, 0);
  EXPECT_EQ(Rec(2, 0, 2).state, 1);
  EXPECT_EQ(Rec(2, 0, 2).ampX, 10);
  EXPECT_EQ(Rec(3, 0, 3).state, 1);
  EXPECT_EQ(LayerQuakeModule.work[3][0][3].y.phase, 30);  // it runs on from where it stood
  for (int c = 0; c < 4; ++c) EXPECT_EQ(Rec(c, 1, 2).state + Rec(c, 1, 3).state, 0);

  // A carry flag with nothing running is cleared; opcodes 4 and 5 clear carry flags.
  LiveStateBlock.layerQuakeChannels[1].side[0].carry = 1;
  LayerQuakeCarryIntoTransition();
  EXPECT_EQ(LiveStateBlock.layerQuakeChannels[1].side[0].carry, 0);
  LiveStateBlock.layerQuakeChannels[2].side[0].carry = 1;
  Quake(4, 0, {2});
  Quake(4, 0, {7});
  EXPECT_EQ(LiveStateBlock.layerQuakeChannels[2].side[0].carry, 0);
  Quake(5, 0, {});
  EXPECT_EQ(LiveStateBlock.layerQuakeChannels[0].side[0].carry, 0);
}

TEST_F(LayerQuakesTest, SuppressionHoldsAndTheLastFrameRepaints) {
  // Skip mode ends a timed quake in its first frame and holds an endless one at 0.
  Quake(1100, 1, {20, 200, 2, 0, 0, 0, 1, 0, 1});
  Quake(1100, 0, kBackgroundQuake);
  Step(20);
  SkipTransitions = 1;
  Step(20);
  EXPECT_EQ(Rec(1, 0, 2).state, 0);
  EXPECT_EQ(Offsets(0, 2), std::make_pair(0, 0));
  Step(20);
  SkipTransitions = 0;
  Step(30);  // on from the 20 ms it stood at
  EXPECT_EQ(Offsets(0, 2).second, 10);

  // A channel held by its call switch during a special call shows 0; the others move on.
  Quake(1101, 1, {20, 200, 0, 0, 0, 0, 1, 0, 2});
  SpecialCallActive = 1;
  CallSwitches.shake[0] = 1;
  Step(50);
  EXPECT_EQ(Offsets(0, 2).first, 10);
  EXPECT_EQ(Offsets(0, 2).second, 0);
  SpecialCallActive = 0;

  // The frame after a background quake stops still repaints the whole screen.
  Step(20);
  SceneEffectsFakes.recording = true;
  LayerQuakeStopAll(0);
  Step(20);
  const size_t redraws = SceneEffectsFakes.calls.size();
  ASSERT_GE(redraws, 1u);
  EXPECT_EQ(SceneEffectsFakes.calls[0].rfind("RequestFullRedraw", 0), 0u);
  Step(20);
  EXPECT_EQ(SceneEffectsFakes.calls.size(), redraws);
}

TEST_F(LayerQuakesTest, LoadsAndSpecialCallsKeepOnlyEndlessQuakes) {
  Quake(1100, 0, kBackgroundQuake);                // endless
  Quake(1100, 1, {20, 200, 5, 0, 0, 0, 1, 0, 1});  // timed
  Quake(1300, 1, {5, 0, 0, 1, 0, 0, 0, 2});        // a pattern, damaged below
  Step(20);
  Step(20);
  Step(20);  // the pattern at its third step
  // An EX call: the copies come back at the return, the endless quake from where it stood.
  LayerShakeSaveForExcall();
  LayerQuakeStopAll(0);
  Quake(1100, 0, {50, 100, 0, 0, 0, 0, 1, 0});
  LayerShakeRestoreAfterExcall();
  EXPECT_EQ(Rec(0, 0, 2).ampY, 10);
  EXPECT_EQ(Rec(1, 0, 2).state, 0);
  EXPECT_EQ(LayerQuakeModule.work[0][0][2].y.phase, 60);
  Step(190);  // 250 ms into the period of 200: its quarter
  EXPECT_EQ(Offsets(0, 2).second, 10);

  // A load of damaged records: repaired, the pattern's step index forgotten.
  LiveStateBlock.layerQuakeChannels[2].side[0].target[0].pattern = 77;
  QuakeRecord& hostile = LiveStateBlock.layerQuakeChannels[3].side[1].target[1];
  hostile.state = 9;
  QuakeRecord& wide = LiveStateBlock.layerQuakeChannels[3].side[0].target[2];
  wide.state = 1;
  wide.ampX = -32768;
  wide.period = wide.periodX = -5;
  Quake(1300, 1, {5, 0, 0, 1, 0, 0, 0, 1});
  LayerQuakeModule.work[1][0][0].stepIndex = 31;
  Gameexe.tables.shakePattern[5].count = 3;
  LayerQuakeRestoreAfterLoad();
  EXPECT_EQ(Rec(0, 0, 2).state, 1);
  EXPECT_EQ(Rec(2, 0, 0).state, 0);
  EXPECT_EQ(hostile.state, 0);
  EXPECT_EQ(wide.ampX, -64);
  EXPECT_EQ(wide.periodX, 0);
  EXPECT_EQ(LayerQuakeModule.work[1][0][0].stepIndex, 0);
  Step(10);
  EXPECT_EQ(Offsets(0, 0).first, 4);
}

// Through a BG command's transition: a carried front quake runs on after the commit, an
// uncarried one is gone, one set up on the back side comes in, and one copied to the back stays.
TEST_F(LayerQuakesTest, ABackgroundTransitionCommitsTheSides) {
  folder_.AddFile("G00/bg.g00", G00Type0File(64, 48, Picture(64, 48, 5)));
  Quake(1100, 2, {20, 200, 0, 0, 0, 0, 1, 0, 0, 1});
  Quake(1100, 2, {20, 200, 0, 0, 0, 0, 1, 0, 1, 0});
  Quake(2101, 2, {20, 200, 0, 0, 0, 0, 1, 0, 2, 0});
  Quake(1100, 2, {20, 200, 0, 0, 0, 0, 0, 1, 3, 0});
  Quake(2, 0, {3});
  Step(30);
  Run(33, 73, 0, Named("bg", {0}));
  ASSERT_EQ(CurrentProcState(), kProcWaipReady);
  Finish();
  EXPECT_EQ(Rec(0, 0, 2).state, 1);
  EXPECT_EQ(Rec(1, 0, 2).state, 0);
  EXPECT_EQ(Rec(2, 0, 2).state, 1);
  EXPECT_EQ(Rec(3, 0, 3).state, 1);
  for (int c = 0; c < 4; ++c) EXPECT_EQ(Rec(c, 1, 2).state + Rec(c, 1, 3).state, 0) << c;
  Step(50);
  EXPECT_NE(Offsets(0, 2), std::make_pair(0, 0));
  EXPECT_NE(Offsets(0, 3), std::make_pair(0, 0));
}

// A game saved to a file and loaded back: the endless quake shakes again, the timed one is gone,
// and records damaged before the save come back repaired.
TEST_F(LayerQuakesTest, ASaveFileBringsBackOnlyEndlessQuakesRepaired) {
  folder_.UseAsSaveFolder();
  ClearSaveHeaderCache();
  InterpreterShell.releaseGameSystem = [](int) { LayerShakeFreeAll(); };
  InterpreterShell.initGameSystem = [](int, int) { LayerShakeInitAll(); };
  Quake(1100, 0, kBackgroundQuake);                // endless
  Quake(1100, 1, {20, 200, 5, 0, 0, 0, 1, 0, 1});  // timed
  Quake(1300, 1, {5, 0, 0, 1, 0, 0, 0, 2});        // a pattern, damaged below
  Step(20);
  LiveStateBlock.layerQuakeChannels[2].side[0].target[0].pattern = 77;
  LiveStateBlock.layerQuakeChannels[3].side[1].target[1].state = 9;
  QuakeRecord& wide = LiveStateBlock.layerQuakeChannels[3].side[0].target[2];
  wide.state = 1;
  wide.ampX = -32768;
  wide.period = wide.periodX = -5;
  TakeSavePoint(static_cast<int>(SavePointKind::kMessage), nullptr);
  ASSERT_EQ(SaveToSlot(1, false, false), 1);
  char file[16];
  SaveFileName(file, 1);
  SaveFileContents saved;
  ASSERT_EQ(ReadSaveFile(folder_.SavePath(file), Gameexe.program.caption, &saved), "");
  LayerQuakeChannel onDisk[4];
  std::memcpy(onDisk, saved.body.data() + offsetof(SaveStateBlock, layerQuakeChannels),
              sizeof onDisk);
  EXPECT_EQ(onDisk[0].side[0].target[2].state, 1);
  EXPECT_EQ(onDisk[3].side[1].target[1].state, 9);

  LayerQuakeClearAll();
  ASSERT_EQ(LoadSaveSlotState(1, false, false, 0), 1);
  LiveStateBlock.procState.state = kProcEvent;
  EXPECT_EQ(Rec(0, 0, 2).state, 1);
  EXPECT_EQ(Rec(1, 0, 2).state, 0);
  EXPECT_EQ(Rec(2, 0, 0).state, 0);
  EXPECT_EQ(Rec(3, 1, 1).state, 0);
  EXPECT_EQ(Rec(3, 0, 2).ampX, -64);
  EXPECT_EQ(Rec(3, 0, 2).periodX, 0);
  Step(50);
  EXPECT_NE(Offsets(0, 2).second, 0);
  InterpreterShell = {};
  SavePointExists = 0;
  ClearSaveHeaderCache();
}

TEST_F(LayerQuakesTest, AnyShakeRunsOnlyOnTheFront) {
  EXPECT_EQ(IsAnyShakeRunning(), 0);
  Quake(2100, 0, kBackgroundQuake);
  EXPECT_EQ(IsAnyShakeRunning(), 0);
  Quake(1100, 0, kBackgroundQuake);
  EXPECT_EQ(IsAnyShakeRunning(), 1);
  LayerQuakeClearAll();
  LiveStateBlock.screenQuakeRecord.state = 1;
  EXPECT_EQ(IsAnyShakeRunning(), 1);
}

// A full-screen bank 0 shaken by a background quake of both axes, at two moments of its period:
// the picture moved, black where it left the screen.
TEST_F(LayerQuakesTest, AShakenBackgroundMatchesGoldenFrames) {
  constexpr int kW = 64, kH = 48;
  BankEnsureSize(0, kW, kH);
  const std::vector<std::uint32_t> picture = Picture(kW, kH, 5);
  std::copy(picture.begin(), picture.end(), ImageBank[0].Pixels());
  Quake(1102, 0, {16, 120, 12, 120, 0, 0, 0, 0, 1, 0});
  for (const auto& [ms, name] : {std::pair{30, "layer_quake_background_quarter"},
                                 std::pair{60, "layer_quake_background_three_quarters"}}) {
    AnimClock += ms;
    FullRedrawFlag = 1;
    LastPresentedBuffer = PresentedBuffer;
    RenderFrame();
    EXPECT_NE(QuakeOffsets.x[0], 0);
    EXPECT_EQ(Shown()[0] == 0xFF000000u, QuakeOffsets.x[0] > 0 || QuakeOffsets.y[0] > 0) << name;
    EXPECT_TRUE(MatchesGoldenPicture(name, Shown(), kW, kH));
  }
}

}  // namespace
}  // namespace sf::test
