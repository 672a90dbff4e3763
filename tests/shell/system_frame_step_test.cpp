// The per-frame system step: the idle rest of still waits, the waits after a voice and the
// Alt+Enter switch.
#include "shell/system_frame_step.h"

#include <gtest/gtest.h>

#include <string>

#include "audio/koe_player.h"
#include "audio/sound_system.h"
#include "base/clocks.h"
#include "base/debug_log.h"
#include "base/key_state.h"
#include "config/gameexe_config.h"
#include "interpreter/flow/proc_state.h"
#include "scene_effects/grp/screen_commands.h"
#include "shell/command_line.h"
#include "shell/frame_driver.h"
#include "shell/window_mode.h"
#include "shell_fixture.h"
#include "support/key_frames.h"
#include "support/scene_builder.h"
#include "support/scene_image.h"

namespace sf {
namespace {

class SystemFrameStepTest : public test::ShellTest {
 protected:
  SystemFrameStepTest() {
    MemStartUp();
    DebugMsgRingInit();
    GameexeSetDefaults();
    ClearSaveStateBlock(LiveStateBlock);
    LiveStateBlock.procState.state = kProcNop;
    KoeEndWaits = {};
    SystemStep = {};
    CommandLineWindowStart = 0;  // a window mode once applied stays as it is
  }
  ~SystemFrameStepTest() override {
    test::ReleaseSceneImage();
    ClearSaveStateBlock(LiveStateBlock);
    KoeEndWaits = {};
    KoeHoldFlag = 0;
    SystemStep = {};
    GameexeSetDefaults();
    Gameexe.early = GameexeEarlyConfig{};
    CommandLineWindowStart = windowStart_;
    DebugMsgRingFree();
  }

