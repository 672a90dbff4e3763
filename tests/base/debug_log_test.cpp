/*
 * Exercises the debug message log in its two halves: the ring of recent messages in memory and the
 * log file on disk. DebugMsgReport takes the position from LiveStateBlock, applies the filter
 * switches and may beep; DebugMsgAdd stores into the ring and DebugMsgLog appends to the file,
 * which lets each stage be tested alone. All of it works on global state, so DebugLogTest sets up
 * memory, ring, filter and hooks before each test and clears up after it. DebugLogFileTest builds
 * on that and adds a temporary game folder with logging turned on.
 */
#include "base/debug_log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/folders.h"
#include "base/format.h"
#include "base/memory.h"
#include "base/sjis_string.h"
#include "config/gameexe_config.h"
#include "interpreter/flow/far_call.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/saves/save_state_block.h"
#include "platform/files.h"
#include "shell/engine_hooks.h"
#include "support/game_folder.h"

namespace sf {
namespace {

// Numbers passed to the beep hook. The list sits outside the fixture because the hook is a plain
// function that cannot reach a test object.
std::vector<int> beeps;

int RecordBeep(int number) {
  beeps.push_back(number);
  return 0;
}

void SetCurrentPosition(int32_t scene, int32_t line) {
  LiveStateBlock.interpContext.scene = scene;
  LiveStateBlock.interpContext.line = line;
}

const DebugMsgEntry& Newest() {
  // writePosition is the next slot to fill. Adding the ring size before taking 1 off keeps the
  // index from going negative: from 0 it gives 255.
  return DebugMsgRing
      .entries[(DebugMsgRing.writePosition + kDebugMsgRingSize - 1) % kDebugMsgRingSize];
}

class DebugLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MemStartUp();
    DebugMsgRingInit();
    DebugModeFlag = 1;
    // Switches 6 (show suppressed messages) and 8 (errors only) start off, so an ordinary note is
    // stored.
    const int32_t defaults[kDebugMsgFilterInts] = {1, 1, 1, 1, 1, 1, 0, 1, 0, 1, 1, 1, 1, 1, 1, 1};
    std::memcpy(DebugMsgFilter, defaults, sizeof defaults);
    ClearSaveStateBlock(LiveStateBlock);
    SpecialCallActive = 0;
    InterruptCallActive = 0;
    beeps.clear();
    InstallEngineHooks();
    // Set after InstallEngineHooks, which could otherwise put another beep in its place.
    DebugMsgEngine.beep = RecordBeep;
  }
  void TearDown() override {
    // The ring's blocks are freed before the leak report, and a pending injected failure is
    // cancelled, so that nothing of this test reaches the next.
    DebugMsgRingFree();
    DebugModeFlag = 0;
    SpecialCallActive = 0;
    InterruptCallActive = 0;
    ResetDebugMsgHooks();
    MemInjectFailures(0);
    MemReportLeaks();
  }
};

TEST_F(DebugLogTest, RingKeepsTheLast256Messages) {
  for (int i = 1; i <= 300; ++i) {
    char text[16];
    FormatString(text, "m%d", i);
    DebugMsgAdd(i, i * 10, text, nullptr);
  }
  EXPECT_EQ(DebugMsgRing.count, 256);
  // 300 - 256 = 44 messages were overwritten. Slot 44 is the next to be replaced and so holds the
  // oldest survivor, the 45th message.
  EXPECT_EQ(DebugMsgRing.writePosition, 44);
  EXPECT_EQ(DebugMsgRing.oldest, 44);
  const DebugMsgEntry& oldest = DebugMsgRing.entries[DebugMsgRing.oldest];
  EXPECT_STREQ(oldest.message.Text(), "m45");
  EXPECT_EQ(oldest.scene, 45);
  EXPECT_EQ(oldest.line, 450);
  EXPECT_STREQ(Newest().message.Text(), "m300");
  EXPECT_STREQ(Newest().comment.Text(), "");
}

TEST_F(DebugLogTest, OldestStaysZeroUntilTheRingIsFull) {
  for (int i = 0; i < 255; ++i) DebugMsgAdd(1, i, "x", "y");
  EXPECT_EQ(DebugMsgRing.count, 255);
  EXPECT_EQ(DebugMsgRing.oldest, 0);
  // The 256th message takes the last free slot and returns 0; the 257th overwrites slot 0, returns
  // 1 and moves oldest on.
  EXPECT_EQ(DebugMsgAdd(1, 255, "x", "y"), 0);
  EXPECT_EQ(DebugMsgRing.count, 256);
  EXPECT_EQ(DebugMsgRing.oldest, 0);
  EXPECT_EQ(DebugMsgAdd(1, 256, "x", "y"), 1);
  EXPECT_EQ(DebugMsgRing.oldest, 1);
}

