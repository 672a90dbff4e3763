#include "base/debug_log.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/format.h"
#include "base/memory.h"
#include "base/sjis_string.h"
#include "interpreter/far_call.h"
#include "interpreter/proc_state.h"
#include "interpreter/save_state_block.h"
#include "shell/startup_init.h"

namespace sf {
namespace {

std::vector<int> beeps;

int RecordBeep(int number) {
  beeps.push_back(number);
  return 0;
}

void SetCurrentPosition(int32_t scene, int32_t line) {
  std::memcpy(LiveStateBlock.interpContext, &scene, sizeof scene);
  LiveStateBlock.currentLine = line;
}

const DebugMsgEntry& Newest() {
  return DebugMsgRing
      .entries[(DebugMsgRing.writePosition + kDebugMsgRingSize - 1) % kDebugMsgRingSize];
}

class DebugLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MemStartUp();
    DebugMsgRingInit();
    DebugModeFlag = 1;
    const int32_t defaults[kDebugMsgFilterInts] = {1, 1, 1, 1, 1, 1, 0, 1, 0, 1, 1, 1, 1, 1, 1, 1};
    std::memcpy(DebugMsgFilter, defaults, sizeof defaults);
    ClearSaveStateBlock(LiveStateBlock);
    SpecialCallActive = 0;
    InterruptCallActive = 0;
    beeps.clear();
    SetDebugMsgBeepFunction(RecordBeep);
  }
  void TearDown() override {
    DebugMsgRingFree();
    DebugModeFlag = 0;
    SpecialCallActive = 0;
    InterruptCallActive = 0;
    SetDebugMsgBeepFunction(nullptr);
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
    if (c.category >= 0 && c.category < kDebugMsgFilterSwitches) {
      DebugMsgFilter[c.category] = c.categorySwitch;
    }
    for (int which = 0; which < 2; ++which) {
      if (c.suppression == 0 && which == 1) continue;
      LiveStateBlock.debugMsgSuppression[0] = c.suppression != 0 && which == 0;
      LiveStateBlock.debugMsgSuppression[1] = c.suppression != 0 && which == 1;
      SpecialCallActive = c.specialCall;
      InterruptCallActive = c.interruptCall;
      const int countBefore = DebugMsgRing.count;
      beeps.clear();
      DebugMsgReport(c.what, nullptr, c.kind, c.category);
      EXPECT_EQ(DebugMsgRing.count > countBefore, c.stored) << c.what << " " << which;
      EXPECT_EQ(beeps.size(), c.stored && c.kind == kDebugMsgError ? 1u : 0u) << c.what;
    }
  }
}

}  // namespace
}  // namespace sf
