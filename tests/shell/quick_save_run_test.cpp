// Whole headless runs in debug mode with the quick save/load window: a quick save and a quick load
// of it bring back the saved variable, and a save switch turned off stays off in the next run.
#include <gtest/gtest.h>

#include <string>

#include "debugger/host/debug_host.h"
#include "debugger/host/debug_window.h"
#include "interpreter/vars/int_var_banks.h"
#include "platform/ui.h"
#include "support/game_folder.h"
#include "support/save_file_reader.h"
#include "support/scene_builder.h"
#include "support/seen_files.h"
#include "whole_run.h"

namespace sf {
namespace {

using test::Lit;

constexpr int kQuickSlot = 30;
constexpr int kSaveButton2 = 20317;

// The window opened from the menu bar; slot 2's switch off, slot 0 saved, then loaded.
constexpr char kScript[] =
    "20 bar 10020\n"
    "25 tool 30 20322 press\n"
    "25 tool 30 20315 press\n"
    "30 tool 30 20310 press\n";

struct Seen {
  int a0 = -1;
  bool open = false;
  bool saveButton2 = true;
} seen;

void RecordAtShutdown() {
  seen.a0 = LiveLocalVars().intBanks[0][0];
  seen.open = DebugWindowTable[kQuickSlot] != 0;
  if (const platform::DialogSpec* spec = DebugWindowSpec(kQuickSlot)) {
    if (const platform::DialogControl* button = platform::FindDialogControl(*spec, kSaveButton2)) {
      seen.saveButton2 = button->enabled;
    }
  }
}

void RunWithWindow(test::GameFolder& game, const char* script) {
  seen = {};
  test::RunScriptedGame(game, script, {}, 60, RecordAtShutdown, "/DEBUGON");
}

TEST(QuickSaveRun, AQuickLoadBringsBackTheQuickSaveAndASwitchStaysOffInTheNextRun) {
  // A0 = 42 at the save point; the first pass (G0 still 0) then sets A0 = 7 and waits. After the
  // load the scene goes on from its save point with G0 = 1, which the load leaves alone.
  const std::string head = test::SetA(0, 42) + test::Cmd8(1, 4, 3500, 0, 0);
  const std::string firstPassTest = test::Cmd8(0, 6, 2, 0, 0) + "(" +
                                    test::Var(test::kBankG, Lit(0)) + test::Op(test::op::kEq) +
                                    Lit(0) + ")";
  const std::string firstPass =
      test::Assign(test::Var(test::kBankG, Lit(0)), test::op::kSet, Lit(1)) + test::SetA(0, 7);
  const int wait = static_cast<int>(head.size() + firstPassTest.size() + 4 + firstPass.size());
  const std::string scene =
      head + firstPassTest + test::Target(wait) + firstPass + test::Cmd8(1, 4, 106, 0, 0);
  test::GameFolder game({"#CAPTION=\"QUICK\"", "#SEEN_START=1"});
  game.AddFile(
      "SEEN.TXT",
      test::SeenPackWriter().Add(1, test::SeenFileBuilder().Bytecode(scene).Build()).Build());

  RunWithWindow(game, kScript);
  test::SaveFileContents saved;
  ASSERT_EQ(test::ReadSaveFile(game.PathOf("SAVEDATA/save000.sav"), "QUICK", &saved), "");
  EXPECT_EQ(saved.IntVar(0, 0), 42);
  EXPECT_EQ(seen.a0, 42);
  ASSERT_TRUE(seen.open);
  EXPECT_FALSE(seen.saveButton2);

  // The window left open comes back by itself, its switch as it was left.
  RunWithWindow(game, "");
  ASSERT_TRUE(seen.open);
  EXPECT_FALSE(seen.saveButton2);
}

}  // namespace
}  // namespace sf
