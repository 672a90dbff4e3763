/*
 * Checks how effects and motions on child objects are reported as busy, finished and stopped, one
 * child at a time, over ranges and through the parent. Setup gives object 1 six filter children, 0
 * to 5, and the tests plant motions directly or set effects through the child calls. The check
 * calls then tell whether anything still runs, and the finish calls end it. Debug mode and the
 * error report state are global, so teardown puts both back.
 */
#include "objects/children/obj_child_effects.h"

#include <gtest/gtest.h>

#include "base/debug_mode.h"
#include "objects/children/obj_children.h"
#include "objects/obj_effects.h"
#include "objects/obj_test_fixture.h"
#include "platform/headless/headless.h"

namespace sf {
namespace {

class ObjChildEffectsTest : public test::ObjTest {
 protected:
  void SetUp() override {
    ObjTest::SetUp();
    ObjChildReports = kObjChildReportsAtStart;
    Rec(1).type = kObjParent;
    SetObjChildCount(1, 0, 6);
    for (int c = 0; c < 6; ++c) CreateObjChildOfType(1, 0, c, kObjFilter);
  }
  void TearDown() override {
    DebugModeFlag = 0;
    ObjChildReports = kObjChildReportsAtStart;
    ObjTest::TearDown();
  }
  static ObjChildRecord& Child(int c) { return ObjChildren(Work(1).children)[c]; }
  // The motion goes straight into slot 3, bypassing the setters, so a test can read that slot's
  // length to see whether a finish call reached it. A nonzero length marks the slot as in use.
  static void Move(int c, int id = kMotionPos, int sub = 0) {
    ObjMotion& m = Child(c).record.motions[3];
    m = {};
    m.length = 500;
    m.id = static_cast<uint8_t>(id);
    m.subIndex = static_cast<uint8_t>(sub);
    m.delta[0] = 40;
  }
  static size_t Boxes() { return platform::headless::MessageBoxes().size(); }
};

TEST_F(ObjChildEffectsTest, AChildOfNoTypeIsNeverBusyAndIsNotFinished) {
  Move(2);
  // The motion stays in the record while the type is none; it is only hidden from the checks and
  // from the finish call. Putting the type back makes it busy again.
  Child(2).record.type = kObjNone;
  EXPECT_EQ(ObjChildCheckEvent(1, 0, 2, kBusyAll, 0), 0);
  EXPECT_EQ(ObjChildCheckEvent(1, 0, 2, kMotionPos, 0), 0);
  ObjChildFinishEvent(1, 0, 2, kBusyAll, 0, 0);
  EXPECT_EQ(Child(2).record.motions[3].length, 500);
  Child(2).record.type = kObjFilter;
  EXPECT_EQ(ObjChildCheckEvent(1, 0, 2, kMotionPos, 0), 1);
  // The sub index has to match as well as the motion id.
  EXPECT_EQ(ObjChildCheckEvent(1, 0, 2, kMotionPos, 1), 0);
  EXPECT_EQ(ObjChildCheckEvent(1, 0, 2, kMotionTr, 0), 0);
}

TEST_F(ObjChildEffectsTest, AnEndlessWaveIsBusyOnlyOnceItIsFinishedSlowly) {
  ObjChildSetWave(1, 0, 4, 2, 300, 0, 5, 5, 0, 0, 0);
  for (int code : {kBusyWaveFirst + 2, int{kBusyAll}}) {
    EXPECT_EQ(ObjChildCheckEvent(1, 0, 4, code, 0), 0) << code;
  }
  // Finishing turns the endless wave into one with a single repeat left, which gives it an end and
  // so makes it busy.
  ObjChildFinishEvent(1, 0, 4, kBusyWaveFirst + 2, 0, 400);
  const WaveEffect& w = Child(4).record.effects.wave[2];
  EXPECT_EQ(w.repeatCount, 1);
  EXPECT_EQ(w.speed, 255);  // a speed above 255 is 255
  EXPECT_EQ(ObjChildCheckEvent(1, 0, 4, kBusyWaveFirst + 2, 0), 1);
  EXPECT_EQ(IsChildWaveChannelBusy(&Child(4), 2), 1);
  // Channels outside their group are never busy and change nothing.
  EXPECT_EQ(IsChildWaveChannelBusy(&Child(4), 5), 0);
  ObjChildSetWave(1, 0, 4, 7, 300, 0, 5, 5, 2, 0, 0);
  ObjChildStopCycle(1, 0, 4, -1, 3);
  ObjChildStopWave(1, 0, 4, 2, 0, -1);
  EXPECT_EQ(w.repeatCount, 1);
}

TEST_F(ObjChildEffectsTest, RangesAreOrderedAndOutsideTheChildrenAnswerNothingSilently) {
  DebugModeFlag = 1;
  Move(1);
  Move(5);
  // Children 1 and 5 are busy. 5 to 2 is read as 2 to 5 and finds child 5, while 2 to 4 finds
  // neither. 2 to 6 and -1 to 3 each contain a busy child but leave the valid 0 to 5, so they
  // answer 0.
  const struct {
    int c1, c2, busy;
  } cases[] = {{5, 2, 1}, {2, 4, 0}, {2, 6, 0}, {-1, 3, 0}, {0, 1, 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(ObjChildCheckEventRange(1, 0, c.c1, c.c2, kBusyAll, 0), c.busy) << c.c1 << c.c2;
  }
  ObjChildFinishEventRange(1, 0, 6, 2, kBusyAll, 0, 0);
  EXPECT_EQ(Child(5).record.motions[3].length, 500);
  EXPECT_EQ(Boxes(), 0u);
  EXPECT_EQ(ObjChildReports.errorCount, 0);
  // This valid range ends child 5 but not child 1, so the check over all children still answers 1.
  ObjChildFinishEventRange(1, 0, 5, 2, kBusyAll, 0, 0);
  EXPECT_EQ(ObjChildCheckEventAll(1, 0, kBusyAll, 0), 1);
  EXPECT_EQ(ObjChildCheckEvent(1, 0, 5, kBusyAll, 0), 0);
  // A parent without children is reported.
  EXPECT_EQ(ObjChildCheckEventRange(2, 0, 0, 1, kBusyAll, 0), 0);
  EXPECT_EQ(Boxes(), 1u);
}

TEST_F(ObjChildEffectsTest, AParentIsBusyWhileAChildIsAndFinishesThemAll) {
  EXPECT_EQ(ObjCheckEvent(1, 0, kMotionPos, 0), 0);
  Move(3);
  // Object 1 has no motion of its own; the answer comes from child 3.
  EXPECT_EQ(ObjCheckEvent(1, 0, kMotionPos, 0), 1);
  EXPECT_EQ(ObjCheckEventAll(0, kMotionPos, 0), 1);
  // Speed 0 with code 255 ends every channel and motion of every child at once.
  ObjChildSetFlash(1, 0, 3, 1, 100, 0, 255, 0, 0, 4, 0, 0);
  ObjChildSetTrBlink(1, 0, 3, 0, 1, 50, 50, 50, 50, 50, 2);
  ObjChildSetCycle(1, 0, 0, 0, 100, 0, 0, 0, 10, 10, 3);
  ObjFinishEvent(1, 0, kBusyAll, 0, 0);
  EXPECT_EQ(ObjCheckEvent(1, 0, kBusyAll, 0), 0);
  for (int c : {0, 3}) {
    for (int code = kBusyDisp; code <= kBusyTrBlink; ++code) {
      EXPECT_EQ(ObjChildCheckEvent(1, 0, c, code, 0), 0) << c << " " << code;
    }
  }
}

TEST_F(ObjChildEffectsTest, EffectRangesSetTheirChildrenOrReportOnce) {
  DebugModeFlag = 1;
  ObjChildSetColWaveRange(1, 0, 3, 1, 0, 200, 0, 10, 20, 30, 2);
  for (int c = 0; c < 6; ++c) {
    EXPECT_EQ(Child(c).record.effects.colWave[0].length != 0, c >= 1 && c <= 3) << c;
  }
  // Child 6 does not exist, so the whole range is refused and child 4 stays unset too. The error
  // is counted without a box.
  ObjChildSetTrBlinkRange(1, 0, 4, 6, 0, 1, 10, 10, 10, 10, 10, 1);
  EXPECT_EQ(Child(4).record.effects.trBlink.length, 0);
  EXPECT_EQ(Boxes(), 0u);
  EXPECT_EQ(ObjChildReports.errorCount, 1);
  ObjChildStopColWaveRange(1, 0, 1, 3, 0, 0);
  EXPECT_EQ(Child(2).record.effects.colWave[0].repeatCount, 1);
}

TEST_F(ObjChildEffectsTest, ReleasingTheLayoutRedrawsOnlyALaidOutText) {
  ObjChildRecord& c = Child(0);
  MemAlloc(c.text.laidOut, 16, "ObjectStrMem");
  MemAlloc(c.text.expanded, 4, "ObjectStr");
  c.text.width = c.text.height = 2;
  const int counter = c.disp.changeCount;
  ObjChildReleaseTextLayout(1, 0, 0);
  EXPECT_EQ(c.text.laidOut.handle, 0u);
  EXPECT_EQ(c.text.expanded.handle, 0u);
  EXPECT_EQ(c.text.width, 0);
  EXPECT_EQ(c.disp.changeCount, counter + 1);
  // With no layout left to release, the change counter stays put and no needless redraw is asked
  // for.
  ObjChildReleaseTextLayout(1, 0, 0);
  EXPECT_EQ(c.disp.changeCount, counter + 1);
}

}  // namespace
}  // namespace sf
