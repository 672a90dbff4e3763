// A whole headless run of the demo game as the build lays it out beside the program, with the
// scene pack compiled from its source: in debug mode its start scene runs, calls its subroutine
// and counts in its loop, and reports nothing to the debug log.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/debug_log.h"
#include "interpreter/proc_state.h"
#include "interpreter/save_state_block.h"
#include "shell/whole_run.h"
#include "support/game_folder.h"
#include "support/virtual_clock.h"

namespace sf {
namespace {

// "#SEEN_START" of the demo's Gameexe.ini.
constexpr int kDemoStartScene = 1;

// What the game held when the shutdown began, before its records are released.
struct AtShutdown {
  int scene = -1;
  int procState = -1;
  int seconds = -1;
  int calls = -1;
  std::string subtitle;
  std::vector<std::string> messages;
} seen;

void RecordAtShutdown(const char* step) {
  if (std::strcmp(step, "ReleaseVoiceCaches") != 0) return;
  seen.scene = LiveStateBlock.interpContext.scene;
  seen.procState = CurrentProcState();
  seen.seconds = LiveStateBlock.localVars.intBanks[0][0];
  seen.calls = LiveStateBlock.localVars.intBanks[0][1];
  seen.subtitle = LiveStateBlock.gameSubtitle;
  // The start-up report's notes come before the scene starts; what the scene's run reports is
  // tagged with its scene.
  for (int i = 0; i < DebugMsgRing.count; ++i) {
    const DebugMsgEntry& entry = DebugMsgRing.entries[i];
    if (entry.scene != kDemoStartScene) continue;
    seen.messages.push_back("line " + std::to_string(entry.line) + ": " + entry.message.Text() +
                            " / " + entry.comment.Text());
  }
}

TEST(DemoRun, TheStartSceneRunsItsLoopAndReportsNothing) {
  test::GameFolder game;
  for (const char* file : {"Gameexe.ini", "Seen.txt"}) {
    std::filesystem::copy_file(std::filesystem::path(SUNFABLE_DEMO_DIR) / file, game.PathOf(file));
  }
  seen = {};
  // The clock moves with every read, so that the demo's one-second waits end.
  test::VirtualClock clock;
  clock.StepPerRead(5);
  EXPECT_EQ(test::RunWholeProgram(game, 400, RecordAtShutdown, "/DEBUGON"), 0);

  EXPECT_EQ(seen.scene, kDemoStartScene);
  EXPECT_EQ(seen.subtitle, "- the start scene runs");
  // The run ends in one of the waits, or in the frame between two of them.
  EXPECT_TRUE(seen.procState == kProcTimeWait || seen.procState == kProcEvent) << seen.procState;
  // The loop came round: each pass calls the subroutine, which waits, then counts a second.
  EXPECT_GE(seen.calls, 2);
  EXPECT_EQ(seen.seconds, seen.calls - 1);
  EXPECT_EQ(seen.messages, std::vector<std::string>{});

  test::EndWholeRuns();
}

}  // namespace
}  // namespace sf