// Stores a message in ring entry 0 again and again.
void AddToFirstEntry(const char* message) {
  DebugMsgRing.writePosition = 0;
  DebugMsgAdd(1, 1, message, nullptr);
}

TEST_F(DebugLogTest, EntryBlocksAreReusedReplacedAndFreed) {
  const DebugMsgText& text = DebugMsgRing.entries[0].message;
  AddToFirstEntry("short");
  // Sizes count the terminating zero: 5 + 1 here, 13 + 1 for the next.
  EXPECT_EQ(text.size, 6);
  AddToFirstEntry("a longer text");
  EXPECT_EQ(text.size, 14);
  const void* block = text.block.data;
  AddToFirstEntry("tiny");  // reused: the recorded size stays
  EXPECT_EQ(text.block.data, block);
  EXPECT_EQ(text.size, 14);
  EXPECT_STREQ(text.Text(), "tiny");
  AddToFirstEntry("");  // a small block stays, emptied
  EXPECT_EQ(text.block.data, block);
  EXPECT_STREQ(text.Text(), "");

  const std::string big(300, 'b');
  AddToFirstEntry(big.c_str());
  EXPECT_EQ(text.size, 301);
  AddToFirstEntry(nullptr);  // a block of 256 bytes or more is freed
  EXPECT_EQ(text.block.handle, 0u);
  EXPECT_EQ(text.size, 0);
  EXPECT_STREQ(text.Text(), "");
}

TEST_F(DebugLogTest, FailedAllocationIsReportedAndLeavesNoText) {
  // The next allocation fails. That is the headline's, so the comment, allocated after it, is
  // still stored and the entry still counts.
  MemInjectFailures(1);
  DebugMsgAdd(3, 4, "headline", "comment");
  EXPECT_EQ(Newest().message.block.handle, 0u);
  EXPECT_EQ(Newest().message.size, 0);
  EXPECT_STREQ(Newest().comment.Text(), "comment");
  EXPECT_EQ(DebugMsgRing.count, 1);
  char text[kMemErrorTextSize];
  char caption[kMemErrorCaptionSize];
  ASSERT_EQ(MemTakeError(text, caption), 1);
  EXPECT_NE(std::string(text).find("_DBMLOGM"), std::string::npos);
}

TEST_F(DebugLogTest, RecordFormats) {
  struct Case {
    int scene;
    const char* message;
    const char* comment;
    const char* record;
  };
  // Scene -1 leaves out the position line, and an empty or null text leaves out its own line. With
  // a scene the position remains even without texts; with neither, the record is empty.
  const Case cases[] = {
      {7, "msg", "cmt", "Seen0007(00012)\r\nmsg\r\ncmt\r\n\r\n"},
      {7, "msg", "", "Seen0007(00012)\r\nmsg\r\n\r\n"},
      {7, "", "cmt", "Seen0007(00012)\r\ncmt\r\n\r\n"},
      {7, nullptr, nullptr, "Seen0007(00012)\r\n\r\n"},
      {-1, "msg", "cmt", "msg\r\ncmt\r\n\r\n"},
      {-1, "msg", nullptr, "msg\r\n\r\n"},
      {-1, "", "cmt", "cmt\r\n\r\n"},
      {-1, "", "", ""},
  };
  for (const Case& c : cases) {
    char record[kDebugMsgRecordSize];
    const int length = DebugMsgFormatRecord(record, c.message, c.comment, c.scene, 12);
    EXPECT_STREQ(record, c.record) << c.scene << " " << (c.message ? c.message : "null");
    EXPECT_EQ(length, static_cast<int>(std::strlen(c.record)));
  }
}

TEST_F(DebugLogTest, LongRecordIsCutOnACharacterBoundary) {
  // One ASCII byte, then two-byte characters: a cut at an even count would split a pair.
  std::string message = "x";
  for (int i = 0; i < 1500; ++i) message += "\x82\xA0";
  char record[kDebugMsgRecordSize];
  const int length = DebugMsgFormatRecord(record, message.c_str(), "cmt", 5, 6);
  ASSERT_EQ(length, static_cast<int>(std::strlen(record)));
  EXPECT_LT(length, kDebugMsgRecordSize);
  const std::string text(record, length);
  EXPECT_EQ(text.rfind("Seen0005(00006)\r\nx\x82\xA0", 0), 0u);
  EXPECT_EQ(text.substr(text.size() - 4), "\r\n\r\n");
  // The heading takes bytes 0 to 16, its line break included, so the search starts at 17, the x,
  // and the two-byte characters start at 18.
  const size_t messageEnd = text.find("\r\n", 17);
  // Every byte of the kept message belongs to a whole character.
  for (size_t i = 18; i < messageEnd; i += 2) {
    ASSERT_EQ(static_cast<unsigned char>(text[i]), 0x82u) << i;
    ASSERT_EQ(static_cast<unsigned char>(text[i + 1]), 0xA0u) << i;
  }
  EXPECT_EQ((messageEnd - 18) % 2, 0u);
}

