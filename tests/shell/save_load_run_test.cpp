// Whole runs of the program: a game saved by its scenario in one run is loaded by the scenario of
// the next; a scenario that loads its own save sees the saved variables, which its next save
// shows to a reader outside the engine.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/memory.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/saves/save_files.h"
#include "interpreter/saves/save_state_block.h"
#include "platform/clock.h"
#include "platform/headless/headless.h"
#include "shell/startup.h"
#include "shell/whole_run.h"
#include "support/game_folder.h"
#include "support/program_run.h"
#include "support/save_file_reader.h"
#include "support/scene_builder.h"
#include "support/seen_files.h"
#include "support/virtual_clock.h"

namespace sf {
namespace {

using test::Lit;
using test::SetA;

std::string Sys(int opcode, int argc, const std::string& params = "") {
  return test::Cmd8(1, 4, opcode, argc, 0) + params;
}
// A key wait without a time limit holds the scene until the program ends.
const std::string kHold = Sys(106, 0);

// What the interpreter held when the shutdown began.
struct Seen {
  int scene = -1;
  int offset = -1;
  int a0 = -1;
  int a5 = -1;
  int a7 = -1;
  int procState = -1;
} seen;
void RecordAtShutdown(const char* step) {
  if (std::strcmp(step, "ReleaseVoiceCaches") != 0) return;
  const InterpContext& ctx = LiveStateBlock.interpContext;
  seen = {ctx.scene,
          ctx.offset,
          LiveStateBlock.localVars.intBanks[0][0],
          LiveStateBlock.localVars.intBanks[0][5],
          LiveStateBlock.localVars.intBanks[0][7],
          CurrentProcState()};
}

void RunGame(test::GameFolder& game, int startScene, int polls) {
  game.WriteGameexe({"#MEMORY=1", "#SEEN_START=" + std::to_string(startScene)});
  seen = {};
  EXPECT_EQ(test::RunWholeProgram(game, polls, RecordAtShutdown), 0);
  MemStartUp();
}

// The player's answers to the boxes of a run, given once the run has reset the back end.
std::vector<platform::MessageBoxAnswer> answers;
void AnswerBoxes(const char*) {
  for (platform::MessageBoxAnswer answer : answers)
    platform::headless::QueueMessageBoxAnswer(answer);
  answers.clear();
}

// The Yes/No boxes of the save confirmation in the last run (its default caption "セーブ確認").
int SaveBoxes() {
  int count = 0;
  for (const auto& box : platform::headless::MessageBoxes()) {
    if (box.kind == platform::MessageBoxKind::kYesNo && box.captionSjis ==
                                                            "\x83Z\x81[\x83u\x8am\x94"
                                                            "F") {
      ++count;
    }
  }
  return count;
}

std::vector<uint8_t> FileBytes(const test::GameFolder& game, const char* name) {
  std::ifstream in(game.PathOf(name), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SaveLoadRun, ASaveOverAUsedSlotAsksFirstAndANoLeavesTheSlotAsItWas) {
  // Scene 1 saves slot 1 with A0 = 1 without asking; scene 2 saves it with A0 = 2 through the
  // confirming save (3005). The system save's confirmation option is on by default.
  test::GameFolder game;
  game.AddFile(
      "SEEN.TXT",
      test::SeenPackWriter()
          .Add(1, test::SeenFileBuilder()
                      .Bytecode(SetA(0, 1) + Sys(3104, 1, test::ParamList({Lit(1)})) + kHold)
                      .Build())
          .Add(2, test::SeenFileBuilder()
                      .Bytecode(SetA(0, 2) + Sys(3005, 1, test::ParamList({Lit(1)})) + kHold)
                      .Build())
          .Build());
  auto run = [&game](int scene, platform::MessageBoxAnswer answer) {
    game.WriteGameexe({"#CAPTION=\"ASK\"", "#SEEN_START=" + std::to_string(scene)});
    answers = {answer};
    EXPECT_EQ(test::RunWholeProgram(game, 10, AnswerBoxes), 0);
    MemStartUp();
  };

  run(1, platform::MessageBoxAnswer::kYes);
  EXPECT_EQ(SaveBoxes(), 0);
  const std::vector<uint8_t> first = FileBytes(game, "SAVEDATA/save001.sav");
  ASSERT_FALSE(first.empty());

  run(2, platform::MessageBoxAnswer::kNo);
  EXPECT_EQ(SaveBoxes(), 1);
  EXPECT_EQ(FileBytes(game, "SAVEDATA/save001.sav"), first);

  run(2, platform::MessageBoxAnswer::kYes);
  EXPECT_EQ(SaveBoxes(), 1);
  test::SaveFileContents saved;
  ASSERT_EQ(test::ReadSaveFile(game.PathOf("SAVEDATA/save001.sav"), "ASK", &saved), "");
  EXPECT_EQ(saved.IntVar(0, 0), 2);
  test::EndWholeRuns();
}

TEST(SaveLoadRun, AGameSavedInOneRunIsLoadedInTheNext) {
  test::GameFolder game;
  // Scene 1 saves slot 3 with a new save point; scene 2 loads it.
  const std::string saving = SetA(0, 42) + Sys(3104, 1, test::ParamList({Lit(3)}));
  const std::string scene1 = saving + kHold;
  const std::string scene2 = SetA(5, 9) + Sys(3108, 1, test::ParamList({Lit(3)})) + kHold;
  game.AddFile("SEEN.TXT", test::SeenPackWriter()
                               .Add(1, test::SeenFileBuilder().Bytecode(scene1).Build())
                               .Add(2, test::SeenFileBuilder().Bytecode(scene2).Build())
                               .Build());

  RunGame(game, 1, 10);
  EXPECT_EQ(seen.scene, 1);
  EXPECT_EQ(seen.a0, 42);

  // The load fades out first: the clock moves with every read so that the fade ends.
  test::VirtualClock clock;
  clock.StepPerRead(5);
  RunGame(game, 2, 2000);
  clock.StepPerRead(0);
  // The saved game goes on where it saved, after its save command, with the variables it saved:
  // the scene's last command, its key wait, runs.
  EXPECT_EQ(seen.scene, 1);
  EXPECT_EQ(seen.offset, static_cast<int>(scene1.size()));
  EXPECT_EQ(seen.procState, kProcDontJumpTimeWaitKey);
  EXPECT_EQ(seen.a0, 42);
  EXPECT_EQ(seen.a5, 0);

  test::EndWholeRuns();
}

TEST(SaveLoadRun, AGameSavedWithItsInterruptCallOnRunsItAgainAfterTheLoad) {
  // Scene 1 turns on the interrupt call into scene 3, which counts its runs in A7, and saves at
  // once; scene 2 loads that save.
  const std::string countRun =
      test::Assign(test::Var(test::kBankA, Lit(7)), 20 + test::op::kAdd, Lit(1)) +
      test::Cmd8(0, 4, 303, 0, 0);
  const std::string scene1 =
      test::Cmd8(0, 4, 120, 1, 1) + test::ParamList({Lit(3)}) +
      Sys(3104, 1, test::ParamList({Lit(1)})) + kHold +
      std::string(40, ',');  // a position is found again by the 32 bytes from it
  const std::string scene2 = Sys(3108, 1, test::ParamList({Lit(1)})) + kHold;
  test::GameFolder game;
  game.AddFile("SEEN.TXT", test::SeenPackWriter()
                               .Add(1, test::SeenFileBuilder().Bytecode(scene1).Build())
                               .Add(2, test::SeenFileBuilder().Bytecode(scene2).Build())
                               .Add(3, test::SeenFileBuilder().Bytecode(countRun).Build())
                               .Build());
  RunGame(game, 1, 10);
  test::SaveFileContents saved;
  ASSERT_EQ(test::ReadSaveFile(game.PathOf("SAVEDATA/save001.sav"), "Trovanbeck", &saved), "");
  EXPECT_EQ(saved.IntVar(0, 7), 0);

  test::VirtualClock clock;
  clock.StepPerRead(5);
  RunGame(game, 2, 2000);
  clock.StepPerRead(0);
  EXPECT_EQ(seen.scene, 1);  // the loaded game
  EXPECT_GT(seen.a7, 0);
  test::EndWholeRuns();
}

std::string SetToVar(int index, int from) {
  return test::Assign(test::Var(test::kBankA, Lit(index)), test::op::kSet,
                      test::Var(test::kBankA, Lit(from)));
}

TEST(SaveLoadRun, TheProgramLoadsItsOwnSaveAndSavesWhatItSaw) {
  // Slot 1 holds A0..A2 = 42, 5, 0 and a thumbnail. The first pass then changes them and loads slot
  // 1; the global G0 (outside the saved game) tells the pass after the load, which copies what it
  // sees into A10..A13 and saves slot 2.
  const std::string head = SetA(0, 42) + SetA(1, 5) + Sys(3104, 1, test::ParamList({Lit(1)}));
  const std::string firstPassTest = test::Cmd8(0, 6, 2, 0, 0) + "(" +
                                    test::Var(test::kBankG, Lit(0)) + test::Op(test::op::kEq) +
                                    Lit(0) + ")";
  const std::string firstPass =
      test::Assign(test::Var(test::kBankG, Lit(0)), test::op::kSet, Lit(1)) + SetA(0, 7) +
      SetA(1, 6) + SetA(2, 77) + Sys(3108, 1, test::ParamList({Lit(1)})) + kHold;
  const int afterLoad = static_cast<int>(head.size() + firstPassTest.size() + 4 + firstPass.size());
  const std::string scene = head + firstPassTest + test::Target(afterLoad) + firstPass +
                            SetToVar(10, 0) + SetToVar(11, 1) + SetToVar(12, 2) +
                            test::Assign(test::Var(test::kBankA, Lit(13)), test::op::kSet,
                                         test::Var(test::kBankG, Lit(0))) +
                            Sys(3104, 1, test::ParamList({Lit(2)})) + kHold;
  test::GameFolder game({"#CAPTION=\"E2E\"", "#SEEN_START=1", "#SAVE_THUMBNAIL=1,0,0"});
  game.AddFile(
      "SEEN.TXT",
      test::SeenPackWriter().Add(1, test::SeenFileBuilder().Bytecode(scene).Build()).Build());

  // The load fades out and in; the clock moves 20 ms at every read so that both end early.
  test::ProgramRun run(game, 200, 20);
  ASSERT_EQ(run.Wait(), 0) << run.Output();

  test::SaveFileContents first;
  test::SaveFileContents second;
  ASSERT_EQ(test::ReadSaveFile(game.PathOf("SAVEDATA/save001.sav"), "E2E", &first), "")
      << run.Output();
  ASSERT_EQ(test::ReadSaveFile(game.PathOf("SAVEDATA/save002.sav"), "E2E", &second), "")
      << run.Output();
  // The screen's thumbnail at an eighth of 640 x 480 goes with each save.
  EXPECT_EQ(first.thumbnail.size(), 80u * 60u);
  EXPECT_EQ(second.thumbnail.size(), 80u * 60u);
  EXPECT_EQ(first.IntVar(0, 0), 42);
  EXPECT_EQ(first.IntVar(0, 1), 5);
  // After the load the scene saw the saved values, not the changed ones, and the global kept.
  EXPECT_EQ(second.IntVar(0, 10), 42);
  EXPECT_EQ(second.IntVar(0, 11), 5);
  EXPECT_EQ(second.IntVar(0, 12), 0);
  EXPECT_EQ(second.IntVar(0, 13), 1);
}

// Writing the slot takes 100 ms of the virtual clock (the system and global saves that follow it
// take none); an end signal arrives during the third, and the clock and poll count at that moment
// are kept.
constexpr uint32_t kSaveMs = 100;
struct {
  int saves = 0;
  int pollsAtSignal = -1;
  uint32_t timeAtSignal = 0;
} slowSaves;
void SlowSave(const char* tmpPath) {
  if (std::strstr(tmpPath, "save001") == nullptr) return;
  platform::AdvanceVirtualTime(kSaveMs);
  if (++slowSaves.saves == 3) {
    slowSaves.pollsAtSignal = platform::headless::PollCount();
    slowSaves.timeAtSignal = platform::VirtualTime();
    std::raise(SIGTERM);
  }
}

TEST(SaveLoadRun, AnEndRequestDuringALoopOfSavesIsTakenWithinAFrame) {
  // The scene saves slot 1 over and over, with no wait between the saves.
  test::GameFolder game({"#SEEN_START=1"});
  const std::string save = Sys(3104, 1, test::ParamList({Lit(1)}));
  game.AddFile("SEEN.TXT",
               test::SeenPackWriter()
                   .Add(1, test::SeenFileBuilder()
                               .Bytecode(save + test::Cmd8(0, 6, 1, 0, 0) + test::Target(0))
                               .Build())
                   .Build());
  test::VirtualClock clock;
  slowSaves = {};
  SetSafetySaveWrittenHook(SlowSave);
  // The close after 50 polls is only the test's safety net.
  EXPECT_EQ(test::RunWholeProgram(game, 50, nullptr), 0);
  SetSafetySaveWrittenHook(nullptr);
  ASSERT_EQ(slowSaves.pollsAtSignal, 1);
  // The run that held the signal ended by its one-second budget (the clock is read every few
  // steps, so within a few saves of it), and the next pass of the loop took the request and shut
  // down: no further frame ran.
  EXPECT_EQ(platform::headless::PollCount(), slowSaves.pollsAtSignal + 1);
  EXPECT_LE(platform::VirtualTime() - slowSaves.timeAtSignal, 1000u + 8 * kSaveMs);
  EXPECT_LE(slowSaves.saves, 3 + static_cast<int>((1000 + 8 * kSaveMs) / kSaveMs));
  EXPECT_EQ(AppStart.shutdownDone, 1);
  test::EndWholeRuns();
}

}  // namespace
}  // namespace sf
