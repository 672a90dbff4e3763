// Whole runs of the program inside the test's process: WinMain on a game folder, on the headless
// back end, until the player closes the window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "shell/devices.h"
#include "support/game_folder.h"

namespace sf::test {

// Adds a scene pack whose scene 1 only waits (ten minutes), for runs that need a game to start
// and nothing of its scenes.
void AddWaitingScene(GameFolder& game);
// Copies the built demo into the game folder: its Gameexe.ini, scenes, pictures and sounds.
void CopyDemoGame(GameFolder& game);

// Runs the program on the game folder (its module "game.exe" there) with the command line until
// the player closes it after `polls` polls, and returns WinMain's result. The shell's records
// start afresh, the single-instance name is held under the folder's "instances", and observer
// (null for none) sees the shell's steps during the run.
int RunWholeProgram(const GameFolder& game, int polls, ShellStepObserver observer,
                    const char* commandLine = "");

// Runs the game for polls polls with the input script and the command line, the virtual clock
// moving 5 ms a read, and keeps the pictures shown at the listed polls in the folder's "frames";
// atShutdown (null for none) sees the shell's records when the run releases its voice caches at
// its end. Ends with EndWholeRuns.
void RunScriptedGame(GameFolder& game, const std::string& script, const std::vector<int>& captures,
                     int polls, void (*atShutdown)(), const char* commandLine = "");

// What the headless sound device has mixed so far in the run, channels interleaved, in the
// device's format.
struct MixedSound {
  std::vector<int16_t> samples;
  int rate = 0;
  int channels = 0;

  // The loudest sample of each span of ms milliseconds, from startMs on.
  std::vector<int> Peaks(int ms, size_t startMs = 0) const;
};
MixedSound TakeMixedSound();

// Puts back what whole runs leave behind: the instance name and folder, the headless back end's
// state, the memory records, debug mode and the layer quakes.
void EndWholeRuns();

}  // namespace sf::test
