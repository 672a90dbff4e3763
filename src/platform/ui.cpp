#include "platform/ui.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/process.h"
#include "platform/text_encoding.h"
#include "platform/tool_ui.h"
#include "platform/video_backend.h"

namespace sf::platform {
namespace {

MessageBoxFailureReporter failureReporter = nullptr;

struct MenuBarState {
  Menu menu;
  bool set = false;
  bool shown = true;
  std::uint32_t changes = 0;
};
MenuBarState menuBar;

std::vector<std::unique_ptr<ModelessDialog>> modelessDialogs;
ModelessHandle nextModeless = 1;

}  // namespace

void ReportToolkitFailure(std::string_view captionSjis, const std::string& reason) {
  if (failureReporter != nullptr) {
    failureReporter(captionSjis, reason);
  } else {
    std::fprintf(stderr, "sunfable: cannot show \"%s\": %s\n", SjisToUtf8(captionSjis).c_str(),
                 reason.c_str());
  }
}

namespace {

int ItemsDepth(const Menu& menu) {
  int deepest = 0;
  for (const MenuItem& item : menu) {
    if (!item.children.empty()) deepest = std::max(deepest, ItemsDepth(item.children));
  }
  return deepest + 1;
}

// The Shift-JIS form of one UTF-8 character, empty when it has none.
std::string SjisOfCharacter(std::string_view utf8Character) {
  std::string sjis = Utf8ToSjis(utf8Character);
  if (sjis == "?" && utf8Character != "?") return {};
  return sjis;
}

}  // namespace

std::size_t Utf8CharacterLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 1;
}

namespace {

// The buttons of the box drawn as a dialog, by answer; their control ids are kBoxButtonBase plus
// the answer.
constexpr int kBoxButtonBase = 10;

// The same question as a dialog in the game window, for a desktop that cannot show the box; a
// dialog closed or not shown gives the safe answer.
MessageBoxAnswer AskInDialog(std::string_view textSjis, std::string_view captionSjis,
                             MessageBoxKind kind) {
  using enum MessageBoxAnswer;
  std::vector<std::pair<MessageBoxAnswer, const char*>> buttons;
  switch (kind) {
    case MessageBoxKind::kYesNo:
      buttons = {{kYes, "Yes"}, {kNo, "No"}};
      break;
    case MessageBoxKind::kOkCancel:
      buttons = {{kOk, "OK"}, {kCancel, "Cancel"}};
      break;
    case MessageBoxKind::kYesNoCancel:
      buttons = {{kYes, "Yes"}, {kNo, "No"}, {kCancel, "Cancel"}};
      break;
    default:
      buttons = {{kOk, "OK"}};
      break;
  }
  DialogSpec dialog;
  dialog.captionSjis = captionSjis;
  DialogControl text;
  text.kind = DialogControlKind::kStatic;
  text.textSjis = textSjis;
  dialog.controls.push_back(text);
  for (size_t i = 0; i < buttons.size(); ++i) {
    DialogControl button;
    button.id = kBoxButtonBase + static_cast<int>(buttons[i].first);
    button.kind = DialogControlKind::kPushButton;
    button.textSjis = buttons[i].second;
    button.sameLine = i > 0;
    dialog.controls.push_back(button);
  }
  dialog.focusId = kBoxButtonBase + static_cast<int>(buttons.front().first);
  RunModalDialog(&dialog, [](DialogSpec& shown, const DialogEvent& event) {
    if (event.kind == DialogEventKind::kPressed && event.id >= kBoxButtonBase) {
      EndDialog(shown, event.id);
    }
  });
  const int answer = dialog.result - kBoxButtonBase;
  for (const auto& [offered, label] : buttons) {
    if (static_cast<int>(offered) == answer) return offered;
  }
  return SafeMessageBoxAnswer(kind);
}

}  // namespace

MessageBoxAnswer SafeMessageBoxAnswer(MessageBoxKind kind) {
  switch (kind) {
    case MessageBoxKind::kYesNo:
      return MessageBoxAnswer::kNo;
    case MessageBoxKind::kOkCancel:
    case MessageBoxKind::kYesNoCancel:
      return MessageBoxAnswer::kCancel;
    default:
      return MessageBoxAnswer::kOk;
  }
}

MessageBoxAnswer ShowMessageBox(MessageBoxOwner owner, std::string_view textSjis,
                                std::string_view captionSjis, MessageBoxKind kind) {
  // A process asked to end asks nothing more: the ordered shutdown is under way.
  if (EndSignalPending()) return SafeMessageBoxAnswer(kind);
  std::string error;
  std::optional<MessageBoxAnswer> answer =
      ActiveVideo().MessageBox(owner, textSjis, captionSjis, kind, &error);
  if (answer) return *answer;
  if (failureReporter != nullptr) {
    failureReporter(captionSjis, error);
  } else {
    std::fprintf(stderr, "sunfable: cannot show a message box: %s\n", error.c_str());
  }
  return AskInDialog(textSjis, captionSjis, kind);
}

