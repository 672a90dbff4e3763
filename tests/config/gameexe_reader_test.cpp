/*
 * Tests the path from the raw text of a Gameexe.ini to settings. Cleaning strips comments and
 * blanks, the early read takes a few keys out of the cleaned text, and the line parse fills the
 * Gameexe global. The fixture tests run those stages and then inspect the globals, while the
 * GameexeValues tests call the value readers directly on local fields. Result codes differ by
 * layer: loading and line parsing return 1 on success, whereas the match, list, quoted and index
 * readers return 0. Error text ends up in SharedTextBuffer, which the stages share, so tests clear
 * or mark it before relying on it.
 */
#include "config/gameexe_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "base/folders.h"
#include "base/format.h"
#include "base/sjis_string.h"
#include "config/gameexe_config.h"
#include "config/gameexe_defaults.h"
#include "platform/headless/headless.h"
#include "platform/text_encoding.h"
#include "shell/command_line.h"
#include "shell/startup_init.h"
#include "support/game_folder.h"
#include "support/gameexe_text.h"
#include "support/headless_session.h"

namespace sf {
namespace {

// The code under test works on process-wide globals, so SetUp puts back those that the tests
// change. BaseFolderTable is not among them, and a test that redirects it must save and restore it
// itself.
class GameexeReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameexeFreeInitStrings();
    // Tests count on the defaults this restores, such as 20 for saveHistoryCnt and 1 for
    // windowCaption after a parse that stopped early.
    GameexeRebuild(Gameexe);
    DebugLock = 0;
    DebugModeFlag = 0;
    CommandLineDebugOff = 0;
    CommandLineDebugOn = 0;
  }
  // Runs also after tests that never filled text_ or have already freed it, so MemFree has to
  // accept an empty block.
  void TearDown() override { MemFree(text_); }

  // Cleans file; the cleaned text, or nullptr when cleaning failed.
  const char* Clean(const std::string& file) {
    // Releases the text of the previous call, so a pointer returned by an earlier Clean is dead
    // once Clean runs again.
    MemFree(text_);
    // A value that neither outcome produces: the 0 expected after a failure must have been written
    // by the cleaner.
    size_ = -1;
    if (!GameexeCleanText(file.data(), static_cast<int>(file.size()), &text_, &size_)) {
      EXPECT_EQ(text_.handle, 0u);
      EXPECT_EQ(size_, 0);
      return nullptr;
    }
    // The size counts the terminating zero, so a cleaned "#B" has size 3 and an empty text has
    // size 1.
    EXPECT_EQ(size_, static_cast<int>(std::strlen(text_.As<char>())) + 1);
    return text_.As<char>();
  }

  MemBlock text_;
  int size_ = 0;
};

TEST_F(GameexeReaderTest, CleaningDropsCommentsAndBlanksAndKeepsQuotesAndLines) {
  struct Case {
    std::string file;
    std::string cleaned;
  };
  const Case cases[] = {
      {"", ""},
      {"#A = 1 0\t;x\r\n#B", "#A=10\r\n#B"},
      {"k//c;\"x\nv", "k\nv"},
      {"a/b/*x\r\ny\n*/c", "a/b\r\n\nc"},
      {";end", ""},
      {"#C=\"a;b//c d\t/*\"", "#C=\"a;b//c d\t/*\""},
      {"a\rb", "a\rb"},
      {"a\0b", "a"},
      // Second bytes 0x22 and 0x3B open no quote and start no comment, in quotes or not.
      {"x\x81\x22y z", "x\x81\x22yz"},
      {"x\x81\x3By z", "x\x81\x3Byz"},
      {"\"\x95\x22 ;\"", "\"\x95\x22 ;\""},
      {";\x82\xA0x\r\n2", "\r\n2"},
      {"ab\x82", "ab\x82"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const char* text = Clean(c.file);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(text), c.cleaned);
  }
}

