/*
 * Starts other programs through posix_spawn, or appends the launch to a list when recording, and
 * turns end signals into a flag the caller polls. StartProgram and OpenWithDesktop first check
 * their target and folder and turn them into absolute paths, then pass an argument vector to
 * Launch. Launch picks recording or spawning under a mutex that also guards the mode, the records
 * and the child pids. The signal half shares nothing with this but the file: its handler cannot
 * take a lock, so it only sets a flag.
 */
#include "platform/process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <mutex>
#include <utility>

#include "platform/backend.h"
#include "platform/files.h"
#include "platform/text_encoding.h"

extern char** environ;

namespace sf::platform {
namespace {

// Guards the three variables below. Recording and ReapEndedChildren take no lock themselves, so
// they must be called with it held, as Launch does.
std::mutex launchMutex;
LaunchMode launchMode = LaunchMode::kFollowBackend;
std::vector<LaunchRecord> records;
std::vector<pid_t> children;

volatile sig_atomic_t endSignalled = 0;

void OnEndSignal(int) { endSignalled = 1; }

bool Recording() {
  if (launchMode == LaunchMode::kFollowBackend) return ActiveBackend() == Backend::kHeadless;
  return launchMode == LaunchMode::kRecord;
}

// Started programs run on their own; each one that has ended is reaped at the next launch so
// that it does not linger as a zombie.
void ReapEndedChildren() {
  // With WNOHANG, waitpid gives 0 while the child runs, which keeps its pid. The pid of a reaped
  // child or -1 drops the entry, so a number the system may reuse is not waited for again.
  std::erase_if(children, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

// The absolute path on disk of an existing game path; "" when nothing is there. Absolute paths
// also keep a name that starts with "-" from being read as an option.
std::string ExistingNativePath(std::string_view path) {
  if (path.empty()) return {};
  char absolute[PATH_MAX];
  if (realpath(ResolvePath(path).c_str(), absolute) == nullptr) return {};
  return absolute;
}

// Settles the working folder: "" keeps the current one; a folder that does not exist fails.
bool NativeWorkingFolder(std::string_view workingFolder, std::string* native) {
  native->clear();
  if (workingFolder.empty()) return true;
  *native = ExistingNativePath(workingFolder);
  struct stat info;
  // realpath also succeeds for plain files, hence the directory test.
  return !native->empty() && stat(native->c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// searchPath looks argv[0] up in PATH (only for the fixed name of the desktop opener).
bool Launch(std::vector<std::string> argv, const std::string& workingFolder, bool searchPath) {
  std::lock_guard lock(launchMutex);
  // The callers have already checked the paths, so a missing program or folder fails here too
  // instead of being recorded.
  if (Recording()) {
    records.push_back({std::move(argv), workingFolder});
    return true;
  }
  ReapEndedChildren();
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return false;
  // The folder change happens in the child; this process keeps its own current folder.
  bool ok = workingFolder.empty() ||
            posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str()) == 0;
  std::vector<char*> args;
  // These pointers borrow the strings in argv, which must stay unchanged until the spawn call
  // returns.
  for (std::string& arg : argv) args.push_back(arg.data());
  args.push_back(nullptr);
  pid_t pid = 0;
  if (ok) {
    const int error = searchPath
                          ? posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ)
                          : posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    ok = error == 0;
  }
  posix_spawn_file_actions_destroy(&actions);
  if (ok) children.push_back(pid);
  return ok;
}

}  // namespace

bool IsWebAddress(std::string_view target) {
  for (std::string_view scheme : {"http://", "https://"}) {
    if (target.size() > scheme.size() &&
        CompareIgnoringAsciiCase(target.substr(0, scheme.size()), scheme) == 0) {
      return true;
    }
  }
  return false;
}

bool IsProgramFile(std::string_view path) {
  const std::string native = ExistingNativePath(path);
  struct stat info;
  // Folders usually carry the execute bit as well, so X_OK alone would accept them.
  return !native.empty() && stat(native.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         access(native.c_str(), X_OK) == 0;
}

std::string ProgramFolder() {
  char path[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return "";
  // readlink writes no terminating zero, so the length bounds the string.
  const std::string program(path, static_cast<size_t>(length));
  // "/opt/game/run" has its last slash at index 9, so the first 10 characters, "/opt/game/",
  // remain.
  return program.substr(0, program.rfind('/') + 1);
}

bool StartProgram(std::string_view program, const std::vector<std::string>& arguments,
                  std::string_view workingFolder) {
  std::string folder;
  if (!IsProgramFile(program) || !NativeWorkingFolder(workingFolder, &folder)) return false;
  std::vector<std::string> argv{ExistingNativePath(program)};
  for (const std::string& argument : arguments) argv.push_back(SjisToUtf8(argument));
  return Launch(std::move(argv), folder, false);
}

bool OpenWithDesktop(std::string_view target, std::string_view workingFolder) {
  std::string folder;
  if (!NativeWorkingFolder(workingFolder, &folder)) return false;
  // A target that is neither a web address nor an existing path becomes "" and is refused below.
  std::string argument = IsWebAddress(target) ? SjisToUtf8(target) : ExistingNativePath(target);
  if (argument.empty()) return false;
  // True means that the opener started, not that it could show the target.
  return Launch({"xdg-open", std::move(argument)}, folder, true);
}

void SetLaunchMode(LaunchMode mode) {
  std::lock_guard lock(launchMutex);
  launchMode = mode;
}

std::vector<LaunchRecord> TakeLaunchRecords() {
  std::lock_guard lock(launchMutex);
  return std::exchange(records, {});
}

void CatchEndSignals() {
  struct sigaction action = {};
  // The other fields stay zero: without SA_RESTART, an interrupted blocking call can return with
  // EINTR, and the handler stays installed after the first signal.
  action.sa_handler = OnEndSignal;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

bool EndSignalPending() { return endSignalled != 0; }

bool TakeEndSignal() {
  if (endSignalled == 0) return false;
  // Signals that arrived before this point merge into one request.
  endSignalled = 0;
  return true;
}

}  // namespace sf::platform
