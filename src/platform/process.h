// Starting other programs: a program file with an argument vector, or a document, folder or web
// address handed to the desktop's opener (xdg-open). Everything goes through posix_spawn with
// an argument vector and never through a shell, so no text of a game can become a command line.
// With the headless back end (or when a test asks for it) launches are recorded, not made.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sf::platform {

// Starts an existing program file with the arguments and returns at once. program and
// workingFolder are game paths (files.h); an empty working folder keeps the current one. The
// arguments are Shift-JIS texts, each handed over as one argument. False when the program or the
// working folder is missing or the start fails.
bool StartProgram(std::string_view program, const std::vector<std::string>& arguments,
                  std::string_view workingFolder);

// Hands an existing document or folder (a game path) or an "http://" or "https://" address to
// xdg-open. Anything else is refused (false).
bool OpenWithDesktop(std::string_view target, std::string_view workingFolder);

// Turns SIGTERM, SIGINT and SIGHUP (logout, kill, Ctrl+C) into an end request that the main loop
// takes, so the program still ends through its ordered shutdown.
void CatchEndSignals();
// True once after an end signal arrived.
bool TakeEndSignal();
// Whether an end request waits, leaving it for TakeEndSignal.
bool EndSignalPending();

// True for an "http://" or "https://" address (the scheme in any case) with more after it.
bool IsWebAddress(std::string_view target);

// True for an existing file that this user may execute.
bool IsProgramFile(std::string_view path);

// The folder of this program's file, a native path ending in '/'; empty when it cannot be read.
std::string ProgramFolder();

// One launch as posix_spawn receives it: UTF-8 paths on disk, argv[0] the program.
struct LaunchRecord {
  std::vector<std::string> argv;
  std::string workingFolder;  // empty: the current folder
};

// Which launcher answers: the recorder follows the headless back end unless a test forces one.
enum class LaunchMode { kFollowBackend, kReal, kRecord };
void SetLaunchMode(LaunchMode mode);

// The launches recorded since the last call, oldest first.
std::vector<LaunchRecord> TakeLaunchRecords();

}  // namespace sf::platform
