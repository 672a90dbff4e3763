/*
 * Tests loading a saved state back into the running game, from a restore point in memory or a slot
 * file, with the checks on loaded states and the timed history of save points. Data goes from
 * LiveStateBlock into SavePointImage when a save point is taken, then to the choice point or a
 * file, and a load brings it back. A save point must therefore be taken before SetSelPoint or
 * SaveToSlot. These records are global, so the fixture resets them around its tests.
 */
#include "interpreter/saves/game_load.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/folders.h"
#include "base/memory.h"
#include "base/system_save_record.h"
#include "config/gameexe_config.h"
#include "interpreter/flow/far_call.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/flow/shell_hooks.h"
#include "interpreter/saves/save_files.h"
#include "interpreter/saves/save_gate.h"
#include "interpreter/saves/save_history.h"
#include "interpreter/saves/save_points.h"
#include "interpreter/vars/alloc_banks.h"
#include "interpreter/vars/global_vars.h"
#include "platform/headless/headless.h"
#include "support/save_file_reader.h"
#include "support/seen_files.h"
#include "support/virtual_clock.h"
#include "text/msg_cmd_state.h"

namespace sf {
namespace {

namespace fs = std::filesystem;

// The hooks and the restore observer append here in call order. An empty list after a load means
// that it stopped before the game system was released.
std::vector<std::string> steps;
void RecordStep(const char* step) { steps.emplace_back(step); }
void RecordRelease(int) { steps.emplace_back("release"); }
void RecordInit(int, int) { steps.emplace_back("init"); }

// MARK starts at offset 10, after the ten digits, so a restored position can be recognised by the
// text at the scene cursor.
constexpr char kSceneText[] = "0123456789MARK and the rest of the scene that follows it, long";

class GameLoadTest : public ::testing::Test {
 protected:
  // The records cleared here are global and may hold what another test left. The location table is
  // built after scenes 7 and 8 are written, and steps is emptied before the hooks go in.
  void SetUp() override {
    MemStartUp();
    ClearSaveStateBlock(LiveStateBlock);
    ClearSaveStateBlock(SavePointImage);
    ClearSaveStateBlock(ChoicePointImage);
    DebugMsgRingInit();
    InitSavePoints();
    LiveStateBlock.interpContext.loadedScene = -1;
    LiveStateBlock.savePointsEnabled = 1;
    LiveStateBlock.procState.state = kProcEvent;
    scenes_.Game().UseAsSaveFolder();
    GameexeRebuild(Gameexe.program);
    std::strcpy(Gameexe.program.caption, "Lantern Road");
    ClearSaveHeaderCache();
    platform::headless::Reset();
    scenes_.WriteData(7, test::SeenFileBuilder().Bytecode(kSceneText).Build());
    scenes_.WriteData(8, test::SeenFileBuilder().Bytecode(std::string(64, 'L')).Build());
    BuildSeenLocationTable();
    steps.clear();
    InterpreterShell.releaseGameSystem = RecordRelease;
    InterpreterShell.initGameSystem = RecordInit;
  }
  // Scene data is released while the pack index still exists. bankG[5] is zeroed by hand because
  // the global variables lie outside the state blocks that SetUp clears.
  void TearDown() override {
    SetRestoreStepObserver(nullptr);
    InterpreterShell.releaseGameSystem = nullptr;
    InterpreterShell.initGameSystem = nullptr;
    SystemSave.confirmSaveLoad = 0;
    ReleaseSceneData(LiveStateBlock.interpContext, LiveSceneRecord);
    LiveSceneRecord.stop = 0;
    FreeSeenPackIndex();
    ResetSavePointInfo();
    ResetSaveHistory();
    SaveHistoryLoadReady = 0;
    ChoicePointExists = SavePointExists = 0;
    LoadFromChoicePoint = 0;
    LiveGlobalVars.bankG[5] = 0;
    ClearSaveHeaderCache();
    GameexeRebuild(Gameexe.program);
    DebugModeFlag = 0;
    DebugMsgRingFree();
  }

