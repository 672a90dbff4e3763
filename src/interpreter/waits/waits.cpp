#include "interpreter/waits/waits.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "audio/movie.h"
#include "base/clocks.h"
#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/format.h"
#include "base/key_state.h"
#include "base/system_save_record.h"
#include "base/timers.h"
#include "config/gameexe_config.h"
#include "interpreter/flow/debugger_hooks.h"
#include "interpreter/flow/far_call.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/flow/sys_menu_hooks.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/vars/int_var_banks.h"
#include "interpreter/waits/msg_key_wait.h"
#include "platform/input.h"
#include "platform/window.h"
#include "text/msg_windows.h"
#include "text/text_resources.h"

namespace sf {

int SpecialCallDeferred = 0;
int SpecialCallPending = 0;
int PopupDeferred = 0;
int SkipInputsChanged = 1;
int PopupFromLastFrame = 0;
int WaitEndedThisFrame = 0;
int SkipStopMark = 0;
int WindowMenuCallRequest = -1;
int RightClickRequest = 0;
int PopupArgument = 0;

int SkipActive = 0;
int SkipFastText = 0;
int ClickSkipTransition = 0;
int SkipTransitions = 0;
int SkipUiAnim = 0;
int SkipButtonAnim = 0;
int SkipKeyWaits = 0;
int SkipTimeWaits = 0;
int SkipSoundWaits = 0;
int SkipAnimWaits = 0;
int SkipTextWait = 0;

SkipSwitchState SkipSwitches;
int CursorAreaAtMouse = -1;
int CursorAreaPress = kNoCursorAreaPress;

namespace {

constexpr char kChoiceResultHeadline[] = "\x91\x49\x91\xf0\x8c\x8b\x89\xca";  // "選択結果"
constexpr char kChoiceResultText[] = "= %d";

int32_t Word(int n) { return LiveStateBlock.procState.params.words[n]; }
int32_t& StoreRegister() { return LiveStateBlock.localVars.storeRegister; }

bool DecideLatched() { return KeyState[kKeyDecide].releasedLatch != 0; }
bool CancelLatched() { return KeyState[kKeyCancel].releasedLatch != 0; }
bool DecideReleased() { return KeyState[kKeyDecide].releasedEdge != 0; }
bool CancelReleased() { return KeyState[kKeyCancel].releasedEdge != 0; }

// Advances a wait timer and tells whether its target is reached (unsigned, as the clock wraps).
bool WaitTimerDone(WaitTimerId id) {
  WaitTimer& timer = ActiveWaitTimers.timers[id];
  AdvanceWaitTimer(timer);
  return static_cast<uint32_t>(timer.elapsed) >= static_cast<uint32_t>(timer.target);
}

// Whether the count wait's timer of set A or B reached its target; a number outside the table
// reads as reached.
bool CountTimerReached(int set) {
  const int timer = CountWait.timer[set];
  if (timer < 0 || timer >= kTimerCount) return true;
  return LiveTimerTable.sets[set][timer].value >= CountWait.target[set];
}

// A key wait that the decide or cancel latch ends, with 1 or -1.
bool EndByLatch() {
  if (DecideLatched()) {
    StoreRegister() = 1;
  } else if (CancelLatched()) {
    StoreRegister() = -1;
  } else {
    return false;
  }
  EndWait(1, 1);
  return true;
}

void StepCountKeyWaitOf(int set) {
  if (!CountTimerReached(set)) {
    EndByLatch();
    return;
  }
  StoreRegister() = 0;
  EndWait(1, 0);
}

// MOUSEWAIT and MOUSEWAITTIME write the mouse position into the variables of words 0 to 3.
void WriteMousePosition() {
  LocalVarArea& area = LiveLocalVars();
  WriteIntVar(area, Input.gameMouseX, Word(1), Word(0));
  WriteIntVar(area, Input.gameMouseY, Word(3), Word(2));
}

bool EndMouseWaitByButton() {
  if (!DecideReleased() && !CancelReleased()) return false;
  WriteMousePosition();
  StoreRegister() = DecideReleased() ? 1 : -1;
  EndWait(1, 1);
  return true;
}

bool ReadSkipOn() {
  const SaveStateBlock& b = LiveStateBlock;
  if (b.skipAllowed == 0 || b.readSkipForbidden != 0) return false;
  if (!ReadSkipAllowedByText()) return false;
  return b.skipEnabled != 0 && b.ctrlSkipEnabled != 0 && SkipSwitches.readSkipMode != 0;
}

bool SpecialCallBlocked() {
  return SpecialCallActive != 0 || IsAnyEditBoxOpenFromInterpreter() != 0 ||
         MovieRunState.playing != 0;
}

void StartPendingSpecialCall() {
  StartCancelOrSystemCall(LiveStateBlock.interpContext, LiveSceneRecord);
}

// A pending call of the trigger or the window menu: a system call, or the cancel call or the
// popup in place of the right-click popup.
void TakePendingCall(int useCall) {
  if (PendingSpecialCall >= 1 && PendingSpecialCall <= 3) {
    RequestSpecialCall();
  } else if (PendingSpecialCall == 0) {
    if (useCall != 0) {
      RequestSpecialCallFromPopup();
    } else {
      SysComShowPopupFromInterpreter(PopupArgument);
    }
  }
}

// The cursor-key motion: its speed level with the step in pixels, the time of the last move and
// the runs of moves at least 30, 40, 50 and 60 ms apart.
struct CursorKeyMotion {
  int level = 0;
  int step = 4;
  uint32_t lastMove = 0;
  int runs[4] = {};
};
CursorKeyMotion cursorMotion;

void ResetCursorMotionSpeed() {
  cursorMotion.level = 0;
  cursorMotion.step = 4;
  for (int& run : cursorMotion.runs) run = 0;
}

// Three moves in a row at least 60 ms apart give the top speed; 50, 40 and 30 ms the lower ones.
void RaiseCursorMotionSpeed() {
  constexpr int kSteps[4] = {6, 8, 12, 16};
  for (int level = 4; level >= 1; --level) {
    if (cursorMotion.level < level && cursorMotion.runs[level - 1] >= 3) {
      cursorMotion.level = level;
      cursorMotion.step = kSteps[level - 1];
      return;
    }
  }
}

}  // namespace

int KeptReadJumpMode(int mode) {
  if (mode == 0) return 0;
  const SaveStateBlock& b = LiveStateBlock;
  return b.skipAllowed != 0 && b.readSkipForbidden == 0 && ReadSkipAllowedByText() ? mode : 2;
}

bool ReadSkipAllowedByText() {
  const int readState = LiveStateBlock.readTextState;
  switch (Gameexe.program.readJumpSystemUse) {
    case 1:
      return readState == 2;
    case 2:
      return readState == 2 || SystemSave.skipUnread != 0;
    default:
      return true;
  }
}

void MarkCursorHideOnKey() {
  if (KeyState[kKeyVirtual + platform::kVkReturn].releasedEdge == 0) return;
  MarkCursorHideHere();
}

void EndWait(int pop, int noteCursor) {
  MsgKeyPhase = 0;
  MsgWinOpenWait = 1;
  MsgNoWaitOnce = 0;
  SkipInputsChanged = 1;
  WaitEndedThisFrame = 1;
  MsgPageCharCount = 0;
  AutoModeHold = 0;
  if (pop != 0) PopProcStateEx();
  if (noteCursor != 0) MarkCursorHideOnKey();
}

void StepMsgDispWait() {
  if (SkipTextWait != 0 || WaitTimerDone(kMessageDisplayTimer)) PopProcStateEx();
}

void StepTimeWait(int jumpable) {
  if ((jumpable != 0 && SkipTimeWaits != 0) || WaitTimerDone(kTimeWaitTimer)) EndWait(1, 0);
}

void StepCountWait() {
  if (DebugModeFlag != 0)
    TellDebugger(InterpreterDebugger.noteCountInfoUse, CountWait.timer[kWaitClockSet]);
  if (CountTimerReached(kWaitClockSet)) EndWait(1, 0);
}

void StepExCountWait() {
  if (DebugModeFlag != 0)
    TellDebugger(InterpreterDebugger.noteExCountInfoUse, CountWait.timer[kAnimClockSet]);
  if (CountTimerReached(kAnimClockSet)) EndWait(1, 0);
}

void StepTimeKeyWait(int jumpable) {
  if (jumpable != 0 && SkipTimeWaits != 0) {
    StoreRegister() = 0;
    EndWait(1, 0);
    return;
  }
  // A target of 0 waits for a key only.
  const bool timedOut = WaitTimerDone(kTimeWaitTimer);
  if (ActiveWaitTimers.timers[kTimeWaitTimer].target > 0 && timedOut) {
    StoreRegister() = 0;
    EndWait(1, 0);
    return;
  }
  EndByLatch();
}

void StepCountKeyWait() { StepCountKeyWaitOf(kWaitClockSet); }

void StepExCountKeyWait() { StepCountKeyWaitOf(kAnimClockSet); }

void StepMouseWait() { EndMouseWaitByButton(); }

void StepMouseTimeWait() {
  if (!WaitTimerDone(kMouseWaitTimer)) {
    EndMouseWaitByButton();
    return;
  }
  WriteMousePosition();
  StoreRegister() = 0;
  EndWait(1, 0);
}

void StepCursorAreaWait() {
  const int area = CursorAreaAtMouse < -1 ? 0 : CursorAreaAtMouse;
  if (KeyState[kKeyDecide].held != 0) {
    if (CursorAreaPress == kNoCursorAreaPress) CursorAreaPress = area;
    return;
  }
  if (!DecideReleased()) {
    CursorAreaPress = kNoCursorAreaPress;
    return;
  }
  // The press and the release must fall on the same area.
  if (area >= 0 && area == CursorAreaPress) {
    StoreRegister() = area;
    if (InterruptCallActive == 0) {
      FormatString(SharedTextBuffer, kChoiceResultText, area);
      DebugMsgReport(kChoiceResultHeadline, SharedTextBuffer, kDebugMsgNote, kDebugMsgChoice);
    }
    EndWait(1, 1);
    return;
  }
  RequestKeyReset();
  CursorAreaPress = kNoCursorAreaPress;
}

// Stores a flag only when it changes: the flags are worked out after every interpreter step and
// seldom change between two steps.
inline void SetSkipFlag(int& flag, bool on) {
  const int value = on ? 1 : 0;
  if (flag != value) flag = value;
}

void UpdateSkipFlags() {
  SkipInputsChanged = 0;
  const SkipSwitchState& s = SkipSwitches;
  const bool clickCandidate =
      LiveStateBlock.skipAllowed != 0 && LiveStateBlock.ctrlSkipEnabled != 0 && MsgKeyPhase == 2;
  const bool active = s.ctrlSkip != 0 || ReadSkipOn();
  const bool deferred = SpecialCallDeferred != 0 || PopupDeferred != 0;
  SetSkipFlag(SkipActive, active);
  if (InterruptCallActive == 0) {
    const auto notChoosing = [] {
      const int state = CurrentProcState();
      return state != kProcSel && state != kProcSelBtnObj;
    };
    SetSkipFlag(SkipFastText, active && MsgWinUiMode == 0 && notChoosing());
  }
  SetSkipFlag(ClickSkipTransition,
              clickCandidate && SystemSave.clickSkipsDim != 0 && s.clickSkip != 0);
  // Shift keeps the transitions running while skipping.
  const bool transitions = (active && Input.shiftDown == 0) || SpecialCallDeferred != 0 ||
                           (SystemSave.noDimAnimation == 1 && s.instantTransition == 1);
  SetSkipFlag(SkipTransitions, transitions);
  SetSkipFlag(SkipUiAnim, transitions || deferred || clickCandidate);
  SetSkipFlag(SkipButtonAnim, active);
  SetSkipFlag(SkipKeyWaits, active);
  SetSkipFlag(SkipTimeWaits, active);
  SetSkipFlag(SkipSoundWaits, active);
  SetSkipFlag(SkipAnimWaits, active);
  SetSkipFlag(SkipTextWait, active || deferred || MsgNoWaitOnce == 1 || MsgNoWaitHold == 1 ||
                                (clickCandidate && (s.msgTextMode == 0 || s.msgInstant == 1)) ||
                                (MessageSpeedMode != 0 && s.msgTextMode == 0));
}

void CheckSkipFlagsCurrent() {
#ifndef NDEBUG
  int* const flags[] = {&SkipActive,     &SkipFastText,   &ClickSkipTransition, &SkipTransitions,
                        &SkipUiAnim,     &SkipButtonAnim, &SkipKeyWaits,        &SkipTimeWaits,
                        &SkipSoundWaits, &SkipAnimWaits,  &SkipTextWait};
  int before[std::size(flags)];
  for (std::size_t i = 0; i < std::size(flags); ++i) before[i] = *flags[i];
  UpdateSkipFlags();
  for (std::size_t i = 0; i < std::size(flags); ++i) {
    if (*flags[i] == before[i]) continue;
    // A stale flag would let the next steps skip (or wait) as the inputs no longer say.
    std::fprintf(stderr, "sunfable: skip flag %zu changed by an unnoted input write\n", i);
    std::abort();
  }
#endif
}

void CancelReadSkipOnInput() {
  if (SkipSwitches.readSkipMode == 0) return;
  for (int record : {kKeyDecide, kKeyCancel, kKeySpace, kKeyPageUp, kKeyPageDown}) {
    if (KeyState[record].held != 0) {
      SkipSwitches.readSkipMode = 0;
      SkipInputsChanged = 1;
      SkipStopMark = 1;
      return;
    }
  }
}

void RequestSpecialCall() {
  if (SpecialCallBlocked()) return;
  const int mode = ProcStateInfoOf(CurrentProcState()).specialCallMode;
  if (SpecialCallPending == 2 || mode == 0) {
    StartPendingSpecialCall();
  } else if (mode == 1) {
    SpecialCallDeferred = 1;
    SkipInputsChanged = 1;
  } else if (CurrentProcState() == kProcEvent) {
    StartPendingSpecialCall();
  }
}

void RequestSpecialCallFromPopup() {
  PendingSpecialCall = 0;
  if (SpecialCallBlocked()) return;
  const int mode = ProcStateInfoOf(CurrentProcState()).specialCallMode;
  // A state that lets calls start only in EVENT starts this one there too; elsewhere the popup
  // call stays pending for the EVENT step.
  if (SpecialCallPending == 2 || mode == 0 || (mode != 1 && CurrentProcState() == kProcEvent)) {
    StartPendingSpecialCall();
  } else if (mode == 1) {
    SpecialCallDeferred = 1;
  } else {
    PopupDeferred = 1;
  }
  SkipInputsChanged = 1;
}

void TryRightClickPopup(int useCall, int* deferred) {
  const int state = CurrentProcState();
  if (WaitEndedThisFrame != 0 || SystemMenuSwitch == 0) return;
  const KeyStateRecord& decide = KeyState[kKeyDecide];
  if (decide.held != 0 || decide.releasedEdge != 0) return;
  if (!CancelReleased() && PopupFromLastFrame == 0 && RightClickRequest != 2) return;
  if (state == kProcNop) {
    *deferred = 1;
    return;
  }
  // The frame that ends in NOP_MESSWAIT_STARTTIME (the script reached text) blocks popups, yet a
  // release seen there is the player's: it waits for the text as one seen while the text types.
  if (state == kProcNopMessWaitStartTime || state == kProcMsgDispWait ||
      (state == kProcMessWindAnm && Word(0) == 1)) {
    PopupDeferred = 1;
    SkipInputsChanged = 1;
    return;
  }
  if (ProcStateInfoOf(state).popupBlocked != 0) return;
  // The popup taken now is the one that was put off: it must not open again after it closes.
  PopupDeferred = 0;
  if (useCall != 0) {
    RequestSpecialCallFromPopup();
  } else {
    SysComShowPopupFromInterpreter(0);
  }
}

void StepSpecialCallTriggers() {
  if (CurrentProcState() != kProcEvent) PopupDeferred = 0;
  SkipInputsChanged = 1;
  const int useCall =
      LiveStateBlock.specialCallTrigger != 0 && Gameexe.program.cancelCallMod != 0 ? 1 : 0;
  int deferred = 0;
  if (SpecialCallPending == 1) {
    // The call starts in the next frame, which does not step the state.
    SpecialCallPending = 2;
  } else if (SpecialCallPending == 2) {
    TakePendingCall(useCall);
    SpecialCallPending = 0;
  } else {
    TryRightClickPopup(useCall, &deferred);
  }
  if (WindowMenuCallRequest != -1) {
    PendingSpecialCall = WindowMenuCallRequest;
    WindowMenuCallRequest = -1;
    TakePendingCall(useCall);
  }
  WaitEndedThisFrame = 0;
  PopupArgument = 0;
  PopupFromLastFrame = deferred;
  RightClickRequest = RightClickRequest == 1 ? 2 : 0;
}

void MoveCursorByKeys() {
  if (LiveStateBlock.mouseMove == 0 || CurrentProcState() == kProcSel ||
      !platform::IsMainWindowFocused()) {
    ResetCursorMotionSpeed();
    return;
  }
  const uint32_t now = static_cast<uint32_t>(WaitClock);
  const uint32_t interval = now - cursorMotion.lastMove;
  if (interval < 20) {
    for (int& run : cursorMotion.runs) run = 0;
    return;
  }
  cursorMotion.lastMove = now;
  const bool up = KeyState[kKeyUp].held != 0, down = KeyState[kKeyDown].held != 0;
  const bool left = KeyState[kKeyLeft].held != 0, right = KeyState[kKeyRight].held != 0;
  if (!up && !down && !left && !right) {
    ResetCursorMotionSpeed();
    return;
  }
  const int step = Input.ctrlState != 0 ? cursorMotion.step * 2 : cursorMotion.step;
  platform::Point cursor = platform::GetCursorPosition();
  if (up) cursor.y -= step;
  if (down) cursor.y += step;
  if (right) cursor.x += step;
  if (left) cursor.x -= step;
  platform::SetCursorPosition(cursor.x, cursor.y);
  for (int i = 0; i < 4; ++i) {
    cursorMotion.runs[i] =
        interval >= static_cast<uint32_t>(30 + 10 * i) ? cursorMotion.runs[i] + 1 : 0;
  }
  RaiseCursorMotionSpeed();
}

void StoreKeyInputToBank(int bank, int start, int mode) {
  const bool intBank = (bank >= kVarBankA && bank <= kVarBankG) || bank == kVarBankZ;
  // A negative start would reach before the bank.
  if (!intBank || start < 0) return;
  int count = VarBankSizes[bank] - start;
  if (count <= 0) return;
  if (count > kKeyRecordCount) count = kKeyRecordCount;
  LocalVarArea& area = LiveLocalVars();
  for (int key = 0; key < count; ++key) {
    WriteIntVar(area, GetKeyInput(key, mode), start + key, bank);
  }
}

}  // namespace sf