TEST_F(GameexeReaderTest, CleaningFailuresNameTheirLineInFullWidthDigits) {
  const std::string unclosed = "行目： \" ～ \" の半角コードが閉じられていません。";
  const std::string lineBreak = "行目： \" ～ \" の半角コードの途中で改行を見つけました。";
  const std::string comment = "行目： /* ～ */ のコメントが閉じられていません。";
  struct Case {
    std::string file;
    std::string lineDigits;  // the full-width digits of the formatted printing
    std::string message;
  };
  const Case cases[] = {
      {"a\r\nb\n#C=\"abc", "\x82\x52", unclosed},
      {"a\n#C=\"ab\x82\x22", "\x82\x51", unclosed},
      {"#C=\"ab\r\n\"", "\x82\x50", lineBreak},
      {"a\n/*\n\n\n;", "\x82\x51", comment},
      {"/*\n\n*/\n\n\n\n\n\n\n\n\n\"", "\x82\x50\x82\x51", unclosed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Cleared so that a failure that writes no message can't pass on the text of the case before
    // it.
    std::memset(SharedTextBuffer, 0, kSharedTextBufferSize);
    EXPECT_EQ(Clean(c.file), nullptr);
    EXPECT_EQ(std::string(SharedTextBuffer), c.lineDigits + platform::Utf8ToSjis(c.message));
  }
}

TEST_F(GameexeReaderTest, LoadsTheFileOfTheDataFolder) {
  test::GameFolder folder({"#DEBUG_MESSAGE_LOG = 4 ; note", "#CAPTION=\"テスト ;\""});
  // Kept because the table outlives this test; the last statement puts it back.
  const std::string saved = BaseFolderTable[0];
  StrCopy(BaseFolderTable[0], folder.Path().c_str(), kPathSize);
  int size = -1;
  ASSERT_EQ(GameexeLoadText(&size, &text_, platform::MessageBoxOwner::kNone), 1);
  // Outside quotes the blanks and the comment are gone, while the blank and the semicolon inside
  // the caption stay. Each line given to GameFolder ends in CR LF.
  const std::string cleaned =
      "#DEBUG_MESSAGE_LOG=4\r\n#CAPTION=\"" + platform::Utf8ToSjis("テスト ;") + "\"\r\n";
  EXPECT_EQ(std::string(text_.As<char>()), cleaned);
  EXPECT_EQ(size, static_cast<int>(cleaned.size()) + 1);
  // The next load is given the same text_, and TearDown frees only what the block holds at the
  // end.
  MemFree(text_);

  // An empty file is an empty text; a missing one fails with its message.
  folder.AddFile("Gameexe.ini", "");
  ASSERT_EQ(GameexeLoadText(&size, &text_, platform::MessageBoxOwner::kNone), 1);
  // The 1 is the terminating zero alone, which tells an empty file from a failed load, where the
  // size is 0.
  EXPECT_EQ(size, 1);
  EXPECT_STREQ(text_.As<char>(), "");
  MemFree(text_);

  StrCopy(BaseFolderTable[0], folder.PathOf("missing").c_str(), kPathSize);
  EXPECT_EQ(GameexeLoadText(&size, &text_, platform::MessageBoxOwner::kNone), 0);
  // size still held 1 from the empty file, so the failing load must have reset it.
  EXPECT_EQ(size, 0);
  EXPECT_EQ(text_.handle, 0u);
  EXPECT_EQ(platform::SjisToUtf8(SharedTextBuffer), "[ gameexe.ini ] ファイルが見つかりません。");
  StrCopy(BaseFolderTable[0], saved.c_str(), kPathSize);
}

TEST_F(GameexeReaderTest, FailuresShowBoxesOnlyWhenAWindowOwnsThem) {
  test::HeadlessSession session;
  // Bound by reference to the live list, so the size checks below see each box as it is added.
  const auto& boxes = platform::headless::MessageBoxes();
  // The folder's file ends its line with CR LF, inside the open quote.
  test::GameFolder folder({"#C=\"abc"});
  const std::string saved = BaseFolderTable[0];
  int size = 0;
  StrCopy(BaseFolderTable[0], folder.Path().c_str(), kPathSize);
  // The load fails the same way with or without an owner; the owner only decides whether a box
  // appears.
  EXPECT_EQ(GameexeLoadText(&size, &text_, platform::MessageBoxOwner::kNone), 0);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(GameexeLoadText(&size, &text_, platform::MessageBoxOwner::kMainWindow), 0);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].captionSjis, "gameexe.ini");
  // Skips the line number, here one full-width digit of two bytes.
  EXPECT_EQ(boxes[0].textSjis.substr(2),
            platform::Utf8ToSjis("行目： \" ～ \" の半角コードの途中で改行を見つけました。"));

  StrCopy(BaseFolderTable[0], folder.PathOf("missing").c_str(), kPathSize);
  EXPECT_EQ(GameexeLoadText(&size, &text_, platform::MessageBoxOwner::kMainWindow), 0);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].captionSjis, platform::Utf8ToSjis("INIﾌｧｲﾙｴﾗｰ"));
  StrCopy(BaseFolderTable[0], saved.c_str(), kPathSize);

  const char* text = Clean("\n#MEMORY=");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(GameexeParseLines(text, platform::MessageBoxOwner::kMainWindow), 0);
  DebugModeFlag = 1;
  EXPECT_EQ(GameexeParseLines(text, platform::MessageBoxOwner::kNone), 0);
  EXPECT_EQ(boxes.size(), 2u);
  EXPECT_EQ(GameexeParseLines(text, platform::MessageBoxOwner::kMainWindow), 0);
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[2].textSjis, "Gameexe.ini Err ( 2 )");
  EXPECT_EQ(boxes[2].captionSjis, "Gameexe.ini Err");
}

