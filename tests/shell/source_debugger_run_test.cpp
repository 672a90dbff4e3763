// A whole headless run in debug mode: F3 opens the source debugger and breaks, the interpreter is
// held at the next line, and a press of Next in the window lets exactly one line run.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "debugger/host/debug_window.h"
#include "debugger/source/source_debugger.h"
#include "platform/headless/headless.h"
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
  scheduled = false;
  VirtualClock clock;
  clock.StepPerRead(5);
  EXPECT_EQ(RunWholeProgram(game, kPolls, Observe, "/DEBUGON"), 0);
  clock.StepPerRead(0);
  EndWholeRuns();

  ASSERT_TRUE(seen.open);
  // Held at line 2, let go once, held at line 3 until the close ended Break.
  EXPECT_EQ(seen.shown, (SourcePosition{1, 3}));
  EXPECT_EQ(seen.breakRequested, 0);
}

}  // namespace
}  // namespace sf
