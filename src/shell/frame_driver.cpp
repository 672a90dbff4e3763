#include "shell/frame_driver.h"

#include <algorithm>
#include <cstdint>

#include "audio/cd_audio.h"
#include "audio/dshow_channels.h"
#include "audio/movie.h"
#include "audio/sound_fader.h"
#include "audio/sound_requests.h"
#include "audio/wave_out.h"
#include "base/maths.h"
#include "base/memory.h"
#include "base/text_refresh.h"
#include "base/window_snap.h"
#include "config/gameexe_config.h"
#include "debugger/host/debug_window.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/system_commands/debug_commands.h"
#include "interpreter/waits/waits.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/input.h"
#include "platform/media.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "shell/key_input.h"
#include "shell/mouse_cursor.h"
#include "shell/presentation.h"
#include "shell/startup.h"
#include "shell/startup_init.h"
#include "shell/system_frame_step.h"
#include "shell/window_mode.h"
#include "shell/window_proc.h"
#include "sysmenu/edit_box.h"
#include "sysmenu/resolution_dialog.h"
#include "text/fonts.h"

namespace sf {

ClockState& FrameClocks = LiveStateBlock.clockState;

namespace {

FramePacingState framePacing;

// The clocks start somewhere in -16777216 to 16777214, so that code that forgets the wrap of
// clock differences shows it early.
constexpr std::uint32_t kClockStartRange = 0x1FFFFFF;
constexpr std::uint32_t kClockStartOffset = 0x1000000;
constexpr int kAnimClockLargestStep = 250;

constexpr int kWindowModeMinimised = 7;
constexpr std::uint32_t kMinimisedSleep = 100;
// Longest wait for an event while no game runs.
constexpr std::uint32_t kIdleWait = 20;
// Longest rest while a full-screen window is watched for its size: one frame of a 60 Hz display.
constexpr int kFullScreenWatchWait = 16;

bool quitPosted = false;
int quitCode = 0;

// A step scaled by a multiplier, kept within 32 bits (a long stall times a large ratio).
std::int64_t Scale(std::int64_t step, int multiplier) {
  return std::min<std::int64_t>(step * multiplier, INT32_MAX);
}

// Divides step plus the carried remainder by the divisor and carries the new remainder.
std::int64_t DivideCarrying(std::int64_t step, int divisor, int& remainder) {
  const std::int64_t total = step + remainder;
  remainder = static_cast<int>(total % divisor);
  return total / divisor;
}

void ShowModalMessage(const char* text, const char* caption) {
  BeginModalBox();
  platform::ShowMessageBox(platform::MessageBoxOwner::kMainWindow, text, caption,
                           platform::MessageBoxKind::kOk);
  EndModalBox();
}

// The mean of the non-zero frame times among the first count entries; 0 when none counts.
int RingAverage(int count) {
  int sum = 0, counted = 0;
  for (int i = 0; i < count; ++i) {
    if (framePacing.frameTimeRing[i] != 0) {
      sum += framePacing.frameTimeRing[i];
      ++counted;
    }
  }
  return counted == 0 ? 0 : sum / counted;
}

// Stores this frame's time and returns the average the wait target is made from.
int StoreFrameTime(int elapsed) {
  framePacing.frameTimeRing[framePacing.ringIndex] = elapsed;
  if (framePacing.ringFull == 0) {
    ++framePacing.ringIndex;
    const int average = RingAverage(framePacing.ringIndex);
    if (framePacing.ringIndex == 10) {
      framePacing.ringIndex = 0;
      framePacing.ringFull = 1;
    }
    return average;
  }
  framePacing.ringIndex = (framePacing.ringIndex + 1) % 10;
  return RingAverage(10);
}

int WaitTarget(int level, int average) {
  int target;
  switch (level) {
    case 1:
      target = average + average / 4;
      break;
    case 2:
      target = average + average / 2;
      break;
    case 3:
      target = average + average / 4 + average / 2;
      break;
    default:
      target = (level - 2) * average;
      break;
  }
  return std::min(target, kPacingLongestFrame);
}

// Stretches the frame to the target and returns the time from the last boundary to the new one.
int ThrottleFrame(int level, int elapsed) {
  if (elapsed > kPacingLongestFrame) elapsed = 0;
  if (level != framePacing.lastFrameLevel) {
    framePacing.ringFull = 0;
    framePacing.ringIndex = 0;
  }
  const int target = WaitTarget(level, StoreFrameTime(elapsed));
  framePacing.lastFrameLevel = level;
  do {
    platform::Sleep(1);
    framePacing.pacingNow = platform::TimeGetTime();
    elapsed = static_cast<std::int32_t>(framePacing.pacingNow - framePacing.lastFrameBoundary);
  } while (elapsed < target);
  framePacing.lastFrameBoundary = framePacing.pacingNow;
  platform::Sleep(1);
  return elapsed;
}

std::int32_t WaitClockStep(int elapsed) {
  if (FrameClocks.clockOverride != 0) return std::max(FrameClocks.clockOverride, 0);
  // The scenario's fixed frame step holds only in debug mode.
  if (DebugModeFlag == 0) FixedFrameStep = 0;
  if (FixedFrameStep > 0) return FixedFrameStep;
  std::int64_t step = std::max(elapsed, 0);
  // Shift lets the wait clock run at full speed, so that slowed debug runs can skip waits.
  if (platform::IsKeyDown(platform::kVkShift) && IsGameWindowFocused()) return step;
  if (FrameClocks.waitClockDivisor == -1) return 0;
  if (FrameClocks.waitClockMultiplier > 0) step = Scale(step, FrameClocks.waitClockMultiplier);
  if (FrameClocks.waitClockDivisor > 0) {
    step = DivideCarrying(step, FrameClocks.waitClockDivisor, framePacing.waitRemainder);
  } else {
    framePacing.waitRemainder = 0;
  }
  return static_cast<std::int32_t>(step);
}

std::int32_t AnimClockStep(int elapsed) {
  if (FrameClocks.clockOverride != 0) return std::max(FrameClocks.clockOverride, 0);
  std::int64_t step = std::max(elapsed, 0);
  std::int64_t cap = FrameClocks.animClockStepCap;
  if (FrameClocks.animClockDivisor == -1) {
    step = 0;
    cap = 0;
  } else {
    if (FrameClocks.animClockMultiplier > 0) {
      step = Scale(step, FrameClocks.animClockMultiplier);
      cap = Scale(cap, FrameClocks.animClockMultiplier);
    }
    if (FrameClocks.animClockDivisor > 0) {
      step = DivideCarrying(step, FrameClocks.animClockDivisor, framePacing.animRemainder);
      cap = std::max<std::int64_t>(cap / FrameClocks.animClockDivisor, 1);
    } else {
      framePacing.animRemainder = 0;
    }
  }
  if (FrameClocks.animClockStepCap > 0 && step > cap) step = cap;
  return static_cast<std::int32_t>(step);
}

}  // namespace

const FramePacingState& FramePacing = framePacing;

void ResetFramePacing() { framePacing = {}; }

void ChooseCpuLoadLevel(int level) { framePacing.cpuLoadLevel = level; }

void ChooseProcessPriority(int priority) { framePacing.processPriority = priority; }

void RequestFrameWait(int ms) {
  framePacing.requestedWait = ms;
  framePacing.stillRest = 0;
}

void RequestFrameRest(int ms) {
  framePacing.requestedWait = ms;
  framePacing.stillRest = 1;
}

void RequestTextRerender() { framePacing.textRerenderRequest = 1; }

void StartClocks() {
  framePacing.pacingNow = platform::TimeGetTime();
  framePacing.lastFrameBoundary = framePacing.pacingNow;
  AnimClock = static_cast<std::int32_t>(GetRandom(2) % kClockStartRange - kClockStartOffset);
  FrameClocks.animClockPrevious = AnimClock;
  const std::int32_t waitStart =
      static_cast<std::int32_t>(GetRandom(2) % kClockStartRange - kClockStartOffset);
  WaitClockCompanion = AnimClockCompanion = 0;
  FrameClocks.clockOverride = 0;
  FrameClocks.clockAdvanceValid = 0;
  FrameClocks.animClockMultiplier = FrameClocks.animClockDivisor = 0;
  FrameClocks.waitClockMultiplier = FrameClocks.waitClockDivisor = 0;
  FrameClocks.animClockStepCap = kAnimClockLargestStep;
  WaitClock = waitStart;
  FrameClocks.waitClockPrevious = waitStart;
}

int RunMessageLoop() {
  quitPosted = false;
  for (;;) {
    platform::PumpEvents();
    platform::Event event;
    while (platform::PollEvent(&event)) MainWndProc(event);
    DispatchPostedMessages();
    TakeForwardedRequests();
    if (quitPosted) {
      quitPosted = false;
      return quitCode;
    }
    if (PaintPending()) PaintMainWindow();
    if (AppStart.running != 0 && platform::MainWindowExists()) {
      RunFrame();
    } else {
      // Nothing to run: wait for the next event; requests of later starts are looked at after
      // each wait.
      platform::WaitForEvents(kIdleWait);
    }
  }
}

void QuitMessageLoop(int exitCode) {
  quitPosted = true;
  quitCode = exitCode;
}

void RunFrame() {
  UpdateMenuBarByCursor();
  ApplyWindowMode();
  PlacePicture();
  if (DebugModeFlag != 0) {
    WindowDragState.active = 0;
    WindowDragState.mode = 0;
    WindowDragState.window = 0;
  }
  ShowPendingMemoryBoxes();
  UpdateModifierKeys();
  PollInputAndMedia();
  SystemFrameStep();
  RedrawIfNeeded();
  // What the frame drew is shown before the frame rests: a still screen may rest until its
  // wait's end, and the first frame would otherwise wait for the next poll.
  if (PaintPending()) PaintMainWindow();
  ShowHeldSoundErrorBoxes();
  PaceFrame();
  FrameRenderedFlag = 0;
  StepDisplayChangeTimers();
  MapMouseToGame();
  ClearWheelCounts();
  if (Display.confirmationPending != 0) ConfirmDisplayChange();
}

void BeginModalBox() {
  ResolutionDlgHide();
  MarkSystemCursorShown(1);
  while (platform::ShowCursor(true) <= 0) {
  }
  MarkModalBoxOpen(1);
}

void EndModalBox() {
  MarkModalBoxOpen(0);
  MarkSystemCursorShown(LiveStateBlock.mouseCursorShown != 0 ? 1 : 0);
  if (Input.systemCursorShown != 0) {
    while (platform::ShowCursor(true) <= 0) {
    }
  } else {
    while (platform::ShowCursor(false) >= 0) {
    }
  }
  ResolutionDlgShow();
}

void ShowPendingMemoryBoxes() {
  // "確保メモリが６４Ｍバイトを超えました。\n（※ただの警告です。）" and "警告"
  static const char kWarningText[] =
      "\x8a\x6d\x95\xdb\x83\x81\x83\x82\x83\x8a\x82\xaa\x82\x55\x82\x53\x82\x6c\x83\x6f\x83\x43"
      "\x83\x67\x82\xf0\x92\xb4\x82\xa6\x82\xdc\x82\xb5\x82\xbd\x81\x42\n\x81\x69\x81\xa6\x82\xbd"
      "\x82\xbe\x82\xcc\x8c\x78\x8d\x90\x82\xc5\x82\xb7\x81\x42\x81\x6a";
  static const char kWarningCaption[] = "\x8c\x78\x8d\x90";
  if (MemTakeWarning() != 0) ShowModalMessage(kWarningText, kWarningCaption);
  char text[kMemErrorTextSize];
  char caption[kMemErrorCaptionSize];
  if (MemTakeError(text, caption) != 0) ShowModalMessage(text, caption);
}

void UpdateModifierKeys() {
  // In debug mode Ctrl also counts while a debug window is the active window.
  const bool focused =
      IsGameWindowFocused() != 0 || (DebugModeFlag != 0 && IsDebugWindowActive() != 0);
  TakeModifierKeys(focused && platform::IsKeyDown(platform::kVkControl) ? 1 : 0,
                   focused && platform::IsKeyDown(platform::kVkShift) ? 1 : 0);
  SkipInputsChanged = 1;
}

void PollInputAndMedia() {
  if (EditBoxIsCursorOver() != 0 || (DebugModeFlag != 0 && IsCursorOverDebugWindow() != 0) ||
      IsCursorOverResolutionDlg() != 0) {
    MarkCursorOverOtherWindow();
  } else {
    UpdateCursorOutside();
  }
  // Away from the game picture the developer gets the system arrow back.
  if (DebugModeFlag != 0 && Input.cursorOutside != 0 && Input.systemCursorShown == 0)
    HandleSetCursor();
  UpdateKeyInput(Gameexe.program.xZKeyMod);
  if (CdCloseRequest.load() == kCdCloseRequested) {
    CdLock.acquire();
    CdCloseRequest.store(0);
    if (CdAudioIsOpen()) CloseCdAudio();
    CdLock.release();
  }
  PollCdAudio();
  PollMovie();
  WatchWaveOut();
  // Headless, the sound threads' work runs here, once per frame on the virtual clock.
  RunSoundBackEndsOnce();
}

void UpdateCursorOutside() {
  if (IsGameWindowFocused() != 0 || EditBoxHasFocus() != 0) {
    const platform::Point cursor = platform::GetCursorPosition();
    if (cursor.x >= 0 && cursor.x < Display.clientWidth && cursor.y >= 0 &&
        cursor.y < Display.clientHeight) {
      StepCursorOutside(1);
      return;
    }
  }
  StepCursorOutside(0);
}

void PaceFrame() {
  if (FontChangedFlag != 0) {
    FontChangedFlag = 0;
    RequestTextRerender();
  }
  if (framePacing.textRerenderRequest != 0) {
    FrameRenderedFlag = 1;
    framePacing.textRerenderRequest = 0;
    RequestTextRefresh();
  }
  // Stirs the time of day into the random generator.
  GetRandom(1);
  // The waits end early when input arrives, so a yielding or minimised game answers at once. An
  // open movie whose channel no longer plays has nothing to show: the long sleep.
  const bool sleepsLong = Display.windowMode == kWindowModeMinimised ||
                          (MovieRunState.deviceId != -1 && DshowActiveFlag.load() == 0);
  // A still screen rests before the clocks move: the frame that wakes then draws with the time
  // its rest ended at, the cursor's next cell or the wait's end, instead of a frame later.
  // A full-screen window still taking its size is looked at again after a display frame.
  if (Display.fullScreenWatchFrames > 0) {
    framePacing.requestedWait = std::min(framePacing.requestedWait, kFullScreenWatchWait);
  }
  const bool rests = framePacing.stillRest != 0 && framePacing.requestedWait > 0 && !sleepsLong;
  if (rests) platform::WaitForEvents(static_cast<std::uint32_t>(framePacing.requestedWait));
  framePacing.pacingNow = platform::TimeGetTime();
  AdvanceFrameClocks();
  if (sleepsLong) {
    platform::WaitForEvents(kMinimisedSleep);
    return;
  }
  // Every frame yields, whatever the process priority: a waiting game never spins a core.
  int wait = std::max(framePacing.requestedWait, 1);
  framePacing.requestedWait = 0;
  framePacing.stillRest = 0;
  if (rests) return;
  // A playing video is drawn with the picture: the frame ends by its next frame's time.
  const int nextVideoFrame = platform::MediaNextVideoFrameMs();
  if (nextVideoFrame >= 0) wait = std::max(1, std::min(wait, nextVideoFrame));
  platform::WaitForEvents(static_cast<std::uint32_t>(wait));
}

void AdvanceFrameClocks() {
  int elapsed = static_cast<std::int32_t>(framePacing.pacingNow - framePacing.lastFrameBoundary);
  const int level = framePacing.cpuLoadLevel;
  if (level >= 1 && level <= kCpuLoadLevelMax) {
    elapsed = ThrottleFrame(level, elapsed);
  } else {
    framePacing.ringIndex = 0;
    framePacing.ringFull = 0;
    framePacing.lastFrameLevel = -1;
    framePacing.lastFrameBoundary = framePacing.pacingNow;
  }

  FrameClocks.waitClockPrevious = WaitClock;
  const std::int32_t waitStep = WaitClockStep(elapsed);
  WaitClock = WrapAdd(WaitClock, waitStep);
  WaitClockCompanion = WrapAdd(WaitClockCompanion, waitStep);

  FrameClocks.animClockPrevious = AnimClock;
  if (FrameClocks.clockAdvanceValid != 0) {
    const std::int32_t animStep = AnimClockStep(elapsed);
    AnimClock = WrapAdd(AnimClock, animStep);
    AnimClockCompanion = WrapAdd(AnimClockCompanion, animStep);
  }

  FrameClocks.clockAdvanceValid = 1;
  FrameClocks.waitClockMultiplier = FrameClocks.waitClockDivisor = 0;
  FrameClocks.animClockMultiplier = FrameClocks.animClockDivisor = 0;
  if (FrameClocks.clockOverride < 0) {
    ++FrameClocks.clockOverride;
  } else if (FrameClocks.clockOverride > 0) {
    FrameClocks.clockOverride = -10;
  }
}

void MapMouseToGame() {
  platform::Point cursor;
  if (IsGameWindowActive() != 0) cursor = platform::GetCursorPosition();
  int gameX = cursor.x - Presentation.pictureLeft;
  int gameY = cursor.y - Presentation.pictureTop;
  if (Presentation.pictureUnscaled == 0 && Presentation.pictureWidth > 0 &&
      Presentation.pictureHeight > 0) {
    gameX = static_cast<int>(std::int64_t{Display.screenWidth} * gameX / Presentation.pictureWidth);
    gameY =
        static_cast<int>(std::int64_t{Display.screenHeight} * gameY / Presentation.pictureHeight);
  }
  TakeCursorPosition(cursor.x, cursor.y, gameX, gameY);
}

}  // namespace sf
