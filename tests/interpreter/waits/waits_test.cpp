#include "interpreter/waits/waits.h"

#include <gtest/gtest.h>

#include "base/clocks.h"
#include "base/debug_log.h"
#include "base/key_state.h"
#include "base/memory.h"
#include "base/system_save_record.h"
#include "base/timers.h"
#include "config/gameexe_config.h"
#include "interpreter/flow/far_call.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/vars/int_var_banks.h"
#include "interpreter/waits/msg_key_wait.h"
#include "platform/input.h"
#include "support/headless_session.h"
#include "support/key_frames.h"
#include "text/msg_windows.h"
#include "text/text_resources.h"

namespace sf {
namespace {

constexpr int kSystemMenuCall = 3;

// Whether a special call started since the last look; it is left again at once. No call scene
// is configured, so the call's scene is refused and the interpreter stays where it was.
bool TakeStartedCall() {
  if (SpecialCallActive == 0) return false;
  LeaveSpecialCall();
  SpecialCallCode = 0;
  LiveSceneRecord.stop = 0;
  return true;
}

class WaitsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MemStartUp();
    DebugMsgRingInit();
    ClearSaveStateBlock(LiveStateBlock);
    LiveStateBlock.procState.state = kProcEvent;
    LiveStateBlock.skipAllowed = LiveStateBlock.skipEnabled = LiveStateBlock.ctrlSkipEnabled = 1;
    ResetInput();
    BuildKeyIndexMap();
    ActiveWaitTimers = {};
    SkipSwitches = {};
    SystemSave.clickSkipsDim = SystemSave.noDimAnimation = 0;
    MessageSpeedMode = 0;
    SystemSave.skipUnread = SystemSave.autoMode = SystemSave.wheelDownReads = 0;
    SystemSave.autoReadSkip = 0;
    SpecialCallDeferred = SpecialCallPending = PopupDeferred = PopupFromLastFrame = 0;
    WaitEndedThisFrame = SkipTimeWaits = SkipTextWait = 0;
    MsgKeyPhase = MsgWinUiMode = 0;
    CursorAreaPress = kNoCursorAreaPress;
    CursorAreaAtMouse = -1;
    LiveSceneRecord.stop = 0;
  }
  void TearDown() override {
    ResetInput();
    SkipSwitches = {};
    SystemSave.clickSkipsDim = SystemSave.noDimAnimation = 0;
    MessageSpeedMode = 0;
    SystemSave.skipUnread = SystemSave.autoMode = SystemSave.wheelDownReads = 0;
    SystemSave.autoReadSkip = 0;
    ActiveWaitTimers = {};
    SpecialCallDeferred = SpecialCallPending = PopupDeferred = 0;
    PendingSpecialCall = -1;
    LiveSceneRecord.stop = 0;
    ClearSaveStateBlock(LiveStateBlock);
    // The skip flags outlive the test: recompute them from the cleared switches so that no
    // later wait ends at once.
    MsgNoWaitOnce = 0;
    UpdateSkipFlags();
    DebugMsgRingFree();
    MemReportLeaks();
  }

  // A wait entered from EVENT, with wait timer `timer` running for `ms`.
  static void EnterWait(int state, WaitTimerId timer = kTimeWaitTimer, int ms = 0) {
    ActiveWaitTimers.timers[timer] = {WaitClock, ms, 0};
    PushCurrentProcState();
    SetProcState(state, nullptr);
  }
  static void Latch(int record) { test::PlantKeys({{record, test::KeyFrame::kReleaseLatched}}); }
  static void Release(int record) { test::PlantKeys({{record, test::KeyFrame::kReleased}}); }
  static int State() { return CurrentProcState(); }
  static int32_t Sr() { return LiveStateBlock.localVars.storeRegister; }
};

TEST_F(WaitsTest, TimeWaitEndsUnderSkipAndTheDontJumpFormRunsItsTime) {
  EnterWait(kProcTimeWait, kTimeWaitTimer, 500);
  SkipTimeWaits = 1;
  StepTimeWait(1);
  EXPECT_EQ(State(), kProcEvent);
  EXPECT_EQ(WaitEndedThisFrame, 1);

  EnterWait(kProcDontJumpTimeWait, kTimeWaitTimer, 500);
  WaitClock += 499;
  StepTimeWait(0);
  EXPECT_EQ(State(), kProcDontJumpTimeWait);
  WaitClock += 1;
  StepTimeWait(0);
  EXPECT_EQ(State(), kProcEvent);
}

