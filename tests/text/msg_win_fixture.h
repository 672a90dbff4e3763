// The message windows' test fixture: a fresh save state block and window configuration on a
// 640 x 480 screen, every window released and the memory checked at the end.
#pragma once

#include <gtest/gtest.h>

#include "base/debug_mode.h"
#include "base/memory.h"
#include "base/system_save_record.h"
#include "config/gameexe_config.h"
#include "interpreter/saves/save_state_block.h"
#include "text/msg_win_hooks.h"
#include "text/msg_windows.h"

namespace sf::test {

class MsgWinFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    MemStartUp();
    ClearSaveStateBlock(LiveStateBlock);
    GameexeResetWindows(640, 480);
    Gameexe.early.screenWidth = 640;
    Gameexe.early.screenHeight = 480;
    SystemSave.windowFrameType = 0;
    SystemSave.shownSwitches[3] = 1;
    VoiceOnlyHideText = 0;
    MsgWinOpenWait = 0;
    MsgWinHiddenFlag = 0;
    DebugModeFlag = 0;
    ResetMsgWinHooks();
  }
  void TearDown() override {
    FreeAllMsgWins();
    GameexeResetWindows(640, 480);
    Gameexe.early.screenWidth = 640;
    Gameexe.early.screenHeight = 480;
    ClearSaveStateBlock(LiveStateBlock);
    DebugModeFlag = 0;
    MemReportLeaks();
  }
  static void InitAll() {
    for (int window = 0; window < kMsgWinCount; ++window) InitMsgWin(window);
  }
  static MsgWinSettings& Settings(int window) { return Gameexe.windows.msgWin[window]; }
};

}  // namespace sf::test
