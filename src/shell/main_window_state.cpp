#include "shell/main_window_state.h"

namespace sf {

MainWindowState MainWindow;

}  // namespace sf
