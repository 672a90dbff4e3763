#include "platform/tool_ui.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/video_backend.h"

namespace sf::platform {

namespace {

// Frames drawn after an input or a change: the toolkit lays a window out in the frame after the
// one that showed it new, and hover marks follow the pointer a frame late.
constexpr int kSettleFrames = 2;

struct HostNews {
  std::uint64_t presented = 0;  // the fingerprint of what the last present showed
  int owedFrames = 0;
};
HostNews news;

// FNV-1a over what a window shows: a change of any of it is a change of the picture.
struct Fingerprint {
  std::uint64_t value = 14695981039346656037ull;
  void Bytes(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) value = (value ^ bytes[i]) * 1099511628211ull;
  }
  void Int(std::int64_t v) { Bytes(&v, sizeof v); }
  void Text(std::string_view text) {
    Int(static_cast<std::int64_t>(text.size()));
    Bytes(text.data(), text.size());
  }
  void Place(const Rect& r) {
    Int(r.x);
    Int(r.y);
    Int(r.width);
    Int(r.height);
  }
};

void AddMenu(Fingerprint& print, const Menu& menu) {
  for (const MenuItem& item : menu) {
    print.Int(item.id);
    print.Text(item.captionSjis);
    print.Int(item.enabled * 2 + item.checked);
    AddMenu(print, item.children);
  }
}

// A list view's columns and the rows in view (a list not drawn yet: its first rows).
void AddListView(Fingerprint& print, const DialogControl& control) {
  const ListViewData& list = control.listView;
  for (const ListColumn& column : list.columns) {
    print.Text(column.titleSjis);
    print.Int(column.width);
  }
  const int rows = ListRowCount(list);
  print.Int(rows);
  print.Int(list.focused);
  print.Int(list.scrollToRow);
  constexpr int kRowsOfAListNotDrawn = 64;
  const int first = std::clamp(control.topIndex, 0, rows);
  const int last =
      std::min(rows, first + (list.rowsThatFit > 0 ? list.rowsThatFit + 2 : kRowsOfAListNotDrawn));
  const int columns = static_cast<int>(std::max<std::size_t>(list.columns.size(), 1));
  for (int row = first; row < last; ++row) {
    print.Int(ListRowState(list, row));
    if (list.cellSource) {
      for (int column = 0; column < columns; ++column) print.Text(ListCellText(list, row, column));
    } else {
      for (const std::string& cell : list.rows[static_cast<std::size_t>(row)]) print.Text(cell);
    }
  }
}

void AddWindow(Fingerprint& print, const ModelessDialog& dialog) {
  const DialogSpec& spec = dialog.spec;
  print.Int(dialog.handle);
  print.Int(dialog.focused * 2 + dialog.centre);
  print.Text(spec.captionSjis);
  print.Place(spec.rect);
  print.Int(spec.focusRequest);
  print.Int(spec.tool.disabled * 4 + spec.tool.bringToFront * 2 + spec.tool.takeFocus);
  AddMenu(print, spec.tool.menu);
  for (const DialogControl& control : spec.controls) {
    print.Int(control.id);
    print.Int(control.visible * 2 + control.enabled);
    if (!control.visible) continue;
    print.Int(control.value);
    print.Text(control.textSjis);
    print.Place(control.rect);
    print.Int(control.imageChanges);
    print.Int(control.minimum);
    print.Int(control.maximum);
    print.Int(control.page);
    print.Int(control.topIndex);
    for (const std::string& item : control.itemsSjis) print.Text(item);
    if (control.kind == DialogControlKind::kListView) AddListView(print, control);
  }
}

std::uint64_t ShownHostContent() {
  Fingerprint print;
  for (const auto& dialog : ModelessDialogs()) {
    if (dialog->shown && dialog->spec.tool.inHost) AddWindow(print, *dialog);
  }
  return print.value;
}

}  // namespace

bool ToolHostHasNews() { return news.owedFrames > 0 || ShownHostContent() != news.presented; }

void NoteToolHostPresented() {
  const std::uint64_t shown = ShownHostContent();
  if (shown != news.presented) {
    news.owedFrames = kSettleFrames;
  } else if (news.owedFrames > 0) {
    --news.owedFrames;
  }
  news.presented = shown;
}

void NoteToolHostInput() { news.owedFrames = std::max(news.owedFrames, kSettleFrames + 1); }

bool OpenToolHost() {
  VideoBackend& video = ActiveVideo();
  if (video.ToolHostOpen()) return true;
  std::string error;
  if (video.OpenToolHost(&error)) return true;
  ReportToolkitFailure({}, "cannot open the debug window host: " + error);
  return false;
}

void CloseToolHost() {
  std::vector<ModelessHandle> inHost;
  for (const auto& dialog : ModelessDialogs()) {
    if (dialog->spec.tool.inHost) inHost.push_back(dialog->handle);
  }
  for (ModelessHandle handle : inHost) CloseModelessDialog(handle);
  ActiveVideo().CloseToolHost();
}

bool IsToolHostOpen() { return ActiveVideo().ToolHostOpen(); }

int ToolWindowMenuBarPixels() { return ActiveVideo().MenuBarPixels(); }

WindowSize ToolHostClientSize() {
  const Rect rect = ActiveVideo().ToolHostScreenRect();
  return {rect.width, rect.height};
}

Rect ToolHostScreenRect() { return ActiveVideo().ToolHostScreenRect(); }

bool ToolHostHasFocus() { return ActiveVideo().ToolHostFocused(); }

Point ToolHostCursor() { return ActiveVideo().ToolHostCursor(); }

bool IsCursorOverToolHost() {
  if (!IsToolHostOpen()) return false;
  const Point cursor = ToolHostCursor();
  const WindowSize size = ToolHostClientSize();
  return cursor.x >= 0 && cursor.y >= 0 && cursor.x < size.width && cursor.y < size.height;
}

Rect KeepCaptionInside(Rect rect, WindowSize host, int captionHeight) {
  // At least this much of the caption stays reachable across the host's width.
  const int reachable = std::min(rect.width, 48);
  rect.x = std::clamp(rect.x, reachable - rect.width, std::max(0, host.width - reachable));
  rect.y = std::clamp(rect.y, 0, std::max(0, host.height - captionHeight));
  return rect;
}

Rect ToolHostPlacement(const ScreenArea& usable, Rect* mainWindow) {
  const int usableWidth = usable.right - usable.left;
  const int usableHeight = usable.bottom - usable.top;
  Rect host;
  host.y = usable.top;
  host.height = std::max(kToolHostMinHeight, usableHeight);
  const int right = mainWindow->x + mainWindow->width;
  const int rightRoom = usable.right - right;
  const int leftRoom = mainWindow->x - usable.left;
  // The game stays where it stands while either side holds the host's windows.
  if (rightRoom >= kToolHostMinWidth ||
      (rightRoom >= kToolHostBesideWidth && rightRoom >= leftRoom)) {
    host.x = right;
    host.width = rightRoom;
  } else if (leftRoom >= kToolHostBesideWidth) {
    host.x = usable.left;
    host.width = leftRoom;
  } else if (usableWidth - mainWindow->width >= kToolHostNarrowestWidth) {
    mainWindow->x = usable.left;
    host.x = usable.left + mainWindow->width;
    host.width = usableWidth - mainWindow->width;
  } else {
    host.x = usable.left;
    host.width = std::max(kToolHostMinWidth, usableWidth);
  }
  return host;
}

}  // namespace sf::platform
