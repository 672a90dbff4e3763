// Whole runs of the program inside a fuzz process: the hostile game (support/hostile_game.h) in a
// folder of the process, run headless on the virtual clock from WinMain until the window closes
// after a number of polls, with the settings store and the user's folders inside that folder.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "base/debug_mode.h"
#include "base/memory.h"
#include "fuzz_folder.h"
#include "interpreter/flow/run_script.h"
#include "interpreter/waits/waits.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/single_instance.h"
#include "render/render_hooks.h"
#include "scene_effects/quakes/shaking.h"
#include "shell/command_line.h"
#include "shell/shell_records.h"
#include "shell/startup.h"
#include "support/hostile_game.h"

// The game, written once on first use; the process ends when it cannot be.
inline sf::test::GameFolder& HostileGame() {
  static std::unique_ptr<sf::test::GameFolder> game = [] {
    const std::string& folder = FuzzFolder("sunfable_fuzz_game_");
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR", "TMPDIR"}) {
      const std::filesystem::path path = std::filesystem::path(folder) / name;
      std::filesystem::create_directories(path);
      setenv(name, path.c_str(), 1);
    }
    auto made = std::make_unique<sf::test::GameFolder>();
    if (!sf::test::WriteHostileGame(*made, "", sf::test::HostileGameHik())) std::abort();
    sf::platform::ForceBackend(sf::platform::Backend::kHeadless);
    // The game's saves are thrown away with the folder: no run waits for the disk.
    sf::platform::SetDiskFlushes(false);
    return made;
  }();
  return *game;
}

// Runs the game from its start until the player closes it after polls polls, the clock moving
// 5 ms a read, and puts back what a run leaves behind.
inline void RunHostileGame(int polls) {
  sf::test::GameFolder& game = HostileGame();
  sf::platform::headless::Reset();
  sf::platform::SetInstanceFolder(game.PathOf("instances"));
  sf::test::ResetShellRecords();
  sf::SkipSwitches = {};
  sf::SkipActive = 0;
  sf::platform::headless::CloseAfterPolls(polls);
  sf::platform::SetClockSource(sf::platform::ClockSource::kVirtual);
  sf::platform::SetVirtualTime(0);
  sf::platform::SetVirtualTimeStepPerRead(5);
  const std::string modulePath = game.Path() + "/game.exe";
  sf::WinMain(modulePath.c_str(), "", 0);
  sf::platform::SetVirtualTimeStepPerRead(0);
  sf::CommandLineDebugOff = sf::CommandLineDebugOn = sf::CommandLineWindowStart = 0;
  sf::QuitRequestFlag = 0;
  sf::platform::ReleaseInstance();
  sf::platform::SetInstanceFolder("");
  sf::platform::headless::Reset();
  sf::MemStartUp();
  sf::DebugModeFlag = 0;
  sf::LayerQuakeModule = {};
  sf::QuakeOffsets = {};
}
