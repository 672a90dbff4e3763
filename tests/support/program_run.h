// Runs the built program itself on a test's game folder, headless, in a child process. The child
// keeps its settings, data, runtime and temporary folders under the game folder ("run"), and runs
// there, so runs side by side never find one another and never touch the player's own.
#pragma once

#include <sys/types.h>

#include <string>

#include "support/game_folder.h"

namespace sf::test {

class ProgramRun {
 public:
  // Starts the program on the game folder for at most `frames` frames. With a clock step the
  // virtual clock moves that many ms at every read, so fades end within a few frames. `program`
  // is the program file to run, this build's by default (ThisProgram()).
  ProgramRun(const GameFolder& game, int frames, int clockStepMs = 0,
             const std::string& program = ThisProgram());
  // A run still going is killed.
  ~ProgramRun();
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;

  // This build's program file.
  static std::string ThisProgram();

  bool Started() const { return pid_ > 0; }
  // Waits for the end: the exit code, or -1 when the run did not exit by itself.
  int Wait();
  // Ends the run at once with SIGKILL, as a crash or a power cut would, and reaps it.
  void Kill();
  // What the program wrote to stdout and stderr.
  std::string Output() const;

 private:
  pid_t pid_ = -1;
  std::string outputPath_;
};

}  // namespace sf::test
