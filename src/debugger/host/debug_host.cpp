/*
 * Holds at most one modeless toolkit dialog per debug window slot and carries messages between the
 * toolkit and the slot procedures. A toolkit event enters through HearSlotEvent, which refreshes
 * the slot's model, translates the event and calls the procedure; the procedure answers by
 * changing the dialog record or the model. Closing has two steps: the slot is emptied at once,
 * while the toolkit's dialog waits until no event is being dispatched. Modal dialogs share the
 * translation but have no slot and no model here. Two depth counters, one for dispatches and one
 * for modal dialogs, decide when the host itself may close.
 */
#include "debugger/host/debug_host.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/modal_box.h"
#include "platform/tool_ui.h"

namespace sf {

namespace {

using platform::DialogControlKind;
using platform::DialogEventKind;

// A handle of 0 marks the slot as closed, and the functions below test that before they touch the
// rest. The model is a copy that SyncModel refreshes from the toolkit; it is not the dialog
// itself.
struct HostWindow {
  platform::ModelessHandle handle = 0;
  DialogModel model;
  int clientWidth = 0;  // the client size the procedure last heard of
  int clientHeight = 0;
};
HostWindow windows[kDebugWindowSlots];

// Windows closed from inside one of the toolkit's calls are hidden then and closed after it: the
// toolkit still holds the dialog it called about.
std::vector<platform::ModelessHandle> closing;
// Above 0 while HearSlotEvent or the kInitDialog call of CreateDebugWindow is running. It is a
// count, not a flag, because a procedure may open another window and so start a second dispatch
// inside the first.
int dispatchDepth = 0;
// Counts running modal dialogs. While it is above 0 the host stays open even with no debug window
// left, and DrawDebugWindows keeps the open windows disabled.
int modalDepth = 0;

bool ValidSlot(int slot) { return slot >= 0 && slot < kDebugWindowSlots; }

// The toolkit stores an origin and a size, the dialog utilities store four edges: {10, 20, 300,
// 200} becomes {10, 20, 310, 220}, and ToRect turns it back.
WinRect ToWinRect(const platform::Rect& r) { return {r.x, r.y, r.x + r.width, r.y + r.height}; }
platform::Rect ToRect(const WinRect& r) {
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

bool AnyWindowOpen() {
  return std::any_of(std::begin(windows), std::end(windows),
                     [](const HostWindow& w) { return w.handle != 0; });
}

// A modal dialog has no entry in the slot table, so the modal count has to be tested as well;
// otherwise the host would close under a dialog that is still running.
void CloseHostWhenEmpty() {
  if (dispatchDepth == 0 && modalDepth == 0 && !AnyWindowOpen() && platform::IsToolHostOpen()) {
    platform::CloseToolHost();
  }
}

// Does nothing inside a dispatch, so callers may call it at any depth; the handles then stay
// queued for a later call at depth 0. The host is tested last, since these may have been its final
// windows.
void FlushClosing() {
  if (dispatchDepth != 0) return;
  for (platform::ModelessHandle handle : closing) platform::CloseModelessDialog(handle);
  closing.clear();
  CloseHostWhenEmpty();
}

// The model's caption as the dialog utilities measure it: a tool window without a menu.
int ModelCaption() { return DialogMetrics.smallCaptionHeight; }

// Copies one way, from the toolkit to the model. Rectangles changed in the model but not yet
// written back with ApplyDebugWindowModel are overwritten here.
void SyncModel(int slot) {
  HostWindow& window = windows[slot];
  const platform::DialogSpec* spec = platform::ModelessDialogSpec(window.handle);
  if (spec == nullptr) return;
  DialogModel& model = window.model;
  model.windowRect = ToWinRect(spec->rect);
  model.clientRect = {0, 0, spec->rect.width, std::max(0, spec->rect.height - ModelCaption())};
  model.toolWindow = 1;
  const int originX = model.windowRect.left;
  const int originY = model.windowRect.top + ModelCaption();
  // The vectors are resized in place, not rebuilt, so with an unchanged control count the entries
  // stay where they are and keep the fields this function does not write.
  model.controls.resize(spec->controls.size());
  for (std::size_t i = 0; i < spec->controls.size(); ++i) {
    const platform::DialogControl& control = spec->controls[i];
    DialogControlModel& mirror = model.controls[i];
    mirror.id = control.id;
    // Toolkit rectangles count from the client area, the model's from the host. With the window at
    // (100, 50) and a caption of 16, a control at (10, 5) sized 80 by 20 becomes left 110, top 71,
    // right 190, bottom 91.
    mirror.rect = {originX + control.rect.x, originY + control.rect.y,
                   originX + control.rect.x + control.rect.width,
                   originY + control.rect.y + control.rect.height};
    // Only the lowest bit of the value counts as the check state. Controls of other kinds read as
    // unchecked, whatever their value is.
    mirror.checked = control.kind == DialogControlKind::kCheck ||
                             control.kind == DialogControlKind::kRadio ||
                             control.kind == DialogControlKind::kPushCheck
                         ? control.value & 1
                         : 0;
    if (control.kind != DialogControlKind::kListView) continue;
    const platform::ListViewData& list = control.listView;
    // From here to the end of the loop body this name means the list's model and hides the
    // window's model of the same name.
    ListViewModel& model = mirror.list;
    model.topIndex = control.topIndex;
    model.columnWidths.clear();
    for (const platform::ListColumn& column : list.columns) {
      model.columnWidths.push_back(column.width);
    }
    const int rows = platform::ListRowCount(list);
    model.items.resize(static_cast<std::size_t>(rows));
    for (int row = 0; row < rows; ++row) {
      model.items[static_cast<std::size_t>(row)].state = platform::ListRowState(list, row);
    }
  }
}

// The client size of a window rectangle, as the procedures hear it.
void SendSizeWhenChanged(int slot) {
  // Compares the dialog's present size with the size last reported, so it can be called each frame
  // and the procedure hears kSize only after a change.
  HostWindow& window = windows[slot];
  const platform::DialogSpec* spec = platform::ModelessDialogSpec(window.handle);
  const DebugWindowProc proc = DebugWindowSlot[slot].proc;
  if (spec == nullptr || proc == nullptr) return;
  const int width = spec->rect.width;
  const int height = std::max(0, spec->rect.height - ModelCaption());
  if (width == window.clientWidth && height == window.clientHeight) return;
  // Stored before the procedure runs: if the procedure moves its window and comes back here with
  // the same size, the comparison above ends the call instead of repeating the message.
  window.clientWidth = width;
  window.clientHeight = height;
  DebugWindowEvent size;
  size.message = DebugWindowMsg::kSize;
  size.width = width;
  size.height = height;
  // The model is refreshed first so that the procedure lays out its controls from the new
  // rectangles.
  SyncModel(slot);
  proc(slot, size);
}

const platform::DialogControl* ControlOf(const platform::DialogSpec& dialog, int id) {
  return platform::FindDialogControl(dialog, id);
}

// What a toolkit event is to a debug window's procedure.
DebugWindowEvent Translate(const platform::DialogSpec& dialog, const platform::DialogEvent& e) {
  // The common fields are copied whatever the event is. The switch then adds the message and its
  // code, and in some cases replaces a copied field.
  DebugWindowEvent m;
  m.control = e.id;
  m.row = e.row;
  m.key = e.key;
  m.down = e.down;
  m.repeat = e.repeat;
  m.x = e.x;
  m.y = e.y;
  const platform::DialogControl* control = ControlOf(dialog, e.id);
  // An event whose control is not found is treated as one from a button, so kChanged becomes a
  // kBnClicked command with position 0. The slider branch can use control directly, since that
  // kind comes only from a control that was found.
  const DialogControlKind kind = control != nullptr ? control->kind : DialogControlKind::kButton;
  switch (e.kind) {
    case DialogEventKind::kChanged:
      m.position = control != nullptr ? control->value : 0;
      if (kind == DialogControlKind::kTabBar) {
        m.message = DebugWindowMsg::kNotify;
        m.code = kTcnSelChange;
      } else if (kind == DialogControlKind::kSlider) {
        // A slider reports its change as a scroll message with the thumb position code; the
        // position is the control's value, set above.
        m.message = control->vertical ? DebugWindowMsg::kVScroll : DebugWindowMsg::kHScroll;
        m.code = platform::kSbThumbPosition;
      } else {
        m.message = DebugWindowMsg::kCommand;
        // Edit fields and up-down controls report a text change, list boxes a new selection, and
        // the remaining kinds, such as check boxes, a click.
        m.code = kind == DialogControlKind::kEdit || kind == DialogControlKind::kUpDown ? kEnChange
                 : kind == DialogControlKind::kList ? kLbnSelChange
                                                    : kBnClicked;
      }
      break;
    case DialogEventKind::kPressed:
      m.message = DebugWindowMsg::kCommand;
      m.code = kBnClicked;
      break;
    case DialogEventKind::kKey:
      // A key in a list view travels as a notification, a key elsewhere as kKey. The code is
      // kLvnKeyDown either way, so the message tells the two apart.
      m.message =
          kind == DialogControlKind::kListView ? DebugWindowMsg::kNotify : DebugWindowMsg::kKey;
      m.code = kLvnKeyDown;
      break;
    case DialogEventKind::kEnter:
      m.message = DebugWindowMsg::kKey;
      // Replaces the key copied from the event, so Enter reaches the procedure as an ordinary
      // return key.
      m.key = platform::kVkReturn;
      break;
    case DialogEventKind::kClick:
      m.message = DebugWindowMsg::kNotify;
      m.code = kNmClick;
      break;
    case DialogEventKind::kDoubleClick:
      // List boxes send their double click as a command; list views and other controls send it as
      // a notification with a different code.
      if (kind == DialogControlKind::kList) {
        m.message = DebugWindowMsg::kCommand;
        m.code = kLbnDblClk;
      } else {
        m.message = DebugWindowMsg::kNotify;
        m.code = kNmDblClk;
      }
      break;
    case DialogEventKind::kRightClick:
      m.message = DebugWindowMsg::kNotify;
      m.code = kNmRClick;
      break;
    case DialogEventKind::kItemChanged:
      m.message = DebugWindowMsg::kNotify;
      m.code = kLvnItemChanged;
      m.oldState = e.oldState;
      m.newState = e.newState;
      break;
    case DialogEventKind::kFocusLost:
      m.message = DebugWindowMsg::kCommand;
      m.code = kEnKillFocus;
      break;
    case DialogEventKind::kScroll:
      // The direction comes from the control, so a scroll whose control is not found counts as
      // horizontal.
      m.message = control != nullptr && control->vertical ? DebugWindowMsg::kVScroll
                                                          : DebugWindowMsg::kHScroll;
      m.code = e.scrollCode;
      m.position = e.position;
      break;
    case DialogEventKind::kDrop:
      m.message = DebugWindowMsg::kDropFile;
      m.text = e.textSjis;
      m.textLost = e.textLost;
      break;
    case DialogEventKind::kMouse:
      m.message = DebugWindowMsg::kMouse;
      m.code = static_cast<int>(e.mouse);
      break;
    case DialogEventKind::kWheel:
      m.message = DebugWindowMsg::kWheel;
      m.delta = e.wheelDelta;
      break;
    case DialogEventKind::kTick:
      m.message = DebugWindowMsg::kTick;
      // For a tick the position field carries the elapsed milliseconds.
      m.position = static_cast<int>(e.elapsedMs);
      break;
    case DialogEventKind::kClose:
      m.message = DebugWindowMsg::kClose;
      break;
    case DialogEventKind::kCommand:
      m.message = DebugWindowMsg::kMenu;
      // The toolkit delivers the chosen menu command in the key field; the procedure reads it from
      // code.
      m.code = e.key;
      break;
    case DialogEventKind::kMoving:
    case DialogEventKind::kSizing:
      m.message =
          e.kind == DialogEventKind::kMoving ? DebugWindowMsg::kMoving : DebugWindowMsg::kSizing;
      // The code names the edge being dragged, which SizeDebugDialog hands on to ClampSizingRect.
      m.code = e.edge;
      break;
  }
  return m;
}

// DestroyDebugWindow clears the slot at once, so events that still arrive for the hidden dialog
// while the slot is empty stop at the handle test.
void HearSlotEvent(int slot, platform::DialogSpec& dialog, const platform::DialogEvent& e) {
  const DebugWindowProc proc = DebugWindowSlot[slot].proc;
  if (proc == nullptr || windows[slot].handle == 0) return;
  ++dispatchDepth;
  SyncModel(slot);
  DebugWindowEvent message = Translate(dialog, e);
  // During a drag the procedure gets a pointer to this local copy and may correct the proposed
  // rectangle in place. The pointer is valid only until the procedure returns.
  WinRect rect = ToWinRect(e.rect);
  const bool dragged = e.kind == DialogEventKind::kMoving || e.kind == DialogEventKind::kSizing;
  if (dragged) message.rect = &rect;
  proc(slot, message);
  // The handle is tested again because the procedure may have closed its own window, and then
  // there is no slot left to size.
  if (dragged && windows[slot].handle != 0) {
    dialog.rect = ToRect(rect);
    // A move leaves the client size alone, so only a sizing drag can need kSize. It is sent with
    // the depth still raised, so a window closed in that call also waits.
    if (e.kind == DialogEventKind::kSizing) SendSizeWhenChanged(slot);
  }
  // The closing list is not flushed here, because the toolkit is still inside the call that
  // brought the event. DrawDebugWindows or the next CreateDebugWindow does it.
  --dispatchDepth;
}

}  // namespace

platform::DialogSpec BuildDebugDialogSpec(const DialogTemplate& dialog) {
  platform::DialogSpec spec;
  spec.captionSjis = dialog.caption != nullptr ? dialog.caption : "";
  spec.resizable = (dialog.style & kTemplateSizable) != 0;
  spec.closable = (dialog.style & kTemplateCloseBox) != 0;
  spec.tool.inHost = true;
  spec.tool.smallCaption = (dialog.style & kTemplateToolWindow) != 0;
  // The template gives the client size, so the caption is added: 300 by 200 makes a window of 300
  // by 220, before any menu bar. The client fields below keep the template's own numbers.
  spec.rect = {0, 0, dialog.width, dialog.height + kDebugCaptionPixels};
  spec.clientWidth = dialog.width;
  spec.clientHeight = dialog.height;
  // A window with a menu bar grows by the bar: its controls stay below it.
  if ((dialog.style & kTemplateMenu) != 0) spec.rect.height += platform::ToolWindowMenuBarPixels();
  for (const DialogTemplateControl& source : dialog.controls) {
    platform::DialogControl control;
    control.id = source.id;
    control.kind = source.kind;
    if (source.caption != nullptr) control.textSjis = source.caption;
    control.rect = {source.x, source.y, source.width, source.height};
    control.visible = (source.style & kControlHidden) == 0;
    control.enabled = (source.style & kControlDisabled) == 0;
    control.numbersOnly = (source.style & kControlNumbers) != 0;
    control.acceptsDrops = (source.style & kControlAcceptsDrop) != 0;
    // A scroll bar's or slider's shape says which way it runs.
    control.vertical =
        source.height > source.width &&
        (source.kind == DialogControlKind::kScrollBar || source.kind == DialogControlKind::kSlider);
    // Only a push button with the OK id becomes the default button; without one the field keeps
    // its initial value.
    if (source.kind == DialogControlKind::kButton && source.id == platform::kIdOk) {
      spec.defaultButton = source.id;
    }
    spec.controls.push_back(std::move(control));
  }
  return spec;
}

DebugWindowHandle CreateDebugWindow(int slot) {
  // An open slot also gives 0, not its existing handle, so a 0 from here does not prove that the
  // window is closed.
  if (!ValidSlot(slot) || windows[slot].handle != 0) return 0;
  const DebugWindowSlotEntry& entry = DebugWindowSlot[slot];
  const DialogTemplate* dialog = FindDialogTemplate(entry.templateId);
  if (entry.proc == nullptr || dialog == nullptr) return 0;
  // Comes before the host is used: flushing can close a host that has become empty, and the code
  // below then opens it again.
  FlushClosing();
  platform::DialogSpec spec = BuildDebugDialogSpec(*dialog);
  spec.tool.windowId = slot;
  // Centred in the host; registration centres it again as its template asks.
  const platform::WindowSize host = platform::IsToolHostOpen() || platform::OpenToolHost()
                                        ? platform::ToolHostClientSize()
                                        : platform::WindowSize{};
  // In a host 1000 wide, a window 300 wide starts at 350. One wider than the host starts at 0, so
  // its left edge stays in view.
  spec.rect.x = std::max(0, (host.width - spec.rect.width) / 2);
  spec.rect.y = std::max(0, (host.height - spec.rect.height) / 2);
  const platform::ModelessHandle handle = platform::OpenModelessDialog(
      spec, [slot](platform::DialogSpec& d, const platform::DialogEvent& e) {
        HearSlotEvent(slot, d, e);
      });
  if (handle == 0) {
    // The host may have been opened just for this window, so it is closed again if nothing else
    // needs it.
    CloseHostWhenEmpty();
    return 0;
  }
  HostWindow& window = windows[slot];
  // The handle is stored only after the dialog is open, so an event raised during the opening
  // finds 0 in HearSlotEvent and is dropped; kInitDialog is the first message the procedure hears.
  window.handle = handle;
  window.model = {};
  const platform::DialogSpec* opened = platform::ModelessDialogSpec(handle);
  // Recording the opening size now means that no kSize follows unless the size really changes, for
  // example when kInitDialog moves the window.
  window.clientWidth = opened->rect.width;
  window.clientHeight = std::max(0, opened->rect.height - ModelCaption());
  SyncModel(slot);
  DebugWindowTable[slot] = static_cast<DebugWindowHandle>(handle);
  DebugWindowEvent init;
  init.message = DebugWindowMsg::kInitDialog;
  // With the depth raised, a procedure that closes its window during kInitDialog only queues it;
  // the flush after the call then closes the dialog.
  ++dispatchDepth;
  entry.proc(slot, init);
  --dispatchDepth;
  FlushClosing();
  // Read from the slot again, not from the local handle: it is 0 when kInitDialog closed the
  // window.
  return windows[slot].handle;
}

void DestroyDebugWindow(int slot) {
  if (!ValidSlot(slot) || windows[slot].handle == 0) return;
  const platform::ModelessHandle handle = windows[slot].handle;
  // The slot is emptied first, so it counts as closed at once and can be opened again even while
  // the old dialog waits in the closing list.
  windows[slot] = {};
  platform::ShowModelessDialog(handle, false);
  closing.push_back(handle);
  FlushClosing();
}

platform::DialogSpec* DebugWindowSpec(int slot) {
  if (!ValidSlot(slot) || windows[slot].handle == 0) return nullptr;
  return platform::ModelessDialogSpec(windows[slot].handle);
}

// Each call synchronizes again, so a procedure must finish its changes and call
// ApplyDebugWindowModel before asking for the model a second time.
DialogModel* DebugWindowModel(int slot) {
  if (DebugWindowSpec(slot) == nullptr) return nullptr;
  SyncModel(slot);
  return &windows[slot].model;
}

// The reverse of the rectangle step in SyncModel, and it uses the model as it stands without
// refreshing it. Only rectangles go back; check and list states changed in the model do not reach
// the toolkit.
void ApplyDebugWindowModel(int slot) {
  platform::DialogSpec* spec = DebugWindowSpec(slot);
  if (spec == nullptr) return;
  const DialogModel& model = windows[slot].model;
  const int originX = model.windowRect.left;
  const int originY = model.windowRect.top + ModelCaption();
  for (const DialogControlModel& mirror : model.controls) {
    platform::DialogControl* control = platform::FindDialogControl(*spec, mirror.id);
    if (control == nullptr) continue;
    control->rect = {mirror.rect.left - originX, mirror.rect.top - originY,
                     mirror.rect.right - mirror.rect.left, mirror.rect.bottom - mirror.rect.top};
  }
}

WinRect DebugWindowRect(int slot) {
  const platform::DialogSpec* spec = DebugWindowSpec(slot);
  return spec != nullptr ? ToWinRect(spec->rect) : WinRect{};
}

void MoveDebugWindow(int slot, const WinRect& rect) {
  platform::DialogSpec* spec = DebugWindowSpec(slot);
  if (spec == nullptr) return;
  spec->rect = platform::KeepCaptionInside(ToRect(rect), platform::ToolHostClientSize(),
                                           kDebugCaptionPixels);
  // Inside a dispatch the size message is held back so that it does not interrupt the running
  // procedure; the next DrawDebugWindows finds the difference and sends it.
  if (dispatchDepth == 0) SendSizeWhenChanged(slot);
}

platform::ListViewData* DebugWindowList(int slot, int control) {
  platform::DialogSpec* spec = DebugWindowSpec(slot);
  if (spec == nullptr) return nullptr;
  platform::DialogControl* list = platform::FindDialogControl(*spec, control);
  // A control that has the id but is of another kind also gives null.
  return list != nullptr && list->kind == DialogControlKind::kListView ? &list->listView : nullptr;
}

int FirstSelectedRow(const platform::ListViewData& list) {
  for (int row = 0; row < platform::ListRowCount(list); ++row) {
    if ((platform::ListRowState(list, row) & platform::kRowSelected) != 0) return row;
  }
  return -1;
}

// Pass -1 for either number to leave that part as it is. A list whose row states come from a
// source keeps its selection, but the top row is still set.
void SetListViewPosition(platform::ListViewData& list, int selected, int top) {
  const int rows = platform::ListRowCount(list);
  // Rows the list does not have are left alone.
  if (selected >= 0 && selected < rows && !list.rowStateSource) {
    // New rows start with no state. Only the selected and focused bits are cleared in the others,
    // so their remaining bits survive.
    list.rowStates.resize(static_cast<std::size_t>(rows), 0);
    for (std::uint32_t& state : list.rowStates) {
      state &= ~(platform::kRowSelected | platform::kRowFocused);
    }
    list.rowStates[static_cast<std::size_t>(selected)] |=
        platform::kRowSelected | platform::kRowFocused;
    list.focused = selected;
  }
  if (top >= 0 && top < rows) list.scrollToRow = top;
}

void SelectListRowInView(platform::DialogControl& list, int row, int margin) {
  platform::ListViewData& data = list.listView;
  if (row < 0 || row >= platform::ListRowCount(data) || data.rowStateSource) return;
  SetListViewPosition(data, row, -1);
  // With top 10, 8 rows that fit and a margin of 2, rows 12 to 15 need no scrolling. Row 11 is too
  // high and asks for top 9; row 16 is too low and asks for top 16 + 2 - 8 + 1 = 11, which shows
  // rows 11 to 18.
  const int top = list.topIndex;
  const int fit = data.rowsThatFit;
  // A list not drawn yet has no height: the row goes margin rows below the top.
  if (fit <= 0 || row < top + margin) {
    // Clamped at 0, since the first rows cannot have the full margin above them.
    data.scrollToRow = std::max(0, row - margin);
  } else if (row > top + fit - 1 - margin) {
    data.scrollToRow = row + margin - fit + 1;
  }
}

bool IsDebugWindowFocused(int slot) {
  return DebugWindowSpec(slot) != nullptr && platform::ToolHostHasFocus() &&
         platform::IsModelessDialogFocused(windows[slot].handle);
}

void DrawDebugWindows() {
  FlushClosing();
  for (int slot = 0; slot < kDebugWindowSlots; ++slot) {
    if (windows[slot].handle == 0) continue;
    if (platform::DialogSpec* spec = DebugWindowSpec(slot)) {
      // Set again each frame, so a window opened while a modal dialog runs is disabled as well.
      spec->tool.disabled = modalDepth != 0;
    }
    SendSizeWhenChanged(slot);
  }
}

int RunDebugDialog(int templateId, DebugDialogProc proc) {
  const DialogTemplate* dialog = FindDialogTemplate(templateId);
  if (dialog == nullptr || proc == nullptr) return -1;
  platform::DialogSpec spec = BuildDebugDialogSpec(*dialog);
  spec.tool.windowId = templateId;
  spec.rect = {};  // centred
  ModalBoxFrame.begin();
  // Raised before kInitDialog, so DebugDialogRunning already reports 1 there and the host cannot
  // close before the dialog is shown.
  ++modalDepth;
  for (int slot = 0; slot < kDebugWindowSlots; ++slot) {
    if (platform::DialogSpec* open = DebugWindowSpec(slot)) open->tool.disabled = true;
  }
  DebugWindowEvent init;
  init.message = DebugWindowMsg::kInitDialog;
  proc(spec, init);
  int result = spec.result;
  // A procedure may end the dialog in kInitDialog; it is then never shown, hears no kClose, and
  // its result is returned as it is.
  if (!spec.ended) {
    // A dialog the player closed (its close box, Escape) hears it as a close, as one its own
    // procedure did not end.
    bool endedByProc = false;
    const platform::DialogEnd end = platform::RunModalDialog(
        &spec, [proc, &endedByProc](platform::DialogSpec& d, const platform::DialogEvent& e) {
          proc(d, Translate(d, e));
          // Once true it stays true, and it records only an end seen right after a call of the
          // procedure.
          endedByProc = endedByProc || d.ended;
        });
    // The procedure's own result wins; otherwise the toolkit's way of ending maps to the OK or the
    // Cancel id. It is taken before kClose is sent, so the close handler can still read the dialog
    // but cannot change what is returned.
    result = spec.ended ? spec.result
                        : (end == platform::DialogEnd::kOk ? platform::kIdOk : platform::kIdCancel);
    if (!endedByProc) {
      DebugWindowEvent close;
      close.message = DebugWindowMsg::kClose;
      proc(spec, close);
    }
  }
  --modalDepth;
  for (int slot = 0; slot < kDebugWindowSlots; ++slot) {
    if (platform::DialogSpec* open = DebugWindowSpec(slot)) open->tool.disabled = false;
  }
  ModalBoxFrame.end();
  // Debug windows may have closed while the dialog ran; the modal count kept the host open for it,
  // so the test is made again now.
  CloseHostWhenEmpty();
  return result;
}

int DebugDialogRunning() { return modalDepth != 0 ? 1 : 0; }

void InitDebugDialogLayout(DebugDialogLayout& layout, const platform::DialogSpec& dialog, int width,
                           int height, std::span<const DebugDialogAnchor> anchored) {
  layout.model = {};
  // This model covers the client area alone, with its origin at (0, 0), so control rectangles need
  // no caption or host offset, unlike those of SyncModel.
  layout.model.windowRect = layout.model.clientRect = {0, 0, width, height};
  for (const DebugDialogAnchor& anchor : anchored) {
    const platform::DialogControl* control = platform::FindDialogControl(dialog, anchor.id);
    if (control == nullptr) continue;
    const platform::Rect& r = control->rect;
    DialogControlModel mirror;
    mirror.id = anchor.id;
    mirror.rect = {r.x, r.y, r.x + r.width, r.y + r.height};
    layout.model.controls.push_back(mirror);
  }
  layout.anchors.assign(anchored.size(), ControlAnchor{});
  // A second pass, because the anchors refer into the model: adding controls after an anchor was
  // set could move the vector's storage. The anchor list likewise gets its full length first.
  for (std::size_t i = 0; i < anchored.size(); ++i) {
    ControlAnchorInit(&layout.model, &layout.anchors[i], anchored[i].id, 0, anchored[i].type);
  }
  layout.width = width;
  layout.height = height;
}

void FollowDebugDialogSize(DebugDialogLayout& layout, platform::DialogSpec& dialog) {
  const int width = dialog.rect.width;
  const int height = dialog.rect.height - kDebugCaptionPixels;
  // Before it is placed, a modal dialog has an empty rectangle, which gives a height of -20 here
  // and is ignored. A dialog of 420 by 320 is laid out as 420 by 300, and the same size again does
  // nothing.
  if (width <= 0 || height <= 0 || (width == layout.width && height == layout.height)) return;
  layout.width = width;
  layout.height = height;
  layout.model.windowRect = layout.model.clientRect = {0, 0, width, height};
  for (const ControlAnchor& anchor : layout.anchors) {
    ControlAnchorApply(anchor, width, height);
    const DialogControlModel* mirror = FindDlgControl(&layout.model, anchor.controlId);
    platform::DialogControl* control = platform::FindDialogControl(dialog, anchor.controlId);
    // An anchor whose control is absent from the model or the dialog is passed over, and the
    // others still follow.
    if (mirror == nullptr || control == nullptr) continue;
    const WinRect& r = mirror->rect;
    control->rect = {r.left, r.top, r.right - r.left, r.bottom - r.top};
  }
}

void SizeDebugDialog(DebugDialogLayout& layout, platform::DialogSpec& dialog,
                     const DebugWindowEvent& event, int minWidth, int minHeight) {
  constexpr int kLargestTracking = 32767;
  // The procedure's caller sees the clamped edges, since the rectangle is changed through the
  // event's pointer. Without one, only the layout step below runs, and that measures dialog.rect.
  if (event.rect != nullptr) {
    ClampSizingRect(event.rect, minWidth, kLargestTracking, event.code, minHeight,
                    kLargestTracking);
  }
  FollowDebugDialogSize(layout, dialog);
}

}  // namespace sf
