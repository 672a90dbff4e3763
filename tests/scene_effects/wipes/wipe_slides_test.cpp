#include "scene_effects/wipes/wipe_slides.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

#include "base/clocks.h"
#include "graphics/draw_surface.h"
#include "graphics/full_blit.h"
#include "graphics/image_banks.h"
#include "graphics/redraw_map.h"
#include "render/render_hooks.h"
#include "scene_effects/wipes/wipe.h"
#include "scene_effects/wipes/wipe_fixture.h"
#include "support/golden_picture.h"

namespace sf {
namespace {

using test::kH;
using test::kTime;
using test::kUntouched;
using test::kW;

class WipeSlidesTest : public test::WipeStyleTest {
 protected:
  // The transition of the whole screen (or of its top h rows).
  static void Begin(int type, int e1, int e2, int e3 = 0, int e4 = 0, int h = kH) {
    WipeStyleTest::Begin(type, {e1, e2, e3, e4}, kTime, h);
  }
};

TEST_F(WipeSlidesTest, TheQuarticSlowDownEndsExactlyAndNeverOverflows) {
  struct Case {
    int start, end, t, time, value;
  };
  const Case cases[] = {
      {-48, 0, 200, 400, -3},  // half time: a sixteenth of the way left
      {64, 0, 200, 400, 4},    //
      {-48, 0, 0, 400, -48},   // the start
      {-48, 0, 399, 400, 0},   // rounded to the end in the last millisecond
      {-48, 0, 400, 400, 0},   // the end at the time
      {-48, 0, 900, 400, 0},   // and after it
      {-48, 0, 0, 0, 0},       // no time
      {5, 5, 10, 400, 5},      // no way to go
      {-1, 0, 100, 400, 0},    // -0.316 rounds to 0
      {-3, 0, 1, 100, -3},     // -2.88 rounds away from 0
      {INT_MIN, INT_MAX, 1, INT_MAX, INT_MIN + 8},
      {0, 1000, INT_MAX / 2, INT_MAX, 937},  // a long transition, (T - t)^4 beyond 64 bits
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WipeQuarticSlowDown(c.start, c.end, c.t, c.time), c.value)
        << c.start << " " << c.end << " " << c.t << " " << c.time;
  }
}

TEST_F(WipeSlidesTest, SlidesPlaceTheOldPictureJustBeyondTheNewOne) {
  // From above: the first frame shows the old picture moved down by one pixel.
  Begin(15, 0, 0);
  std::vector<std::uint32_t> frame = Draw();
  EXPECT_EQ(frame[0], kUntouched);
  for (int y : {1, 20, kH - 1}) EXPECT_EQ(frame[y * kW + 5], Old(5, y - 1)) << y;

  // Halfway with E2 = 1 the new picture is a sixteenth of the height from its end (3 rows).
  Begin(15, 0, 1);
  Frame(kTime / 2);
  frame = Draw();
  EXPECT_EQ(frame[0 * kW + 9], New(9, 3));
  EXPECT_EQ(frame[(kH - 4) * kW + 9], New(9, kH - 1));
  EXPECT_EQ(frame[(kH - 2) * kW + 9], Old(9, 0));  // one row gap after the new picture's edge
  EXPECT_EQ(frame[(kH - 3) * kW + 9], kUntouched);
  Finish();

  // E1 of 7 (and negatives) slide from the right as 3 does.
  for (int e1 : {3, 7, -2}) {
    Begin(15, e1, 0);
    Frame(kTime / 4);
    const int v = WipeAnim[9].anim.current;
    EXPECT_EQ(v, kW - kW / 4) << e1;
    frame = Draw();
    EXPECT_EQ(frame[10 * kW + v], New(0, 10)) << e1;
    EXPECT_EQ(frame[10 * kW + v - 2], Old(kW - 1, 10)) << e1;
    Finish();
  }
}

TEST_F(WipeSlidesTest, AQuarticSlideReachesItsEndAtTheTimeAndStays) {
  Begin(20, 2, 1);
  Frame(kTime - 1);
  std::vector<std::uint32_t> frame = Draw();
  EXPECT_EQ(frame[7 * kW + 0], New(0, 7));
  Frame(1);
  frame = Draw();
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) ASSERT_EQ(frame[y * kW + x], New(x, y)) << x << " " << y;
  }
}

TEST_F(WipeSlidesTest, UnmaskedStripsShowTwoCopiesAtAlpha160) {
  for (int type : {38, 39}) {
    Begin(type, 1, 4);
    EXPECT_EQ(WipeWork.mask.block.data, nullptr);
    Frame(kTime / 2);
    const std::vector<std::uint32_t> frame = Draw();
    // At half time the copies are half a width to each side: the middle column shows the moving
    // picture's column 0 (from the right) over its last column (from the left)... over the base.
    const std::uint32_t base = type == 38 ? Old(32, 10) : New(32, 10);
    EXPECT_NE(frame[10 * kW + 32], base) << type;
    Finish();
  }
}