TEST_F(WaitsTest, TimeKeyWaitEndsByTimeOrLatchWithItsResult) {
  struct Case {
    int target;
    int waitedMs;
    int latch;  // record with its release latched, -1 none
    int state;  // after the step
    int sr;
  };
  const Case cases[] = {
      {0, 100000, -1, kProcTimeWaitKey, 99},  // target 0 never times out
      {0, 0, kKeyDecide, kProcEvent, 1},
      {0, 0, kKeyCancel, kProcEvent, -1},
      {300, 299, -1, kProcTimeWaitKey, 99},
      {300, 300, kKeyDecide, kProcEvent, 0},  // the time-out comes first
  };
  for (const Case& c : cases) {
    ResetInput();
    LiveStateBlock.localVars.storeRegister = 99;
    EnterWait(kProcTimeWaitKey, kTimeWaitTimer, c.target);
    WaitClock += c.waitedMs;
    if (c.latch >= 0) Latch(c.latch);
    StepTimeKeyWait(1);
    EXPECT_EQ(State(), c.state) << c.target << " " << c.waitedMs << " " << c.latch;
    EXPECT_EQ(Sr(), c.sr) << c.target << " " << c.waitedMs << " " << c.latch;
    if (State() != kProcEvent) PopProcState();
  }
}

TEST_F(WaitsTest, OnlyAWaitEndedByEnterHidesTheCursor) {
  PlaceGameCursor(40, 50);
  EnterWait(kProcTimeWaitKey);
  test::PlantKeys({{kKeyDecide, test::KeyFrame::kReleased},
                   {kKeyVirtual + platform::kVkLButton, test::KeyFrame::kReleased}});
  StepTimeKeyWait(0);
  EXPECT_EQ(Input.cursorHideMark, 0);

  EnterWait(kProcTimeWaitKey);
  // Enter decides: both its own record and the decide record are released.
  test::PlantKeys({{kKeyDecide, test::KeyFrame::kReleased},
                   {kKeyVirtual + platform::kVkReturn, test::KeyFrame::kReleased}});
  StepTimeKeyWait(0);
  EXPECT_EQ(Input.cursorHideMark, 1);
  EXPECT_EQ(Input.cursorHideX, 40);
  EXPECT_EQ(Input.cursorHideY, 50);
}

TEST_F(WaitsTest, MouseWaitWritesThePositionAndTheButton) {
  PlaceGameCursor(123, 45);
  EnterWait(kProcMouseWaitTime, kMouseWaitTimer, 1000);
  LiveStateBlock.procState.params.words[0] = kVarBankA;
  LiveStateBlock.procState.params.words[1] = 3;
  LiveStateBlock.procState.params.words[2] = kVarBankA + 1;
  LiveStateBlock.procState.params.words[3] = 4;
  StepMouseTimeWait();
  EXPECT_EQ(State(), kProcMouseWaitTime);
  Release(kKeyCancel);
  StepMouseTimeWait();
  EXPECT_EQ(State(), kProcEvent);
  EXPECT_EQ(Sr(), -1);
  EXPECT_EQ(LiveLocalVars().intBanks[0][3], 123);
  EXPECT_EQ(LiveLocalVars().intBanks[1][4], 45);
}

TEST_F(WaitsTest, ACursorAreaDecidesOnlyWhenPressAndReleaseMeet) {
  EnterWait(kProcCursorAreaWait);
  // Pressed over area 2, released over area 3: no decision, the keys are reset.
  CursorAreaAtMouse = 2;
  test::PlantKeys({{kKeyDecide, test::KeyFrame::kHeld}});
  StepCursorAreaWait();
  CursorAreaAtMouse = 3;
  Release(kKeyDecide);
  StepCursorAreaWait();
  EXPECT_EQ(State(), kProcCursorAreaWait);
  EXPECT_EQ(Input.keyFullResetRequest, 1);

  test::PlantKeys({{kKeyDecide, test::KeyFrame::kHeld}});
  StepCursorAreaWait();
  Release(kKeyDecide);
  StepCursorAreaWait();
  EXPECT_EQ(State(), kProcEvent);
  EXPECT_EQ(Sr(), 3);
}

