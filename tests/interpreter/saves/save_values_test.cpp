/*
 * Runs the script commands that read and write values in a saved slot without loading that game.
 * The fixture saves a prepared image to slot 2; the tests then execute commands 1414, 1470 and
 * 1471 and look at the live variable banks, the result value and the debug messages. Command 1414
 * copies ranges out of the saved game's own banks, while 1471 stores separate values with the slot
 * and 1470 reads them back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/folders.h"
#include "config/gameexe_config.h"
#include "interpreter/command_fixture.h"
#include "interpreter/saves/save_files.h"
#include "interpreter/saves/save_gate.h"
#include "interpreter/saves/save_points.h"
#include "interpreter/vars/global_vars.h"
#include "interpreter/vars/int_var_banks.h"
#include "interpreter/vars/local_vars.h"
#include "interpreter/vars/str_var_banks.h"
#include "support/game_folder.h"
#include "support/scene_builder.h"

namespace sf {
namespace {

using test::Lit;
using test::Sr;
using test::Sys;
using test::Var;

constexpr int kBankC = 2;

// One GET_SAVE_FLAG item: its type byte, then source, destination and count.
std::string Item(bool strings, int sourceBank, int source, int destBank, int dest, int count) {
  // The type byte is built from a character, since a string literal holding just a NUL would be
  // taken as empty and the byte would be lost.
  return std::string(1, strings ? '\1' : '\0') + Var(sourceBank, Lit(source)) + "," +
         Var(destBank, Lit(dest)) + "," + Lit(count);
}

class SaveValuesTest : public test::SaveGameCommandTest {
 public:
  void SetUp() override {
    SaveGameCommandTest::SetUp();
    // Slot 2 holds A[10..12] = 7, 8, 9 and S[4], S[5] = "north", "south".
    for (int i = 0; i < 3; ++i) SavePointImage.localVars.intBanks[0][10 + i] = 7 + i;
    // The strings are written to the live S bank, packed into the image and then freed, so a
    // string a test finds later must have come from the slot.
    WriteStrVar(4, "north", kVarBankS);
    WriteStrVar(5, "south", kVarBankS);
    PackStrings(SavePointImage.packedSStrings, SStrVars, kStrBankSize, kPackedStrLimit);
    FreeSStrVars();
    // The image was filled by hand and not by taking a save point, so its flag is set by hand too.
    SavePointExists = 1;
    ASSERT_EQ(SaveToSlot(2, false, false), 1);
  }
  void TearDown() override {
    SavePointExists = 0;
    SaveGameCommandTest::TearDown();
  }
};

TEST_F(SaveValuesTest, GetSaveFlagCopiesSavedRangesAndSkipsBadItems) {
  DebugModeFlag = 1;
  // The last argument is the number of items, here 3. They ask for A[10..12] into B[0..2], one
  // value of G into B[5], and S[4..5] into S[20..21]. The refused one does not stop the item after
  // it, and the result is still 1.
  Exec(Sys(1414,
           {Lit(2), Item(false, test::kBankA, 10, test::kBankB, 0, 3),
            Item(false, test::kBankG, 0, test::kBankB, 5, 1),  // G is not saved with the game
            Item(true, test::kBankS, 4, test::kBankS, 20, 2)},
           0, 3));
  EXPECT_EQ(Sr(), 1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(LiveStateBlock.localVars.intBanks[1][i], 7 + i);
  EXPECT_EQ(LiveStateBlock.localVars.intBanks[1][5], 0);
  // Stops the test here if nothing was copied, before the handles are read as text.
  ASSERT_NE(SStrVars[20].handle, 0u);
  EXPECT_STREQ(SStrVars[20].As<const char>(), "north");
  EXPECT_STREQ(SStrVars[21].As<const char>(), "south");
  EXPECT_EQ(DebugMsgRing.count, 1);  // the refused G item

  // A missing slot writes nothing.
  Exec(Sys(1414, {Lit(3), Item(false, test::kBankA, 10, kBankC, 0, 1)}, 0, 1));
  EXPECT_EQ(Sr(), 0);
  EXPECT_EQ(LiveStateBlock.localVars.intBanks[2][0], 0);
}

TEST_F(SaveValuesTest, GetSaveFlagReadsOnlyTheBanksASavedGameHolds) {
  DebugModeFlag = 1;
  struct Case {
    int bank, index;
    bool copied;
  };
  // In the 8-bit view four indexes cover one variable, so index 40 is the first byte of A[10],
  // which holds 7.
  const Case cases[] = {
      {test::kBankA + kVarBank8BitView, 40, true},  // the low byte of A[10]
      {test::kBankK, 0, false},
      {test::kBankM, 0, false},
      {test::kBankZ + kVarBank1BitView, 0, false},
      {test::kBankH, 0, false},
      {test::kBankM + 1, 0, false},  // N holds no variables
  };
  for (const Case& c : cases) {
    // Starts at -1, so a refused copy can be told from one that wrote 0.
    LiveStateBlock.localVars.intBanks[1][0] = -1;
    // The ring keeps its messages between cases, so the count is compared with its value before
    // the command.
    const int reports = DebugMsgRing.count;
    Exec(Sys(1414, {Lit(2), Item(false, c.bank, c.index, test::kBankB, 0, 1)}, 0, 1));
    EXPECT_EQ(LiveStateBlock.localVars.intBanks[1][0], c.copied ? 7 : -1) << c.bank;
    // An empty bank is reported by the parameter read as well.
    EXPECT_EQ(DebugMsgRing.count > reports, !c.copied) << c.bank;
  }
}

TEST_F(SaveValuesTest, SaveValuesAreWrittenAndReadBackWithinTheirRange) {
  for (int i = 0; i < 3; ++i) LiveStateBlock.localVars.intBanks[0][i] = 40 + i;
  Exec(Sys(1471, {Lit(2), Var(test::kBankA, Lit(0)), Lit(3)}));
  // The 40 asked for becomes 32, so the range filled is C[100..131]. The three stored values come
  // first, and C[131], the last of the range, is 0.
  Exec(Sys(1470, {Lit(2), Var(kBankC, Lit(100)), Lit(40)}));  // counts above 32 read 32
  EXPECT_EQ(Sr(), 1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(LiveStateBlock.localVars.intBanks[2][100 + i], 40 + i);
  EXPECT_EQ(LiveStateBlock.localVars.intBanks[2][131], 0);

  // A missing slot leaves zeros; a range past the bank's end changes nothing.
  LiveStateBlock.localVars.intBanks[2][0] = 5;
  Exec(Sys(1470, {Lit(9), Var(kBankC, Lit(0)), Lit(1)}));
  EXPECT_EQ(Sr(), 0);
  EXPECT_EQ(LiveStateBlock.localVars.intBanks[2][0], 0);
  // C[1999] is the bank's last variable, so a count of 2 runs one past the end. The whole read is
  // turned down, including the element that would have fitted.
  LiveStateBlock.localVars.intBanks[2][1999] = 5;
  Exec(Sys(1470, {Lit(2), Var(kBankC, Lit(1999)), Lit(2)}));
  EXPECT_EQ(Sr(), 0);
  EXPECT_EQ(LiveStateBlock.localVars.intBanks[2][1999], 5);
}

}  // namespace
}  // namespace sf
