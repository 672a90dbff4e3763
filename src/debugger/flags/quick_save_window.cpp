/*
 * Turns clicks in one debug window into saves, loads and jumps in the game. The control id decides
 * everything: each slot button has the id of its group's base plus the slot number, so OnCommand
 * gets the slot by subtraction and hands ids outside the groups to Jump. The switch values live in
 * SystemSave, and whether a save button is enabled is worked out from them at opening, at each
 * switch click and after each quick save. The labels keep no state of their own: every refresh
 * reads the files' write times again and sorts them.
 */
#include "debugger/flags/quick_save_window.h"

#include <utility>

#include "base/file_access.h"
#include "base/folders.h"
#include "base/format.h"
#include "base/system_save_record.h"
#include "debugger/host/debug_host.h"
#include "debugger/host/debugger_shell.h"
#include "interpreter/flow/shell_hooks.h"
#include "interpreter/saves/game_load.h"
#include "interpreter/saves/save_files.h"
#include "interpreter/saves/save_state_block.h"
#include "platform/clock.h"
#include "platform/window.h"

namespace sf {

namespace {

constexpr int kSlotQuickSave = 30;
// The three button groups lie back to back: loads 20310 to 20314, saves 20315 to 20319, switches
// 20320 to 20324. With more than five slots the ranges would overlap, and OnCommand takes the
// first range that matches.
constexpr int kSwitchIds = 20320;  // + slot
constexpr int kSaveIds = 20315;
constexpr int kLoadIds = 20310;
constexpr int kLabelIds = 20441;
constexpr int kRestartId = 20365;
constexpr int kMenuId = 20367;
constexpr int kFromChoiceId = 20384;
constexpr int kSceneSelectId = 20372;
constexpr int kPrevSelId = 20272;
// The window menu's restart, scene select and start from the stored scene choice.
constexpr int kCmdRestart = 10041;
constexpr int kCmdSceneSelect = 10042;
constexpr int kCmdFromChoice = 10043;

// "メニューに戻る", "前の選択肢に戻る"
constexpr char kMenuReason[] = "\x83\x81\x83\x6a\x83\x85\x81\x5b\x82\xc9\x96\xdf\x82\xe9";
constexpr char kPrevSelReason[] =
    "\x91\x4f\x82\xcc\x91\x49\x91\xf0\x8e\x88\x82\xc9\x96\xdf\x82\xe9";
// The newest file, the one before, the others.
constexpr const char* kLabelFormats[] = {" \x81\x9a %02d:%02d", " \x81\x99 %02d:%02d",
                                         "     %02d:%02d"};

platform::DialogControl* Control(int id) {
  platform::DialogSpec* spec = DebugWindowSpec(kSlotQuickSave);
  return spec != nullptr ? platform::FindDialogControl(*spec, id) : nullptr;
}

void Enable(int id, bool enabled) {
  if (platform::DialogControl* control = Control(id)) control->enabled = enabled;
}

// A reference into the system save, so assigning to it changes the kept setting itself. The index
// is not checked here; callers pass 0 to 4.
int32_t& SaveSwitch(int slot) { return SystemSave.quickSaveEnabled[slot]; }

bool IsQuickSlot(int slot) { return slot >= 0 && slot < kQuickSaveSlots; }

struct SlotFile {
  bool exists = false;
  platform::FileTime written = 0;
};

// A missing file is older than every file there.
bool Older(const SlotFile& a, const SlotFile& b) {
  // Not a strict ordering: for two missing files it is true both ways round, which makes it unfit
  // for std::sort. The sort below therefore tests for itself that the file moving forward exists.
  return !a.exists || (b.exists && a.written < b.written);
}

void InitQuickSaveWindow(int slot) {
  RegisterDebugWindow(DebugWindowSlot[slot].title, slot, DebugWindowTable[slot]);
  RefreshQuickSaveLabels();
  // As long as no placement has been stored, opening the window turns all five switches on,
  // whatever the system save held. After that the kept values are shown as they are.
  const bool firstOpening = DebugPlacementOf(slot).notStored != 0;
  for (int i = 0; i < kQuickSaveSlots; ++i) {
    if (firstOpening) SaveSwitch(i) = 1;
    if (platform::DialogControl* box = Control(kSwitchIds + i)) box->value = SaveSwitch(i) != 0;
    Enable(kSaveIds + i, SaveSwitch(i) != 0);
  }
}

void OnSwitch(int i) {
  const platform::DialogControl* box = Control(kSwitchIds + i);
  if (box == nullptr) return;
  // The box already holds its new state when the click arrives; the mask keeps the stored value at
  // 0 or 1.
  SaveSwitch(i) = box->value & 1;
  Enable(kSaveIds + i, SaveSwitch(i) != 0);
}

// The jumps: the focus goes back to the game first.
void Jump(int control) {
  platform::FocusMainWindow();
  switch (control) {
    case kRestartId:
      DebuggerShell.postMenuCommand(kCmdRestart);
      break;
    case kMenuId:
      if (InterpreterShell.returnToMenu != nullptr)
        InterpreterShell.returnToMenu(kMenuReason, 1, 0);
      break;
    case kFromChoiceId:
      DebuggerShell.postMenuCommand(kCmdFromChoice);
      break;
    case kSceneSelectId:
      DebuggerShell.postMenuCommand(kCmdSceneSelect);
      break;
    case kPrevSelId:
      if (ChoicePointExists != 0 && InterpreterShell.returnToPrevSel != nullptr) {
        InterpreterShell.returnToPrevSel(0, kPrevSelReason);
      }
      break;
    default:
      break;
  }
}

void OnCommand(const DebugWindowEvent& event) {
  if (event.code != kBnClicked) return;
  const int id = event.control;
  if (id >= kSwitchIds && id < kSwitchIds + kQuickSaveSlots) {
    OnSwitch(id - kSwitchIds);
  } else if (id >= kSaveIds && id < kSaveIds + kQuickSaveSlots) {
    QuickSave(id - kSaveIds);
  } else if (id >= kLoadIds && id < kLoadIds + kQuickSaveSlots) {
    QuickLoad(id - kLoadIds);
  } else {
    Jump(id);
  }
}

}  // namespace

int QuickSaveWindowProc(int slot, const DebugWindowEvent& event) {
  switch (event.message) {
    case DebugWindowMsg::kInitDialog:
      InitQuickSaveWindow(slot);
      return 0;
    case DebugWindowMsg::kCommand:
      OnCommand(event);
      return 0;
    default:
      return DebugWindowMessage(slot, event);
  }
}

void QuickSave(int slot) {
  if (!IsQuickSlot(slot) || SavePointExists == 0) return;
  platform::FocusMainWindow();
  // The buttons are off while the save runs. Turning them on again goes through the switches, so a
  // save button whose switch is off stays disabled. The labels are refreshed after the save, or
  // they would still show the old file time.
  EnableQuickButtons(0);
  SaveToSlot(slot, false, false);
  RefreshQuickSaveLabels();
  EnableQuickButtons(1);
}

void QuickLoad(int slot) {
  // The slot is tested first, so a number outside 0 to 4 never reaches the save files. A slot that
  // does not yield 1 leaves the focus where it was and requests no load.
  if (!IsQuickSlot(slot) || LoadSaveSlotState(slot, true, false, 0) != 1) return;
  platform::FocusMainWindow();
  // The text input boxes go and the sound stops; the load needs no sound and no fade.
  RequestLoad(slot, 0, -1, false);
}

void RefreshQuickSaveLabels() {
  if (DebugWindowSpec(kSlotQuickSave) == nullptr) return;
  SlotFile files[kQuickSaveSlots];
  for (int i = 0; i < kQuickSaveSlots; ++i) {
    char name[16];
    SaveFileName(name, i);
    // A file whose time cannot be read counts as missing, since it could not be placed in the
    // order.
    files[i].exists = FileExists(name, kBaseSlotSave, kKindSlotSaveData) == 1 &&
                      GetFileTimes(name, kBaseSlotSave, kKindSlotSaveData, nullptr, nullptr,
                                   &files[i].written) == 1;
  }
  // Newest first.
  int order[kQuickSaveSlots] = {0, 1, 2, 3, 4};
  // An exchange sort over slot numbers. With slot 0 at 10:00, slot 1 at 12:00, slot 3 at 11:00 and
  // slots 2 and 4 missing, the order goes from 0 1 2 3 4 to 1 0 2 3 4, then 1 3 2 0 4, and ends as
  // 1 3 0 2 4.
  for (int i = 0; i < kQuickSaveSlots; ++i) {
    for (int j = i; j < kQuickSaveSlots; ++j) {
      if (files[order[j]].exists && Older(files[order[i]], files[order[j]])) {
        std::swap(order[i], order[j]);
      }
    }
  }
  for (int place = 0; place < kQuickSaveSlots; ++place) {
    const int i = order[place];
    char text[32] = "";
    if (files[i].exists) {
      const platform::LocalTime time = platform::FileTimeToLocalTime(files[i].written);
      FormatString(text, kLabelFormats[place < 2 ? place : 2], time.hour, time.minute);
    }
    // The label belongs to the slot, not to the place in the order: the place only picks the mark,
    // so the labels never change position in the window.
    if (platform::DialogControl* label = Control(kLabelIds + i)) label->textSjis = text;
  }
}

void EnableQuickButtons(int enable) {
  for (int i = 0; i < kQuickSaveSlots; ++i) {
    Enable(kSwitchIds + i, enable != 0);
    Enable(kLoadIds + i, enable != 0);
    Enable(kSaveIds + i, enable != 0 && SaveSwitch(i) != 0);
  }
}

}  // namespace sf
