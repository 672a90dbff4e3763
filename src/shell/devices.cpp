#include "shell/devices.h"

#include "audio/cd_audio.h"
#include "audio/sound_fader.h"
#include "audio/sound_system.h"
#include "base/pack_archive.h"
#include "config/gameexe_config.h"
#include "graphics/graphics_resources.h"
#include "graphics/rotate_blit.h"
#include "kernels/blend_tables.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "shell/command_line.h"
#include "shell/main_window_state.h"
#include "shell/presentation.h"
#include "shell/startup_init.h"
#include "shell/system_save.h"
#include "shell/window_mode.h"
#include "shell/window_proc.h"
#include "text/text_resources.h"

namespace sf {

FrameBufferRecord FrameBuffer;

namespace {

ShellStepObserver stepObserver = nullptr;
// Set once the frame buffer was made: only then does the shutdown restore the display.
bool frameBufferCreated = false;

struct Step {
  const char* name;
  void (*run)();
};

template <int N>
void RunSteps(const Step (&steps)[N]) {
  for (const Step& step : steps) {
    ReportShellStep(step.name);
    step.run();
  }
}

// ---- Creation ----

void ResetGraphicsCaches() {
  ClearRotationRowBuffer();
  ResetGlyphCache();
}

void ResetInputState() {
  MainWindowState& w = MainWindow;
  w.keyFullResetRequest = 1;
  w.numLockOn = IsGameWindowFocused() != 0 && platform::IsKeyToggled(platform::kVkNumLock) ? 1 : 0;
  for (int& latch : w.keyReleaseLatches) latch = 0;
  for (MouseButtonRecord& button : MouseButtons) {
    button.eventThisFrame = 0;
    button.syntheticHold = 0;
  }
  w.wheelResetRequest = 1;
}

void InitWaveDevices() {
  InitWaveOut();
  ResetWaveIn();
}

void InitMovieAndCd() {
  InitMoviePlayer();
  InitCdAudio();
}

constexpr Step kDeviceSteps[] = {
    {"ResetGraphicsCaches", ResetGraphicsCaches},
    {"InitDirectSound", InitDirectSound},
    {"InitWaveOut", InitWaveDevices},
    {"InitMoviePlayer", InitMovieAndCd},
    {"InitDirectShow", InitDirectShow},
    {"StartSoundFaderThread", StartSoundFaderThread},
    {"ResetVoiceCaches", ResetVoiceCaches},
    {"ResetInputState", ResetInputState},
};

// The frame buffer is the only thing creation cannot go on without: without it the process
// ends through the ordinary destruction, after telling the player why.
constexpr char kFrameBufferFailure[] =
    "\x89\xE6\x96\xCA\x82\xCC\x83\x81\x83\x82\x83\x8A\x82\xF0\x8Am\x95\xDB\x82\xC5\x82\xAB\x82"
    "\xDC\x82\xB9\x82\xF1\x82\xC5\x82\xB5\x82\xBD\x81\x42";
constexpr char kErrorCaption[] = "Error";

int MainMenuIdForMode() {
  const bool menuWanted = Gameexe.program.windowMenuUse != 0;
  if (DebugModeFlag == 0) return menuWanted ? kMainMenuGame : 0;
  return menuWanted ? kMainMenuDebug : kMainMenuDebugOnly;
}

void ChooseFirstWindowMode() {
  MainWindowState& w = MainWindow;
  if (w.windowMode == -1 && DebugModeFlag == 0) w.windowMode = Gameexe.init.initScreenMode;
  if (CommandLineWindowStart != 0) w.windowMode = 1;
  if (FullScreenUsesResolutionChoice() != 0 && w.confirmedFullScreenWidth != -1 &&
      w.confirmedFullScreenHeight != -1) {
    w.pendingFullScreenWidth = w.confirmedFullScreenWidth;
    w.pendingFullScreenHeight = w.confirmedFullScreenHeight;
  }
  w.pendingWindowMode = -1;
  w.displayChangeInProgress = 0;
  w.resolutionDialogWanted = 0;
  w.showActiveMark = 1;
}

// ---- Shutdown ----

void DrainVorbisLock() {
  // Taking the lock once waits for a decoder call still running on a sound thread.
  VorbisLock.acquire();
  VorbisLock.release();
}

void FreeD3dPluginStep() {
  if (MainWindow.pluginLoaded == 0) return;
  FreeD3dPlugin();
  MainWindow.pluginLoaded = 0;
}

void CloseWaveDevices() {
  ReleaseDirectSound();
  CloseWaveOut();
  CloseWaveIn();
}

void CloseMovieDevices() {
  CloseWmpMovie(0);
  StopMovie();
  CloseMovie();
}

void FreeFontsAndRotationBuffer() {
  FreeFonts();
  FreeRotationRowBuffer();
}

void DestroyWindow() {
  platform::DestroyMainWindow();
  MainWindow.mainWindowExists = 0;
  MainWindow.running = 0;
}

void MarkShutdownDone() { MainWindow.shutdownDone = 1; }

constexpr Step kShutdownSteps[] = {
    {"ReleaseVoiceCaches", ReleaseVoiceCaches},
    {"StopSoundFaderThread", StopSoundFaderThread},
    {"VorbisLock", DrainVorbisLock},
    {"FreeD3dPlugin", FreeD3dPluginStep},
    {"ReleaseDirectSound", CloseWaveDevices},
    {"CloseMovie", CloseMovieDevices},
    {"CloseCdAudio", CloseCdAudio},
    {"ReleaseDirectShow", ReleaseDirectShow},
    {"D3dSaveUseSetting", D3dSaveUseSetting},
    {"WriteSystemSave", WriteSystemSave},
    {"ShutdownSystem", ShutdownSystem},
    {"ReleaseFrameBuffer", ReleaseFrameBuffer},
    {"FreeFonts", FreeFontsAndRotationBuffer},
    {"PackCloseAll", PackCloseAll},
    {"FreeBlendTables", FreeBlendTables},
    {"MemReportLeaks", MemReportLeaks},
    {"DestroyMainWindow", DestroyWindow},
    {"ShutdownDone", MarkShutdownDone},
};

}  // namespace

void SetShellStepObserver(ShellStepObserver observer) { stepObserver = observer; }

void ReportShellStep(const char* step) {
  if (stepObserver != nullptr) stepObserver(step);
}

void InitDevices() {
  RunSteps(kDeviceSteps);
  InitOnCreate();
}

void InitOnCreate() {
  ReportShellStep("ComputeMachineId");
  MainWindow.machineId = ComputeMachineId();
  ReportShellStep("CreateFrameBuffer");
  CreateFrameBuffer();
  if (FrameBuffer.block.handle == 0) {
    platform::ShowMessageBox(platform::MessageBoxOwner::kNone, kFrameBufferFailure, kErrorCaption,
                             platform::MessageBoxKind::kOk);
    PostMainWindowMessage(WindowMessage::kDestroy, 0, 0);
    return;
  }
  ReportShellStep("InitSystemAtStartUp");
  if (InitSystemAtStartUp() != 0) {
    PostMainWindowMessage(WindowMessage::kDestroy, 0, 0);
    return;
  }
  ReportShellStep("ReadSystemSave");
  ReadSystemSave();
  ReportShellStep("SetSoundOutputFormat");
  SetSoundOutputFormat(0);
  ReportShellStep("ApplyMenuChoice");
  MainWindow.mainMenuId = MainMenuIdForMode();
  if (MainWindow.menuPresent != 0) ApplyMenuChoice();
  ReportShellStep("SetWindowMode");
  ChooseFirstWindowMode();
  SetWindowMode(MainWindow.windowMode == -1 ? 1 : MainWindow.windowMode, 1);
}

void CreateFrameBuffer() {
  MainWindowState& w = MainWindow;
  const int width = Gameexe.early.screenWidth;
  const int height = Gameexe.early.screenHeight;
  const platform::WindowSize display = platform::GetDesktopSize();
  w.display256Colours = 0;  // every display this runs on has more than 8 bits per pixel
  w.d3dLoadResult = 0;
  w.d3dDeviceResult = 0;
  w.d3dDrawing = 0;
  w.pluginLoaded = 0;
  w.startupDisplayWidth = w.desktopDisplayWidth = w.displayWidthInForce = display.width;
  w.startupDisplayHeight = w.desktopDisplayHeight = w.displayHeightInForce = display.height;
  w.fullScreenLayout = 0;
  w.displayChangeTime = 0;
  w.menuPresent = w.mainMenuId != 0 ? 1 : 0;
  w.confirmedFullScreenWidth = -1;
  w.confirmedFullScreenHeight = -1;
  w.customWidthPercent = w.customHeightPercent = 100;
  w.screenWidth = w.clientWidth = w.pendingFullScreenWidth = width;
  w.screenHeight = w.clientHeight = w.pendingFullScreenHeight = height;
  w.systemCursorShown = 1;
  w.fitMode = 1;
  w.confirmationPending = 0;
  RedrawRectList = {};
  MemAlloc(FrameBuffer.block, width * height * 4, "MEMWIN");
  FrameBuffer.width = width;
  FrameBuffer.height = height;
  w.presentedPixels = FrameBuffer.Pixels();
  w.windowMode = -1;
  w.menuBarHeight = 0;  // the menu bar is drawn over no rows of the picture here
  frameBufferCreated = true;
}

void ReleaseFrameBuffer() {
  MemFree(RedrawRectList.block);
  RedrawRectList = {};
  if (MainWindow.presentedPixels == FrameBuffer.Pixels()) MainWindow.presentedPixels = nullptr;
  MemFree(FrameBuffer.block);
  FrameBuffer.width = 0;
  FrameBuffer.height = 0;
  if (!frameBufferCreated) return;
  frameBufferCreated = false;
  const std::uint32_t now = platform::TimeGetTime();
  MainWindow.displayChangeTime = now != 0 ? now : 1;
  for (int& timer : MainWindow.displaySettleTimers) timer = 0;
  ApplyDisplayMode(MainWindow.desktopDisplayWidth, MainWindow.desktopDisplayHeight);
}

void ShutdownApp() {
  if (MainWindow.shutdownDone != 0) return;
  RunSteps(kShutdownSteps);
}

}  // namespace sf
