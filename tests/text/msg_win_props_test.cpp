// The windows' properties, positions, priorities and frame-button hit test.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "base/key_state.h"
#include "msg_win_fixture.h"
#include "platform/headless/headless.h"
#include "support/headless_session.h"

namespace sf {
namespace {

// Cases start from initialised windows and change settings afterwards, so such a change counts
// only where the code under test reads the settings at the call.
class MsgWinPropsTest : public test::MsgWinFixture {
 protected:
  void SetUp() override {
    MsgWinFixture::SetUp();
    InitAll();
  }
  void TearDown() override {
    ResetInput();
    MsgWinFixture::TearDown();
  }
  test::HeadlessSession session_;
};

TEST_F(MsgWinPropsTest, AWindowNumberOutsideTheTableChangesNothing) {
  MsgWinState before[kMsgWinCount];
  // The raw copy takes padding along, so the memcmp below sees only what a setter wrote. The work
  // records are not compared.
  std::memcpy(before, MsgWinStates, sizeof before);
  for (int window : {-1, kMsgWinCount, INT_MIN}) {
    SetMsgWinTextColor(window, 3, 4);
    SetMsgWinAttr(window, 1, 2, 3, 4, 1);
    SetMsgWinBasePos(window, 5, 6, 3);
    ResetMsgWinBasePos(window);
    // The anchor mode comes first here and the window second, unlike the other setters in this
    // loop.
    SetMsgWinMovePos(3, window, 7, 8);
    SetMsgWinMoveAxes(window, 7, 1, 1, 8);
    ResetMsgWinMovePos(window);
    SetMsgWinDispSwitch(window, 0);
    SetMsgWinPriority(window, 63);
    ResetMsgWinAnm(window, 1);
    ShowMsgWin(window);
  }
  EXPECT_EQ(std::memcmp(before, MsgWinStates, sizeof before), 0);
}

TEST_F(MsgWinPropsTest, SizesAndColoursKeepTheirRanges) {
  Settings(3).mojiSize = 20;
  // A positive size is held to 8..256. The -1 row returns each window to its configured size: 24
  // for window 0 and, for window 3, the 20 set above after the windows were initialised.
  const struct { int size, window0, window3; } sizes[] = {{300, 256, 256}, {5, 8, 8}, {-1, 24, 20}};
  for (const auto& c : sizes) {
    SetMsgWinMojiSizeAll(c.size);
    EXPECT_EQ(MsgWinStates[0].mojiSize, c.window0) << c.size;
    EXPECT_EQ(MsgWinStates[3].mojiSize, c.window3) << c.size;
  }
  MsgWinStates[5].mojiColor = 9;
  // A negative colour leaves its field as it was, so either of the pair can be changed alone; one
  // above 255 is held there.
  SetMsgWinColorsAll(-2, 7);
  EXPECT_EQ(MsgWinStates[5].mojiColor, 9);
  EXPECT_EQ(MsgWinStates[5].shadowColor, 7);
  SetMsgWinColorsAll(300, -1);
  EXPECT_EQ(MsgWinStates[5].mojiColor, 9);
  EXPECT_EQ(MsgWinStates[5].shadowColor, 255);
  // Attribute values are cut to their low byte, not held at a limit: 0x1FF and -1 become 0xFF, 256
  // becomes 0. The mode is kept as given.
  SetMsgWinAttr(5, 0x1FF, -1, 7, 256, 9);
  EXPECT_EQ(MsgWinStates[5].attr[0], 0xFF);
  EXPECT_EQ(MsgWinStates[5].attr[1], 0xFF);
  EXPECT_EQ(MsgWinStates[5].attr[2], 7);
  EXPECT_EQ(MsgWinStates[5].attr[3], 0);
  EXPECT_EQ(MsgWinStates[5].attrMode, 9);
}

// The current position from either edge; a distance that would pass the int range lands on the
// screen.
TEST_F(MsgWinPropsTest, MovePositionsCountFromTheirAnchoredEdge) {
  Gameexe.early.screenWidth = 800;
  Gameexe.early.screenHeight = 600;
  Settings(2).wakuSetNo = -1;
  MsgWinWorks[2].layout.width = 200;
  MsgWinWorks[2].layout.height = 100;
  const MsgWinState& s = MsgWinStates[2];
  // Mode 2 counts x from the left and y from the bottom, with inclusive edges: right is 30 + 200 -
  // 1 = 229, bottom is 600 - 10 - 1 = 589, top is 589 - 100 + 1 = 490.
  SetMsgWinMovePos(2, 2, 30, 10);
  EXPECT_EQ(s.curLeft, 30);
  EXPECT_EQ(s.curRight, 229);
  EXPECT_EQ(s.curTop, 490);
  EXPECT_EQ(s.curBottom, 589);
  // Each distance is followed by its own anchor. Anchor 1 puts the right edge at 800 - 5 - 1 =
  // 794; the distance 7 is dropped with its anchor 99, so 10 is still read back below.
  SetMsgWinMoveAxes(2, 5, 1, 7, 99);
  EXPECT_EQ(s.curLeft, 595);
  EXPECT_EQ(s.curRight, 794);
  EXPECT_EQ(s.curTop, 490) << "an anchor other than 0 or 1 leaves the axis";
  int mode = 0, x = 0, y = 0;
  GetMsgWinMovePos(2, &mode, &x, &y);
  EXPECT_EQ(mode, 3);
  EXPECT_EQ(x, 5);
  EXPECT_EQ(y, 10);
  // Subtracting INT_MIN from the screen width does not fit an int; the window is expected flush
  // with the right edge, from 600 to 799.
  SetMsgWinMovePos(1, 2, INT_MIN, 0);
  EXPECT_EQ(s.curLeft, 600);
  EXPECT_EQ(s.curRight, 799);
}

TEST_F(MsgWinPropsTest, PrioritiesStayAPermutation) {
  const int front = MsgWinWorks[63].wakuDisp.changeCount;
  SetMsgWinPriority(63, 63);
  EXPECT_EQ(MsgWinWorks[63].wakuDisp.changeCount, front);
  // Window 10 goes to the front, so the windows at 11 to 63 each drop by one and those below 10
  // stay.
  SetMsgWinPriority(10, 63);
  EXPECT_EQ(MsgWinStates[10].priority, 63);
  EXPECT_EQ(MsgWinStates[11].priority, 10);
  EXPECT_EQ(MsgWinStates[63].priority, 62);
  EXPECT_EQ(MsgWinStates[9].priority, 9);
  // Moving down shifts the other way. Window 40 stands at 39 after the first move, so places 3 to
  // 38 rise by one and window 10 keeps 63.
  SetMsgWinPriority(40, 3);
  EXPECT_EQ(MsgWinStates[40].priority, 3);
  EXPECT_EQ(MsgWinStates[3].priority, 4);
  BuildMsgWinOrder();
  bool seen[kMsgWinCount] = {};
  for (int p = 0; p < kMsgWinCount; ++p) {
    EXPECT_EQ(MsgWinStates[MsgWinOrder[p]].priority, p);
    seen[MsgWinOrder[p]] = true;
  }
  EXPECT_EQ(std::count(std::begin(seen), std::end(seen), true), kMsgWinCount);
  EXPECT_EQ(MsgWinOrder[63], 10);
}

TEST_F(MsgWinPropsTest, DuplicatePrioritiesShowTheDebugBoxOnce) {
  DebugModeFlag = 1;
  MsgWinPriorityBoxShown = 0;
  const size_t before = platform::headless::MessageBoxes().size();
  // Windows 4 and 5 now both claim place 5, and no window claims 4.
  MsgWinStates[4].priority = 5;
  BuildMsgWinOrder();
  BuildMsgWinOrder();
  const auto& boxes = platform::headless::MessageBoxes();
  ASSERT_EQ(boxes.size(), before + 1);
  EXPECT_EQ(boxes.back().captionSjis, "DEBUG");
  EXPECT_EQ(MsgWinOrder[5], 4) << "the lowest window number takes the place";
}

// Priorities that stop being a permutation, changed twice: every window keeps one place in the
// order, none is left out for a place another one took before.
TEST_F(MsgWinPropsTest, TheOrderHoldsEveryWindowOnceWhenPrioritiesCollide) {
  const auto expectEveryWindowOnce = [] {
    BuildMsgWinOrder();
    bool seen[kMsgWinCount] = {};
    for (int window : MsgWinOrder) {
      ASSERT_TRUE(window >= 0 && window < kMsgWinCount);
      EXPECT_FALSE(seen[window]) << window;
      seen[window] = true;
    }
  };
  MsgWinStates[4].priority = 5;
  expectEveryWindowOnce();
  EXPECT_EQ(MsgWinOrder[5], 4);
  // In the first build place 4 had no claimant and went to another window. Now window 4 must get
  // it back, while 20 and 63 collide on the last place and 20, the lower number, wins.
  MsgWinStates[4].priority = 4;
  MsgWinStates[20].priority = 63;
  expectEveryWindowOnce();
  EXPECT_EQ(MsgWinOrder[4], 4);
  EXPECT_EQ(MsgWinOrder[63], 20);
}

// Each corner measures the button's offset from its own corner of the window; a button without
// size never hits.
TEST_F(MsgWinPropsTest, FrameButtonsAreHitFromTheirCorner) {
  Settings(1).wakuSetNo = 6;
  MsgWinWorks[1].layout.frame.outer = {100, 200, 300, 150};
  ButtonPlace& place = Gameexe.windows.waku[6][0].buttons.places[4];
  place.pos[0] = 10;
  place.pos[1] = 20;
  place.size[0] = 16;
  place.size[1] = 8;
  // The window spans x 100 to 399 and y 200 to 349, and the button's offset is 10, 20. From the
  // right its left edge is 400 - 10 - 16 = 374; from the bottom its top is 350 - 20 - 8 = 322.
  // Mode bit 0 selects the right side, bit 1 the bottom.
  const struct {
    int mode;
    int left, top;  // the button's inclusive box starts here, 16 x 8
  } cases[] = {{0, 110, 220}, {1, 374, 220}, {2, 110, 322}, {3, 374, 322}};
  for (const auto& c : cases) {
    place.mode = c.mode;
    for (const auto& [mx, my, hit] : {std::tuple{c.left, c.top, 1},
                                      {c.left + 15, c.top + 7, 1},
                                      {c.left - 1, c.top, 0},
                                      {c.left + 16, c.top + 7, 0},
                                      {c.left, c.top + 8, 0}}) {
      TakeCursorPosition(0, 0, mx, my);
      EXPECT_EQ(HitTestMsgWinButton(1, 4), hit) << "mode " << c.mode << " at " << mx << "," << my;
    }
  }
  // The cursor stays on a point that mode 0 hits, so each miss below has one cause: no height, a
  // mode beyond the four corners, no frame set.
  place.mode = 0;
  TakeCursorPosition(0, 0, 110, 220);
  place.size[1] = 0;
  EXPECT_EQ(HitTestMsgWinButton(1, 4), 0);
  place.size[1] = 8;
  place.mode = 4;
  EXPECT_EQ(HitTestMsgWinButton(1, 4), 0);
  Settings(1).wakuSetNo = -1;
  place.mode = 0;
  EXPECT_EQ(HitTestMsgWinButton(1, 4), 0);
}

// Targets 0 and 1 of the front side shake the windows' two origins.
TEST_F(MsgWinPropsTest, TheFrontLayersQuakeShakesBothOrigins) {
  // The other side answers 99, so asking for the wrong one would show; the target adds 10, which
  // tells the two origins apart.
  MsgWinEngine.layerQuakeOffsets = [](int side, int target, int* x, int* y) {
    *x = side == 0 ? 3 + 10 * target : 99;
    *y = side == 0 ? -4 - 10 * target : 99;
  };
  ApplyQuakeToMsgWins();
  EXPECT_EQ(MsgWinWorks[7].quake[0][0], 3);
  EXPECT_EQ(MsgWinWorks[7].quake[0][1], -4);
  EXPECT_EQ(MsgWinWorks[7].quake[1][0], 13);
  EXPECT_EQ(MsgWinWorks[7].quake[1][1], -14);
}

TEST_F(MsgWinPropsTest, AFirstShowIsPresentedBeforeTheText) {
  int latchCleared = 0;
  static int* counter = nullptr;
  counter = &latchCleared;
  MsgWinEngine.clearSkipKeyLatch = [] { ++*counter; };
  ShowMsgWin(6);
  // The window is already requested and used, so this second show clears no latch.
  ShowMsgWin(6);
  EXPECT_EQ(latchCleared, 1);
  EXPECT_EQ(MsgWinOpenWait, 1);
  EXPECT_EQ(MsgWinWorks[6].requested, 1);
  // The request is withdrawn by hand but the window still counts as used, so only the pending
  // clear can hold back the show that follows.
  MsgWinWorks[6].requested = 0;
  MsgWinWorks[6].clearState = 1;
  NoteMsgWinTransition(MsgWinWorks[6]);
  ShowUsedMsgWins();
  EXPECT_EQ(MsgWinWorks[6].requested, 0) << "a window waiting for its page clear";
  MsgWinWorks[6].clearState = 0;
  NoteMsgWinTransition(MsgWinWorks[6]);
  // Showing at once needs no frame step: shown is set on return, and the store's snapshot already
  // says open.
  ShowUsedMsgWinsAtOnce();
  EXPECT_EQ(MsgWinWorks[6].shown, 1);
  EXPECT_EQ(MsgWinWorks[6].msgStore.snapshot.open, 1);
  EXPECT_EQ(MsgWinWorks[5].requested, 0);
}

TEST_F(MsgWinPropsTest, AShowLeavesTheWindowRequestedAndUsedWhateverItWasBefore) {
  for (int requested : {0, 1}) {
    for (int used : {0, 1}) {
      for (bool scenario : {false, true}) {
        SCOPED_TRACE(testing::Message() << "requested " << requested << ", used " << used
                                        << (scenario ? ", shown by the scenario" : ""));
        InitAll();
        MsgWinWork& work = MsgWinWorks[12];
        work.requested = requested;
        work.used = used;
        NoteMsgWinTransition(work);
        MsgWinOpenWait = 0;
        if (scenario) {
          ShowMsgWin(12);
        } else {
          MsgWinRequestShow(12);
        }
        EXPECT_EQ(work.requested, 1);
        EXPECT_EQ(work.used, 1);
        EXPECT_EQ(IsMsgWinAnimating(), 1) << "the window opens";
        EXPECT_EQ(MsgWinOpenWait, scenario && used == 0 ? 1 : 0);
      }
    }
  }
}

TEST_F(MsgWinPropsTest, UnusedShowRequestsDropWhereverTheyWereWritten) {
  struct Case {
    const char* what;
    int used, clearState;
    int kept;
  };
  const Case cases[] = {
      {"used and not clearing", 1, 0, 1},
      {"unused", 0, 0, 0},
      {"clearing", 1, 1, 0},
  };
  for (const Case& c : cases) {
    for (int window : {0, 41, kMsgWinCount - 1}) {
      SCOPED_TRACE(testing::Message() << c.what << ", window " << window);
      InitAll();
      MsgWinWork& work = MsgWinWorks[window];
      work.used = c.used;
      work.clearState = c.clearState;
      MsgWinRequestShow(window);
      // MsgWinRequestShow marks the window used, so the case's own value is written again before
      // the drop.
      work.used = c.used;
      DropUnusedShowRequests();
      EXPECT_EQ(work.requested, c.kept);
      // A kept request is looked at again once its window stops counting as used.
      work.used = 0;
      DropUnusedShowRequests();
      EXPECT_EQ(work.requested, 0);
      work.clearState = 0;
      NoteMsgWinTransition(work);
    }
  }
  // Requests written straight, or with a copy of the whole record, are seen too.
  InitAll();
  MsgWinWorks[9].requested = 1;
  MsgWinWork copy;
  copy.requested = 1;
  MsgWinWorks[23] = copy;
  for (int window : {9, 23}) NoteMsgWinTransition(MsgWinWorks[window]);
  DropUnusedShowRequests();
  EXPECT_EQ(MsgWinWorks[9].requested, 0);
  EXPECT_EQ(MsgWinWorks[23].requested, 0);
  for (int window : {9, 23}) NoteMsgWinTransition(MsgWinWorks[window]);
}

}  // namespace
}  // namespace sf
