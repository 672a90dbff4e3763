// What the command line asked for. The command-line parser fills these at start-up.
#pragma once

namespace sf {

extern int CommandLineDebugOff;  // 1 when /DEBUGOFF was given
extern int CommandLineDebugOn;   // 1 when /DEBUGON was given

}  // namespace sf
