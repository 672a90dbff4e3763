/*
 * Checks the colour filter laid over the screen or a rectangle of it: ScreenFilterSet starts it,
 * ScreenFilterRestore brings it up to the current AnimClock, and ScreenFilterDraw paints the
 * result on DrawSurface. The timing tests read the result from ScreenFilterState without drawing,
 * and the last test checks pixels.
 */
#include "render/screen_filter.h"

#include <gtest/gtest.h>

#include "render/render_fixture.h"

namespace sf::test {
namespace {

class ScreenFilterTest : public RenderTest {
 protected:
  // The filter's step at a moment of the AnimClock.
  static void At(int ms) {
    AnimClock = ms;
    ScreenFilterRestore();
  }
  static int Strength() { return ScreenFilterState.current.alpha; }
  static int Shown() { return ScreenFilterState.current.show; }
};

TEST_F(ScreenFilterTest, FlashHoldsThenFadesToNothing) {
  // Corners of -1 select the whole screen. The flash holds for 80 ms and then fades over 500 ms.
  ScreenFilterSet(-1, -1, -1, -1, 255, 255, 255, 1, 80, 500);
  At(0);
  EXPECT_EQ(ScreenFilterState.x2, kWidth - 1);
  EXPECT_EQ(ScreenFilterState.y2, kHeight - 1);
  EXPECT_EQ(ScreenFilterState.current.drawnX2, kWidth - 1);
  At(79);
  EXPECT_EQ(Strength(), 255);
  At(330);
  // 250 of the 500 ms are left: 255 * 250 / 500 = 127.
  EXPECT_EQ(Strength(), 127);
  EXPECT_EQ(Shown(), 1);
  At(580);
  EXPECT_EQ(ScreenFilterState.on, 0);
  EXPECT_EQ(Shown(), 0);
}

TEST_F(ScreenFilterTest, RepeatedFlashesFadeToAQuarterAndTheLastToNothing) {
  // Before the last flash the fade takes another 80 ms instead of 500, so a round lasts 160 ms. No
  // step is made at 0, so time cannot be counted from the first step.
  ScreenFilterSet(0, 0, 9, 9, 255, 0, 0, 3, 80, 500);
  At(120);
  EXPECT_EQ(Strength(), 40 * 192 / 80 + 63);
  At(159);
  // One ms is left: 192 / 80 = 2 in whole numbers, plus 63.
  EXPECT_EQ(Strength(), 65);  // about a quarter
  At(160);
  EXPECT_EQ(ScreenFilterState.count, 2);
  EXPECT_EQ(Strength(), 255);
  At(319);
  EXPECT_EQ(Strength(), 65);
  At(320);
  EXPECT_EQ(ScreenFilterState.count, 1);
  At(320 + 80 + 250);
  EXPECT_EQ(Strength(), 127);  // the last flash fades over its own time
  At(320 + 580);
  EXPECT_EQ(ScreenFilterState.on, 0);
}

TEST_F(ScreenFilterTest, BlinkingFilterShowsHidesAndShowsAgain) {
  // A fade time of 0 makes the filter blink, 80 ms shown and 80 ms hidden. No hidden half follows
  // the last showing, so two rounds end at 240, not 320.
  ScreenFilterSet(-1, -1, -1, -1, 0, 0, 0, 2, 80, 0);
  const struct {
    int ms, shown, on;
  } steps[] = {{0, 1, 1},   {79, 1, 1},  {80, 0, 1}, {159, 0, 1},
               {160, 1, 1}, {239, 1, 1}, {240, 0, 0}};
  for (const auto& s : steps) {
    At(s.ms);
    EXPECT_EQ(Shown(), s.shown) << s.ms;
    EXPECT_EQ(ScreenFilterState.on, s.on) << s.ms;
  }
}

TEST_F(ScreenFilterTest, BacklogOrSpecialCallEndsTheFlash) {
  // Round 0 has only the backlog state set and round 1 only the special call, so each must end the
  // flash by itself.
  for (int which = 0; which < 2; ++which) {
    ScreenFilterSet(-1, -1, -1, -1, 255, 255, 255, 5, 80, 500);
    Fakes.stateKind = which == 0 ? kRenderStateBacklog : kRenderStateOther;
    Fakes.specialCall = which;
    At(10);
    EXPECT_EQ(ScreenFilterState.on, 0) << which;
    At(20);
    EXPECT_EQ(Shown(), 0) << which;
  }
}

TEST_F(ScreenFilterTest, DrawsAColourOrReversesInsideTheClip) {
  std::vector<std::uint32_t> pixels(kWidth * kHeight, 0xFF204060u);
  DrawSurface = {pixels.data(), kWidth, kHeight};
  DrawClip = {0, 0, 9, kHeight - 1};
  // Covers columns 2 to 20 and rows 0 to 3, of which the clip leaves columns 2 to 9.
  ScreenFilterSet(20, 0, 2, 3, 255, 0, 0, 1, 80, 0);  // corners in either order
  At(0);
  ScreenFilterDraw();
  EXPECT_EQ(pixels[0], 0xFF204060u);   // left of the rectangle
  EXPECT_EQ(pixels[2], 0xFFFF0000u);   // red at full strength
  EXPECT_EQ(pixels[10], 0xFF204060u);  // outside the clip
  EXPECT_EQ(pixels[4 * kWidth + 2], 0xFF204060u);

  // A red of -1 asks for reversal: 0xFF - 0x20 = 0xDF, and likewise for green and blue, while
  // alpha stays 0xFF.
  ScreenFilterSet(0, 0, 3, 0, -1, 0, 0, 1, 80, 0);
  At(0);
  ScreenFilterDraw();
  EXPECT_EQ(pixels[0], 0xFFDFBF9Fu);  // colours reversed
  At(80);                             // the blink's hidden half draws nothing
  ScreenFilterDraw();
  EXPECT_EQ(pixels[0], 0xFFDFBF9Fu);
}

}  // namespace
}  // namespace sf::test
