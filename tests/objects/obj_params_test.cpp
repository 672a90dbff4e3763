#include "objects/obj_params.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <utility>

#include "base/clocks.h"
#include "objects/obj_effects.h"
#include "objects/obj_test_fixture.h"

namespace sf {
namespace {

class ObjParamsTest : public test::ObjTest {
 protected:
  // Runs the motion step of object 1 over a frame of ms and gives its offsets.
  static ObjMotionDeltas Step(int ms, int object = 1) {
    AnimClockCompanion = ms;
    ObjMotionDeltas d{};
    SumObjMotionDeltas(Rec(object).motions, &d);
    return d;
  }
  static int Slot(int object, int id) {
    for (int i = 0; i < kObjMotionSlots; ++i) {
      const ObjMotion& m = Rec(object).motions[i];
      if (m.length != 0 && m.id == id) return i;
    }
    return -1;
  }
};

TEST_F(ObjParamsTest, ATimedSetShowsTheOldValueAndGlidesToTheNew) {
  ObjSetPos(1, 0, 100, 0, 1000, 0, 0);
  EXPECT_EQ(Rec(1).params.posX, 100);  // stored at once
  EXPECT_EQ(Step(16).x, -100);         // the frame of the call shows the old value
  EXPECT_EQ(Step(500).x, -50);

  // The same value again queues nothing and the running motion goes on.
  ObjSetPos(1, 0, 100, 0, 1000, 0, 0);
  EXPECT_EQ(Step(250).x, -25);

  // Duration 0 stores at once; the running motion still adds its rest until it ends.
  ObjSetPosX(1, 0, 300, 0, 0, 0);
  EXPECT_EQ(Rec(1).params.posX, 300);
  EXPECT_EQ(Step(50).x, -20);
  EXPECT_EQ(Step(200).x, 0);
  EXPECT_EQ(Slot(1, kMotionPos), -1);
}

// A frame reads the sums through StepObjMotions: all zero while no motion runs, whatever its
// scratch record holds, and a motion counts in whichever slot it runs.
TEST_F(ObjParamsTest, AFrameSeesAMotionInAnySlot) {
  ObjMotionDeltas scratch;
  std::memset(&scratch, 0x55, sizeof scratch);
  const ObjMotionDeltas zero{};
  EXPECT_EQ(std::memcmp(&StepObjMotions(Rec(1).motions, &scratch), &zero, sizeof zero), 0);
  for (int slot : {0, 3, kObjMotionSlots - 1}) {
    std::fill_n(Rec(1).motions, kObjMotionSlots, ObjMotion{});
    Rec(1).params.posX = 0;
    ObjSetPosX(1, 0, 100, 1000, 0, 0);
    std::swap(Rec(1).motions[0], Rec(1).motions[slot]);
    AnimClockCompanion = 16;
    EXPECT_EQ(StepObjMotions(Rec(1).motions, &scratch).x, -100) << slot;
  }
}

TEST_F(ObjParamsTest, DelaysAndEasings) {
  // A negative delay starts the motion that far into its course, on the frame of the call.
  ObjSetPosX(1, 0, 100, 1000, -300, 0);
  EXPECT_EQ(Step(16).x, -70);
  // A positive delay holds the old value on the frame of the call and during the delay.
  ObjSetPosY(2, 0, 100, 1000, 200, 0);
  EXPECT_EQ(Step(16, 2).y, -100);
  EXPECT_EQ(Step(200, 2).y, -100);
  EXPECT_EQ(Step(500, 2).y, -50);
  // The script's easing numbers.
  const struct {
    int script;
    uint8_t easing;
  } eases[] = {{1, 4}, {2, 3}, {0, 0}, {3, 0}, {-1, 0}};
  for (const auto& e : eases) {
    ObjSetHeight(3, 0, Rec(3).params.height + 10, 100, 0, e.script);
    EXPECT_EQ(Rec(3).motions[0].easing, e.easing) << e.script;
  }
}

TEST_F(ObjParamsTest, SlotChoice) {
  // With eight motions of other parameters running, a timed set stores without motion.
  ObjSetHeight(1, 0, 1, 1000, 0, 0);
  ObjSetScale(1, 0, 1, 1, 1000, 0, 0);
  ObjSetRotate(1, 0, 1, 1000, 0, 0);
  ObjSetPal(1, 0, 1, 1, 1, 1000, 0, 0);
  ObjSetCol(1, 0, 1, 1, 1, 1, 1000, 0, 0);
  ObjSetTr(1, 0, 1, 1000, 0, 0);
  ObjSetMono(1, 0, 1, 1000, 0, 0);
  ObjSetBright(1, 0, 1, 1000, 0, 0);
  ObjSetPos(1, 0, 50, 60, 1000, 0, 0);
  EXPECT_EQ(Rec(1).params.posX, 50);
  EXPECT_EQ(Slot(1, kMotionPos), -1);

  // PosX and PosY share one slot: an X motion replaces a running Y motion and Y jumps.
  ObjSetPosY(2, 0, 50, 1000, 0, 0);
  ObjSetPosX(2, 0, 80, 1000, 0, 0);
  const ObjMotionDeltas d = Step(16, 2);
  EXPECT_EQ(d.x, -80);
  EXPECT_EQ(d.y, 0);

  // Each RepPos slot is its own motion; a slot outside 0..7 does nothing.
  ObjSetRepPos(3, 0, 2, 10, 0, 1000, 0, 0);
  ObjSetRepPos(3, 0, 5, 20, 0, 1000, 0, 0);
  ObjSetRepPos(3, 0, 8, 30, 0, 1000, 0, 0);
  EXPECT_EQ(Rec(3).motions[0].subIndex, 2);
  EXPECT_EQ(Rec(3).motions[1].subIndex, 5);
  EXPECT_EQ(Rec(3).motions[2].length, 0);
}

TEST_F(ObjParamsTest, RangesActOnBothEndsOnlyWhenBothAreValid) {
  const struct {
    int from, to;
    int first, last;  // the objects changed, or -1
  } cases[] = {{5, 2, 2, 5}, {2, 5, 2, 5}, {-1, 3, -1, -1}, {3, kCount, -1, -1}, {4, 4, 4, 4}};
  for (const auto& c : cases) {
    for (int i = 0; i < kCount; ++i) Rec(i).params.posX = 0;
    ObjSetPosRange(c.from, c.to, 0, 7, 0, 0, 0, 0);
    for (int i = 0; i < kCount; ++i) {
      EXPECT_EQ(Rec(i).params.posX, i >= c.first && i <= c.last && c.first >= 0 ? 7 : 0)
          << c.from << ".." << c.to << " object " << i;
    }
  }
}

TEST_F(ObjParamsTest, StoredForms) {
  ObjSetDispArea(1, 0, 10, 20, 100, 200, 0, 0, 0);
  ObjSetDispArea(1, 0, -1, -1, -1, -1, 1000, 0, 0);
  const ObjMotion& m = Rec(1).motions[Slot(1, kMotionDispArea)];
  EXPECT_EQ(m.delta[0], 10);
  EXPECT_EQ(m.delta[1], 20);
  EXPECT_EQ(m.delta[2], 100 - 639);
  EXPECT_EQ(m.delta[3], 200 - 479);
  EXPECT_EQ(Rec(1).params.dispArea[2], -1);

  // None as a DispRect runs from a rectangle just covering the screen.
  ObjSetDispRect(2, 0, 0, 0, 10, 10, 1000, 0, 0);
  const ObjMotion& r = Rec(2).motions[Slot(2, kMotionDispRect)];
  EXPECT_EQ(r.delta[0], 1 - 640);
  EXPECT_EQ(r.delta[3], 479 - 10);

  ObjSetDispMod(1, 0, 2);
  EXPECT_EQ(Rec(1).params.dispMod, 2);
  ObjSetDispMod(1, 0, 5);
  EXPECT_EQ(Rec(1).params.dispMod, 0);
  ObjSetTr(1, 0, 300, 0, 0, 0);
  ObjSetColRate(1, 0, -1, 0, 0, 0);
  ObjFillRepTr(1, 0, 256 + 7);
  EXPECT_EQ(Rec(1).params.tr, 44);
  EXPECT_EQ(Rec(1).params.colRate, 255);
  EXPECT_EQ(Rec(1).params.repTr[7], 7);
  ObjSetFilterRect(1, 0, 50, 60, 10, 5);
  int rect[4];
  ObjGetFilterRect(1, 0, &rect[0], &rect[1], &rect[2], &rect[3]);
  EXPECT_EQ(rect[0], 10);
  EXPECT_EQ(rect[3], 60);
  ObjGetFilterRect(-1, 0, &rect[0], &rect[1], &rect[2], &rect[3]);
  EXPECT_EQ(rect[0], -1);

  // Adders and motion deltas wrap as 32-bit sums.
  Rec(3).params.posX = INT_MAX;
  ObjAddPosX(3, 0, 1);
  EXPECT_EQ(Rec(3).params.posX, INT_MIN);
  ObjSetPosX(3, 0, INT_MAX, 1000, 0, 0);
  EXPECT_EQ(Rec(3).motions[Slot(3, kMotionPos)].delta[0], 1);
}

TEST_F(ObjParamsTest, Buttons) {
  ObjSetButtonRange(5, 3, 0, 2, 7, 4, 10);
  for (int i = 3; i <= 5; ++i) {
    EXPECT_EQ(Rec(i).button.btnNo, 10 + i - 3);
    EXPECT_EQ(Rec(i).button.gpNo, 4);
  }
  const struct {
    int act, se, gpNo;
  } refused[] = {{256, 0, 0}, {-1, 0, 0}, {0, -2, 0}, {0, 256, 0}, {0, 0, 10}, {0, 0, -1}};
  for (const auto& c : refused) {
    ObjSetButtonRange(3, 5, 0, c.act, c.se, c.gpNo, 0);
    ObjSetButton(3, 0, c.act, c.se, c.gpNo, 0);
    EXPECT_EQ(Rec(3).button.act, 2);
    EXPECT_EQ(Rec(4).button.btnNo, 11);
  }
  ObjSetButtonAct(3, 0, 300);
  EXPECT_EQ(Rec(3).button.act, 2);
  ObjSetButtonState(3, 0, 2);
  ObjResetButton(3, 0);
  int act, se, gp, no;
  ObjGetButton(3, 0, &act, &se, &gp, &no);
  EXPECT_EQ(act + se + gp + no, -4);
  EXPECT_EQ(Rec(3).button.state, 0);
  ObjGetButton(kCount, 0, &act, &se, &gp, &no);
  EXPECT_EQ(no, -1);
}

TEST_F(ObjParamsTest, PatternsTakeOwnerControl) {
  Rec(1).type = kObjAnm;
  Rec(1).params.patNo = 4;
  Rec(1).anime.animeMode = kAnimeLoop;
  Rec(1).anime.ended = 1;
  Rec(1).ganTr = 10;
  ObjSetPatNo(1, 0, 9);
  EXPECT_EQ(Rec(1).anime.anmFrame, 9);
  EXPECT_EQ(Rec(1).params.patNo, 4);
  EXPECT_EQ(Rec(1).anime.animeMode, kAnimeOwnerControl);
  EXPECT_EQ(Rec(1).anime.restartRequest, 1);
  EXPECT_EQ(Rec(1).anime.ended, 0);
  EXPECT_EQ(Rec(1).ganTr, 255);

  // Without a GAN the GAN pattern changes nothing.
  Rec(2).type = kObjImage;
  Rec(2).anime.animeMode = kAnimeLoop;
  ObjSetGanPat(2, 0, 1, 3);
  EXPECT_EQ(Rec(2).anime.animeMode, kAnimeLoop);
}

TEST_F(ObjParamsTest, TextStyleClampsAndReleasesTheLayoutOnlyOnAChange) {
  ObjSetTextStyle(1, 0, 300, 1, 2, 20, 300, -5, 5);
  int style[7];
  ObjGetTextStyle(1, 0, style);
  const int expected[7] = {64, 1, 2, 20, 0, -1, 0};
  EXPECT_EQ(std::memcmp(style, expected, sizeof style), 0);
  ObjSetTextStyle(1, 0, 2, 1, 2, 20, 0, 300, -1);
  ObjGetTextStyle(1, 0, style);
  EXPECT_EQ(style[0], 4);
  EXPECT_EQ(style[5], 255);
  EXPECT_EQ(style[6], -1);

  ObjTextWork& text = Work(1).text;
  MemAlloc(text.laidOut, 16, "ObjectStrMem");
  text.width = text.height = 2;
  const int32_t before = Work(1).disp.changeCount;
  ObjSetTextStyle(1, 0, 4, 1, 2, 20, 0, 255, -1);  // the same words after clamping
  EXPECT_NE(text.laidOut.data, nullptr);
  EXPECT_EQ(Work(1).disp.changeCount, before + 1);
  ObjSetTextStyle(1, 0, 4, 1, 2, 20, 0, 255, 2);
  EXPECT_EQ(text.laidOut.data, nullptr);
  EXPECT_EQ(text.width, 0);

  ObjSetText(1, 0, "abc");
  MemBlock copy;
  ASSERT_EQ(ObjGetText(1, 0, &copy), 1);
  EXPECT_STREQ(copy.As<char>(), "abc");
  MemFree(copy);
  EXPECT_EQ(ObjGetText(2, 0, &copy), 0);
}

TEST_F(ObjParamsTest, NumbersAndWeatherWords) {
  ObjSetNumber(1, 0, 5);
  ObjSetNumberStyle(1, 0, 2, 0, 0, 0, 0);
  const int32_t counter = Work(1).disp.changeCount;
  ObjSetNumber(1, 0, 5);
  ObjSetNumberStyle(1, 0, 2, 0, 0, 0, 0);
  EXPECT_EQ(Work(1).disp.changeCount, counter);
  ObjSetNumberStyle(1, 0, 3, 1, 1, 0, 12);
  EXPECT_EQ(Work(1).disp.changeCount, counter + 1);
  ObjSetNumber(1, 0, 6);
  EXPECT_EQ(Work(1).disp.changeCount, counter + 2);
  int style[5];
  ObjGetNumberStyle(1, 0, style);
  EXPECT_EQ(style[0], 3);
  EXPECT_EQ(style[4], 12);

  ObjSetWeatherArea(1, 0, -1, 10, -1, 20);
  const int32_t* w = Rec(1).weatherParams;
  EXPECT_EQ(w[8], 1);
  EXPECT_EQ(w[9], 0);
  EXPECT_EQ(w[11], 10);
  ObjSetWeatherPat(1, 0, 4, 1, 2, 300);
  EXPECT_EQ(w[4], 0);
  EXPECT_EQ(w[7], 300);
}

}  // namespace
}  // namespace sf
