/*
 * Runs the modal list from which the player picks a slot to save to or load from, and hands back
 * the slot number or -1. SaveLoadDlgRun resets the shared state Dlg, has BuildDialog create the
 * controls, fill the list and restore the remembered layout, then lets OnEvent react until the
 * dialog ends. Clicks, keys and row changes go through SelectSlot, which keeps Dlg.selected and
 * the OK button in step; the quick button sets Dlg.selected itself. Sizes pass through a
 * caption-offset model that the anchors recompute at each resize. On closing, confirmed or
 * cancelled, StoreMemory writes position, columns and rows to SystemSave for the next opening.
 */
#include "sysmenu/save_load_dialog.h"

#include <algorithm>
#include <string>

#include "base/dialog_utils.h"
#include "base/format.h"
#include "base/system_save_record.h"
#include "config/gameexe_config.h"
#include "interpreter/saves/save_files.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "sysmenu/sys_com_menu.h"

namespace sf {
namespace {

using platform::DialogControl;
using platform::DialogControlKind;
using platform::DialogEvent;
using platform::DialogEventKind;
using platform::DialogSpec;
using platform::Rect;

// 取消
constexpr char kCancelCaption[] = "\x8E\xE6\x8F\xC1";
// ダブルクリックで%sする
constexpr char kDoubleClickFormat[] =
    "\x83_\x83u\x83\x8B\x83N\x83\x8A\x83"
    "b\x83N\x82\xC5%s\x82\xB7\x82\xE9";
// 確認メッセージを表示する
constexpr char kConfirmCaption[] =
    "\x8Am\x94"
    "F\x83\x81\x83"
    "b\x83Z\x81[\x83W\x82\xF0\x95\\\x8E\xA6\x82\xB7\x82\xE9";
//  [ ｸｲｯｸ ﾃﾞｰﾀ ] %s
constexpr char kQuickFormat[] = " [ \xB8\xB2\xAF\xB8 \xC3\xDE\xB0\xC0 ] %s";
// Goes into column 0 of the newest slot's row; the other rows get an empty text there.
constexpr char kNewestMark[] = "New";

// Also the fallback when the stored width of column 0 is below 1.
constexpr int kColumn0Width = 30;
// A stored column wider than this is the player's accident, not kept.
constexpr int kLargestStoredColumn = 1599;
// Taken for column 1 when the computed width falls outside 1 to 9999.
constexpr int kFitFallback = 640;
constexpr int kFitLargest = 9999;
constexpr int kListBorders = 2;
// Passed as the upper limit for both width and height, so in practice only the minimum restrains
// the player's dragging.
constexpr int kLargestTracking = 32767;

// The controls at the dialog's own size (client coordinates) and how they follow its size: the
// list grows, the quick button widens, the check boxes keep their distance to the bottom, the
// two buttons to the bottom and the right.
struct ControlPlace {
  int id;
  Rect rect;
  // Handed as it stands to ControlAnchorInit; controls with the same value follow the window in
  // the same way.
  int anchorType;
};
constexpr ControlPlace kPlaces[] = {
    {kSaveLoadQuickId, {7, 7, 306, 22}, 3},         {kSaveLoadListId, {7, 33, 306, 124}, 2},
    {kSaveLoadDoubleClickId, {7, 163, 300, 16}, 1}, {kSaveLoadConfirmId, {7, 181, 300, 16}, 1},
    {kSaveLoadOkId, {156, 204, 72, 24}, 0},         {kSaveLoadCancelId, {234, 204, 72, 24}, 0},
};
// Sizes the anchor array, in which anchors[i] belongs to kPlaces[i].
constexpr int kAnchored = static_cast<int>(std::size(kPlaces));

// The Enter state: waiting for the release of an Enter held at the opening, idle, or which
// control Enter went down on.
constexpr int kEnterWaitRelease = -1;
// OnKey also uses this value for controls on which Enter does nothing, the check boxes and the
// quick button.
constexpr int kEnterIdle = 0;
constexpr int kEnterOnOk = 1;
constexpr int kEnterOnCancel = 2;
constexpr int kEnterOnList = 3;

// The state of the one running dialog. The event handlers get no context of their own and reach it
// through Dlg, so a second dialog opened inside the first would overwrite it.
struct SaveLoadDlgState {
  int load = 0;
  // The slot that an OK closing returns, -1 for none. It can differ from the highlighted row: when
  // loading, an empty slot may be highlighted while this stays -1.
  int selected = -1;
  int enterState = kEnterWaitRelease;
  // Whether Enter is physically down, seeded at the opening and then updated by each Enter event;
  // the tick reads it to end the initial wait.
  bool enterHeld = false;
  // The smallest whole-window size, caption included, that sizing allows.
  int minWidth = 0;
  int minHeight = 0;
  // The anchors work on a model of the window whose client area starts below the caption.
  DialogModel model;
  // Set up once per opening by InitAnchors, then applied by each Relayout.
  ControlAnchor anchors[kAnchored] = {};
};
SaveLoadDlgState Dlg;

int CaptionHeight() { return DialogMetrics.captionHeight; }

// The lookup result is dereferenced directly, so id must be one of the controls BuildDialog has
// already added.
DialogControl& Control(DialogSpec& dialog, int id) {
  return *platform::FindDialogControl(dialog, id);
}

// Serves both as the OK button's caption and as the verb inside the double-click check box's text.
const char* OkText() {
  const GameexeSystemTexts& texts = Gameexe.init.texts;
  return Dlg.load != 0 ? texts.dlgLoadOkButton : texts.dlgSaveOkButton;
}

// Saving may go to an empty slot, but loading needs a slot that has a header.
bool SlotSelectable(int slot) { return Dlg.load == 0 || GetSaveHeader(slot) != nullptr; }

// A slot becomes the selection when it can be chosen; else nothing is selected and OK waits.
void SelectSlot(DialogSpec& dialog, int slot) {
  // Row numbers are passed in as slot numbers, and -1 from an empty selection fails the range
  // test, which clears the choice and disables OK.
  const bool valid = slot >= 0 && slot < Gameexe.program.saveCnt && SlotSelectable(slot);
  Dlg.selected = valid ? slot : -1;
  Control(dialog, kSaveLoadOkId).enabled = valid;
}

int FirstSelectedRow(const platform::ListViewData& list) {
  for (int row = 0; row < platform::ListRowCount(list); ++row) {
    if ((platform::ListRowState(list, row) & platform::kRowSelected) != 0) return row;
  }
  return -1;
}

// Makes row the only selected row and the focused one, as a click would.
void SelectRow(DialogSpec& dialog, int row) {
  // The selection is held in three places, the row states, the focused index and the control's
  // value, and all three must change together. SelectSlot comes last and may still refuse the row
  // as a slot, leaving it highlighted with OK disabled.
  DialogControl& list = Control(dialog, kSaveLoadListId);
  platform::ListViewData& view = list.listView;
  // Rebuilding the whole array drops the earlier selection and matches its size to the row count
  // before the indexed write.
  view.rowStates.assign(static_cast<std::size_t>(platform::ListRowCount(view)), 0);
  view.rowStates[static_cast<std::size_t>(row)] = platform::kRowSelected | platform::kRowFocused;
  view.focused = row;
  list.value = row;
  SelectSlot(dialog, row);
}

// topIndex is what the code here reads back and stores at closing, while scrollToRow carries the
// request to the list view; setting just one would let them disagree.
void SetTopRow(DialogControl& list, int row) {
  list.topIndex = row;
  list.listView.scrollToRow = row;
}

// Scrolls the row into view, keeping margin rows around it where the list shows that many.
void ScrollToRow(DialogControl& list, int row, int margin) {
  const int fit = list.listView.rowsThatFit;
  const int count = platform::ListRowCount(list.listView);
  int top = list.topIndex;
  // With 8 rows fitting, top 0, row 7 and margin 1, 7 + 1 reaches 0 + 8, so top becomes 7 + 1 - 8
  // + 1 = 1 and rows 1 to 8 show. While the number of fitting rows is still 0, only upward
  // scrolling is decided.
  if (row - margin < top) {
    top = row - margin;
  } else if (fit > 0 && row + margin >= top + fit) {
    top = row + margin - fit + 1;
  }
  // Near row 0 the margin would give a negative top, for example 0 - 1 = -1, which is brought back
  // to 0.
  top = std::clamp(top, 0, std::max(0, count - 1));
  if (top != list.topIndex) SetTopRow(list, top);
}

// Moves the keyboard focus to the list and renews the selection there. A focused index outside the
// list falls back to row 0.
void FocusList(DialogSpec& dialog) {
  DialogControl& list = Control(dialog, kSaveLoadListId);
  if (!list.enabled) return;
  dialog.focusRequest = kSaveLoadListId;
  const int focused = list.listView.focused;
  if (focused < 0 || focused >= platform::ListRowCount(list.listView)) {
    SetTopRow(list, 0);
    SelectRow(dialog, 0);
    return;
  }
  // When loading, a focused row with an empty slot is not reselected; it is only scrolled into
  // view, and the present choice stays.
  if (SlotSelectable(focused)) SelectRow(dialog, focused);
  ScrollToRow(list, focused, 1);
}

// Does nothing while OK is disabled, so focus cannot land on a button that has no slot to confirm.
// The focused row is scrolled into view so the player sees what OK will act on.
void FocusOk(DialogSpec& dialog) {
  if (!Control(dialog, kSaveLoadOkId).enabled) return;
  dialog.focusRequest = kSaveLoadOkId;
  DialogControl& list = Control(dialog, kSaveLoadListId);
  if (list.listView.focused >= 0) ScrollToRow(list, list.listView.focused, 0);
}

void FocusCancel(DialogSpec& dialog) { dialog.focusRequest = kSaveLoadCancelId; }

// Ends with the OK id; the chosen slot travels separately in Dlg.selected, which must be set
// before this call.
void CloseOk(DialogSpec& dialog) { platform::EndDialog(dialog, kSaveLoadOkId); }
void CloseCancelled(DialogSpec& dialog) { platform::EndDialog(dialog, platform::kIdCancel); }

// Column 1 takes the list's width beside column 0.
void FitColumn1(DialogSpec& dialog) {
  DialogControl& list = Control(dialog, kSaveLoadListId);
  auto& columns = list.listView.columns;
  // The first Relayout runs before FillList has created the columns.
  if (columns.size() < 2) return;  // not filled yet
  // At the dialog's own size the list is 306 wide, so column 1 gets 306 - 2 - 30 - 2 = 272.
  int width = list.rect.width - kListBorders - columns[0].width - 2;
  if (width <= 0 || width > kFitLargest) width = kFitFallback;
  columns[1].width = width;
}

// The model's control rectangles lie below the caption, as a window's client area does.
WinRect ModelRect(const Rect& r) {
  // With a caption 20 high, the quick button's y of 7 becomes 27 in the model; Relayout subtracts
  // the same 20 again.
  const int top = r.y + CaptionHeight();
  return {r.x, top, r.x + r.width, top + r.height};
}

// Records the controls' starting distances, so it must run while their rectangles still belong to
// the given width and height, before the first Relayout moves them.
void InitAnchors(DialogSpec& dialog, int width, int height) {
  Dlg.model = {};
  Dlg.model.windowRect = {0, 0, width, height};
  Dlg.model.clientRect = {0, 0, width, height - CaptionHeight()};
  for (const ControlPlace& place : kPlaces) {
    DialogControlModel control;
    control.id = place.id;
    control.rect = ModelRect(Control(dialog, place.id).rect);
    Dlg.model.controls.push_back(control);
  }
  // A separate loop, so that the model holds every control before the first anchor is tied to it.
  for (int i = 0; i < kAnchored; ++i) {
    ControlAnchorInit(&Dlg.model, &Dlg.anchors[i], kPlaces[i].id, 1, kPlaces[i].anchorType);
  }
}

// The controls follow the window's size; column 1 takes the list's new width.
void Relayout(DialogSpec& dialog) {
  // The size is that of the whole window; the caption is taken off wherever the client area is
  // meant.
  const int width = dialog.rect.width;
  const int height = dialog.rect.height;
  Dlg.model.windowRect = {0, 0, width, height};
  Dlg.model.clientRect = {0, 0, width, height - CaptionHeight()};
  for (const ControlAnchor& anchor : Dlg.anchors) {
    // The new rectangle is not returned: it is read back from Dlg.model on the next line, so the
    // anchors must have been initialised against that same model.
    ControlAnchorApply(anchor, width, height - CaptionHeight());
    const WinRect& r = FindDlgControl(&Dlg.model, anchor.controlId)->rect;
    Control(dialog, anchor.controlId).rect = {r.left, r.top - CaptionHeight(), r.right - r.left,
                                              r.bottom - r.top};
  }
  FitColumn1(dialog);
}

// Turns the rectangle into edges for the clamp and back again; edge tells the clamp which side is
// being dragged.
void ClampToMinimum(DialogSpec& dialog, int edge) {
  Rect& r = dialog.rect;
  WinRect sizing{r.x, r.y, r.x + r.width, r.y + r.height};
  ClampSizingRect(&sizing, Dlg.minWidth, kLargestTracking, edge, Dlg.minHeight, kLargestTracking);
  r = {sizing.left, sizing.top, sizing.right - sizing.left, sizing.bottom - sizing.top};
}

// The stored rectangle moved into the main window's client area (right and bottom edges first,
// then left and top) and cut to it; else the dialog centred. A stored rectangle without area is
// not used.
Rect OpeningRect(int width, int height) {
  const platform::WindowSize client = platform::GetClientSize();
  const SaveLoadDlgMemory& memory = SystemSave.saveLoadDlg;
  if (memory.shown != 0 && memory.right > memory.left && memory.bottom > memory.top) {
    Rect r{memory.left, memory.top, memory.right - memory.left, memory.bottom - memory.top};
    if (client.width <= 0 || client.height <= 0) return r;  // no window to keep it inside
    // In a client area 800 wide, a dialog stored at x 600 with width 320 moves to 480. If the
    // client is only 300 wide, x becomes -20, is raised to 0, and the width is cut to 300.
    if (r.x + r.width > client.width) r.x = client.width - r.width;
    if (r.y + r.height > client.height) r.y = client.height - r.height;
    r.x = std::max(r.x, 0);
    r.y = std::max(r.y, 0);
    r.width = std::min(r.width, client.width);
    r.height = std::min(r.height, client.height);
    return r;
  }
  return {std::max(0, (client.width - width) / 2), std::max(0, (client.height - height) / 2), width,
          height};
}

// An id that is not in kPlaces keeps the default rectangle.
DialogControl MakeControl(int id, DialogControlKind kind, const char* text) {
  DialogControl control;
  control.id = id;
  control.kind = kind;
  control.textSjis = text;
  for (const ControlPlace& place : kPlaces) {
    if (place.id == id) control.rect = place.rect;
  }
  return control;
}

void FillList(DialogSpec& dialog) {
  const GameexeProgramConfig& program = Gameexe.program;
  const int newest = FindNewestSaveSlot(false);
  DialogControl& list = Control(dialog, kSaveLoadListId);
  platform::ListViewData& view = list.listView;
  view.columns = {{"", kColumn0Width}, {"", Gameexe.init.saveLoadDlgTitleColumnSize}};
  // Rows are appended in slot order, so a row's index is its slot number. SelectSlot and the list
  // events rely on this; sorting or skipping rows would make them pick the wrong slot.
  for (int slot = 0; slot < program.saveCnt; ++slot) {
    char caption[kSystemTextSize * 2];
    SaveSlotCaption(GetSaveHeader(slot), slot, caption, sizeof caption, program.saveIndex);
    view.rows.push_back({slot == newest ? kNewestMark : "", caption});
  }
  view.rowStates.assign(view.rows.size(), 0);
}

// What the last closing left: the column widths, the top row and the focused row, each where
// it is usable.
void RestoreListMemory(DialogSpec& dialog) {
  // Needs the columns and rows from FillList, since it writes both widths and checks the stored
  // rows against the present count.
  const SaveLoadDlgMemory& memory = SystemSave.saveLoadDlg;
  if (memory.shown == 0) return;
  DialogControl& list = Control(dialog, kSaveLoadListId);
  auto& columns = list.listView.columns;
  columns[0].width = memory.columnWidth[0] >= 1 ? memory.columnWidth[0] : kColumn0Width;
  columns[1].width =
      memory.columnWidth[1] >= 1 ? memory.columnWidth[1] : Gameexe.init.saveLoadDlgTitleColumnSize;
  const int rows = platform::ListRowCount(list.listView);
  // The slot count may be smaller than when the rows were stored, so a row past the end is
  // ignored.
  if (memory.topRow >= 0 && memory.topRow < rows) SetTopRow(list, memory.topRow);
  if (memory.focusedRow >= 0 && memory.focusedRow < rows) SelectRow(dialog, memory.focusedRow);
}

// The order matters: the controls are placed at their own size, the anchors record that, the
// window takes its opening size and the controls follow, and only then is the list filled and its
// memory restored.
DialogSpec BuildDialog() {
  const GameexeSystemTexts& texts = Gameexe.init.texts;
  const GameexeInitConfig& init = Gameexe.init;
  DialogSpec dialog;
  dialog.closable = true;
  dialog.resizable = true;
  dialog.hearKeys = true;
  dialog.focusId = kSaveLoadListId;
  char text[kSystemTextSize + 32];
  FormatString(text, " %s", Dlg.load != 0 ? texts.dlgLoadTitle : texts.dlgSaveTitle);
  dialog.captionSjis = text;

  dialog.controls.push_back(MakeControl(kSaveLoadQuickId, DialogControlKind::kButton, ""));
  DialogControl list = MakeControl(kSaveLoadListId, DialogControlKind::kListView, "");
  list.value = -1;
  dialog.controls.push_back(list);
  FormatString(text, kDoubleClickFormat, OkText());
  dialog.controls.push_back(MakeControl(kSaveLoadDoubleClickId, DialogControlKind::kCheck, text));
  dialog.controls.push_back(
      MakeControl(kSaveLoadConfirmId, DialogControlKind::kCheck, kConfirmCaption));
  dialog.controls.push_back(MakeControl(kSaveLoadOkId, DialogControlKind::kButton, OkText()));
  dialog.controls.push_back(
      MakeControl(kSaveLoadCancelId, DialogControlKind::kButton, kCancelCaption));

  // Without the quick slot the list takes the quick button's place, keeping its bottom.
  DialogControl& quick = Control(dialog, kSaveLoadQuickId);
  // The reference is taken after the last push_back because growing the container could move the
  // controls. When loading, the button needs a quick save to exist; when saving it is usable
  // regardless.
  if (init.quickSaveDataUse != 0) {
    quick.enabled = Dlg.load == 0 || GetSaveHeader(Gameexe.program.quickSaveSlot) != nullptr;
  } else {
    quick.visible = false;
    Rect& listRect = Control(dialog, kSaveLoadListId).rect;
    // From y 33 and height 124 the list goes to y 7 and height 124 + 26 = 150, so its bottom stays
    // at 157. This has to precede InitAnchors, or the anchors would bring back the old place.
    listRect.height += listRect.y - quick.rect.y;
    listRect.y = quick.rect.y;
  }
  // The check box is only hidden: its value is still loaded below and stored at closing, so the
  // player's setting survives.
  if (Gameexe.program.saveUse == 0 || texts.saveLoadMessage[0] == '\0') {
    Control(dialog, kSaveLoadConfirmId).visible = false;
  }

  // Uses the dialog's own size, to which the rectangles in kPlaces belong, not the configured one;
  // the difference is made up by Relayout.
  InitAnchors(dialog, kSaveLoadDlgWidth, kSaveLoadDlgHeight);
  const int width = std::max(init.saveLoadDlgWindowSize[0], kSaveLoadDlgWidth);
  const int height = std::max(init.saveLoadDlgWindowSize[1], kSaveLoadDlgHeight);
  // The configured size, raised to at least 320 by 260, is both the first opening size and the
  // minimum for sizing.
  Dlg.minWidth = dialog.minWidth = width;
  Dlg.minHeight = dialog.minHeight = height;
  // Stays off until restoring the memory or FocusList selects a usable slot.
  Control(dialog, kSaveLoadOkId).enabled = false;
  dialog.rect = OpeningRect(width, height);
  Relayout(dialog);

  FillList(dialog);
  RestoreListMemory(dialog);
  if (init.quickSaveDataUse != 0) {
    const int slot = Gameexe.program.quickSaveSlot;
    char caption[kSystemTextSize * 2];
    SaveSlotCaption(GetSaveHeader(slot), slot, caption, sizeof caption, 0);
    FormatString(text, kQuickFormat, caption);
    quick.textSjis = text;
  }
  // Only the first opening fits column 1 to the list; later ones keep the stored widths until the
  // player resizes the window.
  if (SystemSave.saveLoadDlg.shown == 0) FitColumn1(dialog);

  Control(dialog, kSaveLoadDoubleClickId).value = SystemSave.saveLoadDlg.doubleClickConfirms != 0;
  Control(dialog, kSaveLoadConfirmId).value = SystemSave.confirmSaveLoad != 0;
  // Comes last because it may select a row, which needs the filled list and changes the OK button.
  FocusList(dialog);
  return dialog;
}

// Enter acts on its release, on the control it went down on; an Enter held when the dialog
// opened must be released once first.
void EnterDown(int state) {
  // While the wait lasts, a repeated key-down from the Enter held at the opening is ignored;
  // otherwise its release would confirm the list's row.
  if (Dlg.enterState != kEnterWaitRelease) Dlg.enterState = state;
}
void EnterUp(DialogSpec& dialog, int state) {
  // Pressing on OK and releasing on the list does not match, so nothing closes and the state
  // returns to idle. On OK and on the list, a matching release also needs a selected slot.
  if (Dlg.enterState == state) {
    if (state == kEnterOnCancel) {
      CloseCancelled(dialog);
    } else if (Dlg.selected >= 0) {
      CloseOk(dialog);
    }
  }
  if (Dlg.enterState != kEnterWaitRelease) Dlg.enterState = kEnterIdle;
}

void OnKey(DialogSpec& dialog, const DialogEvent& event) {
  const bool enter = event.key == platform::kVkReturn;
  const bool upOrDown = event.key == platform::kVkUp || event.key == platform::kVkDown;
  const bool leftOrRight = event.key == platform::kVkLeft || event.key == platform::kVkRight;
  // Recorded before the switch, so an Enter event counts here whichever control it belongs to.
  if (enter) Dlg.enterHeld = event.down;
  int enterState = kEnterIdle;
  switch (event.id) {
    case kSaveLoadOkId:
      enterState = kEnterOnOk;
      break;
    case kSaveLoadCancelId:
      enterState = kEnterOnCancel;
      break;
    case kSaveLoadListId:
      enterState = kEnterOnList;
      // Left or right leaves the list for OK, or for Cancel when no slot can be confirmed.
      if (event.down && leftOrRight) {
        if (Control(dialog, kSaveLoadOkId).enabled) {
          FocusOk(dialog);
        } else {
          FocusCancel(dialog);
        }
      }
      break;
    case kSaveLoadDoubleClickId:
    case kSaveLoadConfirmId:
    case kSaveLoadQuickId:
      break;
    default:
      return;
  }
  // From the other controls, up or down leads back to the list.
  if (event.id != kSaveLoadListId && event.down && upOrDown) FocusList(dialog);
  if (!enter || enterState == kEnterIdle) return;
  if (event.down) {
    EnterDown(enterState);
  } else {
    EnterUp(dialog, enterState);
  }
}

void OnListEvent(DialogSpec& dialog, const DialogEvent& event) {
  const platform::ListViewData& view = Control(dialog, kSaveLoadListId).listView;
  switch (event.kind) {
    case DialogEventKind::kItemChanged:
      // Reacts only when a row goes from unselected to selected; a row losing its selection does
      // not clear the choice here.
      if ((event.newState & platform::kRowSelected) != 0 &&
          (event.oldState & platform::kRowSelected) == 0) {
        SelectSlot(dialog, event.row);
      }
      break;
    case DialogEventKind::kClick:
      // Reads the row states instead of the event's row, so a click that leaves no row selected
      // clears the choice and disables OK.
      SelectSlot(dialog, FirstSelectedRow(view));
      break;
    case DialogEventKind::kDoubleClick:
      if (Control(dialog, kSaveLoadDoubleClickId).value == 0) break;
      SelectSlot(dialog, FirstSelectedRow(view));
      // Double-clicking an empty slot when loading leaves selected at -1, and the dialog stays
      // open.
      if (Dlg.selected >= 0) CloseOk(dialog);
      break;
    default:
      break;
  }
}

void OnEvent(DialogSpec& dialog, const DialogEvent& event) {
  switch (event.kind) {
    case DialogEventKind::kKey:
      OnKey(dialog, event);
      return;
    case DialogEventKind::kTick:
      // Ends the wait from the opening: at once if Enter was not held, otherwise on the first tick
      // after its release.
      if (Dlg.enterState == kEnterWaitRelease && !Dlg.enterHeld) Dlg.enterState = kEnterIdle;
      return;
    case DialogEventKind::kSizing:
      // The clamp must come first, since Relayout takes the size from dialog.rect.
      ClampToMinimum(dialog, event.edge);
      Relayout(dialog);
      return;
    case DialogEventKind::kPressed:
      if (event.id == kSaveLoadOkId) {
        CloseOk(dialog);
      } else if (event.id == kSaveLoadCancelId) {
        CloseCancelled(dialog);
      } else if (event.id == kSaveLoadQuickId) {
        // Set directly because SelectSlot accepts only list slots, 0 to saveCnt - 1, and would
        // refuse a quick slot outside them.
        Dlg.selected = Gameexe.program.quickSaveSlot;
        CloseOk(dialog);
      }
      return;
    default:
      if (event.id == kSaveLoadListId) OnListEvent(dialog, event);
      return;
  }
}

// What the closing stores for the next opening; a column wider than the largest kept width
// leaves the width stored before.
void StoreMemory(const DialogSpec& dialog) {
  SaveLoadDlgMemory& memory = SystemSave.saveLoadDlg;
  const Rect& r = dialog.rect;
  memory.left = r.x;
  memory.top = r.y;
  memory.right = r.x + r.width;
  memory.bottom = r.y + r.height;
  const DialogControl& list = *platform::FindDialogControl(dialog, kSaveLoadListId);
  for (int column = 0; column < 2; ++column) {
    const int width = list.listView.columns[static_cast<std::size_t>(column)].width;
    // A column dragged to 1600 is not stored, while 1599 still is.
    if (width <= kLargestStoredColumn) memory.columnWidth[column] = width;
  }
  memory.topRow = list.topIndex;
  memory.focusedRow = list.listView.focused;
  memory.doubleClickConfirms =
      platform::FindDialogControl(dialog, kSaveLoadDoubleClickId)->value != 0;
  SystemSave.confirmSaveLoad = platform::FindDialogControl(dialog, kSaveLoadConfirmId)->value != 0;
  // Marks the record as filled; until then the opening ignores the stored rectangle, columns and
  // rows.
  memory.shown = 1;
}

}  // namespace

int SaveLoadDlgRun(int load) {
  Dlg = {};
  Dlg.load = load;
  // Asked directly, because an Enter pressed before the opening has sent this dialog no key event.
  Dlg.enterHeld = platform::IsKeyDown(platform::kVkReturn);
  DialogSpec dialog = BuildDialog();
  const platform::DialogEnd end = platform::RunModalDialog(&dialog, OnEvent);
  // Runs after a cancel too, so position, columns and both check boxes are kept whichever way the
  // dialog ends.
  StoreMemory(dialog);
  // Must be read before Dlg is reset on the next line; a cancelled dialog gives -1 even if a row
  // was selected.
  const int slot = end == platform::DialogEnd::kOk ? Dlg.selected : -1;
  Dlg = {};
  return slot;
}

}  // namespace sf
