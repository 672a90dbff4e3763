#include "shell/window_mode.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "config/gameexe_config.h"
#include "graphics/redraw_map.h"
#include "graphics/rotate_blit.h"
#include "platform/backend.h"
#include "platform/events.h"
#include "platform/headless/headless.h"
#include "platform/user_folders.h"
#include "platform/window.h"
#include "shell/shell_fixture.h"
#include "shell/startup.h"
#include "shell/window_proc.h"
#include "sysmenu/dialog_answer.h"

namespace sf {
namespace {

class WindowModeTest : public test::ShellTest {
 protected:
  WindowModeTest() {
    Gameexe.program.altEnterUse = 1;
    Gameexe.early.d3dEnable = 0;
    platform::headless::SetDesktopSize(1920, 1080);
  }
  ~WindowModeTest() override {
    Gameexe.program.altEnterUse = 1;
    Gameexe.early = GameexeEarlyConfig{};
    platform::SetLoginUserNameForTests(std::nullopt);
  }

  // A game of width x height whose window was created on the headless desktop.
  static void StartGame(int width, int height) {
    const platform::WindowSize desktop = platform::GetDesktopSize();
    StartDisplay(width, height, desktop.width, desktop.height);
    platform::SetClientSize(width, height);
  }

  // Hands the window's events to its procedure, as the frame's input step does.
  void DeliverEvents() {
    for (const platform::Event& event : session_.NextPoll()) MainWndProc(event);
  }

