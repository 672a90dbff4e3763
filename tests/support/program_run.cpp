/*
 * Starts the program with posix_spawn, sends its output to a file and reaps it with waitpid. pid_
 * carries the state: above 0 while a child waits to be reaped, -1 when none started or the child
 * is gone, so Wait, Kill and the destructor may follow one another in any order. Output opens the
 * file afresh on each call, so it is complete only after Wait or Kill.
 */
#include "support/program_run.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern char** environ;

namespace sf::test {

std::string ProgramRun::ThisProgram() { return SUNFABLE_PROGRAM; }

ProgramRun::ProgramRun(const GameFolder& game, int frames, int clockStepMs,
                       const std::string& programFile) {
  const std::string run = game.PathOf("run");
  // Making these also makes run itself, which the output file and the child's working folder need.
  for (const char* folder : {"config", "data", "runtime", "tmp"}) {
    std::filesystem::create_directories(run + "/" + folder);
  }
  outputPath_ = run + "/output.txt";

  // The parent's environment, with the run's own values in place of these.
  const std::vector<std::string> own = {
      "SUNFABLE_BACKEND=headless",
      "SUNFABLE_REGISTRY=temporary",
      "SUNFABLE_HEADLESS_FRAMES=" + std::to_string(frames),
      "SUNFABLE_HEADLESS_CLOCK_STEP=" + std::to_string(clockStepMs),
      "XDG_CONFIG_HOME=" + run + "/config",
      "XDG_DATA_HOME=" + run + "/data",
      "XDG_RUNTIME_DIR=" + run + "/runtime",
      "TMPDIR=" + run + "/tmp",
  };
  std::vector<std::string> env;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view text(*entry);
    bool replaced = false;
    for (const std::string& value : own) {
      // The names are compared with their "=", so "TMPDIR=" does not also drop a longer name that
      // starts the same way.
      replaced |= text.substr(0, text.find('=') + 1) == value.substr(0, value.find('=') + 1);
    }
    if (!replaced) env.emplace_back(text);
  }
  env.insert(env.end(), own.begin(), own.end());
  std::vector<char*> envp;
  // The pointers are taken once env is complete, as growing it could move the strings.
  for (std::string& value : env) envp.push_back(value.data());
  envp.push_back(nullptr);

  std::string program = programFile;
  std::string debugOff = "/DEBUGOFF";
  std::string folder = game.Path();
  char* argv[] = {program.data(), debugOff.data(), folder.data(), nullptr};

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outputPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  // This must follow the open of descriptor 1, or stderr would go to the parent's stdout.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  // The last frame's picture lands in the run folder.
  posix_spawn_file_actions_addchdir_np(&actions, run.c_str());
  // posix_spawn returns the error number itself, so errno is not consulted.
  const int error = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    ADD_FAILURE() << "cannot start " << program << ": " << std::strerror(error);
    pid_ = -1;
  }
}

ProgramRun::~ProgramRun() {
  if (pid_ > 0) Kill();
}

int ProgramRun::Wait() {
  if (pid_ <= 0) return -1;
  int status = 0;
  const pid_t ended = waitpid(pid_, &status, 0);
  // Once reaped, the pid may be given to another process, so it is forgotten before Kill could
  // signal it.
  pid_ = -1;
  return ended > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void ProgramRun::Kill() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  Wait();
}

std::string ProgramRun::Output() const {
  std::ifstream in(outputPath_, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace sf::test
