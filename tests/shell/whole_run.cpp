#include "shell/whole_run.h"

#include <string>

#include "base/debug_mode.h"
#include "base/memory.h"
#include "platform/backend.h"
#include "platform/headless/headless.h"
#include "platform/single_instance.h"
#include "shell/shell_records.h"
#include "shell/startup.h"

namespace sf::test {

int RunWholeProgram(const GameFolder& game, int polls, ShellStepObserver observer,
                    const char* commandLine) {
  platform::ForceBackend(platform::Backend::kHeadless);
  platform::headless::Reset();
  platform::SetInstanceFolder(game.PathOf("instances"));
  ResetShellRecords();
  SetShellStepObserver(observer);
  platform::headless::CloseAfterPolls(polls);
  const std::string modulePath = game.Path() + "/game.exe";
  const int result = WinMain(modulePath.c_str(), commandLine, 0);
  SetShellStepObserver(nullptr);
  // The run's debug switches would set the next configuration's defaults.
  CommandLineDebugOff = CommandLineDebugOn = 0;
  return result;
}

void EndWholeRuns() {
  platform::ReleaseInstance();
  platform::SetInstanceFolder("");
  platform::headless::Reset();
  MemStartUp();
  DebugModeFlag = 0;
}

}  // namespace sf::test
