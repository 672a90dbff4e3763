/*
 * Tests the two debugger list windows over the CG table, one listing entries in table order and
 * the other in sorted group order. A test decodes an 18-entry table file built in memory, opens
 * the windows and compares their cells. The table has to be loaded before a window opens, since a
 * window opened without one has no rows, and the look column stays empty until the first refresh.
 */
#include "debugger/pictures/cg_table_windows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/debug_log.h"
#include "config/gameexe_config.h"
#include "debugger/host/debug_host.h"
#include "debugger/host/debug_window.h"
#include "debugger/list_windows_fixture.h"
#include "interpreter/vars/global_vars.h"
#include "interpreter/vars/int_var_banks.h"
#include "scene_effects/backgrounds/cg_table.h"
#include "support/cg_table_writer.h"

namespace sf {
namespace {

constexpr int kTable = 29;
constexpr int kGroups = 51;

using test::Sj;

class CgTableWindowsTest : public test::ListWindowsTest {
 protected:
  void SetUp() override {
    ListWindowsTest::SetUp();
    LiveGlobalVars = {};
  }
  void TearDown() override {
    ListWindowsTest::TearDown();
    Gameexe.program.cgTableMod = 0;
    VarReportCount = 0;
    LiveGlobalVars = {};
  }
  // Entries 0 to 17: entry 1 has no flag, entry 6 a flag beyond the bank, the rest flag 10 + i;
  // entries 0 to 4 and 17 share group code 0, so entry 17 sorts sixth (row 5).
  static void LoadTable() {
    std::vector<test::CgTableSpec> cgs;
    for (int i = 0; i < 18; ++i) {
      const int flag = i == 1 ? -1 : i == 6 ? 999999 : 10 + i;
      const int code = i <= 4 || i == 17 ? 0 : 1;
      cgs.push_back({"CG" + std::to_string(i), flag, {code, 7, 0, 0, 0}});
    }
    std::vector<std::uint8_t> file = test::CgTableFileOf("CGTABLE2", cgs);
    // A failed ASSERT returns from this helper alone, so the calling test would still run on
    // without a loaded table.
    ASSERT_EQ(CgTableDecode(static_cast<int>(file.size()), file.data()), 1);
  }
};

TEST_F(CgTableWindowsTest, TheLookColumnFollowsTheSeenFlagsInBothWindows) {
  LoadTable();
  Open(kTable);
  Open(kGroups);
  EXPECT_EQ(Row(kTable, 3), (std::vector<std::string>{"003", "CG3", "", "Z[0013]", "000", "007",
                                                      "000", "000", "000"}));
  EXPECT_EQ(Row(kGroups, 5),
            (std::vector<std::string>{"005 (017)", "CG17", "", "000", "000", "000", "000", "005",
                                      "Z[0027]", "000", "007", "000", "000", "000"}));
  // Kept to show that refreshing logs no message, even for entry 1 without a flag and entry 6 with
  // flag 999999.
  const int logged = DebugMsgRing.writePosition;
  Refresh();
  EXPECT_EQ(Row(kTable, 3)[2], Sj("×"));
  EXPECT_EQ(Row(kTable, 1)[2], Sj("－"));
  EXPECT_EQ(Row(kTable, 6)[2], Sj("－"));  // beyond the bank: shown, never read
  EXPECT_EQ(DebugMsgRing.writePosition, logged);

  // Setting one flag changes one cell in each window: row 17 in table order and row 5 in the
  // sorted groups. Unseen shows the sign × and seen the plain letter x, which are easy to confuse.
  ASSERT_EQ(CgTableSetFlagByIndex(17, 1), 1);
  const std::vector<DebugListCellWrite> writes = Refresh();
  ASSERT_EQ(writes.size(), 2u);
  EXPECT_EQ(writes[0].slot, kTable);
  EXPECT_EQ(writes[0].row, 17);
  EXPECT_EQ(writes[1].slot, kGroups);
  EXPECT_EQ(writes[1].row, 5);
  EXPECT_EQ(Row(kTable, 17)[2], "x");
  EXPECT_EQ(Row(kGroups, 5)[2], "x");
  EXPECT_TRUE(Refresh().empty());
  EXPECT_EQ(DebugMsgRing.writePosition, logged);
  CloseDebugWindow(kTable, 0);
  CloseDebugWindow(kGroups, 0);
  CgTableFree();
}

TEST_F(CgTableWindowsTest, BitFlagsNameTheirBankAndAWindowWithoutATableHasNoRows) {
  Open(kTable);
  EXPECT_EQ(RowCount(kTable), 0);
  EXPECT_TRUE(Refresh().empty());
  CloseDebugWindow(kTable, 0);

  // Set before loading and opening, as the title and the flag cells depend on it: entry 2 has flag
  // 10 + 2 = 12, shown as Zb[00012].
  Gameexe.program.cgTableMod = 1;
  LoadTable();
  Open(kTable);
  const platform::ListViewData* list = DebugWindowList(kTable, kDebugListId);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->columns[3].titleSjis, "Zb[xxxxx]");
  EXPECT_EQ(Row(kTable, 2)[3], "Zb[00012]");
  CgTableSetFlagByIndex(0, 5);
  Refresh();
  EXPECT_EQ(Row(kTable, 0)[2], "x");
  CloseDebugWindow(kTable, 0);
  CgTableFree();
}

}  // namespace
}  // namespace sf
