// The windows' open and close animations on the animation clock.
#include <gtest/gtest.h>

#include "base/clocks.h"
#include "msg_win_fixture.h"

namespace sf {
namespace {

// The hooks return skipKey and sysBtnFading to the code under test and record their calls in the
// other fields. The starts of -1 and -2 differ from the values the tests expect, so a hook that
// never ran cannot pass for one that did.
struct AnmWait {
  int entered = 0, opened = -1, waitsForSysBtns = -1, left = 0;
  int skipKey = 0, sysBtnFading = 0, sysBtnCalls = 0, sysBtnOpen = -1, sysBtnMode = -2;
};
AnmWait Wait;

class MsgWinAnimTest : public test::MsgWinFixture {
 protected:
  void SetUp() override {
    MsgWinFixture::SetUp();
    InitAll();
    AnimClock = 1000;
    Wait = {};
    MsgWinEngine.enterAnmState = [](int opened, int waits) {
      ++Wait.entered;
      Wait.opened = opened;
      Wait.waitsForSysBtns = waits;
    };
    MsgWinEngine.leaveAnmState = [] { ++Wait.left; };
    MsgWinEngine.skipKeyHeld = [] { return Wait.skipKey; };
    MsgWinEngine.sysBtnFading = [] { return Wait.sysBtnFading; };
    MsgWinEngine.sysBtnStartOpenClose = [](int open, int mode) {
      ++Wait.sysBtnCalls;
      Wait.sysBtnOpen = open;
      Wait.sysBtnMode = mode;
      return 0;
    };
  }
  void TearDown() override {
    // A flag left set would make another test's animations on that window instant.
    MsgWinAnmSuppressFlags[0] = MsgWinAnmSuppressFlags[1] = 0;
    MsgWinFixture::TearDown();
  }
  // Sets the same kind and time for opening and closing, so one helper serves both directions. The
  // animation itself starts in the StepMsgWinOpenClose that the tests call next.
  static void Request(int window, int open, int kind, int ms) {
    MsgWinState& state = MsgWinStates[window];
    state.openAnmMod = state.closeAnmMod = kind;
    state.openAnmTime = state.closeAnmTime = ms;
    MsgWinWorks[window].requested = open;
    NoteMsgWinTransition(MsgWinWorks[window]);
  }
  // The clock moves before the step, so the step sees the new time; Advance(0) steps without any
  // time passing.
  static void Advance(int ms) {
    AnimClock += ms;
    StepMsgWinAnimState();
  }
  static const MsgWinWork& Work(int window) { return MsgWinWorks[window]; }
};

// Kinds 0, -1 and beyond 16 finish at the first step; the interpreter still passes one step of
// MESSWIND_ANM, after which the next character waits one frame.
TEST_F(MsgWinAnimTest, InstantKindsFinishAtTheFirstStep) {
  for (int kind : {0, -1, 17}) {
    Wait = {};
    MsgWinOpenWait = 0;
    Request(0, 1, kind, 500);
    EXPECT_EQ(StepMsgWinOpenClose(), 1) << kind;
    EXPECT_EQ(Wait.entered, 1);
    EXPECT_EQ(Wait.opened, 1);
    EXPECT_EQ(IsMsgWinAnimating(), 0);
    StepMsgWinAnimState();
    EXPECT_EQ(Work(0).wakuDisp.show, 1) << kind;
    EXPECT_EQ(Work(0).wakuDisp.alpha, 255);
    EXPECT_EQ(Work(0).anmKind, -1);
    EXPECT_EQ(Wait.left, 1);
    EXPECT_EQ(MsgWinOpenWait, 1);
    Request(0, 0, kind, 500);
    StepMsgWinOpenClose();
    // A closing animation is stored as its kind plus 1000. All three kinds give 1000 here, so -1
    // and 17 are treated as kind 0.
    EXPECT_EQ(Work(0).anmKind, 1000);
    StepMsgWinAnimState();
    EXPECT_EQ(Work(0).wakuDisp.show, 0) << kind;
  }
  EXPECT_EQ(StepMsgWinOpenClose(), 0) << "nothing requested";
}

TEST_F(MsgWinAnimTest, AnimationsOffOrSuppressedAreInstant) {
  MsgWinStates[0].anmUse = 0;
  Request(0, 1, 1, 500);
  StepMsgWinOpenClose();
  EXPECT_EQ(Work(0).anmKind, 0);
  MsgWinStates[1].anmUse = 1;
  // Suppression is per window: anmUse is on for window 1, yet its requested kind 1 still becomes
  // 0.
  MsgWinAnmSuppressFlags[1] = 1;
  Request(1, 1, 1, 500);
  StepMsgWinOpenClose();
  EXPECT_EQ(Work(1).anmKind, 0);
}

// A fade of -300 ms runs 300 ms; the alpha follows the time value.
TEST_F(MsgWinAnimTest, ANegativeTimeRunsForItsMagnitude) {
  Request(0, 1, 1, -300);
  StepMsgWinOpenClose();
  EXPECT_EQ(Work(0).wakuDisp.show, 1);
  EXPECT_EQ(Work(0).wakuDisp.alpha, 0);
  Advance(150);
  // Half of the 300 ms gives 255 * 150 / 300 = 127.5, hence the tolerance of 1.
  EXPECT_NEAR(Work(0).wakuDisp.alpha, 127, 1);
  EXPECT_EQ(Wait.left, 0);
  Advance(150);
  EXPECT_EQ(Work(0).anmKind, -1);
  EXPECT_EQ(Work(0).wakuDisp.alpha, 255);
  EXPECT_EQ(Wait.left, 1);
}

// Kinds 6, 7 and 8 slide along the shorter way; kind 8 near the right edge comes from the right.
TEST_F(MsgWinAnimTest, SlidesTakeTheShortestTravel) {
  // Travel up is y + h - 1, left x + w - 1, down 480 - y and right 640 - x. The first case goes
  // up, as 10 + 100 - 1 = 109 is less than 480 - 10 = 470. Kind 3 at y = 500 would give -20 and is
  // held at 0.
  const struct {
    int kind, x, y, w, h, dx, dy;
  } cases[] = {
      {6, 100, 10, 200, 100, 0, -109},  // up 109, down 470
      {6, 100, 400, 200, 60, 0, 80},    // up 459, down 80
      {7, 10, 100, 100, 50, -109, 0},   // left 109, right 630
      {7, 500, 100, 100, 50, 140, 0},   // left 599, right 140
      {8, 560, 200, 70, 100, 80, 0},    // up 299, down 280, left 629, right 80
      {8, 200, 20, 100, 50, 0, -69},    // up 69
      {2, 200, 500, 100, 50, 0, -549},  // below the screen
      {3, 200, 500, 100, 50, 0, 0},     // already below: no travel down
  };
  for (const auto& c : cases) {
    MsgWinWork work;
    work.layout.frame.outer = {c.x, c.y, c.w, c.h};
    // No case expects -1, so an output left unwritten fails.
    int dx = -1, dy = -1;
    ComputeSlideOffset(work, c.kind, &dx, &dy);
    EXPECT_EQ(dx, c.dx) << c.kind << " at " << c.x << "," << c.y;
    EXPECT_EQ(dy, c.dy) << c.kind << " at " << c.x << "," << c.y;
  }
}

TEST_F(MsgWinAnimTest, ZoomsReachHalfTheirStartAtHalfTime) {
  const struct {
    int kind, zoomX, zoomY;
  } cases[] = {{9, 192, 192}, {10, 32, -64}, {12, -64, 32}, {15, 0, 192}};
  // The zoom runs from its start value to 0, so 200 of 400 ms shows half the start: 192 for kind 9
  // means that it began at 384.
  for (const auto& c : cases) {
    Request(0, 1, c.kind, 400);
    StepMsgWinOpenClose();
    Advance(200);
    EXPECT_EQ(Work(0).anmValues[kMsgWinAnmZoomX].current, c.zoomX) << c.kind;
    EXPECT_EQ(Work(0).anmValues[kMsgWinAnmZoomY].current, c.zoomY) << c.kind;
    Advance(200);
    EXPECT_EQ(Work(0).anmKind, -1);
    EXPECT_EQ(Work(0).anmValues[kMsgWinAnmZoomX].current, 0);
    // An instant close, so that the next kind again begins from a closed window.
    Request(0, 0, 0, 0);
    StepMsgWinOpenClose();
    StepMsgWinAnimState();
  }
}

// The skip key ends an animation at the next step in its final state.
TEST_F(MsgWinAnimTest, TheSkipKeyEndsAnAnimation) {
  for (int open : {1, 0}) {
    Request(0, open, 4, 500);
    StepMsgWinOpenClose();
    Advance(100);
    EXPECT_NE(Work(0).anmKind, -1);
    Wait.skipKey = 1;
    // No time passes here and only 100 of the 500 ms are over, so only the key can end the
    // animation.
    Advance(0);
    Wait.skipKey = 0;
    EXPECT_EQ(Work(0).anmKind, -1);
    EXPECT_EQ(Work(0).wakuDisp.alpha, 255);
    EXPECT_EQ(Work(0).wakuDisp.show, open);
    EXPECT_EQ(Work(0).slide[0], 0);
  }
}

// Closing every window waits for the system buttons' fade as well.
TEST_F(MsgWinAnimTest, CloseAllWaitsForTheSystemButtons) {
  for (int window : {2, 5}) {
    MsgWinWorks[window].shown = MsgWinWorks[window].requested = 1;
    NoteMsgWinTransition(MsgWinWorks[window]);
    MsgWinWorks[window].wakuDisp.show = 1;
  }
  CloseAllMsgWins(1);
  EXPECT_EQ(Wait.sysBtnCalls, 1);
  EXPECT_EQ(Wait.sysBtnOpen, 0);
  EXPECT_EQ(Wait.sysBtnMode, 1) << "the windows' animation value goes to the buttons";
  EXPECT_EQ(Wait.entered, 1);
  EXPECT_EQ(Work(2).anmKind, 1001);
  EXPECT_EQ(Work(5).requested, 0);
  Wait.sysBtnFading = 1;
  Advance(150);
  EXPECT_EQ(Work(2).wakuDisp.show, 0);
  EXPECT_EQ(Wait.left, 0) << "the buttons still fade";
  Wait.sysBtnFading = 0;
  // The windows finished at the step before; this one finds the buttons done as well and leaves
  // the wait.
  Advance(16);
  EXPECT_EQ(Wait.left, 1);
}

}  // namespace
}  // namespace sf
