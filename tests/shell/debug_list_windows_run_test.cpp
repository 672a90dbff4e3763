// A whole headless run of the demo in debug mode: the window menu's sound item opens the sound
// window, which follows the demo's music.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "debugger/debug_host.h"
#include "debugger/debug_window.h"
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
constexpr char kScript[] = "100 bar 10006\n";
constexpr int kPolls = 200;

struct Seen {
  bool open = false;
  std::vector<std::string> bgmRow;
} seen;
bool scheduled = false;

void Observe(const char* step) {
  if (!scheduled) {
    test::ScheduleInputScript(kScript);
    scheduled = true;
  }
  if (std::string(step) != "ReleaseVoiceCaches") return;
  seen.open = DebugWindowTable[kSoundSlot] != 0;
  if (const platform::ListViewData* list = DebugWindowList(kSoundSlot, kDebugListId)) {
    if (!list->rows.empty()) seen.bgmRow = list->rows.front();
  }
}

TEST(DebugListWindowsRun, TheSoundWindowShowsTheDemoMusicLooping) {
  test::GameFolder game;
  test::CopyDemoGame(game);
  seen = {};
  scheduled = false;
  test::VirtualClock clock;
  clock.StepPerRead(5);
  EXPECT_EQ(test::RunWholeProgram(game, kPolls, Observe, "/DEBUGON"), 0);
  clock.StepPerRead(0);
  test::EndWholeRuns();

  ASSERT_TRUE(seen.open);
  ASSERT_GE(seen.bgmRow.size(), 2u);
  EXPECT_EQ(platform::SjisToUtf8(seen.bgmRow[0]), "ＢＧＭ");
  EXPECT_EQ(platform::SjisToUtf8(seen.bgmRow[1]), "ループ ： walk ( DirectSound )");
}

}  // namespace
}  // namespace sf
