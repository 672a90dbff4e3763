/*
 * Checks the modeless flag windows, which list the variables named in flag.ini with their current
 * values. A test loads the file, opens a window by its slot, changes live variables and calls
 * Refresh, whose result tells which rows were written. The point is that a refresh writes only
 * rows whose value changed, apart from a full refresh or a change of the allocatable banks. The
 * base fixture supplies the window host, and this one adds the variables and the folder of the
 * file.
 */
#include "debugger/flags/flag_windows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "base/folders.h"
#include "base/sjis_string.h"
#include "debugger/flags/flag_ini.h"
#include "debugger/host/debug_host.h"
#include "debugger/list_windows_fixture.h"
#include "interpreter/vars/alloc_banks.h"
#include "interpreter/vars/global_vars.h"
#include "interpreter/vars/int_var_banks.h"
#include "interpreter/vars/str_var_banks.h"
#include "support/game_folder.h"

namespace sf {
namespace {

using test::Sj;

class FlagWindowsTest : public test::ListWindowsTest {
 protected:
  void SetUp() override {
    // The base fixture is set up first and torn down last, so the window host exists for as long
    // as this fixture uses it.
    ListWindowsTest::SetUp();
    LiveGlobalVars = {};
    std::memset(BaseFolderTable, 0, sizeof BaseFolderTable);
    StrCopy(BaseFolderTable[kBaseSlotDebugLog], game_.Path().c_str(), kPathSize);
  }
  void TearDown() override {
    // The windows show entries of the flag.ini table and values of the banks, so they are closed
    // before either is released.
    CloseAllDebugWindows();
    FreeFlagIni();
    FreeAllocFlagBanks();
    for (int i = 0; i < kStrBankSize; ++i) WriteStrVar(i, nullptr, kVarBankM);
    LiveGlobalVars = {};
    std::memset(BaseFolderTable, 0, sizeof BaseFolderTable);
    ListWindowsTest::TearDown();
  }

  // Reads "flag.ini" holding the UTF-8 text in Shift-JIS.
  void Load(const std::string& utf8) {
    FreeFlagIni();
    std::ofstream(game_.PathOf("flag.ini"), std::ios::binary) << Sj(utf8.c_str());
    LoadFlagIni();
  }
  static void SetA(int index, int32_t value) {
    WriteIntVar(LiveLocalVars(), value, index, kVarBankA);
  }
  // The value column as the window shows it.
  static std::vector<std::string> Values(int slot) {
    std::vector<std::string> values;
    for (int row = 0; row < RowCount(slot); ++row) values.push_back(Row(slot, row)[1]);
    return values;
  }

  test::GameFolder game_;
};

TEST_F(FlagWindowsTest, AWindowOpensInItsSlotWithItsTitleLabelsAndComments) {
  Load("#TITLE_FLAG12=十二\nA[5]:12:五\nZ8b[7]:12:\n％ＡＢ:12:名前\nA[6]:25:外\nA[7]:3:三\n");
  // Slot numbers are not simply the window number plus one: windows 0 and 3 sit in slots 1 and 4,
  // but window 12 is in slot 35.
  EXPECT_EQ(FlagWindowSlot(12), 35);
  EXPECT_EQ(FlagWindowSlot(3), 4);
  Open(35);
  EXPECT_EQ(DebugWindowSpec(35)->captionSjis, Sj("十二"));
  // Of the five entries only the three for window 12 are listed, in file order; those for windows
  // 25 and 3 are left out.
  ASSERT_EQ(RowCount(35), 3);
  EXPECT_EQ(Row(35, 0)[0], "A[0005]");
  EXPECT_EQ(Row(35, 0)[2], Sj("五"));
  EXPECT_EQ(Row(35, 1)[0], "Z8b[0007]");
  EXPECT_EQ(Row(35, 1)[2], "");
  // ＡＢ is 26 + 26 x 0 + 1 = 27, the number the label begins with.
  EXPECT_EQ(Row(35, 2)[0], Sj("027：【％ＡＢ 】"));
  // A window without a title line keeps its default title.
  Open(4);
  EXPECT_EQ(DebugWindowSpec(4)->captionSjis, Sj("フラグ３"));
  EXPECT_EQ(RowCount(4), 1);
}

TEST_F(FlagWindowsTest, ValuesAreWrittenWhenTheyChangeAndTwoRowsOfOneVariableTogether) {
  Load("A[1]:0:a\nA[1]:0:b\nA[2]:0:\nM[3]:0:\n＊Ｂ:0:\n％ＡＡ:0:\nZb[4]:0:\n");
  Open(1);
  SetA(1, -1);
  Refresh();
  EXPECT_EQ(Values(1), (std::vector<std::string>{"-1", "-1", "0", "", "", "", "0"}));
  EXPECT_TRUE(Refresh().empty()) << "nothing changed, nothing written";

  SetA(1, 7);
  // Each row keeps track of its own shown value, so the first row of A[1] does not use up the
  // change for the second.
  EXPECT_EQ(test::RowsWritten(Refresh()), (std::vector<int>{0, 1}));
  EXPECT_EQ(Values(1)[1], "7");

  // A string set, emptied and set again; the names from their cells.
  WriteStrVar(3, "abc", kVarBankM);
  std::strcpy(LiveGlobalVars.names[1], "Taro");
  // ＡＡ is the first two-letter name, thus cell 26, and ％ names are in the local variables; ＊Ｂ
  // above is cell 1 of the global ones.
  std::strcpy(LiveLocalVars().names[26], Sj("花子").c_str());
  EXPECT_EQ(test::RowsWritten(Refresh()), (std::vector<int>{3, 4, 5}));
  EXPECT_EQ(Values(1)[3], "abc");
  EXPECT_EQ(Values(1)[4], "Taro");
  EXPECT_EQ(Values(1)[5], Sj("花子"));
  WriteStrVar(3, nullptr, kVarBankM);
  EXPECT_EQ(test::RowsWritten(Refresh()), (std::vector<int>{3}));
  EXPECT_EQ(Values(1)[3], "");
  // Setting the string once more shows that an emptied row still follows its variable.
  WriteStrVar(3, "xyz", kVarBankM);
  Refresh();
  EXPECT_EQ(Values(1)[3], "xyz");

  // A full refresh writes every row again; the interpreter's step refreshes the open windows.
  EXPECT_EQ(Refresh(1).size(), 7u);
  SetA(2, 12);
  RefreshAllFlagWindows(0);
  EXPECT_EQ(Values(1)[2], "12");
}

TEST_F(FlagWindowsTest, AllocatableRowsShowAQuestionMarkBeyondTheirBank) {
  Load("H[3]:0:\nH[20]:0:\nI8b[1]:0:\n");
  AllocFlagBankH(10);
  WriteIntVar(LiveLocalVars(), 5, 3, kVarBankH);
  Open(1);
  Refresh();
  EXPECT_EQ(Values(1), (std::vector<std::string>{"5", "?", "?"}));
  FreeFlagBankH();
  Refresh();
  EXPECT_EQ(Values(1), (std::vector<std::string>{"?", "?", "?"}));
  // A row that stays at "?" counts as unchanged and is not written over and over.
  EXPECT_TRUE(Refresh().empty());
  // A change of any allocatable bank has every allocatable row written again.
  AllocFlagBankH(30);
  WriteIntVar(LiveLocalVars(), 9, 20, kVarBankH);
  EXPECT_EQ(test::RowsWritten(Refresh()), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(Values(1), (std::vector<std::string>{"0", "9", "?"}));
}

}  // namespace
}  // namespace sf