  int windowStart_ = CommandLineWindowStart;
};

// A still time wait sleeps until its end when nothing else is due before: the waits after a
// voice wake it at their next step, and a wait without an end of its own sleeps a display frame
// at most. The frame that runs the scene does not rest.
TEST_F(SystemFrameStepTest, AStillWaitSleepsUntilTheNextThingDue) {
  const std::string wait = test::Cmd8(1, 4, 100, 1, 0) + "(" + test::Lit(1000) + ")";
  test::InstallSceneImage(1, wait);
  LiveStateBlock.procState.state = kProcEvent;
  KoeEndWaits = {2, 0, 2, 0};  // no voice ended lately
  RequestFrameWait(0);
  SystemFrameStep();
  EXPECT_EQ(CurrentProcState(), kProcTimeWait);
  EXPECT_EQ(FramePacing.requestedWait, 0);
  SystemFrameStep();
  EXPECT_EQ(FramePacing.requestedWait, 1000);
  WaitClock += 400;
  SystemFrameStep();
  EXPECT_EQ(FramePacing.requestedWait, 600);
  // The music's volume comes back 1500 ms after a voice ended, 100 ms from now.
  KoeEndWaits = {1, WaitClock - 1400, 2, 0};
  SystemFrameStep();
  EXPECT_EQ(FramePacing.requestedWait, 100);
  // An interrupt scene runs in every frame of the wait.
  KoeEndWaits = {2, 0, 2, 0};
  LiveStateBlock.interpreterSwitches[0] = 1;
  InterruptSwitch = 0;
  SystemFrameStep();
  EXPECT_EQ(FramePacing.requestedWait, 16);
  LiveStateBlock.interpreterSwitches[0] = 0;
  InterruptSwitch = 1;
  // A key wait without a time ends only by a key.
  ActiveWaitTimers.timers[kTimeWaitTimer].target = 0;
  SetProcState(kProcTimeWaitKey, nullptr);
  SystemFrameStep();
  EXPECT_EQ(FramePacing.requestedWait, 16);
  RequestFrameWait(0);
  ActiveWaitTimers = {};
}

// The scenario's window hiding serves the display commands of its own frame: the next frame's
// step lifts it before the scenario runs.
TEST_F(SystemFrameStepTest, WindowHidingLastsForTheFrameThatSetIt) {
  const std::string wait = test::Cmd8(1, 4, 100, 1, 0) + "(" + test::Lit(1000) + ")";
  test::InstallSceneImage(1, test::Cmd8(1, 30, 40, 0, 0) + wait);
  LiveStateBlock.procState.state = kProcEvent;
  KoeEndWaits = {2, 0, 2, 0};
  SystemFrameStep();
  EXPECT_EQ(CurrentProcState(), kProcTimeWait);
  EXPECT_EQ(ScreenWindowHideFlag(), 1);
  SystemFrameStep();
  EXPECT_EQ(ScreenWindowHideFlag(), 0);
  RequestFrameWait(0);
  ActiveWaitTimers = {};
}

// After a voice, the music's volume comes back 1500 ms later and the message key wait's voice
// hold ends after "#KOEWAIT_TIME="; a voice that starts again re-arms both.
TEST_F(SystemFrameStepTest, TheWaitsAfterAVoiceEndInTheirTime) {
  Gameexe.program.koeWaitTime = 500;
  KoeHoldFlag = 1;
  WaitClock = 1000;
  SystemFrameStep();
  EXPECT_EQ(KoeEndWaits.volumePhase, 1);
  EXPECT_EQ(KoeEndWaits.keyWaitTime, 1000);
  WaitClock = 1499;
  SystemFrameStep();
  EXPECT_EQ(KoeEndWaits.keyWaitPhase, 1);
  EXPECT_EQ(KoeHoldFlag, 1);
  WaitClock = 1500;
  SystemFrameStep();
  EXPECT_EQ(KoeEndWaits.keyWaitPhase, 2);
  EXPECT_EQ(KoeHoldFlag, 0);
  EXPECT_EQ(KoeEndWaits.volumePhase, 1);
  WaitClock = 2500;
  SystemFrameStep();
  EXPECT_EQ(KoeEndWaits.volumePhase, 2);

  KoeEndWaits = {};  // the voice player arms them when a voice starts
  WaitClock = 3000;
  SystemFrameStep();
  WaitClock = 4499;
  SystemFrameStep();
  EXPECT_EQ(KoeEndWaits.volumePhase, 1);

  // A loaded game's wait clock can lie 2^31 ms and more from the stamps: the waits count the
  // wrapped difference (the sanitizer build stops on an overflow).
  KoeEndWaits = {1, INT32_MIN + 10, 1, INT32_MIN + 10};
  WaitClock = INT32_MAX - 10;
  SystemFrameStep();
  EXPECT_EQ(KoeEndWaits.volumePhase, 1);
  EXPECT_EQ(KoeEndWaits.keyWaitPhase, 1);
  WaitClock = INT32_MIN + 10 + 1500;
  SystemFrameStep();
  EXPECT_EQ(KoeEndWaits.volumePhase, 2);
  EXPECT_EQ(KoeEndWaits.keyWaitPhase, 2);
}

// Alt+Enter switches once per press of the pair; Enter pressed again while Alt stays down switches
// again. Alt keeps Enter from counting as the decide key. Where the screen size leaves a choice,
// the pair asks for the resolution dialog instead of switching.
TEST_F(SystemFrameStepTest, AltEnterSwitchesOncePerPress) {
  session_.Script("1 focus on\n1 keydown 0x12\n1 keydown 0x0D\n3 keyup 0x0D\n4 keydown 0x0D");
  Gameexe.early.d3dEnable = 0;
  TakeScreenSize(640, 480);
  SetWindowMode(1, 1);
  ChooseFirstWindowMode();  // the mode is applied: none pending
  session_.NextPoll();
  test::PlantKeys({{kKeyDecide, test::KeyFrame::kPressed}});
  ASSERT_EQ(KeyState[kKeyDecide].pressedEdge, 1);
  SystemFrameStep();
  EXPECT_EQ(KeyState[kKeyDecide].pressedEdge, 0);
  EXPECT_EQ(Display.pendingWindowMode, 0);
  EXPECT_EQ(Input.keyFullResetRequest, 1);
  ChooseFirstWindowMode();
  session_.NextPoll();
  SystemFrameStep();  // still held: no second switch
  EXPECT_EQ(Display.pendingWindowMode, -1);
  session_.NextPoll();
  SystemFrameStep();  // Enter up, Alt held
  EXPECT_EQ(SystemStep.altEnterEdge, 0);
  session_.NextPoll();
  SystemFrameStep();
  EXPECT_EQ(Display.pendingWindowMode, 1);

  ChooseFirstWindowMode();
  TakeScreenSize(1024, 768);
  SystemStep.altEnterEdge = 0;
  SystemFrameStep();
  EXPECT_EQ(SystemStep.altEnterEdge, 2);
  EXPECT_EQ(Display.pendingWindowMode, -1);  // the dialog opens instead
}

}  // namespace
}  // namespace sf