void SetMessageBoxFailureReporter(MessageBoxFailureReporter reporter) {
  failureReporter = reporter;
}

int MenuDepth(const Menu& menu) { return menu.empty() ? 0 : ItemsDepth(menu); }

const MenuItem* FindMenuItem(const Menu& menu, int id) {
  for (const MenuItem& item : menu) {
    if (item.children.empty()) {
      if (!item.separator && item.id == id) return &item;
    } else if (const MenuItem* found = FindMenuItem(item.children, id)) {
      return found;
    }
  }
  return nullptr;
}

int ShowPopupMenu(const Menu& menu, Point clientPosition) {
  if (menu.empty()) return 0;
  if (MenuDepth(menu) > kMaxMenuDepth) {
    ReportToolkitFailure({},
                         "the menu nests deeper than " + std::to_string(kMaxMenuDepth) + " levels");
    return 0;
  }
  std::string error;
  std::optional<int> chosen = ActiveVideo().PopupMenu(menu, clientPosition, &error);
  if (chosen) return *chosen;
  ReportToolkitFailure({}, "cannot show the menu: " + error);
  return 0;
}

void SetMenuBar(const Menu& menu) {
  if (MenuDepth(menu) > kMaxMenuDepth) {
    ReportToolkitFailure(
        {}, "the menu bar nests deeper than " + std::to_string(kMaxMenuDepth) + " levels");
    return;
  }
  menuBar.menu = menu;
  menuBar.set = true;
  ++menuBar.changes;
}

void RemoveMenuBar() {
  menuBar.menu.clear();
  menuBar.set = false;
  ++menuBar.changes;
}

void ShowMenuBar(bool shown) {
  menuBar.shown = shown;
  ++menuBar.changes;
}

int MenuBarHeight() { return menuBar.set && menuBar.shown ? ActiveVideo().MenuBarPixels() : 0; }

const Menu& CurrentMenuBar() { return menuBar.menu; }

bool MenuBarShownNow() { return menuBar.set && menuBar.shown; }

std::uint32_t MenuBarChanges() { return menuBar.changes; }

void OpenMenuBarByKeyboard() {
  if (MenuBarShownNow()) ActiveVideo().OpenMenuBarByKeyboard();
}

void EndDialog(DialogSpec& dialog, int result) {
  dialog.ended = true;
  dialog.result = result;
}

DialogEnd RunModalDialog(DialogSpec* dialog, const DialogChange& onChange) {
  dialog->ended = false;
  dialog->result = 0;
  if (dialog->tool.inHost && !OpenToolHost()) {
    EndDialog(*dialog, kIdCancel);
    return DialogEnd::kCancel;
  }
  std::string error;
  std::optional<DialogEnd> end = ActiveVideo().RunDialog(dialog, onChange, &error);
  if (!end) {
    ReportToolkitFailure(dialog->captionSjis, error);
    EndDialog(*dialog, kIdCancel);
    return DialogEnd::kCancel;
  }
  if (!dialog->ended) EndDialog(*dialog, *end == DialogEnd::kOk ? kIdOk : kIdCancel);
  return *end;
}

DialogEnd EndOfResult(int result) {
  return result == kIdCancel ? DialogEnd::kCancel : DialogEnd::kOk;
}

DialogControl* FindDialogControl(DialogSpec& dialog, int id) {
  for (DialogControl& control : dialog.controls) {
    if (control.id == id) return &control;
  }
  return nullptr;
}

const DialogControl* FindDialogControl(const DialogSpec& dialog, int id) {
  return FindDialogControl(const_cast<DialogSpec&>(dialog), id);
}

void SetDialogValue(DialogSpec& dialog, int id, int value) {
  DialogControl* control = FindDialogControl(dialog, id);
  if (control == nullptr) return;
  if (control->kind == DialogControlKind::kRadio && value != 0) {
    for (DialogControl& other : dialog.controls) {
      if (other.kind == DialogControlKind::kRadio && other.group == control->group) {
        other.value = 0;
      }
    }
  }
  control->value = value;
}

bool EditTakesCharacter(const DialogControl& edit, std::string_view utf8Character,
                        std::size_t sjisLength, std::string* sjis) {
  if (edit.numbersOnly &&
      (utf8Character.size() != 1 || utf8Character[0] < '0' || utf8Character[0] > '9')) {
    return false;
  }
  if (utf8Character.size() == 1 && static_cast<unsigned char>(utf8Character[0]) < 0x20) {
    return false;
  }
  *sjis = SjisOfCharacter(utf8Character);
  if (sjis->empty()) return false;
  return edit.limit <= 0 || sjisLength + sjis->size() <= static_cast<std::size_t>(edit.limit);
}

