/*
 * Checks how an object's timed effects and motions alter what is shown, and when they count as
 * finished. The evaluator tests arm a channel, put the milliseconds since the previous evaluation
 * into AnimClockCompanion and evaluate; elapsed time builds up in the channel, while the
 * descriptor starts afresh. The later tests work on object records, where the set, stop, finish
 * and busy calls act on the same channels. The clock step, object count and hooks are globals, so
 * they have to be put back between tests.
 */
#include "objects/obj_effects.h"

#include <gtest/gtest.h>

#include "base/clocks.h"
#include "config/gameexe_config.h"
#include "objects/obj_hooks.h"
#include "objects/obj_records.h"
#include "objects/obj_waits.h"

namespace sf {
namespace {

// Valid objects are 0 to 11, which makes kCount itself the first index out of range.
constexpr int kCount = 12;

class ObjEffectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Gameexe.tables.objectMax = kCount;
    InitObjSide(0);
    InitObjSide(1);
    AnimClockCompanion = 0;
  }
  void TearDown() override {
    AnimClockCompanion = 0;
    // Gives the tests that follow a count of 256 again instead of this fixture's twelve.
    Gameexe.tables.objectMax = 256;
  }

  // A descriptor as the composition starts it.
  static DisplayParams Fresh() {
    DisplayParams d{};
    DisplayParamsReset(&d, 1, nullptr);
    return d;
  }
};

// Steps a channel's evaluation to the given times (ms from arming; the first evaluation is the
// arming frame) and gives the descriptor of each.
template <typename Eval>
std::vector<DisplayParams> EvalAt(std::initializer_list<int> times, Eval eval) {
  // The clock holds a step, not a time: {0, 250, 1135} is fed as 0, 250 and 885. Times must
  // therefore be given in rising order.
  std::vector<DisplayParams> out;
  int now = 0;
  bool first = true;
  for (int t : times) {
    AnimClockCompanion = first ? 0 : t - now;
    first = false;
    now = t;
    DisplayParams d{};
    DisplayParamsReset(&d, 1, nullptr);
    eval(&d);
    out.push_back(d);
  }
  return out;
}

TEST_F(ObjEffectsTest, TotalAlphaMultipliesEveryFactor) {
  // A copy, so the changed factors don't reach the shared record.
  ObjectRecord r = *GetObjRecord(0, 0);
  r.params.tr = 128;
  r.params.repTr[3] = 128;
  uint8_t a = 0;
  // 128 * 128 / 255 is 64.25, cut to 64; the remaining factors are at 255 and change nothing.
  EXPECT_EQ(CalcObjTotalTr(&a, r, nullptr, 0), 64);
  EXPECT_EQ(a, 64);
  const int32_t offsets[8] = {0, 0, 0, 127, 0, 0, 0, 0};  // RepTr[3] back to 255
  // The offset makes the one RepTr 128 + 127 = 255, and the extra 200 lifts tr to 328, which is
  // held at 255.
  EXPECT_EQ(CalcObjTotalTr(&a, r, offsets, 200), 255);    // clamped
  r.ganTr = 51;
  // 51 is a fifth of 255, so the 64 from before falls to 12.
  EXPECT_EQ(CalcObjTotalTr(&a, r, nullptr, 0), 12);
  EXPECT_EQ(CalcObjRepTrTotal(r.params, &a), 128);
}

TEST_F(ObjEffectsTest, MotionsDecayFromTheOldValue) {
  struct Case {
    uint8_t easing;
    int delay;
    int at;
    int32_t x;
  };
  // Pos 0 -> 100 over 1000 ms: the slot holds old - new = -100, the shown value is 100 + x.
  const Case cases[] = {
      {0, 0, 500, -50},  {0, 0, 1000, 0},     {255, 0, 999, -100}, {255, 0, 1000, 0},
      {0, -300, 0, -70}, {0, 200, 200, -100}, {0, 200, 700, -50},  {4, 0, 500, -6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "easing " << int{c.easing} << " delay " << c.delay << " at " << c.at);
    ObjMotion slots[kObjMotionSlots] = {};
    slots[2] = {1,
                1000,
                c.delay > 0 ? c.delay : 0,
                c.delay < 0 ? -c.delay : 0,
                1,
                c.easing,
                kMotionPos,
                0,
                {-100, 0, 0, 0}};
    ObjMotionDeltas sums{};
    // The arming evaluation must not advance the slot. From the second case on, the clock still
    // holds the previous case's time: counting its 1000 ms would end the third case, which expects
    // -100 at 999.
    SumObjMotionDeltas(slots, &sums);
    AnimClockCompanion = c.at;
    // The sums are replaced, not added to: the first case reads -100 and then -50, not -150.
    if (c.at > 0) SumObjMotionDeltas(slots, &sums);
    EXPECT_EQ(sums.x, c.x);
    EXPECT_EQ(slots[2].length == 0, c.x == 0);
  }
}

