// The buttons' animations on the anim clock: the open and close types with their delays and
// offsets, the close after a decision, the decision's fade and move, and skipping.
#include <gtest/gtest.h>

#include <vector>

#include "base/anim_value.h"
#include "base/clocks.h"
#include "base/maths.h"
#include "base/memory.h"
#include "config/gameexe_config.h"
#include "text/msg_win_hooks.h"
#include "text/msg_windows.h"
#include "text/sel_btn.h"

namespace sf {
namespace {

constexpr int kW = 80, kH = 30;
constexpr int kStart = 1000;

// Slot positions and rectangles set by hand: a column of buttons from (x, y), 50 apart.
void Place(int count, int x = 100, int y = 100) {
  FreeSelBtnRecord(SelBtnLive);
  SelBtnLive.set = 0;
  for (int slot = 0; slot < count; ++slot) {
    SelBtnButton& button = SelBtnLive.buttons[slot];
    button.number = slot;
    button.kind = 0;
    button.x = x;
    button.y = y + 50 * slot;
    button.rect[0] = button.x;
    button.rect[1] = button.y;
    button.rect[2] = button.x + kW - 1;
    button.rect[3] = button.y + kH - 1;
  }
}

const SelBtnButton& Button(int slot) { return SelBtnLive.buttons[slot]; }

// A linear value from..to over ms read at elapsed, as the buttons' own values read.
int Linear(int from, int to, int ms, int elapsed) {
  AnimValue value{};
  AnimValueSet(value, from, to, kAnimOnAnimClock, ms, 0, kAnimLinear);
  return AnimValueEval(value, static_cast<std::uint32_t>(elapsed));
}

// Where a sliding button stands elapsed ms into its own movement of ms.
int Slid(int from, int to, int ms, int elapsed) {
  return StepTowardBySine(Linear(0, 89, ms, elapsed), from, to);
}

int StepAt(int time) {
  AnimClock = time;
  return StepSelBtnOpenCloseAnime(0);
}

class SelBtnAnimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MemStartUp();
    Gameexe.early.screenWidth = 640;
    Gameexe.early.screenHeight = 480;
    Gameexe.choices.selBtn[0] = SelBtnConfig{};
    ResetMsgWinHooks();
    ResetSelBtnRecord(SelBtnLive);
    AnimClock = kStart;
  }
  void TearDown() override {
    FreeSelBtnRecord(SelBtnLive);
    Gameexe.choices.selBtn[0] = SelBtnConfig{};
    ResetMsgWinHooks();
    MemReportLeaks();
  }
};

// Type 2 opens from above: the last button starts at once, each one before it 100 ms later, and
// each moves for 400 ms from above its own bottom edge.
TEST_F(SelBtnAnimTest, ASlideFromAboveStartsTheLastButtonFirst) {
  Place(3);
  StartSelBtnOpenCloseAnime(400, 1, 2);
  EXPECT_EQ(SelBtnLive.animType, 2);
  const int delays[3] = {200, 100, 0};
  // The time of each step, and how far each button is into its movement (-1 not begun).
  struct Row {
    int time;
    int elapsed[3];
  };
  // A button begun in a step moves from the next one, timed from its delay.
  const Row rows[] = {{1000, {-1, -1, -1}},
                      {1100, {-1, -1, 100}},
                      {1250, {-1, 150, 250}},
                      {1300, {100, 200, 300}},
                      {1500, {300, 400, 400}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.time);
    EXPECT_EQ(StepAt(row.time), 1);
    for (int slot = 0; slot < 3; ++slot) {
      const SelBtnButton& button = Button(slot);
      const int from = -button.rect[3];
      EXPECT_EQ(row.time - kStart >= delays[slot], button.started != 0) << slot;
      const int elapsed = row.elapsed[slot];
      EXPECT_EQ(button.dy, elapsed < 0 ? from : Slid(from, 0, 400, elapsed)) << slot;
      EXPECT_EQ(button.alpha, elapsed < 0 ? 0 : Linear(0, 255, 400, elapsed)) << slot;
      EXPECT_EQ(button.dx, 0);
    }
  }
  EXPECT_EQ(StepAt(1600), 0);
  EXPECT_EQ(SelBtnLive.animType, -1);
  for (int slot = 0; slot < 3; ++slot) {
    EXPECT_EQ(Button(slot).dy, 0);
    EXPECT_EQ(Button(slot).alpha, 255);
    EXPECT_EQ(Button(slot).present, 1);
  }
}

