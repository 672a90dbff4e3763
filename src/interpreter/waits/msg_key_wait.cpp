/*
 * Turns mouse, keys and timers into the end of a message key wait or into the player's own window
 * actions: moving or hiding windows, browsing the backlog, replaying a voice, toggling skip and
 * auto mode. PollWaitInput fills Hover with the button under the mouse, lets UpdateBtnPress work
 * out completed clicks in ButtonSets, then starts the first action asked for. The Enter functions
 * push the current state and set a new one, whose Step function later pops it and restores the
 * normal mode. Hover is shared by all the hit tests; the first to claim it wins, so their order
 * decides which control gets the mouse.
 */
#include "interpreter/waits/msg_key_wait.h"

#include <cstdint>

#include "audio/koe_player.h"
#include "base/clocks.h"
#include "base/debug_mode.h"
#include "base/key_state.h"
#include "base/system_save_record.h"
#include "base/text_refresh.h"
#include "base/timers.h"
#include "config/gameexe_config.h"
#include "graphics/redraw_map.h"
#include "interpreter/flow/debugger_hooks.h"
#include "interpreter/flow/event_commands.h"
#include "interpreter/flow/far_call.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/flow/shell_hooks.h"
#include "interpreter/flow/sys_menu_hooks.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/system_commands/system_settings.h"
#include "interpreter/waits/choice_waits.h"
#include "interpreter/waits/waits.h"
#include "objects/obj_waits.h"
#include "text/fs_msg_backlog.h"
#include "text/koe_replay_icons.h"
#include "text/msg_backlog.h"
#include "text/msg_windows.h"
#include "text/screen_overlays.h"
#include "text/sel_btn.h"
#include "text/waku_images.h"

