/*
 * Checks the table that ties CG names to seen flags and to five-level codes. Most tests build a
 * table file in memory, decode it into the one global table, and query that table by name, flag
 * number, index or group path. The seen flags live outside the table, in the interpreter's integer
 * variables, so the fixture clears those as well as the table. The last two tests go through real
 * files in a game folder: one loads the table itself, the other loads images that mark their CG.
 */
#include "scene_effects/backgrounds/cg_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/file_error_box.h"
#include "base/memory.h"
#include "config/gameexe_config.h"
#include "graphics/g00_image.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/vars/global_vars.h"
#include "interpreter/vars/int_var_banks.h"
#include "support/cg_table_writer.h"
#include "support/game_folder.h"
#include "support/headless_session.h"
#include "support/image_writers.h"

namespace sf {
namespace {

using Cg = test::CgTableSpec;

std::vector<std::uint8_t> Records(const std::vector<Cg>& cgs, bool wide) {
  return test::CgTableRecords(cgs, wide);
}
// The count is passed apart from the records so that a test can write a header that disagrees with
// its body.
std::vector<std::uint8_t> TableFile(const char* kind, int count,
                                    const std::vector<std::uint8_t>& records) {
  return test::CgTableFileBytes(kind, count, records);
}

class CgTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MemStartUp();
    DebugMsgRingInit();
    ClearSaveStateBlock(LiveStateBlock);
    LiveGlobalVars = {};  // the seen flags
    Gameexe.program.cgTableMod = 0;
  }
  // The table and the message ring are freed before MemReportLeaks, which would otherwise find
  // them still allocated.
  void TearDown() override {
    CgTableFree();
    Gameexe.program.cgTableMod = 0;
    DebugModeFlag = 0;
    VarReportCount = 0;
    ClearSaveStateBlock(LiveStateBlock);
    LiveGlobalVars = {};
    DebugMsgRingFree();
    MemReportLeaks();
  }
  // The file bytes are gone by the time a test queries the table, so the decoder has to copy
  // whatever it keeps.
  static int Decode(std::vector<std::uint8_t> file) {
    return CgTableDecode(static_cast<int>(file.size()), file.data());
  }
};

TEST_F(CgTableTest, TheThreeKindsDecodeWidenAndUpperCase) {
  // The second name is split into two literals because a hex escape takes every hex digit that
  // follows: joined, the c of cg_b would become part of \xa0.
  const std::vector<Cg> cgs = {{"ev_01a", 12, {1, 2, 3, 4, 5}},
                               {"\x82\xa0"
                                "cg_b",
                                40,
                                {}}};
  for (const char* kind : {"CGTABLE2", "CGTABLE", "OTHER"}) {
    SCOPED_TRACE(kind);
    // Only CGTABLE2 has the wide records with codes. An unknown kind such as OTHER is not refused
    // but read in the older layout.
    const bool wide = std::strcmp(kind, "CGTABLE2") == 0;
    ASSERT_EQ(Decode(TableFile(kind, 2, Records(cgs, wide))), 1);
    ASSERT_EQ(CgTableCount(), 2);
    const CgTableEntry* first = CgTableEntryAt(0);
    EXPECT_STREQ(first->name, "EV_01A");
    EXPECT_EQ(first->flagNo, 12);
    EXPECT_EQ(first->code[4], wide ? 5 : 0);  // the older kinds are widened with codes 0
    EXPECT_STREQ(CgTableEntryAt(1)->name,
                 "\x82\xa0"
                 "CG_B");  // the pair stays as it is
    EXPECT_EQ(CgTableFindByName("Ev_01A"), 0);
    EXPECT_EQ(CgTableFindByName("\x82\xa0"
                                "cg_b"),
              1);
    EXPECT_EQ(CgTableFindByName("EV_02"), -1);
    EXPECT_EQ(CgTableFindByFlagNo(40), 1);
  }
}