int TypeIntoEdit(DialogControl& edit, std::string_view utf8) {
  int taken = 0;
  for (std::size_t at = 0; at < utf8.size();) {
    const std::size_t length =
        std::min(Utf8CharacterLength(static_cast<unsigned char>(utf8[at])), utf8.size() - at);
    std::string sjis;
    if (EditTakesCharacter(edit, utf8.substr(at, length), edit.textSjis.size(), &sjis)) {
      edit.textSjis += sjis;
      ++taken;
    }
    at += length;
  }
  return taken;
}

int ListRowCount(const ListViewData& list) {
  return list.cellSource ? std::max(list.rowCount, 0) : static_cast<int>(list.rows.size());
}

std::string ListCellText(const ListViewData& list, int row, int column) {
  if (row < 0 || row >= ListRowCount(list) || column < 0) return {};
  if (list.cellSource) return list.cellSource(row, column);
  const std::vector<std::string>& texts = list.rows[static_cast<std::size_t>(row)];
  return column < static_cast<int>(texts.size()) ? texts[static_cast<std::size_t>(column)]
                                                 : std::string();
}

std::uint32_t ListRowState(const ListViewData& list, int row) {
  if (row < 0 || row >= ListRowCount(list)) return 0;
  if (list.rowStateSource) return list.rowStateSource(row);
  return row < static_cast<int>(list.rowStates.size())
             ? list.rowStates[static_cast<std::size_t>(row)]
             : 0;
}

ModelessHandle OpenModelessDialog(const DialogSpec& spec, const DialogChange& onChange) {
  if (spec.tool.inHost && !OpenToolHost()) return 0;
  auto dialog = std::make_unique<ModelessDialog>();
  dialog->handle = nextModeless++;
  dialog->spec = spec;
  dialog->onChange = onChange;
  std::string error;
  if (!ActiveVideo().NoteModeless(*dialog, ModelessChange::kOpened, &error)) {
    ReportToolkitFailure(spec.captionSjis, error);
    return 0;
  }
  modelessDialogs.push_back(std::move(dialog));
  return modelessDialogs.back()->handle;
}

ModelessDialog* FindModeless(ModelessHandle handle) {
  for (const auto& dialog : modelessDialogs) {
    if (dialog->handle == handle) return dialog.get();
  }
  return nullptr;
}

const std::vector<std::unique_ptr<ModelessDialog>>& ModelessDialogs() { return modelessDialogs; }

void ShowModelessDialog(ModelessHandle handle, bool shown) {
  ModelessDialog* dialog = FindModeless(handle);
  if (dialog == nullptr || dialog->shown == shown) return;
  dialog->shown = shown;
  if (!shown) dialog->focused = false;
  ActiveVideo().NoteModeless(*dialog, shown ? ModelessChange::kShown : ModelessChange::kHidden,
                             nullptr);
}

void CenterModelessDialog(ModelessHandle handle) {
  if (ModelessDialog* dialog = FindModeless(handle)) {
    ActiveVideo().NoteModeless(*dialog, ModelessChange::kCentred, nullptr);
  }
}

void CloseModelessDialog(ModelessHandle handle) {
  auto found = std::find_if(modelessDialogs.begin(), modelessDialogs.end(),
                            [&](const auto& dialog) { return dialog->handle == handle; });
  if (found == modelessDialogs.end()) return;
  ActiveVideo().NoteModeless(**found, ModelessChange::kClosed, nullptr);
  modelessDialogs.erase(found);
}

DialogSpec* ModelessDialogSpec(ModelessHandle handle) {
  ModelessDialog* dialog = FindModeless(handle);
  return dialog != nullptr ? &dialog->spec : nullptr;
}

Rect ModelessDialogRect(ModelessHandle handle) {
  ModelessDialog* dialog = FindModeless(handle);
  return dialog != nullptr ? dialog->spec.rect : Rect{};
}

bool IsPointOverModelessDialog(Point point) {
  for (const auto& dialog : modelessDialogs) {
    const Rect& r = dialog->spec.rect;
    if (dialog->shown && !dialog->spec.tool.inHost && point.x >= r.x && point.x < r.x + r.width &&
        point.y >= r.y && point.y < r.y + r.height) {
      return true;
    }
  }
  return false;
}

bool ModelessDialogHasFocus() {
  return std::any_of(modelessDialogs.begin(), modelessDialogs.end(), [](const auto& dialog) {
    return dialog->shown && dialog->focused && !dialog->spec.tool.inHost;
  });
}

