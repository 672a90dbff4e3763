// The fixture of the scene-effect tests that run commands and transitions on a headless screen:
// a game folder for the image files, the screen, the banks and the engine's hooks, commands run
// as the main loop runs them and frames stepped on the virtual clock.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "support/game_folder.h"

namespace sf::test {

// An opaque picture whose pixels differ from each other.
std::vector<std::uint32_t> Picture(int w, int h, std::uint32_t seed);

class EffectsScreenTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  void StartScreen(int w, int h);
  void StopScreen();

  // One module command, run as the main loop runs it; its parameters must all be read.
  static void Run(int module, int opcode, int overload, const std::vector<std::string>& params);
  static std::vector<std::string> Named(const char* name, std::initializer_list<int> values);
  // One frame as the frame driver runs it, ms after the one before; the state it ends in.
  static int Frame(int ms = 20);
  // Frames until the scenario's state is EVENT again; the number of frames.
  static int Finish();
  static std::vector<std::uint32_t> BankPixels(int bank);
  static const std::uint32_t* Shown();

  GameFolder folder_;
};

}  // namespace sf::test
