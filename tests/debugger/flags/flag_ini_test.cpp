/*
 * Checks how flag.ini is parsed into the flag window table, when its entries are marked for
 * redrawing, and how variable labels are formatted. Load writes a Shift-JIS file into a temporary
 * folder and reads it back through the debug log folder slot. The tests then look at FlagIniTable
 * by way of Entries and Title, which turn it into values that are easy to compare. All of them
 * share that one global table, so it is freed before each load and after each test.
 */
#include "debugger/flags/flag_ini.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/folders.h"
#include "base/sjis_string.h"
#include "interpreter/vars/alloc_banks.h"
#include "platform/text_encoding.h"
#include "shell/engine_hooks.h"
#include "support/game_folder.h"

namespace sf {
namespace {

struct Entry {
  int bank;
  int index;
  int window;
  const char* comment;  // UTF-8, null for none
};

// Lists the entries in table order, which the tests expect to be file order. Only the comment
// pointers are taken, not the texts, so the result has to be used before the next load.
std::vector<Entry> Entries() {
  std::vector<Entry> entries;
  for (int i = 0; i < FlagIniTable.entryCount; ++i) {
    const FlagIniEntry& e = FlagIniTable.Entries()[i];
    entries.push_back({e.bank, e.index, e.window, FlagIniComment(e)});
  }
  return entries;
}

// A missing title becomes an empty string, so that a comparison fails instead of reading a null
// pointer.
std::string Title(int window) {
  const char* title = FlagWindowTitle(window);
  return title != nullptr ? platform::SjisToUtf8(title) : "";
}

class FlagIniTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallEngineHooks();
    MemStartUp();
    DebugMsgRingInit();
    DebugModeFlag = 1;
    std::memset(BaseFolderTable, 0, sizeof BaseFolderTable);
    StrCopy(BaseFolderTable[kBaseSlotDebugLog], game_.Path().c_str(), kPathSize);
  }
  void TearDown() override {
    FreeFlagIni();
    std::memset(BaseFolderTable, 0, sizeof BaseFolderTable);
    DebugMsgRingFree();
    DebugModeFlag = 0;
  }

  // Reads "flag.ini" holding the UTF-8 text in Shift-JIS.
  void Load(const std::string& utf8) {
    FreeFlagIni();
    std::ofstream(game_.PathOf("flag.ini"), std::ios::binary) << platform::Utf8ToSjis(utf8);
    LoadFlagIni();
  }

  test::GameFolder game_;
};

TEST_F(FlagIniTest, LinesBecomeEntriesAndTitlesAsTheirFormsAllow) {
  struct Case {
    const char* name;
    const char* file;
    std::vector<Entry> entries;
    // Window numbers with the title each should have; windows that are not listed are not checked.
    std::vector<std::pair<int, const char*>> titles;
  };
  // Bank numbers are the letter's number plus a view offset in steps of 26, so A8b is 0 + 104. An
  // index is bounded by its view: A has 2000 ints, hence 8000 bytes, so A8b[7999] is kept and
  // index 8000 is dropped. H takes 123456 although nothing is allocated. Global names get bank -99
  // and local ones -98, and a name of three letters is dropped.
  const Case cases[] = {
      {"title 19 taken",
       "#TITLE_FLAG19=Last\nA[1]:0:x\n",
       {{0, 1, 0, "x"}},
       {{19, "Last"}, {0, "フラグ０"}}},
      {"titles 20, -1 and a lower-case key ignored",
       "#TITLE_FLAG20=X\n#TITLE_FLAG-1=Y\n#title_flag3=Z\n#TITLE_FLAG.4=W\nA[1]:0:\n",
       {{0, 1, 0, nullptr}},
       {{3, "フラグ３"}, {4, "フラグ４"}, {19, "フラグ19"}}},
      {"an empty title keeps the default",
       "#TITLE_FLAG5=\nA[1]:0:\n",
       {{0, 1, 0, nullptr}},
       {{5, "フラグ５"}}},
      {"title lines alone change no title", "#TITLE_FLAG2=Only\n", {}, {{2, "フラグ２"}}},
      {"index bounds by bank and view",
       "A[2000]:0:\nA8b[7999]:1:\nA8B[8000]:1:\nh[123456]:0:\nA[-1]:0:\nA[99999999999]:0:\n",
       {{104, 7999, 1, nullptr}, {7, 123456, 0, nullptr}},
       {}},
      {"string banks take no view; spaces go before parsing",
       "M[3]:0:\nMB[3]:0:\nM [4]:0:\nS[1999]:0:\nS[2000]:0:\n",
       {{12, 3, 0, nullptr}, {12, 4, 0, nullptr}, {18, 1999, 0, nullptr}},
       {}},
      {"names",
       "＊ＡＢ:2:com\n％Ｚ:0:\n＊ＡＢＣ:0:\n",
       // Two letters x y are 26 + 26 x + y, as the labels read them back: ＡＢ is 27.
       {{-99, 27, 2, "com"}, {-98, 25, 0, nullptr}},
       {}},
      {"the last line without a break, duplicates, window 25",
       "A[1]:0:a\nA[1]:3:b\nB[5]:25:tail",
       {{0, 1, 0, "a"}, {0, 1, 3, "b"}, {1, 5, 25, "tail"}},
       {}},
      {"\";\" ends a comment, a lone \"/\" stays, spaces go",
       "A[1]:0:a/b c;d\nA[2]:0:e//f\n/* x\n */A[3]:0:g\n",
       {{0, 1, 0, "a/bc"}, {0, 2, 0, "e"}, {0, 3, 0, "g"}},
       {}},
      {"malformed lines", "A[1]0:\nA[1]:x:\nA[]:0:\nQ[1]:0:\nA[1]:0\n", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.file);
    const std::vector<Entry> read = Entries();
    // The loop below indexes the expected entries by the number read, so the sizes have to agree
    // first.
    ASSERT_EQ(read.size(), c.entries.size());
    for (size_t i = 0; i < read.size(); ++i) {
      EXPECT_EQ(read[i].bank, c.entries[i].bank) << i;
      EXPECT_EQ(read[i].index, c.entries[i].index) << i;
      EXPECT_EQ(read[i].window, c.entries[i].window) << i;
      // A null comment is compared as "(none)", which keeps it apart from an empty text.
      EXPECT_EQ(read[i].comment != nullptr ? platform::SjisToUtf8(read[i].comment) : "(none)",
                c.entries[i].comment != nullptr ? c.entries[i].comment : "(none)")
          << i;
    }
    for (const auto& [window, title] : c.titles) EXPECT_EQ(Title(window), title) << window;
  }
}

