// Whole runs of the program on a game folder: start-up, frames, the player's close and the
// ordered shutdown; and a game whose start scene, from a scene pack built here, sets a variable,
// calls a subroutine that sets another and returns, and ends in a long time wait.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/debug_mode.h"
#include "base/memory.h"
#include "base/system_save_record.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/flow/run_script.h"
#include "interpreter/saves/save_state_block.h"
#include "platform/headless/headless.h"
#include "platform/process.h"
#include "platform/window.h"
#include "shell/startup.h"
#include "shell/startup_init.h"
#include "shell/whole_run.h"
#include "support/game_folder.h"
#include "support/scene_builder.h"
#include "support/seen_files.h"

namespace sf {
namespace {

std::vector<std::string> steps;
void RecordStep(const char* step) { steps.push_back(step); }

// The steps from first up to and including last, from the first occurrence of first.
std::vector<std::string> StepsBetween(const std::string& first, const std::string& last) {
  auto begin = std::find(steps.begin(), steps.end(), first);
  auto end = std::find(begin, steps.end(), last);
  if (end != steps.end()) ++end;
  return {begin, end};
}

// Runs the program headless on the game folder until the player closes it after polls polls.
class WholeRun : public ::testing::Test {
 protected:
  void Run(const test::GameFolder& game, int polls) {
    steps.clear();
    EXPECT_EQ(test::RunWholeProgram(game, polls, RecordStep), 0);
  }
  void TearDown() override { test::EndWholeRuns(); }
};

TEST_F(WholeRun, ScriptedCloseEndsARunInOrderWithoutLeaks) {
  test::GameFolder game({"#MEMORY=1", "#SEEN_TEXT_CURENT=0"});
  test::AddWaitingScene(game);
  Run(game, 3);

  EXPECT_EQ(platform::headless::PollCount(), 4);
  EXPECT_EQ(DebugModeFlag, 1);
  // The close question is the only box: the leak report found every block freed.
  const auto& boxes = platform::headless::MessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].kind, platform::MessageBoxKind::kYesNo);
  ASSERT_GE(steps.size(), 2u);
  EXPECT_EQ(steps.front(), "ResetGraphicsCaches");
  EXPECT_EQ(steps.back(), "ShutdownDone");
  // The game system is initialised once, on the first frame, and released once, at the end (the
  // release order is checked with the shutdown steps).
  const std::vector<std::string> init = {
      "DrawingTarget", "SceneLocations",    "ProcStates",       "InterpContext",  "ReadFlags",
      "GlobalNames",   "GlobalVars",        "ErrorLatches",     "ResetGameState", "Subtitle",
      "LocalBanks",    "Objects",           "ImagesAndEffects", "Choices",        "CursorAreas",
      "EditBoxes",     "TimersAndCounters", "ScreenEffects",    "Sound",          "GrpStack",
      "Banks",         "CursorDraw",        "Windows",          "MenuBar",        "InitReport"};
  EXPECT_EQ(StepsBetween("DrawingTarget", "InitReport"), init);
  EXPECT_EQ(std::count(steps.begin(), steps.end(), "DrawingTarget"), 1);
  EXPECT_EQ(std::count(steps.begin(), steps.end(), "SeenPackIndex"), 1);
  EXPECT_EQ(AppStart.shutdownDone, 1);
  EXPECT_FALSE(platform::MainWindowExists());
  // The frame buffer, made while tracking was off, was really freed and no free was refused.
  EXPECT_EQ(FrameBuffer.block.handle, 0u);
  char text[kMemErrorTextSize];
  char caption[kMemErrorCaptionSize];
  EXPECT_EQ(MemTakeError(text, caption), 0) << text;
}

TEST_F(WholeRun, TheStartSceneRunsItsSubroutineAndWaits) {
  test::GameFolder game({"#MEMORY=1", "#SEEN_START=7"});
  const std::string start = test::SetA(0, 7) + test::Cmd8(0, 6, 5, 0, 0);  // gosub
  // A key wait: a time wait would rest to its end, debug mode or not.
  const std::string wait = test::Cmd8(1, 4, 106, 0, 0);
  const int sub = static_cast<int>(start.size() + 4 + wait.size());
  const std::string code =
      start + test::Target(sub) + wait + test::SetA(1, 9) + test::Cmd8(0, 6, 10, 0, 0);
  game.AddFile(
      "SEEN.TXT",
      test::SeenPackWriter().Add(7, test::SeenFileBuilder().Bytecode(code).Build()).Build());
  Run(game, 4);

  EXPECT_EQ(LiveStateBlock.interpContext.scene, 7);
  EXPECT_EQ(LiveStateBlock.localVars.intBanks[0][0], 7);
  EXPECT_EQ(LiveStateBlock.localVars.intBanks[0][1], 9);
  EXPECT_EQ(CurrentProcState(), kProcDontJumpTimeWaitKey);
}

// A box nobody answers does not hold the program: an end request (SIGTERM) while it waits closes
// it with the answer that loses nothing, and the ordered shutdown runs.
void LeaveTheCloseQuestionUnanswered(const char* step) {
  RecordStep(step);
  if (std::strcmp(step, "CreateFrameBuffer") == 0) {
    platform::headless::LeaveNextMessageBoxUnanswered([] { std::raise(SIGTERM); });
  }
}

