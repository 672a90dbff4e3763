// State that the start-up system initialisation settles once and every subsystem reads.
#pragma once

namespace sf {

// Debug mode (non-zero: on). Decided at start-up from the configuration defaults, "#MEMORY=",
// the command line and the two debug locks; not changed afterwards except by a debug command.
extern int DebugModeFlag;

}  // namespace sf
