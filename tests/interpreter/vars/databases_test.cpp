/*
 * Runs database files made in memory through expansion, table set-up and the query functions, and
 * checks that damaged files are refused. Load does the first two steps for one table, and the
 * tests then query it by table, row and column number. The last test instead goes through
 * LoadDatabases with real files in a temporary game folder. The tables, the debug flag, the
 * message ring and the error box counter are global, so the fixture resets them around each test
 * and ends with a leak report.
 */
#include "interpreter/vars/databases.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/file_error_box.h"
#include "base/memory.h"
#include "config/gameexe_config.h"
#include "platform/headless/headless.h"
#include "support/database_writer.h"
#include "support/game_folder.h"
#include "support/headless_session.h"

namespace sf {
namespace {

// Holds the row numbers, then each column's number and type, then the cells row by row. The row
// numbers are out of order on purpose: row 3 is stored first, so a look-up that took a row number
// for a position would return the wrong cell.
const test::DatabaseSpec kCharacters = {
    {3, 1, 2},
    {{10, 'V'}, {20, 'S'}, {30, 'V'}},
    {{"-7", "Abc", "2147483647"}, {"0", "\x82\xa0\x82\xa2", "-2147483648"}, {"5", "", "5"}}};

class DatabasesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MemStartUp();
    DebugMsgRingInit();
    ClearDatabases();
  }
  void TearDown() override {
    // Tables and message ring are released before MemReportLeaks, which would otherwise meet
    // blocks still in use.
    FreeDatabases();
    ClearDatabases();
    for (auto& name : Gameexe.program.databaseFileNames) name[0] = '\0';
    DebugModeFlag = 0;
    FileErrorBoxCount = 0;
    DebugMsgRingFree();
    MemReportLeaks();
  }

  // Expands the file into table n and sets the tables up; true when the table stays loaded.
  static bool Load(int n, std::vector<uint8_t> file) {
    DatabaseRecord& t = DatabaseTable[n];
    if (ExpandDatabase(file, t.block, &t.size) == 0) return false;
    SetUpDatabaseTables();
    // Set-up can still drop a table that expanded without error, so the block pointer decides, not
    // the result of the expansion.
    return t.block.data != nullptr;
  }
};

TEST_F(DatabasesTest, WrittenTablesReadBackCellByCell) {
  ASSERT_TRUE(Load(2, test::DatabaseFile(kCharacters)));
  EXPECT_EQ(DatabaseTable[2].rows, 3);
  EXPECT_EQ(DatabaseTable[2].columns, 3);
  // Row 3 is the first stored row, so this reads "-7"; row 1 below is the second.
  EXPECT_EQ(GetDatabaseInt(2, 3, 10), -7);
  EXPECT_EQ(GetDatabaseInt(2, 3, 30), 2147483647);  // every byte of a word is carried
  EXPECT_EQ(GetDatabaseInt(2, 1, 30), INT32_MIN);
  EXPECT_STREQ(GetDatabaseStr(2, 1, 20), "\x82\xa0\x82\xa2");
  EXPECT_STREQ(GetDatabaseStr(2, 2, 20), "");
  EXPECT_EQ(GetDatabaseInt(2, 3, 20), 0);        // a text column
  EXPECT_EQ(GetDatabaseStr(2, 3, 10), nullptr);  // an integer column
  EXPECT_EQ(GetDatabaseInt(2, 4, 10), 0);        // no such row
  EXPECT_EQ(GetDatabaseColumnType(2, 20), 2);
  EXPECT_EQ(GetDatabaseColumnType(2, 40), 0);
  EXPECT_EQ(FindDatabaseRowByInt(2, 30, 5), 2);
  EXPECT_EQ(FindDatabaseRowByInt(2, 20, 5), -1);  // not an integer column
  EXPECT_EQ(FindDatabaseRowByStr(2, 20, "ABC", 1), 3);
  EXPECT_EQ(FindDatabaseRowByStr(2, 20, "ABC", 0), -1);
  EXPECT_EQ(HasDatabaseRow(2, 2), 1);
  // Tables that are not loaded answer "not found".
  EXPECT_EQ(HasDatabaseRow(1, 2), 0);
  EXPECT_EQ(FindDatabaseRowByInt(1, 30, 5), -1);
}

TEST_F(DatabasesTest, DatabaseNumbersAreClampedToTheEightTables) {
  ASSERT_TRUE(Load(0, test::DatabaseFile({{1}, {{1, 'V'}}, {{"100"}}})));
  ASSERT_TRUE(Load(7, test::DatabaseFile({{1}, {{1, 'V'}}, {{"700"}}})));
  // 12 is clamped to table 7 and -3 to table 0, which is why the two tables hold different values.
  EXPECT_EQ(GetDatabaseInt(12, 1, 1), 700);
  EXPECT_EQ(GetDatabaseInt(-3, 1, 1), 100);
}