TEST_F(WholeRun, AnEndRequestWhileABoxWaitsClosesItAndEndsInOrder) {
  test::GameFolder game({"#SEEN_START=1"});
  test::AddWaitingScene(game);
  steps.clear();
  EXPECT_EQ(test::RunWholeProgram(game, 3, LeaveTheCloseQuestionUnanswered), 0);
  const auto& boxes = platform::headless::MessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].kind, platform::MessageBoxKind::kYesNo);
  EXPECT_TRUE(platform::headless::UiScriptErrors().empty());
  EXPECT_EQ(steps.back(), "ShutdownDone");
  EXPECT_EQ(AppStart.shutdownDone, 1);
  EXPECT_FALSE(platform::EndSignalPending());
}

TEST_F(WholeRun, AScenarioThatEndsTheGameEndsTheProgramThroughTheLoop) {
  test::GameFolder game({"#MEMORY=1", "#SEEN_START=1"});
  const std::string quit = test::Cmd8(1, 4, 1200, 0, 0);
  const std::string wait = test::Cmd8(1, 4, 100, 1, 0) + "(" + test::Lit(600000) + ")";
  game.AddFile("SEEN.TXT",
               test::SeenPackWriter()
                   .Add(1, test::SeenFileBuilder().Bytecode(test::SetA(0, 3) + quit + wait).Build())
                   .Build());
  Run(game, 50);

  // Long before the scripted close: no close question, the scene never reached its wait.
  EXPECT_LT(platform::headless::PollCount(), 10);
  EXPECT_TRUE(platform::headless::MessageBoxes().empty());
  EXPECT_EQ(LiveStateBlock.localVars.intBanks[0][0], 3);
  EXPECT_NE(CurrentProcState(), kProcTimeWait);
  EXPECT_EQ(steps.back(), "ShutdownDone");
  QuitRequestFlag = 0;  // the quit's stop of the interpreter outlives the run in this process
}

TEST_F(WholeRun, SettingsTheScenarioChangesAreInTheSystemSaveWrittenAtTheEnd) {
  test::GameFolder game({"#MEMORY=1", "#SEEN_START=1"});
  game.AddFolder("SAVEDATA");
  const auto set = [](int opcode, int value) {
    return test::Cmd8(1, 4, opcode, 1, 0) + test::ParamList({test::Lit(value)});
  };
  // Message speed, the sound effects' volume, the skip-unread switch, the auto mode's time per
  // character (quantised) and the voice speed.
  const std::string settings =
      set(2223, 55) + set(2231, 77) + set(2060, 1) + set(2251, 75) + set(2284, 250);
  const std::string wait = test::Cmd8(1, 4, 106, 0, 0);  // a key wait, which outlasts the run
  game.AddFile("SEEN.TXT", test::SeenPackWriter()
                               .Add(1, test::SeenFileBuilder().Bytecode(settings + wait).Build())
                               .Build());
  Run(game, 10);
  ASSERT_EQ(CurrentProcState(), kProcDontJumpTimeWaitKey);

  // The program runs as "game.exe", so its system save is "GAME.sav".
  std::ifstream file(game.PathOf("SAVEDATA/GAME.sav"), std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(file), {}};
  ASSERT_EQ(bytes.size(), sizeof(SystemSaveRecord));
  SystemSaveRecord saved;
  std::memcpy(&saved, bytes.data(), sizeof saved);
  EXPECT_EQ(saved.screen.messageSpeed, 55);
  EXPECT_EQ(saved.soundVolumes[1], 77);
  EXPECT_EQ(saved.skipUnread, 1);
  EXPECT_EQ(saved.autoModeCharTime, 70);
  EXPECT_EQ(saved.voiceSpeed, 250);
}

TEST_F(WholeRun, ScaledWindowModesFitByTheDesktopsSize) {
  // An 800 x 600 screen on the 1920 x 1080 desktop: one and a half times fits, twice does not.
  test::GameFolder game({"#MEMORY=1", "#SEEN_START=1", "#SCREENSIZE_MOD=1"});
  std::string code;
  for (const int mode : {5, 4}) {
    code += test::Cmd8(1, 4, 2700, 1, 0) + test::ParamList({test::Lit(mode)}) +
            test::Assign(test::Var(test::kBankA, test::Lit(mode)), test::op::kSet,
                         test::Var(test::kBankRegister));
  }
  const std::string wait = test::Cmd8(1, 4, 100, 1, 0) + "(" + test::Lit(600000) + ")";
  game.AddFile(
      "SEEN.TXT",
      test::SeenPackWriter().Add(1, test::SeenFileBuilder().Bytecode(code + wait).Build()).Build());
  Run(game, 4);

  EXPECT_EQ(LiveStateBlock.localVars.intBanks[0][5], 0);
  EXPECT_EQ(LiveStateBlock.localVars.intBanks[0][4], 1);
}

}  // namespace
}  // namespace sf
