// Whole headless runs of the demo in debug mode: the window menu's items open the sound window,
// which follows the demo's music, the graphics stack window, which lists its BG commands, and
// the game information window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "debugger/host/debug_host.h"
#include "debugger/host/debug_window.h"
#include "platform/headless/headless.h"
#include "platform/text_encoding.h"
#include "platform/ui.h"
#include "support/game_folder.h"
#include "support/headless_session.h"
#include "support/virtual_clock.h"
#include "whole_run.h"

namespace sf {
namespace {

constexpr int kSoundSlot = 16;
constexpr int kGrpStackSlot = 14;
constexpr int kGameInfoSlot = 13;
constexpr int kPolls = 200;

// Filled by Observe and read by the tests once the run is over. The list texts stay in the
// engine's Shift-JIS, so the expectations convert them before comparing with UTF-8 literals.
struct Seen {
  bool open = false;
  std::vector<std::string> bgmRow;
  std::vector<std::string> commands;  // column 1 of the graphics stack window's rows
  std::vector<std::string> gameInfo;  // column 1 of the game information window's rows
} seen;
bool scheduled = false;
const char* script = "";

// The first call, whatever its step, schedules the input script. All else waits for
// "ReleaseVoiceCaches" at shutdown, when the windows can still be read.
void Observe(const char* step) {
  if (!scheduled) {
    test::ScheduleInputScript(script);
    scheduled = true;
  }
  if (std::string(step) != "ReleaseVoiceCaches") return;
  // True if any one of the three slots is filled, so it doesn't tell which window opened; the list
  // contents checked by each test do.
  seen.open = DebugWindowTable[kSoundSlot] != 0 || DebugWindowTable[kGrpStackSlot] != 0 ||
              DebugWindowTable[kGameInfoSlot] != 0;
  if (const platform::ListViewData* list = DebugWindowList(kSoundSlot, kDebugListId)) {
    if (!list->rows.empty()) seen.bgmRow = list->rows.front();
  }
  if (const platform::ListViewData* list = DebugWindowList(kGrpStackSlot, kDebugListId)) {
    seen.commands.clear();
    for (const auto& row : list->rows) {
      // Rows with a missing or empty column 1 are left out, so back() is the last command that has
      // a text.
      if (row.size() > 1 && !row[1].empty()) seen.commands.push_back(row[1]);
    }
  }
  if (const platform::ListViewData* list = DebugWindowList(kGameInfoSlot, kDebugListId)) {
    seen.gameInfo.clear();
    // Unlike the command list, a short row still adds an empty string here. This keeps indices
    // equal to row numbers, which the checks on rows 2, 34 and 43 need.
    for (const auto& row : list->rows) seen.gameInfo.push_back(row.size() > 1 ? row[1] : "");
  }
}

void RunDemo(const char* input) {
  test::GameFolder game;
  test::CopyDemoGame(game);
  // These globals outlive a run. Without the reset, scheduled would stay true and the next test's
  // script would never be scheduled.
  seen = {};
  scheduled = false;
  script = input;
  test::VirtualClock clock;
  clock.StepPerRead(5);
  EXPECT_EQ(test::RunWholeProgram(game, kPolls, Observe, "/DEBUGON"), 0);
  clock.StepPerRead(0);
  test::EndWholeRuns();
}

TEST(DebugListWindowsRun, TheSoundWindowShowsTheDemoMusicLooping) {
  RunDemo("100 bar 10006\n");
  ASSERT_TRUE(seen.open);
  ASSERT_GE(seen.bgmRow.size(), 2u);
  EXPECT_EQ(platform::SjisToUtf8(seen.bgmRow[0]), "ＢＧＭ");
  EXPECT_EQ(platform::SjisToUtf8(seen.bgmRow[1]), "ループ ： walk ( DirectSound )");
}

TEST(DebugListWindowsRun, TheGraphicsStackWindowListsTheDemosBackground) {
  RunDemo("100 bar 10004\n");
  ASSERT_TRUE(seen.open);
  ASSERT_FALSE(seen.commands.empty());
  EXPECT_EQ(seen.commands.back(), "BG");
}

TEST(DebugListWindowsRun, TheGameInformationWindowFollowsTheDemo) {
  RunDemo("100 bar 10003\n");
  ASSERT_TRUE(seen.open);
  ASSERT_EQ(seen.gameInfo.size(), 46u);
  EXPECT_EQ(seen.gameInfo[2].substr(0, 4), "Seen");
  EXPECT_EQ(platform::SjisToUtf8(seen.gameInfo[34]),
            "walk　（※同じ曲名でのMPLAY命令は無視します）");
  EXPECT_EQ(platform::SjisToUtf8(seen.gameInfo[43]), "未確保");
}

}  // namespace
}  // namespace sf
