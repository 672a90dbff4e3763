/*
 * Exercises the message backlog: a ring of 1000 positions for each window, the rules for what is
 * recorded, paging back to a stored page, and the window with the paging buttons. Most tests fill
 * message windows through Page, record them all with MsgBkStoreAll, then read the ring directly or
 * bring a page back with RedrawAllMsgWinText. A number written into a page's records identifies it
 * later. Plain stores move the ring's position on, while the forced store made on entering the
 * backlog does not, and many expected positions rest on that difference. Further fixtures add a
 * data folder and then the backlog window's settings.
 */
#include "text/msg_backlog.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/debug_mode.h"
#include "base/key_state.h"
#include "base/memory.h"
#include "config/gameexe_config.h"
#include "graphics/g00_draw.h"
#include "graphics/g00_fs.h"
#include "msg_win_fixture.h"
#include "support/game_folder.h"
#include "support/headless_session.h"
#include "support/image_writers.h"
#include "text/msg_win_hooks.h"
#include "text/msg_windows.h"
#include "text/screen_overlays.h"
#include "text/text_images.h"

namespace sf {
namespace {

constexpr int kLineBreak = 3;  // a record that draws nothing: its code marks the page

// Starts each test with an empty ring and closed-down settings of its own. The backup settings are
// given before InitMsgBk, the order RecordingRules also keeps when it changes them.
class MsgBkTest : public test::MsgWinFixture {
 protected:
  void SetUp() override {
    MsgWinFixture::SetUp();
    Gameexe.choices.msgBkBackup[0] = 1;
    Gameexe.choices.msgBkBackup[1] = 0;
    InitMsgBk();
    InitAll();
  }
  void TearDown() override {
    FreeMsgBk();
    Gameexe.choices.msgBkBackup[1] = 0;
    MsgWinFixture::TearDown();
  }
  // Window w shows a page of `count` records marked with `mark`, optionally with a voice on the
  // first; a window with count 0 is closed and unused.
  static void Page(int window, int mark, int count = 1, int voice = -1) {
    MsgWinWork& work = MsgWinWorks[window];
    // The old page goes first; otherwise the new records would be appended behind it and MarkAt
    // would go on reading the old mark.
    FreeMsgStore(work.msgStore);
    work.used = count > 0 ? 1 : 0;
    work.requested = count > 0 ? 1 : 0;
    work.clearState = 0;
    // The use fields were written directly, so the transition has to be noted by hand before the
    // window's open state is copied into the snapshot that the backlog stores.
    NoteMsgWinTransition(work);
    work.msgStore.snapshot.open = work.requested;
    for (int i = 0; i < count; ++i) {
      AppendMsgStoreOfWin(window, kLineBreak, i, 0, 20, mark, 0, 0, -1, -1, 0);
    }
    // The voice goes on the first record only, with layout 7 as a value the voice test can
    // recognise when it is read back.
    if (voice != -1 && count > 0) {
      MsgStoreRecord& first = work.msgStore.records.As<MsgStoreRecord>()[0];
      first.voice = voice;
      first.voiceLayout = 7;
    }
  }
  // The mark of window w's entry at ring position p, -1 none.
  static int MarkAt(int window, int position) {
    MsgBkEntryView view;
    // Three answers are possible: -1 when the position holds no entry for the window, 0 for an
    // entry without records, and otherwise the mark given to Page.
    if (GetMsgBkEntry(window, position, &view) == 0) return -1;
    return view.count > 0 ? view.records[0].code : 0;
  }
  static const MsgBkSlot& Slot(int window, int position) {
    return MsgBkWork.rings[window].As<const MsgBkSlot>()[position];
  }
};

// Window 1 is open for the first page only, so its single entry lies at position 0 and shows
// whether a later lap clears windows that have nothing to store.
TEST_F(MsgBkTest, TheRingWrapsAfter1000PagesAndReplacesTheOldestWindowByWindow) {
  Page(1, 5000);
  for (int page = 1; page <= 1000; ++page) {
    Page(0, page);
    MsgBkStoreAll(0);
    if (page == 1) Page(1, 0, 0);
  }
  // After 1000 stores the position is back at 0 while the first page is still there: the ring is
  // full, but nothing has been replaced yet.
  EXPECT_EQ(MsgBkWork.position, 0);
  EXPECT_EQ(MsgBkCounts.entries, 1000);
  EXPECT_EQ(MarkAt(0, 0), 1);
  EXPECT_EQ(MarkAt(1, 0), 5000);
  // The 1001st page takes the oldest page's place in every window.
  Page(0, 1001);
  MsgBkStoreAll(0);
  EXPECT_EQ(MsgBkWork.position, 1);
  EXPECT_EQ(MsgBkCounts.entries, 1000);
  EXPECT_EQ(MarkAt(0, 0), 1001);
  // Window 1 was closed when page 1001 was stored, yet its entry 5000 is gone. Otherwise paging to
  // 1001 would show a text from a page 1000 steps older.
  EXPECT_EQ(MarkAt(1, 0), -1);
  // Entering the backlog stores the page shown now over the oldest; the position stays.
  Page(0, 2000);
  MsgBkStoreAll(1);
  EXPECT_EQ(MsgBkWork.position, 1);
  EXPECT_EQ(MarkAt(0, MsgBkPositionAt(0)), 2000);
  for (int distance = 1; distance <= 999; ++distance) {
    // Distance 1 is page 1001 and distance 999 is page 3. Page 2 is missing from the run because
    // the forced store put mark 2000 in its place.
    ASSERT_EQ(MarkAt(0, MsgBkPositionAt(distance)), 1002 - distance) << distance;
  }
  EXPECT_EQ(MsgBkPositionAt(1001), -1);
}

TEST_F(MsgBkTest, SmallEntriesTakeTheirPositionsWorkSlotAndStoreWithoutAllocating) {
  // 80 + 93 records x 32 + a name of 16 bytes: 3,072 bytes, the most a work slot holds.
  Page(0, 1, 93);
  SetMsgStoreName(MsgWinWorks[0].msgStore, "123456789012345", 0, 0, 1);
  // One record would fit a work slot easily at 80 + 32 = 112 bytes, but each position has one slot
  // for all windows and window 0 takes it first.
  Page(1, 2, 1);
  Page(2, 3, 94);
  MsgBkStoreAll(0);
  const auto* work = MsgBkWork.work.As<const std::uint8_t>();
  // A handle of 0 with data set means the entry borrows the shared work block, so there is no
  // block of its own to free. The first position's slot is at the start of that block.
  EXPECT_EQ(Slot(0, 0).block.handle, 0u);
  EXPECT_EQ(Slot(0, 0).block.data, work);
  EXPECT_EQ(Slot(0, 0).size, 3072);
  EXPECT_NE(Slot(1, 0).block.handle, 0u);  // the slot of position 0 is taken
  EXPECT_NE(Slot(2, 0).block.handle, 0u);  // 3,088 bytes
  MsgBkEntryView view;
  ASSERT_EQ(GetMsgBkEntry(0, 0, &view), 1);
  EXPECT_STREQ(view.name, "123456789012345");
  EXPECT_EQ(view.nameFlag, 1);
  EXPECT_EQ(view.count, 93);
  EXPECT_EQ(view.snapshot->open, 1);

  Page(1, 0, 0);
  Page(2, 0, 0);
  // At 80 + 80 * 32 = 2,640 bytes the page fits a work slot, and with the other windows closed
  // nothing competes for it.
  Page(0, 9, 80);
  // Once round the ring, which frees the own blocks of windows 1 and 2.
  for (int i = 0; i < kMsgBkRingSize; ++i) MsgBkStoreAll(0);
  const MemStats before = MemReadStats();
  // Two further laps replace every position twice. An unchanged live count means no block was
  // gained or lost, and the peak would also show a short-lived block that went above it.
  for (int i = 0; i < 2000; ++i) MsgBkStoreAll(0);
  const MemStats after = MemReadStats();
  EXPECT_EQ(after.liveCount, before.liveCount);
  EXPECT_EQ(after.peakCount, before.peakCount);
  // Windows 1 and 2 lost their own blocks when the ring came round to them.
  EXPECT_EQ(Slot(1, 0).block.data, nullptr);
}

// Each case stores a forced page marked 10 and then the page under test, marked 12. A forced store
// leaves the position where it is, so both aim at position 0.
TEST_F(MsgBkTest, RecordingRules) {
  struct Case {
    const char* what;
    int force;
    int windowBackup;
    int fullScreen;
    int debug;
    int collect;
    int specialCall;
    bool stored;
  };
  const Case cases[] = {
      {"a page", 0, 1, 0, 0, 1, 0, true},
      {"the window's MSGBK_BACKUP 0", 0, 0, 0, 0, 1, 0, false},
      {"the window's MSGBK_BACKUP 0, entering", 1, 0, 0, 0, 1, 0, true},
      {"the full-screen backlog records", 1, 1, 1, 0, 1, 0, false},
      {"the full-screen backlog in debug mode", 0, 1, 1, 1, 1, 0, true},
      {"the scenario's switch off", 0, 1, 0, 0, 0, 0, false},
      {"the scenario's switch off, entering", 1, 1, 0, 0, 0, 0, true},
      {"a special call", 0, 1, 0, 0, 1, 1, false},
  };
  // Static, so that the hooks below can read them without capturing, and set anew for each case.
  static int collect = 1, specialCall = 0;
  MsgWinEngine.msgBkCollect = [] { return collect; };
  MsgWinEngine.specialCallActive = [] { return specialCall; };
  for (const Case& c : cases) {
    FreeMsgBk();
    Gameexe.choices.msgBkBackup[1] = c.fullScreen;
    InitMsgBk();
    DebugModeFlag = c.debug;
    collect = c.collect;
    specialCall = c.specialCall;
    // Window 1 always records: only window 0's rule is under test.
    Page(0, 10);
    Page(1, 11);
    Settings(0).msgBkBackup = 1;
    MsgWinStates[0].priority = 3;
    MsgBkStoreAll(1);
    Settings(0).msgBkBackup = c.windowBackup;
    MsgWinStates[0].priority = 40;
    Page(0, 12);
    MsgBkStoreAll(c.force);
    // With the full-screen backlog recording, nothing at all is kept outside debug mode, not even
    // priorities or the work block. The other rules only refuse windows' pages.
    const bool anything = c.fullScreen == 0 || c.debug != 0;
    // A refused page expects -1 and not 10: when the window's own setting is off, the store clears
    // what lay at the position instead of leaving the earlier page there.
    EXPECT_EQ(MarkAt(0, 0), c.stored ? 12 : -1) << c.what;
    if (anything) {
      // The window's priority is recorded even when its page is refused, so 40 has replaced the 3
      // of the first store.
      EXPECT_EQ(MsgBkWork.priority[0][0], 40) << c.what;
    }
    EXPECT_EQ(MsgBkWork.work.data != nullptr, anything) << c.what;
  }
  DebugModeFlag = 0;
}

// The first page holds window 0 only, the second holds both. The priorities are changed after
// storing so that the recorded ones can be told from the current ones.
TEST_F(MsgBkTest, AWindowThatDidNotRecordShowsClosedOnItsPage) {
  Page(0, 1);
  Page(1, 2);
  Settings(1).msgBkBackup = 0;
  MsgWinStates[0].priority = 7;
  MsgWinStates[1].priority = 9;
  MsgBkStoreAll(0);
  Settings(1).msgBkBackup = 1;
  Page(0, 3);
  Page(1, 4);
  MsgBkStoreAll(0);
  MsgWinStates[0].priority = 20;
  MsgWinStates[1].priority = 21;

  // The second argument is the distance back, so 2 is the older page. Window 1 has no entry there
  // and is closed, but it still gets its recorded priority 9.
  RedrawAllMsgWinText(0, 2, 1, 1);
  EXPECT_EQ(MsgWinWorks[0].requested, 1);
  EXPECT_EQ(MsgWinWorks[1].requested, 0);
  EXPECT_EQ(MsgWinStates[0].priority, 7);
  EXPECT_EQ(MsgWinStates[1].priority, 9);
  RedrawAllMsgWinText(0, 1, 1, 1);
  EXPECT_EQ(MsgWinWorks[1].requested, 1);
  // Beyond the pages stored nothing changes.
  MsgWinWorks[1].requested = 5;
  // The 5 is a marker: the redraws above leave 0 or 1 in this field, so its survival shows that a
  // distance of 3 with two stored pages touches nothing.
  NoteMsgWinTransition(MsgWinWorks[1]);
  RedrawAllMsgWinText(0, 3, 1, 1);
  EXPECT_EQ(MsgWinWorks[1].requested, 5);
}

// Both windows carry a voice on the older page and none on the newer one. Window 1 has the higher
// priority, 20 against 10, and so counts as the front one.
TEST_F(MsgBkTest, TheVoiceButtonTakesTheFrontWindowsFirstVoiceOfTheShownPage) {
  Page(0, 1, 2, 300);
  Page(1, 2, 2, 400);
  MsgWinStates[0].priority = 10;
  MsgWinStates[1].priority = 20;
  MsgBkStoreAll(0);
  Page(0, 3);
  Page(1, 4);
  MsgBkStoreAll(0);
  RedrawAllMsgWinText(0, 2, 1, 1);
  EXPECT_EQ(MsgWinKoeNumber(0), 300);
  // The frames are marked as shown before the page's voice is asked for. The answer is then window
  // 1's 400 with its layout 7, although window 0 has a voice as well.
  MsgWinWorks[0].wakuDisp.show = MsgWinWorks[1].wakuDisp.show = 1;
  int layout = 0;
  EXPECT_EQ(MsgBkEntryKoeLayout(2, &layout), 400);
  EXPECT_EQ(layout, 7);
  RedrawAllMsgWinText(0, 1, 1, 1);
  EXPECT_EQ(MsgBkEntryKoe(1), -1);
}

// Between copying the stores away and copying them back, MsgBkStoreAll must do nothing. The
// priority of 33 is set beforehand so that even a write to the next position's priorities would be
// noticed.
TEST_F(MsgBkTest, AMultiMessageLeavesTheRingAsItWas) {
  Page(0, 1);
  MsgBkStoreAll(0);
  MsgWinStates[0].priority = 33;
  const int before = MsgBkWork.priority[1][0];
  CopyAllMsgStoresToCopies();
  MsgBkStoreAll(0);
  MsgBkStoreAll(0);
  CopyAllMsgStoresFromCopies();
  EXPECT_EQ(MsgBkWork.position, 1);
  EXPECT_EQ(MsgBkCounts.entries, 1);
  EXPECT_EQ(MsgBkWork.priority[1][0], before);
  FreeMsgStore(MsgWinWorks[0].nameStore);
}

// The store reads the work record only of windows marked as maybe holding text: every way the
// code writes a window's use bytes must mark it again after a store has unmarked it.
TEST_F(MsgBkTest, AWindowUnmarkedByAStoreIsMarkedAgainByEveryWriteOfItsUseBytes) {
  constexpr int kWindow = 9;
  // Static, because the writers in the table are plain function pointers and cannot capture it.
  // Its open flag is set but it holds no records.
  static MsgStore source;
  source.snapshot.open = 1;
  const struct {
    const char* what;
    void (*write)();
  } cases[] = {
      {"used set", [] { MsgWinWorks[kWindow].used = 1; }},
      {"the store's open flag set", [] { MsgWinWorks[kWindow].msgStore.snapshot.open = 1; }},
      {"a snapshot copied in", [] { MsgWinWorks[kWindow].msgStore.snapshot = source.snapshot; }},
      {"a store copied in", [] { CopyMsgStore(MsgWinWorks[kWindow].msgStore, source); }},
      {"shown by the scenario", [] { ShowMsgWin(kWindow); }},
      {"the multi-message's copies restored", [] { CopyAllMsgStoresFromCopies(); }},
  };
  for (const auto& c : cases) {
    FreeMsgBk();
    InitMsgBk();
    // The window held a page, which the multi-message's copies keep, then was emptied.
    Page(kWindow, 20);
    CopyAllMsgStoresToCopies();
    Page(kWindow, 0, 0);
    Page(0, 1);
    MsgBkStoreAll(0);
    // Checks the starting point: the store must have cleared this window's bit, or the second
    // store would find the window whether or not the write marked it again.
    ASSERT_EQ(MsgWinMayHoldText >> kWindow & 1, std::uint64_t{0}) << c.what;
    c.write();
    MsgBkStoreAll(0);
    // Distance 1 is the page just stored. Only the entry's presence counts: an open window without
    // records gives 0, which passes, while a window that was skipped gives -1.
    EXPECT_NE(MarkAt(kWindow, MsgBkPositionAt(1)), -1) << c.what;
    for (const int window : {0, kWindow}) FreeMsgStore(MsgWinWorks[window].nameStore);
  }
  FreeMsgStore(source);
}

// With a data folder for the images the backlog loads: a face and the backlog window.
class MsgBkFileTest : public MsgBkTest {
 protected:
  void SetUp() override {
    MsgBkTest::SetUp();
    folder_.UseAsDataFolder();
    ResetG00FsHooks();
    G00FsInit();
  }
  void TearDown() override {
    // Windows can hold face images and the backlog window holds its own, so both are released
    // before the count of used files is expected to be 0.
    FreeAllMsgWins();
    FreeMsgBkWindow();
    EXPECT_EQ(G00FsCountUsed(), 0);
    G00FsFreeAll();
    MsgBkTest::TearDown();
  }
  test::HeadlessSession session_;
  test::GameFolder folder_;
};

using MsgBkFaceTest = MsgBkFileTest;

// The face is set in slot 2 of window 0 for the first page and taken away before the second,
// leaving one entry with face data and one without.
TEST_F(MsgBkFaceTest, APageWithoutFacesStoresNoneAndPagingToItReleasesThem) {
  folder_.AddFile("G00/face1.g00", test::G00Type0File(2, 2, std::vector<uint32_t>(4, 0xFF102030u)));
  Page(0, 1);
  SetMsgWinFace(2, 0, "face1", 3, 1, 1);
  MsgBkStoreAll(0);
  SetMsgWinFace(2, 0, nullptr, -1, 1, 1);
  Page(0, 2);
  MsgBkStoreAll(0);
  MsgBkEntryView view;
  ASSERT_EQ(GetMsgBkEntry(0, 1, &view), 1);
  EXPECT_EQ(view.faces, nullptr);
  ASSERT_EQ(GetMsgBkEntry(0, 0, &view), 1);
  ASSERT_NE(view.faces, nullptr);
  // Slots 0 and 1 empty, then the name and its 28 bytes, then five empty slots.
  EXPECT_EQ(view.facesSize, 2 + 6 + 28 + 5);

  RedrawAllMsgWinText(0, 2, 1, 1);
  EXPECT_STREQ(MsgWinStates[0].faces[2].name, "FACE1");
  EXPECT_EQ(MsgWinStates[0].faces[2].mode, 3);
  EXPECT_NE(MsgWinWorks[0].faces[2].slot, -1);
  // Kept to show that paging to the page without faces counts as a change of the slot and does
  // more than empty it.
  const int changes = MsgWinWorks[0].faces[2].changeCount;
  RedrawAllMsgWinText(0, 1, 1, 1);
  EXPECT_EQ(MsgWinWorks[0].faces[2].slot, -1);
  EXPECT_GT(MsgWinWorks[0].faces[2].changeCount, changes);
}

// The backlog window: an image of 8 cells of 40 x 20 (or less), at (100, 50).
class MsgBkWindowTest : public MsgBkFileTest {
 protected:
  void SetUp() override {
    MsgBkFileTest::SetUp();
    BacklogWindowConfig& c = Gameexe.choices.backlogWindow;
    std::strcpy(c.name, "bkwin");
    c.pos[0] = 100;
    c.pos[1] = 50;
    c.size[0] = 40;
    c.size[1] = 20;
    // The button places and the mouse boxes are measured from the window's corner. At (100, 50)
    // the left box covers x 100 to 109, the right box x 120 to 129, both on y 50 to 59, and the
    // move box the full width on y 62 to 69.
    c.leftPos[0] = 2;
    c.rightPos[0] = 20;
    int left[4] = {0, 0, 10, 10}, right[4] = {20, 0, 10, 10}, move[4] = {0, 12, 40, 8};
    std::memcpy(c.leftBox, left, sizeof left);
    std::memcpy(c.rightBox, right, sizeof right);
    std::memcpy(c.moveBox, move, sizeof move);
    MsgWinEngine.msgBkState = [] { return state_; };
    MsgWinEngine.backlogDistance = [] { return distance_; };
    state_ = 1;
    distance_ = 1;
  }
  void TearDown() override {
    Gameexe.choices.backlogWindow = {};
    MsgBkFileTest::TearDown();
  }
  // Writes the image under the configured name and loads it at once, so the configured cell size
  // has to be set before the call.
  void Image(int width, int height) {
    const std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, 0xFF808080u);
    folder_.AddFile("G00/bkwin.g00", test::G00Type0File(width, height, pixels));
    LoadMsgBkWindow();
  }
  static void Mouse(int x, int y) { PlaceGameCursor(x, y); }
  static inline int state_ = 1;
  static inline int distance_ = 1;
};

TEST_F(MsgBkWindowTest, TheImageIsCutIntoEightCellsOrTreatedAsMissing) {
  struct Case {
    int width, height;
    int cellWidth, cellHeight;
  };
  // The image's height is divided by 8 and the cell is then limited to the configured 40 x 20: a
  // height of 200 gives 25, cut to 20, and 80 gives 10. A height of 7 gives 0, and like a
  // configured width of 0 that leaves no image at all.
  for (const Case& c : {Case{40, 160, 40, 20}, Case{60, 200, 40, 20}, Case{30, 80, 30, 10},
                        Case{40, 7, 0, 0}, Case{0, 160, 0, 0}}) {
    if (c.width == 0) {
      Gameexe.choices.backlogWindow.size[0] = 0;
      Image(40, 160);
    } else {
      Image(c.width, c.height);
    }
    EXPECT_EQ(MsgBkWindow.cellWidth, c.cellWidth) << c.width << "x" << c.height;
    EXPECT_EQ(MsgBkWindow.cellHeight, c.cellHeight) << c.width << "x" << c.height;
    EXPECT_EQ(MsgBkWindow.image.block.handle != 0, c.cellWidth > 0);
    if (c.cellWidth > 0) {
      EXPECT_EQ(G00ImageGetPatternCount(&MsgBkWindow.image), 8);
    }
    FreeMsgBkWindow();
    Gameexe.choices.backlogWindow.size[0] = 40;
  }
}

TEST_F(MsgBkWindowTest, TheButtonsShowTheirLookAndTheBoxesAnswerTheMouse) {
  Image(40, 160);
  for (int page = 0; page < 5; ++page) {
    Page(0, page);
    MsgBkStoreAll(0);
  }
  struct Case {
    int distance;
    int mouseX, mouseY;
    int hitId;
    int olderCell, newerCell;
  };
  const int count = MsgBkCounts.entries;
  // The left button pages to older text and the right one to newer. Their cells are 2 and 3 at
  // rest, 4 and 5 under the mouse, 6 and 7 when disabled: at distance 0 there is nothing newer, at
  // the count nothing older.
  for (const Case& c :
       {Case{0, 105, 55, 0, 4, 7}, Case{1, 125, 55, 1, 2, 5}, Case{count, 125, 55, 1, 6, 5},
        Case{1, 130, 65, 2, 2, 3}, Case{1, 139, 75, -1, 2, 3}}) {
    distance_ = c.distance;
    Mouse(c.mouseX, c.mouseY);
    const MsgBkWindowHit hit = ProcessMsgBkWindowHits();
    EXPECT_EQ(hit.kind, c.hitId >= 0 ? 2 : -1) << c.distance;
    EXPECT_EQ(hit.id, c.hitId) << c.distance;
    // The hit test comes first because the cells chosen here depend on what it found under the
    // mouse.
    MarkMsgBkWindowRedraw();
    EXPECT_EQ(MsgBkWindow.cells[2], c.olderCell) << c.distance;
    EXPECT_EQ(MsgBkWindow.cells[3], c.newerCell) << c.distance;
    EXPECT_EQ(MsgBkWindow.parts.x1[2], 102);
    EXPECT_EQ(MsgBkWindow.disp.brightness, c.hitId == 2 ? 64 : 0);
    EXPECT_EQ(MsgBkWindow.flags[kMsgBkOlderDisabled], c.olderCell == 6 ? 1 : 0);
    EXPECT_EQ(MsgBkWindow.flags[kMsgBkNewerDisabled], c.newerCell == 7 ? 1 : 0);
    EXPECT_EQ(MsgBkWindow.flags[kMsgBkMoveHovered], c.hitId == 2 ? 1 : 0);
    CommitMsgBkWindow();
  }
  distance_ = 999;
  ProcessMsgBkWindowHits();
  // A distance far past the 5 stored pages disables the older button just as the exact count does.
  EXPECT_EQ(MsgBkWindow.flags[kMsgBkOlderDisabled], 1);
  // A box of no width never answers.
  Gameexe.choices.backlogWindow.leftBox[2] = 0;
  distance_ = 1;
  Mouse(100, 50);
  EXPECT_EQ(ProcessMsgBkWindowHits().kind, -1);
}

TEST_F(MsgBkWindowTest, TheDragFollowsTheMouseWithinTheScreen) {
  struct Case {
    int cellWidth;
    int dx, dy;
    int x, y;
  };
  // A cell wider than the screen keeps the window at 0.
  for (const Case& c :
       {Case{40, 30, -20, 130, 30}, Case{40, -500, -500, 0, 0},
        Case{40, 1000, 1000, 640 - 40 - 1, 480 - 20 - 1}, Case{700, 1000, 10, 0, 60}}) {
    // The configured width is changed along with the image, since a cell is never wider than
    // configured and the 700 case would shrink to 40.
    Gameexe.choices.backlogWindow.size[0] = c.cellWidth;
    Image(c.cellWidth, 160);
    Mouse(300, 300);
    StartMsgBkWindowDrag(300, 300);
    // State 2 makes the hit processing move the window by the mouse's way from the grab point:
    // from (100, 50), a move of (30, -20) gives (130, 30). The right and bottom limits stop one
    // pixel short of the edge, at 599 and 459.
    state_ = 2;
    Mouse(300 + c.dx, 300 + c.dy);
    ProcessMsgBkWindowHits();
    EXPECT_EQ(MsgBkWindow.x, c.x) << c.cellWidth << " " << c.dx;
    EXPECT_EQ(MsgBkWindow.y, c.y) << c.cellWidth << " " << c.dy;
    state_ = 1;
    FreeMsgBkWindow();
  }
}

// The place of 5 is added to the frame's corner at 10, and a size of 20 makes 34 the last pixel
// that answers.
TEST_F(MsgBkWindowTest, WithoutAnImageTheFrameButtonsAnswer) {
  // Window 0 open with a frame whose newer button sits at (15, 15) .. (34, 34).
  Settings(0).wakuSetNo = 0;
  Settings(0).buttonUse[4] = 1;
  ButtonPlace& place = Gameexe.windows.waku[0][GetMsgWinFrameNo(0)].buttons.places[4];
  place.mode = 0;
  place.pos[0] = place.pos[1] = 5;
  place.size[0] = place.size[1] = 20;
  MsgWinWorks[0].layout.frame.outer = {10, 10, 200, 100};
  MsgWinWorks[0].wakuDisp.show = 1;
  DebugModeFlag = 1;  // the missing file is the start-up report's
  LoadMsgBkWindow();
  DebugModeFlag = 0;
  EXPECT_EQ(MsgBkWindow.image.block.handle, 0u);
  Mouse(20, 20);
  const MsgBkWindowHit hit = ProcessMsgBkWindowHits();
  // Kind 1 is a button of a message window's frame, given with its number and window, where kind 2
  // is a box of the backlog window itself.
  EXPECT_EQ(hit.kind, 1);
  EXPECT_EQ(hit.id, 4);
  EXPECT_EQ(hit.window, 0);
  // This point lies in the backlog window's left box and inside the frame but on no frame button.
  // Without an image the box must not answer.
  Mouse(105, 55);
  EXPECT_EQ(ProcessMsgBkWindowHits().kind, -1);
}

}  // namespace
}  // namespace sf