TEST_F(WaitsTest, SkipFlagsFollowTheSwitchesAndTheReadState) {
  struct Case {
    int readJumpUse;
    int readState;
    int skipUnread;
    int readSkipMode;
    int ctrlSkip;
    int active;
  };
  const Case cases[] = {
      {1, 2, 0, 1, 0, 1}, {1, 1, 0, 1, 0, 0},  // rule 1: only text already read
      {2, 0, 1, 1, 0, 1}, {2, 0, 0, 1, 0, 0},  // rule 2: unread text when the player allows
      {0, 0, 0, 1, 0, 1}, {0, 0, 0, 0, 0, 0},  // no rule: the skip switch alone
      {1, 0, 0, 0, 2, 1},                      // Ctrl skip needs no read text
  };
  for (const Case& c : cases) {
    Gameexe.program.readJumpSystemUse = c.readJumpUse;
    LiveStateBlock.readTextState = c.readState;
    SystemSave.skipUnread = c.skipUnread;
    SkipSwitches.readSkipMode = c.readSkipMode;
    SkipSwitches.ctrlSkip = c.ctrlSkip;
    UpdateSkipFlags();
    const int* flags[] = {&SkipActive,    &SkipFastText,   &SkipButtonAnim, &SkipKeyWaits,
                          &SkipTimeWaits, &SkipSoundWaits, &SkipAnimWaits,  &SkipTransitions,
                          &SkipUiAnim,    &SkipTextWait};
    for (const int* flag : flags) {
      EXPECT_EQ(*flag, c.active) << c.readJumpUse << " " << c.readState << " " << c.skipUnread
                                 << " " << c.readSkipMode << " " << c.ctrlSkip;
    }
  }
  Gameexe.program.readJumpSystemUse = 1;
  LiveStateBlock.readTextState = 2;
  SkipSwitches.readSkipMode = 1;
  SkipSwitches.ctrlSkip = 0;

  // Forbidden or disallowed read skip is off; Shift keeps transitions; a choice keeps its text.
  LiveStateBlock.readSkipForbidden = 1;
  UpdateSkipFlags();
  EXPECT_EQ(SkipActive, 0);
  LiveStateBlock.readSkipForbidden = 0;
  TakeModifierKeys(0, 1);
  LiveStateBlock.procState.state = kProcSel;
  UpdateSkipFlags();
  EXPECT_EQ(SkipActive, 1);
  EXPECT_EQ(SkipTransitions, 0);
  EXPECT_EQ(SkipFastText, 0);

  // The click after a message key skips the text wait without read skip, and the transition
  // too once the player asked for that.
  SkipSwitches.readSkipMode = 0;
  MsgKeyPhase = 2;
  UpdateSkipFlags();
  EXPECT_EQ(ClickSkipTransition, 0);
  EXPECT_EQ(SkipUiAnim, 1);
  EXPECT_EQ(SkipTextWait, 1);
  EXPECT_EQ(SkipTimeWaits, 0);
  SystemSave.clickSkipsDim = 1;
  UpdateSkipFlags();
  EXPECT_EQ(ClickSkipTransition, 1);
}

TEST_F(WaitsTest, ThePlayersInstantTransitionsNeedTheScenariosSwitchToo) {
  struct Case {
    int noDimAnimation, instantSwitch, skips;
  } cases[] = {{0, 1, 0}, {1, 0, 0}, {1, 1, 1}};
  for (const Case& c : cases) {
    SystemSave.noDimAnimation = c.noDimAnimation;
    SkipSwitches.instantTransition = c.instantSwitch;
    UpdateSkipFlags();
    EXPECT_EQ(SkipTransitions, c.skips) << c.noDimAnimation << " " << c.instantSwitch;
  }
}

TEST_F(WaitsTest, HeldInputStopsReadSkip) {
  SkipSwitches.readSkipMode = 1;
  CancelReadSkipOnInput();
  EXPECT_EQ(SkipSwitches.readSkipMode, 1);
  test::PlantKeys({{kKeyPageDown, test::KeyFrame::kHeld}});
  CancelReadSkipOnInput();
  EXPECT_EQ(SkipSwitches.readSkipMode, 0);
  EXPECT_EQ(SkipStopMark, 1);
}

