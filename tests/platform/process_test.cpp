/*
 * Checks starting programs and opening documents through the launch functions, with a temporary
 * game folder as the disk. The launch mode outlives a call, so each test sets the one it needs and
 * TearDown puts back the mode that follows the back end.
 */
#include "platform/process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "support/game_folder.h"

namespace sf::platform {
namespace {

namespace fs = std::filesystem;

class Process : public ::testing::Test {
 protected:
  void TearDown() override { SetLaunchMode(LaunchMode::kFollowBackend); }
  test::GameFolder game_;
};

// A real start: the arguments arrive one by one, untouched by any shell, in the working folder.
TEST_F(Process, StartsAProgramWithItsArgumentsInTheWorkingFolder) {
  // The script writes args.tmp and renames it, so the wait below cannot find args.txt half
  // written.
  game_.AddFile("bin/echo-args",
                "#!/bin/sh\nprintf '%s\\n' \"$PWD\" \"$@\" > args.tmp\n"
                "mv args.tmp args.txt\n");
  fs::permissions(game_.PathOf("bin/echo-args"), fs::perms::owner_exec, fs::perm_options::add);
  game_.AddFolder("Work");
  SetLaunchMode(LaunchMode::kReal);
  // The path and folder differ in case from those on disk and must still be found. The last
  // argument is Shift-JIS and reaches the program as UTF-8.
  ASSERT_TRUE(StartProgram(game_.Path() + "\\BIN\\echo-args", {"a b", "$(touch x);", "\x95\x5c"},
                           game_.Path() + "\\work"));
  const fs::path output = game_.PathOf("Work/args.txt");
  // Waits at most 500 times 10 ms, five seconds.
  for (int i = 0; i < 500 && !fs::exists(output); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::ifstream in(output);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), fs::canonical(game_.PathOf("Work")).string() + "\na b\n$(touch x);\n表\n");
  EXPECT_FALSE(fs::exists(game_.PathOf("Work/x")));
}

TEST_F(Process, RefusesWhatIsNotThere) {
  game_.AddFile("doc.txt", "");
  for (LaunchMode mode : {LaunchMode::kReal, LaunchMode::kRecord}) {
    SetLaunchMode(mode);
    EXPECT_FALSE(StartProgram(game_.Path() + "\\missing", {}, ""));
    EXPECT_FALSE(StartProgram(game_.Path() + "\\doc.txt", {}, ""));  // not executable
    EXPECT_FALSE(OpenWithDesktop(game_.Path() + "\\doc.txt", game_.Path() + "\\nowhere"));
    EXPECT_FALSE(OpenWithDesktop("file:///etc/passwd", ""));
    EXPECT_FALSE(OpenWithDesktop("", ""));
  }
  // A refused start leaves no record either.
  EXPECT_TRUE(TakeLaunchRecords().empty());
}

}  // namespace
}  // namespace sf::platform