TEST_F(CgTableTest, ACountLargerThanTheBodyIsRefused) {
  const std::vector<Cg> cgs = {{"A", 1, {}}, {"B", 2, {}}};
  // Two records are present, so 3 is too many, but a zero or negative count is refused too. A
  // refused file leaves the table empty, and lookups then answer -1.
  for (int count : {3, -1, 0}) {
    EXPECT_EQ(Decode(TableFile("CGTABLE2", count, Records(cgs, true))), 0) << count;
    EXPECT_EQ(CgTableCount(), 0);
    EXPECT_EQ(CgTableFindByName("A"), -1);
  }
  std::vector<std::uint8_t> truncated = TableFile("CGTABLE", 2, Records(cgs, false));
  // Four bytes short cuts into the last record. The whole file is refused rather than keeping the
  // first entry.
  truncated.resize(truncated.size() - 4);
  EXPECT_EQ(Decode(truncated), 0);
}

TEST_F(CgTableTest, FlagsLiveInZOrItsBitView) {
  ASSERT_EQ(Decode(TableFile("CGTABLE2", 2, Records({{"EV01", 12, {}}, {"EV02", 13, {}}}, true))),
            1);
  EXPECT_EQ(CgTableSetFlagByName(1, "ev01"), 1);
  std::int32_t value = 0;
  ReadIntVar(LiveLocalVars(), 12, kVarBankZ, &value);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(CgTableCountSeen(), 1);

  // The mode is consulted at each access, not at decoding: the same table now keeps its flags as
  // single bits of Z instead of whole integers.
  Gameexe.program.cgTableMod = 1;
  EXPECT_EQ(CgTableSetFlagByName(7, "EV02"), 1);  // a bit holds 0 or 1
  ReadIntVar(LiveLocalVars(), 13, kVarBank1BitView + kVarBankZ, &value);
  EXPECT_EQ(value, 1);
  int got = 0;
  EXPECT_EQ(CgTableGetFlagByFlagNo(13, &got), 1);
  EXPECT_EQ(got, 1);

  // A number no entry owns writes nothing.
  EXPECT_EQ(CgTableSetFlagByFlagNo(14, 1), 0);
  // value still holds 1 from bit 13, so a read that stored nothing would be noticed.
  ReadIntVar(LiveLocalVars(), 14, kVarBank1BitView + kVarBankZ, &value);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(CgTableSetFlagByName(1, "EV99"), 0);
}

TEST_F(CgTableTest, AFlagOutsideTheBankIsReportedInDebugMode) {
  ASSERT_EQ(Decode(TableFile("CGTABLE2", 1, Records({{"EV01", 5000, {}}}, true))), 1);
  for (int debug : {0, 1}) {
    DebugModeFlag = debug;
    const int before = DebugMsgRing.count;
    EXPECT_EQ(CgTableSetFlagByIndex(0, 1), 0);
    // With debug 0 this asks for no fewer messages than before, with debug 1 for at least one
    // more. The write fails in both modes; only the report depends on the mode.
    EXPECT_GE(DebugMsgRing.count - before, debug);
    if (debug == 0) {
      EXPECT_EQ(DebugMsgRing.count, before);
    }
  }
}