  // Scene 7 runs with a save point taken at "MARK"; A[0] holds value.
  void SaveAtMark(int kind, int value) {
    InterpContext& ctx = LiveStateBlock.interpContext;
    // A second call in the same test keeps the scene already in memory. A failed ASSERT here ends
    // only this helper, not the calling test.
    if (LiveSceneRecord.block.handle == 0) {
      ASSERT_EQ(LoadSeen(ctx, LiveSceneRecord, 7, 0), 1);
    }
    ctx.scene = 7;
    ctx.offset = static_cast<int32_t>(std::string(kSceneText).find("MARK"));
    LiveStateBlock.localVars.intBanks[0][0] = value;
    TakeSavePoint(kind, nullptr);
  }
  std::string SavePath(int slot) {
    char name[16];
    SaveFileName(name, slot);
    return scenes_.Game().SavePath(name);
  }

  test::SceneFolder scenes_;
};

// With the last argument false, the load becomes the current state at once. With true, the
// fade-out is current and the load waits on the process stack with its slot number in words[0].
TEST_F(GameLoadTest, RequestLoadSetsLoadWithOrWithoutAFadeOutFirst) {
  RequestLoad(3, 1, -1, false);
  EXPECT_EQ(LiveStateBlock.procState.state, kProcLoad);
  EXPECT_EQ(LiveStateBlock.procState.params.words[0], 3);
  EXPECT_EQ(LiveStateBlock.procState.params.words[1], 1);
  EXPECT_EQ(LiveStateBlock.procStack.count, 0);

  LiveStateBlock.procState.state = kProcEvent;
  RequestLoad(4, 0, 5, true);
  EXPECT_EQ(LiveStateBlock.procState.state, kProcFadeOut);
  ASSERT_EQ(LiveStateBlock.procStack.count, 1);
  EXPECT_EQ(LiveStateBlock.procStack.states[0], kProcLoad);
  EXPECT_EQ(LiveStateBlock.procStack.params[0].words[0], 4);
}

TEST_F(GameLoadTest, ChoicePointLoadResetsRestoresWritesTheGlobalAndFadesIn) {
  SaveAtMark(static_cast<int>(SavePointKind::kChoice), 11);
  // The pending write is added after TakeSavePoint has filled SavePointImage and before
  // SetSelPoint keeps it as the choice point. Set any later, it would be absent from the image
  // that the load restores.
  SavePointImage.pendingGlobalWrite = 1;
  SavePointImage.pendingGlobalWriteIndex = 5;
  SavePointImage.pendingGlobalWriteValue = 77;
  SetSelPoint(true);
  ASSERT_EQ(ChoicePointExists, 1);
  LiveStateBlock.localVars.intBanks[0][0] = 99;
  SetRestoreStepObserver(RecordStep);

  EXPECT_EQ(LoadSaveSlotState(kRestorePointChoice, false, false, 1), 1);

  // More steps may follow, but release and init must come before the copy, or the reset would act
  // on the state just restored.
  ASSERT_GE(steps.size(), 3u);
  EXPECT_EQ(steps[0], "release");
  EXPECT_EQ(steps[1], "init");
  EXPECT_EQ(steps[2], "CopyImage");
  EXPECT_EQ(LiveStateBlock.localVars.intBanks[0][0], 11);
  EXPECT_EQ(LiveGlobalVars.bankG[5], 77);
  EXPECT_EQ(LiveStateBlock.pendingGlobalWrite, 0);  // written once, not at every later load
  EXPECT_EQ(LiveStateBlock.procState.state, kProcFadeIn);
  EXPECT_EQ(LiveStateBlock.procState.params.words[0], 1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(LiveSceneRecord.cur), 4), "MARK");
  EXPECT_EQ(LoadFromChoicePoint, 1);
}

// The load call into scene 8 becomes the current event, although the choice point lies in scene 7.
// The fade-in waits on the process stack with its argument 2 until the call is done.
TEST_F(GameLoadTest, TheLoadCallRunsBeforeTheFadeIn) {
  SaveAtMark(static_cast<int>(SavePointKind::kChoice), 1);
  SetSelPoint(true);
  Gameexe.program.loadCallMod = 1;
  Gameexe.program.loadCall = {8, 0};

  ASSERT_EQ(LoadSaveSlotState(kRestorePointChoice, false, false, 2), 1);

  EXPECT_EQ(LiveStateBlock.procState.state, kProcEvent);
  EXPECT_EQ(LiveStateBlock.interpContext.scene, 8);
  EXPECT_EQ(LiveStateBlock.interpContext.farCallType, kFarCallAfterLoad);
  ASSERT_EQ(LiveStateBlock.procStack.count, 1);
  EXPECT_EQ(LiveStateBlock.procStack.states[0], kProcFadeIn);
  EXPECT_EQ(LiveStateBlock.procStack.params[0].words[0], 2);
  EXPECT_EQ(LoadFromChoicePoint, 1);
}

TEST_F(GameLoadTest, RestorePointsThatWereNeverKeptLoadNothing) {
  LiveStateBlock.localVars.intBanks[0][0] = 5;
  EXPECT_EQ(LoadSaveSlotState(kRestorePointChoice, false, false, 0), 0);
  EXPECT_EQ(LoadSaveSlotState(kRestorePointHistory, false, false, 0), 0);
  EXPECT_TRUE(steps.empty());
  EXPECT_EQ(LiveStateBlock.localVars.intBanks[0][0], 5);
  EXPECT_EQ(LiveStateBlock.procState.state, kProcEvent);
}

// The second argument asks for a check only, the third for a confirmation. The result is 0 for a
// missing or refused file, 1 for success and 2 when the player answers no, so a caller can tell a
// declined load from a failed one.
TEST_F(GameLoadTest, SlotLoadChecksDeclinesAndRefusesDamagedOrInvalidFiles) {
  SaveAtMark(static_cast<int>(SavePointKind::kMessage), 21);
  ASSERT_EQ(SaveToSlot(1, false, false), 1);
  LiveStateBlock.localVars.intBanks[0][0] = 0;

  EXPECT_EQ(LoadSaveSlotState(2, true, false, 0), 0);  // no file
  EXPECT_EQ(LoadSaveSlotState(1, true, false, 0), 1);
  EXPECT_TRUE(steps.empty());  // a check loads nothing

  SystemSave.confirmSaveLoad = 1;
  platform::headless::QueueMessageBoxAnswer(platform::MessageBoxAnswer::kNo);
  EXPECT_EQ(LoadSaveSlotState(1, false, true, 0), 2);
  ASSERT_EQ(platform::headless::MessageBoxes().size(), 1u);
  EXPECT_EQ(platform::headless::MessageBoxes()[0].captionSjis, Gameexe.init.texts.loadTitle);
  SystemSave.confirmSaveLoad = 0;

  EXPECT_EQ(LoadSaveSlotState(1, false, false, 0), 1);
  EXPECT_EQ(LiveStateBlock.localVars.intBanks[0][0], 21);
  EXPECT_EQ(LiveStateBlock.readTextState, 1);

  // A file cut short is damaged: the box shows even when only checking.
  platform::headless::Reset();
  fs::resize_file(SavePath(1), fs::file_size(SavePath(1)) - 1);
  ClearSaveHeaderCache();
  EXPECT_EQ(LoadSaveSlotState(1, true, false, 0), 0);
  ASSERT_EQ(platform::headless::MessageBoxes().size(), 1u);
  EXPECT_EQ(platform::headless::MessageBoxes()[0].kind, platform::MessageBoxKind::kOk);

  // A well-formed file whose state could not be rebuilt is refused the same way.
  platform::headless::Reset();
  steps.clear();
  // Saving writes the image without judging it, so the bad count reaches the file. The load has to
  // reject it before the release hook runs, or the current game would be lost.
  SavePointImage.procStack.count = 40;
  ASSERT_EQ(SaveToSlot(1, false, false), 1);
  EXPECT_EQ(LoadSaveSlotState(1, false, false, 0), 0);
  EXPECT_EQ(platform::headless::MessageBoxes().size(), 1u);
  EXPECT_TRUE(steps.empty());
}

// Each case spoils one field of a block that is otherwise accepted, so a failure, printed with its
// name, points at one check.
TEST_F(GameLoadTest, LoadedStatesAreValidatedFieldByField) {
  struct Case {
    const char* name;
    void (*damage)(SaveStateBlock&);
  };
  const Case cases[] = {
      {"state", [](SaveStateBlock& b) { b.procState.state = 74; }},
      {"stack state", [](SaveStateBlock& b) { b.procStack.count = 1, b.procStack.states[0] = -1; }},
      {"depth", [](SaveStateBlock& b) { b.interpContext.depth = 65; }},
      {"window", [](SaveStateBlock& b) { b.interpContext.msgWindow = 64; }},
      {"scene", [](SaveStateBlock& b) { b.interpContext.scene = 10000; }},
      {"offset", [](SaveStateBlock& b) { b.interpContext.offset = -1; }},
      {"frame scene",
       [](SaveStateBlock& b) {
         b.interpContext.depth = 1, b.interpContext.frames[0].calleeScene = -2;
       }},
      {"graphics stack", [](SaveStateBlock& b) { b.grpStackCount = 129; }},
      {"subtitle",
       [](SaveStateBlock& b) { std::memset(b.gameSubtitle, 'x', sizeof b.gameSubtitle); }},
      {"title",
       [](SaveStateBlock& b) {
         // Filling a text field to its last byte leaves no terminator, and a later string read
         // would run past it. The subtitle and K cases do the same.
         std::memset(b.savePointInfo.title, 'x', sizeof b.savePointInfo.title);
       }},
      {"K", [](SaveStateBlock& b) { std::memset(b.bankK[15], 'x', sizeof b.bankK[15]); }},
      {"S area", [](SaveStateBlock& b) { b.packedSStrings[9999] = 'x'; }},
  };
  SaveStateBlock& image = ChoicePointImage;  // a block-sized scratch record
  ClearSaveStateBlock(image);
  image.interpContext.scene = 7;
  EXPECT_TRUE(ValidateLoadedState(image));
  for (const Case& c : cases) {
    ClearSaveStateBlock(image);
    image.interpContext.scene = 7;
    c.damage(image);
    EXPECT_FALSE(ValidateLoadedState(image)) << c.name;
  }
}

// Three entries receive five recordings, one per round of 3000 ms. Values 0, 1 and 2 fill the
// ring, then 3 and 4 replace slots 0 and 1, which leaves slot 2 both oldest and next. Reading
// three entries from there gives 2, 3, 4.
TEST(SaveHistoryTest, RecordsAtMostOneEveryThreeSecondsAndWraps) {
  test::VirtualClock clock(1000);
  AllocSaveHistory(3);
  ClearSaveStateBlock(SavePointImage);
  for (int i = 0; i < 5; ++i) {
    SavePointImage.localVars.intBanks[0][0] = i;
    PushSaveHistory(&SavePointImage);
    // A value from 100 up marks the early push, so it would show in the ring if that push were
    // recorded.
    SavePointImage.localVars.intBanks[0][0] = 100 + i;
    clock.Advance(2999);
    PushSaveHistory(&SavePointImage);  // too soon after the last recording
    clock.Advance(1);
  }
  EXPECT_EQ(SaveHistory.filled, 3);
  EXPECT_EQ(SaveHistory.wrapped, 1);
  EXPECT_EQ(SaveHistory.oldest, 2);
  EXPECT_EQ(SaveHistory.next, 2);
  for (int k = 0; k < 3; ++k) {
    const SaveHistoryEntry* entry = SaveHistoryEntryAt((SaveHistory.oldest + k) % 3);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->image.localVars.intBanks[0][0], 2 + k);
  }
  // After a reset the first save point is recorded at once.
  AllocSaveHistory(3);
  PushSaveHistory(&SavePointImage);
  EXPECT_EQ(SaveHistory.filled, 1);
  ResetSaveHistory();
  EXPECT_EQ(SaveHistoryEntryAt(0), nullptr);
}

