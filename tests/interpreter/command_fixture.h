// A fixture for command-module tests: one command at a time runs through the dispatch on a scene
// image, with the live state block reset around each test, the shell hooks recorded and the system
// menu installed.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "base/anim_value.h"
#include "base/timers.h"
#include "support/game_folder.h"

namespace sf::test {

// A command with its parameter list; the argument count is the number of parameters unless
// given.
std::string Command(int type, int module, int opcode,
                    std::initializer_list<std::string_view> params, int overload = 0,
                    int argc = -1);
// A command of module 1:4.
inline std::string Sys(int opcode, std::initializer_list<std::string_view> params = {},
                       int overload = 0, int argc = -1) {
  return Command(1, 4, opcode, params, overload, argc);
}

std::int32_t Sr();
int State();
const WaitTimer& TimeWaitTimer();
TimerEntry& Timer(int set, int n);
AnimValue& Counter(int set, int c);
std::int32_t BankA(int index);

class CommandTest : public ::testing::Test {
 public:
  void SetUp() override;
  void TearDown() override;

  // Runs the command in bytes as the main loop does; the position must end after it.
  static void Exec(const std::string& bytes);
  // Back to EVENT with an empty stack, as after the frame that ends a wait or a yield.
  static void BackToEvent();

  // What the shell hooks were asked for.
  static int keyResets;
  static int titleUpdates;
  static std::vector<int> frameWaits;
};

// A command test whose game folder is the save folder of a game captioned "Lantern Road", with
// no save headers cached and an empty save-point image.
class SaveGameCommandTest : public CommandTest {
 public:
  void SetUp() override;
  void TearDown() override;

 protected:
  GameFolder game_;
};

}  // namespace sf::test