// A match returns 0 and sets end just behind the key. A mismatch returns 1 and leaves end alone,
// which is why it still points at text + 3 after the two failing calls.
TEST_F(GameexeReaderTest, MatchKeyIsExactAndCaseSensitive) {
  const char* text = "#SAVE_CNT=5";
  const char* end = nullptr;
  EXPECT_EQ(GameexeMatchKey("#SAVE_", text, &end), 0);
  EXPECT_EQ(end, text + 6);
  // An empty key matches at any position and consumes nothing.
  EXPECT_EQ(GameexeMatchKey("", text + 3, &end), 0);
  EXPECT_EQ(end, text + 3);
  EXPECT_EQ(GameexeMatchKey("#save_", text, &end), 1);
  // The key is one character longer than the text, so the comparison has to fail at the
  // terminating zero.
  EXPECT_EQ(GameexeMatchKey("#SAVE_CNT=50", text, &end), 1);
  EXPECT_EQ(end, text + 3);
}

TEST_F(GameexeReaderTest, DebugKeysWithTheirClamps) {
  struct Case {
    const char* file;
    // A pointer to member lets one table check different fields of the debug settings.
    int GameexeDebugConfig::*field;
    int value;
  };
  // The history count is held within 0 to 100 and the warning size within 64 to 256, so 250
  // becomes 100 and 10 becomes 64. The other keys take their number as it is, -1 and 999 included.
  const Case cases[] = {
      {"#DEBUG_SAVE_HISTORY_CNT=-3", &GameexeDebugConfig::saveHistoryCnt, 0},
      {"#DEBUG_SAVE_HISTORY_CNT=250", &GameexeDebugConfig::saveHistoryCnt, 100},
      {"#DEBUG_SAVE_HISTORY_CNT=42", &GameexeDebugConfig::saveHistoryCnt, 42},
      {"#DEBUG_MEMORY_WARNING_SIZE=10", &GameexeDebugConfig::memoryWarningSize, 64},
      {"#DEBUG_MEMORY_WARNING_SIZE=1000", &GameexeDebugConfig::memoryWarningSize, 256},
      {"#DEBUG_MESSAGE_LOG=7", &GameexeDebugConfig::messageLog, 7},
      {"#DEBUG_GAMEEND_WARNING=0", &GameexeDebugConfig::gameEndWarning, 0},
      {"#DEBUG_WINDOW_CAPTION=-1", &GameexeDebugConfig::windowCaption, -1},
      {"#DEBUG_AUTO_READJUMP=999", &GameexeDebugConfig::autoReadJump, 999},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Gameexe.debug = GameexeDebugConfig{};
    EXPECT_EQ(test::ParseGameexeText(c.file), 1);
    EXPECT_EQ(Gameexe.debug.*c.field, c.value);
  }
}

