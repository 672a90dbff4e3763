// The animation commands on the object clock: what the started animations show frame by frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "base/clocks.h"
#include "graphics/pattern_anime.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/saves/save_state_block.h"
#include "obj_cmd_fixture.h"
#include "objects/anm_anime.h"
#include "objects/obj_anime_control.h"
#include "objects/obj_display.h"
#include "objects/obj_loading.h"
#include "objects/obj_records.h"
#include "objects/obj_update.h"
#include "support/anm_writer.h"
#include "support/gan_writer.h"
#include "support/image_writers.h"
#include "support/scene_builder.h"

namespace sf {
namespace {

using test::Lit;

class ObjAnmCmdFrameTest : public test::ObjCmdTest {
 protected:
  void SetUp() override {
    ObjCmdTest::SetUp();
    test::ForwardAnimeStarts = true;
    SetUpAnimations();
  }
  void TearDown() override {
    TearDownAnimations();
    test::ForwardAnimeStarts = false;
    ObjCmdTest::TearDown();
  }
  static void Frame(int ms) {
    AnimClock += ms;
    AnimClockCompanion = ms;
    UpdateObjSide(0);
    AnimClockCompanion = 0;
  }
  // Frames of ms until the object shows another GAN set (at most ten).
  static int FramesUntilSet(int object, int set, int ms) {
    int frames = 0;
    while (Rec(object).anime.ganSet != set && frames < 10) {
      Frame(ms);
      ++frames;
    }
    return frames;
  }
};

// A picture of four cells and no GAN: a one shot shows each cell for its frame time, once, and
// stays on the last.
TEST_F(ObjAnmCmdFrameTest, AOneShotWithoutGanPlaysTheCellsOnceAtItsFrameTime) {
  folder_.AddFile("G00/cells.g00", test::G00PatternsFile(4, 2, 2, 0xFF405060u));
  const struct {
    int opcode, frameTime;
    std::vector<int> patterns;  // at 0, 40, 80, ... ms
  } cases[] = {
      {1003, 80, {0, 0, 1, 1, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3}},
      {2003, 120, {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 3, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.opcode);
    LoadObjFile(1, 0, 0, "cells", -1, nullptr, nullptr, 0);
    Rec(1).params.disp = 1;
    if (c.opcode == 1003) {
      Exec(Command(1, 73, 1003, {Lit(1), Lit(0)}));
    } else {
      Exec(Command(1, 73, 2003, {Lit(1), Lit(c.frameTime)}));
    }
    std::vector<int> shown;
    Frame(0);  // the start's first frame rewinds; the clock of the first cell starts at the next
    Frame(0);
    shown.push_back(Work(1).disp.pattern);
    for (size_t k = 1; k < c.patterns.size(); ++k) {
      Frame(40);
      shown.push_back(Work(1).disp.pattern);
    }
    EXPECT_EQ(shown, c.patterns);
    EXPECT_NE(Rec(1).anime.animeMode, kAnimeOneShot);
    ClearAllObjs(1);
  }
}

TEST_F(ObjAnmCmdFrameTest, AQueuedOneShotWaitsForTheLoopAndAPlainOneReplacesIt) {
  LoadObjFile(2, 0, 0, "a", -1, "walk", nullptr, 0);
  Exec(Command(1, 73, 3001, {Lit(2), Lit(0)}));
  Frame(0);
  Frame(30);
  // 3103 queues the one shot of set 1 behind the loop's run of four frames.
  Exec(Command(1, 73, 3103, {Lit(2), Lit(1)}));
  EXPECT_EQ(Rec(2).anime.ganSet, 0);
  EXPECT_GE(FramesUntilSet(2, 1, 30), 2);
  EXPECT_EQ(Rec(2).anime.ganSet, 1);
  EXPECT_EQ(Rec(2).anime.animeMode, kAnimeOneShot);

  Exec(Command(1, 73, 3001, {Lit(2), Lit(0)}));
  Frame(30);
  Exec(Command(1, 73, 3003, {Lit(2), Lit(1)}));
  EXPECT_EQ(Rec(2).anime.ganSet, 1);
  EXPECT_EQ(Rec(2).anime.animeMode, kAnimeOneShot);
}

TEST_F(ObjAnmCmdFrameTest, TheReturningOneShotRestartsTheSavedLoop) {
  LoadObjFile(2, 0, 0, "a", -1, "walk", nullptr, 0);
  Exec(Command(1, 73, 3001, {Lit(2), Lit(0)}));
  Frame(0);
  Frame(30);
  Exec(Command(1, 73, 5, {Lit(2)}));
  Exec(Command(1, 73, 3050, {Lit(2), Lit(1)}));
  EXPECT_EQ(Rec(2).anime.ganSet, 1);
  EXPECT_EQ(Rec(2).anime.animeMode, kAnimeOneShot);
  EXPECT_LT(FramesUntilSet(2, 0, 50), 10);
  EXPECT_EQ(Rec(2).anime.animeMode, kAnimeLoop);
}

TEST_F(ObjAnmCmdFrameTest, TheWaitingOneShotHoldsTheSceneUntilItEnds) {
  LoadObjFile(1, 0, 0, "blink", -1, nullptr, nullptr, 0);
  Exec(Command(1, 73, 1006, {Lit(1), Lit(0)}));
  EXPECT_EQ(CurrentProcState(), kProcObjAnmWait);
  Frame(0);
  int frames = 0;
  while (CurrentProcState() == kProcObjAnmWait && frames < 10) {
    EXPECT_EQ(Rec(1).anime.animeMode, kAnimeOneShot) << frames;
    Frame(80);
    StepProcState();
    ++frames;
  }
  EXPECT_EQ(CurrentProcState(), kProcEvent);
  EXPECT_GE(frames, 2);
  EXPECT_NE(Rec(1).anime.animeMode, kAnimeOneShot);

  // A loop is never waited for.
  Exec(Command(1, 73, 1001, {Lit(1), Lit(0)}));
  Exec(Command(1, 73, 4, {Lit(1)}));
  StepProcState();
  EXPECT_EQ(CurrentProcState(), kProcEvent);
}

TEST_F(ObjAnmCmdFrameTest, AStartWithoutAnAnimationOnlyShowsTheAnmObject) {
  LoadObjFile(1, 0, 0, "blink", -1, nullptr, nullptr, 0);
  Rec(1).params.disp = 0;
  const int mode = Rec(1).anime.animeMode;
  Exec(Command(1, 73, 2001, {Lit(1), Lit(100)}));
  EXPECT_EQ(Rec(1).params.disp, 1);
  EXPECT_EQ(Rec(1).anime.animeMode, mode);
}

}  // namespace
}  // namespace sf
