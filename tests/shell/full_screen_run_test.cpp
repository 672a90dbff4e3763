// A whole headless run of a game that starts in full screen on a display whose full-screen window
// keeps its size, as an X server without a window manager: the game goes on in its window, says
// so once, and shuts down with the window as its mode.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/headless/headless.h"
#include "shell/whole_run.h"
#include "shell/window_mode.h"
#include "support/game_folder.h"
#include "support/virtual_clock.h"

namespace sf {
namespace {

struct AtShutdown {
  int windowMode = -1;
  bool fullScreen = true;
  int width = 0;
  int height = 0;
} seen;

void ObserveRun(const char* step) {
  if (std::strcmp(step, "CreateFrameBuffer") == 0) {
    platform::headless::KeepSizeInFullScreen(true);
  }
  if (std::strcmp(step, "ReleaseVoiceCaches") != 0) return;
  seen.windowMode = Display.windowMode;
  seen.fullScreen = platform::headless::Window().fullScreen;
  seen.width = platform::headless::Window().width;
  seen.height = platform::headless::Window().height;
}

TEST(FullScreenRun, AFullScreenThatCannotBeHadStartsInAWindow) {
  test::GameFolder game;
  test::AddWaitingScene(game);
  game.WriteGameexe({"#SEEN_START=1", "#INIT_SCREENMODE=0", "#D3D_ENABLE=1"});
  seen = {};
  test::VirtualClock clock;
  clock.StepPerRead(5);
  testing::internal::CaptureStderr();
  EXPECT_EQ(test::RunWholeProgram(game, 400, ObserveRun), 0);
  const std::string said = testing::internal::GetCapturedStderr();
  clock.StepPerRead(0);

  EXPECT_EQ(seen.windowMode, 1);
  EXPECT_FALSE(seen.fullScreen);
  EXPECT_EQ(seen.width, 640);
  EXPECT_EQ(seen.height, 480);
  const std::size_t told = said.find("full screen is not available");
  EXPECT_NE(told, std::string::npos) << said;
  EXPECT_EQ(said.find("full screen is not available", told + 1), std::string::npos) << said;
  test::EndWholeRuns();
}

}  // namespace
}  // namespace sf
