#include "platform/window.h"

#include "platform/text_encoding.h"
#include "platform/video_backend.h"

namespace sf::platform {
namespace {

int cursorCount = 0;

}  // namespace

bool CreateMainWindow(int width, int height, std::string_view titleSjis) {
  VideoBackend& video = ActiveVideo();
  if (video.WindowExists() || !video.CreateWindow(width, height, titleSjis)) return false;
  cursorCount = 0;
  ResetInputState();
  video.SetCursorVisible(true);
  return true;
}

void DestroyMainWindow() { ActiveVideo().DestroyWindow(); }

bool MainWindowExists() { return ActiveVideo().WindowExists(); }

void ShowMainWindow(bool show) { ActiveVideo().ShowWindow(show); }

void SetMainWindowTitle(std::string_view titleSjis) { ActiveVideo().SetTitle(titleSjis); }

void SetFullScreen(bool on) { ActiveVideo().SetFullScreen(on); }

bool IsFullScreen() { return ActiveVideo().IsFullScreen(); }

void SetClientSize(int width, int height) {
  if (width > 0 && height > 0) ActiveVideo().SetClientSize(width, height);
}

void MinimiseMainWindow() { ActiveVideo().Minimise(); }

std::vector<DisplayMode> GetDisplayModes() { return ActiveVideo().DisplayModes(); }

DisplayMode GetCurrentDisplayMode() { return ActiveVideo().CurrentDisplayMode(); }

bool RequestDisplayMode(int width, int height) {
  if (width < 0 || height < 0) return false;
  return ActiveVideo().RequestDisplayMode(width, height);
}

WindowSize GetClientSize() { return ActiveVideo().ClientSize(); }

WindowSize GetDesktopSize() { return ActiveVideo().DesktopSize(); }

ScreenArea GetUsableDisplayArea() { return ActiveVideo().UsableDisplayArea(); }

bool SetClipboardTextSjis(std::string_view textSjis) {
  return ActiveVideo().SetClipboardText(SjisToUtf8(textSjis));
}

bool IsMainWindowFocused() { return ActiveVideo().IsFocused(); }

bool IsMainWindowMinimised() { return ActiveVideo().IsMinimised(); }

Point GetMainWindowPosition() { return ActiveVideo().WindowPosition(); }

void MoveMainWindow(int x, int y) { ActiveVideo().MoveWindow(x, y); }

int ShowCursor(bool show) {
  cursorCount += show ? 1 : -1;
  ActiveVideo().SetCursorVisible(cursorCount >= 0);
  return cursorCount;
}

bool IsCursorVisible() { return cursorCount >= 0; }

}  // namespace sf::platform