// On a screen wider than the row pass's buffer, at every vector level: the picture beneath with
// the two copies blended over it in turn. At a quarter of the time the middle shows the picture
// beneath alone; at three quarters the copies overlap across more than the buffer holds. Moved a
// quarter of a screen right, the transition rectangle runs past the screen's edge and the first
// copy past its picture's.
TEST_F(WipeSlidesTest, UnmaskedStripsBlendTheCopiesInTurn) {
  constexpr int w = 640, h = 8;  // 8: the least height a transition runs at
  struct Case {
    int e1, dx;
  };
  StopScreen();
  StartScreen(w, h);
  for (const BlendVectorLevel level : test::VectorLevelsHere()) {
    SetBlendVectorLevel(level);
    for (const Case c : {Case{1, 0}, Case{1, w / 4}, Case{0, 0}}) {
      SCOPED_TRACE(testing::Message() << static_cast<int>(level) << " " << c.e1 << " " << c.dx);
      // Pixels that repeat along no row, so that a copy read from the wrong column shows.
      for (std::uint32_t i = 0; i < w * h; ++i) {
        ImageBank[kBankScreen].Pixels()[i] = 0xFF000000u | (i * 2654435761u >> 8);
        ImageBank[kBankScreenCopy].Pixels()[i] = 0xFF000000u | (i * 40503u + 12345u);
      }
      FullRedrawFlag = 1;
      WipeStart(0, 0, w - 1, h - 1, c.dx, 0, kBankScreenCopy, kBankScreen, kTime, 38, c.e1, 0, 0, 0,
                0, 0, 11, 0, 0, 1);
      for (int ms : {20, 20, 20}) Frame(ms);
      for (int ms : {kTime / 4, kTime / 2}) {
        Frame(ms);
        std::vector<std::uint32_t> frame(w * h, kUntouched);
        const DrawSurfaceRecord surface = DrawSurface;
        const DrawClipRect clip = DrawClip;
        DrawSurface = {frame.data(), w, h};
        DrawClip = {0, 0, w - 1, h - 1};
        WipeDraw();
        DrawSurface = surface;
        DrawClip = clip;

        std::vector<std::uint32_t> expected(w * h, kUntouched);
        for (int i = 0; i < w * h; ++i) {
          if (i % w >= c.dx) expected[i] = ImageBank[26].Pixels()[i];
        }
        for (int k = 0; k < 2; ++k) {
          const int ox = WipeAnim[19 + 2 * k].anim.current, oy = WipeAnim[20 + 2 * k].anim.current;
          FullBlitRecord r{};
          r.dstPixels = expected.data();
          r.dstWidth = r.srcWidth = w;
          r.dstHeight = r.srcHeight = h;
          r.srcPixels = ImageBank[27].Pixels();
          r.originX = c.dx;
          r.destY = oy;
          r.clipX1 = std::max(c.dx, c.dx + ox);
          r.clipX2 = std::min(w - 1, c.dx + ox + w - 1);
          r.clipY1 = std::max(0, oy);
          r.clipY2 = std::min(h - 1, oy + h - 1);
          r.alpha = 160;
          if (r.clipX1 <= r.clipX2 && r.clipY1 <= r.clipY2) test::ReferenceFullBlit(c.dx + ox, r);
        }
        for (int i = 0; i < w * h; ++i) ASSERT_EQ(frame[i], expected[i]) << ms << " " << i;
      }
      Finish();
    }
  }
  SetBlendVectorLevel(BestBlendVectorLevel());
}

TEST_F(WipeSlidesTest, StripBarsRunAcrossOrAlongByE1) {
  Begin(34, 1, 3);
  EXPECT_EQ(WipeWork.mask.width, 1);
  EXPECT_EQ(WipeWork.mask.height, 6);
  Finish();
  Begin(34, 0, 3);
  EXPECT_EQ(WipeWork.mask.width, 6);
  EXPECT_EQ(WipeWork.mask.height, 1);
  Frame(kTime / 2);
  // Columns 0..2 come with the first set from above, 3..5 with the second from below.
  const std::vector<std::uint32_t> frame = Draw();
  EXPECT_EQ(frame[10 * kW + 1], New(1, 10 + kH / 2));
  EXPECT_EQ(frame[30 * kW + 4], New(4, 30 - kH / 2));
  EXPECT_EQ(frame[30 * kW + 1], Old(1, 30));
  Finish();
  // 36 turns the bars the other way.
  Begin(36, 0, 3);
  EXPECT_EQ(WipeWork.mask.width, 1);
}

