/*
 * Checks that changes to image banks set the marks in BankViewerState, and that this happens only
 * while the bank window is open and debug mode is on.
 */
#include "debugger/bank_viewer.h"

#include <gtest/gtest.h>

#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "debugger/debug_window.h"
#include "graphics/image_banks.h"
#include "shell/engine_hooks.h"

namespace sf {
namespace {

// Bank changes reach the bank window through the hook that start-up installs.
class BankViewerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallEngineHooks();
    // The marks are global, so they are cleared before each test; one left over would look like a
    // new change.
    BankViewerState = {};
    DebugModeFlag = 1;
    DebugWindowTable[kDebugWindowSlotBanks] = 1;
  }
  void TearDown() override {
    BankFreeAll(1);
    DebugWindowTable[kDebugWindowSlotBanks] = 0;
    DebugModeFlag = 0;
    ResetImageBankHooks();
    ResetDebugMsgHooks();
  }
};

TEST_F(BankViewerTest, BankChangesMarkBanksZeroToSixteen) {
  BankEnsureSize(3, 4, 4);
  BankFree(16);
  // Bank 17 is the first past the marked range, and changing it must leave the mark of bank 0
  // alone.
  BankEnsureSize(17, 4, 4);
  EXPECT_EQ(BankViewerState.changed[3], 1);
  EXPECT_EQ(BankViewerState.changed[16], 1);
  EXPECT_EQ(BankViewerState.changed[0], 0);
}

TEST_F(BankViewerTest, NothingIsMarkedWithTheWindowClosedOrOutsideDebugMode) {
  DebugWindowTable[kDebugWindowSlotBanks] = 0;
  // Each of the two calls lacks just one condition, first the open window, then debug mode.
  NoteDebugBankChange(2);
  DebugWindowTable[kDebugWindowSlotBanks] = 1;
  DebugModeFlag = 0;
  NoteDebugBankChange(2);
  EXPECT_EQ(BankViewerState.changed[2], 0);
}

}  // namespace
}  // namespace sf