// With neither switch set, the file's number is stored unchanged, even 5. Otherwise the command
// line decides, and the off switch wins when both are set.
TEST_F(GameexeReaderTest, MemoryKeyYieldsToTheCommandLine) {
  struct Case {
    int debugOff, debugOn;
    const char* file;
    int debugMode;
  };
  const Case cases[] = {
      {0, 0, "#MEMORY=1", 1}, {1, 0, "#MEMORY=1", 0}, {0, 1, "#MEMORY=0", 1},
      {1, 1, "#MEMORY=1", 0}, {0, 0, "#MEMORY=5", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.debugOff << c.debugOn << c.file);
    CommandLineDebugOff = c.debugOff;
    CommandLineDebugOn = c.debugOn;
    // Starts at a value no case expects, so a flag left unwritten shows up even where 0 is the
    // right result.
    DebugModeFlag = -1;
    EXPECT_EQ(test::ParseGameexeText(c.file), 1);
    EXPECT_EQ(DebugModeFlag, c.debugMode);
  }
}

// The parse tries keys at positions within a line, so it finds one behind "xx" and even one inside
// the quotes of an unknown key. Cleaning comes first, which turns "1 2" into 12 and removes the
// key behind the semicolon.
TEST_F(GameexeReaderTest, KeysAreFoundAnywhereButOnlyInTheirOwnCase) {
  EXPECT_EQ(test::ParseGameexeText("xx#DEBUG_MESSAGE_LOG=3 #debug_window_caption=0\r\n"
                                   "#UNKNOWN=\"#DEBUG_AUTO_READJUMP=9\"\r\n"
                                   "#DEBUG_SAVE_HISTORY_CNT = 1 2 ; #DEBUG_GAMEEND_WARNING=0\r\n"
                                   "#MESSAGE_BUFFER_TYPE=0 #D3D_ENABLE=0 #SCREENSIZE_MOD=1\r\n"),
            1);
  EXPECT_EQ(Gameexe.debug.messageLog, 3);
  EXPECT_EQ(Gameexe.debug.windowCaption, 1);
  EXPECT_EQ(Gameexe.debug.autoReadJump, 9);
  EXPECT_EQ(Gameexe.debug.saveHistoryCnt, 12);
  EXPECT_EQ(Gameexe.debug.gameEndWarning, 1);
  // The early keys are left to the early read.
  EXPECT_EQ(DebugLock, 0);
  EXPECT_EQ(Gameexe.early.d3dEnable, 1);
}

