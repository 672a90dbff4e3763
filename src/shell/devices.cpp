#include "shell/devices.h"

#include "platform/window.h"
#include "shell/main_window_state.h"

namespace sf {

// The creation set-up ends by applying the first window mode, which shows the window.
void InitDevices() { platform::ShowMainWindow(true); }

void ShutdownApp() {
  platform::DestroyMainWindow();
  MainWindow.mainWindowExists = 0;
  MainWindow.running = 0;
  MainWindow.shutdownDone = 1;
}

}  // namespace sf