bool IsModelessDialogFocused(ModelessHandle handle) {
  const ModelessDialog* dialog = FindModeless(handle);
  return dialog != nullptr && dialog->shown && dialog->focused;
}

void NotifyDialog(DialogSpec& dialog, const DialogChange& onChange, const DialogEvent& event) {
  if (onChange) onChange(dialog, event);
}

namespace {

void SetRowState(DialogSpec& dialog, DialogControl& list, int row, std::uint32_t state,
                 const DialogChange& onChange) {
  ListViewData& data = list.listView;
  const std::uint32_t old = ListRowState(data, row);
  if (old == state) return;
  if (!data.rowStateSource) {
    if (data.rowStates.size() < static_cast<std::size_t>(ListRowCount(data))) {
      data.rowStates.resize(static_cast<std::size_t>(ListRowCount(data)), 0);
    }
    data.rowStates[static_cast<std::size_t>(row)] = state;
  }
  DialogEvent event;
  event.kind = DialogEventKind::kItemChanged;
  event.id = list.id;
  event.row = row;
  event.oldState = old;
  event.newState = state;
  NotifyDialog(dialog, onChange, event);
}

}  // namespace

void SelectListRow(DialogSpec& dialog, DialogControl& list, int row, SelectMode mode,
                   const DialogChange& onChange) {
  if (list.kind != DialogControlKind::kListView) {
    if (list.value == row) return;
    list.value = row;
    DialogEvent event;
    event.id = list.id;
    event.row = row;
    NotifyDialog(dialog, onChange, event);
    return;
  }
  ListViewData& data = list.listView;
  const int count = ListRowCount(data);
  if (!data.multiSelect) mode = SelectMode::kOnly;
  const int anchor = data.focused >= 0 && data.focused < count ? data.focused : row;
  const int low = std::min(anchor, row), high = std::max(anchor, row);
  const int id = list.id;
  for (int r = 0; r < count; ++r) {
    DialogControl* current = FindDialogControl(dialog, id);
    if (current == nullptr) return;
    const std::uint32_t old = ListRowState(current->listView, r);
    bool selected = (old & kRowSelected) != 0;
    if (mode == SelectMode::kOnly) selected = r == row;
    if (mode == SelectMode::kRange) selected = r >= low && r <= high;
    if (mode == SelectMode::kToggle && r == row) selected = !selected;
    std::uint32_t state = old & ~(kRowSelected | kRowFocused);
    if (selected) state |= kRowSelected;
    if (r == row) state |= kRowFocused;
    SetRowState(dialog, *current, r, state, onChange);
  }
  if (DialogControl* current = FindDialogControl(dialog, id)) {
    current->listView.focused = row;
    current->value = row;
  }
}

void ToggleListRowCheck(DialogSpec& dialog, DialogControl& list, int row,
                        const DialogChange& onChange) {
  const std::uint32_t old = ListRowState(list.listView, row);
  const std::uint32_t check = (old & kRowCheckMask) == kRowChecked ? kRowUnchecked : kRowChecked;
  SetRowState(dialog, list, row, (old & ~kRowCheckMask) | check, onChange);
}

void PressDialogControl(DialogSpec& dialog, DialogControl& control, const DialogChange& onChange) {
  DialogEvent event;
  event.id = control.id;
  switch (control.kind) {
    case DialogControlKind::kCheck:
    case DialogControlKind::kPushCheck:
      SetDialogValue(dialog, control.id, control.value != 0 ? 0 : 1);
      NotifyDialog(dialog, onChange, event);
      return;
    case DialogControlKind::kRadio:
      if (control.value != 0) return;
      SetDialogValue(dialog, control.id, 1);
      NotifyDialog(dialog, onChange, event);
      return;
    default:
      break;
  }
  const int id = control.id;
  const bool ends = control.kind == DialogControlKind::kButton && (id == kIdOk || id == kIdCancel);
  event.kind = DialogEventKind::kPressed;
  NotifyDialog(dialog, onChange, event);
  if (ends && !dialog.ended) EndDialog(dialog, id);
}

int EnterButton(const DialogSpec& dialog, int focusedId) {
  const DialogControl* focused =
      FindDialogControl(dialog, focusedId != 0 ? focusedId : dialog.focusId);
  if (focused != nullptr && focused->enabled && focused->visible &&
      (focused->kind == DialogControlKind::kButton ||
       focused->kind == DialogControlKind::kPushButton)) {
    return focused->id;
  }
  return dialog.defaultButton;
}

void ResetDialogToolkit() {
  const std::uint32_t changes = menuBar.changes + 1;
  menuBar = MenuBarState{};
  menuBar.changes = changes;
  modelessDialogs.clear();
}

}  // namespace sf::platform
