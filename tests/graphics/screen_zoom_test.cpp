/*
 * Drives the screen zoom through its setters and a simulated clock, and reads the outcome from the
 * global ScreenZoomState. A setter either applies its value at once or starts a timer, which
 * ScreenZoomStep then advances by the milliseconds in AnimClockCompanion. Level and centre each
 * have their own timer, whose duration returns to 0 on arrival. Because that state outlives a
 * test, the fixture resets it before and after each one.
 */
#include "graphics/screen_zoom.h"

#include <gtest/gtest.h>

#include "base/clocks.h"
#include "config/gameexe_config.h"
#include "interpreter/saves/save_state_block.h"

namespace sf {
namespace {

class ScreenZoomTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Gameexe.early = GameexeEarlyConfig{};  // 640 x 480
    AnimClockCompanion = WaitClockCompanion = 0;
    // Comes after the screen size is set, since the centre that a reset restores, (320, 240), is
    // half of 640 x 480.
    ScreenZoomReset();
  }
  void TearDown() override { ScreenZoomReset(); }
  // One rendered frame after ms of the AnimClock.
  static void Frame(int ms) {
    AnimClockCompanion = ms;
    ScreenZoomStep();
    // Cleared so that the elapsed time counts for this one step only.
    AnimClockCompanion = 0;
  }
};

TEST_F(ScreenZoomTest, StateHasItsSavedPlace) {
  // Any change to the block that moves this member away from byte 1048 fails here.
  EXPECT_EQ(offsetof(SaveStateBlock, screenZoomState), 1048u);
  EXPECT_EQ(&ScreenZoomState, &LiveStateBlock.screenZoomState);
}

TEST_F(ScreenZoomTest, PercentGivesTheLevelThatMagnifiesSoMuch) {
  // The expected levels fit 256 - 25600 / percent with a truncated quotient, held within 0..255:
  // 300 gives 256 - 85 = 171, and 25601 would give 256 but stops at 255.
  const struct {
    int percent, level;
  } cases[] = {{50, 0},    {100, 0},     {200, 128},   {300, 171},
               {400, 192}, {25600, 255}, {25601, 255}, {-7, 0}};
  for (const auto& c : cases) {
    ScreenZoomSetPercent(0, c.percent, 0);
    EXPECT_EQ(ScreenZoomState.level.current, c.level) << c.percent;
    EXPECT_EQ(ScreenZoomState.level.target, c.level) << c.percent;
    EXPECT_EQ(ScreenZoomState.levelTimer.duration, 0) << c.percent;
  }
  ScreenZoomSetLevel(999, 0, 0);
  EXPECT_EQ(ScreenZoomState.level.current, 255);
  ScreenZoomSetLevel(-4, 0, 0);
  EXPECT_EQ(ScreenZoomState.level.current, 0);
}

TEST_F(ScreenZoomTest, CentreStaysTwoPixelsInsideTheScreen) {
  const struct {
    int x, y, cx, cy;
  } cases[] = {{0, 10000, 2, 477},
               {-50, -1, 2, 2},
               {637, 477, 637, 477},
               {638, 478, 637, 477},
               {320, 240, 320, 240}};
  for (const auto& c : cases) {
    ScreenZoomSetCentre(c.x, c.y, 0, 0);
    EXPECT_EQ(ScreenZoomState.centreX.current, c.cx) << c.x;
    EXPECT_EQ(ScreenZoomState.centreY.current, c.cy) << c.y;
  }
}

TEST_F(ScreenZoomTest, CentreMovesAtOnceWithoutZoomAndOverTimeWithIt) {
  ScreenZoomSetCentre(100, 100, 1000, 0);
  EXPECT_EQ(ScreenZoomState.centreX.current, 100);
  EXPECT_EQ(ScreenZoomState.centreTimer.duration, 0);

  // A level above 0 is what makes the next centre call a timed move; at level 0 the 1000 ms above
  // were ignored.
  ScreenZoomSetLevel(128, 0, 0);
  ScreenZoomSetCentre(300, 200, 1000, 0);
  EXPECT_EQ(ScreenZoomState.centreX.current, 100);
  Frame(500);
  EXPECT_EQ(ScreenZoomState.centreX.current, 200);
  EXPECT_EQ(ScreenZoomState.centreY.current, 150);
  Frame(500);
  EXPECT_EQ(ScreenZoomState.centreX.current, 300);
  EXPECT_EQ(ScreenZoomState.centreY.current, 200);
  EXPECT_EQ(ScreenZoomState.centreTimer.duration, 0);
}

TEST_F(ScreenZoomTest, AcceleratingLevelStaysLowThenArrivesAndStops) {
  ScreenZoomSetLevel(200, 1000, 2);
  EXPECT_EQ(ScreenZoomState.levelTimer.easing, kLevelAccelerate);
  Frame(100);
  // A linear move would already be at 20 after 100 of the 1000 ms.
  EXPECT_LT(ScreenZoomState.level.current, 10);
  Frame(400);
  EXPECT_LT(ScreenZoomState.level.current, 100);  // below a linear move's half
  Frame(400);
  EXPECT_LT(ScreenZoomState.level.current, 200);
  EXPECT_NE(ScreenZoomState.levelTimer.duration, 0);
  Frame(99);
  Frame(1);
  EXPECT_EQ(ScreenZoomState.level.current, 200);
  EXPECT_EQ(ScreenZoomState.levelTimer.duration, 0);
}

TEST_F(ScreenZoomTest, ResetCentresAndStopsBothMoves) {
  // The level must be above 0 before the centre call, or that move would finish at once and leave
  // no centre timer for the reset to stop.
  ScreenZoomSetLevel(100, 0, 0);
  ScreenZoomSetLevel(200, 500, 1);
  ScreenZoomSetCentre(10, 10, 500, 0);
  ScreenZoomReset();
  EXPECT_EQ(ScreenZoomState.level.current, 0);
  EXPECT_EQ(ScreenZoomState.level.target, 0);
  EXPECT_EQ(ScreenZoomState.centreX.current, 320);
  EXPECT_EQ(ScreenZoomState.centreY.current, 240);
  EXPECT_EQ(ScreenZoomState.levelTimer.duration, 0);
  EXPECT_EQ(ScreenZoomState.centreTimer.duration, 0);
}

}  // namespace
}  // namespace sf
