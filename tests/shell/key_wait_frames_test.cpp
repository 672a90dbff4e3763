// Key waits over whole frames: scripted keys reach the window procedure, the frame's input update
// turns them into edges and latches, and the wait state of a running scene reads them.
#include <gtest/gtest.h>

#include <string>

#include "base/debug_log.h"
#include "base/key_state.h"
#include "base/memory.h"
#include "interpreter/proc_state.h"
#include "interpreter/save_state_block.h"
#include "platform/events.h"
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

}  // namespace
}  // namespace sf
