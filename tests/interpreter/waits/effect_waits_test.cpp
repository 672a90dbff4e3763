/*
 * Checks what the timed picture effects, the shake, quake and flash waits and the closing of an
 * ended movie draw, and when they end. A test fills image banks and an effect's global state
 * record, enters the wait state over EVENT, adds to AnimClock by hand and calls the step function.
 * It then compares pixels of bank 0, the presented shake and zoom, or the calls recorded by the
 * fakes. A finished wait shows as EVENT being current again. The state records, clock and banks
 * are globals, so the fixture sets up and clears what the tests share.
 */
#include "interpreter/waits/effect_waits.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "audio/movie.h"
#include "base/clocks.h"
#include "base/key_state.h"
#include "base/memory.h"
#include "config/gameexe_config.h"
#include "graphics/grp_bank_ops.h"
#include "graphics/image_banks.h"
#include "graphics/redraw_map.h"
#include "graphics/screen_zoom.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/recording_fakes.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/waits/waits.h"
#include "platform/headless/headless.h"
#include "render/render_hooks.h"
#include "render/screen_filter.h"
#include "scene_effects/grp/timed_effects.h"
#include "support/blit_reference.h"
#include "support/golden_picture.h"
#include "support/key_frames.h"

namespace sf {
namespace {

constexpr int kW = 40;
constexpr int kH = 30;
constexpr std::uint32_t kPicture = 0xFF204060;
constexpr std::uint32_t kRed = 0xFFFF0000;

class EffectWaitsTest : public ::testing::Test {
 protected:
  // The state block is cleared before EVENT is written into it, since EVENT is the state that
  // Enter pushes and Popped looks for. AnimClock gets a fixed start so that elapsed times can be
  // worked out exactly.
  void SetUp() override {
    MemStartUp();
    platform::headless::Reset();
    test::EnsureBlendTables();
    ClearSaveStateBlock(LiveStateBlock);
    LiveStateBlock.procState.state = kProcEvent;
    Gameexe.early.screenWidth = kW;
    Gameexe.early.screenHeight = kH;
    BankInit(1);
    AnimClock = 5000;
    SkipTransitions = 0;
    PresentedShakeZoom = {};
    test::InterpreterFakes = {};
  }
  // Banks and the redraw list are released before MemReportLeaks, which has to come last or it
  // would count the fixture's own blocks. Resetting Gameexe also drops the shake patterns that a
  // test wrote into its tables.
  void TearDown() override {
    BankFreeAll(1);
    if (RedrawRectList.block.handle != 0) MemFree(RedrawRectList.block);
    RedrawRectList = {};
    Gameexe = GameexeConfig{};
    SkipTransitions = 0;
    PresentedShakeZoom = {};
    MovieRunState = {};
    ScreenFilterInit();
    test::InterpreterFakes = {};
    ClearSaveStateBlock(LiveStateBlock);
    MemReportLeaks();
  }

  // Enters a wait state over EVENT, as the effect commands do.
  static void Enter(int state, int w0 = 0, int w1 = 0) {
    // The push has to come first: it saves EVENT, which the step's pop later brings back. Set the
    // other way round, the wait state itself would be saved.
    PushCurrentProcState();
    SetProcState2(w0, w1, state);
  }
  // Tells a pop by the current state alone, so it holds only for a wait entered over EVENT.
  static bool Popped() { return CurrentProcState() == kProcEvent; }
  // Writes the pixels row by row with w as the row length, so pixel (x, y) lands where At reads it
  // back.
  static void Bank(int bank, int w, int h, std::uint32_t (*pixel)(int x, int y)) {
    BankEnsureSize(bank, w, h);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) ImageBank[bank].Pixels()[y * w + x] = pixel(x, y);
    }
  }
  static void Fill(int bank, int w, int h, std::uint32_t colour) {
    BankEnsureSize(bank, w, h);
    for (int i = 0; i < w * h; ++i) ImageBank[bank].Pixels()[i] = colour;
  }
  // Uses the bank's own width for the row offset and checks no bounds; the caller must name a
  // loaded bank and a point inside it.
  static std::uint32_t At(int bank, int x, int y) {
    return ImageBank[bank].Pixels()[y * ImageBank[bank].width + x];
  }
  // Bank 0 holds the picture, bank 16 a copy of it: what the fade and flash commands leave.
  static void SavedPicture() {
    Fill(0, kW, kH, kPicture);
    Fill(16, kW, kH, kPicture);
  }
};

