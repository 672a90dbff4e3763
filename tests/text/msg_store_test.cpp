/*
 * Tests the growing stores that hold printed text records with a name and face names, the pending
 * voice that an append picks up, and the text logs with their size limits. The tests share
 * globals, so setup empties the pending voice and the current text, and teardown frees the
 * fixture's stores and those in MsgWinWorks before the leak report. A test may leave those stores
 * filled, but must reset MsgTextLog itself.
 */
#include "text/msg_store.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "audio/koe_player.h"
#include "base/debug_log.h"
#include "base/memory.h"
#include "text/msg_windows.h"

namespace sf {
namespace {

class MsgStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MemStartUp();
    KoePlayer.textCopies[kKoeStoreCopy] = {};
    ClearCurrentMsgText();
    DebugMsgEngine.currentPosition = [](int* scene, int* line) {
      *scene = 12;
      *line = 34;
    };
  }
  void TearDown() override {
    FreeMsgStore(store_);
    FreeMsgStore(copy_);
    for (MsgWinWork& work : MsgWinWorks) {
      FreeMsgStore(work.msgStore);
      FreeMsgStore(work.nameStore);
    }
    KoePlayer.textCopies[kKoeStoreCopy] = {};
    ClearCurrentMsgText();
    ResetDebugMsgHooks();
    MemReportLeaks();
  }
  const MsgStoreRecord& Record(const MsgStore& store, int i) const {
    return store.records.As<const MsgStoreRecord>()[i];
  }
  MsgStore store_;
  MsgStore copy_;
};

TEST_F(MsgStoreTest, TheBlockGrows256RecordsAtATimeKeepingEarlierOnes) {
  // The 256th append fills the first block exactly, and the 257th has to grow it to 512. The
  // return value is the new record count, so i = 0 gives 1.
  for (int i = 0; i < 257; ++i) {
    EXPECT_EQ(AppendMsgStore(store_, 0, i, 2 * i, 256, 0x82a0 + i, 0, 7, -1, -1, 0), i + 1);
    if (i == 255) {
      EXPECT_EQ(store_.capacity, 256);
    }
  }
  EXPECT_EQ(store_.capacity, 512);
  EXPECT_EQ(Record(store_, 0).code, 0x82a0);
  EXPECT_EQ(Record(store_, 255).x, 255);
  EXPECT_EQ(Record(store_, 256).y, 512);
  EXPECT_EQ(Record(store_, 100).size, 256);  // a 256-pixel window replays at its size
  EXPECT_EQ(Record(store_, 0).voice, -1);
  EXPECT_EQ(store_.snapshot.scene, 12);  // the page's first record notes where it came from
  EXPECT_EQ(store_.snapshot.line, 34);
}

TEST_F(MsgStoreTest, APendingVoiceWaitsPastALineBreakAndAMissingOneIsDropped) {
  KoePlayer.textCopies[kKoeStoreCopy].number = 4711;
  // Kind 3 is a line break and leaves the pending number for the character record after it.
  AppendMsgStore(store_, 3, 0, 0, 24, 0, 0, 0, -1, -1, 0);
  EXPECT_EQ(KoePlayer.textCopies[kKoeStoreCopy].number, 4711);
  AppendMsgStore(store_, 0, 0, 0, 24, 'a', 0, 0, -1, -1, 0);
  EXPECT_EQ(KoePlayer.textCopies[kKoeStoreCopy].number, -1);  // used up, though no such voice
  EXPECT_EQ(Record(store_, 1).voice, -1);
}

