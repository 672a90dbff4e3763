/*
 * Drives the window's creation and destruction on the headless platform and compares the recorded
 * step names with fixed lists. TakeSteps empties the record as it returns it, so each comparison
 * covers only what ran since the last one. The tests go through a full start and shutdown, a
 * shutdown with nothing created, a start-up cut short by failing memory, and the choice of menu
 * and window mode. They share the engine's globals, such as AppStart, Display and SaveEnabledFlag,
 * so the order of set-up, start and release matters.
 */
#include "shell/devices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/memory.h"
#include "config/gameexe_config.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/window.h"
#include "shell/key_input.h"
#include "shell/presentation.h"
#include "shell/shell_start_fixture.h"
#include "shell/startup.h"
#include "shell/startup_init.h"
#include "shell/window_mode.h"
#include "shell/window_proc.h"

namespace sf {
namespace {

using DevicesTest = test::ShellStartTest;

const std::vector<std::string> kDeviceSteps = {
    "ResetGraphicsCaches", "InitDirectSound",       "InitWaveOut",        "InitMoviePlayer",
    "InitDirectShow",      "StartSoundFaderThread", "ResetVoiceCaches",   "ResetInputState",
    "ComputeMachineId",    "CreateFrameBuffer",     "InitSystemAtStartUp"};
// Steps expected after InitSystemAtStartUp and the start-up initialisation it leads into; joined
// to kDeviceSteps they form the outer sequence of a creation.
const std::vector<std::string> kAfterStartUp = {"ReadSystemSave", "SetSoundOutputFormat",
                                                "ApplyMenuChoice", "SetWindowMode"};
const std::vector<std::string> kShutdownSteps = {
    "ReleaseVoiceCaches", "StopSoundFaderThread", "VorbisLock", "FreeD3dPlugin",
    "ReleaseDirectSound", "CloseMovie", "CloseCdAudio", "ReleaseDirectShow", "D3dSaveUseSetting",
    "WriteSystemSave", "ShutdownSystem",
    // the game-system release inside the shutdown
    "SeenPackIndex", "SceneData", "VarBlocks", "Banks", "ObjectsAndImages", "Choices",
    "CursorAreas", "Windows", "Plugins", "TimersAndCounters", "ScreenEffects", "ReleaseReport",
    "ReleaseFrameBuffer", "FreeFonts", "PackCloseAll", "FreeBlendTables", "MemReportLeaks",
    "DestroyMainWindow", "ShutdownDone"};

// The steps of the creation without those of the start-up initialisation in the middle.
std::vector<std::string> WithoutStartUpSteps(const std::vector<std::string>& steps) {
  // Drops the span from "KeepFrameBuffer" to "SaveEnabled", both included: the flag is set before
  // the push and cleared after it. If "SaveEnabled" never came, the rest of the list would be
  // dropped too and the comparison would fail.
  std::vector<std::string> outer;
  bool inside = false;
  for (const std::string& step : steps) {
    if (step == "KeepFrameBuffer") inside = true;
    if (!inside) outer.push_back(step);
    if (step == "SaveEnabled") inside = false;
  }
  return outer;
}

TEST_F(DevicesTest, CreationAndShutdownRunTheirStepsInOrderOnce) {
  UseGame({"#SCREENSIZE_MOD=999"});
  // A size set directly here has to reach both the frame buffer and Display below. At four bytes a
  // pixel, a width of 320 gives the pitch of 1280.
  Gameexe.early.screenWidth = 320;
  Gameexe.early.screenHeight = 200;
  MainWndProc(WindowMessage::kCreate, 0, 0);
  std::vector<std::string> expected = kDeviceSteps;
  expected.insert(expected.end(), kAfterStartUp.begin(), kAfterStartUp.end());
  const std::vector<std::string> steps = TakeSteps();
  EXPECT_EQ(WithoutStartUpSteps(steps), expected);
  // Counts what the filter hid: 11 device steps and 4 later ones make 15, so 42 are expected in
  // all. A start-up step lost or run twice inside the dropped span shows up only here.
  EXPECT_EQ(steps.size(), expected.size() + 27);
  EXPECT_EQ(SaveEnabledFlag, 1);

  EXPECT_EQ(FrameBuffer.width, 320);
  EXPECT_EQ(FrameBuffer.height, 200);
  EXPECT_EQ(FrameBuffer.View().pitch, 1280);
  EXPECT_EQ(PresentedBuffer, FrameBuffer.Pixels());
  EXPECT_EQ(Display.screenWidth, 320);
  EXPECT_EQ(Input.keyFullResetRequest, 1);
  EXPECT_TRUE(platform::headless::Window().visible);

  MainWndProc(WindowMessage::kDestroy, 0, 0);
  EXPECT_EQ(TakeSteps(), kShutdownSteps);
  EXPECT_EQ(AppStart.shutdownDone, 1);
  EXPECT_EQ(FrameBuffer.block.handle, 0u);
  EXPECT_EQ(PresentedBuffer, nullptr);
  // With shutdownDone already set, a second shutdown must record no step at all.
  ShutdownApp();
  EXPECT_TRUE(TakeSteps().empty());
}

// A second start that only forwards its command never made anything: its shutdown still runs
// every step, enables no saving and shows no box.
TEST_F(DevicesTest, ShutdownWithNothingCreatedWritesNothing) {
  // The folder is made first so that an empty listing means no save was written, not that there
  // was nowhere to write it.
  game_.AddFolder("SAVEDATA");
  ShutdownApp();
  EXPECT_EQ(TakeSteps(), kShutdownSteps);
  EXPECT_EQ(AppStart.shutdownDone, 1);
  EXPECT_EQ(SaveEnabledFlag, 0);
  EXPECT_TRUE(platform::ListFolder(game_.Path() + "/SAVEDATA", "*").empty());
  EXPECT_TRUE(platform::headless::MessageBoxes().empty());
  EXPECT_FALSE(platform::headless::Window().fullScreen);
}

TEST_F(DevicesTest, AFrameBufferThatCannotBeMadeEndsStartUpWithABox) {
  UseGame({});
  // Makes allocations fail so that the frame buffer can't be made. InitOnCreate is called
  // directly, so the record starts at "ComputeMachineId", and it must stop at "CreateFrameBuffer"
  // without reaching "InitSystemAtStartUp".
  MemInjectFailures(3);
  InitOnCreate();
  const auto& boxes = platform::headless::MessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].captionSjis, "Error");
  EXPECT_EQ(TakeSteps(), (std::vector<std::string>{"ComputeMachineId", "CreateFrameBuffer"}));
  char text[kMemErrorTextSize];
  char caption[kMemErrorCaptionSize];
  MemTakeError(text, caption);
  DispatchPostedMessages();  // the posted destruction
  EXPECT_EQ(AppStart.shutdownDone, 1);
  EXPECT_EQ(SaveEnabledFlag, 0);
}