// Entries (2, 5), (1, 0), (1, 0) in file order: the root has the groups of code 1 and code 2,
// ordered by code; the two entries of code 1 are told apart only at the last level.
TEST_F(CgTableTest, TheSortListAndGroupTreeAnswerPaths) {
  ASSERT_EQ(Decode(test::CgTableFileOf("CGTABLE2", {{"EV_C", 30, {2, 5, 0, 0, 0}},
                                                    {"EV_A", 10, {1, 0, 0, 0, 0}},
                                                    {"EV_B", 11, {1, 0, 0, 0, 0}}})),
            1);
  // group[] holds positions among siblings, not codes: codes 1, 1, 2 become groups 0, 0, 1 at the
  // first level. EV_A and EV_B share all five codes, so the last level numbers them 0 and 1 in
  // file order.
  const CgTableSortRecord* sorted = CgTableSortList();
  ASSERT_NE(sorted, nullptr);
  const int order[] = {1, 2, 0};
  const int level0[] = {0, 0, 1};
  const int level4[] = {0, 1, 0};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(sorted[i].index, order[i]);
    EXPECT_EQ(sorted[i].group[0], level0[i]);
    EXPECT_EQ(sorted[i].group[4], level4[i]);
  }
  struct Case {
    // Each number picks a group by its position at that level, and -1 ends the path at the group
    // reached so far. So {1, -1, ...} is the second group, whose code is 2.
    CgTablePath path;
    int entry;  // the group's first entry, -1 none
    int groups;
  };
  const Case cases[] = {
      {{-1, 0, 0, 0, 0}, 1, 2},   // the root
      {{0, -1, 0, 0, 0}, 1, 1},   // code 1
      {{1, 0, -1, 0, 0}, 0, 1},   // codes 2, 5
      {{2, -1, 0, 0, 0}, -1, 0},  // no third group
      {{0, 0, 0, 0, -1}, 1, 2},   // the two entries of code 1
      {{0, 0, 0, 0, 1}, 2, 0},    // the second of them
      {{0, 0, 0, 0, 2}, -1, 0},   // past them
      {{0, -2, 0, 0, 0}, -1, 0},  // a negative index other than -1
      {{1, 0, 0, 0, 0}, 0, 0},    // a whole path
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::vector<int>(c.path, c.path + 5)));
    EXPECT_EQ(CgTableFindByCode(c.path), c.entry);
    EXPECT_EQ(CgTableGroupCount(c.path), c.groups);
  }
  // A path that stops at a group is answered with that group's first entry, here EV_C with codes
  // 2, 5 and flag 30.
  const CgTablePath codeTwo = {1, -1, 0, 0, 0};
  int codes[kCgCodeLevels] = {};
  ASSERT_EQ(CgTableGetCodesByCode(codeTwo, codes), 1);
  EXPECT_EQ(codes[0], 2);
  EXPECT_EQ(codes[1], 5);
  // The -9 shows that a failed query leaves the caller's variable untouched.
  int value = -9;
  EXPECT_EQ(CgTableGetCodeByIndex(5, 0, &value), 0);  // no sixth level
  EXPECT_EQ(value, -9);
  char name[kCgNameSize] = {};
  EXPECT_EQ(CgTableGetNameByCode(codeTwo, name), 1);
  EXPECT_STREQ(name, "EV_C");
  EXPECT_EQ(CgTableGetFlagNoByCode(codeTwo, &value), 1);
  EXPECT_EQ(value, 30);
}

// A group with at most one sub-group stands for its first entry when seen entries are counted
// or flags are set under a group above it.
TEST_F(CgTableTest, GroupsCountAndSetTheirSeenEntries) {
  ASSERT_EQ(Decode(test::CgTableFileOf("CGTABLE2", {{"EV_C", 30, {2, 5, 0, 0, 0}},
                                                    {"EV_A", 10, {1, 0, 0, 0, 0}},
                                                    {"EV_B", 11, {1, 0, 0, 0, 0}}})),
            1);
  const CgTablePath root = {-1, 0, 0, 0, 0};
  const CgTablePath pair = {0, 0, 0, 0, -1};
  const CgTablePath leaf = {0, 0, 0, 0, 1};
  // Index 2 is the entry's place in the file, not in the sorted list.
  EXPECT_EQ(CgTableSetFlagByIndex(2, 1), 1);  // EV_B only
  EXPECT_EQ(CgTableGroupCountSeen(root), 0);  // code 1 counts as its first entry, EV_A
  EXPECT_EQ(CgTableGroupCountSeen(pair), 1);
  EXPECT_EQ(CgTableGroupCountSeen(leaf), 0);  // an entry has no sub-groups
  EXPECT_EQ(CgTableGroupSetFlags(leaf, 1), 0);
  // The result reports success, not the number of flags written: this call covers two entries and
  // still returns 1.
  EXPECT_EQ(CgTableGroupSetFlags(pair, 1), 1);
  EXPECT_EQ(CgTableGroupCountSeen(root), 1);
  // Clears EV_C and EV_A, the first entries of the two groups under the root. EV_B keeps its flag,
  // which is the one seen entry counted below.
  EXPECT_EQ(CgTableGroupSetFlags(root, 0), 1);
  int value = -1;
  ASSERT_EQ(CgTableGetFlagByCode(leaf, &value), 1);
  EXPECT_EQ(value, 1);  // behind its first sibling, never reached from the root
  EXPECT_EQ(CgTableCountSeen(), 1);

  // The older kinds have no codes: one chain of single groups down to the entries.
  ASSERT_EQ(Decode(test::CgTableFileOf("CGTABLE", {{"A", 1, {}}, {"B", 2, {}}, {"C", 3, {}}})), 1);
  EXPECT_EQ(CgTableGroupCount(root), 1);
  EXPECT_EQ(CgTableGroupCount(pair), 3);
  const CgTablePath third = {0, 0, 0, 0, 2};
  EXPECT_EQ(CgTableFindByCode(third), 2);
}