// Gives each pixel of a 40 x 30 bank its own colour, so a copy that is off by one pixel is
// noticed. The largest values, 39 * 5 = 195 and 29 * 7 = 203, still fit their byte. Gradient(12,
// 13) is 0xFF3C5B40.
std::uint32_t Gradient(int x, int y) { return 0xFF000000u | (x * 5) << 16 | (y * 7) << 8 | 0x40; }
// The colour depends on the row alone; up to 100 rows stay distinct, as 99 * 2 = 198 fits the
// green byte.
std::uint32_t Rows(int, int y) { return 0xFF000000u | (y * 2) << 8 | 0x10; }

TEST_F(EffectWaitsTest, TheTimeRuleAndTheInterpolationHoldAtTheEnd) {
  SkipTransitions = 0;
  // The clock stands at 5000, so a start at 4000 gives 1000. A start still in the future wraps to
  // a huge unsigned value, while a skip ignores the clock and returns the whole duration.
  EXPECT_EQ(EffectElapsed(4000, 2000), 1000u);
  EXPECT_EQ(EffectElapsed(6000, 2000), static_cast<std::uint32_t>(-1000));  // unsigned
  SkipTransitions = 1;
  EXPECT_EQ(EffectElapsed(6000, 2000), 2000u);
  SkipTransitions = 0;
  // A 2,000-pixel scroll over 50 minutes: the 32-bit products would wrap.
  EXPECT_EQ(EffectLerp(0, 2000, 1500000, 3000000), 1000);
  // The exact value is just above 1999.999; the fraction is dropped, so the end value is not
  // reached early.
  EXPECT_EQ(EffectLerp(0, 2000, 2999999, 3000000), 1999);
  EXPECT_EQ(EffectLerp(0, 2000, 3000000, 3000000), 2000);
  EXPECT_EQ(EffectLerp(2000, 0, 1500000, 3000000), 1000);
  EXPECT_EQ(EffectLerp(-5, 5, 4000000, 3000000), 5);  // never past the end
  EXPECT_EQ(EffectLerp(7, 9, 0, 0), 9);               // duration 0: the end, no division
  EXPECT_EQ(EffectLerp(7, 9, 0, -40), 9);
}