TEST_F(MsgStoreTest, CopiesAreDeepAndNamesAndFacesFollowTheirRules) {
  AppendMsgStore(store_, 0, 1, 2, 24, 'a', 0, 3, 4, -1, 0);
  SetMsgStoreName(store_, "Ann", 5, 6, 1);
  char faces[kMsgStoreFacesSize] = {};
  UpdateMsgStoreFaces(store_, faces);
  EXPECT_EQ(store_.faces.data, nullptr);  // no face named: no copy
  std::strcpy(faces + 3 * 64, "FACE");
  UpdateMsgStoreFaces(store_, faces);
  ASSERT_NE(store_.faces.data, nullptr);

  CopyMsgStore(copy_, store_);
  // Freeing the source first shows that the copy owns its own records, name and faces.
  FreeMsgStore(store_);
  EXPECT_EQ(copy_.count, 1);
  EXPECT_EQ(Record(copy_, 0).colour, 3);
  EXPECT_STREQ(copy_.name.As<const char>(), "Ann");
  EXPECT_EQ(copy_.nameShown, 1);
  EXPECT_STREQ(copy_.faces.As<const char>() + 3 * 64, "FACE");

  SetMsgStoreName(copy_, "", 1, 1, 1);
  EXPECT_EQ(copy_.name.data, nullptr);
  EXPECT_EQ(copy_.nameShown, 0);
}

TEST_F(MsgStoreTest, AllStoresGoToTheirCopiesAndBack) {
  AppendMsgStore(MsgWinWorks[2].msgStore, 0, 0, 0, 24, 'a', 0, 0, -1, -1, 0);
  AppendMsgStore(MsgWinWorks[9].msgStore, 0, 0, 0, 24, 'b', 0, 0, -1, -1, 0);
  CopyAllMsgStoresToCopies();
  AppendMsgStore(MsgWinWorks[2].msgStore, 0, 0, 0, 24, 'c', 0, 0, -1, -1, 0);
  EXPECT_EQ(CountMsgStoreRecords(), 3);
  CopyAllMsgStoresFromCopies();
  // Copying back replaces the live stores: the 'c' added after the copies were made is gone, so 3
  // records become 2.
  EXPECT_EQ(CountMsgStoreRecords(), 2);
  EXPECT_EQ(Record(MsgWinWorks[9].msgStore, 0).code, 'b');
}

TEST_F(MsgStoreTest, TheCurrentTextTakesRecordsAndNamesWhileTheyFit) {
  AppendCurrentTextName("Ann");
  AppendCurrentText(0, 0, 0x82a0);
  AppendCurrentText(1, 7, 0);
  AppendCurrentText(2, 12, 0);
  AppendCurrentText(3, 0, 0);
  // The code 0x82a0 is written high byte first. The literal is split before Ann because A is a hex
  // digit and would otherwise join the escape in front of it.
  EXPECT_STREQ(CurrentMsgText.text,
               "\x81\x79"
               "Ann\x81\x7a\r\n\x82\xa0\x81\x94\x82\x60\x82\x4f\x82\x56\x81\x94\x82\x61\x82\x50"
               "\x82\x51\r\n");

  // With three bytes left, a two-byte code is refused whole and the length stays, while one byte
  // still fits and is followed by the terminator.
  CurrentMsgText.length = kMsgTextLogSize - 3;
  AppendCurrentText(0, 0, 0x82a0);
  EXPECT_EQ(CurrentMsgText.length, kMsgTextLogSize - 3);
  AppendCurrentText(0, 0, 'x');
  EXPECT_EQ(CurrentMsgText.length, kMsgTextLogSize - 2);
  EXPECT_EQ(CurrentMsgText.text[kMsgTextLogSize - 2], '\0');
}

TEST_F(MsgStoreTest, ALongNameInTheTextLogIsCut) {
  // The empty log has length 1 and a terminator at index 0; the appended name starts over that
  // terminator.
  MsgTextLog.length = 1;
  MsgTextLog.text[0] = '\0';
  const std::string name(2000, 'n');
  AppendTextLogName(name.c_str());
  EXPECT_LT(MsgTextLog.length, 1300);
  EXPECT_EQ(std::string(MsgTextLog.text).substr(0, 3), "\x81\x79n");
  MsgTextLog.length = 1;
  MsgTextLog.text[0] = '\0';
}

}  // namespace
}  // namespace sf