  static platform::DisplayMode CurrentMode() { return platform::GetCurrentDisplayMode(); }
};

// Full screen changes the display only to the game's own classic size; every other game, and a
// game the GPU presenter may draw, covers the display at the desktop's size. A display that
// refuses the first try is asked a second time, 800 ms later; two refusals leave it alone.
TEST_F(WindowModeTest, FullScreenChangesTheDisplayOnlyForClassicSizes) {
  struct Case {
    int width, height, d3dEnable, failures;
    int displayWidth, displayHeight;  // the display and the client afterwards
    std::uint32_t waited;
  };
  const Case cases[] = {
      {640, 480, 0, 0, 640, 480, 800},    {800, 600, 0, 1, 800, 600, 1600},
      {640, 480, 0, 2, 1920, 1080, 1600}, {1024, 576, 0, 0, 1920, 1080, 0},
      {640, 480, 1, 0, 1920, 1080, 0},
  };
  for (const Case& c : cases) {
    platform::headless::Reset();
    platform::headless::SetDesktopSize(1920, 1080);
    ASSERT_TRUE(platform::CreateMainWindow(c.width, c.height, "t"));
    StartGame(c.width, c.height);
    Gameexe.early.d3dEnable = c.d3dEnable;
    platform::headless::FailDisplayChanges(c.failures);
    SetWindowMode(0, 1);
    const std::uint32_t before = clock_.Now();
    ApplyWindowMode();
    const std::string label = std::to_string(c.width) + "x" + std::to_string(c.height) + " d3d " +
                              std::to_string(c.d3dEnable) + " fail " + std::to_string(c.failures);
    EXPECT_EQ(clock_.Now() - before, c.waited) << label;
    EXPECT_EQ(CurrentMode().width, c.displayWidth) << label;
    EXPECT_EQ(CurrentMode().height, c.displayHeight) << label;
    EXPECT_TRUE(platform::headless::Window().fullScreen) << label;
    EXPECT_EQ(Display.clientWidth, c.displayWidth) << label;
    EXPECT_EQ(Display.fullScreenLayout, 1) << label;
    EXPECT_EQ(Display.confirmationPending, 0) << label;
    EXPECT_EQ(Display.displayChangeInProgress, c.failures < 2 && c.waited != 0 ? 1 : 0) << label;

    // Back in the window the display is the desktop's again.
    SetWindowMode(1, 1);
    ApplyWindowMode();
    EXPECT_EQ(CurrentMode().width, 1920) << label;
    EXPECT_FALSE(platform::headless::Window().fullScreen) << label;
    EXPECT_EQ(platform::GetClientSize().width, c.width) << label;
    EXPECT_EQ(Display.clientHeight, c.height) << label;
    EXPECT_EQ(Display.fullScreenLayout, 0) << label;
  }
}

// A full-screen size the player confirmed on this machine is asked of the display; without the
// player's confirmation it is undone two seconds later and the window covers the display again.
TEST_F(WindowModeTest, AnUnconfirmedResolutionIsUndoneAfterTwoSeconds) {
  StartGame(1024, 576);
  ScreenSettings saved{};
  saved.windowMode = 0;
  saved.fullScreenWidth = 1280;
  saved.fullScreenHeight = 720;
  RestoreDisplaySettings(saved, 1);
  SetWindowMode(Display.windowMode, 1);
  ApplyWindowMode();
  EXPECT_EQ(CurrentMode().width, 1280);
  EXPECT_EQ(platform::GetClientSize().height, 720);
  ASSERT_EQ(Display.confirmationPending, 1);

  const std::uint32_t start = clock_.Now();
  ConfirmDisplayChange();
  EXPECT_GE(clock_.Now() - start, 2000u);
  EXPECT_EQ(Display.confirmationPending, 0);
  EXPECT_EQ(CurrentMode().width, 1920);
  EXPECT_EQ(CurrentMode().height, 1080);
  EXPECT_TRUE(platform::headless::Window().fullScreen);
  EXPECT_EQ(platform::GetClientSize().width, 1920);
  EXPECT_EQ(Display.clientWidth, 1920);

  // Without a confirmed size the game goes full screen at the desktop's own size.
  ResetDisplay();
  StartGame(1024, 576);
  const int requests = platform::headless::DisplayRequestCount();
  SetWindowMode(0, 1);
  EXPECT_EQ(Display.pendingFullScreenWidth, 1920);
  EXPECT_EQ(Display.confirmedFullScreenWidth, 1920);
  ApplyWindowMode();
  EXPECT_EQ(platform::headless::DisplayRequestCount(), requests);
  EXPECT_EQ(Display.confirmationPending, 0);
  EXPECT_EQ(platform::GetClientSize().width, 1920);
}

// The player confirms the new resolution in time: it becomes the confirmed one and stays.
TEST_F(WindowModeTest, AConfirmedResolutionIsKept) {
  StartGame(1024, 576);
  ChooseFullScreenSize(1280, 720);
  SetWindowMode(0, 0);
  ApplyWindowMode();
  ASSERT_EQ(Display.confirmationPending, 1);
  test::AnswerDialog("wait 1000; press 20557; press 20076");
  ConfirmDisplayChange();
  EXPECT_EQ(Display.confirmedFullScreenWidth, 1280);
  EXPECT_EQ(Display.confirmedFullScreenHeight, 720);
  EXPECT_EQ(CurrentMode().width, 1280);
}

TEST_F(WindowModeTest, WindowSizesFitTheDesktop) {
  struct Fit {
    int desktopWidth, desktopHeight, wantedMinus1, expected;
  };
  // An 800 x 600 game: 200 % needs 1600 x 1200, 150 % 1200 x 900, 75 % 600 x 450.
  const Fit fits[] = {
      {1600, 1200, 4, 5}, {1280, 1024, 4, 4}, {1280, 1024, 3, 4}, {1199, 1024, 3, 1},
      {1024, 899, 4, 1},  {799, 600, 0, 3},   {800, 600, 0, 1},   {600, 449, 0, 2},
      {1920, 1080, 2, 3}, {599, 450, 2, 2},   {1920, 1080, 1, 2}, {1920, 1080, 7, 2},
  };
  for (const Fit& f : fits) {
    StartDisplay(800, 600, f.desktopWidth, f.desktopHeight);
    EXPECT_EQ(FitWindowScale(f.wantedMinus1), f.expected)
        << f.desktopWidth << "x" << f.desktopHeight << " " << f.wantedMinus1;
  }
  StartDisplay(800, 600, 1280, 1024);
  SetWindowMode(5, 1);
  EXPECT_EQ(Display.windowMode, 4);
  SetWindowMode(9, 1);
  EXPECT_EQ(Display.windowMode, 1);

  const int codes[][2] = {{-1, 1}, {0, 0}, {1, 1}, {2, 2}, {3, 3},
                          {4, 4},  {5, 5}, {6, 1}, {7, 1}, {8, 1}};
  for (const auto& code : codes) EXPECT_EQ(NormalizeWindowModeCode(code[0]), code[1]) << code[0];

  // Odd sizes show the truncating divisions.
  StartDisplay(642, 482, 1920, 1080);
  const int sizes[][3] = {{0, 642, 482}, {1, 642, 482},  {2, 321, 241}, {3, 481, 361},
                          {4, 963, 723}, {5, 1284, 964}, {6, 642, 482}, {7, 642, 0}};
  for (const auto& size : sizes) {
    SetWindowMode(size[0], 0);
    int width = -1, height = -1;
    GetModeWindowSize(&width, &height);
    EXPECT_EQ(width, size[1]) << size[0];
    EXPECT_EQ(height, size[2]) << size[0];
  }
}

// Another program's display change drops the game into the standard window; the engine's own
// changes are heard and ignored.
TEST_F(WindowModeTest, OnlyAnOutsideDisplayChangeDropsTheGameIntoAWindow) {
  StartGame(640, 480);
  SetWindowMode(0, 1);
  ApplyWindowMode();
  ASSERT_EQ(CurrentMode().width, 640);
  DeliverEvents();
  EXPECT_EQ(Display.windowMode, 0);
  EXPECT_EQ(Display.pendingWindowMode, -1);
  EXPECT_EQ(Display.displayChangeInProgress, 0);

  platform::headless::ChangeDisplayFromOutside(1280, 1024);
  DeliverEvents();
  EXPECT_EQ(Display.windowMode, 1);
  EXPECT_EQ(Display.pendingWindowMode, 1);
  EXPECT_EQ(Display.desktopDisplayWidth, 1280);
  EXPECT_EQ(Display.displayHeightInForce, 1024);
  ApplyWindowMode();
  EXPECT_FALSE(platform::headless::Window().fullScreen);
  EXPECT_EQ(platform::GetClientSize().width, 640);
}

TEST_F(WindowModeTest, SettleTimersRedrawAtOneAndThreeSeconds) {
  NoteDisplayChange(clock_.Now());
  const std::uint32_t start = clock_.Now();
  struct Step {
    std::uint32_t at;
    int redraw;
  };
  const Step steps[] = {{999, 0},  {1000, 1}, {1500, 0}, {2999, 0},
                        {3000, 1}, {9999, 0}, {10000, 0}};
  for (const Step& step : steps) {
    clock_.Set(start + step.at);
    FullRedrawFlag = 0;
    StepDisplayChangeTimers();
    EXPECT_EQ(FullRedrawFlag, step.redraw) << step.at;
  }
  EXPECT_EQ(Display.displayChangeTime, 0u);
  FullRedrawFlag = 0;
}

TEST_F(WindowModeTest, AWindowResizedFromOutsideIsPutBack) {
  StartDisplay(640, 480, 1920, 1080);
  SetWindowMode(2, 1);
  ApplyWindowMode();
  ASSERT_EQ(platform::GetClientSize().width, 320);
  platform::SetClientSize(500, 400);  // the player drags the frame
  FrameRenderedFlag = 0;
  ApplyWindowMode();
  EXPECT_EQ(platform::GetClientSize().width, 320);
  EXPECT_EQ(platform::GetClientSize().height, 240);
  EXPECT_EQ(Display.pendingWindowMode, -1);
  EXPECT_EQ(FrameRenderedFlag, 1);

  // Minimised, the window keeps no size to compare.
  SetWindowMode(7, 1);
  ApplyWindowMode();
  EXPECT_TRUE(platform::headless::Window().minimised);
  ApplyWindowMode();
  EXPECT_TRUE(platform::headless::Window().minimised);
}

// A full-screen window that keeps its size (an X server without a window manager) is given a few
// frames and a second to cover the display, then the game goes back to a window, which stays
// its mode, and says so once on stderr and in the debug log. A window that covers the display
// stays full screen however long it is watched.
TEST_F(WindowModeTest, AFullScreenWindowThatKeepsItsSizeGoesBackToAWindow) {
  DebugModeFlag = 1;
  Gameexe.early.d3dEnable = 1;  // full screen at the desktop's size
  StartGame(640, 480);
  for (const bool keepsSize : {true, false}) {
    SCOPED_TRACE(keepsSize ? "keeps its size" : "covers the display");
    platform::headless::KeepSizeInFullScreen(keepsSize);
    const int logged = DebugMsgRing.count;
    testing::internal::CaptureStderr();
    SetWindowMode(0, 1);
    for (int frame = 0; frame < 8; ++frame) ApplyWindowMode();
    EXPECT_TRUE(platform::IsFullScreen()) << "given up before a second passed";
    clock_.Advance(1000);
    for (int frame = 0; frame < 8; ++frame) ApplyWindowMode();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(platform::IsFullScreen(), !keepsSize);
    EXPECT_EQ(Display.windowMode, keepsSize ? 1 : 0);
    const bool told = said.find("full screen is not available") != std::string::npos;
    EXPECT_EQ(told, keepsSize) << said;
    EXPECT_EQ(said.find("full screen", said.find("full screen") + 1), std::string::npos) << said;
    EXPECT_EQ(DebugMsgRing.count - logged, keepsSize ? 1 : 0);
    if (keepsSize) {
      EXPECT_EQ(platform::GetClientSize().width, 640);
      EXPECT_EQ(platform::GetClientSize().height, 480);
    }
  }
}

// The resolution dialog sees each landscape mode of the display's depth once.
TEST_F(WindowModeTest, TheModeListKeepsEachLandscapeModeOfTheDepthOnce) {
  platform::headless::SetDisplayModes({{1920, 1080, 32},
                                       {1024, 768, 32},
                                       {1024, 768, 16},
                                       {640, 400, 32},
                                       {600, 800, 32},
                                       {1024, 768, 32},
                                       {640, 480, 32}});
  ASSERT_EQ(ListDisplayModes(), 3);
  const std::vector<platform::DisplayMode> expected = {
      {1920, 1080, 32}, {1024, 768, 32}, {640, 480, 32}};
  EXPECT_EQ(DisplayModeList(), expected);
}

TEST_F(WindowModeTest, TheMachineIdFollowsTheUserName) {
  platform::SetLoginUserNameForTests("alice");
  const int alice = ComputeMachineId();
  EXPECT_EQ(ComputeMachineId(), alice);
  platform::SetLoginUserNameForTests("bob");
  EXPECT_NE(ComputeMachineId(), alice);
  // A short name leaves filler bytes; no name leaves the filler whole: both differ.
  platform::SetLoginUserNameForTests("ab");
  const int shortName = ComputeMachineId();
  platform::SetLoginUserNameForTests("");
  EXPECT_NE(ComputeMachineId(), shortName);
#if defined(__x86_64__)
  EXPECT_EQ(DetectMmx(), 1);
#endif
}

// On the real back end in a virtual X display: the 50 % window, full screen and the standard
// window again.
TEST(WindowModeXvfb, ModesGiveTheirClientSizes) {
  if (std::getenv("SUNFABLE_XVFB_TEST") == nullptr) GTEST_SKIP() << "runs under xvfb-run";
  platform::ForceBackend(platform::Backend::kSdl);
  ASSERT_TRUE(platform::CreateMainWindow(640, 480, "window modes"));
  test::ResetShellRecords();
  const platform::WindowSize desktop = platform::GetDesktopSize();
  StartDisplay(640, 480, desktop.width, desktop.height);
  const auto settle = [] {
    for (int i = 0; i < 20; ++i) {
      platform::PumpEvents();
      platform::Event event;
      while (platform::PollEvent(&event)) MainWndProc(event);
      platform::Sleep(10);
    }
  };
  SetWindowMode(2, 1);
  ApplyWindowMode();
  settle();
  EXPECT_EQ(platform::GetClientSize().width, 320);
  EXPECT_EQ(platform::GetClientSize().height, 240);
  // Full screen at the display's own mode (the GPU presenter is wanted). The window's size
  // follows only where a window manager answers the full-screen request: Xvfb alone has none.
  SetWindowMode(0, 1);
  ApplyWindowMode();
  settle();
  EXPECT_TRUE(platform::IsFullScreen());
  EXPECT_EQ(platform::GetCurrentDisplayMode().width, desktop.width);
  SetWindowMode(1, 1);
  ApplyWindowMode();
  settle();
  EXPECT_EQ(platform::GetClientSize().width, 640);
  EXPECT_EQ(platform::GetClientSize().height, 480);
  platform::DestroyMainWindow();
  platform::ForceBackend(platform::Backend::kHeadless);
}

}  // namespace
}  // namespace sf