// Where the bars' rows cannot be copied whole the copies are blended as two masked blits over
// the old picture: bars of part weights (none that the set-up draws), and a transition rectangle
// running past the screen's right edge, where the first copy lies partly beyond its picture.
TEST_F(WipeSlidesTest, StripBarsBlendAsTwoMaskedBlitsWhereRowsAreNotWhole) {
  struct Case {
    int dx;
    bool partWeights;
  };
  for (const Case c : {Case{0, true}, Case{kW / 2, false}}) {
    SCOPED_TRACE(c.dx);
    test::FillTransitionPictures(ImageBank[kBankScreen].Pixels(),
                                 ImageBank[kBankScreenCopy].Pixels(), kW, kH);
    FullRedrawFlag = 1;
    WipeStart(0, 0, kW - 1, kH - 1, c.dx, 0, kBankScreenCopy, kBankScreen, kTime, 34, 1, 4, 0, 0, 0,
              0, 11, 0, 0, 1);
    for (int ms : {20, 20, 20, kTime * 5 / 8}) Frame(ms);  // the copies overlap in the middle
    ASSERT_EQ(WipeWork.mask.height, 8);
    if (c.partWeights) {
      const std::uint8_t weights[8] = {255, 128, 0, 64, 255, 255, 0, 1};
      std::memcpy(WipeWork.mask.block.data, weights, sizeof weights);
    }
    const std::vector<std::uint32_t> frame = Draw();

    std::vector<std::uint32_t> expected(kW * kH, kUntouched);
    for (int i = 0; i < kW * kH; ++i) {
      if (i % kW >= c.dx) expected[i] = Old(i % kW, i / kW);
    }
    for (int k = 0; k < 2; ++k) {
      const int dx = WipeAnim[19 + 2 * k].anim.current;
      FullBlitRecord r{};
      r.dstPixels = expected.data();
      r.dstWidth = kW;
      r.dstHeight = kH;
      r.srcPixels = ImageBank[27].Pixels();
      r.srcWidth = kW;
      r.srcHeight = kH;
      r.originX = c.dx;
      r.destY = WipeAnim[20 + 2 * k].anim.current;
      r.clipX1 = std::max(c.dx, c.dx + dx);
      r.clipX2 = std::min(kW - 1, c.dx + dx + kW - 1);
      r.clipY2 = kH - 1;
      r.mask = {WipeWork.mask.block.As<const std::uint8_t>(), 0, 0, 1, 8, c.dx, 0, k};
      r.alpha = 255;
      test::ReferenceFullBlit(c.dx + dx, r);
    }
    for (int i = 0; i < kW * kH; ++i) ASSERT_EQ(frame[i], expected[i]) << i % kW << " " << i / kW;
    Finish();
  }
}

TEST_F(WipeSlidesTest, SplitsCutAnOddHeightUnevenlyAndSqueezeTheirHalves) {
  Begin(116, 0, 0, 0, 0, 47);
  EXPECT_EQ(WipeHalf[0].region[1], 0);
  EXPECT_EQ(WipeHalf[0].region[3], 22);  // 23 rows
  EXPECT_EQ(WipeHalf[1].region[1], 24);
  EXPECT_EQ(WipeHalf[1].region[3], 47);  // 24 rows
  EXPECT_EQ(WipeHalf[0].offset.start, -23);
  EXPECT_EQ(WipeHalf[1].offset.start, 24);
  EXPECT_EQ(WipeHalf[2].offset.end, 23);
  EXPECT_EQ(WipeHalf[3].offset.end, -24);
  Finish();

  // Halfway through 118 the old halves are squeezed into half their height; the new ones moved.
  Begin(118, 1, 0);
  Frame(kTime / 2);
  std::vector<std::uint32_t> frame = Draw();
  EXPECT_EQ(frame[5 * kW + 16], Old(0, 5));  // the left half's start at the middle of its place
  EXPECT_EQ(frame[5 * kW + 0], New(16, 5));  // the new left half moved by half of itself
  Finish();
  Begin(119, 1, 0);
  Frame(kTime / 2);
  frame = Draw();
  EXPECT_EQ(frame[5 * kW + 16], New(0, 5));
  EXPECT_EQ(frame[5 * kW + 0], Old(16, 5));
}

// A redraw of part of the screen draws the pixels of the whole frame there and nothing else.
TEST_F(WipeSlidesTest, APartialRedrawDrawsOnlyInsideItsClip) {
  for (int type : {15, 16, 17, 18, 20, 21, 34, 35, 38, 112, 113, 118, 119}) {
    ExpectPartialRedrawsMatch(type, {type == 18 ? 2 : 0, 3});
  }
}

// At every vector level: the unmasked strips blend a copy and the picture beneath in one pass.
TEST_F(WipeSlidesTest, FramesOfEveryStyleMatchTheGoldenSheet) {
  ExpectSheetAtEveryLevel(
      "wipe_slides", {
                         {15, {0, 0}},  {16, {1, 1}},  {17, {2, 0}},  {18, {3, 1}},  {20, {0, 0}},
                         {21, {2, 1}},  {34, {1, 4}},  {35, {0, 4}},  {36, {1, 2}},  {37, {0, 2}},
                         {38, {1, 0}},  {39, {0, 0}},  {112, {0, 0}}, {113, {1, 0}}, {114, {0, 0}},
                         {115, {1, 0}}, {116, {0, 0}}, {117, {1, 0}}, {118, {0, 0}}, {119, {1, 0}},
                     });
}

}  // namespace
}  // namespace sf
