#include "interpreter/flow/proc_state.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/clocks.h"
#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/format.h"
#include "base/memory.h"
#include "base/timers.h"
#include "config/gameexe_config.h"
#include "graphics/image_banks.h"
#include "graphics/redraw_map.h"
#include "interpreter/flow/run_script.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/flow/shell_hooks.h"
#include "interpreter/flow/sys_menu_hooks.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/waits/waits.h"
#include "platform/headless/headless.h"
#include "render/render_hooks.h"
#include "shell/engine_hooks.h"
#include "support/blit_reference.h"
#include "support/scene_image.h"
#include "support/seen_files.h"
#include "sysmenu/message_settings.h"
#include "text/msg_windows.h"

namespace sf {
namespace {

ProcParams Block(int base) {
  ProcParams params{};
  for (int i = 0; i < 16; ++i) params.words[i] = base + i;
  return params;
}

const ProcStateRecord& Current() { return LiveStateBlock.procState; }

class ProcStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MemStartUp();
    DebugMsgRingInit();
    platform::headless::Reset();
    ClearSaveStateBlock(LiveStateBlock);
    // The windows' drawing order as the game's start leaves it (a cleared block would repeat
    // priority 0, which debug mode reports).
    for (int window = 0; window < kMsgWinCount; ++window) MsgWinStates[window].priority = window;
    LiveStateBlock.procState.state = kProcEvent;
    InterruptCallActive = InterruptErrorShown = 0;
    InterruptSwitch = 1;
    SpecialCallDeferred = SpecialCallPending = AutoTimerRestart = 0;
    FatalErrorShown = QuitRequestFlag = 0;
    SkipTimeWaits = 0;  // the time waits below must run their time
    WarningImageSequence = {0, 1};
  }
  void TearDown() override {
    InterpreterShell = {};
    InterpreterSysMenu = {};
    ActiveWaitTimers = {};
    // The transitions' set-up and finish ask for a whole-screen redraw.
    if (RedrawRectList.block.handle != 0) MemFree(RedrawRectList.block);
    RedrawRectList = {};
    WipeParams = {};
    BankFreeAll(1);
    test::ReleaseSceneImage();
    DebugModeFlag = 0;
    QuitRequestFlag = 0;
    InterruptCallActive = InterruptErrorShown = 0;
    InterruptSwitch = 1;
    ClearSaveStateBlock(LiveStateBlock);
    DebugMsgRingFree();
    MemReportLeaks();
  }
};

TEST_F(ProcStateTest, TableGivesEachStateItsNameAndModes) {
  struct Row {
    int state;
    const char* name;
    int popupBlocked, specialCallMode, inputPollMode;
  };
  const Row rows[] = {
      {kProcNone, "NONE", 1, 2, 1},
      {kProcNopStartTime, "NOP_STARTTIME", 1, 2, 0},
      {kProcEvent, "EVENT", 0, 2, 0},
      {kProcTimeWait, "TIMEWAIT", 0, 0, 0},
      {kProcMsgKeyWait, "MSGKEYWAIT", 0, 0, 2},
      {kProcSelFlush, "SELFLUSH", 1, 2, 0},
      {kProcSelBtnObj, "SELBTNOBJ", 0, 0, 2},
      {kProcLoad, "LOAD", 1, 2, 1},
      {kProcWaip, "WAIP", 0, 1, 0},
      {kProcBtnSelDesideAnm, "BTNSELDESIDE_ANM", 0, 1, 0},
      {kProcExCallPopStep3, "EXCALL_POP_STEP3", 1, 2, 1},
      {kProcGrpBlinkOld, "GRP_BLINK_OLD", 0, 1, 0},
      {kProcEffectFlush, "EFFECT_FLUSH", 0, 2, 0},
      {kProcMovPlayWait, "MOVPLAYWAIT", 0, 2, 0},
      {kProcHaikeiAnmWait, "HAIKEIANMWAIT", 0, 0, 0},
  };
  for (const Row& row : rows) {
    const ProcStateInfo& info = ProcStateInfoOf(row.state);
    EXPECT_STREQ(info.name, row.name) << row.state;
    EXPECT_EQ(info.popupBlocked, row.popupBlocked) << row.name;
    EXPECT_EQ(info.specialCallMode, row.specialCallMode) << row.name;
    EXPECT_EQ(info.inputPollMode, row.inputPollMode) << row.name;
  }
  // Numbers a loaded file may hold outside the table read the end row.
  for (int state : {-1, kProcStateCount, kProcStateTableEnd}) {
    EXPECT_EQ(ProcStateInfoOf(state).popupBlocked, -1) << state;
    EXPECT_EQ(ProcStateInfoOf(state).inputPollMode, -1) << state;
  }
}

