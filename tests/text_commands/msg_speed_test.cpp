/*
 * Checks how the text schedule turns the printer's lead over AnimClock into a wait, and which of
 * two speeds the text uses. Both functions under test work on global state, so each table row sets
 * the globals it depends on and TearDown clears them for the next test.
 */
#include "text_commands/msg_speed.h"

#include <gtest/gtest.h>

#include "base/clocks.h"
#include "base/timers.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/saves/save_state_block.h"
#include "text/text_resources.h"

namespace sf {
namespace {

class MsgSpeedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearSaveStateBlock(LiveStateBlock);
    LiveStateBlock.procState.state = kProcEvent;
    ActiveWaitTimers = {};
  }
  void TearDown() override {
    MessageSpeed = 0;
    MessageSpeedMode = 0;
    MsgSpeedOverride = {};
    MsgSpeedBase = MsgSpeedCount = 0;
    ClearSaveStateBlock(LiveStateBlock);
  }
};

TEST_F(MsgSpeedTest, TheScheduleEndsTheFrameOnlyWhenThePrinterIsAhead) {
  const struct {
    int speed, count, now;
    int state, target, base, countAfter;
  } cases[] = {
      {5, 1, 1000, kProcDisp, 0, 1000, 0},  // slow enough steps only end the frame
      {10, 2, 1000, kProcDisp, 0, 1000, 0},
      {40, 1, 1010, kProcMsgDispWait, 30, 1040, 0},  // the lead is waited out
      {40, 3, 1000, kProcMsgDispWait, 40, 1040, 0},  // at most one character's time
      {40, 1, 1050, kProcEvent, 0, 1000, 1},         // behind: the next character follows
  };
  // The lead is base + speed * count - now. Row three gives 1000 + 40 - 1010 = 30, and row four
  // gives 120, which is cut to 40. After a wait the base becomes now plus the target and the count
  // restarts at 0.
  for (const auto& c : cases) {
    LiveStateBlock.procState.state = kProcEvent;
    LiveStateBlock.procStack.count = 0;
    ActiveWaitTimers = {};
    MessageSpeed = c.speed;
    MsgSpeedBase = 1000;
    MsgSpeedCount = c.count;
    AnimClock = c.now;
    // Differs from AnimClock, so a lead measured on the wrong clock would miss the expected 30.
    WaitClock = 77;
    WaitMsgTextSpeed();
    SCOPED_TRACE(testing::Message() << c.speed << " " << c.count << " " << c.now);
    EXPECT_EQ(LiveStateBlock.procState.state, c.state);
    EXPECT_EQ(MsgSpeedBase, c.base);
    EXPECT_EQ(MsgSpeedCount, c.countAfter);
    EXPECT_EQ(ActiveWaitTimers.timers[kMessageDisplayTimer].target, c.target);
    if (c.state != kProcEvent) {
      EXPECT_EQ(LiveStateBlock.procStack.count, 1);  // the wait returns to the text
      PopProcStateEx();
      EXPECT_EQ(LiveStateBlock.procState.state, kProcEvent);
    }
  }
}

TEST_F(MsgSpeedTest, TheScenariosSpeedWinsByForceModeOrWhenSlower) {
  const struct {
    int setting, mode, override, force, expected;
  } cases[] = {
      {40, 0, 0, 1, 40},  {40, 0, 60, 0, 60}, {40, 0, 20, 0, 40},
      {40, 0, 20, 1, 20}, {40, 1, 20, 0, 20},
  };
  // An override of 0 counts as none, even with force set, so the first row keeps 40.
  for (const auto& c : cases) {
    MessageSpeed = c.setting;
    MessageSpeedMode = c.mode;
    MsgSpeedOverride = {c.override, c.force, 0};
    EXPECT_EQ(MsgTextSpeed(), c.expected) << c.override << " " << c.force << " " << c.mode;
  }
}

}  // namespace
}  // namespace sf