TEST_F(DebugLogTest, ReportTakesTheInterpretersPositionAndBeepsForErrors) {
  SetCurrentPosition(42, 314);
  DebugMsgReport("err", "detail", kDebugMsgError, kDebugMsgNoCategory);
  EXPECT_EQ(Newest().scene, 42);
  EXPECT_EQ(Newest().line, 314);
  EXPECT_STREQ(Newest().message.Text(), "err");
  EXPECT_STREQ(Newest().comment.Text(), "detail");
  // Only the error beeps, with number 3; the warning and the note are stored silently.
  EXPECT_EQ(beeps, std::vector<int>{3});
  DebugMsgReport("warn", nullptr, kDebugMsgWarning, kDebugMsgNoCategory);
  DebugMsgReport("note", nullptr, kDebugMsgNote, kDebugMsgNoCategory);
  EXPECT_EQ(DebugMsgRing.count, 3);
  EXPECT_EQ(beeps.size(), 1u);
}

TEST_F(DebugLogTest, NothingIsRecordedOutsideDebugMode) {
  DebugModeFlag = 0;
  DebugMsgReport("err", "detail", kDebugMsgError, kDebugMsgNoCategory);
  DebugMsgReport("note", nullptr, kDebugMsgNote, kDebugMsgNoCategory);
  EXPECT_EQ(DebugMsgRing.count, 0);
  EXPECT_TRUE(beeps.empty());
}

TEST_F(DebugLogTest, FilterMatrix) {
  struct Case {
    const char* what;
    int kind;
    int category;
    int errorsOnly;       // filter switch 8
    int showSuppressed;   // filter switch 6
    int suppression;      // the scenario's suppression switches
    int categorySwitch;   // the switch of the category, when one is given
    int inSpecialSwitch;  // filter switch 5
    int specialCall;
    int interruptCall;
    bool stored;
  };
  // The row where an interrupt call drops a note has switch 6 on, so that switch does not lift the
  // interrupt rule. Errors are stored in each row that reports one, whatever the other settings.
  const Case cases[] = {
      {"plain note", kDebugMsgNote, -1, 0, 0, 0, 1, 1, 0, 0, true},
      {"errors only drops notes", kDebugMsgNote, -1, 1, 0, 0, 1, 1, 0, 0, false},
      {"errors only keeps errors", kDebugMsgError, -1, 1, 0, 0, 1, 1, 0, 0, true},
      {"errors only keeps warnings", kDebugMsgWarning, -1, 1, 0, 0, 1, 1, 0, 0, true},
      {"suppressed note", kDebugMsgNote, -1, 0, 0, 1, 1, 1, 0, 0, false},
      {"suppressed note shown", kDebugMsgNote, -1, 0, 1, 1, 1, 1, 0, 0, true},
      {"suppression keeps errors", kDebugMsgError, -1, 0, 0, 1, 1, 1, 0, 0, true},
      {"category off", kDebugMsgNote, kDebugMsgChoice, 0, 0, 0, 0, 1, 0, 0, false},
      {"category on", kDebugMsgNote, kDebugMsgChoice, 0, 0, 0, 1, 1, 0, 0, true},
      {"category off keeps errors", kDebugMsgError, kDebugMsgChoice, 0, 0, 0, 0, 1, 0, 0, true},
      {"out-of-range category", kDebugMsgNote, 40, 0, 0, 0, 0, 1, 0, 0, true},
      {"special call, switch off", kDebugMsgNote, -1, 0, 0, 0, 1, 0, 1, 0, false},
      {"special call, switch on", kDebugMsgNote, -1, 0, 0, 0, 1, 1, 1, 0, true},
      {"special call keeps errors", kDebugMsgError, -1, 0, 0, 0, 1, 0, 1, 0, true},
      {"interrupt call drops notes", kDebugMsgNote, -1, 0, 1, 0, 1, 1, 0, 1, false},
      {"interrupt call keeps errors", kDebugMsgError, -1, 0, 0, 0, 1, 1, 0, 1, true},
  };
  for (const Case& c : cases) {
    for (int32_t& item : DebugMsgFilter) item = 1;
    DebugMsgFilter[kDebugMsgErrorsOnly] = c.errorsOnly;
    DebugMsgFilter[kDebugMsgShowSuppressed] = c.showSuppressed;
    DebugMsgFilter[kDebugMsgInSpecialCall] = c.inSpecialSwitch;
    // Category 40 has no switch; the check keeps the write inside the array, and such a note is
    // stored.
    if (c.category >= 0 && c.category < kDebugMsgFilterSwitches) {
      DebugMsgFilter[c.category] = c.categorySwitch;
    }
    // Each of the two suppression switches must work on its own, so a row with suppression runs
    // twice with one switch set each time; other rows run once.
    for (int which = 0; which < 2; ++which) {
      if (c.suppression == 0 && which == 1) continue;
      LiveStateBlock.debugMsgSuppression[0] = c.suppression != 0 && which == 0;
      LiveStateBlock.debugMsgSuppression[1] = c.suppression != 0 && which == 1;
      SpecialCallActive = c.specialCall;
      InterruptCallActive = c.interruptCall;
      // The count shows a stored message only while the ring is not full; these rows add far fewer
      // than 256.
      const int countBefore = DebugMsgRing.count;
      beeps.clear();
      DebugMsgReport(c.what, nullptr, c.kind, c.category);
      EXPECT_EQ(DebugMsgRing.count > countBefore, c.stored) << c.what << " " << which;
      EXPECT_EQ(beeps.size(), c.stored && c.kind == kDebugMsgError ? 1u : 0u) << c.what;
    }
  }
}