TEST_F(ProcStateTest, PushSetPopRestoresTheBlockAndClearsTheSubStep) {
  const ProcParams eventBlock = Block(100);
  SetProcState(kProcEvent, &eventBlock);
  LiveStateBlock.procState.subStep = 7;
  PushCurrentProcState();
  EXPECT_EQ(Current().subStep, 7);  // pushing leaves the current state as it is

  SetProcState2(5000, 1, kProcTimeWait);
  EXPECT_EQ(Current().state, kProcTimeWait);
  EXPECT_EQ(Current().params.words[0], 5000);
  EXPECT_EQ(Current().params.words[1], 1);
  EXPECT_EQ(Current().subStep, 0);
  LiveStateBlock.procState.subStep = 3;

  PopProcState();
  EXPECT_EQ(Current().state, kProcEvent);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(Current().params.words[i], 100 + i);
  EXPECT_EQ(Current().subStep, 0);
  EXPECT_EQ(LiveStateBlock.procStack.count, 0);
}

TEST_F(ProcStateTest, PoppingAnEmptyStackGivesEvent) {
  const ProcParams block = Block(9);
  SetProcState(kProcSel, &block);
  LiveStateBlock.procState.subStep = 4;
  PopProcState();
  EXPECT_EQ(Current().state, kProcEvent);
  EXPECT_EQ(Current().params.words[0], 0);
  EXPECT_EQ(Current().subStep, 0);
  EXPECT_EQ(LiveStateBlock.procStack.count, 0);
}

TEST_F(ProcStateTest, The33rdPushReportsAndTheCountStays32) {
  DebugModeFlag = 1;
  for (int i = 0; i < kProcStackSize; ++i) {
    const ProcParams block = Block(i);
    PushProcState(kProcTimeWait, &block);
  }
  EXPECT_EQ(LiveStateBlock.procStack.count, 32);
  EXPECT_EQ(DebugMsgRing.count, 0);

  const ProcParams last = Block(500);
  PushProcState(kProcSel, &last);
  EXPECT_EQ(LiveStateBlock.procStack.count, 32);
  EXPECT_EQ(Current().state, kProcSel);  // current, but nothing to return to
  ASSERT_EQ(DebugMsgRing.count, 1);
  // The limit in the formatter's full-width digits.
  char limit[16];
  FormatString(limit, "%!d", 32);
  EXPECT_NE(std::string(DebugMsgRing.entries[0].message.Text()).find(limit), std::string::npos);
  // The top entry is the 32nd push.
  PopProcState();
  EXPECT_EQ(Current().params.words[0], 31);
}

TEST_F(ProcStateTest, ACountFromALoadedFileNeverLetsAPushWriteOutsideTheStack) {
  for (int count : {kProcStackSize + 1, 1000000, -5}) {
    LiveStateBlock.procStack.count = count;
    const ProcParams before = LiveStateBlock.procState.params;
    PushProcState(kProcTimeWait, nullptr);
    EXPECT_EQ(LiveStateBlock.procStack.count, count);
    // The record behind the stack is untouched.
    EXPECT_EQ(LiveStateBlock.interpContext.scene, 0);
    EXPECT_EQ(LiveStateBlock.procState.params.words[0], before.words[0]);
    PopProcState();
    EXPECT_EQ(Current().state, kProcEvent);
    EXPECT_EQ(LiveStateBlock.procStack.count, 0);
  }
}

TEST_F(ProcStateTest, PopExReleasesADeferredCallAndRestartsTheAutoTimer) {
  PushProcState(kProcMsgKeyWait, nullptr);
  SetProcState(kProcMsgDispWait, nullptr);
  SpecialCallDeferred = 1;
  PopProcStateEx();
  EXPECT_EQ(Current().state, kProcMsgKeyWait);
  EXPECT_EQ(SpecialCallDeferred, 0);
  EXPECT_EQ(SpecialCallPending, 1);
  EXPECT_EQ(AutoTimerRestart, 1);

  // Back to EVENT nothing restarts.
  AutoTimerRestart = 0;
  SpecialCallPending = 0;
  PopProcStateEx();
  EXPECT_EQ(Current().state, kProcEvent);
  EXPECT_EQ(AutoTimerRestart, 0);
  EXPECT_EQ(SpecialCallPending, 0);
}

TEST_F(ProcStateTest, DispAndTheWipeSetUpMoveOnlyAfterTheFrameIsRendered) {
  // The render clears the clock advances; the state after the frame shows it ran before the pop.
  PushProcState(kProcEvent, nullptr);
  SetProcState(kProcDisp, nullptr);
  AnimClockCompanion = 16;
  StepProcState();
  EXPECT_EQ(AnimClockCompanion, 0);
  EXPECT_EQ(Current().state, kProcEvent);

  SetProcState(kProcWaipReady, nullptr);
  StepProcState();
  EXPECT_EQ(Current().state, kProcWaipDisp);
  StepProcState();
  EXPECT_EQ(Current().state, kProcWaipStart);
  StepProcState();
  EXPECT_EQ(Current().state, kProcWaip);
}

TEST_F(ProcStateTest, NopFramesRunNoScenarioAndPopAtOnce) {
  PushProcState(kProcEvent, nullptr);
  SetProcState(kProcNop, nullptr);
  StepProcState();
  EXPECT_EQ(Current().state, kProcEvent);
}

