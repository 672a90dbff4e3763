#include "shell/frame_driver.h"

#include <algorithm>
#include <cstdint>

#include "audio/cd_audio.h"
#include "audio/movie.h"
#include "audio/wave_out.h"
#include "base/maths.h"
#include "base/memory.h"
#include "base/window_snap.h"
#include "config/gameexe_config.h"
#include "debugger/debug_window.h"
#include "interpreter/save_state_block.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "shell/key_input.h"
#include "shell/main_window_state.h"
#include "shell/mouse_cursor.h"
#include "shell/presentation.h"
#include "shell/startup.h"
#include "shell/startup_init.h"
#include "shell/system_frame_step.h"
#include "shell/window_mode.h"
#include "shell/window_proc.h"
#include "sysmenu/edit_box.h"
#include "sysmenu/resolution_dialog.h"

namespace sf {

int ClockAdvanceValid = 0;

namespace {

constexpr int kWindowModeMinimised = 7;
constexpr std::uint32_t kMinimisedSleep = 100;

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
    if (MainWindow.frameTimeRing[i] != 0) {
      sum += MainWindow.frameTimeRing[i];
      ++counted;
    }
  }
  return counted == 0 ? 0 : sum / counted;
}

// Stores this frame's time and returns the average the wait target is made from.
int StoreFrameTime(int elapsed) {
  MainWindowState& w = MainWindow;
  w.frameTimeRing[w.ringIndex] = elapsed;
  if (w.ringFull == 0) {
    ++w.ringIndex;
    const int average = RingAverage(w.ringIndex);
    if (w.ringIndex == 10) {
      w.ringIndex = 0;
      w.ringFull = 1;
    }
    return average;
  }
  w.ringIndex = (w.ringIndex + 1) % 10;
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
  MainWindowState& w = MainWindow;
  if (elapsed > kPacingLongestFrame) elapsed = 0;
  if (level != w.lastFrameLevel) {
    w.ringFull = 0;
    w.ringIndex = 0;
  }
  const int target = WaitTarget(level, StoreFrameTime(elapsed));
  w.lastFrameLevel = level;
  do {
    platform::Sleep(1);
    w.pacingNow = platform::TimeGetTime();
    elapsed = static_cast<std::int32_t>(w.pacingNow - w.lastFrameBoundary);
  } while (elapsed < target);
  w.lastFrameBoundary = w.pacingNow;
  platform::Sleep(1);
  return elapsed;
}

std::int32_t WaitClockStep(int elapsed) {
  MainWindowState& w = MainWindow;
  if (w.clockOverride != 0) return std::max(w.clockOverride, 0);
  std::int64_t step = std::max(elapsed, 0);
  // Shift lets the wait clock run at full speed, so that slowed debug runs can skip waits.
  if (platform::IsKeyDown(platform::kVkShift) && IsGameWindowFocused()) return step;
  if (w.waitClockDivisor == -1) return 0;
  if (w.waitClockMultiplier > 0) step = Scale(step, w.waitClockMultiplier);
  if (w.waitClockDivisor > 0) {
    step = DivideCarrying(step, w.waitClockDivisor, w.waitRemainder);
  } else {
    w.waitRemainder = 0;
  }
  return static_cast<std::int32_t>(step);
}

std::int32_t AnimClockStep(int elapsed) {
  MainWindowState& w = MainWindow;
  if (w.clockOverride != 0) return std::max(w.clockOverride, 0);
  std::int64_t step = std::max(elapsed, 0);
  std::int64_t cap = w.animClockLargestStep;
  if (w.animClockDivisor == -1) {
    step = 0;
    cap = 0;
  } else {
    if (w.animClockMultiplier > 0) {
      step = Scale(step, w.animClockMultiplier);
      cap = Scale(cap, w.animClockMultiplier);
    }
    if (w.animClockDivisor > 0) {
      step = DivideCarrying(step, w.animClockDivisor, w.animRemainder);
      cap = std::max<std::int64_t>(cap / w.animClockDivisor, 1);
    } else {
      w.animRemainder = 0;
    }
  }
  if (w.animClockLargestStep > 0 && step > cap) step = cap;
  return static_cast<std::int32_t>(step);
}

}  // namespace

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
    if (MainWindow.running != 0 && platform::MainWindowExists()) {
      RunFrame();
    } else {
      platform::Sleep(1);  // nothing to run: wait for the next event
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
  PaceFrame();
  MainWindow.redrawDue = 0;
  StepDisplayChangeTimers();
  MapMouseToGame();
  MainWindow.wheelUpCount = 0;
  MainWindow.wheelDownCount = 0;
  if (MainWindow.confirmationPending != 0) ConfirmDisplayChange();
}

void BeginModalBox() {
  MainWindowState& w = MainWindow;
  ResolutionDlgHide();
  w.systemCursorShown = 1;
  while (platform::ShowCursor(true) <= 0) {
  }
  w.modalBoxFlags[0] = w.modalBoxFlags[1] = 1;
}