TEST_F(FlagIniTest, AnUnclosedCommentMakesTheFileAbsentAndIsReported) {
  // The count before the load is also the index of the next message, which is where the report is
  // looked up below.
  const int logged = DebugMsgRing.count;
  Load("#TITLE_FLAG1=T\nA[1]:0:x\n\n/* open\nA[2]:0:y\n");
  EXPECT_EQ(FlagIniTable.entryCount, 0);
  EXPECT_EQ(Title(1), "フラグ１");
  ASSERT_EQ(DebugMsgRing.count, logged + 1);
  EXPECT_EQ(platform::SjisToUtf8(DebugMsgRing.entries[logged].message.Text()),
            "４行目： /* ～ */ のコメントが閉じられていません。");
}

TEST_F(FlagIniTest, AllocatableBankEntriesAreMarkedWhenTheirBanksChange) {
  Load("H[3]:0:\nA[1]:0:\nJ8b[1]:1:\n");
  // Loading may leave entries marked, so the marks are cleared to show what the allocation alone
  // does.
  for (int i = 0; i < 3; ++i) FlagIniTable.Entries()[i].dirty = 0;
  AllocFlagBankH(10);
  EXPECT_EQ(FlagIniTable.Entries()[0].dirty, 1);
  EXPECT_EQ(FlagIniTable.Entries()[1].dirty, 0);
  // Allocating H marks the J entry too: a change of one allocatable bank marks the entries of the
  // others, while A is left alone.
  EXPECT_EQ(FlagIniTable.Entries()[2].dirty, 1);
  FreeFlagBankH();
  FlagIniTable.Entries()[1].dirty = 0;
  // Forgetting the values of window 0 marks the ordinary entry as well, so its row is written
  // again at the next refresh.
  ForgetFlagWindowValues(0);
  EXPECT_EQ(FlagIniTable.Entries()[1].dirty, 1);
}

// The number of digits depends on bank and view: A has 4, its 1-bit view 5, H 7 and the views of H
// and J 8. One-letter names are 0 to 25, two-letter ones 26 + 26 x + y, so ＺＺ is 26 + 650 + 25 =
// 701 and 702 has no name. A string bank with a view offset has no label either.
TEST(FlagNames, EveryBankFormHasItsLabel) {
  const struct {
    int bank;
    int index;
    const char* label;  // UTF-8, null: nothing written
  } cases[] = {
      {0, 12, "A[0012]"},
      {7, 5, "H[0000005]"},
      {26, 3, "Ab[00003]"},
      {25 + 104, 7, "Z8b[0007]"},
      {9 + 52, 1, "J2b[00000001]"},
      {7 + 78, 2, "H4b[00000002]"},
      {12, 3, "M[0003]"},
      {18, 1999, "S[1999]"},
      {12 + 26, 3, nullptr},
      {11, 0, nullptr},
      {-99, 0, "000：【＊Ａ 】"},
      {-99, 25, "025：【＊Ｚ 】"},
      {-98, 26, "026：【％ＡＡ 】"},
      {-99, 701, "701：【＊ＺＺ 】"},
      {-99, 702, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bank);
    // The preset text shows that a refused bank or index leaves the caller's buffer as it was.
    char out[kFlagNameSize] = "untouched";
    EXPECT_EQ(FormatFlagName(c.bank, c.index, out), c.label != nullptr ? 1 : 0);
    EXPECT_EQ(platform::SjisToUtf8(out), c.label != nullptr ? c.label : "untouched");
  }
}

}  // namespace
}  // namespace sf