TEST_F(ProcStateTest, AStateWithoutAStepShowsItsBoxEveryFrame) {
  for (int state : {0, int{kProcSePlayWait}, int{kProcKoeFadeWait}, 1234}) {
    platform::headless::Reset();
    SetProcState(state, nullptr);
    StepProcState();
    StepProcState();
    const auto& boxes = platform::headless::MessageBoxes();
    ASSERT_EQ(boxes.size(), 2u) << state;
    EXPECT_EQ(boxes[0].captionSjis, "\x83G\x83\x89\x81[");  // "エラー"
    EXPECT_EQ(Current().state, state);
  }
}

TEST_F(ProcStateTest, AnInterruptCallThatNeverReturnsShowsItsBoxOnceAndStopsTheScene) {
  DebugModeFlag = 1;
  // The interrupt scene runs one separator, then the program quits under it: it leaves the
  // event loop without its interrupt return.
  test::SceneFolder scenes;
  scenes.WriteData(11, test::SeenFileBuilder().Bytecode(",,,,").Build());
  BuildSeenLocationTable();
  test::InstallSceneImage(10, ",,,,");
  LiveStateBlock.interpreterSwitches[0] = 1;
  LiveStateBlock.interpreterSwitches[1] = 11;
  QuitRequestFlag = 1;

  // A NOP frame starts no interrupt call. The wait lasts through the test.
  ActiveWaitTimers.timers[kTimeWaitTimer] = {WaitClock, 60000, 0};
  PushProcState(kProcTimeWait, nullptr);
  SetProcState(kProcNop, nullptr);
  StepProcState();
  EXPECT_TRUE(platform::headless::MessageBoxes().empty());
  EXPECT_EQ(Current().state, kProcTimeWait);

  StepProcState();
  const auto& boxes = platform::headless::MessageBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].textSjis, "Gvyk_event_loop_out_mod = 10005");
  EXPECT_EQ(LiveSceneRecord.stop, 1);
  EXPECT_EQ(InterruptCallActive, 0);
  EXPECT_EQ(Current().state, kProcTimeWait);  // the interrupted wait is current again

  StepProcState();
  EXPECT_EQ(platform::headless::MessageBoxes().size(), 2u);
  ReleaseSceneData(LiveStateBlock.interpContext, LiveSceneRecord);
  GameexeRebuild(Gameexe.program);
}

const uint32_t kFrame[8] = {1, 2, 3, 4, 5, 6, 7, 8};
const uint32_t* TestFrameBuffer(int* width, int* height) {
  *width = 4;
  *height = 2;
  return kFrame;
}

TEST_F(ProcStateTest, TheExCallStepsRunOnePerFrameAndKeepThePresentedFrame) {
  test::EnsureBlendTables();
  InterpreterShell.frameBuffer = TestFrameBuffer;
  InstallInterpreterSysMenuHooks();
  // A sequence is pushed later steps first; each step pops to the next.
  PushProcState(kProcEvent, nullptr);
  PushProcState(kProcExCallPushStep3, nullptr);
  PushProcState(kProcExCallPushStep2, nullptr);
  SetProcState(kProcExCallPushStep1, nullptr);
  const int expected[] = {kProcExCallPushStep2, kProcExCallPushStep3, kProcEvent};
  for (int state : expected) {
    StepProcState();
    EXPECT_EQ(Current().state, state);
  }
  ASSERT_NE(ImageBank[1].block.handle, 0u);
  EXPECT_EQ(ImageBank[1].width, 4);
  EXPECT_EQ(ImageBank[1].height, 2);
  EXPECT_EQ(std::memcmp(ImageBank[1].Pixels(), kFrame, sizeof kFrame), 0);
  // The instant transition put the frame on the screen bank at once.
  ASSERT_NE(ImageBank[0].block.handle, 0u);
  EXPECT_EQ(std::memcmp(ImageBank[0].Pixels(), kFrame, 4), 0);
  // The window-background sample shows the frame in its middle; the return would free it.
  ASSERT_EQ(WindowBackSample.width, kWindowBackSampleWidth);
  EXPECT_EQ(WindowBackSample.block.As<uint32_t>()[49 * kWindowBackSampleWidth + 148], kFrame[0]);
  WindowBackSampleFree();

  // The return takes the called scenario's last frame into bank 31 and runs the return's
  // transition from it, which commits nothing.
  PushProcState(kProcEvent, nullptr);
  SetProcState1(3, kProcExCallPopStep1);
  StepProcState();
  EXPECT_EQ(Current().state, kProcWaipReady);
  EXPECT_EQ(WipeParams.noCommit, 1);
  EXPECT_EQ(WipeParams.dstBank, 31);
  ASSERT_NE(ImageBank[31].block.handle, 0u);
  EXPECT_EQ(std::memcmp(ImageBank[31].Pixels(), kFrame, sizeof kFrame), 0);
  WipeParams = {};
}

}  // namespace
}  // namespace sf