// The log file half: base folder 10 is a temporary folder and the run's log is named as the
// start-up initialisation names it.
class DebugLogFileTest : public DebugLogTest {
 protected:
  void SetUp() override {
    DebugLogTest::SetUp();
    std::strcpy(BaseFolderTable[10], game_.Path().c_str());
    FormatString(DebugLogFileName, "%s\\_DebugMessageLog\\DB0105_093000.txt", game_.Path().c_str());
    // The number of logs to keep, the run's own included; zero or less turns the log file off.
    Gameexe.debug.messageLog = 3;
  }
  void TearDown() override {
    // This goes first, because freeing the ring closes the log file while its name and folder are
    // still set.
    DebugLogTest::TearDown();
    Gameexe.debug.messageLog = 0;
    std::memset(BaseFolderTable[10], 0, sizeof BaseFolderTable[10]);
    DebugLogFileName[0] = '\0';
  }

  std::string LogFolder() const { return game_.PathOf("_DebugMessageLog"); }

  // An older log whose modification time is the given number of seconds after a fixed moment.
  void AddOldLog(const std::string& name, int seconds) {
    game_.AddFile("_DebugMessageLog/" + name, "old\r\n");
    // File times count steps of 100 ns, so ten million make one second.
    const platform::FileTime written = 133000000000000000ull + seconds * 10000000ull;
    ASSERT_TRUE(platform::SetFileTimes(LogFolder() + "/" + name, nullptr, &written));
  }

