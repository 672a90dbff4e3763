/*
 * Shows how far each scene has been read and lists the flags of one scene, both in a window that
 * follows the reported read position and in a dialog that edits the flags. Both work through a
 * ReadFlagView, which maps list rows to the scenes that had flags when it was built, while the
 * numbers shown come straight from ReadFlags. The set counts must therefore be right before rows
 * or totals are written: bulk changes call CountReadFlags first, and a single check box adjusts
 * its scene's count itself. The dialog works on the live flags with a pushed copy for undo, and
 * once it ends the information window is rewritten to match.
 */
#include "debugger/flags/read_flag_windows.h"

#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "base/dialog_utils.h"
#include "base/format.h"
#include "base/memory.h"
#include "base/system_save_record.h"
#include "debugger/dialogs/debug_dialogs.h"
#include "debugger/host/debug_host.h"
#include "debugger/host/editor_launch.h"
#include "interpreter/saves/read_flags.h"

namespace sf {

namespace {

using platform::DialogControl;
using platform::DialogSpec;

constexpr int kSlotReadFlagInfo = kDebugWindowSlotReadFlagInfo;
constexpr int kStatusDialog = 313;
constexpr int kSceneListId = kDebugListId;
constexpr int kFlagListId = kDebugSecondListId;
constexpr int kTotalId = 20493;
constexpr int kSearchDownId = 20370;
constexpr int kSearchUpId = 20371;
constexpr int kPositionId = 20438;
constexpr int kAutoFollowId = 20439;
constexpr int kOkId = 20303;
constexpr int kOpenFileId = 20304;
constexpr int kSetId = 20390;
constexpr int kClearId = 20518;
constexpr int kUndoId = 20505;
constexpr int kStatusBarId = 50000;
// Rows kept beside a row the windows bring into view.
constexpr int kViewMargin = 3;

const char* const kSceneTitles[] = {"SeenNo", "FlagCnt", "\x8e\x63\x82\xe8"};  // 残り
constexpr int kSceneWidths[] = {60, 90, 55};
const char* const kFlagTitles[] = {"FlagNo (Line)"};
constexpr int kFlagWidths[] = {110};

// Line values of the information block beyond the source lines.
constexpr int kEntryLineBase = 1000000;  // + the entry point #Z
// Both markers lie above the entry point values that FlagRowText accepts, 1000000 to 1000099, so
// the order of its tests does not mix them up.
constexpr int kInLine = 1001000;
constexpr int kOutLine = 1001001;

// The scenes with read flags as a window opened with them, and which one its flag list shows.
struct ReadFlagView {
  // Binds to an int owned elsewhere, which must outlive the view. Every write to shownScene
  // through the view changes that owner.
  explicit ReadFlagView(int& shown) : shownScene(shown) {}
  // The scene whose flags fill the flag list, -1 none; its row is looked up in the scene list.
  // The status dialog's is ReadFlagStatusShownScene, which ClearReadFlag reads.
  int& shownScene;
  MemBlock scenes;  // int32 scene numbers, ascending (ReadFlagSceneList)
  int count = 0;
  bool checkBoxes = false;  // the status dialog's flag rows; the information window marks them
};

// Scene 0 is outside the range, and so is the -1 that stands for no scene, so callers also use
// this to ask whether a scene is shown at all.
bool ValidScene(int scene) { return scene >= 1 && scene < kSceneCount; }

// Forgets the shown scene along with the list, so a rebuild starts with no flags shown. With count
// at 0 the row lookups in both directions answer -1.
void FreeSceneList(ReadFlagView& view) {
  if (view.scenes.handle != 0) MemFree(view.scenes);
  view.count = 0;
  view.shownScene = -1;
}

// The first pass only counts, so the block is allocated at its exact size; the second fills it.
// Walking the scenes upward gives the ascending order that the binary search in RowOfScene needs.
// If the allocation fails, view.count stays 0 and the list is simply empty.
void BuildSceneList(ReadFlagView& view) {
  FreeSceneList(view);
  int count = 0;
  for (int scene = 1; scene < kSceneCount; ++scene) {
    if (ReadFlags[scene].count > 0) ++count;
  }
  if (count == 0) return;
  MemAlloc(view.scenes, count * static_cast<int>(sizeof(int32_t)), "ARFSD_SEENBUF");
  if (view.scenes.handle == 0) return;
  int32_t* scenes = view.scenes.As<int32_t>();
  for (int scene = 1; scene < kSceneCount; ++scene) {
    if (ReadFlags[scene].count > 0) scenes[view.count++] = scene;
  }
}

int SceneOfRow(const ReadFlagView& view, int row) {
  // A row of -1, as from a list without a selection, comes out as scene -1, so callers can pass a
  // row on unchecked and test the scene.
  return row >= 0 && row < view.count ? view.scenes.As<const int32_t>()[row] : -1;
}

int RowOfScene(const ReadFlagView& view, int scene) {
  const int32_t* scenes = view.scenes.As<const int32_t>();
  const int32_t* end = scenes + view.count;
  // lower_bound gives the first scene not below the one sought, so equality must still be tested.
  // With scenes 10, 30 and 50, scene 30 gives row 1, while 40 stops at 50 and gives -1.
  const int32_t* at = std::lower_bound(scenes, end, scene);
  return at != end && *at == scene ? static_cast<int>(at - scenes) : -1;
}

int ShownRow(const ReadFlagView& view) { return RowOfScene(view, view.shownScene); }

DialogControl* Control(DialogSpec* dialog, int id) {
  return dialog != nullptr ? platform::FindDialogControl(*dialog, id) : nullptr;
}

std::vector<std::string> SceneRowTexts(int scene) {
  const ReadFlagRecord& record = ReadFlags[scene];
  char seen[32], counts[48], left[16];
  // A scene with 5 of 8 flags set gives the hollow star, "5 / 8" and "3". The three texts must
  // stay in the order of kSceneTitles, as each fills the column at its index.
  if (record.setCount >= record.count) {
    FormatString(seen, "%04d \x81\x9a", scene);  // ★
  } else if (record.setCount > 0) {
    FormatString(seen, "%04d \x81\x99", scene);  // ☆
  } else {
    FormatString(seen, "%04d", scene);
  }
  FormatString(counts, "%d / %d", record.setCount, record.count);
  FormatString(left, "%d", record.count - record.setCount);
  return {seen, counts, left};
}

void WriteSceneRow(const ReadFlagView& view, DialogSpec* dialog, int row) {
  DialogControl* list = Control(dialog, kSceneListId);
  const int scene = SceneOfRow(view, row);
  // Writes only into a row that is already there; WriteAllSceneRows sizes the list before it calls
  // this.
  if (list == nullptr || scene < 0 || row >= static_cast<int>(list->listView.rows.size())) return;
  list->listView.rows[static_cast<std::size_t>(row)] = SceneRowTexts(scene);
}

void WriteAllSceneRows(const ReadFlagView& view, DialogSpec* dialog) {
  DialogControl* list = Control(dialog, kSceneListId);
  if (list == nullptr) return;
  list->listView.rows.resize(static_cast<std::size_t>(view.count));
  // Resizing keeps the states of the rows already there and gives new ones 0, so rewriting the
  // texts does not drop a selection.
  list->listView.rowStates.resize(static_cast<std::size_t>(view.count), 0);
  for (int row = 0; row < view.count; ++row) WriteSceneRow(view, dialog, row);
}

// The source line of the flag's read marker; false without an information block reaching it.
bool FlagLine(int scene, int flag, int* line) {
  const ReadFlagRecord& record = ReadFlags[scene];
  // The block holds four bytes per flag, and the whole entry must lie inside it: flag 3 needs an
  // infoSize of at least 16. On false, line is left untouched, so callers set their own fallback.
  if (record.info.handle == 0 || flag < 0 || (flag + 1) * 4 > record.infoSize) return false;
  std::memcpy(line, record.info.As<const uint8_t>() + flag * 4, sizeof *line);
  return true;
}

std::string FlagRowText(const ReadFlagView& view, int scene, int flag) {
  std::string text;
  // The information window shows the flag's state as a square in the text. With check boxes the
  // box carries it, so the square is left out.
  if (!view.checkBoxes) text = TestReadFlag(scene, flag) == 1 ? "\x81\xa1" : "\x81\xa0";  // ■ □
  char line[48] = "";
  int v = 0;
  if (!FlagLine(scene, flag, &v)) {
    FormatString(line, "%05d (?)", flag);
  } else if (v < kEntryLineBase) {
    FormatString(line, "%05d (%$d)", flag, v);  // a damaged block may hold a negative line
  } else if (v < kEntryLineBase + 100) {
    FormatString(line, "%05d (#Z%02d)", flag, v - kEntryLineBase);
  } else if (v == kInLine) {
    FormatString(line, "%05d (#IN)", flag);
  } else if (v == kOutLine) {
    FormatString(line, "%05d (#OUT)", flag);
  }
  return text + line;
}

void WriteFlagRow(const ReadFlagView& view, DialogSpec* dialog, int flag) {
  DialogControl* list = Control(dialog, kFlagListId);
  if (list == nullptr || !ValidScene(view.shownScene) || flag < 0 ||
      flag >= static_cast<int>(list->listView.rows.size())) {
    return;
  }
  list->listView.rows[static_cast<std::size_t>(flag)] = {FlagRowText(view, view.shownScene, flag)};
}

void WriteTotalLine(const ReadFlagView& view, DialogSpec* dialog) {
  DialogControl* total = Control(dialog, kTotalId);
  if (total == nullptr) return;
  // Sums over 9,999 scenes, and the read ones times 100, need more than an int.
  int64_t read = 0, all = 0;
  for (int row = 0; row < view.count; ++row) {
    const ReadFlagRecord& record = ReadFlags[SceneOfRow(view, row)];
    read += record.setCount;
    all += record.count;
  }
  // Whole-number division rounds down, so 199 of 200 shows 99 and 100 appears only when every flag
  // is set. Without any flags the result is 100, which also avoids dividing by zero.
  const int64_t percent = all != 0 ? read * 100 / all : 100;
  char text[128];
  std::snprintf(text, sizeof text,
                " Total  %" PRId64 " / %" PRId64 "  ( %" PRId64
                " \x81\x93  \x8e\x63\x82\xe8 %" PRId64 " )",  // ％ 残り
                read, all, percent, all - read);
  total->textSjis = text;
}

// The flag list emptied, then filled with the flags of the row's scene.
void FillFlagList(ReadFlagView& view, DialogSpec* dialog, int row) {
  DialogControl* list = Control(dialog, kFlagListId);
  if (list == nullptr) return;
  platform::ListViewData& data = list->listView;
  data.rows.clear();
  data.rowStates.clear();
  data.focused = -1;
  data.scrollToRow = 0;
  // Reset before the row is looked up, so a row without a scene leaves an empty list and no shown
  // scene. Callers may pass ShownRow of the same view, because that was worked out before the
  // call.
  view.shownScene = -1;
  const int scene = SceneOfRow(view, row);
  if (!ValidScene(scene)) return;
  view.shownScene = scene;
  const int count = ReadFlags[scene].count;
  data.rows.reserve(static_cast<std::size_t>(count));
  data.rowStates.reserve(static_cast<std::size_t>(count));
  for (int flag = 0; flag < count; ++flag) {
    data.rows.push_back({FlagRowText(view, scene, flag)});
    const bool read = TestReadFlag(scene, flag) == 1;
    // rows and rowStates run in parallel, one entry each per flag. The check state is taken from
    // the flag itself, so FlagRowChanged finds box and flag in agreement until the box is turned.
    data.rowStates.push_back(!view.checkBoxes ? 0
                             : read           ? platform::kRowChecked
                                              : platform::kRowUnchecked);
  }
}

// The next unread run of the shown scene from the flag list's focused row, wrapping around.
void SearchUnread(const ReadFlagView& view, DialogSpec* dialog, bool backwards) {
  DialogControl* list = Control(dialog, kFlagListId);
  const int scene = view.shownScene;
  if (list == nullptr || !ValidScene(scene)) return;
  platform::ListViewData& data = list->listView;
  const int rows = platform::ListRowCount(data);
  int start = 0;
  if (data.focused >= 0 && data.focused < rows) {
    // Starting beside the focused row keeps a repeated click from stopping at the same place.
    // Backwards from row 0 the start is -1, and forwards from the last row it equals the row
    // count; FindUnreadStart gets these as they are.
    start = data.focused + (backwards ? -1 : 1);
  } else if (TestReadFlag(scene, 0) == 0) {
    SetListViewPosition(data, 0, -1);
  }
  const int found = FindUnreadStart(scene, start, backwards);
  // With nothing found, the list keeps its selection and the focus stays where it is.
  if (found < 0) return;
  SelectListRowInView(*list, found, kViewMargin);
  dialog->focusRequest = kFlagListId;
}

// The source at the selected flag's line (line 1 without a selected row or a line for it).
void OpenShownSource(const ReadFlagView& view, DialogSpec* dialog) {
  if (!ValidScene(view.shownScene)) return;
  const DialogControl* list = Control(dialog, kFlagListId);
  const int row = list != nullptr ? FirstSelectedRow(list->listView) : -1;
  int line = 1;
  if (row >= 0 && !FlagLine(view.shownScene, row, &line)) line = 1;
  OpenSceneSourceInEditor(view.shownScene, line);
}

// The selected row, -1 for none, and the top row in view. Filling a list clears its position, so
// callers take this before a refill and put it back afterwards.
struct ListPosition {
  int selected;
  int top;
};
ListPosition PositionOf(DialogSpec* dialog, int id) {
  const DialogControl* list = Control(dialog, id);
  if (list == nullptr) return {-1, 0};
  return {FirstSelectedRow(list->listView), list->topIndex};
}
void RestorePosition(DialogSpec* dialog, int id, ListPosition position) {
  if (DialogControl* list = Control(dialog, id)) {
    SetListViewPosition(list->listView, position.selected, position.top);
  }
}

// ---- The information window ----

struct InfoWindowState {
  // The view below refers to this member, so it keeps its value here. A copy of the struct would
  // have a view still tied to the original's int.
  int shownScene = -1;
  ReadFlagView view{shownScene};
  int positionScene = -1;  // the last read marker reported, kept while the window is closed
  int positionFlag = -1;
  // One for each entry of kInfoAnchors, whose length drives the loop that fills them; the two must
  // grow together, or the loop writes past this array.
  ControlAnchor anchors[6];
};
InfoWindowState infoWindow;

struct AnchorEntry {
  int id;
  int type;
};
// The scene list (type 2) is the framework's anchor.
constexpr AnchorEntry kInfoAnchors[] = {{kTotalId, 6},    {kSearchUpId, 0}, {kSearchDownId, 0},
                                        {kFlagListId, 7}, {kPositionId, 0}, {kAutoFollowId, 1}};

DialogSpec* InfoDialog() { return DebugWindowSpec(kSlotReadFlagInfo); }

void EnablePositionButton(bool enabled) {
  if (DialogControl* button = Control(InfoDialog(), kPositionId)) button->enabled = enabled;
}

// The reported position's scene and flag selected, the scene's flags shown first.
void SelectReadPosition() {
  DialogSpec* dialog = InfoDialog();
  // -1 when the view does not hold the scene, as after the window was closed and its list freed;
  // then nothing is selected.
  const int row = RowOfScene(infoWindow.view, infoWindow.positionScene);
  if (dialog == nullptr || row < 0) return;
  // The flags are refilled only when another scene is shown, so moving within a scene needs just a
  // new selection. The refill must come before the flag is selected, which needs the scene's rows
  // in place.
  if (infoWindow.positionScene != infoWindow.view.shownScene) {
    FillFlagList(infoWindow.view, dialog, row);
    if (DialogControl* scenes = Control(dialog, kSceneListId)) {
      SelectListRowInView(*scenes, row, kViewMargin);
    }
  }
  if (DialogControl* flags = Control(dialog, kFlagListId)) {
    SelectListRowInView(*flags, infoWindow.positionFlag, kViewMargin);
  }
}

void StorePosition(int scene, int flag) {
  // Must be tested before the assignment below, since -1 is what tells that no position had been
  // reported until now.
  if (infoWindow.positionScene == -1) EnablePositionButton(true);
  infoWindow.positionScene = scene;
  infoWindow.positionFlag = flag;
}

void InitReadFlagInfoWindow(int slot) {
  RegisterDebugWindow(DebugWindowSlot[slot].title, slot, DebugWindowTable[slot]);
  DialogSpec* dialog = InfoDialog();
  for (std::size_t i = 0; i < std::size(kInfoAnchors); ++i) {
    ControlAnchorInit(DebugWindowModel(slot), &infoWindow.anchors[i], kInfoAnchors[i].id, 1,
                      kInfoAnchors[i].type);
  }
  if (DialogControl* box = Control(dialog, kAutoFollowId)) {
    box->value = SystemSave.readFlagAutoFollow != 0 ? 1 : 0;
  }
  DebugWindowPlacement& placement = DebugPlacementOf(slot);
  // The window's own placement holds the columns and position of the scene list only; those of the
  // flag list are kept in this second one.
  DebugWindowPlacement& extra = SystemSave.debugWindowExtraPlacement;
  SetUpDebugListColumns(slot, kSceneListId, placement, 3, kSceneTitles, kSceneWidths);
  SetUpDebugListColumns(slot, kFlagListId, extra, 1, kFlagTitles, kFlagWidths);
  // The counts and the line blocks come first, because the row texts written below are made from
  // them.
  CountReadFlags();
  LoadAllReadFlagInfo();
  BuildSceneList(infoWindow.view);
  WriteAllSceneRows(infoWindow.view, dialog);
  WriteTotalLine(infoWindow.view, dialog);
  if (placement.notStored == 0) {
    RestorePosition(dialog, kSceneListId, {placement.selectedRow, placement.topRow});
    const DialogControl* scenes = Control(dialog, kSceneListId);
    const int row = scenes != nullptr ? FirstSelectedRow(scenes->listView) : -1;
    // The flag list is filled here from the restored selection. Its own position is put back only
    // after that, since an empty list has no row to select.
    if (row >= 0) FillFlagList(infoWindow.view, dialog, row);
  }
  if (extra.notStored == 0) {
    RestorePosition(dialog, kFlagListId, {extra.selectedRow, extra.topRow});
  }
  // A position reported earlier, even while the window was closed, makes the button usable at
  // once.
  EnablePositionButton(infoWindow.positionScene != -1);
}

void OnInfoNotify(const DebugWindowEvent& event) {
  DialogSpec* dialog = InfoDialog();
  // Only a row going from unselected to selected refills the flags. Other state changes of the
  // same row would otherwise clear the flag list and lose its position.
  if (event.control == kSceneListId && event.code == kLvnItemChanged &&
      (event.newState & platform::kRowSelected) != 0 &&
      (event.oldState & platform::kRowSelected) == 0) {
    FillFlagList(infoWindow.view, dialog, event.row);
  } else if (event.control == kFlagListId && event.code == kNmDblClk) {
    OpenShownSource(infoWindow.view, dialog);
  }
}

void OnInfoCommand(const DebugWindowEvent& event) {
  if (event.code != kBnClicked) return;
  DialogSpec* dialog = InfoDialog();
  switch (event.control) {
    case kSearchDownId:
    case kSearchUpId:
      SearchUnread(infoWindow.view, dialog, event.control == kSearchUpId);
      break;
    case kPositionId:
      SelectReadPosition();
      break;
    case kAutoFollowId:
      if (const DialogControl* box = Control(dialog, kAutoFollowId)) {
        SystemSave.readFlagAutoFollow = box->value != 0 ? 1 : 0;
      }
      break;
    default:
      break;
  }
}

// ---- The status dialog ----

struct StatusDialogState {
  ReadFlagView view{ReadFlagStatusShownScene};
  int minWidth = 0;
  int minHeight = 0;
  // Set once the placement has been stored, so a close message arriving after the OK button does
  // not store it a second time. Each opening resets it.
  bool closed = false;
  DebugDialogLayout layout;
};
StatusDialogState status;

// Placement values after the rectangle.
enum StatusPlacementValue { kSceneTop = 4, kSceneSelected, kFlagTop, kFlagSelected };

constexpr DebugDialogAnchor kStatusAnchors[] = {
    {kTotalId, 6}, {kSetId, 6},      {kOpenFileId, 0},   {kOkId, 0},        {kUndoId, 0},
    {kClearId, 0}, {kSearchUpId, 0}, {kSearchDownId, 0}, {kSceneListId, 2}, {kFlagListId, 7},
};

int SelectedSceneCount(const DialogSpec& dialog) {
  const DialogControl* list = platform::FindDialogControl(dialog, kSceneListId);
  int selected = 0;
  for (int row = 0; list != nullptr && row < platform::ListRowCount(list->listView); ++row) {
    if ((platform::ListRowState(list->listView, row) & platform::kRowSelected) != 0) ++selected;
  }
  // Counts every selected row, because FirstSelectedRow alone cannot tell one selected scene from
  // several.
  return selected;
}

// A check box of a flag row turned: the flag and the scene's read count follow it.
void FlagRowChanged(DialogSpec& dialog, const DebugWindowEvent& event) {
  const int scene = status.view.shownScene;
  const std::uint32_t check = event.newState & platform::kRowCheckMask;
  const int flag = TestReadFlag(scene, event.row);
  // Acts only when box and flag disagree. A notification about selection or focus, or one sent
  // while the box already matches the flag, thus changes neither the flag nor the count.
  if ((check == platform::kRowChecked && flag == 0) ||
      (check == platform::kRowUnchecked && flag == 1)) {
    if (flag == 0) {
      SetReadFlag(scene, event.row);
      // The count is moved by one by hand, which spares a recount of all scenes. It must change
      // exactly when the flag does, or the scene row and the total drift from the real flags.
      ++ReadFlags[scene].setCount;
    } else {
      // Only the flag is passed: the scene comes from ReadFlagStatusShownScene, the very variable
      // this view's shownScene refers to.
      ClearReadFlag(event.row);
      --ReadFlags[scene].setCount;
    }
    WriteSceneRow(status.view, &dialog, ShownRow(status.view));
  }
  WriteTotalLine(status.view, &dialog);
}

// After a change of whole scenes: every row and the total line again, the shown flags refilled
// where they were.
void RewriteStatus(DialogSpec& dialog) {
  // Whole scenes were changed without touching setCount, so the recount has to precede the rows
  // and the total.
  CountReadFlags();
  WriteAllSceneRows(status.view, &dialog);
  // Taken before the refill, which clears the list's selection and scroll position.
  const ListPosition flags = PositionOf(&dialog, kFlagListId);
  FillFlagList(status.view, &dialog, ShownRow(status.view));
  RestorePosition(&dialog, kFlagListId, flags);
  WriteTotalLine(status.view, &dialog);
}

void FillSelectedScenes(DialogSpec& dialog, int byte) {
  const DialogControl* list = platform::FindDialogControl(dialog, kSceneListId);
  for (int row = 0; list != nullptr && row < status.view.count; ++row) {
    if ((platform::ListRowState(list->listView, row) & platform::kRowSelected) == 0) continue;
    ReadFlagRecord& record = ReadFlags[SceneOfRow(status.view, row)];
    // Overwrites the scene's flags in one go, 0xFF setting and 0x00 clearing them, without any
    // counting; setCount is stale until RewriteStatus has run. A scene without a flag block is
    // passed over.
    if (record.bits.handle != 0) std::memset(record.bits.data, byte, record.byteSize);
  }
  RewriteStatus(dialog);
}

void StoreStatusPlacement(DialogSpec& dialog) {
  if (status.closed) return;
  status.closed = true;
  DebugDialogPlacement<9>& placement = SystemSave.readFlagStatusPlacement;
  StoreDebugDialogRect(placement, dialog.rect);
  const ListPosition scenes = PositionOf(&dialog, kSceneListId);
  const ListPosition flags = PositionOf(&dialog, kFlagListId);
  placement.values[kSceneTop] = scenes.top;
  placement.values[kSceneSelected] = scenes.selected;
  placement.values[kFlagTop] = flags.top;
  placement.values[kFlagSelected] = flags.selected;
}

void SetUpStatusColumns(DialogSpec& dialog) {
  if (DialogControl* scenes = platform::FindDialogControl(dialog, kSceneListId)) {
    scenes->listView.columns.clear();
    for (int i = 0; i < 3; ++i)
      scenes->listView.columns.push_back({kSceneTitles[i], kSceneWidths[i]});
    // Several scenes can be selected, so that the set and clear buttons work on all of them
    // together.
    scenes->listView.multiSelect = true;
  }
  if (DialogControl* flags = platform::FindDialogControl(dialog, kFlagListId)) {
    flags->listView.columns = {{kFlagTitles[0], kFlagWidths[0]}};
    // Goes together with view.checkBoxes, which OpenReadFlagStatus sets: this one gives the rows
    // boxes, the other makes FillFlagList supply their states and leave the squares out of the
    // text.
    flags->listView.checkBoxes = true;
  }
}

void InitStatusDialog(DialogSpec& dialog) {
  status.closed = false;
  dialog.minWidth = status.minWidth;
  dialog.minHeight = status.minHeight;
  // status.minHeight includes the caption, which OpenReadFlagStatus added to the template's
  // height. Taking it off again gives the layout the template's own size: a height of 400 goes in
  // as 400.
  InitDebugDialogLayout(status.layout, dialog, status.minWidth,
                        status.minHeight - kDebugCaptionPixels, kStatusAnchors);
  DialogControl grip;
  grip.id = kStatusBarId;
  grip.kind = platform::DialogControlKind::kStatusGrip;
  dialog.controls.push_back(grip);
  SetUpStatusColumns(dialog);
  WriteAllSceneRows(status.view, &dialog);
  WriteTotalLine(status.view, &dialog);
  const DebugDialogPlacement<9>& placement = SystemSave.readFlagStatusPlacement;
  if (placement.notStored == 0) {
    const int* v = placement.values;
    RestoreDebugDialogRect(placement, dialog);
    RestorePosition(&dialog, kSceneListId, {v[kSceneSelected], v[kSceneTop]});
    // The stored row may lie beyond the scenes there are now; then no flags are shown. Otherwise
    // the flags are filled first, so that their stored position has rows to refer to.
    if (v[kSceneSelected] >= 0 && v[kSceneSelected] < status.view.count) {
      FillFlagList(status.view, &dialog, v[kSceneSelected]);
      RestorePosition(&dialog, kFlagListId, {v[kFlagSelected], v[kFlagTop]});
    }
  }
  // Comes after the rectangle is restored, so the controls are arranged for the size the dialog
  // really has.
  FollowDebugDialogSize(status.layout, dialog);
  dialog.focusId = kSceneListId;
}

void OnStatusNotify(DialogSpec& dialog, const DebugWindowEvent& event) {
  if (event.code != kLvnItemChanged) return;
  if (event.control == kSceneListId) {
    const DialogControl* list = platform::FindDialogControl(dialog, kSceneListId);
    // The list is asked instead of the event, whose row may be one that has just lost its
    // selection.
    const int row = list != nullptr ? FirstSelectedRow(list->listView) : -1;
    // The rows change one by one: the flags follow once one row alone is selected.
    if (SelectedSceneCount(dialog) == 1 && row != ShownRow(status.view)) {
      FillFlagList(status.view, &dialog, row);
    }
  } else if (event.control == kFlagListId && ValidScene(status.view.shownScene)) {
    FlagRowChanged(dialog, event);
  }
}

void OnStatusCommand(DialogSpec& dialog, const DebugWindowEvent& event) {
  if (event.code != kBnClicked) return;
  switch (event.control) {
    case kOkId:
      // Stored before the dialog ends, while its rectangle and its lists can still be read.
      StoreStatusPlacement(dialog);
      platform::EndDialog(dialog, platform::kIdOk);
      break;
    case kOpenFileId:
      if (ValidScene(status.view.shownScene)) {
        OpenShownSource(status.view, &dialog);
        dialog.focusRequest = kFlagListId;
      }
      break;
    case kSearchDownId:
    case kSearchUpId:
      SearchUnread(status.view, &dialog, event.control == kSearchUpId);
      break;
    case kSetId:
      FillSelectedScenes(dialog, 0xFF);
      break;
    case kClearId:
      FillSelectedScenes(dialog, 0x00);
      break;
    case kUndoId:
      // The flags were pushed once, before the dialog ran, so undo goes back to the state at
      // opening and not change by change. The counts and lists are then redone from the flags put
      // back.
      PopReadFlags();
      RewriteStatus(dialog);
      break;
    default:
      break;
  }
}

int ReadFlagStatusProc(DialogSpec& dialog, const DebugWindowEvent& event) {
  switch (event.message) {
    case DebugWindowMsg::kInitDialog:
      InitStatusDialog(dialog);
      return 1;
    case DebugWindowMsg::kClose:
      StoreStatusPlacement(dialog);
      return 0;
    case DebugWindowMsg::kNotify:
      OnStatusNotify(dialog, event);
      return 0;
    case DebugWindowMsg::kCommand:
      OnStatusCommand(dialog, event);
      return 0;
    case DebugWindowMsg::kSizing:
      SizeDebugDialog(status.layout, dialog, event, status.minWidth, status.minHeight);
      return 1;
    default:
      return 0;
  }
}

}  // namespace

int ReadFlagInfoWindowProc(int slot, const DebugWindowEvent& event) {
  switch (event.message) {
    case DebugWindowMsg::kInitDialog:
      InitReadFlagInfoWindow(slot);
      return 0;
    case DebugWindowMsg::kNotify:
      OnInfoNotify(event);
      return 0;
    case DebugWindowMsg::kCommand:
      OnInfoCommand(event);
      return 0;
    case DebugWindowMsg::kSize:
      // Moves the window's own anchored controls; the event still goes on to the framework, which
      // handles the rest of the resize.
      for (const ControlAnchor& anchor : infoWindow.anchors) {
        ControlAnchorApply(anchor, event.width, event.height);
      }
      return DebugWindowMessage(slot, event);
    default:
      return DebugWindowMessage(slot, event);
  }
}

// Only the scene list and the shown scene go. The reported position stays in infoWindow, so the
// position button works again after reopening.
void CloseReadFlagInfoWindow(int) { FreeSceneList(infoWindow.view); }

void ShowReadFlagInfoPosition(int scene, int flag, int keepSelection) {
  // Stored before the check for an open window, so the position is known when the window opens
  // later.
  StorePosition(scene, flag);
  DialogSpec* dialog = InfoDialog();
  const int row = RowOfScene(infoWindow.view, scene);
  if (dialog == nullptr || row < 0) return;
  // The flag's row exists only while its scene is the one listed. All texts are made from
  // ReadFlags as it stands, so the flag and its scene's count must be updated before this call.
  if (scene == infoWindow.view.shownScene) WriteFlagRow(infoWindow.view, dialog, flag);
  WriteSceneRow(infoWindow.view, dialog, row);
  WriteTotalLine(infoWindow.view, dialog);
  if (SystemSave.readFlagAutoFollow != 0 && keepSelection == 0) SelectReadPosition();
}

// Moves the position without rewriting a row or the total, so it suits only a marker whose flag
// and count have not changed.
void SetReadFlagInfoPosition(int scene, int flag, int keepSelection) {
  StorePosition(scene, flag);
  if (SystemSave.readFlagAutoFollow != 0 && keepSelection == 0) SelectReadPosition();
}

void RebuildReadFlagInfo(int forgetPosition) {
  // Done even with the window closed, because the position outlives it. Otherwise the next opening
  // would offer a position that no longer counts.
  if (forgetPosition == 1) {
    infoWindow.positionScene = infoWindow.positionFlag = -1;
    EnablePositionButton(false);
  }
  DialogSpec* dialog = InfoDialog();
  if (dialog == nullptr) return;
  const ListPosition scenes = PositionOf(dialog, kSceneListId);
  // Row and positions are read before anything is rewritten, since FillFlagList clears both the
  // shown scene and the flag list's position. With no scene shown, the row is -1 and the refill
  // just empties the list.
  const int shownRow = ShownRow(infoWindow.view);
  const ListPosition flags = shownRow >= 0 ? PositionOf(dialog, kFlagListId) : ListPosition{-1, -1};
  WriteAllSceneRows(infoWindow.view, dialog);
  WriteTotalLine(infoWindow.view, dialog);
  FillFlagList(infoWindow.view, dialog, shownRow);
  RestorePosition(dialog, kSceneListId, scenes);
  RestorePosition(dialog, kFlagListId, flags);
}

void OpenReadFlagStatus() {
  const DialogTemplate* dialogTemplate = FindDialogTemplate(kStatusDialog);
  if (dialogTemplate == nullptr) return;
  status.minWidth = dialogTemplate->width;
  status.minHeight = dialogTemplate->height + kDebugCaptionPixels;
  BuildSceneList(status.view);
  status.view.checkBoxes = true;
  CountReadFlags();
  LoadAllReadFlagInfo();
  // The copy for undo has to be made before the dialog can change a flag, and it is freed only
  // once the dialog has returned. The early return above leaves nothing pushed.
  PushReadFlags();
  RunDebugDialog(kStatusDialog, ReadFlagStatusProc);
  FreePushedReadFlags();
  CountReadFlags();
  // Also puts ReadFlagStatusShownScene back to -1, so no scene counts as shown after the dialog.
  FreeSceneList(status.view);
  RebuildReadFlagInfo(0);
}

}  // namespace sf
