// Dialog utilities: controls that follow a dialog's size, the sizing clamp, check boxes and list
// views addressed by dialog and control id, a block progress bar, shell-link resolution and the
// clipboard. They work on a model of the dialog (rectangles, check states, list rows) that the
// dialog host draws, so the debug windows and settings dialogs share one behaviour.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/window_snap.h"

namespace sf {

// Heights the system gives a caption, a tool window's small caption and a menu bar.
struct DialogMetricsRecord {
  int captionHeight = 23;
  int smallCaptionHeight = 17;
  int menuHeight = 20;
};
extern DialogMetricsRecord DialogMetrics;

// Extended styles: grid lines, check boxes, full-row select.
constexpr std::uint32_t kLvsExGridLines = 0x1;
constexpr std::uint32_t kLvsExCheckBoxes = 0x4;
constexpr std::uint32_t kLvsExFullRowSelect = 0x20;

struct ListViewItem {
  std::vector<std::string> texts;  // by column; Shift-JIS
  std::intptr_t data = 0;
  std::uint32_t state = 0;  // the platform's list-view row states (platform::kRowFocused, ...)
};

// A report-style list: rows of equal height below a header.
struct ListViewModel {
  std::uint32_t extendedStyle = 0;
  std::vector<ListViewItem> items;
  int topIndex = 0;
  int rowHeight = 0;     // item 0's label height; 0 when it cannot be had
  int labelTop = 0;      // top of the top item's label in the list's client area (below the header)
  int windowHeight = 0;  // height of the list's window rectangle
  int scrollX = 0;       // the item positions' horizontal origin
  std::vector<int> columnWidths;
};

struct DialogControlModel {
  int id = 0;
  WinRect rect{};    // window rectangle, screen coordinates
  int checked = 0;   // bit 0 of the button state
  int repaints = 0;  // times the control was moved and its area invalidated
  ListViewModel list;
};

struct DialogModel {
  WinRect windowRect{};
  WinRect clientRect{};  // client coordinates: left and top 0
  int toolWindow = 0;    // the small caption
  std::vector<DialogControlModel> controls;
};

// The control of that id, or null.
DialogControlModel* FindDlgControl(DialogModel* dialog, int id);

// Control ids the dialogs share.
constexpr int kResolutionListId = 20208;
constexpr int kReadFlagListId = 20274;
constexpr int kReadFlagCheckListId = 20275;
constexpr int kFlagEditListId = 20276;
constexpr int kMsgWinInfoFirstTab = 20181;
constexpr int kMsgWinInfoTabs = 5;

// An anchored control and where it stood when the record was made.
struct ControlAnchor {
  int width;
  int height;
  int left;
  int leftToRight;
  int right;
  int rightGap;
  int top;
  int topToBottom;
  int bottom;
  int bottomGap;
  DialogModel* dialog;
  int controlId;
  int captionKind;  // 1 caption, 2 caption and menu bar, other neither
  int anchorType;   // 0 to 7; other values leave the control alone
};

void ControlAnchorInit(DialogModel* dialog, ControlAnchor* record, int controlId, int captionKind,
                       int anchorType);
void ControlAnchorApply(const ControlAnchor& record, int clientWidth, int clientHeight);
// Clamps a sizing rectangle in place (the maximum wins over the minimum); the sizing edge says
// which sides move.
void ClampSizingRect(WinRect* rect, int minWidth, int maxWidth, int edge, int minHeight,
                     int maxHeight);
// Control 20276 in the dialog's client coordinates, right and bottom inclusive; 0 without it.
int ListControlClientRect(DialogModel* dialog, WinRect* out);

void DlgSetCheck(DialogModel* dialog, int id, int flag);
int DlgGetCheck(DialogModel* dialog, int id);
int DlgReadCheck(DialogModel* dialog, int id, int* out);
void MsgWinInfoSelectTab(DialogModel* dialog, int index);

void ListViewSetStyle(DialogModel* dialog, int id, int gridLines, int checkBoxes);
// The new item's index, or -1.
int ListViewInsertItem(DialogModel* dialog, int id, const char* text, int index,
                       std::intptr_t data);
void ListViewSetItemText(DialogModel* dialog, int id, int item, int subItem, const char* text);
void ListViewScrollToEnd(DialogModel* dialog, int id);
void ListViewScrollToItem(DialogModel* dialog, int id, int item, int margin);
void ListViewSelectItem(DialogModel* dialog, int id, int item, int row);
void ListViewSelectScrollTop(DialogModel* dialog, int id, int item, int topItem);
int ListViewGetFocused(DialogModel* dialog, int id);
int ListViewGetSelected(DialogModel* dialog, int id);
void ListViewSetSelected(DialogModel* dialog, int id, int item, int flag);
void ListViewClearSelection(DialogModel* dialog);
void ListViewSetCheck(DialogModel* dialog, int item, int flag);
int ReadFlagListCountSelected(DialogModel* dialog);
// Gives the item the focus; -1 takes it from the focused item and answers -1 when none had it.
int ResolutionListSetFocus(DialogModel* dialog, int item);
// Column 1 of the edited item of the flag editor's list in the dialog's client coordinates; 1,
// or 0 when it cannot be had.
int FlagEditCellRect(DialogModel* dialog, int item, WinRect* out);

// What the host paints for a progress bar: the dark-blue blocks, or the cleared area.
struct ProgressBarDrawing {
  std::vector<WinRect> blocks;
  int cleared = 0;
  WinRect clearArea{};
};
constexpr std::uint32_t kProgressBarColour = 0x800000;  // COLORREF: dark blue

// 0 without the control. done above total counts as total.
int DrawProgressBar(DialogModel* dialog, int id, std::uint32_t total, std::uint32_t done,
                    ProgressBarDrawing* out);

// Out (at least kShortcutPathSize bytes) receives the link's target and the result is 1; for a
// path that is no link it receives the path itself and the result is 0. A null out gets nothing.
constexpr int kShortcutPathSize = 520;
int ResolveShortcut(const char* path, char* out);

// Places the Shift-JIS text on the clipboard; an empty text, or one that cannot be stored, leaves
// the clipboard as it was.
void CopyTextToClipboard(const char* text);

}  // namespace sf
