/*
 * Runs a choice from its first input frame to its result. Each frame StepSel or StepSelBtnObj
 * turns the pointer and keys into a SelInputResult, and SelDecide acts on the three that end a
 * choice: no list, decided and cancelled. It writes the StoreRegister, then either ends the wait
 * or, for a blink or a button animation, swaps in a second wait state whose step does the closing
 * work. The steps share CurrentSelList and SelInput, so ResetSelInput has to run before a choice's
 * first frame. Both lists can be set aside and put back around a special call.
 */
#include "interpreter/waits/choice_waits.h"

#include <cstring>

#include "audio/koe_player.h"
#include "audio/system_se.h"
#include "base/clocks.h"
#include "base/debug_log.h"
#include "base/format.h"
#include "base/key_state.h"
#include "base/maths.h"
#include "base/sjis_string.h"
#include "config/gameexe_config.h"
#include "graphics/redraw_map.h"
#include "interpreter/flow/event_commands.h"
#include "interpreter/flow/far_call.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/flow/shell_hooks.h"
#include "interpreter/saves/save_points.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/system_commands/system_settings.h"
#include "interpreter/vars/int_var_banks.h"
#include "interpreter/waits/msg_key_wait.h"
#include "interpreter/waits/waits.h"
#include "objects/btn_objects.h"
#include "objects/obj_waits.h"
#include "text/msg_windows.h"
#include "text/sel_btn.h"