TEST_F(GameexeReaderTest, BadValueStopsKeepingEarlierKeysAndReportsItsLineInDebugMode) {
  const std::string file =
      "#DEBUG_AUTO_READJUMP=7\r\n"
      "/* two\r\nlines */\r\n"
      "#DEBUG_SAVE_HISTORY_CNT=\r\n"
      "#DEBUG_WINDOW_CAPTION=0\r\n";
  // A marker: with debug mode off the failing parse must not format a message at all.
  std::strcpy(SharedTextBuffer, "untouched");
  EXPECT_EQ(test::ParseGameexeText(file), 0);
  EXPECT_EQ(Gameexe.debug.autoReadJump, 7);
  EXPECT_EQ(Gameexe.debug.saveHistoryCnt, 20);
  // Still the default, since the key setting it to 0 comes after the bad value and is not reached.
  EXPECT_EQ(Gameexe.debug.windowCaption, 1);
  EXPECT_STREQ(SharedTextBuffer, "untouched");

  DebugModeFlag = 1;
  EXPECT_EQ(test::ParseGameexeText(file), 0);
  EXPECT_STREQ(SharedTextBuffer, "Gameexe.ini Err ( 4 )");

  // Line breaks a taken value passed over still count.
  EXPECT_EQ(test::ParseGameexeText("#DEBUG_MESSAGE_LOG=\r\n\r\n5\n#MEMORY=x"), 0);
  EXPECT_EQ(Gameexe.debug.messageLog, 5);
  EXPECT_STREQ(SharedTextBuffer, "Gameexe.ini Err ( 4 )");
}