  std::vector<std::string> LogNames() const {
    std::vector<std::string> names;
    // No folder counts as no logs. Directory order is unspecified, hence the sort below.
    if (!std::filesystem::is_directory(LogFolder())) return names;
    for (const auto& entry : std::filesystem::directory_iterator(LogFolder())) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string RunLog() const {
    // Binary mode keeps CR LF visible to the comparison; a missing log reads as an empty string.
    std::ifstream in(LogFolder() + "/DB0105_093000.txt", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  test::GameFolder game_;
};

TEST_F(DebugLogFileTest, RecordsGoToTheRunsLogWithCrLf) {
  SetCurrentPosition(12, 345);
  DebugMsgReport("first", "detail", kDebugMsgError, kDebugMsgNoCategory);
  DebugMsgLog(nullptr, "", -1, 0);  // nothing to record
  DebugMsgLog("no scene", "", -1, 0);
  EXPECT_EQ(RunLog(), "Seen0012(00345)\r\nfirst\r\ndetail\r\n\r\nno scene\r\n\r\n");
  DebugMsgRingFree();  // closes the file
  DebugMsgRingInit();
  DebugMsgLog("next run", nullptr, 1, 2);
  // The second run uses the same file name and appends rather than starting over.
  EXPECT_EQ(RunLog(),
            "Seen0012(00345)\r\nfirst\r\ndetail\r\n\r\nno scene\r\n\r\n"
            "Seen0001(00002)\r\nnext run\r\n\r\n");
}

TEST_F(DebugLogFileTest, OldLogsAreTrimmedOncePerRunOldestFirstByTime) {
  // Names sort by month and day only: the January logs of the new year are the newest.
  struct Case {
    int keep;
    int oldLogs;
    std::vector<std::string> remaining;
  };
  const char* const names[] = {"DB1230_100000.txt", "DB1231_235959.txt", "DB0101_000010.txt",
                               "DB0102_080000.txt", "DB0104_120000.txt"};
  // The run's new log uses one of the kept places: with keep 3 and five old logs, two old ones
  // remain. With keep 5 and three old logs nothing is removed, and keep 1 leaves only the new log.
  const Case cases[] = {
      {3, 5, {"DB0102_080000.txt", "DB0104_120000.txt"}},
      {5, 3, {"DB0101_000010.txt", "DB1230_100000.txt", "DB1231_235959.txt"}},
      {3, 3, {"DB0101_000010.txt", "DB1231_235959.txt"}},
      {1, 2, {}},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(LogFolder());
    // The logs are a minute apart in the order of names, so the December files are the oldest
    // although they sort last.
    for (int i = 0; i < c.oldLogs; ++i) AddOldLog(names[i], i * 60);
    // A file that is not named like a log is neither deleted nor counted.
    game_.AddFile("_DebugMessageLog/notes.txt", "kept");
    Gameexe.debug.messageLog = c.keep;
    // A fresh ring starts a new run, so trimming happens again for each case.
    DebugMsgRingInit();
    DebugMsgLog("m", nullptr, 1, 1);
    std::vector<std::string> expected = c.remaining;
    expected.push_back("DB0105_093000.txt");
    expected.push_back("notes.txt");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(LogNames(), expected) << "keep " << c.keep << ", " << c.oldLogs << " old logs";
    // The trimming runs once per run.
    AddOldLog("DB0103_000000.txt", 10);
    DebugMsgLog("m", nullptr, 1, 2);
    EXPECT_TRUE(std::filesystem::exists(LogFolder() + "/DB0103_000000.txt"));
    DebugMsgRingFree();
  }
}

TEST_F(DebugLogFileTest, NothingIsWrittenWhenLoggingIsOffOrOutsideDebugMode) {
  struct Case {
    int debugMode;
    int keep;
  };
  for (const Case c : {Case{1, 0}, Case{1, -2}, Case{0, 3}}) {
    std::filesystem::remove_all(LogFolder());
    DebugMsgRingInit();
    DebugModeFlag = c.debugMode;
    Gameexe.debug.messageLog = c.keep;
    DebugMsgLog("m", "c", 1, 1);
    DebugMsgReport("m", "c", kDebugMsgError, kDebugMsgNoCategory);
    EXPECT_FALSE(std::filesystem::exists(LogFolder())) << c.debugMode << " " << c.keep;
    // With an old log in place, a disabled log must neither trim it nor add a file.
    AddOldLog("DB1230_100000.txt", 0);
    DebugMsgLog("m", "c", 1, 1);
    EXPECT_EQ(LogNames(), std::vector<std::string>{"DB1230_100000.txt"});
  }
}

// The scenario's notes are formatted in the shared text buffer; the box that tells of the new
// folder must not overwrite the first one.
TEST_F(DebugLogFileTest, TheNoteThatMakesTheFolderKeepsItsText) {
  SetCurrentPosition(3, 40);
  FormatString(SharedTextBuffer, "%s", "scenario note");
  // The message is the shared buffer itself, so any write to it before the record is formatted
  // would show in the file.
  DebugMsgReport(SharedTextBuffer, nullptr, kDebugMsgError, kDebugMsgNoCategory);
  EXPECT_EQ(RunLog(), "Seen0003(00040)\r\nscenario note\r\n\r\n");
}

TEST_F(DebugLogFileTest, AFolderThatCannotBeMadeSkipsTheRecord) {
  // A plain file holding the folder's name makes creation fail. The record is dropped without
  // being kept for later, and the next call tries again.
  game_.AddFile("_DebugMessageLog", "a file in the way");
  DebugMsgLog("lost", nullptr, 1, 1);
  std::filesystem::remove(LogFolder());
  DebugMsgLog("kept", nullptr, 1, 2);
  EXPECT_EQ(RunLog(), "Seen0001(00002)\r\nkept\r\n\r\n");
}

}  // namespace
}  // namespace sf
