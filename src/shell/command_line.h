// The engine switches of the command line: "/SEEN", "/DEBUGOFF", "/DEBUGON", "/RESTART",
// "/END", "/WINDOWSTART" and "/WORKPATH". Switches are upper-case and matched exactly.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace sf {

// "/WORKPATH" holds at most 255 bytes of path and its terminator.
constexpr int kWorkPathSize = 256;

struct CommandLineSwitches {
  char workPath[kWorkPathSize];  // "" when none
  int startSceneGiven;           // a valid "/SEEN" was read
  int startScene;                // 1 to 9999; 1 when none was given
  int startEntry;                // 0 to 99; 0 when none was given
  int debugOff;
  int debugOn;
  int restart;
  int end;
};

// Reads the switches of commandLine into switches (cleared first). windowStart is set to 1 by
// "/WINDOWSTART" and otherwise left alone. A null command line gives the cleared result.
void ParseCommandLine(const char* commandLine, CommandLineSwitches* switches, int* windowStart);

// Reads the value of "/WORKPATH" at text: blanks, "=", blanks, then a double-quoted path copied
// into output (kWorkPathSize bytes) whole characters at a time. output is "" when no quoted value
// follows, the closing quote is missing or the path has 256 bytes or more. Returns the position
// after what was read.
const char* ParseQuotedPathValue(const char* text, char* output);

// True when the argument is one of the switches above as the program takes them: "/SEEN" with its
// scene (and entry), "/WORKPATH=" with its value, the others exactly. Anything else that begins
// with '/' is no switch, so a missing folder given by an absolute path is not mistaken for one.
bool IsCommandLineSwitch(std::string_view argument);

// The command-line text of the process from its switch arguments, joined with blanks. A
// "/WORKPATH=" argument whose value the shell has already unquoted gets its quotes back.
std::string JoinCommandLine(std::span<const char* const> arguments);

// What the command line asked for, kept by the start-up system initialisation (its debug-mode
// switches are kept beside DebugModeFlag).
extern int CommandLineWindowStart;  // 1 when /WINDOWSTART was given

}  // namespace sf
