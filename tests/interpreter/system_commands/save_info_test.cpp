// Module 1:4's save information on saves written by the game's own save: a slot's time and
// texts, the titles and user values, the newest slots and the save-point description.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/memory.h"
#include "config/gameexe_config.h"
#include "interpreter/command_fixture.h"
#include "interpreter/saves/save_files.h"
#include "interpreter/saves/save_points.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/vars/int_var_banks.h"
#include "interpreter/vars/str_var_banks.h"
#include "support/scene_builder.h"
#include "support/virtual_clock.h"

namespace sf {
namespace {

using test::BankA;
using test::Lit;
using test::Sr;
using test::Sys;
using test::Var;

// Passes the variable itself rather than its value, so a command can write its answer into A[i]; S
// below does the same for strings.
std::string A(int i) { return Var(test::kBankA, Lit(i)); }
std::string S(int i) { return Var(test::kBankS, Lit(i)); }

// The text is copied into the std::string before the block is freed, and a block without data
// reads as an empty string.
std::string StrS(int i) {
  MemBlock text;
  ReadStrVar(i, &text, test::kBankS);
  std::string value = text.data != nullptr ? text.As<const char>() : "";
  MemFree(text);
  return value;
}

// Sets only the flag that a save point exists and leaves the image to the tests, which fill
// SavePointImage directly instead of taking a save point.
class SysSaveInfoTest : public test::SaveGameCommandTest {
 public:
  void SetUp() override {
    SaveGameCommandTest::SetUp();
    SavePointExists = 1;
  }
  void TearDown() override {
    SavePointExists = 0;
    SaveGameCommandTest::TearDown();
  }

  // Saves the save-point image to the slot at the local time.
  void SaveAt(int slot, const platform::LocalTime& time) {
    // The clock is set first because the save takes its time from it. A failed assertion leaves
    // only this helper, so the test itself runs on.
    clock_.SetLocalTime(time);
    ASSERT_EQ(SaveToSlot(slot, false, false), 1);
  }

