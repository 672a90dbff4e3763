// A shell test on the headless back end and the virtual clock, with the shell's globals reset
// to a running 640 x 480 game in an exact window.
#pragma once

#include <gtest/gtest.h>

#include "base/maths.h"
#include "base/memory.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/saves/save_state_block.h"
#include "shell/frame_driver.h"
#include "shell/presentation.h"
#include "shell/shell_records.h"
#include "shell/startup.h"
#include "shell/startup_init.h"
#include "shell/system_frame_step.h"
#include "support/headless_session.h"
#include "support/virtual_clock.h"

namespace sf::test {

class ShellTest : public ::testing::Test {
 protected:
  ShellTest() : clock_(1000) {
    ResetShellRecords();
    MarkMainWindowRunning();
    StartClocks();
    WaitClock = AnimClock = 0;
    FrameClocks.waitClockPrevious = FrameClocks.animClockPrevious = 0;
    DebugModeFlag = 0;
    LiveStateBlock.mouseCursorShown = 1;
    // No interpreter state left by an earlier test: a wait state would make frames rest.
    SetProcState(kProcNone, nullptr);
    // The shell's frames run here without starting a game.
    GameStarted = 1;
    // A memory error latched by an earlier test would show its box in this one.
    char text[kMemErrorTextSize];
    char caption[kMemErrorCaptionSize];
    MemTakeError(text, caption);
  }
  ~ShellTest() override {
    GameStarted = 0;
    if (RedrawRectList.block.handle != 0) MemFree(RedrawRectList.block);
    RedrawRectList = {};
    ResetShellRecords();
    PaintMainWindow();  // forgets what waits for a paint; nothing is shown without pixels
    DebugModeFlag = 0;
  }

  HeadlessSession session_;
  VirtualClock clock_;
};

}  // namespace sf::test
