/*
 * Brings up the sound, movie, input and picture side of the program and takes it down again. Both
 * ways are tables of named steps that RunSteps walks in order, reporting each name before it runs.
 * InitDevices runs the device table and then InitOnCreate, which makes the frame buffer,
 * initialises the system, reads the saved settings and sets the menu and window mode, with an
 * early return where start-up cannot go on. ShutdownApp walks the other table, whose last step
 * sets the flag that keeps a second call from repeating it.
 */
#include "shell/devices.h"

#include "audio/cd_audio.h"
#include "audio/movie.h"
#include "audio/sound_fader.h"
#include "audio/sound_system.h"
#include "audio/voice_archives.h"
#include "audio/wave_out.h"
#include "base/pack_archive.h"
#include "config/gameexe_config.h"
#include "graphics/rotate_blit.h"
#include "kernels/blend_tables.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "shell/command_line.h"
#include "shell/gpu_drawing.h"
#include "shell/key_input.h"
#include "shell/presentation.h"
#include "shell/startup.h"
#include "shell/startup_init.h"
#include "shell/system_save.h"
#include "shell/window_mode.h"
#include "shell/window_proc.h"
#include "text/fonts.h"
#include "text/text_resources.h"

namespace sf {

namespace {

ShellStepObserver stepObserver = nullptr;
// Set once the frame buffer was made: only then does the shutdown restore the display.
bool frameBufferCreated = false;
// The frame buffer is made before start-up settles memory tracking, so it is freed in the mode
// it was allocated in: a tracked free of an untracked block would be refused and leak it.
bool frameBufferTracked = false;

struct Step {
  const char* name;
  void (*run)();
};

// The name is reported before the step runs, so when a step hangs or fails, the last name the
// observer saw is the culprit's.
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
  InitFonts();
}

void ResetInputState() {
  // The NumLock state is taken only while the game window has the focus; otherwise input starts
  // with 0.
  StartInputState(IsGameWindowFocused() != 0 && platform::IsKeyToggled(platform::kVkNumLock) ? 1
                                                                                             : 0);
  for (MouseButtonRecord& button : MouseButtons) {
    button.eventThisFrame = 0;
    button.syntheticHold = 0;
  }
}

void InitWaveDevices() {
  InitWaveOut();
  ResetWaveIn();
}

void InitMovieAndCd() {
  InitMovie();
  InitCdAudio();
}

constexpr Step kDeviceSteps[] = {
    {"ResetGraphicsCaches", ResetGraphicsCaches},
    {"InitDirectSound", InitDirectSound},
    {"InitWaveOut", InitWaveDevices},
    {"InitMoviePlayer", InitMovieAndCd},
    {"InitDirectShow", InitDirectShow},
    {"StartSoundFaderThread", StartSoundFaderThread},
    {"ResetVoiceCaches", FreeVoiceArchiveCaches},
    {"ResetInputState", ResetInputState},
};

// The frame buffer is the only thing creation cannot go on without: without it the process
// ends through the ordinary destruction, after telling the player why.
constexpr char kFrameBufferFailure[] =
    "\x89\xE6\x96\xCA\x82\xCC\x83\x81\x83\x82\x83\x8A\x82\xF0\x8Am\x95\xDB\x82\xC5\x82\xAB\x82"
    "\xDC\x82\xB9\x82\xF1\x82\xC5\x82\xB5\x82\xBD\x81\x42";
constexpr char kErrorCaption[] = "Error";

// Debug mode always gets a menu: 201 when the game wants its own window menu, 202 when it does
// not. Outside debug mode the results are 203 and 0, where 0 stands for no menu.
int MainMenuIdForMode() {
  const bool menuWanted = Gameexe.program.windowMenuUse != 0;
  if (DebugModeFlag == 0) return menuWanted ? kMainMenuGame : 0;
  return menuWanted ? kMainMenuDebug : kMainMenuDebugOnly;
}

// ---- Shutdown ----

void DrainVorbisLock() {
  // Taking the lock once waits for a decoder call still running on a sound thread.
  VorbisLock.acquire();
  VorbisLock.release();
}

void FreeD3dPluginStep() {
  if (Display.pluginLoaded == 0) return;
  FreeD3dPlugin();
  MarkD3dPluginFreed();
}

void CloseWaveDevices() {
  ReleaseDirectSound();
  CloseWaveOut();
  CloseWaveIn();
}

void CloseMovieDevices() {
  CloseWmpMovie(0);
  // The lock is held to the end of the function, so stopping and closing the movie happen as one
  // step for any thread that takes MovieLock.
  const std::lock_guard hold(MovieLock);
  StopMovie();
  CloseMovie();
}

void FreeFontsAndRotationBuffer() {
  ReleaseFonts();
  FreeRotationRowBuffer();
}

void DestroyWindow() {
  platform::DestroyMainWindow();
  MarkMainWindowDestroyed();
}

// The order carries dependencies. The fader thread stops before the sound devices go, the system
// save is written before the system is shut down, the leak report follows the steps that free
// memory, and the window outlives the frame buffer's release. MarkShutdownDone has to stay last.
constexpr Step kShutdownSteps[] = {
    {"ReleaseVoiceCaches", FreeVoiceArchiveCaches},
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

// Each step leans on the ones before it: the saved settings are read before the menu and the
// window mode are chosen. Both early returns leave those later steps undone.
void InitOnCreate() {
  ReportShellStep("ComputeMachineId");
  IdentifyMachine();
  ReportShellStep("CreateFrameBuffer");
  CreateFrameBuffer();
  if (FrameBuffer.block.handle == 0) {
    platform::ShowMessageBox(platform::MessageBoxOwner::kNone, kFrameBufferFailure, kErrorCaption,
                             platform::MessageBoxKind::kOk);
    // The end is posted instead of carried out here, so creation can return first and the window's
    // own destruction path does the rest.
    PostMainWindowMessage(WindowMessage::kDestroy, 0, 0);
    return;
  }
  ReportShellStep("InitSystemAtStartUp");
  // A game that cannot start has posted the window's end already.
  if (InitSystemAtStartUp() != 0) return;
  ReportShellStep("ReadSystemSave");
  ReadSystemSave();
  ReportShellStep("SetSoundOutputFormat");
  SetSoundOutputFormat(0);
  ReportShellStep("ApplyMenuChoice");
  ChooseMainMenu(MainMenuIdForMode());
  if (Display.menuPresent != 0) ApplyMenuChoice();
  ReportShellStep("SetWindowMode");
  ChooseFirstWindowMode();
  // A stored mode of -1 means none was chosen, and mode 1 is used.
  SetWindowMode(Display.windowMode == -1 ? 1 : Display.windowMode, 1);
}

void CreateFrameBuffer() {
  const int width = Gameexe.early.screenWidth;
  const int height = Gameexe.early.screenHeight;
  const platform::WindowSize display = platform::GetDesktopSize();
  StartDisplay(width, height, display.width, display.height);
  MarkSystemCursorShown(1);
  StartLastFit();
  RedrawRectList = {};
  // Four bytes per pixel: a 640 by 480 screen takes 1,228,800 bytes.
  MemAlloc(FrameBuffer.block, width * height * 4, "MEMWIN");
  frameBufferTracked = MemTracking != 0;
  FrameBuffer.width = width;
  FrameBuffer.height = height;
  PresentedBuffer = FrameBuffer.Pixels();
  ResetPresentationOffsets();  // a new window starts neither shaken nor zoomed
  frameBufferCreated = true;
}

void ReleaseFrameBuffer() {
  MemFree(RedrawRectList.block);
  RedrawRectList = {};
  // This has to come before the block is freed, while Pixels() still gives the old address. A
  // presented buffer that points elsewhere is left alone.
  if (PresentedBuffer == FrameBuffer.Pixels()) PresentedBuffer = nullptr;
  if (frameBufferTracked) {
    MemFree(FrameBuffer.block);
  } else {
    MemFreeUntracked(FrameBuffer.block);
  }
  FrameBuffer.width = 0;
  FrameBuffer.height = 0;
  if (!frameBufferCreated) return;
  // Cleared before the display is restored, so a second call frees nothing new and does not change
  // the display mode again.
  frameBufferCreated = false;
  NoteDisplayChange(platform::TimeGetTime());
  ApplyDisplayMode(nullptr, Display.desktopDisplayWidth, Display.desktopDisplayHeight);
}

void ShutdownApp() {
  if (AppStart.shutdownDone != 0) return;
  RunSteps(kShutdownSteps);
}

}  // namespace sf