TEST_F(WaitsTest, ACallStartsAtOnceAtTheEndOfTheWaitOrOnlyInEvent) {
  PendingSpecialCall = kSystemMenuCall;
  // Mode 0: at once.
  EnterWait(kProcTimeWait);
  RequestSpecialCall();
  EXPECT_TRUE(TakeStartedCall());

  // Mode 1: when the wait ends; the frame after the end skips the state step and starts it.
  LiveStateBlock.procStack.count = 0;
  LiveStateBlock.procState.state = kProcEvent;
  EnterWait(kProcWaip);
  RequestSpecialCall();
  EXPECT_FALSE(TakeStartedCall());
  EXPECT_EQ(SpecialCallDeferred, 1);
  EndWait(1, 0);
  EXPECT_EQ(SpecialCallPending, 1);
  StepSpecialCallTriggers();
  EXPECT_EQ(SpecialCallPending, 2);
  EXPECT_FALSE(TakeStartedCall());
  StepSpecialCallTriggers();
  EXPECT_EQ(SpecialCallPending, 0);
  EXPECT_TRUE(TakeStartedCall());

  // Mode 2: only in EVENT.
  PendingSpecialCall = kSystemMenuCall;
  LiveStateBlock.procState.state = kProcSelFlush;
  RequestSpecialCall();
  EXPECT_FALSE(TakeStartedCall());
  EXPECT_EQ(SpecialCallDeferred, 0);
  LiveStateBlock.procState.state = kProcEvent;
  RequestSpecialCall();
  EXPECT_TRUE(TakeStartedCall());
}

TEST_F(WaitsTest, TheRightClickPopupWaitsForAQuietFrame) {
  LiveStateBlock.specialCallTrigger = 1;
  Gameexe.program.cancelCallMod = 1;
  Release(kKeyCancel);
  // A wait that ended in this frame holds the popup back; NOP puts it off to the next frame.
  WaitEndedThisFrame = 1;
  StepSpecialCallTriggers();
  EXPECT_FALSE(TakeStartedCall());
  EXPECT_EQ(WaitEndedThisFrame, 0);
  LiveStateBlock.procState.state = kProcNop;
  StepSpecialCallTriggers();
  EXPECT_EQ(PopupFromLastFrame, 1);
  test::PlantKeys({});
  // In a text-display wait it is only noted; in EVENT the cancel call takes the popup's place.
  LiveStateBlock.procState.state = kProcMsgDispWait;
  int deferred = 0;
  TryRightClickPopup(1, &deferred);
  EXPECT_EQ(PopupDeferred, 1);
  EXPECT_FALSE(TakeStartedCall());
  LiveStateBlock.procState.state = kProcEvent;
  StepSpecialCallTriggers();
  EXPECT_EQ(PendingSpecialCall, 0);
  EXPECT_TRUE(TakeStartedCall());
  // A held decide key keeps the popup away.
  PopupFromLastFrame = 1;
  test::PlantKeys({{kKeyDecide, test::KeyFrame::kHeld}});
  StepSpecialCallTriggers();
  EXPECT_FALSE(TakeStartedCall());
  Gameexe.program.cancelCallMod = 0;
}

TEST_F(WaitsTest, HeldDirectionKeysSpeedTheCursorUpFrom4To16Pixels) {
  test::HeadlessSession session;
  LiveStateBlock.mouseMove = 1;
  platform::SetCursorPosition(100, 100);
  test::PlantKeys({{kKeyRight, test::KeyFrame::kHeld}});
  int steps[5] = {};
  for (int& step : steps) {
    WaitClock += 60;
    const int before = platform::GetCursorPosition().x;
    MoveCursorByKeys();
    step = platform::GetCursorPosition().x - before;
  }
  EXPECT_EQ(steps[0], 4);
  EXPECT_EQ(steps[2], 4);
  EXPECT_EQ(steps[3], 16);
  EXPECT_EQ(steps[4], 16);
  // Letting go starts again from the slowest step.
  test::PlantKeys({});
  WaitClock += 60;
  MoveCursorByKeys();
  test::PlantKeys({{kKeyRight, test::KeyFrame::kHeld}});
  WaitClock += 60;
  const int before = platform::GetCursorPosition().x;
  MoveCursorByKeys();
  EXPECT_EQ(platform::GetCursorPosition().x - before, 4);
  LiveStateBlock.mouseMove = 0;
  MoveCursorByKeys();
}

TEST_F(WaitsTest, KeyStatesGoIntoTheBankAsFarAsItReaches) {
  Latch(kKeyDecide);
  StoreKeyInputToBank(kVarBankA, 1990, 0);
  EXPECT_EQ(LiveLocalVars().intBanks[0][1995], 2);
  EXPECT_EQ(LiveLocalVars().intBanks[0][1999], 0);
  LiveLocalVars().intBanks[0][0] = 7;
  StoreKeyInputToBank(kVarBankA, -5, 0);  // would write before the bank
  StoreKeyInputToBank(kVarBankL, 0, 0);
  EXPECT_EQ(LiveLocalVars().intBanks[0][0], 7);
  EXPECT_EQ(LiveStateBlock.bankL[5], 0);
}

}  // namespace
}  // namespace sf