TEST_F(CgTableTest, LoadReadsTheConfiguredFileAndAMissingOneShowsItsBoxOutsideDebugMode) {
  test::HeadlessSession session;
  test::GameFolder folder;
  folder.UseAsDataFolder();
  folder.AddFile("DAT/cgtable.dat", test::CgTableFileOf("CGTABLE2", {{"EV_A", 10, {1}}}));
  std::strcpy(Gameexe.program.cgTableFileName, "cgtable.dat");
  FileErrorBoxCount = 0;
  CgTableLoad();
  EXPECT_EQ(CgTableFindByName("ev_a"), 0);
  std::strcpy(Gameexe.program.cgTableFileName, "gone.dat");
  // Debug mode comes first because the box count is not reset between rounds: it must still be 0
  // after that round and 1 after the next. A failed load also drops the table loaded before.
  for (int debug : {1, 0}) {
    DebugModeFlag = debug;
    CgTableLoad();
    EXPECT_EQ(CgTableCount(), 0);
    EXPECT_EQ(FileErrorBoxCount, debug == 0 ? 1 : 0);
  }
  // The fixture does not reset this global name, so the test clears it itself.
  Gameexe.program.cgTableFileName[0] = '\0';
  FileErrorBoxCount = 0;
}

// Images loaded by name mark their CG while the switch is on, as the engine's loaders are wired.
TEST_F(CgTableTest, AnImageLoadMarksItsCgOnlyWhileTheSwitchIsOn) {
  test::HeadlessSession session;
  test::GameFolder folder;
  folder.UseAsDataFolder();
  const std::uint32_t pixels[4] = {0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0};
  folder.AddFile("G00/ev_a.g00", test::G00Type0File(2, 2, pixels));
  folder.AddFile("G00/ev_b.g00", test::G00Type0File(2, 2, pixels));
  ASSERT_EQ(Decode(test::CgTableFileOf("CGTABLE2", {{"EV_A", 10, {}}, {"EV_B", 11, {}}})), 1);
  // The first hook tells the image loader whether to mark at all, the second does the marking by
  // name.
  ImageLoadEngine = {[] { return CgAutoMarkSwitch != 0; },
                     [](const char* name) { CgTableSetFlagByName(1, name); }};
  for (const auto& [image, on] : {std::pair{"ev_a", 1}, std::pair{"ev_b", 0}}) {
    CgAutoMarkSwitch = on;
    G00Image loaded;
    EXPECT_EQ(ImageLoadByName(image, &loaded, nullptr, -1, false, true, false, true, false), 1);
    // The loaded pixels belong to the caller and must be freed before TearDown looks for leaks.
    MemFree(loaded.block);
  }
  CgAutoMarkSwitch = 1;
  // The hooks are global too, and left in place they would go on marking CGs in later tests' image
  // loads.
  ResetImageLoadHooks();
  std::int32_t a = 0, b = 0;
  ReadIntVar(LiveLocalVars(), 10, kVarBankZ, &a);
  ReadIntVar(LiveLocalVars(), 11, kVarBankZ, &b);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
}

}  // namespace
}  // namespace sf