 protected:
  test::VirtualClock clock_;
};

// 2026-03-01 was a Sunday.
constexpr platform::LocalTime kSunday{2026, 3, 0, 1, 13, 45, 30, 250};

TEST_F(SysSaveInfoTest, ASlotsTimeAndSubtitleAreReadWithoutLoadingIt) {
  std::strcpy(SavePointImage.gameSubtitle, "Harbour");
  SaveAt(3, kSunday);
  // LocalTime holds the weekday before the day, while the opcodes answer the day first: 1402 gives
  // 1, and 1403 gives 0 for Sunday.
  const int expected[] = {2026, 3, 1, 0, 13, 45, 30, 250};
  for (int i = 0; i < 8; ++i) {
    Exec(Sys(1400 + i, {Lit(3)}));
    EXPECT_EQ(Sr(), expected[i]) << 1400 + i;
  }
  Exec(Sys(1413, {Lit(3), A(0), A(1), A(2), A(3), A(4), A(5), A(6), A(7), S(0)}));
  EXPECT_EQ(Sr(), 1);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(BankA(i), expected[i]) << i;
  EXPECT_EQ(StrS(0), "Harbour");
  // The short form writes only hour, minute, second and millisecond, so A[10] is 13 and A[13] is
  // 250.
  Exec(Sys(1411, {Lit(3), A(10), A(11), A(12), A(13)}));
  EXPECT_EQ(BankA(10), 13);
  EXPECT_EQ(BankA(13), 250);

  // An empty slot, a slot past 256 and a negative one give 0 and write nothing.
  for (const int slot : {4, 257, -1}) {
    SetStoreRegister(9);
    Exec(Sys(1402, {Lit(slot)}));
    EXPECT_EQ(Sr(), 0) << slot;
    Exec(Sys(1412, {Lit(slot), A(0), A(1), A(2), A(3), A(4), A(5), A(6), A(7)}));
    EXPECT_EQ(Sr(), 0) << slot;
    // 2026 is still there from 1413 above, which shows that 1412 left its variables alone.
    EXPECT_EQ(BankA(0), 2026) << slot;
  }
}

TEST_F(SysSaveInfoTest, OnlyAnAcceptableSaveOfThisGameCounts) {
  SaveAt(1, kSunday);
  // Slot 2 is written under another caption, so it exists but is not accepted; slot 0 was never
  // written.
  std::strcpy(Gameexe.program.caption, "Other Tale");
  SaveAt(2, kSunday);
  std::strcpy(Gameexe.program.caption, "Lantern Road");
  // Without this the answers could come from headers remembered while saving.
  ClearSaveHeaderCache();
  const int expected[] = {0, 1, 0};
  for (int slot = 0; slot < 3; ++slot) {
    Exec(Sys(1409, {Lit(slot)}));
    EXPECT_EQ(Sr(), expected[slot]) << slot;
  }
}

TEST_F(SysSaveInfoTest, TitlesAreSetClearedAndReadAndAMissingSlotEmptiesOnlyTheTitleForms) {
  SaveAt(5, kSunday);
  Exec(Sys(1451, {Lit(5), test::Quoted("Chapter one")}));
  Exec(Sys(1457, {Lit(5), test::Quoted("Third")}));
  ClearSaveHeaderCache();  // read back from the file
  Exec(Sys(1450, {Lit(5), S(0)}));
  EXPECT_EQ(Sr(), 1);
  EXPECT_EQ(StrS(0), "Chapter one");
  Exec(Sys(1456, {Lit(5), S(1)}));
  EXPECT_EQ(StrS(1), "Third");
  Exec(Sys(1452, {Lit(5)}));
  Exec(Sys(1450, {Lit(5), S(0)}));
  EXPECT_EQ(StrS(0), "");

  // On an empty slot 1450 empties the variable where 1408 leaves it.
  WriteStrVar(2, "kept", kVarBankS);
  WriteStrVar(3, "kept", kVarBankS);
  Exec(Sys(1408, {Lit(6), S(2)}));
  EXPECT_EQ(Sr(), 0);
  EXPECT_EQ(StrS(2), "kept");
  // 1408 has just left 0 in the register, so it is moved to 9 for the 0 of 1453 to prove anything.
  SetStoreRegister(9);
  Exec(Sys(1453, {Lit(6), S(3)}));
  EXPECT_EQ(Sr(), 0);
  EXPECT_EQ(StrS(3), "");
}

TEST_F(SysSaveInfoTest, SavePointDescriptionsOfASlotAndOfTheCurrentSavePoint) {
  SetSavePointTitle(&SavePointImage.savePointInfo, "Aki");
  SetSavePointText(&SavePointImage.savePointInfo, "The tide turns.");
  char expected[kSavePointInfoTextSize];
  FormatSavePointInfoText(&SavePointImage.savePointInfo, expected);
  // Guards the comparisons below: two empty descriptions would match as well.
  ASSERT_NE(std::string(expected).find("The tide turns."), std::string::npos);
  SaveAt(0, kSunday);
  Exec(Sys(1459, {Lit(0), S(0)}));
  EXPECT_EQ(Sr(), 1);
  EXPECT_EQ(StrS(0), expected);
  Exec(Sys(1462, {S(1)}));
  EXPECT_EQ(Sr(), 1);
  EXPECT_EQ(StrS(1), expected);

  SavePointExists = 0;
  Exec(Sys(1462, {S(1)}));
  EXPECT_EQ(Sr(), 0);
  EXPECT_EQ(StrS(1), "");
}

TEST_F(SysSaveInfoTest, NewestSlotsAndTheSaveConfiguration) {
  Gameexe.program.saveCnt = 10;
  Gameexe.program.quickSaveSlot = 10;
  Exec(Sys(1421));
  EXPECT_EQ(Sr(), -1);
  // Slots are saved out of time order, so neither the slot number nor the order of saving gives
  // the right list. By time, newest first, it is 10, 7, 2, 4.
  SaveAt(4, {2026, 3, 0, 1, 10, 0, 0, 0});
  SaveAt(7, {2026, 3, 0, 1, 12, 0, 0, 0});
  SaveAt(2, {2026, 3, 0, 1, 11, 0, 0, 0});
  SaveAt(10, {2026, 3, 0, 1, 13, 0, 0, 0});  // the quick slot
  Exec(Sys(1421));
  EXPECT_EQ(Sr(), 7);
  Exec(Sys(1425));
  EXPECT_EQ(Sr(), 10);
  // The register gets the number of saves found, not the number asked for: 3 of 5, with -1 in the
  // rest.
  Exec(Sys(1422, {A(0), Lit(5)}));
  EXPECT_EQ(Sr(), 3);
  const int newestFirst[] = {7, 2, 4, -1, -1};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(BankA(i), newestFirst[i]) << i;
  Exec(Sys(1426, {A(10), Lit(2)}));
  EXPECT_EQ(BankA(10), 10);
  EXPECT_EQ(BankA(11), 7);

  // A list that would run past the bank stops at its end, with nothing reported.
  DebugModeFlag = 1;
  const int reports = DebugMsgRing.count;
  // A[1999] is the last element, so only two of the 40 entries fit.
  Exec(Sys(1422, {A(1998), Lit(40)}));
  EXPECT_EQ(BankA(1998), 7);
  EXPECT_EQ(BankA(1999), 2);
  EXPECT_EQ(DebugMsgRing.count, reports);
  DebugModeFlag = 0;

  Exec(Sys(1420));
  EXPECT_EQ(Sr(), 10);
  Exec(Sys(1424));
  EXPECT_EQ(Sr(), 10);
  Exec(Sys(1423, {S(0)}));
  EXPECT_EQ(StrS(0), Gameexe.program.saveNoData);
}

TEST_F(SysSaveInfoTest, UserValuesAreClearedUpToThirtyTwo) {
  SaveAt(1, kSunday);
  for (int i = 0; i < 40; ++i) LiveStateBlock.localVars.intBanks[1][i] = 5;
  Exec(Sys(1471, {Lit(1), Var(test::kBankB, Lit(0)), Lit(32)}));
  // A count of 0 clears nothing, so A[31] still reads 5 afterwards; the 40 further down goes
  // beyond the 32 values and clears them all.
  Exec(Sys(1472, {Lit(1), Lit(0)}));  // nothing
  Exec(Sys(1470, {Lit(1), A(0), Lit(32)}));
  EXPECT_EQ(BankA(31), 5);
  Exec(Sys(1472, {Lit(1), Lit(40)}));
  Exec(Sys(1470, {Lit(1), A(0), Lit(32)}));
  for (int i = 0; i < 32; ++i) EXPECT_EQ(BankA(i), 0) << i;
}

}  // namespace
}  // namespace sf
