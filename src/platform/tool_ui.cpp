#include "platform/tool_ui.h"

#include <algorithm>
#include <string>

#include "platform/video_backend.h"

namespace sf::platform {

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
  if (usable.right - right >= kToolHostMinWidth) {
    host.x = right;
    host.width = usable.right - right;
  } else if (mainWindow->x - usable.left >= kToolHostMinWidth) {
    host.x = usable.left;
    host.width = mainWindow->x - usable.left;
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