namespace sf {

// 1 from the moment the player starts moving, hiding or browsing until LeaveMsgWinUiMode clears
// it.
int MsgWinUiMode = 0;
// While nonzero, auto mode is not consulted and cannot end a key wait.
int AutoModeHold = 0;
// The one control under the mouse: its kind, its id and its window, with window -1 where none
// applies.
HoverRecord Hover;
// Indexed by kSysBtnSet and kFrameBtnSet. In pressStart, -1 means no press and -2 a press that
// began off the set's buttons.
ButtonSetInput ButtonSets[2];
AutoModeRecord AutoMode;
MsgBkBrowseRecord MsgBkBrowse;
// Set by EnterMsgWinErase and cleared when StepMsgWinErase brings the windows back.
int MsgWinsHidden = 0;

namespace {

// The auto-mode item of the system-command menu.
constexpr int kAutoModeSysCom = 13;

// UpdateBtnPress compares these numbers directly with Hover.kind, so they must stay equal to the
// hover kinds of the system and frame buttons.
constexpr int kSysBtnSet = 0;
constexpr int kFrameBtnSet = 1;
// The order in which both button sets are searched under the mouse.
constexpr int kButtonSearchOrder[] = {1, 13, 14, 15, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0};

// The scenario switches the buttons in the live table (its start values are the configured ones).
bool CommonUse(int id) { return LiveStateBlock.windowButtonUse[id] != 0; }
bool Completed(int id) {
  return ButtonSets[kSysBtnSet].releasedOn == id || ButtonSets[kFrameBtnSet].releasedOn == id;
}
bool CompletedIn(int set, int id) { return ButtonSets[set].releasedOn == id; }
bool Repeating(int record) { return KeyState[record].held != 0 && KeyState[record].phase == 3; }
bool Released(int record) { return KeyState[record].releasedEdge != 0; }
bool InBacklog() { return IsBacklogProcState(CurrentProcState()); }
bool BacklogButtonInUse() { return CommonUse(2) || CommonUse(3) || CommonUse(4); }
int BacklogEntryCount() {
  return MsgBkCounts.fsMode != 0 ? MsgBkCounts.fsEntries : MsgBkCounts.entries;
}

// The 64 windows from the front-most on.
int WindowsFrontToBack(int (&order)[kMsgWinCount]) {
  BuildMsgWinOrder();
  // MsgWinOrder holds the front-most window last, so it is read backwards.
  for (int i = 0; i < kMsgWinCount; ++i) order[i] = MsgWinOrder[kMsgWinCount - 1 - i];
  return kMsgWinCount;
}

// Whether the mouse is on the frame button id of a window that uses it.
bool MouseOnFrameButton(int window, int id) {
  // Only the window's own setting and the mouse position count here, not whether the button is
  // usable. A click on a disabled button therefore still belongs to the button and does not
  // advance the text.
  if (Gameexe.windows.msgWin[window].buttonUse[id] == 0) return false;
  return HitTestMsgWinButton(window, id) != 0;
}

// Any window that passes `counts` (in use, or open) with the mouse on one of its frame buttons.
int MouseOnAnyFrameButton(int (*counts)(int)) {
  int order[kMsgWinCount];
  const int n = WindowsFrontToBack(order);
  for (int i = 0; i < n; ++i) {
    if (counts(order[i]) == 0) continue;
    for (int id : kButtonSearchOrder) {
      if (MouseOnFrameButton(order[i], id)) return 1;
    }
  }
  return 0;
}

// Without handleAll only the read-skip button 13 and the auto-mode button 14 react.
bool Searched(int id, int handleAll) { return handleAll != 0 || id == 13 || id == 14; }

// Claims Hover for a system button if the scenario and the configuration both enable it, it is
// usable and the mouse is on it. The caller must have checked that the current set is in range,
// since it indexes the configuration.
bool SelectFreeBtn(int id) {
  const int set = SysBtnCurrentSetFromInterpreter();
  if (!CommonUse(id) || Gameexe.windows.sysBtn[set].buttons.boxes[id].mode == 0) return false;
  // Only the answer 1 will do: 2, given for read skip on text that may not be skipped, refuses the
  // button as 0 does.
  if (IsMsgWinBtnUsable(id, -1) != 1 || SysBtnHitTestFromInterpreter(id) == 0) return false;
  Hover = {kHoverSysBtn, id, -1};
  return true;
}

void FindFreeBtnAtMouse(int handleAll) {
  const int set = SysBtnCurrentSetFromInterpreter();
  if (IsSysBtnShownFromInterpreter() == 0 || set < 0 || set >= kSysBtnSetCount) return;
  for (int id : kButtonSearchOrder) {
    if (Searched(id, handleAll) && SelectFreeBtn(id)) return;
  }
}

bool SelectMsgWinBtn(int window, int id) {
  if (!CommonUse(id) || Gameexe.windows.msgWin[window].buttonUse[id] == 0) return false;
  if (IsMsgWinBtnUsable(id, window) != 1 || HitTestMsgWinButton(window, id) == 0) return false;
  Hover = {kHoverFrameBtn, id, window};
  return true;
}

// The search runs from the front window back and stops at the first hit, so where buttons overlap
// the front window's one is taken.
void FindMsgWinBtnAtMouse(int handleAll, const int (&order)[kMsgWinCount], int count) {
  for (int i = 0; i < count; ++i) {
    if (MsgWinIsUsed(order[i]) == 0) continue;
    for (int id : kButtonSearchOrder) {
      if (Searched(id, handleAll) && SelectMsgWinBtn(order[i], id)) return;
    }
  }
}

// A button is completed only by a release on the id its press began on.
void UpdateBtnPress(int set) {
  // The two results hold for one frame only, while pressStart lasts as long as the key is held.
  // Pressing on 5, sliding to 6 and releasing completes nothing; sliding back to 5 before the
  // release completes 5.
  ButtonSetInput& b = ButtonSets[set];
  b.hovered = -1;
  b.releasedOn = -1;
  const bool decideHeld = KeyState[kKeyDecide].held != 0;
  if (Hover.kind == set) {
    const int id = Hover.id;
    if (decideHeld) {
      if (b.pressStart == -1) {
        b.pressStart = id;
        b.hovered = id;
      } else if (id == b.pressStart) {
        b.hovered = id;
      }
      return;
    }
    if (Released(kKeyDecide) && id == b.pressStart) b.releasedOn = id;
    b.hovered = id;
  } else if (decideHeld) {
    // Marks a press that began elsewhere. Dragging it onto a button later matches no id, so the
    // release there completes nothing.
    if (b.pressStart == -1) b.pressStart = -2;
    return;
  }
  // Reached only with the key up, after the release has been compared, so the next press starts
  // afresh.
  b.pressStart = -1;
}

// A press that began on a window's move button starts the move at once.
bool TryStartMsgWinMove() {
  if (!CommonUse(0) || ButtonSets[kFrameBtnSet].pressStart != 0) return false;
  // pressStart stays 0 while the key is held even after the mouse has left the button, so Hover
  // must still name a frame button to tell which window to move.
  if (Hover.kind != kHoverFrameBtn || Hover.window < 0 || Hover.window >= kMsgWinCount) {
    return false;
  }
  EnterMsgWinMove(Hover.window);
  return true;
}

bool TryHideMsgWins() {
  // With nothing on screen there is nothing to hide, and entering the state would only make the
  // player press a key to leave it.
  const bool somethingShown = IsAnyMsgWinVisible() != 0 || IsSelBtnLive() != 0 ||
                              IsSysBtnShownFromInterpreter() != 0 || IsObjSpaceKeyShown() != 0;
  const bool asked =
      (Completed(1) && CommonUse(1)) || Released(kKeySpace) || SysComHideWinRequest != 0;
  if (!somethingShown || !asked) return false;
  EnterMsgWinErase();
  return true;
}

bool TryOpenMsgBk() {
  // An EX call that began in the backlog returns into it.
  const bool reopen = TakeBacklogReopen() != 0;
  if (LiveStateBlock.msgBkOpen == 0 || !BacklogButtonInUse()) return false;
  const bool bySysBtn =
      CompletedIn(kSysBtnSet, 2) || CompletedIn(kSysBtnSet, 3) || CompletedIn(kSysBtnSet, 4);
  const bool byButton =
      CompletedIn(kFrameBtnSet, 2) || CompletedIn(kFrameBtnSet, 3) || CompletedIn(kFrameBtnSet, 4);
  const bool byPageUp = Repeating(kKeyPageUp) || Released(kKeyPageUp);
  if (!bySysBtn && !byButton && !byPageUp && Input.wheelUpCount == 0 && !reopen) return false;
  // In debug mode Page Up opens the window form, so the developer can step through it.
  const bool windowForm = DebugModeFlag != 0 && byPageUp && !bySysBtn && !byButton;
  // Full screen is used when it is configured, except for the Page Up case above. The entry count
  // below must come from the same form, as the two keep separate counts.
  const int fullScreen = MsgBkCounts.fsMode != 0 && !windowForm ? 1 : 0;
  const int count = fullScreen != 0 ? MsgBkCounts.fsEntries : MsgBkCounts.entries;
  if (count <= 0) {
    RequestKeyReset();
    return false;
  }
  // Kept so that StepMsgBkWindow can tell at closing whether another voice has been started while
  // browsing.
  MsgBkBrowse.koeAtOpen = CurrentKoeNumber();
  EnterMsgBk(fullScreen, bySysBtn ? 1 : 0, byButton ? 1 : 0);
  return true;
}

bool TryReplayKoeButton() {
  const int koe = CurrentKoeNumber();
  if (!CommonUse(15) || koe == -1 || !Completed(15)) return false;
  ReplayKoe(koe, SavedKoe.layout, kKoeReplayContext);
  return true;
}

bool TryToggleReadSkip() {
  if (!CommonUse(13) || !Completed(13)) return false;
  SkipSwitches.readSkipMode = SkipSwitches.readSkipMode != 0 ? 0 : 1;
  SkipInputsChanged = 1;
  // Turning read skip off also drops the automatic setting; turning it on leaves that alone.
  if (SkipSwitches.readSkipMode == 0) SystemSave.autoReadSkip = 0;
  return true;
}

bool TryToggleAutoMode() {
  if (!CommonUse(14) || !Completed(14)) return false;
  SystemSave.autoMode = SystemSave.autoMode != 0 ? 0 : 1;
  return true;
}

// Maps a completed button 5 to 12 to a call number 0 to 7, so button 7 gives 2, and anything else
// to -1. A frame button takes precedence over a system button completed in the same frame.
int GetWindowCallButton() {
  const int id = ButtonSets[kFrameBtnSet].releasedOn != -1 ? ButtonSets[kFrameBtnSet].releasedOn
                                                           : ButtonSets[kSysBtnSet].releasedOn;
  return id >= 5 && id <= 12 && CommonUse(id) ? id - 5 : -1;
}

// Auto mode: 4 once the text has been readable long enough, the mouse rests and no button is
// held; 0 otherwise.
int AutoModeEnd() {
  const uint32_t now = static_cast<uint32_t>(WaitClock);
  AutoModeRecord& a = AutoMode;
  if (AutoTimerRestart != 0) {
    a.start = WaitClock;
    AutoTimerRestart = 0;
  }
  // A moved mouse or a requested restart begins the rest period again. The rested mark is set only
  // in a later frame, once kMouseRestMs has passed without movement.
  if (Input.gameMouseX != a.lastMouseX || Input.gameMouseY != a.lastMouseY || a.restRestart != 0) {
    a.lastMouseX = Input.gameMouseX;
    a.lastMouseY = Input.gameMouseY;
    a.lastMove = WaitClock;
    a.rested = 0;
    a.restRestart = 0;
  } else if (now - static_cast<uint32_t>(a.lastMove) >= kMouseRestMs) {
    a.rested = 1;
  }
  // A short message counts as seven characters.
  int chars = MsgPageCharCount;
  // An empty page has no reading time at all; the minimum applies only from one character on.
  if (chars <= 0) {
    chars = 0;
  } else if (chars < kAutoModeMinChars) {
    chars = kAutoModeMinChars;
  }
  // With 50 per character and a base time of 1000, a page of 3 characters counts as 7 and takes
  // 350, so the whole wait is 1350.
  const uint32_t textTime = static_cast<uint32_t>(chars) * SystemSave.autoModeCharTime;
  const uint32_t since = now - static_cast<uint32_t>(a.start);
  if (a.messageStart != 0) {
    // The first frame of the wait: text that took longer than its reading time leaves only the
    // extra time, counted from now.
    a.messageStart = 0;
    // With a reading time of 350, text that took 400 to appear restarts the clock here and waits
    // only the base time. Text that took 200 keeps its start and waits for the sum of both times.
    if (since >= textTime) {
      a.start = WaitClock;
      a.textPartDone = 1;
    }
    return kKeyWaitGoesOn;
  }
  const uint32_t extra = static_cast<uint32_t>(SystemSave.autoModeBaseTime);
  const uint32_t wait = a.textPartDone != 0 ? extra : textTime + extra;
  // Time alone is not enough: a moving mouse or a held button delays the end until both conditions
  // clear.
  if (since >= wait && a.rested != 0 && Input.leftHeld == 0 && Input.rightHeld == 0) {
    return kKeyWaitByAutoMode;
  }
  return kKeyWaitGoesOn;
}

// What MsgBkWindowInput answers.
enum MsgBkInput : int { kBkNothing = 0, kBkOlder = 1, kBkNewer = 2, kBkClose = 3 };

// Position counts pages back from the live one, and both the stored entries and the fixed maximum
// limit it.
bool OlderPossible() {
  return MsgBkBrowse.position < MsgBkCounts.entries && MsgBkBrowse.position < kMsgBkMaxPosition;
}

// The keyboard and wheel part of browsing. Closing is tested first, so it wins over paging in the
// same frame, and paging past either end answers nothing and leaves the repeat mark unset.
int MsgBkKeyRules() {
  if (Released(kKeyCancel) || Released(kKeySpace)) return kBkClose;
  if (KeyState[kKeyPageUp].pressedEdge != 0 || Repeating(kKeyPageUp) || Input.wheelUpCount > 0) {
    if (!OlderPossible()) return kBkNothing;
    if (Repeating(kKeyPageUp)) MsgBkBrowse.repeat = 1;
    return kBkOlder;
  }
  if (KeyState[kKeyPageDown].pressedEdge != 0 || Repeating(kKeyPageDown) ||
      Input.wheelDownCount > 0) {
    if (MsgBkBrowse.position <= 0) return kBkNothing;
    if (Repeating(kKeyPageDown)) MsgBkBrowse.repeat = 1;
    return kBkNewer;
  }
  return kBkNothing;
}

// Mouse actions come first, and the key rules decide when none applies. An answer of older or
// newer is given only if that page exists, which lets StepMsgBkWindow change the position without
// a check of its own.
int MsgBkWindowInput() {
  bool older = false, newer = false, drag = false, replay = false, icon = false;
  if (Hover.kind == kHoverSysBtn || Hover.kind == kHoverFrameBtn) {
    older = Hover.id == 3;
    newer = Hover.id == 4;
    replay = Hover.id == 15;
  } else if (Hover.kind == kHoverBacklogWindow) {
    older = Hover.id == 0;
    newer = Hover.id == 1;
    drag = Hover.id == 2;
  } else if (Hover.kind == kHoverKoeIcon) {
    replay = icon = true;
  }
  const bool pressed = KeyState[kKeyDecide].pressedEdge != 0;
  const bool repeating = Repeating(kKeyDecide);
  const bool offButtons = IsMouseOnFreeBtn() == 0 && IsMouseOnBkFrameBtn() == 0;
  // Remembered from the press until the release below. A press on a button that slides off before
  // the release therefore does not close the backlog.
  if (pressed) MsgBkBrowse.pressOutside = !older && !newer && !drag && !replay && offButtons;

  if (older && (pressed || repeating)) {
    // At the oldest page the button does nothing, but keys may still act in this frame.
    if (!OlderPossible()) return MsgBkKeyRules();
    if (repeating) MsgBkBrowse.repeat = 1;
    return kBkOlder;
  }
  if (newer && (pressed || repeating)) {
    if (MsgBkBrowse.position <= 0) return MsgBkKeyRules();
    if (repeating) MsgBkBrowse.repeat = 1;
    return kBkNewer;
  }
  if (drag && pressed) {
    // The backlog state is pushed first, so that StepMsgBkWindowMove returns to it when the drag
    // ends.
    PushCurrentProcState();
    MsgBkBrowse.dragX = Input.gameMouseX;
    MsgBkBrowse.dragY = Input.gameMouseY;
    StartMsgBkWindowDrag(Input.gameMouseX, Input.gameMouseY);
    SetProcState(kProcMessWindMsgBkMove, nullptr);
    return MsgBkKeyRules();
  }
  // An icon also sets replay, so it must be handled first; otherwise the voice of the whole entry
  // would play instead of the icon's own.
  if (icon && pressed) {
    PlayKoeReplayIcon(Hover.id);
    return kBkNothing;
  }
  if (replay && pressed) {
    int layout = 0;
    const int koe = MsgBkEntryKoeLayout(MsgBkBrowse.position, &layout);
    ReplayKoe(koe, layout, kKoeReplayContext);
    return kBkNothing;
  }
  if (MsgBkBrowse.pressOutside != 0 && Released(kKeyDecide) && offButtons) return kBkClose;
  return MsgBkKeyRules();
}

// The end of the player's own window mode.
void LeaveMsgWinUiMode() {
  // Common end of moving, hiding and browsing. The text phase and skip inputs are reset here too,
  // so the key wait resumes without leftovers from the window mode.
  MsgWinOpenWait = 1;
  ResetSelListCursor();
  MsgWinUiMode = 0;
  MsgKeyPhase = 0;
  SkipInputsChanged = 1;
}

// Marks the frame number of each window in both its text set and its name set. LoadUsedWakuSets
// and FreeUnusedWakuSets share this table, so neither frees what the other would load.
void MarkUsedWakuSets(bool (&used)[kWakuSetCount][kWakuFrameCount]) {
  for (auto& row : used) {
    for (bool& frame : row) frame = false;
  }
  for (int w = 0; w < kMsgWinCount; ++w) {
    const int frame = GetMsgWinFrameNo(w);
    for (int set : {Gameexe.windows.msgWin[w].wakuSetNo, Gameexe.windows.msgWin[w].nameWakuSetNo}) {
      // A set number outside the table means there is no frame image to mark.
      if (set >= 0 && set < kWakuSetCount) used[set][frame] = true;
    }
  }
}

}  // namespace

// Works by overwriting: the checks run from weakest to strongest, and the last one that applies
// gives the reason. A click thus beats a skip, and a skip beats the time limit.
int TestMsgKeyWaitEnd() {
  int result = kKeyWaitGoesOn;
  WaitTimer& limit = ActiveWaitTimers.timers[kMessageKeyLimitTimer];
  // The limit counts only when the scenario has switched it on and its target lies from 1 to
  // kKeyWaitTimeOutLimit.
  if (LiveStateBlock.keyWaitTimeOutOn != 0 && LiveStateBlock.keyWaitTimeOut != 0 &&
      limit.target >= 1 && limit.target <= kKeyWaitTimeOutLimit) {
    AdvanceWaitTimer(limit);
    if (static_cast<uint32_t>(limit.elapsed) >= static_cast<uint32_t>(limit.target)) {
      result = kKeyWaitByTimeOut;
    }
  }
  if (SystemSave.autoMode != 0 && LiveStateBlock.sysComState[kAutoModeSysCom] == 1 &&
      KoeHoldFlag == 0 && AutoModeHold == 0) {
    const int autoEnd = AutoModeEnd();
    // Auto mode that has not finished must not erase a time-out found above.
    if (autoEnd != kKeyWaitGoesOn) result = autoEnd;
  }
  if (AutoMode.carriedVoice != 0) result = kKeyWaitByCarriedVoice;
  if (MsgKeyWaitRelease != 0) {
    // The release is a single request, so it is used up here and cannot end the next wait as well.
    MsgKeyWaitRelease = 0;
    result = kKeyWaitByKey;
  }
  // For a voice-only message the wait ends as soon as no voice holds it.
  if (KoeOnlyMark != 0 && KoeHoldFlag == 0) result = kKeyWaitByVoiceEnd;
  if (SkipKeyWaits != 0) result = kKeyWaitBySkip;
  if (SystemSave.wheelDownReads != 0 && Input.wheelDownCount > 0) result = kKeyWaitByKey;
  // A click on a button is the button's, not the wait's.
  if (IsMouseOnFreeBtn() == 0 && IsMouseOnFrameBtn() == 0 && Released(kKeyDecide)) {
    result = kKeyWaitByKey;
  }
  return result;
}

void StepMsgKeyWait() {
  // While the decide key is held on a control the wait is not tested at all, so neither the time
  // limit nor auto mode can end it in the middle of a click.
  if (Hover.kind != kHoverNone && KeyState[kKeyDecide].held != 0) return;
  if (TestMsgKeyWaitEnd() == kKeyWaitGoesOn) return;
  // Cleared before the branch below, which may set it again for the next wait.
  AutoMode.carriedVoice = 0;
  ClearKeyWaitCursorMark();
  if (AutoMode.keepVoice == 0) {
    StopKoe(1, 0);
  } else if (KoeOnlyMark != 0) {
    // The next key wait ends at once while this voice goes on.
    AutoMode.carriedVoice = 1;
  }
  SkipStopMark = 0;
  EndWait(1, 1);
}

int PollWaitInput(int handleAll) {
  // During a special call the buttons are left alone, and presses are not tracked either.
  if (SpecialCallActive != 0) return kPollTookNothing;
  int order[kMsgWinCount];
  const int count = WindowsFrontToBack(order);
  // System buttons are searched before frame buttons, so they win where both lie under the mouse.
  // Each search comes before its UpdateBtnPress, which needs the new Hover; both updates run even
  // when one set is not hovered, since that is how a press outside is noticed.
  if (Hover.kind == kHoverNone) FindFreeBtnAtMouse(handleAll);
  UpdateBtnPress(kSysBtnSet);
  if (Hover.kind == kHoverNone) FindMsgWinBtnAtMouse(handleAll, order, count);
  UpdateBtnPress(kFrameBtnSet);
  if (handleAll != 0) {
    // The first action taken ends the poll, so one frame starts at most one of them. Moving reacts
    // to the press, the other buttons to the release.
    if (TryStartMsgWinMove()) return kPollMoveStarted;
    if (TryHideMsgWins()) return kPollWindowsHidden;
    if (TryOpenMsgBk()) return kPollBacklogOpened;
    if (TryReplayKoeButton()) return kPollKoeReplayed;
  }
  if (TryToggleReadSkip()) return kPollSkipToggled;
  if (TryToggleAutoMode()) return kPollAutoToggled;
  if (handleAll != 0) {
    const int call = GetWindowCallButton();
    if (call >= 0) {
      // The call number counts from 0, so 5 is added to get the button id back.
      StartWindowButtonCall(call + 5, LiveStateBlock.interpContext, LiveSceneRecord);
      return kPollWindowButtonCall + call;
    }
    // Screen areas come last and only off the buttons, so that a click on a button does not also
    // trigger an area beneath it.
    const bool noButtonHovered =
        ButtonSets[kSysBtnSet].hovered == -1 && ButtonSets[kFrameBtnSet].hovered == -1;
    if (noButtonHovered && CheckMouseActionAreasFromInterpreter() != 0) {
      return kPollMouseActionCall;
    }
  }
  return kPollTookNothing;
}

// Answers 1 for usable, 0 for not, and 2 when read skip is permitted but the current text does not
// allow it. Outside the backlog buttons 2 and 3 open it, so they need a stored entry; inside they
// go to older pages and fail at the last one.
int IsMsgWinBtnUsable(int id, int /*window*/) {
  const bool inside = InBacklog();
  const int position = MsgBkBrowse.position;
  switch (id) {
    case 2:
    case 3:
      if (!inside) return LiveStateBlock.msgBkOpen != 0 && BacklogEntryCount() > 0 ? 1 : 0;
      return position != MsgBkCounts.entries && position != kMsgBkMaxPosition ? 1 : 0;
    case 4:
      // Going to newer pages makes sense only inside the backlog, and position 0 has none.
      return inside && position != 0 ? 1 : 0;
    case 13:
      if (LiveStateBlock.skipAllowed == 0 || LiveStateBlock.readSkipForbidden != 0) return 0;
      return ReadSkipAllowedByText() ? 1 : 2;
    case 15:
      // Outside the backlog this is the current voice, inside it the voice of the shown entry.
      if (!inside) return CurrentKoeNumber() != -1 ? 1 : 0;
      return MsgBkEntryKoe(position) != -1 ? 1 : 0;
    default:
      return 1;
  }
}

// The key wait asks about windows in use, the backlog about open ones.
int IsMouseOnFrameBtn() { return MouseOnAnyFrameButton(MsgWinIsUsed); }
int IsMouseOnBkFrameBtn() { return MouseOnAnyFrameButton(MsgWinIsOpen); }

// Like the frame-button test, this ignores usability, so a disabled system button still keeps its
// click from the text.
int IsMouseOnFreeBtn() {
  if (IsSysBtnShownFromInterpreter() == 0) return 0;
  for (int id : kButtonSearchOrder) {
    if (CommonUse(id) && SysBtnHitTestFromInterpreter(id) != 0) return 1;
  }
  return 0;
}

// Finds the front-most open window that has a voice, not simply the front one; -1 means no open
// window has any.
int FindFrontMsgWin() {
  int order[kMsgWinCount];
  const int count = WindowsFrontToBack(order);
  for (int i = 0; i < count; ++i) {
    if (MsgWinIsOpen(order[i]) != 0 && MsgWinKoeNumber(order[i]) != -1) return order[i];
  }
  return -1;
}

void EnterMsgWinMove(int window) {
  StartMsgWinDrag(window, Input.gameMouseX, Input.gameMouseY);
  // The dragged window is brought to the front, so the others do not cover it while it moves.
  SetMsgWinPriority(window, kMsgWinFrontPriority);
  MsgWinUiMode = 1;
  SkipInputsChanged = 1;
  PushCurrentProcState();
  SetProcState(kProcMessWindMove, nullptr);
}

void EnterMsgWinErase() {
  // The menu's request is used up here; left set, it would hide the windows again after they
  // return.
  SysComHideWinRequest = 0;
  MsgWinUiMode = 1;
  SkipInputsChanged = 1;
  PushCurrentProcState();
  SetProcState(kProcMessWindErase, nullptr);
  MsgWinsHidden = 1;
  InvalidateOpenMsgWins();
}

// The window form draws stored pages in the message windows themselves, the full-screen form uses
// its own view. Both store the current page before showing anything, and both push the old state
// before setting the new one.
void EnterMsgBk(int fullScreen, int bySysBtn, int byButton) {
  MsgWinUiMode = 1;
  SkipInputsChanged = 1;
  if (fullScreen == 0) {
    MsgBkBrowse.pressOutside = 0;
    MsgBkBrowse.openedBySysBtn = bySysBtn;
    MsgBkBrowse.openedByButton = byButton;
    // If Page Up is already repeating, the mark lets StepMsgBkWindow notice the end of the repeat
    // and ask for a full redraw.
    MsgBkBrowse.repeat = Repeating(kKeyPageUp) ? 1 : 0;
    // The page shown now is stored too, at distance 0.
    MsgBkStoreAll(1);
    // Browsing starts one page back, since position 0 is the live page already on screen.
    MsgBkBrowse.position = 1;
    ClearKoeReplayIcons();
    RedrawAllMsgWinText(0, MsgBkBrowse.position, 1, 1);
    PushCurrentProcState();
    SetProcState(kProcMessWindMsgBk, nullptr);
  } else {
    CommitFsMsgBkPage(1);
    const FsMsgBkSettings& fs = Gameexe.choices.fsMsgBk;
    // The scenario may fix the design; otherwise the player's frame type picks it. A number
    // outside the designs falls back to 0.
    int set = fs.patMod != 0 ? fs.patNo : SystemSave.windowFrameType;
    if (set < 0 || set >= kFsMsgBkDesignCount) set = 0;
    LoadFsMsgBkSet(set);
    LayoutFsMsgBk(fs.initialMojiSize, fs.initialNameMod);
    FsMsgBkView.shown = 1;
    RenderVisibleFsMsgBk();
    PushCurrentProcState();
    SetProcState(kProcFullScreenMsgBk, nullptr);
  }
  FullRedrawFlag = 1;
}

void StepMsgWinErase() {
  // Releasing one of these keys shows the windows again. The key reset keeps that same release
  // from also advancing the text.
  for (int record : {kKeyDecide, kKeyCancel, kKeySpace, kKeyPageUp, kKeyPageDown}) {
    if (!Released(record)) continue;
    PopProcStateEx();
    MsgWinsHidden = 0;
    InvalidateOpenMsgWins();
    RequestKeyReset();
    WaitEndedThisFrame = 1;
    LeaveMsgWinUiMode();
    return;
  }
}

void StepMsgWinMove() {
  // The drag lasts while either the decide key or the left button is held.
  if (KeyState[kKeyDecide].held != 0 || KeyState[kKeyLeftButton].held != 0) return;
  RequestKeyReset();
  PopProcStateEx();
  LeaveMsgWinUiMode();
}

void StepMsgBkWindow() {
  const int repeatedBefore = MsgBkBrowse.repeat;
  // The input below sets this again if paging still repeats, so a change from 1 to 0 marks the
  // frame in which the repeat stopped.
  MsgBkBrowse.repeat = 0;
  BuildMsgWinOrder();
  const int input = MsgBkWindowInput();
  // Repeated paging ends: the shown entry is drawn again in full.
  if (repeatedBefore != 0 && MsgBkBrowse.repeat == 0) RequestTextRefresh();
  if (input == kBkOlder || input == kBkNewer) {
    // Older adds 1 and newer takes 1 away, so from position 3 the pages are 4 and 2.
    MsgBkBrowse.position += input == kBkOlder ? 1 : -1;
    ClearKoeReplayIcons();
    RedrawAllMsgWinText(0, MsgBkBrowse.position, 1, 1);
    ++MsgBkBrowse.pageCounter;
  } else if (input == kBkClose) {
    PopProcStateEx();
    MsgBkBrowse.openedBySysBtn = 0;
    MsgBkBrowse.position = 0;
    ShowUsedMsgWinsAtOnce();
    ClearKoeReplayIcons();
    // Back to the live pages, with their own faces.
    RedrawAllMsgWinText(1, 0, 1, 0);
    RequestKeyReset();
    // A voice replayed while browsing is stopped, but the one that belonged to the message before
    // opening may go on.
    if (CurrentKoeNumber() != MsgBkBrowse.koeAtOpen) StopKoe(0, 1);
    WaitEndedThisFrame = 1;
    MsgBkBrowse.openedByButton = 0;
    FullRedrawFlag = 1;
    LeaveMsgWinUiMode();
  }
}

// The full-screen form leaves the message windows' pages alone, so unlike the window form it needs
// no text redrawn here.
void LeaveFsMsgBkState() {
  PopProcStateEx();
  RequestKeyReset();
  WaitEndedThisFrame = 1;
  FullRedrawFlag = 1;
  LeaveMsgWinUiMode();
}

// Ends only the drag. MsgWinUiMode stays set because the popped state is the backlog, which is
// still open.
void StepMsgBkWindowMove() {
  if (KeyState[kKeyDecide].held != 0 || KeyState[kKeyLeftButton].held != 0) return;
  RequestKeyReset();
  PopProcStateEx();
  // Keeps the release that ended the drag from counting as a click outside the buttons and closing
  // the backlog.
  MsgBkBrowse.pressOutside = 0;
  MsgKeyPhase = 0;
  SkipInputsChanged = 1;
  MsgWinOpenWait = 1;
}

void ProcessMsgBkWindowInput() {
  // The hits are processed even when something is already hovered; only the claim on Hover is then
  // dropped.
  const MsgBkWindowHit hit = ProcessMsgBkWindowHits();
  if (hit.kind == -1 || Hover.kind != kHoverNone) return;
  if (hit.kind == kHoverBacklogWindow) {
    Hover = {kHoverBacklogWindow, hit.id, -1};
  } else {
    Hover = {kHoverFrameBtn, hit.id, hit.window};
  }
}

void HitTestKoeReplayIcons() {
  // The icons are told whether the mouse is already taken, and -1 from them leaves Hover as it
  // was.
  const int icon = HoverKoeReplayIcon(Hover.kind != kHoverNone ? 1 : 0);
  if (icon >= 0) Hover = {kHoverKoeIcon, icon, KoeReplayIcons.entries[icon].window};
}

void LoadUsedWakuSets() {
  bool used[kWakuSetCount][kWakuFrameCount];
  MarkUsedWakuSets(used);
  for (int set = 0; set < kWakuSetCount; ++set) {
    for (int frame = 0; frame < kWakuFrameCount; ++frame) {
      if (used[set][frame]) LoadWakuImage(set, frame);
    }
  }
}

// Frees exactly the images LoadUsedWakuSets would not load, so the settings in force now decide
// what stays.
void FreeUnusedWakuSets() {
  bool used[kWakuSetCount][kWakuFrameCount];
  MarkUsedWakuSets(used);
  for (int set = 0; set < kWakuSetCount; ++set) {
    for (int frame = 0; frame < kWakuFrameCount; ++frame) {
      if (!used[set][frame]) FreeWakuImage(set, frame);
    }
  }
}

// The voice to replay: during a special call the one kept at its start.
void ReplayVoice(int* number, int* layout) {
  *number = SpecialCallActive != 0 ? SpecialCallKept.koeNumber : CurrentKoeNumber();
  *layout = SpecialCallActive != 0 ? SpecialCallKept.koeLayout : SavedKoe.layout;
}

int IsKoeReplayable() {
  int number = -1, layout = 0;
  ReplayVoice(&number, &layout);
  return number != -1 ? 1 : 0;
}

void ReplayCurrentKoe() {
  int number = -1, layout = 0;
  ReplayVoice(&number, &layout);
  if (number != -1) {
    ReplayKoe(number, layout, kKoeReplayContext);
  } else {
    // With no voice to replay, a voice still playing is stopped instead.
    StopKoe(0, 1);
  }
}

int IsMsgBkAvailable() {
  // The answer kept for the special call is used, since the live values may change while it runs.
  if (SpecialCallActive != 0) return SpecialCallKept.backlogOpenable;
  return LiveStateBlock.msgBkOpen != 0 && BacklogButtonInUse() && BacklogEntryCount() > 0 ? 1 : 0;
}

// Passes no opening button, so a window backlog opened this way is marked as opened by neither
// kind.
void EnterConfiguredMsgBk() { EnterMsgBk(MsgBkCounts.fsMode != 0 ? 1 : 0, 0, 0); }

}  // namespace sf