namespace sf {

SelList CurrentSelList = {{}, 0, -1, 0, 0, 0, -1, -1, -1, 0, {}};
SelList LastSelList = {{}, 0, -1, 0, 0, 0, -1, -1, -1, 0, {}};
SelInputRecord SelInput = {};

namespace {

constexpr int kKeyRepeatMs = 30;
constexpr int kFlashStepMs = 50;

// 選択結果
constexpr char kResultHeadline[] = "\x91I\x91\xF0\x8C\x8B\x89\xCA";
// = 0 ： 選択肢がありませんでした。
constexpr char kNoListDetail[] =
    "= 0 \x81"
    "F \x91I\x91\xF0\x8E\x88\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x82\xC5\x82\xB5\x82"
    "\xBD\x81"
    "B";
// = -1 ： ≪キャンセル≫
constexpr char kCancelDetail[] =
    "= -1 \x81"
    "F \x81\xE1\x83L\x83\x83\x83\x93\x83Z\x83\x8B\x81\xE2";
// = %d ： %s
constexpr char kItemDetail[] =
    "= %d \x81"
    "F %s";
constexpr char kValueDetail[] = "= %d";
// ￣￣￣￣￣￣￣￣￣￣
constexpr char kSeparator[] = "\x81P\x81P\x81P\x81P\x81P\x81P\x81P\x81P\x81P\x81P";

void NoteResult(const char* detail) {
  DebugMsgReport(kResultHeadline, detail, kDebugMsgNote, kDebugMsgChoice);
  DebugMsgReport(kSeparator, nullptr, kDebugMsgNote, kDebugMsgChoice);
}

// The two lists as a special call found them, and whether they are set aside.
SelList SavedSelLists[2];
int ChoicesSetAside = 0;

void FreeSavedSelLists() {
  FreeSelList(&SavedSelLists[0]);
  FreeSelList(&SavedSelLists[1]);
}

}  // namespace

// The button-object group the choice runs on (the first int of the group record), -1 none.
int CurrentBtnObjGroup() {
  // An out-of-range group number reads as -1, which SelBtnObjInput turns into kSelNoList, so the
  // choice ends with 0 in the StoreRegister instead of waiting on a group that does not exist.
  const int group = LiveStateBlock.btnObjGroup.current;
  return group >= 0 && group < kBtnObjGroupCount ? group : -1;
}

void ClearBtnObjGroup() { LiveStateBlock.btnObjGroup.current = -1; }

namespace {

// The empty state of a list whose blocks were freed or handed on.
void ClearListHead(SelList* list) {
  // Drops the item pointer without freeing it, so the caller must have freed the blocks or given
  // them to another list first. pressed, cursorNo, drawState and the chosen rectangle keep their
  // values.
  list->items = {};
  list->count = 0;
  list->window = -1;
  list->keepWindowText = 0;
  list->highlight = -1;
}

// Both edges count as inside: a rectangle 10, 20, 50, 40 with dx 100 and dy 0 is hit for x 110 to
// 150 and y 20 to 40.
bool Contains(const int (&rect)[4], int dx, int dy, int x, int y) {
  return x >= rect[0] + dx && x <= rect[2] + dx && y >= rect[1] + dy && y <= rect[3] + dy;
}

// The item the keys reach from `from` going by `step`, wrapping around and skipping items that
// cannot be chosen; -1 after one pass over a list where none can be.
int KeyTarget(const SelList& list, int from, int step) {
  const SelItem* items = list.Items();
  int target = from;
  for (int tried = 0; tried < list.count; ++tried) {
    // The double modulo also brings a negative start into range: with 4 items, -1 becomes 3 and 4
    // becomes 0. An empty list never gets here, as the loop runs count times.
    target = (target % list.count + list.count) % list.count;
    if (items[target].state == 0) return target;
    target += step;
  }
  return -1;
}

// Puts the pointer on an item, as the keys and the first-frame placement do.
void PlacePointerOn(const SelItem& item, int dx, int dy) {
  // Half the item's height serves as the inset on both axes, so the pointer sits near the left end
  // of a wide item: for 0, 100, 300, 124 it goes to 12, 112 plus the window offset.
  const int half = (item.rect[3] - item.rect[1]) / 2;
  const int x = item.rect[0] + half + dx;
  const int y = item.rect[1] + half + dy;
  SetMousePosFromInterpreter(x, y);
  // The spot is recorded so that SelTextInput does not take the choice's own move of the pointer
  // for input by the player.
  SelInput.pointerPlaced = 1;
  SelInput.placedX = x;
  SelInput.placedY = y;
}

// The decision delay and whether a click may decide, once per frame.
void UpdateDecisionGate() {
  // The delay is measured from startTime, so this must run after the first-frame block has set it.
  // With a selWait of 500, clicks are refused until AnimClock has advanced by 500, unless the
  // pointer or keys moved earlier. The flags stay set until ResetSelInput.
  if (SelInput.delayPassed == 0 &&
      (LiveStateBlock.selWaitUse == 0 ||
       WrapSub(AnimClock, SelInput.startTime) >= Gameexe.choices.selWait)) {
    SelInput.delayPassed = 1;
  }
  if (SelInput.delayPassed != 0 || SelInput.inputHappened != 0) SelInput.decisionAllowed = 1;
}

// Cancelling obeys the same delay as deciding, besides needing cancelAllowed.
int CancelTaken() {
  return KeyState[kKeyCancel].pressedEdge != 0 && SelInput.cancelAllowed != 0 &&
         SelInput.decisionAllowed != 0;
}

// The end of a choice's wait: the state below on the PROC stack becomes current.
void EndSelWait() { EndWait(1, 0); }

}  // namespace

// Zeroes the whole record, so the decision gate is shut and firstFrame makes the next input step
// take its own start time and pointer position.
void ResetSelInput(int cancelAllowed) {
  SelInput = {};
  SelInput.firstFrame = 1;
  SelInput.flashItem = -1;
  SelInput.cancelAllowed = cancelAllowed;
}

void FreeSelList(SelList* list) {
  // The rectangle lives in the item array, so it has to be copied out before the array is freed. A
  // list without items or with no valid highlight leaves chosenRect and its flag as they were.
  if (list->items.data != nullptr && list->highlight >= 0 && list->highlight < list->count) {
    std::memcpy(list->chosenRect, list->Items()[list->highlight].rect, sizeof list->chosenRect);
    list->chosenRectKept = 1;
  }
  if (list->items.data != nullptr) {
    // Each text is a block of its own and must go before the array that holds the pointers to
    // them.
    for (int i = 0; i < list->count; ++i) MemFree(list->Items()[i].text);
    MemFree(list->items);
  }
  ClearListHead(list);
}

void MoveSelListToLast(SelList* current) {
  FreeSelList(&LastSelList);
  // The struct copy hands the item array and texts over to LastSelList. Clearing the current head
  // afterwards leaves one owner; freeing it instead would leave LastSelList with dangling blocks.
  LastSelList = *current;
  ClearListHead(current);
}

void CopySelList(SelList* dst, const SelList* src) {
  FreeSelList(dst);
  *dst = *src;
  // After the struct copy dst points at src's array. The pointer is dropped before anything can
  // return, or both lists would free the same block.
  dst->items = {};
  // An empty source still passes on its window, highlight and other fields; only the count is
  // forced to 0.
  if (src->items.data == nullptr || src->count <= 0) {
    dst->count = 0;
    return;
  }
  MemAlloc(dst->items, src->count * static_cast<int>(sizeof(SelItem)), "VYK_SEL_BACKUP");
  if (dst->items.data == nullptr) {
    ClearListHead(dst);
    return;
  }
  std::memcpy(dst->items.data, src->items.data, src->count * sizeof(SelItem));
  for (int i = 0; i < src->count; ++i) {
    SelItem& item = dst->Items()[i];
    const MemBlock& text = src->Items()[i].text;
    // The copied item still refers to src's text, so it is detached before the new block is made.
    // If that allocation fails the item stays without text, which SelDecide shows as an empty
    // string.
    item.text = {};
    if (text.data == nullptr) continue;
    const int size = GetStrSize(text.As<const char>());
    MemAlloc(item.text, size, "VYK_SEL_BACKUP_STR");
    if (item.text.data != nullptr) std::memcpy(item.text.data, text.data, size);
  }
}

void ResetSelListCursor() {
  CurrentSelList.highlight = -1;
  CurrentSelList.pressed = -1;
  CurrentSelList.drawState = -1;
  CurrentSelList.chosenRectKept = 0;
}

int SelTextInput(int* value) {
  SelList& list = CurrentSelList;
  int dx = 0, dy = 0, placement;
  if (SelCmdKind == kSelCmdButton) {
    const int set = SelBtnLive.set;
    placement = set >= 0 && set < kSelBtnCount ? Gameexe.choices.selBtn[set].mouseSet : -1;
  } else {
    MsgWinScreenPos(list.window, &dx, &dy);
    placement = list.window >= 0 && list.window < kMsgWinCount
                    ? Gameexe.windows.msgWin[list.window].selComMouseSet
                    : -1;
  }
  // A set or window value of -1, or an invalid set or window number, defers to the save state's
  // selMouseSet. In the end 0 leaves the pointer alone and other values place it on the first
  // selectable item.
  if (placement == -1) placement = LiveStateBlock.selMouseSet;

  // The highlight is worked out anew each frame from the pointer. The old one is kept to start key
  // movement from and to notice a change.
  const int previous = list.highlight;
  list.highlight = -1;
  if (list.items.data == nullptr || list.count <= 0) return kSelNoList;
  const SelItem* items = list.Items();

  bool repeat = false;
  if ((KeyState[kKeyUp].held != 0 || KeyState[kKeyDown].held != 0) &&
      WrapSub(WaitClock, SelInput.lastRepeatTime) >= kKeyRepeatMs) {
    repeat = true;
    SelInput.lastRepeatTime = WaitClock;
  }
  int target = -1, step = 0;
  if (KeyState[kKeyUp].pressedEdge != 0 || (repeat && KeyState[kKeyUp].held != 0)) {
    // With nothing highlighted, up starts at the last item and down at the first. The result may
    // be one outside the list, which KeyTarget wraps: in a list of 4, down from item 3 gives 4 and
    // then 0.
    target = previous < 0 ? list.count - 1 : previous - 1;
    step = -1;
  } else if (KeyState[kKeyDown].pressedEdge != 0 || (repeat && KeyState[kKeyDown].held != 0)) {
    target = previous < 0 ? 0 : previous + 1;
    step = 1;
  }
  int x = Input.gameMouseX, y = Input.gameMouseY;
  if (step != 0) {
    target = KeyTarget(list, target, step);
    if (target >= 0) {
      // The keys do not set the highlight themselves; they move the pointer, and the hit test
      // below picks the item up.
      PlacePointerOn(items[target], dx, dy);
      SelInput.inputHappened = 1;
    }
  } else if (SelInput.firstFrame == 0 && (x != SelInput.placedX || y != SelInput.placedY)) {
    SelInput.inputHappened = 1;
  }

  if (SelInput.firstFrame != 0) {
    SelInput.firstFrame = 0;
    SelInput.startTime = AnimClock;
    const int first = KeyTarget(list, 0, 1);
    // A key press in the first frame already chose a spot, so it wins over the configured
    // placement.
    if (step == 0 && placement != 0 && first >= 0) {
      PlacePointerOn(items[first], dx, dy);
    } else if (SelInput.pointerPlaced == 0) {
      // Without a placement, moving away from where the pointer stood counts as input.
      SelInput.placedX = x;
      SelInput.placedY = y;
    }
  }
  UpdateDecisionGate();

  // Read again after any placement above, so the hit test does not work with the position from
  // before it.
  x = Input.gameMouseX;
  y = Input.gameMouseY;
  for (int i = 0; i < list.count; ++i) {
    if (items[i].state != 0 || !Contains(items[i].rect, dx, dy, x, y)) continue;
    // While the button is down on one item, no other item can light up; a press that began outside
    // (-2) does not lock the highlight. The first selectable item under the pointer ends the
    // search, even when it is locked out.
    if (list.pressed < 0 || list.pressed == i) list.highlight = i;
    break;
  }

  int result = kSelNothing;
  const bool allowed = SelInput.decisionAllowed != 0;
  if (list.highlight >= 0) {
    if (KeyState[kKeyDecide].pressedEdge != 0) {
      if (allowed) {
        list.pressed = list.highlight;
        result = kSelPressHeld;
      } else {
        // A press made before decisions are allowed is marked as outside, so its release cannot
        // decide even if the delay runs out in between.
        list.pressed = -2;
      }
    } else if (KeyState[kKeyDecide].releasedEdge != 0) {
      // A decision needs press and release on the same item; it falls on the release, not on the
      // press.
      if (allowed && list.pressed == list.highlight) {
        result = kSelDecided;
        MarkCursorHideOnKey();
      } else if (list.pressed >= 0) {
        result = kSelReleasedOff;
      }
    } else if (CancelTaken() != 0) {
      result = kSelCancelled;
    } else if (list.highlight != previous) {
      result = kSelMoved;
      PlaySystemSe(0);
    }
  } else if (KeyState[kKeyDecide].pressedEdge != 0) {
    list.pressed = -2;
  } else if (KeyState[kKeyDecide].releasedEdge != 0) {
    if (list.pressed >= 0) result = kSelReleasedOff;
  } else if (CancelTaken() != 0) {
    result = kSelCancelled;
  }

  if (KeyState[kKeyDecide].held == 0) {
    // Without the button held the press is forgotten. This must follow the release checks above,
    // which compare against it. A held press then replaces kSelNothing and kSelMoved, but not a
    // cancellation or a decision.
    list.pressed = -1;
  } else if (list.pressed >= 0 && (result == kSelNothing || result == kSelMoved)) {
    result = kSelPressHeld;
  }
  if (result == kSelDecided) *value = items[list.highlight].value;
  if (result == kSelCancelled) *value = -1;
  // A hovered button gives the mouse its set's cursor.
  if (SelCmdKind == kSelCmdButton && list.highlight >= 0 && Hover.kind == kHoverNone) {
    Hover = {kHoverBtnObj, SelBtnLive.set, -1};
  }
  SelInput.lastResult = result;
  return result;
}

int SelBtnObjInput() {
  const int group = CurrentBtnObjGroup();
  if (group < 0) return kSelNoList;
  const int x = Input.gameMouseX, y = Input.gameMouseY;
  // The first frame only notes where the pointer stands; a different position in a later frame
  // counts as input and opens the decision gate.
  if (SelInput.firstFrame != 0) {
    SelInput.firstFrame = 0;
    SelInput.startTime = AnimClock;
    SelInput.placedX = x;
    SelInput.placedY = y;
  } else if (x != SelInput.placedX || y != SelInput.placedY) {
    SelInput.inputHappened = 1;
  }
  UpdateDecisionGate();
  const int result = BtnObjSelInput(group, SelInput.decisionAllowed, SelInput.cancelAllowed);
  SelInput.lastResult = result;
  return result;
}

void SelEndWindows() {
  SelList& list = CurrentSelList;
  if (LiveStateBlock.selWindowClose != 0 && list.keepWindowText == 0 &&
      SelCmdKind != kSelCmdCurWindow && SelCmdKind != kSelCmdBtnObj) {
    StartNewMsgPage(1, 1);
    ClearMsgWinPendingText();
  }
  // The request to keep the text holds for one choice only, so it is cleared whether or not the
  // windows were closed.
  list.keepWindowText = 0;
  // The buttons close at the next frame and are freed when closed.
  if (SelCmdKind == kSelCmdButton) {
    SelBtnLive.openRequested = 0;
    SelBtnLive.freeAfterClose = 1;
  }
}

void SelDecide(int result) {
  // Runs before the result is examined, so results that do not end the choice must be filtered out
  // first, as both calling steps do.
  if (SpecialCallActive == 0) StopKoe(1, 1);
  int32_t& storeRegister = LiveLocalVars().storeRegister;
  SelList& list = CurrentSelList;
  char detail[1024];

  if (result == kSelNoList) {
    storeRegister = 0;
    NoteResult(kNoListDetail);
    SelEndWindows();
    ResetSelCursor();
    EndSelWait();
    return;
  }
  if (result == kSelCancelled) {
    SetSelPoint(false);
    storeRegister = -1;
    NoteResult(kCancelDetail);
    // A button-object choice has no SelList of its own to hand on, so it releases its group
    // instead.
    if (SelCmdKind == kSelCmdBtnObj) {
      ResetCurBtnObjGroup();
      ClearBtnObjGroup();
      SelEndWindows();
    } else {
      PlaySystemSe(2);
      SelEndWindows();
      MoveSelListToLast(&list);
    }
    HideSelCursor();
    EndSelWait();
    return;
  }
  if (result != kSelDecided) return;

  SetSelPoint(false);
  const int chosen = list.highlight;
  if (SelCmdKind == kSelCmdBtnObj) {
    storeRegister = GetBtnObjDecideNo();
    FormatString(detail, kValueDetail, storeRegister);
    NoteResult(detail);
    ClearBtnObjGroup();
    SelEndWindows();
    ResetSelCursor();
    EndSelWait();
    return;
  }
  if (chosen >= 0 && chosen < list.count) {
    const SelItem& item = list.Items()[chosen];
    storeRegister = item.value;
    const char* text = item.text.data != nullptr ? item.text.As<const char>() : "";
    char shown[512];
    // The text is bounded to 512 bytes first, which leaves room in the 1024-byte detail for the
    // number and the signs around it.
    StrCopyBounded(text, shown, sizeof shown);
    FormatString(detail, kItemDetail, item.value, shown);
    NoteResult(detail);
  }
  PlaySystemSe(1);

  if (SelCmdKind == kSelCmdButton && chosen >= 0 && chosen < list.count) {
    SelBtnLive.decidedNumber = list.Items()[chosen].value;
  }
  if (SelCmdKind == kSelCmdButton && SelBtnHasDecideAnime() != 0) {
    // Ending the wait first brings back the state below the choice; pushing that one makes the
    // animation state take the place of SEL, so its own end returns to the same point. The list is
    // not moved yet: StepSelDecideAnime does that.
    EndSelWait();
    const SelBtnAnim& anim = Gameexe.choices.selBtn[SelBtnLive.set].anims[kSelBtnSelectAnm];
    StartSelBtnDecideAnime(anim.values[0], anim.values[1]);
    // The click that decided does not skip the answer to it.
    RequestKeyResetFromInterpreter();
    PushCurrentProcState();
    SetProcState(kProcBtnSelDesideAnm, nullptr);
    return;
  }
  if (SelCmdKind != kSelCmdButton && LiveStateBlock.selFlushUse != 0 &&
      Gameexe.choices.selFlushCnt > 0) {
    // The same swap of states as for the animation. The list must stay current while it blinks, so
    // StepSelFlush closes the windows and moves it.
    EndSelWait();
    SelInput.flashCount = 0;
    SelInput.flashTime = AnimClock;
    SelInput.flashItem = chosen;
    PushCurrentProcState();
    SetProcState(kProcSelFlush, nullptr);
    return;
  }
  SelEndWindows();
  MoveSelListToLast(&list);
  if (SelCmdKind != kSelCmdButton) HideSelCursor();
  EndSelWait();
}

void StepSel() {
  int value = 0;
  const int result = SelTextInput(&value);
  if (result == kSelNoList || result == kSelDecided || result == kSelCancelled) SelDecide(result);
}

void StepSelBtnObj() {
  const int result = SelBtnObjInput();
  // A right-button decision is the button's own event, not the choice's.
  if (result == kSelNoList || result == kSelDecided || result == kSelCancelled) SelDecide(result);
}

void StepSelFlush() {
  SelList& list = CurrentSelList;
  // The odd number makes the blink end lit. With selFlushCnt 2 there are 5 half-blinks: odd ones
  // show the item, 2 and 4 hide it, and the whole takes 250 ms.
  const int steps = 2 * Gameexe.choices.selFlushCnt + 1;
  while (WrapSub(AnimClock, SelInput.flashTime) >= kFlashStepMs && SelInput.flashCount < steps) {
    // Advancing by the step instead of to the current clock carries the remainder over: after a
    // frame of 120 ms two half-blinks are done and 20 ms count towards the next.
    SelInput.flashTime += kFlashStepMs;
    ++SelInput.flashCount;
    list.highlight = SelInput.flashCount % 2 != 0 ? SelInput.flashItem : -1;
  }
  if (SelInput.flashCount < steps) return;
  list.highlight = SelInput.flashItem;
  SelEndWindows();
  MoveSelListToLast(&list);
  ResetSelCursor();
  EndSelWait();
}

void StepSelDecideAnime() {
  // Stays in this state while the animation step returns nonzero. Without a set or a running
  // animation it closes the choice at once, so the wait cannot hang.
  if (SelBtnLive.set >= 0 && SelBtnLive.animType != -1 &&
      StepSelBtnDecideAnime(KeyState[kKeyDecide].releasedLatch != 0 ? 1 : 0) != 0) {
    return;
  }
  SelEndWindows();
  MoveSelListToLast(&CurrentSelList);
  EndSelWait();
}

void InitSelLists() {
  FreeSelList(&CurrentSelList);
  FreeSelList(&LastSelList);
  FreeSavedSelLists();
  ChoicesSetAside = 0;
  // Freeing a list with a highlighted item sets chosenRectKept, so the flags are cleared after the
  // frees.
  ResetSelListCursor();
  CurrentSelList.chosenRectKept = 0;
  LastSelList.chosenRectKept = 0;
  SelCmdKind = kSelCmdOwnWindow;
  ResetSelInput(0);
}

void SetAsideChoices() {
  // A second call before the put-back changes nothing, so the copies still hold the choice as the
  // first call found it.
  if (ChoicesSetAside != 0) return;
  SetAsideSelBtnRecord();
  FreeSelList(&SavedSelLists[0]);
  FreeSelList(&SavedSelLists[1]);
  CopySelList(&SavedSelLists[0], &CurrentSelList);
  CopySelList(&SavedSelLists[1], &LastSelList);
  SaveAllMsgWinsForCall();
  ChoicesSetAside = 1;
}

void PutBackChoices(int release) {
  if (ChoicesSetAside == 0) return;
  StartNewMsgPage(1, 0);
  PutBackSelBtnRecord();
  FreeSelList(&CurrentSelList);
  FreeSelList(&LastSelList);
  CopySelList(&CurrentSelList, &SavedSelLists[0]);
  CopySelList(&LastSelList, &SavedSelLists[1]);
  // Without release the copies stay allocated, but they are no longer marked as set aside; the
  // next SetAsideChoices frees and replaces them.
  if (release != 0) FreeSavedSelLists();
  RestoreAllMsgWin(release);
  ResetSelCursor();
  ReopenSavedMsgWins(-1);
  FullRedrawFlag = 1;
  ChoicesSetAside = 0;
}

}  // namespace sf
