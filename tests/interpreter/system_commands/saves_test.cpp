// The save, load, slot-file, thumbnail, save-point and allocatable-bank commands of module 1:4.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/folders.h"
#include "config/gameexe_config.h"
#include "interpreter/command_fixture.h"
#include "interpreter/flow/far_call.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/saves/game_load.h"
#include "interpreter/saves/save_files.h"
#include "interpreter/saves/save_points.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/saves/thumbnails.h"
#include "interpreter/system_commands/sys_cmd.h"
#include "interpreter/vars/alloc_banks.h"
#include "platform/headless/headless.h"
#include "support/file_size_limit.h"
#include "support/game_folder.h"
#include "support/scene_builder.h"
#include "text/msg_windows.h"

namespace sf {
namespace {

namespace fs = std::filesystem;

using test::Lit;
using test::Sr;
using test::State;
using test::Sys;

class SysCmdSavesTest : public test::SaveGameCommandTest {
 public:
  void SetUp() override {
    SaveGameCommandTest::SetUp();
    InitSavePoints();
  }
  void TearDown() override {
    SpecialCallActive = 0;
    FreeAllocFlagBanks();
    ResetSavePointInfo();
    SavePointExists = ChoicePointExists = 0;
    KeepChoicePointOnReset = 0;
    ThumbnailRequest = 0;
    SaveGameCommandTest::TearDown();
  }

