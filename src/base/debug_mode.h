// Debug mode: the switch every subsystem reads, and the command line's forcing of it.
#pragma once

namespace sf {

// Debug mode (non-zero: on). Decided at start-up from the configuration defaults, "#MEMORY=",
// the command line and the two debug locks; not changed afterwards except by a debug command.
extern int DebugModeFlag;

// What the command line asked of debug mode, kept by the start-up system initialisation; the
// configuration's decision gives way to them.
extern int CommandLineDebugOff;  // 1 when /DEBUGOFF was given
extern int CommandLineDebugOn;   // 1 when /DEBUGON was given

}  // namespace sf
