// A whole headless run in debug mode: F3 opens the source debugger and breaks, the interpreter is
// held at the next line, and a press of Next in the window lets exactly one line run; the host's
// title follows the line.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "base/system_save_record.h"
#include "debugger/host/debug_window.h"
#include "debugger/source/source_debugger.h"
#include "debugger/source/source_view.h"
#include "interpreter/saves/save_state_block.h"
#include "platform/headless/headless.h"
#include "platform/tool_ui.h"
#include "support/game_folder.h"
#include "support/headless_session.h"
#include "support/scene_builder.h"
#include "support/seen_files.h"
#include "support/virtual_clock.h"
#include "whole_run.h"

namespace sf {
namespace {

// F3 (VK 0x72) during the first line's wait, Next once while line 2 is held.
constexpr char kScript[] =
    "2 key 0x72\n"
    "150 tool 31 20437 press\n";
constexpr int kPolls = 250;

struct Seen {
  bool open = false;
  SourcePosition shown;
  int breakRequested = 0;
  std::string gameTitle;
  std::string hostTitle;
} seen;
bool scheduled = false;

void Observe(const char* step) {
  if (!scheduled) {
    test::ScheduleInputScript(kScript);
    scheduled = true;
  }
  if (std::strcmp(step, "ReleaseVoiceCaches") != 0) return;
  seen.open = DebugWindowTable[kDebugWindowSlotSource] != 0;
  seen.shown = SourceDebuggerState.shown;
  seen.breakRequested = SourceDebuggerBreakRequested;
  seen.gameTitle = platform::headless::Window().titleSjis;
  seen.hostTitle = platform::headless::ToolHost().titleSjis;
}

// A whole run in debug mode, the virtual clock moving 5 ms a read; the observer schedules its
// input.
void RunInDebugMode(const test::GameFolder& game, int polls, ShellStepObserver observer) {
  scheduled = false;
  test::VirtualClock clock;
  clock.StepPerRead(5);
  EXPECT_EQ(test::RunWholeProgram(game, polls, observer, "/DEBUGON"), 0);
  clock.StepPerRead(0);
  test::EndWholeRuns();
}

TEST(SourceDebuggerRun, F3BreaksAndNextInTheWindowStepsOneLine) {
  using namespace test;
  const std::string wait = Cmd8(1, 4, 100, 1, 0) + "(" + Lit(300) + ")";
  const std::string forever = Cmd8(1, 4, 100, 1, 0) + "(" + Lit(600000) + ")";
  const std::string scene = Line(1) + wait + Line(2) + SetA(0, 1) + Line(3) + SetA(1, 1) + Line(4) +
                            SetA(2, 1) + Line(5) + forever;
  GameFolder game({"#CAPTION=\"SOURCE\"", "#SEEN_START=1"});
  game.AddFile("SEEN.TXT",
               SeenPackWriter().Add(1, SeenFileBuilder().Bytecode(scene).Build()).Build());
  seen = {};
  RunInDebugMode(game, kPolls, Observe);

  ASSERT_TRUE(seen.open);
  // Held at line 2, let go once, held at line 3 until the close ended Break.
  EXPECT_EQ(seen.shown, (SourcePosition{1, 3}));
  EXPECT_EQ(seen.breakRequested, 0);
  // The host's title names the line that runs, as the game's does.
  EXPECT_NE(seen.gameTitle.find("Seen0001(00005)"), std::string::npos) << seen.gameTitle;
  EXPECT_EQ(seen.hostTitle, seen.gameTitle + platform::kToolHostTitleMark);
}

// The demo carries its scenes' sources as the build made them: F3 at the first page finds them
// without asking for a folder and shows the running line marked in its text; the developer's
// empty folder setting stays empty.
struct DemoSeen {
  bool sourceRead = false;
  bool grey = true;
  SourcePosition running;
  SourcePosition painted;
  std::string runningText;  // the source's line at the running line
  std::string storedFolder;
} demoSeen;

void ObserveDemo(const char* step) {
  if (!scheduled) {
    test::ScheduleInputScript("150 key 0x72\n");
    scheduled = true;
  }
  if (std::strcmp(step, "ReleaseVoiceCaches") != 0) return;
  demoSeen.running = {LiveStateBlock.interpContext.scene, LiveStateBlock.interpContext.line};
  demoSeen.painted = SourceView.paintedCurrent;
  demoSeen.grey = SourceView.greyShown != 0;
  demoSeen.storedFolder = SystemSave.debugPaths[kDebugPathOrg];
  for (const SourceFileCacheEntry& entry : SourceFileCache) {
    if (entry.scene != 1 || entry.text.data == nullptr) continue;
    demoSeen.sourceRead = true;
    const int at = demoSeen.running.line - entry.firstLine;
    if (at >= 0 && at < entry.textLines) {
      const auto* starts = entry.lineStarts.As<const std::int32_t>();
      demoSeen.runningText.assign(entry.text.As<const char>() + starts[at],
                                  entry.text.As<const char>() + starts[at + 1]);
    }
  }
}

TEST(SourceDebuggerRun, TheDemosSourceIsFoundAndShowsTheRunningLine) {
  test::GameFolder game;
  test::CopyDemoGame(game);
  demoSeen = {};
  RunInDebugMode(game, 250, ObserveDemo);

  ASSERT_TRUE(demoSeen.sourceRead);
  EXPECT_EQ(demoSeen.storedFolder, "");
  EXPECT_FALSE(demoSeen.grey);
  EXPECT_EQ(demoSeen.running.scene, 1);
  EXPECT_EQ(demoSeen.painted, demoSeen.running);
  // The line is a statement of the demo's scene source, not a comment or a blank line.
  const std::size_t first = demoSeen.runningText.find_first_not_of(" ");
  ASSERT_NE(first, std::string::npos);
  EXPECT_NE(demoSeen.runningText[first], '#') << demoSeen.runningText;
  EXPECT_NE(demoSeen.runningText[first], '\r') << demoSeen.runningText;
}

}  // namespace
}  // namespace sf