// During a skip every timed effect draws its final frame and pops in the same frame.
TEST_F(EffectWaitsTest, ASkipDrawsEachTimedEffectsLastFrameAndPops) {
  SkipTransitions = 1;
  Bank(3, kW, kH, Gradient);

  Fill(0, kW, kH, 0);
  // The start time is the current clock, here and in the records below, so no time has passed and
  // the last frame can come from the skip alone.
  GrpStretchMoveState = {AnimClock, 1000,         {0, 0, 9, 9}, {10, 10, 19, 19},
                         3,         {0, 0, 9, 9}, {0, 0, 9, 9}, 0};
  Enter(kProcGrpStretchMove);
  StepGrpStretchMove();
  EXPECT_TRUE(Popped());
  // The source rectangle ends at (10, 10) with the size of the destination, so point (2, 3) shows
  // source pixel (12, 13).
  EXPECT_EQ(At(0, 2, 3), Gradient(12, 13));

  SavedPicture();
  GrpFadeState = {AnimClock, 1000, {5, 5, 14, 14}, 0, 16, 255, 0, 0};
  Enter(kProcGrpFade);
  StepGrpFade();
  EXPECT_TRUE(Popped());
  // The mask leaves the alpha byte out of the comparison.
  EXPECT_EQ(At(0, 5, 5) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(ImageBank[16].block.data, nullptr);

  // Screen and saved copy differ here, so the pixels tell what was restored. Rectangle corners are
  // inclusive: (9, 9) gets the picture back and (10, 10) stays red.
  Fill(0, kW, kH, kRed);
  Fill(16, kW, kH, kPicture);
  GrpFlashState = {AnimClock, 1000, {0, 0, 9, 9}, 0, 16, 255, 0, 0};
  Enter(kProcGrpFlushOld);
  StepGrpFlushOld();
  EXPECT_TRUE(Popped());
  EXPECT_EQ(At(0, 9, 9), kPicture);
  EXPECT_EQ(At(0, 10, 10), kRed);

  Fill(0, kW, kH, 0);
  GrpScrollState = {AnimClock, 1000, {0, 0, 4, 4}, {20, 10, 24, 14}, 3, 0, 0, 30, 20, 0};
  Enter(kProcGrpScroll);
  StepGrpScroll();
  EXPECT_TRUE(Popped());
  // At the end the source corner has reached (20, 10) and the drawing position (30, 20).
  EXPECT_EQ(At(0, 30, 20), Gradient(20, 10));

  // The blink restores the saved rectangle at once and ends, whatever its count and phase.
  Fill(0, kW, kH, kRed);
  // The saved copy has the size of the rectangle, not of the screen.
  Fill(16, 10, 10, kPicture);
  GrpFlashRepeatState = {AnimClock, 500, {0, 0, 9, 9}, 0, 16, 255, 0, 0, 3, kGrpBlinkFill};
  Enter(kProcGrpBlinkOld);
  StepGrpBlinkOld();
  EXPECT_TRUE(Popped());
  EXPECT_EQ(At(0, 4, 4), kPicture);
  EXPECT_EQ(ImageBank[16].block.data, nullptr);

  for (const int state : {kProcGrpShift, kProcGrpSlide}) {
    Fill(0, kW, kH, 0);
    Fill(16, 10, 10, kPicture);
    // Both effects use the same record type but have their own global, so the record filled must
    // be the one that the step called below reads.
    GrpShiftStateRecord& s = state == kProcGrpShift ? GrpShiftState : GrpSlideState;
    s = {AnimClock, 1000, {0, 0, 9, 9}, 3, {20, 5, 29, 14}, 0, 2, 16};
    Enter(state);
    if (state == kProcGrpShift) {
      StepGrpShift();
    } else {
      StepGrpSlide();
    }
    EXPECT_TRUE(Popped());
    // Two opposite corners prove both the position and the unscaled size of the final copy.
    EXPECT_EQ(At(0, 20, 5), Gradient(0, 0));
    EXPECT_EQ(At(0, 29, 14), Gradient(9, 9));
  }
}

TEST_F(EffectWaitsTest, AFadeMovesToItsColourByLevelAndFreesItsBankAtTheEnd) {
  // The reference frames: the saved picture copied at a level toward the colour.
  auto reference = [](int level) {
    // Bank 5 is blackened on each call so that an earlier level leaves nothing behind. The copy
    // reads bank 16, so the references must be made after SavedPicture and before the fade frees
    // that bank.
    Fill(5, kW, kH, 0xFF000000);
    GrpCopy(0, 0, 9, 9, 16, 0, 0, 5, -1, 0, 0, 0, 0, 0, 0, 0, 200, 100, level, 255);
    return At(5, 3, 3);
  };
  SavedPicture();
  // Half time of a fade to 255 is 255 * 500 / 1000 = 127.5, cut to level 127.
  const std::uint32_t half = reference(127);
  const std::uint32_t full = reference(255);
  GrpFadeState = {AnimClock, 1000, {10, 10, 19, 19}, 0, 16, 0, 200, 100};
  Enter(kProcGrpFade);
  AnimClock += 500;
  StepGrpFade();
  EXPECT_FALSE(Popped());
  EXPECT_EQ(At(0, 13, 13), half);
  EXPECT_EQ(At(0, 9, 9), kPicture);  // only the rectangle
  AnimClock += 500;
  StepGrpFade();
  EXPECT_TRUE(Popped());
  EXPECT_EQ(At(0, 13, 13), full);
  EXPECT_EQ(ImageBank[16].block.data, nullptr);

  // A source bank past the last one is neither drawn nor freed.
  GrpFadeState.srcBank = 40;
  // The clock has moved on since the first fade, so the start is set anew to give this one its
  // full 1000 ms.
  GrpFadeState.startTime = AnimClock;
  Enter(kProcGrpFade);
  AnimClock += 1000;
  StepGrpFade();
  EXPECT_TRUE(Popped());
}

// Count 3: fill (by the command), restore, fill, restore, fill, restore, end; count 0 ends after
// one restore.
TEST_F(EffectWaitsTest, ABlinkAlternatesColourAndPictureCountTimes) {
  for (const int count : {3, 0}) {
    SCOPED_TRACE(count);
    Fill(0, kW, kH, kRed);  // the command's first fill
    Fill(16, 10, 10, kPicture);
    // The phase names what comes next: the fill is already on the screen, so the first change must
    // be a restore.
    GrpFlashRepeatState = {AnimClock, 100, {0, 0, 9, 9}, 0, 16, 255, 0, 0, count, kGrpBlinkRestore};
    Enter(kProcGrpBlinkOld);
    std::string shown;
    // The frame limit turns a blink that never pops into a failed check instead of an endless
    // loop.
    for (int frame = 0; frame < 20 && !Popped(); ++frame) {
      AnimClock += 50;
      StepGrpBlinkOld();
      const char look = At(0, 4, 4) == kPicture ? 'P' : 'C';
      // A look is noted only when it changes, so the string gives the order of the phases and not
      // their length in frames.
      if (shown.empty() || shown.back() != look) shown += look;
    }
    EXPECT_TRUE(Popped());
    EXPECT_EQ(shown, count == 3 ? "CPCPCP" : "CP");
    EXPECT_EQ(At(0, 4, 4), kPicture);
    EXPECT_EQ(ImageBank[16].block.data, nullptr);
  }
}

// At half time each direction's new picture has entered half way; the shift has pushed the old
// picture half out, the slide has covered it. In the last frame only the new picture shows.
TEST_F(EffectWaitsTest, ShiftAndSlideFramesAtHalfTime) {
  constexpr int kSide = 20;
  const char* names[] = {"top", "bottom", "left", "right"};
  for (const bool shift : {true, false}) {
    for (int direction = 0; direction < 4; ++direction) {
      SCOPED_TRACE(direction);
      Bank(3, kW, kH, Gradient);
      Fill(0, kW, kH, 0xFF000000);
      Bank(16, kSide, kSide, Rows);  // the old picture of the rectangle
      // Puts the old picture on the screen at the destination rectangle, while bank 16 keeps the
      // copy that the effect may draw from.
      GrpCopy(0, 0, kSide - 1, kSide - 1, 16, 10, 5, 0, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255);
      GrpShiftStateRecord& s = shift ? GrpShiftState : GrpSlideState;
      // Source corner (2, 3) and destination corner (10, 5) differ, so mixing up the two would
      // show in the pixels.
      s = {AnimClock, 1000, {2, 3, 2 + kSide - 1, 3 + kSide - 1}, 3, {10, 5, 29, 24}, 0,
           direction, 16};
      Enter(shift ? kProcGrpShift : kProcGrpSlide);
      AnimClock += 500;
      shift ? StepGrpShift() : StepGrpSlide();
      EXPECT_FALSE(Popped());
      char name[48];
      std::snprintf(name, sizeof name, "grp_%s_%s_half", shift ? "shift" : "slide",
                    names[direction]);
      EXPECT_TRUE(test::MatchesGoldenPicture(name, ImageBank[0].Pixels(), kW, kH));
      AnimClock += 500;
      shift ? StepGrpShift() : StepGrpSlide();
      EXPECT_TRUE(Popped());
      for (int y = 0; y < kSide; ++y) {
        // Stops at the first wrong pixel rather than reporting up to 400 of them.
        for (int x = 0; x < kSide; ++x) ASSERT_EQ(At(0, 10 + x, 5 + y), Gradient(2 + x, 3 + y));
      }
      // The shift frees its saved bank when it ends and the slide leaves it loaded, so the
      // expected answer is the value of shift itself. The BankFree below clears what the slide
      // left before the next round.
      EXPECT_EQ(ImageBank[16].block.data == nullptr, shift);
      BankFree(16);
    }
  }
}

// Direction 1 over a 100-row rectangle: the new picture's top 50 rows in the lower half, the old
// picture's rows 50 to 99 in the upper half.
TEST_F(EffectWaitsTest, AShiftFromTheBottomAtHalfTime) {
  Bank(3, 4, 100, Rows);
  Fill(0, 4, 100, 0);
  Fill(16, 4, 100, 0);
  for (int y = 0; y < 100; ++y) {
    // The old rows carry their row number in blue over a red of 0x80, which no row of the new
    // picture has, so every pixel tells both its picture and its row.
    for (int x = 0; x < 4; ++x) ImageBank[16].Pixels()[y * 4 + x] = 0xFF800000u | y;
  }
  GrpShiftState = {AnimClock, 1000, {0, 0, 3, 99}, 3, {0, 0, 3, 99}, 0, 1, 16};
  Enter(kProcGrpShift);
  AnimClock += 500;
  StepGrpShift();
  for (int y = 0; y < 50; ++y) {
    // For y = 10, screen row 60 must show the new picture's row 10, and screen row 10 the old
    // picture's row 60.
    ASSERT_EQ(At(0, 1, 50 + y), Rows(0, y)) << y;
    ASSERT_EQ(At(0, 1, y), 0xFF800000u | (50 + y)) << y;
  }
}

TEST_F(EffectWaitsTest, AShakeStepsThroughItsPatternThenPops) {
  ShakePattern& p = Gameexe.tables.shakePattern[4];
  // A step holds the x offset, the y offset and its time in milliseconds.
  p.count = 3;
  p.step[0] = {3, -2, 50};
  p.step[1] = {-4, 1, 50};
  p.step[2] = {1, 5, 50};
  GrpShakeState = {kGrpShakeOffset, 4, 0, AnimClock};
  Enter(kProcGrpShake);
  std::vector<std::pair<int, int>> seen;
  int frames = 0;
  while (!Popped() && frames < 40) {
    AnimClock += 20;
    StepGrpShake();
    ++frames;
    seen.emplace_back(PresentedShakeZoom.shakeX, PresentedShakeZoom.shakeY);
  }
  // 20 ms frames: a step moves on in the first frame past its 50 ms (at 60, 120, 180 ms).
  const std::vector<std::pair<int, int>> expected = {{3, -2}, {3, -2}, {-4, 1}, {-4, 1}, {-4, 1},
                                                     {1, 5},  {1, 5},  {1, 5},  {0, 0}};
  // A step's time counts from the frame that began it, so lateness adds up: the third step begins
  // at 120 ms, is 40 ms old at 160 and still shows, and ends at 180 rather than 150. The last
  // frame clears the offset as it pops.
  EXPECT_EQ(seen, expected);

  ShakeZoomPattern& z = Gameexe.tables.shakeZoomPattern[2];
  z.count = 1;
  z.step[0] = {120, 30};
  GrpShakeState = {kGrpShakeZoom, 2, 0, AnimClock};
  Enter(kProcGrpShake);
  AnimClock += 10;
  StepGrpShake();
  EXPECT_EQ(PresentedShakeZoom.zoom, 120);
  // The pattern gives a zoom and a time but no centre; the centre comes from the screen size, here
  // (20, 15).
  EXPECT_EQ(PresentedShakeZoom.zoomCentreX, kW / 2);
  EXPECT_EQ(PresentedShakeZoom.zoomCentreY, kH / 2);
  SkipTransitions = 1;
  StepGrpShake();
  EXPECT_TRUE(Popped());
  EXPECT_EQ(PresentedShakeZoom.zoom, 0);
  EXPECT_EQ(PresentedShakeZoom.zoomCentreX, 0);
  // The skip must be off again, or the next case would pop because of it and not because of its
  // pattern number.
  SkipTransitions = 0;

  // A pattern number outside the table pops at once with nothing shown.
  PresentedShakeZoom.shakeX = 9;
  GrpShakeState = {kGrpShakeOffset, 32, 0, AnimClock};
  Enter(kProcGrpShake);
  StepGrpShake();
  EXPECT_TRUE(Popped());
  EXPECT_EQ(PresentedShakeZoom.shakeX, 0);
}

TEST_F(EffectWaitsTest, QuakeWaitsEndWithTheirTimedQuakesOrTheKey) {
  test::InterpreterFakeRecord& fakes = test::InterpreterFakes;
  struct Case {
    const char* name;
    // The channel and the key flag become the two words of the wait state; channel -1 stands for
    // all channels, and a key flag of 1 lets the decide key end the wait.
    int channel, key;
    bool press;
    int timed;  // what the fake's "is timed" answers
    bool popped;
    // The whole list is compared. When the key ends a wait, the question whether the quake is
    // still timed is missing from it, so the key has to be tested first.
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"channel still quakes", 2, 0, false, 1, false, {"LayerQuakeIsTimed 2"}},
      {"channel done", 2, 0, false, 0, true, {"LayerQuakeIsTimed 2"}},
      {"all channels", -1, 0, false, 1, false, {"LayerQuakeAnyTimed"}},
      {"press ignored without the key", 1, 0, true, 1, false, {"LayerQuakeIsTimed 1"}},
      {"the key ends the channel", 1, 1, true, 1, true, {"LayerQuakeEndTimed 1"}},
      {"the key ends every channel", -1, 1, true, 1, true, {"LayerQuakeEndTimed -1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::PlantKeys(c.press ? std::vector<test::KeyPlant>{{kKeyDecide, test::KeyFrame::kReleased}}
                            : std::vector<test::KeyPlant>{});
    fakes.quakeTimed = c.timed;
    fakes.calls.clear();
    Enter(kProcQuakeWait, c.channel, c.key);
    // Goes through the general state step, so the test also covers the choice of the step function
    // by state.
    StepProcState();
    EXPECT_EQ(Popped(), c.popped);
    EXPECT_EQ(fakes.calls, c.calls);
    // Cases whose wait goes on leave their pushed entry behind, so the stack is emptied and EVENT
    // restored by hand before the next one.
    LiveStateBlock.procStack.count = 0;
    LiveStateBlock.procState.state = kProcEvent;
  }
  // The full-screen quake.
  test::PlantKeys({});
  fakes.quakeTimed = 1;
  fakes.calls.clear();
  // This wait has no channel, so its first word is the key flag.
  Enter(kProcFullQuakeWait, 1);
  StepProcState();
  EXPECT_FALSE(Popped());
  fakes.quakeTimed = 0;
  StepProcState();
  EXPECT_TRUE(Popped());
  test::PlantKeys({{kKeyDecide, test::KeyFrame::kReleased}});
  // The quake still counts as timed here, so the pop can come only from the key.
  fakes.quakeTimed = 1;
  fakes.calls.clear();
  Enter(kProcFullQuakeWait, 1);
  StepProcState();
  EXPECT_TRUE(Popped());
  EXPECT_EQ(fakes.calls, std::vector<std::string>{"FullQuakeEndTimed"});
  test::PlantKeys({});
}

TEST_F(EffectWaitsTest, TheFlashWaitEndsInTheFrameTheFilterGoesOff) {
  ScreenFilterSet(-1, -1, -1, -1, 255, 255, 255, 2, 40, 0);
  Enter(kProcEffectFlush);
  int frames = 0;
  // The wait is stepped before the filter is updated, so each step inside the loop still sees the
  // filter on and must not pop. The first step after the loop sees it off.
  while (ScreenFilterState.on != 0 && frames < 20) {
    StepEffectFlush();
    EXPECT_FALSE(Popped());
    AnimClock += 20;
    ScreenFilterRestore();
    ++frames;
  }
  // Without this a filter that was never on would skip the loop and its checks unnoticed.
  EXPECT_GT(frames, 2);
  StepEffectFlush();
  EXPECT_TRUE(Popped());
}

TEST_F(EffectWaitsTest, AMovieThatStoppedByItselfIsClosed) {
  test::InterpreterFakeRecord& fakes = test::InterpreterFakes;
  MovieRunState = {3, 1};
  CloseEndedMovie();
  EXPECT_TRUE(fakes.calls.empty());  // still playing
  MovieRunState.playing = 0;
  CloseEndedMovie();
  // The order matters to the comparison: the check file is cleared before the movie is closed. The
  // device id then becomes -1, which makes the next call do nothing.
  EXPECT_EQ(fakes.calls, (std::vector<std::string>{"ClearMoviePlayCheckFile", "CloseMovie"}));
  EXPECT_EQ(MovieRunState.deviceId, -1);
  fakes.calls.clear();
  CloseEndedMovie();  // none open
  EXPECT_TRUE(fakes.calls.empty());
}

}  // namespace
}  // namespace sf