TEST_F(DatabasesTest, OnlyWholeRowsOfTheImageAreCarried) {
  const std::vector<uint8_t> image(72, 0x5A);  // one row of 64 bytes and 8 more
  std::vector<uint8_t> file = test::ScrambleDatabase(image, false);
  MemBlock out;
  int32_t size = 0;
  ASSERT_EQ(ExpandDatabase(file, out, &size), 1);
  // The reported size is that of the whole image, although the last 8 bytes come out as zeros
  // instead of 0x5A.
  ASSERT_EQ(size, 72);
  const auto* bytes = out.As<const uint8_t>();
  EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 64), std::vector<uint8_t>(64, 0x5A));
  EXPECT_EQ(std::vector<uint8_t>(bytes + 64, bytes + 72), std::vector<uint8_t>(8, 0));
  // The block belongs to this test and not to a table, so FreeDatabases in TearDown would not
  // reach it.
  MemFree(out);
}

TEST_F(DatabasesTest, DamagedFilesAreRefused) {
  const std::vector<uint8_t> good = test::DatabaseImage(kCharacters);
  struct Case {
    const char* name;
    size_t word;
    uint32_t value;
  };
  // Words are counted in 32-bit units: 7 of header, 3 row numbers, 2 for each of the 3 columns,
  // then the cells row by row. Word 7 + 3 + 6 + 1 is therefore the second cell of the first row,
  // the offset of "Abc".
  const Case cases[] = {
      {"rows past the image", 1, 1000000},
      {"negative columns", 2, 0xFFFFFFFF},
      {"row numbers outside", 3, 0xFFFFFFF0},
      {"cells outside", 5, 4000},
      {"string area outside", 6, 100000},
      {"a text offset outside the string area", 7 + 3 + 6 + 1, 5000},
      {"a negative text offset", 7 + 3 + 6 + 1, 0xFFFFFFFF},
  };
  DebugModeFlag = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case patches a fresh copy, so that one damage cannot hide behind the one before it.
    std::vector<uint8_t> image = good;
    test::PatchWord(image, c.word, c.value);
    const int notes = DebugMsgRing.count;
    EXPECT_FALSE(Load(4, test::ScrambleDatabase(image)));
    // Exactly one note is expected for each refusal, and only debug mode, set above, makes it
    // appear.
    EXPECT_EQ(DebugMsgRing.count, notes + 1);
    EXPECT_EQ(GetDatabaseInt(4, 3, 10), 0);
  }

  // A text that runs to the end of the image without its terminator.
  std::vector<uint8_t> open = test::DatabaseImage({{1}, {{1, 'S'}}, {{"x"}}});
  // 7 header words, 1 row number, 2 column words and 1 cell take 44 bytes, so byte 44 is the "x"
  // and byte 45 its terminator.
  open.resize(45);  // the text's terminator goes
  // Filling up to 64 bytes makes one whole row, so every byte is carried. A shorter image would
  // get a zero tail, and that would end the text after all.
  open.resize(64, 'x');
  EXPECT_FALSE(Load(4, test::ScrambleDatabase(open)));

  // Truncated files and a file of no table at all.
  std::vector<uint8_t> file = test::DatabaseFile(kCharacters);
  for (size_t size : {size_t{0}, size_t{3}, size_t{11}, file.size() / 2}) {
    std::vector<uint8_t> cut(file.begin(), file.begin() + static_cast<ptrdiff_t>(size));
    EXPECT_FALSE(Load(4, cut)) << size;
  }
  std::vector<uint8_t> tiny = test::ScrambleDatabase(std::vector<uint8_t>(8, 0), false);
  EXPECT_FALSE(Load(4, tiny));
  // Load skips the set-up step after a failed expansion, so whatever table 4 still holds is
  // released here.
  MemFree(DatabaseTable[4].block);
  ClearDatabases();
}

TEST_F(DatabasesTest, LoadReadsTheConfiguredFilesAndShowsAMissingOneOutsideDebugMode) {
  test::HeadlessSession session;
  test::GameFolder folder;
  folder.UseAsDataFolder();
  folder.AddFile("DAT/chars.dat", test::DatabaseFile(kCharacters));
  std::strcpy(Gameexe.program.databaseFileNames[1], "chars.dat");
  std::strcpy(Gameexe.program.databaseFileNames[5], "gone.dat");
  // Debug mode goes first and must leave the counter at 0. The pass without it counts one box,
  // which is then the last in the headless list and the one searched below.
  for (int debug : {1, 0}) {
    DebugModeFlag = debug;
    FileErrorBoxCount = 0;
    LoadDatabases();
    EXPECT_EQ(GetDatabaseInt(1, 3, 10), -7);
    EXPECT_EQ(DatabaseTable[5].block.data, nullptr);
    EXPECT_EQ(FileErrorBoxCount, debug == 0 ? 1 : 0);
  }
  ASSERT_FALSE(platform::headless::MessageBoxes().empty());
  EXPECT_NE(
      platform::headless::MessageBoxes().back().textSjis.find("#DATABASE_FILENAME=\"gone.dat\""),
      std::string::npos);
}

}  // namespace
}  // namespace sf
