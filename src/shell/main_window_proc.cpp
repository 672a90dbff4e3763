#include "shell/main_window_proc.h"

#include "platform/window.h"
#include "shell/frame_driver.h"
#include "shell/main_window_state.h"

namespace sf {

// A close ends the loop at once; a resize is stored and repaints the whole client area. The rest
// of the window's handling comes with the window procedure itself.
void MainWndProc(const platform::Event& event) {
  if (event.type == platform::EventType::kClose) {
    QuitMessageLoop(0);
  } else if (event.type == platform::EventType::kSize) {
    MainWindow.clientWidth = event.x;
    MainWindow.clientHeight = event.y;
    MainWindow.wholeRedraw = 1;
  }
}

int IsGameWindowFocused() { return platform::IsMainWindowFocused() ? 1 : 0; }

}  // namespace sf
