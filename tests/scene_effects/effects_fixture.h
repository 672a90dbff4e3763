// The fixture of the scene-effect tests that run commands and transitions on a headless screen:
// a game folder for the image files, the screen, the banks and the engine's hooks, commands run
// as the main loop runs them and frames stepped on the virtual clock.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "scene_effects/quakes/quake_record.h"
#include "support/game_folder.h"

namespace sf::test {

// An opaque picture whose pixels differ from each other.
std::vector<std::uint32_t> Picture(int w, int h, std::uint32_t seed);

// The two pictures of the transition tests: gradients of different hues, so that every pixel of
// a frame shows which picture (or which blend of both) it came from.
void FillTransitionPictures(std::uint32_t* old, std::uint32_t* next, int w, int h);

// A g00 picture whose alpha grows along each row from 0 to 255, in the tint's colours.
std::vector<std::uint8_t> TranslucentG00(int w, int h, std::uint32_t tint);

class EffectsScreenTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  void StartScreen(int w, int h);
  void StopScreen();

  // One module command, run as the main loop runs it; its parameters must all be read.
  static void Run(int module, int opcode, int overload, const std::vector<std::string>& params);
  // A command whose bytes the test wrote, run the same way; every byte must be read.
  static void RunBytes(const std::string& bytes);
  static std::vector<std::string> Named(const char* name, std::initializer_list<int> values);
  // A command of integer values; one without values has no parameter list.
  static void RunValues(int module, int opcode, int overload, const std::vector<int>& values);
  // A frame with a render step after it: the clock alone while the scenario is in EVENT (its step
  // would run the test's command again), else the scenario's state; the state it ends in.
  static int FrameThen(void (*renderStep)(), int ms = 20);
  // Such frames while the scenario stays in state, for at most 2 s; the ms they took.
  static int MsInState(int state, void (*renderStep)(), int ms = 20);
  // A quake record's state, ampX, ampY, periodX, periodY, modeX, modeY, count, fade and pattern.
  static std::vector<int> QuakeFields(const QuakeRecord& r);
  // One frame as the frame driver runs it, ms after the one before; the state it ends in.
  static int Frame(int ms = 20);
  // Frames until the scenario's state is EVENT again; the number of frames.
  static int Finish();
  static std::vector<std::uint32_t> BankPixels(int bank);
  // The bank re-created at w x h holding Picture(w, h, seed).
  static void FillBank(int bank, int w, int h, std::uint32_t seed);
  static const std::uint32_t* Shown();

  GameFolder folder_;
};

}  // namespace sf::test
