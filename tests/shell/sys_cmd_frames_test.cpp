// System commands over whole frames: a scene runs headless on the virtual clock through the frame
// driver, so that the timer commands meet the real frame step.
#include <gtest/gtest.h>

#include <string>

#include "base/clocks.h"
#include "base/debug_log.h"
#include "base/memory.h"
#include "base/timers.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/system_commands/sys_cmd.h"
#include "shell/frame_driver.h"
#include "shell_fixture.h"
#include "support/scene_builder.h"
#include "support/scene_image.h"

namespace sf {
namespace {

using test::Lit;
using test::SetA;

std::string Sys(int opcode, const std::string& params, int argc, int overload = 0) {
  return test::Cmd8(1, 4, opcode, argc, overload) + params;
}

// A[index] = the StoreRegister.
std::string StoreSr(int index) {
  return test::Assign(test::Var(test::kBankA, Lit(index)), test::op::kSet,
                      test::Var(test::kBankRegister));
}

int32_t A(int index) { return LiveStateBlock.localVars.intBanks[0][index]; }

class SysCmdFramesTest : public test::ShellTest {
 protected:
  SysCmdFramesTest() {
    MemStartUp();
    DebugMsgRingInit();
    ClearSaveStateBlock(LiveStateBlock);
    LiveStateBlock.procState.state = kProcEvent;
    ResetTimersAndCounters();
    TimerStartSyncFlag = 0;
  }
  ~SysCmdFramesTest() override {
    test::ReleaseSceneImage();
    ClearSaveStateBlock(LiveStateBlock);
    ResetTimersAndCounters();
    TimerStartSyncFlag = 0;
    DebugMsgRingFree();
  }

  // One frame of ms milliseconds.
  void Frame(int ms = 16) {
    clock_.Advance(ms - 1);  // the frame's 1 ms yield makes the rest
    RunFrame();
  }
};

TEST_F(SysCmdFramesTest, TimerRestartYieldsOneFrameThenRestartsAtOnce) {
  const std::string scene = Sys(110, "(" + Lit(0) + ")", 1) + Sys(114, "(" + Lit(0) + ")", 1) +
                            StoreSr(0) + Sys(110, "", 0, 1) + SetA(1, 1);
  test::InstallSceneImage(1, scene);
  LiveTimerTable.sets[0][0].value = 999;

  Frame();  // the restart marks the timer and yields
  EXPECT_EQ(CurrentProcState(), kProcNopStartTime);
  EXPECT_EQ(A(1), 0);
  Frame();  // the NOP_STARTTIME frame: the frame boundary
  EXPECT_EQ(TimerStartSyncFlag, 1);
  EXPECT_EQ(CurrentProcState(), kProcEvent);
  const int32_t frameClock = WaitClock;  // the clock this frame's step runs at
  Frame();  // the frame step restarts the timer; the scene reads it and restarts it again
  EXPECT_EQ(A(0), 0);
  EXPECT_EQ(A(1), 1);  // the second restart did not yield
  EXPECT_EQ(LiveTimerTable.sets[0][0].stamp, frameClock);
  EXPECT_EQ(TimerChangeFlags[0][0], kTimerNoChange);
}

TEST_F(SysCmdFramesTest, AWaitOf500MsIsReadBackByTheTimer) {
  const std::string scene = Sys(110, "(" + Lit(0) + ")", 1) + Sys(100, "(" + Lit(500) + ")", 1) +
                            Sys(114, "(" + Lit(0) + ")", 1) + StoreSr(0) + SetA(1, 1);
  test::InstallSceneImage(1, scene);
  // Frames of 6 ms work and a rest: a still wait rests until its end, so a few frames end it, and
  // the scene goes on (and reads the timer) in the next, after the rest.
  int frames = 0;
  for (; A(1) == 0 && frames < 100; ++frames) Frame(6);
  EXPECT_GE(A(0), 500);
  EXPECT_LE(A(0), 500 + 10 + 5);
  EXPECT_LT(frames, 10);
}

}  // namespace
}  // namespace sf