TEST_F(GameLoadTest, TheMessageCommandsSavedValuesComeBackFromASaveFile) {
  // These values live outside LiveStateBlock. They are set before the save point is taken and
  // zeroed before the load, which shows that the file brings them back.
  MsgNoWaitHold = 1;
  MsgCmdSaved.sysBtnSetOverride = {1, 6};
  SaveAtMark(static_cast<int>(SavePointKind::kMessage), 3);
  ASSERT_EQ(SaveToSlot(1, false, false), 1);
  MsgNoWaitHold = 0;
  MsgCmdSaved.sysBtnSetOverride = {};

  test::SaveFileContents file;
  ASSERT_EQ(test::ReadSaveFile(SavePath(1), Gameexe.program.caption, &file), "");
  int32_t hold = 0;
  // Looks into the body itself, where the MsgCmdSavedState record starts at 88204. A save and a
  // load that agreed on a wrong place would pass the round trip below.
  std::memcpy(&hold, file.body.data() + 88204 + offsetof(MsgCmdSavedState, msgNoWaitHold), 4);
  EXPECT_EQ(hold, 1);

  ASSERT_EQ(LoadSaveSlotState(1, false, false, 0), 1);
  EXPECT_EQ(MsgNoWaitHold, 1);
  EXPECT_EQ(MsgCmdSaved.sysBtnSetOverride.flag, 1);
  EXPECT_EQ(MsgCmdSaved.sysBtnSetOverride.set, 6);
}

}  // namespace
}  // namespace sf