  // Asks the file system under the name SaveFileName builds, so a remembered header cannot make a
  // deleted slot look present.
  bool SlotFileExists(int slot) const {
    char name[16];
    SaveFileName(name, slot);
    return fs::exists(game_.SavePath(name));
  }
  // A[0] as the slot's file holds it.
  static int SavedA0(int slot) {
    auto body = std::make_unique<SaveStateBlock>();
    // -1 stands for a slot that cannot be read; the tests store only positive values in A[0], so
    // the two cannot be confused.
    if (!LoadSaveBody(body.get(), slot)) return -1;
    return body->localVars.intBanks[0][0];
  }
  // Searches the whole ring because later messages may have followed the wanted one.
  static bool Logged(const std::string& message) {
    for (const auto& entry : DebugMsgRing.entries) {
      if (entry.message.Text() == message) return true;
    }
    return false;
  }
  static std::string NewestComment() {
    if (DebugMsgRing.count == 0) return "(none)";
    // writePosition is where the next entry goes, so the newest lies one before it. Adding the
    // ring size first keeps the index from going negative: position 0 gives kDebugMsgRingSize - 1.
    const int newest = (DebugMsgRing.writePosition + kDebugMsgRingSize - 1) % kDebugMsgRingSize;
    return DebugMsgRing.entries[newest].comment.Text();
  }
  // A save point taken with A[0] = value.
  static void SavePointWithA0(int value) {
    LiveStateBlock.localVars.intBanks[0][0] = value;
    TakeSavePoint(static_cast<int>(SavePointKind::kMessage), nullptr);
  }
};

TEST_F(SysCmdSavesTest, ASaveTakesANewSavePointUnlessRefusedAndThenSavesThePreviousOne) {
  SavePointWithA0(5);
  // The saved A[0] tells which save point went into the file: 5 is the earlier one, 9 one taken by
  // the command itself.
  LiveStateBlock.localVars.intBanks[0][0] = 9;
  DebugModeFlag = 1;

  SpecialCallActive = 1;  // refuses the new save point
  Exec(Sys(3004, {Lit(1)}));
  EXPECT_EQ(Sr(), 1);
  EXPECT_EQ(SavedA0(1), 5);
  // The literal is split because a hex escape takes in every hex digit that follows: without the
  // breaks, the d and the F would become part of the escapes before them.
  EXPECT_TRUE(
      Logged("\x81\xa1\x82"
             "d\x82q\x82q\x81"
             "FDATASAVE_SAVEPOINT"));

  SpecialCallActive = 0;
  // The form with a text is overload 1. A refused save point would leave 5 in the slot; here the
  // command takes its own and saves 9.
  Exec(Sys(3104, {Lit(2), test::Quoted("Bridge")}, 1));
  EXPECT_EQ(Sr(), 1);
  EXPECT_EQ(SavedA0(2), 9);
  EXPECT_EQ(SavePointImage.savePointKind, static_cast<int>(SavePointKind::kDataSaveCommand));
  EXPECT_STREQ(SavePointImage.savePointInfo.text, "Bridge");
  // The new save point stands just after the command.
  EXPECT_EQ(SavePointImage.interpContext.offset,
            static_cast<int32_t>(Sys(3104, {Lit(2), test::Quoted("Bridge")}, 1).size()));

  // The quick forms use the quick slot; those without a save point save the one there is.
  LiveStateBlock.localVars.intBanks[0][0] = 12;
  // A[0] is 12 by now, but this opcode takes no save point, so the quick slot gets the 9 of the
  // one made above.
  Exec(Sys(3127));
  EXPECT_EQ(SavedA0(Gameexe.program.quickSaveSlot), 9);
}

TEST_F(SysCmdSavesTest, AWindowHoldingTextRefusesTheNewSavePoint) {
  SavePointWithA0(5);
  LiveStateBlock.localVars.intBanks[0][0] = 9;
  // Refuses like the special call above: the save still succeeds, with the earlier save point's 5.
  MsgWinMarkHoldsText(0);
  Exec(Sys(3004, {Lit(1)}));
  EXPECT_EQ(Sr(), 1);
  EXPECT_EQ(SavedA0(1), 5);
}

TEST_F(SysCmdSavesTest, SlotsOutsideTheRangeDoNothing) {
  SavePointWithA0(5);
  SetStoreRegister(77);
  const struct {
    int opcode;
    int slot;
  } cases[] = {{3006, -1}, {3106, 300}, {3004, 257}, {3105, -5}};
  for (const auto& c : cases) {
    Exec(Sys(c.opcode, {Lit(c.slot)}));
    EXPECT_EQ(Sr(), 0) << c.opcode;
  }
  EXPECT_TRUE(fs::is_empty(fs::path(game_.SavePath("x")).parent_path()));
  // A save point taken by 3004 would have changed the kind, so the slot is checked before one is
  // taken.
  EXPECT_EQ(SavePointImage.savePointKind, static_cast<int>(SavePointKind::kMessage));
}

TEST_F(SysCmdSavesTest, LoadsTestTheSlotFirstAndReportWhatFails) {
  DebugModeFlag = 1;
  Exec(Sys(3008, {Lit(4)}));  // an empty slot
  EXPECT_EQ(Sr(), 0);
  // The event state is kept, as a load that fails its test sets up no fade-out.
  EXPECT_EQ(State(), kProcEvent);
  EXPECT_EQ(NewestComment(),
            "\x83\x8d\x81[\x83h\x82\xc9\x8e\xb8\x94s\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81"
            "B\x83"
            "f\x81[\x83^\x82\xaa\x88\xd9\x8f\xed\x82\xc5\x82\xb7\x81"
            "B");
  Exec(Sys(3108, {Lit(-1)}));
  EXPECT_EQ(Sr(), 0);
  EXPECT_EQ(NewestComment(),
            "\x83"
            "f\x81[\x83^\x94\xd4\x8d\x86\x82\xaa\x88\xd9\x8f\xed\x82\xc5\x82\xb7\x81"
            "B");
}

TEST_F(SysCmdSavesTest, OnlyTheKeepingLoadsKeepThePreviousChoice) {
  SavePointWithA0(5);
  ASSERT_EQ(SaveToSlot(4, false, false), 1);
  for (const int opcode : {3010, 3008, 3111, 3109}) {
    // Each load leaves a fade-out and a stacked state behind, so the next round has to start from
    // the event state again.
    BackToEvent();
    ChoicePointExists = 1;
    Exec(Sys(opcode, {Lit(4)}));
    EXPECT_EQ(Sr(), 1) << opcode;
    // The load waits behind a fade-out.
    EXPECT_EQ(State(), kProcFadeOut) << opcode;
    ASSERT_EQ(LiveStateBlock.procStack.count, 1) << opcode;
    EXPECT_EQ(LiveStateBlock.procStack.states[0], kProcLoad) << opcode;
    EXPECT_EQ(LiveStateBlock.procStack.params[0].words[0], 4) << opcode;
    // The game-system initialisation of the load.
    InitSavePoints();
    // 3010 and 3111 carry the flag through InitSavePoints, while 3008 and 3109 let it be cleared,
    // which is why it is set again for each round.
    EXPECT_EQ(ChoicePointExists, opcode == 3010 || opcode == 3111 ? 1 : 0) << opcode;
  }
}

TEST_F(SysCmdSavesTest, TheSlotListWithoutAChoiceNeitherSavesNorLoads) {
  SavePointWithA0(5);
  for (const int opcode : {3000, 3001, 3002, 3003, 3100, 3101}) {
    BackToEvent();
    // No menu answer is queued, so the list ends without a choice.
    Exec(Sys(opcode));
    EXPECT_EQ(Sr(), -1) << opcode;
    EXPECT_EQ(State(), kProcEvent) << opcode;
  }
  EXPECT_TRUE(fs::is_empty(fs::path(game_.SavePath("x")).parent_path()));
}

// A save chosen in the slot list that could not be written answers as no choice, and the slot
// keeps its old file; with room the same choice saves and answers the slot.
TEST_F(SysCmdSavesTest, TheSlotListAnswersMinusOneForASaveThatDidNotHappen) {
  SavePointWithA0(5);
  ASSERT_EQ(SaveToSlot(2, false, false), 1);
  SavePointWithA0(9);
  constexpr int kSlotTwo = 3;  // the popup's item ids are the slots plus 1
  for (const int opcode : {3000, 3100}) {
    BackToEvent();
    platform::headless::QueueMenuAnswer(kSlotTwo);
    {
      // 1000 bytes are too few for a save, so the write fails. The inner block ends the limit
      // before the slot is read back.
      test::FileSizeLimit limit(1000);
      Exec(Sys(opcode));
    }
    EXPECT_EQ(Sr(), -1) << opcode;
    EXPECT_EQ(SavedA0(2), 5) << opcode;
  }
  BackToEvent();
  platform::headless::QueueMenuAnswer(kSlotTwo);
  Exec(Sys(3000));
  EXPECT_EQ(Sr(), 2);
  EXPECT_EQ(SavedA0(2), 9);
}

TEST_F(SysCmdSavesTest, SlotFilesAreCopiedSwappedAndDeleted) {
  SavePointWithA0(5);
  ASSERT_EQ(SaveToSlot(1, false, false), 1);
  Exec(Sys(3221, {Lit(1), Lit(2)}));
  EXPECT_EQ(SavedA0(2), 5);
  // Swapping with the empty slot 6 amounts to a move: the file of slot 2 goes there and slot 2 is
  // left without one.
  Exec(Sys(3222, {Lit(2), Lit(6)}));
  EXPECT_FALSE(SlotFileExists(2));
  EXPECT_EQ(SavedA0(6), 5);
  Exec(Sys(3220, {Lit(6)}));
  EXPECT_FALSE(SlotFileExists(6));
  EXPECT_TRUE(SlotFileExists(1));
}

TEST_F(SysCmdSavesTest, ThumbnailAndSavePointSwitches) {
  Exec(Sys(3200));
  EXPECT_EQ(ThumbnailRequest, 1);
  EXPECT_EQ(State(), kProcDisp);
  BackToEvent();
  Exec(Sys(3201));
  EXPECT_EQ(ThumbnailRequest, 0);
  EXPECT_EQ(ThumbnailCapture.level, -1);

  Exec(Sys(3502));
  EXPECT_EQ(LiveStateBlock.savePointsEnabled, 0);
  Exec(Sys(3501));
  EXPECT_EQ(LiveStateBlock.savePointsEnabled, 1);

  Exec(Sys(3500, {test::Quoted("Gate")}, 1));
  EXPECT_EQ(SavePointExists, 1);
  EXPECT_EQ(SavePointImage.savePointKind, static_cast<int>(SavePointKind::kSavePointCommand));
  EXPECT_STREQ(SavePointImage.savePointInfo.text, "Gate");
  Exec(Sys(3503));
  EXPECT_EQ(SavePointExists, 0);
}

TEST_F(SysCmdSavesTest, BanksHIAndJAreAllocatedAndFreed) {
  // Opcodes go in steps of ten per bank, with allocation at 0 and freeing at 1, so bank 1 uses
  // 3610 and 3611. The sizes differ, 40, 41 and so on, so a mix-up of banks would show.
  for (int bank = 0; bank < kAllocFlagBankCount; ++bank) {
    const int opcode = 3600 + 10 * bank;
    Exec(Sys(opcode, {Lit(40 + bank)}));
    EXPECT_EQ(AllocFlagBanks[bank].count, 40 + bank) << opcode;
    Exec(Sys(opcode + 1));
    EXPECT_EQ(AllocFlagBanks[bank].count, 0) << opcode;
  }
  Exec(Sys(3600, {Lit(0)}));  // a count out of range leaves the bank unallocated
  EXPECT_EQ(AllocFlagBanks[0].count, 0);
  for (const int opcode : {3602, 3630, 3300}) {
    // Cleared each round so that the flag can only come from this opcode.
    UnhandledCommandFlag = 0;
    Exec(Sys(opcode));
    EXPECT_EQ(UnhandledCommandFlag, 1) << opcode;
  }
}

}  // namespace
}  // namespace sf