void EndModalBox() {
  MainWindowState& w = MainWindow;
  w.modalBoxFlags[0] = w.modalBoxFlags[1] = 0;
  w.systemCursorShown = LiveStateBlock.mouseCursorShown != 0 ? 1 : 0;
  if (w.systemCursorShown != 0) {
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
  MainWindowState& w = MainWindow;
  if (IsGameWindowFocused() != 0 && platform::IsKeyDown(platform::kVkControl)) {
    w.ctrlState = w.ctrlState == 0 ? 1 : 2;
  } else {
    w.ctrlState = 0;
  }
  w.shiftDown = IsGameWindowFocused() != 0 && platform::IsKeyDown(platform::kVkShift) ? 1 : 0;
}

void PollInputAndMedia() {
  MainWindowState& w = MainWindow;
  if (EditBoxIsCursorOver() != 0 || (DebugModeFlag != 0 && IsCursorOverDebugWindow() != 0) ||
      ResolutionDlgIsCursorOver() != 0) {
    w.cursorOutside = 3;
  } else {
    UpdateCursorOutside();
  }
  // Away from the game picture the developer gets the system arrow back.
  if (DebugModeFlag != 0 && w.cursorOutside != 0 && w.systemCursorShown == 0) HandleSetCursor();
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
}

void UpdateCursorOutside() {
  MainWindowState& w = MainWindow;
  if (IsGameWindowFocused() != 0 || EditBoxHasFocus() != 0) {
    const platform::Point cursor = platform::GetCursorPosition();
    if (cursor.x >= 0 && cursor.x < w.clientWidth && cursor.y >= 0 && cursor.y < w.clientHeight) {
      w.cursorOutside = 0;
      return;
    }
  }
  w.cursorOutside = w.cursorOutside == 0 ? 1 : 2;
}

void PaceFrame() {
  MainWindowState& w = MainWindow;
  if (w.textRerenderRequest != 0) {
    w.redrawDue = 1;
    w.textRerenderRequest = 0;
    w.textRefreshRequest = 1;
  }
  // Stirs the time of day into the random generator.
  GetRandom(1);
  w.pacingNow = platform::TimeGetTime();
  AdvanceFrameClocks();
  if (w.windowMode == kWindowModeMinimised || MovieState.deviceId != -1) {
    platform::Sleep(kMinimisedSleep);
  } else if (w.requestedWait > 0) {
    platform::Sleep(static_cast<std::uint32_t>(w.requestedWait));
    w.requestedWait = 0;
  } else {
    // Every frame yields, whatever the process priority: a waiting game never spins a core.
    platform::Sleep(1);
  }
}

void AdvanceFrameClocks() {
  MainWindowState& w = MainWindow;
  int elapsed = static_cast<std::int32_t>(w.pacingNow - w.lastFrameBoundary);
  const int level = w.cpuLoadLevel;
  if (level >= 1 && level <= kCpuLoadLevelMax) {
    elapsed = ThrottleFrame(level, elapsed);
  } else {
    w.ringIndex = 0;
    w.ringFull = 0;
    w.lastFrameLevel = -1;
    w.lastFrameBoundary = w.pacingNow;
  }

  w.waitClockPrevious = WaitClock;
  const std::int32_t waitStep = WaitClockStep(elapsed);
  WaitClock = WrapAdd(WaitClock, waitStep);
  WaitClockCompanion = WrapAdd(WaitClockCompanion, waitStep);

  w.animClockPrevious = AnimClock;
  if (ClockAdvanceValid != 0) {
    const std::int32_t animStep = AnimClockStep(elapsed);
    AnimClock = WrapAdd(AnimClock, animStep);
    AnimClockCompanion = WrapAdd(AnimClockCompanion, animStep);
  }

  ClockAdvanceValid = 1;
  w.waitClockMultiplier = w.waitClockDivisor = 0;
  w.animClockMultiplier = w.animClockDivisor = 0;
  if (w.clockOverride < 0) {
    ++w.clockOverride;
  } else if (w.clockOverride > 0) {
    w.clockOverride = -10;
  }
}

void MapMouseToGame() {
  MainWindowState& w = MainWindow;
  platform::Point cursor;
  if (IsGameWindowActive() != 0) cursor = platform::GetCursorPosition();
  w.clientX = cursor.x;
  w.clientY = cursor.y;
  w.gameMouseX = cursor.x - w.pictureLeft;
  w.gameMouseY = cursor.y - w.pictureTop;
  if (w.pictureUnscaled == 0 && w.pictureWidth > 0 && w.pictureHeight > 0) {
    w.gameMouseX = static_cast<int>(std::int64_t{w.screenWidth} * w.gameMouseX / w.pictureWidth);
    w.gameMouseY = static_cast<int>(std::int64_t{w.screenHeight} * w.gameMouseY / w.pictureHeight);
  }
}

}  // namespace sf
