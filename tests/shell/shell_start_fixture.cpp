/*
 * Points the data-home variable and the base folder table at the test's game folder, and gives the
 * variable its earlier state back afterwards. The shell reports its steps through a plain function
 * pointer, so they collect in a file-wide list, which SetUp empties and TakeSteps drains.
 */
#include "shell/shell_start_fixture.h"

#include <cstdlib>

#include "base/folders.h"
#include "base/memory.h"
#include "base/pack_archive.h"
#include "base/sjis_string.h"
#include "config/gameexe_config.h"
#include "shell/command_line.h"
#include "shell/devices.h"
#include "shell/setup_info.h"
#include "shell/shell_records.h"
#include "shell/startup.h"
#include "shell/startup_init.h"
#include "shell/window_proc.h"

namespace sf::test {

namespace {
std::vector<std::string> recordedSteps;
void RecordStep(const char* step) { recordedSteps.push_back(step); }
}  // namespace

void ShellStartTest::SetUp() {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  hadDataHome_ = dataHome != nullptr;
  // Copied before setenv below, which may invalidate the pointer getenv returned.
  if (hadDataHome_) savedDataHome_ = dataHome;
  setenv("XDG_DATA_HOME", DataHome().c_str(), 1);
  MemStartUp();
  ResetShellRecords();
  MouseButtons[0] = MouseButtons[1] = MouseButtonRecord{};
  SetupInfo = SetupInfoRecord{};
  DebugModeFlag = 0;
  DebugLock = 0;
  ProcessModDebugLock = 0;
  SaveEnabledFlag = 0;
  CommandLineDebugOff = CommandLineDebugOn = CommandLineWindowStart = 0;
  for (char* slot : BaseFolderTable) StrCopy(slot, game_.Path().c_str(), kPathSize);
  LoadKindFolderDefaults();
  GameexeSetDefaults();
  recordedSteps.clear();
  SetShellStepObserver(RecordStep);
}

void ShellStartTest::TearDown() {
  // Taken off first, so the steps of the cleanup below are not recorded.
  SetShellStepObserver(nullptr);
  DispatchPostedMessages();
  // A test that ran the shutdown itself has set shutdownDone, and it is not run twice.
  if (AppStart.shutdownDone == 0) {
    ShutdownSystem();
    ReleaseFrameBuffer();
  }
  PackCloseAll();
  Gameexe.debug.gameEndWarning = 1;
  MemStartUp();
  // A start with the debug switch leaves it for the next configuration's defaults.
  CommandLineDebugOff = CommandLineDebugOn = 0;
  DebugModeFlag = 0;
  SaveEnabledFlag = 0;
  if (hadDataHome_) {
    setenv("XDG_DATA_HOME", savedDataHome_.c_str(), 1);
  } else {
    // A variable that was unset is removed, since setting it to "" would leave it present.
    unsetenv("XDG_DATA_HOME");
  }
}

void ShellStartTest::UseGame(std::initializer_list<std::string_view> gameexeLines,
                             std::string commandLine) {
  game_.WriteGameexe(gameexeLines);
  game_.AddFile("Seen.txt", "scenes");
  // The member owns the text, so the pointer passed on outlives this call.
  commandLine_ = std::move(commandLine);
  TakeCommandLine(commandLine_.c_str(), 0);
}

std::vector<std::string> ShellStartTest::TakeSteps() {
  std::vector<std::string> steps;
  // Swapping with an empty list also clears the record: a second call straight after returns
  // nothing.
  steps.swap(recordedSteps);
  return steps;
}

}  // namespace sf::test