// Every other type at half time, opening and closing: the fade's alpha, where the slides start
// (0 beyond the edge), the gather between slot 0 and the button's own place, the stepwise
// reveal by delay.
TEST_F(SelBtnAnimTest, EachTypeAtHalfTime) {
  struct Case {
    const char* name;
    int type, opening;
    int x, y;  // the first button's place
    int count;
    int step;  // ms after the start of the step looked at (a first step begins the slides)
    // Slot 1's expected values (slot 0 for single buttons in the slides).
    int slot, dx, dy, alpha, present;
  };
  const int half = 200;
  const Case cases[] = {
      {"fade in", 1, 1, 100, 100, 2, half, 1, 0, 0, Linear(0, 255, 400, half), 1},
      {"fade out", 1, 0, 100, 100, 2, half, 1, 0, 0, Linear(255, 0, 400, half), 1},
      {"from below", 3, 1, 100, 100, 1, 0, 0, 0, 480 - 100, 0, 1},
      {"from below, beyond the edge", 3, 1, 100, 500, 1, 0, 0, 0, 0, 0, 1},
      {"from the left", 4, 1, 100, 100, 1, 0, 0, -(100 + kW - 1), 0, 0, 1},
      {"from the right", 5, 1, 100, 100, 1, 0, 0, 640 - 100, 0, 0, 1},
      {"from the right, beyond the edge", 5, 1, 700, 100, 1, 0, 0, 0, 0, 0, 1},
      {"both sides: odd slots from the right", 6, 1, 100, 100, 2, 0, 1, 640 - 100, 0, 0, 1},
      {"gather", 7, 1, 100, 100, 2, half, 1, 0, Slid(-50, 0, 400, half), Linear(0, 255, 400, half),
       1},
      {"scatter", 7, 0, 100, 100, 2, half, 1, 0, Slid(0, -50, 400, half), Linear(255, 0, 400, half),
       1},
      {"stepwise: the second waits 50 ms", 8, 1, 100, 100, 3, 60, 2, 0, 0, 255, 0},
      {"stepwise close", 8, 0, 100, 100, 3, 60, 1, 0, 0, 255, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AnimClock = kStart;
    Place(c.count, c.x, c.y);
    StartSelBtnOpenCloseAnime(400, c.opening, c.type);
    EXPECT_EQ(SelBtnLive.animType, c.opening != 0 ? c.type : c.type + 1000);
    EXPECT_EQ(StepAt(kStart + c.step), 1);
    const SelBtnButton& button = Button(c.slot);
    EXPECT_EQ(button.dx, c.dx);
    EXPECT_EQ(button.dy, c.dy);
    EXPECT_EQ(button.alpha, c.alpha);
    EXPECT_EQ(button.present, c.present);
  }
  // A slide out goes from where the button stands to beyond its edge.
  AnimClock = kStart;
  Place(1);
  StartSelBtnOpenCloseAnime(400, 0, 4);
  StepAt(kStart);
  StepAt(kStart + half);
  EXPECT_EQ(Button(0).dx, Slid(0, -(100 + kW - 1), 400, half));
  EXPECT_EQ(Button(0).alpha, Linear(255, 0, 400, half));
}

// A negative time runs for its magnitude in the delays too.
TEST_F(SelBtnAnimTest, ANegativeTimeRunsForItsMagnitude) {
  Place(2);
  StartSelBtnOpenCloseAnime(-400, 1, 4);
  EXPECT_EQ(Button(1).delay, 80);
  StepAt(kStart);
  EXPECT_EQ(Button(1).started, 0);
  StepAt(kStart + 80);
  EXPECT_EQ(Button(1).started, 1);
  EXPECT_EQ(Button(1).duration, 400);
}

// After a decision the close only fades (or is at once for types 0, 8 and -1); during the
// decision of type 2 the other buttons move toward the decided one and end hidden, in place.
TEST_F(SelBtnAnimTest, ADecisionMovesTheOthersAndItsCloseOnlyFades) {
  Place(3);
  StartSelBtnOpenCloseAnime(0, 1, 0);
  StepAt(kStart);
  SelBtnLive.decidedNumber = 2;
  StartSelBtnDecideAnime(2, 400);
  EXPECT_EQ(SelBtnLive.decided, 1);
  EXPECT_EQ(SelBtnLive.animType, 2);
  AnimClock = kStart + 200;
  EXPECT_EQ(StepSelBtnDecideAnime(0), 1);
  EXPECT_EQ(Button(0).dy, Slid(0, 100, 400, 200));
  EXPECT_EQ(Button(1).dy, Slid(0, 50, 400, 200));
  EXPECT_EQ(Button(0).alpha, Linear(255, 0, 400, 200));
  EXPECT_EQ(Button(2).dy, 0);
  EXPECT_EQ(Button(2).alpha, 255);
  AnimClock = kStart + 400;
  EXPECT_EQ(StepSelBtnDecideAnime(0), 0);
  EXPECT_EQ(SelBtnLive.animType, -1);
  for (int slot = 0; slot < 2; ++slot) {
    EXPECT_EQ(Button(slot).visible, 0);
    EXPECT_EQ(Button(slot).dy, 0);
    EXPECT_EQ(Button(slot).alpha, 255);
  }
  EXPECT_EQ(Button(2).visible, 1);

  struct Close {
    int configured, expected;
  };
  for (const Close& c : {Close{4, 1001}, Close{8, 1000}, Close{0, 1000}, Close{-1, 1000}}) {
    SCOPED_TRACE(c.configured);
    StartSelBtnOpenCloseAnime(400, 0, c.configured);
    EXPECT_EQ(SelBtnLive.animType, c.expected);
  }
}

// OPEN_ANM 0 or -1 shows the buttons at the first step; while skipping nothing animates: the
// open and close end at the next step and the decision does not run.
TEST_F(SelBtnAnimTest, InstantTypesAndSkippingEndAtTheNextStep) {
  for (int type : {0, -1, 9}) {
    SCOPED_TRACE(type);
    Place(2);
    StartSelBtnOpenCloseAnime(400, 1, type);
    EXPECT_EQ(SelBtnLive.animType, 0);
    EXPECT_EQ(StepAt(kStart), 0);
    EXPECT_EQ(Button(1).present, 1);
  }
  MsgWinEngine.textSkip = [] { return 1; };
  Place(2);
  StartSelBtnOpenCloseAnime(400, 1, 2);
  EXPECT_EQ(SelBtnLive.animType, 0);
  StartSelBtnOpenCloseAnime(400, 0, 2);
  EXPECT_EQ(SelBtnLive.animType, 1000);
  EXPECT_EQ(StepAt(kStart), 0);
  EXPECT_EQ(Button(1).present, 0);
  SelBtnLive.decidedNumber = 0;
  StartSelBtnDecideAnime(1, 400);
  EXPECT_EQ(SelBtnLive.animType, 0);
  EXPECT_EQ(StepSelBtnDecideAnime(0), 0);
  EXPECT_EQ(Button(1).visible, 0);

  // The set's OPEN_ANM, or at once while the player's switch makes animations instant.
  MsgWinEngine.textSkip = [] { return 0; };
  Gameexe.choices.selBtn[0].anims[kSelBtnOpenAnm].values[0] = 3;
  Place(2);
  SelBtnLive.openRequested = 1;
  EXPECT_EQ(UpdateSelBtnOpenClose(), 1);
  EXPECT_EQ(SelBtnLive.animType, 3);
  EXPECT_EQ(UpdateSelBtnOpenClose(), 0);
  MsgWinEngine.instantAnimations = [] { return 1; };
  Place(2);
  SelBtnLive.openRequested = 1;
  UpdateSelBtnOpenClose();
  EXPECT_EQ(SelBtnLive.animType, 0);
}

}  // namespace
}  // namespace sf
