// Message boxes, popup menus, the menu bar, and modal and modeless dialogs: the platform's one
// dialog toolkit. Texts are Shift-JIS.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input.h"
#include "platform/present.h"

namespace sf::platform {

enum class MessageBoxKind { kOk, kYesNo, kOkCancel, kYesNoCancel };
enum class MessageBoxAnswer { kOk, kYes, kNo, kCancel };
// A box owned by the main window stays in front of it; one with no owner stands alone.
enum class MessageBoxOwner { kNone, kMainWindow };

// Shows a modal box with Shift-JIS text and caption and waits for the answer. A Yes/No box that
// is closed without a choice answers kNo. A box that cannot be shown answers as its default
// (Return) button would, kYes or kOk, so that a close that asks first can still close; the
// failure goes to the reporter below. A box with Cancel closed without a choice answers
// kCancel.
MessageBoxAnswer ShowMessageBox(MessageBoxOwner owner, std::string_view textSjis,
                                std::string_view captionSjis, MessageBoxKind kind);
// The answer that loses nothing: No to a quit or an overwrite, Cancel where there is one. A
// question nobody could be asked, and a box open when the process is asked to end, take it.
MessageBoxAnswer SafeMessageBoxAnswer(MessageBoxKind kind);

// Hears of boxes, menus and dialogs that could not be shown: their caption (Shift-JIS) and the
// reason. Start-up installs one that writes to the debug log; without one the failure goes to
// stderr.
using MessageBoxFailureReporter = void (*)(std::string_view captionSjis, std::string_view reason);
void SetMessageBoxFailureReporter(MessageBoxFailureReporter reporter);

// ---- Popup menus and the menu bar

// An item of a menu: a command (id), a separator, or a sub-menu (children not empty).
struct MenuItem {
  int id = 0;
  std::string captionSjis;
  bool enabled = true;
  bool checked = false;
  bool separator = false;
  std::vector<MenuItem> children;
};
using Menu = std::vector<MenuItem>;

// Menus nest at most this deep; a deeper one is refused.
constexpr int kMaxMenuDepth = 10;
// The levels of a menu (1 for a menu without sub-menus).
int MenuDepth(const Menu& menu);
// The item of that id, searched through the sub-menus, or null.
const MenuItem* FindMenuItem(const Menu& menu, int id);

// Shows the menu at a position of the main window's client area and waits for a choice: the
// chosen item's id, 0 when the menu was dismissed (Escape, a click outside it, a close request,
// the focus lost) or cannot be shown. Either mouse button chooses.
int ShowPopupMenu(const Menu& menu, Point clientPosition);

// A bar of popups along the top of the main window's client area: each top item of the menu is
// one popup. Opening the bar is heard as a kInitMenu event, a choice as kMenuCommand.
void SetMenuBar(const Menu& menu);
void RemoveMenuBar();
// Hides or shows the bar kept by SetMenuBar.
void ShowMenuBar(bool shown);
// The bar's height in pixels; 0 without one or while it is hidden.
int MenuBarHeight();
// The bar as last set (empty without one).
const Menu& CurrentMenuBar();
// With the bar shown, opens its first popup for the arrow keys, Enter and Escape (the keyboard
// menu of Alt and F10), heard as kInitMenu like an opening by the mouse.
void OpenMenuBarByKeyboard();

// ---- Dialogs

// The control kinds. value means: the selected index of a list, list view or tab bar (-1 none),
// 1 for a chosen radio, 0 or 1 for a check box, the position of a slider, up-down or scroll bar.
enum class DialogControlKind {
  kList,   // a list box: itemsSjis, topIndex
  kRadio,  // choosing one clears the other radios of its group
  kCheck,
  kImage,       // image (32-bit BGRA, imageWidth x imageHeight), shown 1:1 and cut to rect
  kButton,      // id 1 ends the dialog with OK, id 2 with Cancel, after the handler heard it
  kStatic,      // textSjis, several lines
  kSlider,      // minimum, maximum, tickStep, vertical
  kEdit,        // textSjis, one line of at most limit Shift-JIS bytes
  kPushButton,  // reports its press without ending the dialog
  kListView,    // a report-style list (listView)
  kGroupBox,    // a titled frame around the controls up to the next kGroupEnd
  kGroupEnd,
  kUpDown,      // a number between minimum and maximum with its buddy edit
  kTabBar,      // itemsSjis are the labels
  kScrollBar,   // minimum, maximum, page, vertical; the position is value
  kPushCheck,   // a check box drawn as a button that stays pressed
  kStatusGrip,  // the sizing grip of a sizable window's corner
};

// List-view row states, as the list-view model keeps them: focused, selected, and the check-box
// image in the top four bits (1 unchecked, 2 checked).
constexpr std::uint32_t kRowFocused = 0x1;
constexpr std::uint32_t kRowSelected = 0x2;
constexpr std::uint32_t kRowCheckMask = 0xF000;
constexpr std::uint32_t kRowUnchecked = 0x1000;
constexpr std::uint32_t kRowChecked = 0x2000;

struct ListColumn {
  std::string titleSjis;
  int width = 80;  // pixels; the player's widths are left here
};

struct ListViewData {
  std::vector<ListColumn> columns;
  // Rows of texts by column; or, with a cell source, rowCount rows whose texts are asked for
  // only when drawn.
  std::vector<std::vector<std::string>> rows;
  int rowCount = 0;
  std::function<std::string(int row, int column)> cellSource;
  // Row states: from the source when it is set, else kept in rowStates.
  std::function<std::uint32_t(int row)> rowStateSource;
  std::vector<std::uint32_t> rowStates;
  bool checkBoxes = false;
  bool multiSelect = false;  // Shift and Ctrl extend the selection
  bool gridLines = false;
  int focused = -1;
  int scrollToRow = -1;  // a request: this row to the top at the next drawing (then -1)
  int rowsThatFit = 0;   // left by the host: the rows the list shows whole
};

struct DialogControl {
  int id = 0;
  DialogControlKind kind = DialogControlKind::kCheck;
  std::string textSjis;
  int value = 0;
  int group = 0;
  bool visible = true;
  bool enabled = true;
  std::vector<std::string> itemsSjis;
  int imageWidth = 0;
  int imageHeight = 0;
  std::vector<std::uint32_t> image;
  // Raised by the owner at each change of image: the picture is uploaded again only then.
  std::uint32_t imageChanges = 0;
  int minimum = 0;
  int maximum = 100;
  int tickStep = 0;
  int page = 0;
  bool vertical = false;
  int limit = 0;  // an edit's length in Shift-JIS bytes; 0: no limit
  bool numbersOnly = false;
  bool horizontalScroll = true;
  bool acceptsDrops = false;  // an edit takes the path of a file dropped on it
  int topIndex = 0;           // the top row of a list or list view, left by the host
  ListViewData listView;
  // Layout: on the line of the control before; a width in full-width characters of the dialog
  // font (0: the kind's own); or, when rect is not empty, at rect in the dialog's client area.
  bool sameLine = false;
  int widthChars = 0;
  Rect rect;
};

// Control ids of the two ending buttons, which are also the dialog's results for them.
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;

enum class DialogEnd { kOk, kCancel };

// What a dialog shown in the debug window host (tool_ui.h) has beyond other dialogs.
struct ToolWindowSpec {
  bool inHost = false;        // in the host instead of over the main window
  int windowId = 0;           // names the window for scripts
  bool smallCaption = false;  // a tool window's lower title bar
  bool disabled = false;
  bool bringToFront = false;  // requests, done at the next drawing and then cleared
  bool takeFocus = false;
  Menu menu;  // a menu bar of its own (empty: none); a choice is heard as kCommand
};

struct DialogSpec {
  std::string captionSjis;
  std::vector<DialogControl> controls;
  int focusId = 0;       // the control that has the focus at the start
  int focusRequest = 0;  // a request: this control takes the focus at the next drawing (then 0)
  bool closable = true;  // false: Escape and the close box do nothing
  bool resizable = false;
  int minWidth = 0;  // a resizable dialog's least size
  int minHeight = 0;
  Rect rect;  // in the main window's client area (empty: centred); left final
  // A dialog laid out from a template: the client area's size, which a dialog that is not
  // resizable keeps (0: the window fits its controls).
  int clientWidth = 0;
  int clientHeight = 0;
  int defaultButton = 0;  // the button Enter presses (0: none)
  bool hearKeys = false;  // the handler hears key presses of the focused control
  ToolWindowSpec tool;
  // Set by EndDialog or the host when the dialog ends.
  bool ended = false;
  int result = 0;
};

// Windows scroll codes of a scroll bar's event.
constexpr int kSbLineUp = 0;
constexpr int kSbLineDown = 1;
constexpr int kSbPageUp = 2;
constexpr int kSbPageDown = 3;
constexpr int kSbThumbPosition = 4;
constexpr int kSbThumbTrack = 5;
constexpr int kSbTop = 6;
constexpr int kSbBottom = 7;
constexpr int kSbEndScroll = 8;

enum class DialogEventKind {
  kChanged,      // the control's value or text changed (an edit: each keystroke)
  kPressed,      // a button was pressed
  kKey,          // key, down, repeat: a key on the focused control (hearKeys) or a list view
  kClick,        // row of a list view
  kDoubleClick,  // row of a list, list view or image (x, y)
  kRightClick,   // row of a list view
  kItemChanged,  // row of a list view changed state from oldState to newState
  kEnter,        // Enter in an edit
  kFocusLost,    // an edit lost the focus
  kScroll,       // a scroll bar: scrollCode and position
  kDrop,         // a path (textSjis) dropped on an edit
  kMouse,        // an image: mouse (press, move while held, release, right press) at x, y
  kWheel,        // an image: wheelDelta, 120 per notch
  kTick,         // each frame of the dialog's loop: elapsedMs of the platform clock since the last
  kClose,        // a modeless dialog's close box or Escape: its owner hides or closes it
  kMoving,       // a window of the host dragged: rect proposed; the handler may change
                 // dialog.rect, which the window takes from the next frame
  kSizing,       // a window of the host or a resizable dialog sized: rect proposed, edge the
                 // sizing code (1-8); the handler may change dialog.rect as for kMoving
  kCommand,      // an item (key) of a host window's own menu bar was chosen
};
// The sizing codes: the edge or corner dragged.
constexpr int kSizingLeft = 1;
constexpr int kSizingRight = 2;
constexpr int kSizingTop = 3;
constexpr int kSizingTopLeft = 4;
constexpr int kSizingTopRight = 5;
constexpr int kSizingBottom = 6;
constexpr int kSizingBottomLeft = 7;
constexpr int kSizingBottomRight = 8;
enum class ImageMouse { kLeftDown, kMove, kLeftUp, kRightDown };

struct DialogEvent {
  DialogEventKind kind = DialogEventKind::kChanged;
  int id = 0;  // the control (0 for a tick)
  int row = -1;
  int key = 0;
  bool down = true;
  bool repeat = false;
  std::uint32_t oldState = 0;
  std::uint32_t newState = 0;
  int scrollCode = 0;
  int position = 0;
  ImageMouse mouse = ImageMouse::kLeftDown;
  int x = 0;
  int y = 0;
  int wheelDelta = 0;
  std::uint32_t elapsedMs = 0;
  std::string textSjis;
  bool textLost = false;  // a dropped path that Shift-JIS cannot hold: textSjis has '?' for it
  Rect rect;
  int edge = 0;
};

// Hears each thing the player did, after the control's value changed; it may change any control
// and end the dialog (EndDialog).
using DialogChange = std::function<void(DialogSpec& dialog, const DialogEvent& event)>;

// Ends the dialog with a result of the handler's own: the end is Cancel for kIdCancel, OK for
// any other result.
void EndDialog(DialogSpec& dialog, int result);

// Runs the dialog over the main window's last picture until it ends; a closable dialog closed is
// Cancel, and a dialog that cannot be shown ends as Cancel (the reason goes to the reporter).
// The controls keep their final values; dialog->result holds the result, dialog->rect the last
// rectangle, the list views their column widths and top rows.
DialogEnd RunModalDialog(DialogSpec* dialog, const DialogChange& onChange);
// Tests on a real display: a dialog ends as cancelled after drawing this many frames (0, the
// start: no limit).
void LimitDialogFrames(int frames);
// Tests on a real display: how many times the dialogs' font atlas was built in this run.
int DialogFontBuilds();
// A control as the toolkit drew it. Rectangles are in the pixels of the window it was drawn in.
struct DrawnControl {
  int id = 0;
  DialogControlKind kind = DialogControlKind::kCheck;
  Rect rect;
  Rect placed;              // the dialog's rectangle for it, client pixels (empty: none)
  int captionWidth = 0;     // what its caption needs in the dialog font (0: no caption)
  int captionRoom = 0;      // what the control leaves its caption
  bool captionCut = false;  // drawn shortened, ending in an ellipsis
};

// A dialog's last frame as the toolkit drew it; the picture (BGRA) only when pictures were asked
// for.
struct DrawnDialog {
  std::string captionSjis;
  int windowId = 0;  // tool.windowId
  bool inHost = false;
  int surfaceWidth = 0;  // the window it was drawn in
  int surfaceHeight = 0;
  Rect window;
  Rect client;
  std::vector<DrawnControl> controls;
  Rect pictured;  // the part of the window the surface shows, which the picture holds
  std::vector<std::uint32_t> picture;
};

// Tests and tools on a real display: each modal dialog's last frame is kept as drawn, with its
// picture when pictures is set, until taken.
void KeepDrawnDialogs(bool keep, bool pictures);
std::vector<DrawnDialog> TakeDrawnDialogs();

// Whether a control's caption fits its rectangle's width in the dialogs' font, as the toolkit
// draws a button's; false when the font cannot be had.
bool DialogCaptionFits(const DialogControl& control);
// The control of that id, or null.
DialogControl* FindDialogControl(DialogSpec& dialog, int id);
const DialogControl* FindDialogControl(const DialogSpec& dialog, int id);
// Sets a control's value as the player would: a chosen radio clears the rest of its group.
void SetDialogValue(DialogSpec& dialog, int id, int value);

// Types UTF-8 text at the end of an edit's Shift-JIS text as the keyboard would: a character
// without a Shift-JIS form, one that would pass the limit (a two-byte one whole) and, for a
// numbers-only edit, one that is not a digit are left out. Returns the characters taken.
int TypeIntoEdit(DialogControl& edit, std::string_view utf8);

// A list view's row count, a cell's text and a row's state, from its sources or its data.
int ListRowCount(const ListViewData& list);
std::string ListCellText(const ListViewData& list, int row, int column);
std::uint32_t ListRowState(const ListViewData& list, int row);

// ---- Modeless dialogs: beside the running game, drawn at every present.

using ModelessHandle = int;  // 0: none
// Opens the dialog shown; 0 when it cannot be made.
ModelessHandle OpenModelessDialog(const DialogSpec& spec, const DialogChange& onChange);
void ShowModelessDialog(ModelessHandle dialog, bool shown);
void CenterModelessDialog(ModelessHandle dialog);
void CloseModelessDialog(ModelessHandle dialog);
// The dialog's own record, which the owner may change between frames; null once closed.
DialogSpec* ModelessDialogSpec(ModelessHandle dialog);
// Its rectangle in the main window's client area.
Rect ModelessDialogRect(ModelessHandle dialog);
// Whether a shown modeless dialog lies over the client point.
bool IsPointOverModelessDialog(Point clientPoint);
// Whether a modeless dialog over the main window holds the keyboard focus.
bool ModelessDialogHasFocus();
// Whether this modeless dialog is the focused window (of the main window or of the host).
bool IsModelessDialogFocused(ModelessHandle dialog);

}  // namespace sf::platform
