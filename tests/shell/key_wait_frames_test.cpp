// Key waits over whole frames: scripted keys reach the window procedure, the frame's input update
// turns them into edges and latches, and the wait state of a running scene reads them.
#include <gtest/gtest.h>

#include <string>

#include "audio/sound_system.h"
#include "base/debug_log.h"
#include "base/key_state.h"
#include "base/memory.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/saves/save_state_block.h"
#include "platform/events.h"
#include "platform/headless/headless.h"
#include "shell/frame_driver.h"
#include "shell/window_proc.h"
#include "shell_fixture.h"
#include "support/scene_builder.h"
#include "support/scene_image.h"

namespace sf {
namespace {

using test::Lit;

int32_t A(int index) { return LiveStateBlock.localVars.intBanks[0][index]; }

class KeyWaitFramesTest : public test::ShellTest {
 protected:
  KeyWaitFramesTest() {
    MemStartUp();
    DebugMsgRingInit();
    ClearSaveStateBlock(LiveStateBlock);
    LiveStateBlock.procState.state = kProcEvent;
    ResetInput();
  }
  ~KeyWaitFramesTest() override {
    test::ReleaseSceneImage();
    ResetInput();
    ClearSaveStateBlock(LiveStateBlock);
    DebugMsgRingFree();
  }

  // One 16 ms frame after the events of the next poll.
  void Frame() {
    for (const platform::Event& event : session_.NextPoll()) MainWndProc(event);
    clock_.Advance(15);  // the frame's 1 ms yield makes the rest
    RunFrame();
  }

  // One frame as the message loop runs it: the frame's own rest is its only time.
  void LoopFrame() {
    for (const platform::Event& event : session_.NextPoll()) MainWndProc(event);
    RunFrame();
  }

  // Runs loop frames until the state leaves `state` (at most 10); the frames run.
  int FramesWhile(int state) {
    int frames = 0;
    while (CurrentProcState() == state && frames < 10) {
      LoopFrame();
      ++frames;
    }
    return frames;
  }
};

TEST_F(KeyWaitFramesTest, AnEnterTapEndsAKeyWaitWithDecideAndHidesTheCursor) {
  // A key wait without a time limit (module 1:4 opcode 107), then A[0] = its result, A[1] = 1.
  const std::string scene = test::Cmd8(1, 4, 107, 0, 0) +
                            test::Assign(test::Var(test::kBankA, Lit(0)), test::op::kSet,
                                         test::Var(test::kBankRegister)) +
                            test::SetA(1, 1);
  test::InstallSceneImage(1, scene);
  session_.Script("40 key 13\n");
  for (int frame = 1; frame < 40; ++frame) Frame();
  EXPECT_EQ(CurrentProcState(), kProcDontJumpTimeWaitKey);
  EXPECT_EQ(A(1), 0);

  Frame();  // the tap's press
  EXPECT_EQ(CurrentProcState(), kProcDontJumpTimeWaitKey);
  Frame();  // its release ends the wait
  Frame();  // the scene goes on
  EXPECT_EQ(A(0), 1);
  EXPECT_EQ(A(1), 1);
  EXPECT_EQ(Input.cursorHideMark, 1);
}

// A still second's wait asks to sleep to its end and is over after that one rest; a key tapped
// during a ten-second key wait ends the rest at once and the wait with it.
TEST_F(KeyWaitFramesTest, AStillWaitSleepsToItsEndAndAKeyWakesAKeyWait) {
  KoeEndWaits = {2, 0, 2, 0};  // no voice ended lately
  test::InstallSceneImage(1, test::Cmd8(1, 4, 100, 1, 0) + "(" + Lit(1000) + ")" +
                                 test::SetA(1, 1) + test::Cmd8(1, 4, 102, 1, 0) + "(" + Lit(10000) +
                                 ")" + test::SetA(2, 1));
  uint32_t start = clock_.Now();
  LoopFrame();
  ASSERT_EQ(CurrentProcState(), kProcTimeWait);
  LoopFrame();
  EXPECT_GE(platform::headless::LastEventWait(), 990u);
  EXPECT_LE(FramesWhile(kProcTimeWait), 2);
  LoopFrame();  // the scene goes on
  EXPECT_EQ(A(1), 1);
  EXPECT_GE(clock_.Now() - start, 1000u);
  EXPECT_LT(clock_.Now() - start, 1100u);

  // The key wait began in the frame that ended the first wait; it has rested only a moment.
  ASSERT_EQ(CurrentProcState(), kProcTimeWaitKey);
  session_.Script(std::to_string(platform::headless::PollCount() + 2) + " key 13\n");
  start = clock_.Now();
  LoopFrame();
  EXPECT_GT(platform::headless::LastEventWait(), 9000u);
  EXPECT_LE(FramesWhile(kProcTimeWaitKey), 3);
  LoopFrame();
  EXPECT_EQ(A(2), 1);
  EXPECT_LT(clock_.Now() - start, 100u);
  KoeEndWaits = {};
}

}  // namespace
}  // namespace sf