TEST_F(DevicesTest, MenuAndFirstWindowModeFollowDebugModeConfigurationAndCommandLine) {
  struct Case {
    const char* memory;
    const char* menu;
    const char* screenMode;
    const char* commandLine;
    int menuId;
    int windowMode;
  };
  // A window mode of 0 is expected only in the first row. "#MEMORY=1" gives 1 even with
  // "#INIT_SCREENMODE=0", and so does "/WINDOWSTART" in the last row. The menu depends on
  // "#MEMORY" and "#WINDOWMENU_USE" together, which gives four outcomes.
  const Case cases[] = {
      {"#MEMORY=0", "", "#INIT_SCREENMODE=0", "", 0, 0},
      {"#MEMORY=0", "#WINDOWMENU_USE=1", "#INIT_SCREENMODE=1", "", kMainMenuGame, 1},
      {"#MEMORY=1", "", "#INIT_SCREENMODE=0", "", kMainMenuDebugOnly, 1},
      {"#MEMORY=1", "#WINDOWMENU_USE=1", "", "", kMainMenuDebug, 1},
      {"#MEMORY=0", "", "#INIT_SCREENMODE=0", "/WINDOWSTART", 0, 1},
  };
  for (const Case& c : cases) {
    UseGame({c.memory, c.menu, c.screenMode, "#SEEN_TEXT_CURENT=0"}, c.commandLine);
    CommandLineWindowStart = 0;
    ChooseMainMenu(kMainMenuId);
    // The frame buffer is made and freed with one tracking setting, as in a real run.
    MemStartUp();
    // Index 8 is the digit just after the eight characters of "#MEMORY=".
    MemTracking = c.memory[8] == '1' ? 1 : 0;
    InitOnCreate();
    EXPECT_EQ(AppStart.mainMenuId, c.menuId) << c.memory << c.menu;
    EXPECT_EQ(Display.menuPresent, c.menuId != 0 ? 1 : 0) << c.memory << c.menu;
    EXPECT_EQ(Display.windowMode, c.windowMode) << c.memory << c.commandLine;
    EXPECT_EQ(Display.showActiveMark, 1);
    // Releases what this pass made while its tracking setting still holds, before the next pass
    // changes MemTracking.
    ShutdownSystem();
    ReleaseFrameBuffer();
  }
}

}  // namespace
}  // namespace sf