TEST_F(GameexeReaderTest, EarlyKeys) {
  struct Case {
    const char* file;
    // DebugLock is input as well as output: 947 leaves it as it was, so 5 stays 5 and 0 stays 0,
    // while 0 in the file sets it to 1 and 3 sets it to 3.
    int lockBefore;
    int mode, width, height, lock, d3d;
  };
  // A shorter SCREENSIZE_MOD list replaces just the parts it has: "999,1024" changes the width and
  // keeps the height of 480. Unlike the line parse with its unknown key, the early read steps over
  // a quoted caption, so the D3D_ENABLE inside it has no effect.
  const Case cases[] = {
      {"", 0, 0, 640, 480, 0, 1},
      {"#SCREENSIZE_MOD=999,1024,768", 0, 999, 1024, 768, 0, 1},
      {"#SCREENSIZE_MOD=999,1024", 0, 999, 1024, 480, 0, 1},
      {"#SCREENSIZE_MOD=1 #D3D_ENABLE=0", 0, 1, 640, 480, 0, 0},
      {"#MESSAGE_BUFFER_TYPE=947", 0, 0, 640, 480, 0, 1},
      {"#MESSAGE_BUFFER_TYPE=947", 5, 0, 640, 480, 5, 1},
      {"#MESSAGE_BUFFER_TYPE=0", 0, 0, 640, 480, 1, 1},
      {"#MESSAGE_BUFFER_TYPE=3", 0, 0, 640, 480, 3, 1},
      // A bad value locks and ends the early read.
      {"#MESSAGE_BUFFER_TYPE=x #SCREENSIZE_MOD=1", 0, 0, 640, 480, 1, 1},
      {"#SCREENSIZE_MOD=x #D3D_ENABLE=0", 0, 0, 640, 480, 0, 1},
      {"#CAPTION=\"a #D3D_ENABLE=0\" #SCREENSIZE_MOD=1", 0, 1, 640, 480, 0, 1},
      {"#D3D_ENABLE=x #SCREENSIZE_MOD=1", 0, 0, 640, 480, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Gameexe.early = GameexeEarlyConfig{};
    DebugLock = c.lockBefore;
    const char* text = Clean(c.file);
    ASSERT_NE(text, nullptr);
    // Zero on entry, so the 640 by 480 of a text without the key has to come from the call.
    int width = 0, height = 0;
    EXPECT_EQ(GameexeReadEarlyKeys(text, &width, &height), c.mode);
    EXPECT_EQ(Gameexe.early.screenSizeMode, c.mode);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
    EXPECT_EQ(DebugLock, c.lock);
    EXPECT_EQ(Gameexe.early.d3dEnable, c.d3d);
  }
}

// The caption is one character longer than a quoted value may be. The early read ends there and
// never sees the SCREENSIZE_MOD behind it, hence mode 0.
TEST_F(GameexeReaderTest, EarlyReadStopsAtAnOverlongCaption) {
  const std::string file =
      "#CAPTION=\"" + std::string(kGameexeQuotedMax + 1, 'c') + "\" #SCREENSIZE_MOD=1";
  const char* text = Clean(file);
  ASSERT_NE(text, nullptr);
  int width = 0, height = 0;
  EXPECT_EQ(GameexeReadEarlyKeys(text, &width, &height), 0);
}

TEST(GameexeValues, ListsFillTheirFieldAndZeroTheRest) {
  // Nines make it visible that the two elements without a value are set to zero rather than left
  // alone.
  int field[4] = {9, 9, 9, 9};
  int count = -1;
  const char* end = nullptr;
  const char* text = "1,-2#";
  EXPECT_EQ(GameexeReadIntList(text, field, &count, &end), 0);
  EXPECT_EQ(count, 2);
  // Stops on the '#', the first character that can't continue the list.
  EXPECT_EQ(end, text + 4);
  EXPECT_EQ(field[0], 1);
  EXPECT_EQ(field[1], -2);
  EXPECT_EQ(field[2], 0);
  EXPECT_EQ(field[3], 0);

  // More values than the field holds: the field gets its share, nothing beyond it is written.
  int tight[3] = {};
  int guard = 77;
  EXPECT_EQ(GameexeReadIntList("1,2,3,4,5,6", std::span<int>(tight, 2), &count, &end), 0);
  // The count is the number of values in the text, not the number stored, so it can exceed the
  // size of the field.
  EXPECT_EQ(count, 6);
  EXPECT_EQ(tight[1], 2);
  EXPECT_EQ(tight[2], 0);
  EXPECT_EQ(guard, 77);

  EXPECT_EQ(GameexeReadIntList("#", field, &count, &end), 1);
}

TEST(GameexeValues, QuotedValuesAreCutOnACharacterBoundary) {
  char field[5] = {};
  const char* end = nullptr;
  // The reader starts behind the opening quote. The field has room for four bytes and a zero, just
  // enough for "ab" and one two-byte character; "xy" is dropped, yet end still passes the closing
  // quote and lands on 'z'.
  const char* text = "ab\x82\xA0xy\"z";
  EXPECT_EQ(GameexeReadQuoted(text, field, sizeof field, &end), 0);
  EXPECT_EQ(end, text + 7);
  EXPECT_STREQ(field, "ab\x82\xA0");
  // Two bytes remain after the terminator is counted: 'a' and half of the next character. The half
  // is left out, because a lone lead byte would swallow whatever follows it.
  EXPECT_EQ(GameexeReadQuoted("a\x82\xA0xy\"", field, 3, &end), 0);
  EXPECT_STREQ(field, "a");

  EXPECT_EQ(GameexeReadQuoted("abc", field, sizeof field, &end), 1);
  // The length limit applies to the text and not to the field: the longest permitted value
  // succeeds though only four characters are kept, and one character more fails.
  const std::string fits = std::string(kGameexeQuotedMax, 'q') + "\"";
  EXPECT_EQ(GameexeReadQuoted(fits.c_str(), field, sizeof field, &end), 0);
  EXPECT_STREQ(field, "qqqq");
  const std::string overlong = std::string(kGameexeQuotedMax + 1, 'q') + "\"";
  EXPECT_EQ(GameexeReadQuoted(overlong.c_str(), field, sizeof field, &end), 1);
}

TEST(GameexeValues, IndexAndIntegerKeyTable) {
  int index = -1;
  const char* end = nullptr;
  EXPECT_EQ(GameexeReadIndex("7.", 0, 7, &index, &end), 0);
  EXPECT_EQ(index, 7);
  EXPECT_EQ(GameexeReadIndex("8.", 0, 7, &index, &end), 1);
  EXPECT_EQ(GameexeReadIndex("-1.", 0, 7, &index, &end), 1);
  EXPECT_EQ(GameexeReadIndex(".", 0, 7, &index, &end), 1);
  // The bounds are inclusive, and the three rejected reads left the earlier 7 in place.
  EXPECT_EQ(index, 7);

  int a = 0, b = 0, errorFlag = 0;
  // The two numbers after the target are its range, so 9 is stored as 3. The entry without a range
  // takes -9 unchanged.
  const GameexeIntKey keys[] = {{"#AB=", &a, 1, 3}, {"#A=", &b}};
  EXPECT_EQ(GameexeParseIntKeys(keys, "#AB=9x", &errorFlag, &end), 0);
  EXPECT_EQ(a, 3);
  EXPECT_EQ(GameexeParseIntKeys(keys, "#A=-9", &errorFlag, &end), 0);
  EXPECT_EQ(b, -9);
  EXPECT_EQ(errorFlag, 0);
  // 1 means that no key of the table matches here. A key that matches but has an unreadable value
  // returns 0 and reports through errorFlag instead, with end at the place where the value should
  // start.
  EXPECT_EQ(GameexeParseIntKeys(keys, "#B=1", &errorFlag, &end), 1);
  const char* text = "#A=x";
  EXPECT_EQ(GameexeParseIntKeys(keys, text, &errorFlag, &end), 0);
  EXPECT_EQ(errorFlag, 1);
  EXPECT_EQ(end, text + 3);
}

// The narrowed walk takes the same key as the plain one, short keys and text ends included.
TEST(GameexeValues, KeyIndexTakesWhatThePlainWalkTakes) {
  int fields[6] = {};
  // Key lengths run from four characters down to none. The empty key matches anywhere and stands
  // before "#AC=", so an index that disturbed the order of the walk could pick a different entry
  // for "#AC=3".
  const GameexeIntKey keys[] = {{"#AB=", &fields[0]}, {"#A=", &fields[1]}, {"#B", &fields[2]},
                                {"X", &fields[3]},    {"", &fields[4]},    {"#AC=", &fields[5]}};
  const GameexeKeyIndex index{std::span<const GameexeIntKey>(keys)};
  for (const char* text :
       {"#AB=1", "#A=2", "#AC=3", "#B4", "#BZ5", "X6", "7", "", "#", "#A", "#AD=8", "Y9"}) {
    SCOPED_TRACE(text);
    int plainFlag = 0, indexedFlag = 0;
    const char* plainEnd = nullptr;
    const char* indexedEnd = nullptr;
    // Both walks start from the same -1 values, so the comparison shows which entry was written as
    // well as what it received.
    std::fill(std::begin(fields), std::end(fields), -1);
    const int plain = GameexeParseIntKeys(keys, text, &plainFlag, &plainEnd);
    int plainFields[6];
    std::copy(std::begin(fields), std::end(fields), plainFields);
    std::fill(std::begin(fields), std::end(fields), -1);
    EXPECT_EQ(GameexeParseIntKeys(keys, text, &indexedFlag, &indexedEnd, &index), plain);
    EXPECT_EQ(indexedEnd, plainEnd);
    EXPECT_EQ(indexedFlag, plainFlag);
    EXPECT_TRUE(std::equal(std::begin(fields), std::end(fields), plainFields));
  }

  // A table too large to narrow is walked whole, its last key included.
  std::vector<std::string> names;
  std::vector<GameexeIntKey> many;
  for (int i = 0; i < 70; ++i) names.push_back("#K" + std::to_string(i) + "=");
  // A separate loop, because growing names can move its strings, and the characters of a short
  // string move with it. The pointers are taken once names has its final size.
  for (const std::string& name : names) many.push_back({name.c_str(), &fields[0]});
  const GameexeKeyIndex wholeIndex{std::span<const GameexeIntKey>(many)};
  int errorFlag = 0;
  const char* end = nullptr;
  EXPECT_EQ(GameexeParseIntKeys(many, "#K69=5", &errorFlag, &end, &wholeIndex), 0);
  EXPECT_EQ(fields[0], 5);
}

}  // namespace
}  // namespace sf
