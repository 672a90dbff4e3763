// A game folder that the shell's start-up treats as the program's own: every base folder points
// at it and the shell's globals start afresh. The steps the start-up ran are recorded.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "support/game_folder.h"
#include "support/headless_session.h"

namespace sf::test {

class ShellStartTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The user's data folder of the run (XDG_DATA_HOME), inside the game folder.
  std::string DataHome() const { return game_.Path() + "/userdata"; }

  // Writes Gameexe.ini and a scene pack (the start-up refuses a folder without scenes) and makes
  // command line the engine switches of the run.
  void UseGame(std::initializer_list<std::string_view> gameexeLines, std::string commandLine = "");

  // Steps the observer saw since the last call, and clears them.
  std::vector<std::string> TakeSteps();

  HeadlessSession session_;
  GameFolder game_;
  std::string commandLine_;
  std::string savedDataHome_;
  bool hadDataHome_ = false;
};

}  // namespace sf::test