TEST_F(ObjEffectsTest, FlashAlphaPulsesThenFadesBack) {
  ObjEffects e{};
  SetFlashChannel(&e, 3, 100, 0, 0, 0, 0, 2, 200, 0);
  const auto frames = EvalAt({0, 50, 150, 250, 350, 450, 550},
                             [&](DisplayParams* d) { EvalObjFlashEffects(&e, d); });
  // Lit and unlit phases last 100 ms each, so two pulses end at 300. The 200 ms fade follows: 255
  // * 50 / 200 = 63 at 350, 191 at 450, and full alpha once 500 is passed.
  const int alphas[] = {255, 0, 255, 0, 63, 191, 255};
  for (size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(frames[i].alpha, alphas[i]) << i;
  EXPECT_EQ(e.flash[3].length, 0);
}

TEST_F(ObjEffectsTest, FlashReverseFoldsBackPast255) {
  ObjEffects e{};
  SetFlashChannel(&e, 2, 100, 0, 0, 0, 0, 0, 0, 0);
  DisplayParams d = Fresh();
  EvalObjFlashEffects(&e, &d);
  AnimClockCompanion = 10;
  d = Fresh();
  d.reverse = 45;
  EvalObjFlashEffects(&e, &d);
  // 45 + 255 = 300 is 45 over the top and folds back to 255 - 45 = 210.
  EXPECT_EQ(d.reverse, 210);
}

TEST_F(ObjEffectsTest, CycleRotationIsNeverZeroOnceItRuns) {
  ObjEffects e{};
  SetCycleChannel(&e, 1, 1000, 0, 0, 0, 3600, 0, 0);
  const auto frames = EvalAt({0, 500, 1000, 2000}, [&](DisplayParams* d) {
    EvalObjCycleEffects(&e, d, nullptr, nullptr);
  });
  EXPECT_EQ(frames[0].angle, 0);  // still waiting
  EXPECT_EQ(frames[1].angle, 1800);
  // After 1000 ms the turn of 3600 is complete and would wrap to 0; a running rotation shows 1
  // instead.
  EXPECT_EQ(frames[2].angle, 1);
  EXPECT_EQ(frames[3].angle, 1);
}

TEST_F(ObjEffectsTest, BounceWavesShrinkAndEnd) {
  ObjEffects e{};
  int x = 0, y = 0;
  SetWaveChannel(&e, 0, 1000, 0, 200, 0, 4, 3, 0);
  // The top of the first swing, then of the second one (period 540, 54 %).
  const auto frames = EvalAt({0, 250, 1135, 3000}, [&](DisplayParams* d) {
    // Cleared for each time, so the value stored in the descriptor is this evaluation's offset
    // alone.
    x = 0;
    EvalObjWaveEffects(&e, d, &x, &y);
    d->x = x;
  });
  EXPECT_EQ(frames[1].x, 100);
  // The second swing starts at 1000 and its top comes a quarter of 540 later, at 1135; its height
  // is 54 % of the first one's 100.
  EXPECT_EQ(frames[2].x, 54);
  EXPECT_EQ(e.wave[0].length, 0);
  // A bounce of 1000 repeats over 100 ms: its period reaches 0 and the wave ends.
  SetWaveChannel(&e, 1, 100, 0, 200, 200, 1000, 3, 0);
  EvalAt({0, 1000}, [&](DisplayParams* d) { EvalObjWaveEffects(&e, d, &x, &y); });
  EXPECT_EQ(e.wave[1].length, 0);
}

TEST_F(ObjEffectsTest, TrBlinkFadesOutAndIn) {
  ObjEffects e{};
  SetTrBlink(&e, 0, 1, 0, 500, 0, 500, 0, 0);
  const auto frames =
      EvalAt({0, 250, 500, 750, 1000}, [&](DisplayParams* d) { EvalObjTrBlinkEffect(&e, d); });
  // Half of 255 is cut to 127. Fading out shows 255 - 127 = 128 and fading in shows 127, so the
  // two midpoints differ by one.
  const int alphas[] = {255, 128, 0, 127, 255};
  for (size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(frames[i].alpha, alphas[i]) << i;
}

TEST_F(ObjEffectsTest, ShowAndHideEffects) {
  struct Case {
    const char* what;
    int disp;
    int slideMode, slideX;
    int zoomMode, zoomStart;
    int circleMode, radius;
    int fade;
    int at;
    int x, y, zoom, alpha;
  };
  // Showing runs towards the resting state and hiding away from it. After 250 of 1000 ms a slide
  // of 100 has 75 left when showing and has gone 25 when hiding. A zoom from 500 is at 750
  // halfway; one hiding towards 1500 is at 1125 after a quarter.
  const Case cases[] = {
      {"slide 1 showing", 1, 1, 100, 0, 1000, 0, 0, 0, 250, 75, 0, 1000, 255},
      {"slide 1 hiding", 0, 1, 100, 0, 1000, 0, 0, 0, 250, 25, 0, 1000, 255},
      {"slide 1 from the left", 1, 1, -100, 0, 1000, 0, 0, 0, 750, -25, 0, 1000, 255},
      {"zoom showing", 1, 0, 0, 1, 500, 0, 0, 0, 500, 0, 0, 750, 255},
      {"zoom hiding", 0, 0, 0, 1, 1500, 0, 0, 0, 250, 0, 0, 1125, 255},
      {"circle", 1, 0, 0, 0, 1000, 3, 100, 0, 250, 50, 0, 1000, 255},
      {"fade showing", 1, 0, 0, 0, 1000, 0, 0, 1, 500, 0, 0, 1000, 127},
      {"fade hiding with a slide", 0, 1, 100, 0, 1000, 0, 0, 1, 250, 25, 0, 1000, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DispEffect e{};
    SetDispEffect(&e, 0, 1000, 0, c.fade, c.slideMode, c.slideX, 0, 0, 0, c.zoomMode, c.zoomStart,
                  0, 1000, c.circleMode, c.radius, 1);
    int x = 0, y = 0;
    const auto frames = EvalAt({0, c.at}, [&](DisplayParams* d) {
      x = y = 0;
      // A hiding object enters with show at 0, so the 1 checked below has to come from the
      // evaluation.
      d->show = c.disp;
      EvalObjDispEffect(&e, d, c.disp, &x, &y);
    });
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
    EXPECT_EQ(frames[1].zoomX, c.zoom);
    EXPECT_EQ(frames[1].alpha, c.alpha);
    EXPECT_EQ(frames[1].show, 1);  // a hiding object stays drawn until the end
  }
}

TEST_F(ObjEffectsTest, BusyAndFinish) {
  ObjectRecord& r = *GetObjRecord(4, 0);
  r.type = kObjImage;
  // An endless wave is never busy; finishing it lets the running wave end, faster.
  ObjSetWave(4, 0, 2, 1000, 0, 10, 10, 0, 0, 0);
  // Waiting on an endless wave would not end, so it doesn't count as busy. Once finishing gives it
  // a single repeat it has an end, and the same query answers 1.
  EXPECT_EQ(ObjCheckEvent(4, 0, kBusyWaveFirst + 2, 0), 0);
  ObjFinishEvent(4, 0, kBusyWaveFirst + 2, 0, 2);
  EXPECT_EQ(r.effects.wave[2].repeatCount, 1);
  EXPECT_EQ(r.effects.wave[2].speed, 2);
  EXPECT_EQ(ObjCheckEvent(4, 0, kBusyWaveFirst + 2, 0), 1);
  // Speed 0 ends the channel at once instead of letting it run out.
  ObjFinishEvent(4, 0, kBusyWaveFirst + 2, 0, 0);
  EXPECT_EQ(r.effects.wave[2].length, 0);
  // A speed past a byte still finishes.
  ObjSetFlash(4, 0, 1, 100, 0, 0, 0, 0, 3, 0, 0);
  ObjFinishEvent(4, 0, kBusyFlashFirst + 1, 0, 300);
  // 300 stored in a byte would wrap to 44; it is limited to 255.
  EXPECT_EQ(r.effects.flash[1].speed, 255);
  // Motions by id and sub; 255 covers everything.
  r.motions[5] = {1, 500, 0, 0, 1, 0, kMotionPos, 0, {5, 0, 0, 0}};
  // The motion sits in slot 5 but is found by its kind, not by its position.
  EXPECT_EQ(ObjCheckEvent(4, 0, kMotionPos, 0), 1);
  EXPECT_EQ(ObjCheckEvent(4, 0, kMotionRepPos, 0), 0);
  ObjFinishEvent(4, 0, kBusyAll, 0, 0);
  EXPECT_EQ(ObjCheckEvent(4, 0, kBusyAll, 0), 0);
  SetDispEffect(&r.effects.disp, 0, 0, 300, 0, 0, 0, 0, 0, 0, 0, 1000, 0, 1000, 0, 0, 0);
  // The effect has length 0 and a delay of 300; the pending delay alone keeps the object busy.
  EXPECT_EQ(ObjCheckEvent(4, 0, kBusyAll, 0), 1);
  // Ranges in either order, and out of the objects.
  EXPECT_EQ(ObjCheckEventRange(9, 3, 0, kBusyAll, 0), 1);
  EXPECT_EQ(ObjCheckEventRange(5, 9, 0, kBusyAll, 0), 0);
  // An end outside 0..11 makes the whole query answer 0, even though busy object 4 lies within the
  // range.
  EXPECT_EQ(ObjCheckEventRange(-1, 9, 0, kBusyAll, 0), 0);
  EXPECT_EQ(ObjCheckEventRange(3, kCount, 0, kBusyAll, 0), 0);
  EXPECT_EQ(ObjCheckEventAll(0, kBusyAll, 0), 1);
  EXPECT_EQ(ObjCheckEventAll(1, kBusyAll, 0), 0);
  r.type = kObjNone;  // an object of no type is never busy
  EXPECT_EQ(ObjCheckEvent(4, 0, kBusyAll, 0), 0);
}

TEST_F(ObjEffectsTest, ArmingAndLimits) {
  ObjectRecord& r = *GetObjRecord(1, 0);
  ObjSetWave(1, 0, 0, 1000, -250, 5, 5, 3, 0, 0);
  EXPECT_EQ(r.effects.wave[0].delay, 0);
  // A negative delay becomes time already run: -250 gives delay 0 and elapsed 250.
  EXPECT_EQ(r.effects.wave[0].elapsed, 250);
  ObjSetWave(1, 0, 0, 0, 0, 5, 5, 3, 0, 0);  // period 0 switches it off
  EXPECT_EQ(r.effects.wave[0].length, 0);
  ObjSetWave(1, 0, 7, 1000, 0, 5, 5, 3, 0, 0);  // no such channel
  ObjStopTrBlink(1, 0, 0);
  // The stop calls here get 0 or a negative count and still leave 1, so the channel runs out; a
  // count of 0 would mean endless.
  EXPECT_EQ(r.effects.trBlink.repeatCount, 1);
  ObjSetTrBlinkRange(3, 1, 0, 0, 1, 10, 10, 10, 10, 10, 2);
  // The reversed range 3 to 1 reaches all three objects, and the length is the sum of the five
  // phases of 10.
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(GetObjRecord(i, 0)->effects.trBlink.length, 50) << i;
  ObjStopWave(1, 0, 2, -4, 3);
  EXPECT_EQ(r.effects.wave[2].repeatCount, 1);
  EXPECT_EQ(r.effects.wave[2].waveType, 3);
  ObjStopFlash(1, 0, 0, 0, -7);
  EXPECT_EQ(r.effects.flash[0].pulseCount, 1);
  EXPECT_EQ(r.effects.flash[0].fadeOut, 0);
}

TEST_F(ObjEffectsTest, TheEventWaitEndsWhenItsObjectsStop) {
  ObjectRecord& r = *GetObjRecord(6, 1);
  r.type = kObjImage;
  ObjSetColWave(6, 1, 3, 100, 0, 0, 0, 0, 2);
  // -5 is not an outcome the wait reports, so a changed value proves that it was written.
  int result = -5;
  EXPECT_EQ(StepObjEveWait(-1, -1, -1, kBusyAll, 0, 0, &result), 0);
  // Object 6 is the range's last index and is still waited for, so the end is inclusive.
  EXPECT_EQ(StepObjEveWait(2, 6, 1, kBusyColWaveFirst + 3, 0, 0, &result), 0);
  EXPECT_EQ(StepObjEveWait(2, 6, 0, kBusyAll, 0, 0, &result), 1);  // the front is idle
  EXPECT_EQ(result, 0);
  result = -5;
  ObjEngine.waitSkipKey = [] { return 1; };
  EXPECT_EQ(StepObjEveWait(-1, -1, -1, kBusyAll, 0, 0, &result), 0);  // no key flag
  EXPECT_EQ(StepObjEveWait(-1, -1, -1, kBusyAll, 0, 1, &result), 1);
  // An outcome of 1 means ended by the key, 0 that the objects came to rest.
  EXPECT_EQ(result, 1);
  // The key hook has to go first, so that the last wait can end only because the effects were
  // finished.
  ResetObjHooks();
  ObjFinishEventAll(1, kBusyAll, 0, 0);
  EXPECT_EQ(StepObjEveWait(-1, -1, -1, kBusyAll, 0, 0, &result), 1);
  EXPECT_EQ(result, 0);
}

}  // namespace
}  // namespace sf
