/*
 * Works on the in-memory model of a dialog: it places controls when the window is resized, keeps
 * check boxes and list rows, and computes the rectangles of an edit cell and a progress bar. Most
 * functions find their control by id through FindDlgControl and do nothing, or return a failure
 * value, when the dialog or control is absent. Control rectangles are kept in screen coordinates,
 * and ClientOriginOf supplies the offset that turns them into client ones. For resizing,
 * ControlAnchorInit must record a control's distances at the original size before
 * ControlAnchorApply can place it at a new one. List scrolling goes through ScrollRows, which
 * keeps the top row in range.
 */
#include "base/dialog_utils.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "base/sjis_string.h"
#include "platform/files.h"
#include "platform/ui.h"
#include "platform/window.h"

namespace sf {

// Shared caption and menu heights. ClientOriginOf reads them on each call, so a change between
// ControlAnchorInit and ControlAnchorApply would shift the controls.
DialogMetricsRecord DialogMetrics;

namespace {

using platform::kRowChecked;
using platform::kRowCheckMask;
using platform::kRowFocused;
using platform::kRowSelected;
using platform::kRowUnchecked;

// The client area's origin within the window rectangle, assuming equal borders.
struct ClientOrigin {
  // Height of everything between the top border and the client area, so it includes the menu for
  // caption kind 2.
  int caption;
  int bx;
  int by;
};

// Totals above this are halved with their progress first, as the bar always did.
constexpr std::uint32_t kProgressBarLargestTotal = 0x9FFF6;

// Caption kind 1 means a caption, 2 a caption with a menu bar, anything else neither. What the
// window has beyond its client area and caption is split evenly between opposite borders: a window
// 216 wide with a client width of 200 gives bx 8, and 239 high with a client height of 200 and a
// caption of 23 gives by 8.
ClientOrigin ClientOriginOf(const DialogModel& dialog, int captionKind) {
  int caption = 0;
  if (captionKind == 1 || captionKind == 2) {
    caption =
        dialog.toolWindow != 0 ? DialogMetrics.smallCaptionHeight : DialogMetrics.captionHeight;
    if (captionKind == 2) caption += DialogMetrics.menuHeight;
  }
  const WinRect& w = dialog.windowRect;
  const WinRect& c = dialog.clientRect;
  return {caption, ((w.right - w.left) - (c.right - c.left)) / 2,
          ((w.bottom - w.top) - (c.bottom - c.top) - caption) / 2};
}

ListViewModel* FindList(DialogModel* dialog, int id) {
  DialogControlModel* control = FindDlgControl(dialog, id);
  return control != nullptr ? &control->list : nullptr;
}

bool ValidItem(const ListViewModel& list, int item) {
  return item >= 0 && item < static_cast<int>(list.items.size());
}

// Rows of the list that show whole: from the top item's label to the window's bottom.
int VisibleRows(const ListViewModel& list) {
  // Callers must have checked that rowHeight is above 0, since it is the divisor here. A row cut
  // off by the bottom edge is not counted.
  return (list.windowHeight - list.labelTop) / list.rowHeight;
}

// Scrolls by whole rows; the view never moves past the first or the last page.
void ScrollRows(ListViewModel& list, int rows) {
  const int count = static_cast<int>(list.items.size());
  // With 20 items and 5 whole rows the last top index is 15. Counting at least one visible row
  // keeps the top on an existing item even when the window is lower than one row.
  const int lastTop = std::max(0, count - std::max(VisibleRows(list), 1));
  list.topIndex = std::clamp(list.topIndex + rows, 0, lastTop);
}

void SetState(ListViewItem& item, std::uint32_t state, std::uint32_t mask) {
  // Bits outside the mask keep their value, so selection, focus and check state can be changed
  // independently.
  item.state = (item.state & ~mask) | (state & mask);
}

int FirstWithState(const ListViewModel& list, std::uint32_t state) {
  for (size_t i = 0; i < list.items.size(); ++i) {
    // One matching bit is enough, and the lowest index wins when several rows match.
    if ((list.items[i].state & state) != 0) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

// Returns the first control with the id, or null, also for a null dialog; callers rely on that
// instead of testing the dialog themselves. The pointer leads into the dialog's own control list,
// so it must not be kept across changes to that list.
DialogControlModel* FindDlgControl(DialogModel* dialog, int id) {
  if (dialog == nullptr) return nullptr;
  for (DialogControlModel& control : dialog->controls) {
    if (control.id == id) return &control;
  }
  return nullptr;
}

// Measures the control against the client area as it is now, so call it while the dialog still has
// its original layout. With no such control only the four identifying fields are set and the
// distances stay as they were. The record keeps the dialog pointer, so the dialog must outlive it.
void ControlAnchorInit(DialogModel* dialog, ControlAnchor* record, int controlId, int captionKind,
                       int anchorType) {
  record->dialog = dialog;
  record->controlId = controlId;
  record->captionKind = captionKind;
  record->anchorType = anchorType;
  const DialogControlModel* control = FindDlgControl(dialog, controlId);
  if (control == nullptr) return;
  const ClientOrigin origin = ClientOriginOf(*dialog, captionKind);
  const WinRect& w = dialog->windowRect;
  const WinRect& r = control->rect;
  record->width = r.right - r.left;
  record->height = r.bottom - r.top;
  record->left = r.left - w.left - origin.bx;
  record->right = r.right - w.left - origin.bx;
  // Measured from the control's left edge to the right edge of the client area. Subtracting it
  // from a new client width moves the control with that edge, while rightGap serves to stretch it
  // instead.
  record->leftToRight = w.right - origin.bx - r.left;
  record->rightGap = w.right - origin.bx - r.right;
  record->top = r.top - w.top - origin.caption - origin.by;
  record->bottom = r.bottom - w.top - origin.caption - origin.by;
  record->topToBottom = w.bottom - origin.by - r.top;
  record->bottomGap = w.bottom - origin.by - r.bottom;
}

// Places the control for a new client size from the recorded distances, not from its current
// place, so repeated resizing adds up no error. The dialog's window and client rectangles must
// already agree with each other, because the screen origin is worked out from them.
void ControlAnchorApply(const ControlAnchor& record, int clientWidth, int clientHeight) {
  const int w = clientWidth, h = clientHeight;
  int x = record.left, y = record.top, width = record.width, height = record.height;
  // Left and top stay fixed while the right and bottom gaps are kept. A control from 150 to 190 in
  // a client 200 wide has rightGap 10 and leftToRight 50; at width 300 it either stretches to 140
  // or, when moved, starts at 250.
  const int stretchedWidth = w - record.rightGap - record.left;
  const int stretchedHeight = h - record.bottomGap - record.top;
  // Types 0, 1 and 5 only move the control: both ways, down, or right. Types 2, 3 and 4 only
  // stretch it: both ways, in width, or in height. Type 6 moves down and stretches the width, 7
  // moves right and stretches the height. Any other type leaves the control untouched.
  switch (record.anchorType) {
    case 0:
      x = w - record.leftToRight;
      y = h - record.topToBottom;
      break;
    case 1:
      y = h - record.topToBottom;
      break;
    case 2:
      width = stretchedWidth;
      height = stretchedHeight;
      break;
    case 3:
      width = stretchedWidth;
      break;
    case 4:
      height = stretchedHeight;
      break;
    case 5:
      x = w - record.leftToRight;
      break;
    case 6:
      y = h - record.topToBottom;
      width = stretchedWidth;
      break;
    case 7:
      x = w - record.leftToRight;
      height = stretchedHeight;
      break;
    default:
      return;
  }
  DialogControlModel* control = FindDlgControl(record.dialog, record.controlId);
  if (control == nullptr) return;
  // The control's place is given in client coordinates; the model keeps screen ones.
  const ClientOrigin origin = ClientOriginOf(*record.dialog, record.captionKind);
  const int originX = record.dialog->windowRect.left + origin.bx;
  const int originY = record.dialog->windowRect.top + origin.caption + origin.by;
  control->rect = {originX + x, originY + y, originX + x + width, originY + y + height};
  ++control->repaints;
}

void ClampSizingRect(WinRect* rect, int minWidth, int maxWidth, int edge, int minHeight,
                     int maxHeight) {
  int width = rect->right - rect->left;
  // The upper limit is applied last, so it wins if the limits cross.
  width = std::min(std::max(width, minWidth), maxWidth);
  int height = rect->bottom - rect->top;
  height = std::min(std::max(height, minHeight), maxHeight);
  // Only the dragged edges move and the opposite ones stay, otherwise the window would creep along
  // while the limit holds. Dragging the left edge (1) of a window whose right is 500 down to a
  // width of 100, with a minimum of 200, puts left at 300.
  switch (edge) {
    case 1:
      rect->left = rect->right - width;
      break;
    case 2:
      rect->right = rect->left + width;
      break;
    case 3:
      rect->top = rect->bottom - height;
      break;
    case 4:
      rect->top = rect->bottom - height;
      rect->left = rect->right - width;
      break;
    case 5:
      rect->top = rect->bottom - height;
      rect->right = rect->left + width;
      break;
    case 6:
      rect->bottom = rect->top + height;
      break;
    case 7:
      rect->left = rect->right - width;
      rect->bottom = rect->top + height;
      break;
    case 8:
      rect->right = rect->left + width;
      rect->bottom = rect->top + height;
      break;
    default:
      break;
  }
}

// Gives the list's rectangle in client coordinates, with right and bottom naming the last pixel
// inside, hence the minus 1. The dialog is taken to have a caption and no menu.
int ListControlClientRect(DialogModel* dialog, WinRect* out) {
  const DialogControlModel* control = FindDlgControl(dialog, kFlagEditListId);
  if (control == nullptr) return 0;
  const ClientOrigin origin = ClientOriginOf(*dialog, 1);
  const WinRect& w = dialog->windowRect;
  const WinRect& r = control->rect;
  const int left = r.left - w.left - origin.bx;
  const int top = r.top - w.top - origin.caption - origin.by;
  *out = {left, top, left + (r.right - r.left) - 1, top + (r.bottom - r.top) - 1};
  return 1;
}

void DlgSetCheck(DialogModel* dialog, int id, int flag) {
  if (DialogControlModel* control = FindDlgControl(dialog, id)) control->checked = flag != 0;
}

int DlgGetCheck(DialogModel* dialog, int id) {
  const DialogControlModel* control = FindDlgControl(dialog, id);
  return control != nullptr && (control->checked & 1) != 0 ? 1 : 0;
}

// Returns 1 even when the control is missing; out is then 0, the same as for an unchecked box.
int DlgReadCheck(DialogModel* dialog, int id, int* out) {
  *out = DlgGetCheck(dialog, id);
  return 1;
}

void MsgWinInfoSelectTab(DialogModel* dialog, int index) {
  // Checks one tab and clears the others, so they act as a radio group. An index outside the range
  // clears them all.
  for (int i = 0; i < kMsgWinInfoTabs; ++i) {
    DlgSetCheck(dialog, kMsgWinInfoFirstTab + i, i == index ? 1 : 0);
  }
}

// Styles are only added: passing 0 leaves a style set earlier in place.
void ListViewSetStyle(DialogModel* dialog, int id, int gridLines, int checkBoxes) {
  ListViewModel* list = FindList(dialog, id);
  if (list == nullptr) return;
  list->extendedStyle |= kLvsExFullRowSelect;
  if (gridLines != 0) list->extendedStyle |= kLvsExGridLines;
  if (checkBoxes != 0) list->extendedStyle |= kLvsExCheckBoxes;
}

int ListViewInsertItem(DialogModel* dialog, int id, const char* text, int index,
                       std::intptr_t data) {
  ListViewModel* list = FindList(dialog, id);
  if (list == nullptr || index < 0) return -1;
  const int count = static_cast<int>(list->items.size());
  // An index past the end appends, so the returned position can be lower than the one asked for.
  // Callers should use it for the row's further texts.
  const int at = std::min(index, count);
  ListViewItem item;
  item.texts.emplace_back(text != nullptr ? text : "");
  item.data = data;
  list->items.insert(list->items.begin() + at, std::move(item));
  return at;
}

void ListViewSetItemText(DialogModel* dialog, int id, int item, int subItem, const char* text) {
  ListViewModel* list = FindList(dialog, id);
  if (list == nullptr || !ValidItem(*list, item) || subItem < 0) return;
  std::vector<std::string>& texts = list->items[static_cast<size_t>(item)].texts;
  // Columns skipped on the way to subItem become empty texts.
  if (static_cast<size_t>(subItem) >= texts.size()) texts.resize(static_cast<size_t>(subItem) + 1);
  texts[static_cast<size_t>(subItem)] = text != nullptr ? text : "";
}

void ListViewScrollToEnd(DialogModel* dialog, int id) {
  ListViewModel* list = FindList(dialog, id);
  if (list == nullptr || list->rowHeight <= 0) return;
  // Asks for the last item as the top row and leaves it to ScrollRows to stop at the last full
  // page.
  ScrollRows(*list, static_cast<int>(list->items.size()) - 1 - list->topIndex);
}

// Scrolls just far enough to leave margin rows between the item and the edge of the view, and not
// at all if they are already there. A negative item means the end of the list.
void ListViewScrollToItem(DialogModel* dialog, int id, int item, int margin) {
  if (item < 0) {
    ListViewScrollToEnd(dialog, id);
    return;
  }
  ListViewModel* list = FindList(dialog, id);
  if (list == nullptr || list->rowHeight <= 0) return;
  // With top index 10 and 5 whole rows, last is 14. For item 14 and margin 1 the view moves down
  // by 1, for item 10 up by 1, and items 11 to 13 cause no scrolling.
  const int last = list->topIndex + VisibleRows(*list) - 1;
  if (item < list->topIndex + margin) {
    ScrollRows(*list, item - list->topIndex - margin);
  } else if (item > last - margin) {
    ScrollRows(*list, item - last + margin);
  }
}

// Selects and focuses the item and scrolls it to the given visible row, counted from 0 at the top.
// Row -1 picks a place near the bottom and -2 leaves the view where it is. Other rows keep their
// state.
void ListViewSelectItem(DialogModel* dialog, int id, int item, int row) {
  ListViewModel* list = FindList(dialog, id);
  if (list == nullptr || !ValidItem(*list, item)) return;
  ListViewItem& entry = list->items[static_cast<size_t>(item)];
  if (FirstWithState(*list, kRowSelected) == item) {
    SetState(entry, 0, kRowSelected | kRowFocused);
  }
  // With a window height of 120, labels starting at 20 and rows of 10, this gives row 7 of 0 to 9.
  // Very low windows fall back to row 0.
  if (row == -1) {
    if (list->rowHeight <= 0) return;
    // The third visible row from the bottom.
    row =
        std::max(0, (list->windowHeight - list->labelTop - 3 * list->rowHeight) / list->rowHeight);
  }
  SetState(entry, kRowSelected | kRowFocused, kRowSelected | kRowFocused);
  if (row == -2 || list->rowHeight <= 0) return;
  ScrollRows(*list, item - list->topIndex - row);
}

void ListViewSelectScrollTop(DialogModel* dialog, int id, int item, int topItem) {
  ListViewModel* list = FindList(dialog, id);
  if (list == nullptr) return;
  if (ValidItem(*list, item)) {
    SetState(list->items[static_cast<size_t>(item)], kRowSelected | kRowFocused,
             kRowSelected | kRowFocused);
  }
  // The scroll happens even when item is not valid, so a caller can restore the view without
  // selecting anything.
  if (list->rowHeight > 0) ScrollRows(*list, topItem - list->topIndex);
}

int ListViewGetFocused(DialogModel* dialog, int id) {
  const ListViewModel* list = FindList(dialog, id);
  return list != nullptr ? FirstWithState(*list, kRowFocused) : -1;
}

int ListViewGetSelected(DialogModel* dialog, int id) {
  const ListViewModel* list = FindList(dialog, id);
  return list != nullptr ? FirstWithState(*list, kRowSelected) : -1;
}

void ListViewSetSelected(DialogModel* dialog, int id, int item, int flag) {
  ListViewModel* list = FindList(dialog, id);
  if (list == nullptr || !ValidItem(*list, item)) return;
  SetState(list->items[static_cast<size_t>(item)], flag != 0 ? kRowSelected : 0, kRowSelected);
}

void ListViewClearSelection(DialogModel* dialog) {
  ListViewModel* list = FindList(dialog, kReadFlagListId);
  if (list == nullptr) return;
  for (ListViewItem& item : list->items) SetState(item, 0, kRowSelected);
}

void ListViewSetCheck(DialogModel* dialog, int item, int flag) {
  ListViewModel* list = FindList(dialog, kReadFlagCheckListId);
  if (list == nullptr || !ValidItem(*list, item)) return;
  ListViewItem& entry = list->items[static_cast<size_t>(item)];
  const std::uint32_t current = entry.state & kRowCheckMask;
  // A flag of -1 toggles: only a row that is exactly unchecked becomes checked, and any other
  // state becomes unchecked.
  const bool checked = flag == -1 ? current == kRowUnchecked : flag != 0;
  const std::uint32_t state =
      (current & ~(kRowChecked | kRowUnchecked)) | (checked ? kRowChecked : kRowUnchecked);
  SetState(entry, state, kRowCheckMask);
}

int ReadFlagListCountSelected(DialogModel* dialog) {
  const ListViewModel* list = FindList(dialog, kReadFlagListId);
  if (list == nullptr) return 0;
  return static_cast<int>(
      std::count_if(list->items.begin(), list->items.end(),
                    [](const ListViewItem& item) { return (item.state & kRowSelected) != 0; }));
}

// With item -1 it takes the focus off the first focused row and returns that row's index, so the
// caller can give it back later. With a valid item it sets the focus there without clearing it
// elsewhere. It returns -1 when nothing was done.
int ResolutionListSetFocus(DialogModel* dialog, int item) {
  ListViewModel* list = FindList(dialog, kResolutionListId);
  if (list == nullptr) return -1;
  if (item == -1) {
    const int focused = FirstWithState(*list, kRowFocused);
    if (focused == -1) return -1;
    SetState(list->items[static_cast<size_t>(focused)], 0, kRowFocused);
    return focused;
  }
  if (!ValidItem(*list, item)) return -1;
  SetState(list->items[static_cast<size_t>(item)], kRowFocused, kRowFocused);
  return item;
}

// Computes where the second column of a row lies in client coordinates. The row is not checked for
// being in view, so the rectangle can lie above or below the list.
int FlagEditCellRect(DialogModel* dialog, int item, WinRect* out) {
  const ListViewModel* list = FindList(dialog, kFlagEditListId);
  if (list == nullptr || !ValidItem(*list, item) || list->columnWidths.size() < 2) return 0;
  const int column0 = list->columnWidths[0];
  const int column1 = list->columnWidths[1];
  if (column0 == 0 || column1 <= 0 || list->rowHeight <= 0) return 0;
  WinRect listRect;
  if (ListControlClientRect(dialog, &listRect) == 0) return 0;
  // A first column of 80, a horizontal scroll of 10 and a list starting at 12 give x 82.
  const int x = -list->scrollX + column0 + listRect.left;
  const int y = list->labelTop + (item - list->topIndex) * list->rowHeight + listRect.top;
  *out = {x, y, x + column1, y + list->rowHeight};
  return 1;
}

// Produces the rectangles to paint, relative to the control, and paints nothing itself. Either
// blocks is filled, or cleared is 1 and clearArea holds the inside of the bar. The latter covers
// no progress, progress too small to show and a control at most 4 high.
int DrawProgressBar(DialogModel* dialog, int id, std::uint32_t total, std::uint32_t done,
                    ProgressBarDrawing* out) {
  const DialogControlModel* control = FindDlgControl(dialog, id);
  if (control == nullptr) return 0;
  out->blocks.clear();
  out->cleared = 0;
  const int right = control->rect.right - control->rect.left;
  const int bottom = control->rect.bottom - control->rect.top;
  int bar = 0;
  const int block = bottom - 4;
  if (total != 0 && done != 0) {
    // A caller running past its total draws a full bar, not an overflowing one.
    done = std::min(done, total);
    // Halving both values keeps their ratio nearly the same: 1000000 with 500000 done becomes
    // 500000 with 250000.
    while (total > kProgressBarLargestTotal) {
      total >>= 1;
      done >>= 1;
    }
    const std::int64_t x =
        std::min<std::int64_t>(std::int64_t{right} * done / total, std::int64_t{right});
    bar = static_cast<int>(x) - 2;
  }
  if (bar > 0 && block > 0) {
    // Each block takes block pixels, of which the last 2 are the gap. For a control of 104 by 16
    // at half progress, block is 12 and bar is 50: four blocks start at 1, 13, 25 and 37, and the
    // remainder is a narrow one from 49 to 50.
    int left = 1;
    for (int i = 0; i < bar / block; ++i, left += block) {
      out->blocks.push_back({left, 2, left + block - 2, bottom - 2});
    }
    if (bar % block != 0) out->blocks.push_back({left, 2, bar, bottom - 2});
    return 1;
  }
  out->cleared = 1;
  out->clearArea = {1, 2, right - 1, bottom - 2};
  return 1;
}

// When the link cannot be resolved, out receives the path itself, so it is usable either way and
// the return value tells which it is. A given out must hold kShortcutPathSize bytes; with a null
// path it is not written.
int ResolveShortcut(const char* path, char* out) {
  if (path == nullptr) return 0;
  std::string target;
  const bool resolved = platform::ResolveLink(path, &target);
  if (out != nullptr) StrCopy(out, resolved ? target.c_str() : path, kShortcutPathSize);
  return resolved ? 1 : 0;
}

void CopyTextToClipboard(const char* text) {
  // The size includes the terminating zero, so below 2 means an empty text, which leaves the
  // clipboard as it was.
  if (GetStrSize(text) < 2) return;
  platform::SetClipboardTextSjis(text);
}

}  // namespace sf
