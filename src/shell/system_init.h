// Start-up system initialisation: the switches it settles once for the whole run.
#pragma once

namespace sf {

// Debug mode: non-zero on. Start-up settles it from the configuration and the command line;
// every subsystem reads it to gate its debug reports, windows and extra boxes.
extern int DebugModeFlag;

}  // namespace sf
