#include "scene_effects/wipes/wipe_zooms.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

#include "graphics/draw_surface.h"
#include "graphics/image_banks.h"
#include "graphics/redraw_map.h"
#include "graphics/rotate_blit.h"
#include "kernels/blend_vector.h"
#include "render/render_hooks.h"
#include "scene_effects/wipes/wipe.h"
#include "scene_effects/wipes/wipe_fixture.h"
#include "scene_effects/wipes/wipe_rotations.h"
#include "support/blit_reference.h"
#include "support/golden_picture.h"

namespace sf {
namespace {

using WipeZoomsTest = test::WipeStyleTest;
using test::Effects;
using test::kH;
using test::kTime;
using test::kW;

TEST_F(WipeZoomsTest, AnchorsByKind) {
  WipeParamsRecord& p = WipeParams;
  p = {};
  p.oldX1 = 10, p.oldY1 = 4, p.oldX2 = 49, p.oldY2 = 33;
  p.width = 40, p.height = 30;
  struct Case {
    int kind, x1, y1, x2, y2;
  };
  const Case cases[] = {
      {0, 29, 18, 30, 19}, {1, 10, 4, 10, 4},     {2, 49, 4, 49, 4},   {3, 10, 33, 10, 33},
      {4, 49, 33, 49, 33}, {5, 10, 18, 49, 19},   {6, 29, 4, 30, 33},  {7, 10, 4, 49, 4},
      {8, 10, 33, 49, 33}, {9, 10, 4, 10, 33},    {10, 49, 4, 49, 33}, {12, 49, 33, 10, 4},
      {-1, 49, 33, 10, 4}, {1000, 49, 33, 10, 4},
  };
  for (const Case& c : cases) {
    int r[4];
    WipeZoomAnchor(c.kind, r[0], r[1], r[2], r[3]);
    EXPECT_EQ(std::vector<int>(r, r + 4), (std::vector<int>{c.x1, c.y1, c.x2, c.y2})) << c.kind;
  }
  // Kind 11: the point (E3, E4) moved to the nearest point of the rectangle, and kept.
  p.effect[2] = 100, p.effect[3] = -5;
  int r[4];
  WipeZoomAnchor(11, r[0], r[1], r[2], r[3]);
  EXPECT_EQ(std::vector<int>(r, r + 4), (std::vector<int>{49, 4, 49, 4}));
  EXPECT_EQ(p.effect[2], 49);
  EXPECT_EQ(p.effect[3], 4);
}

TEST_F(WipeZoomsTest, AlphaCurvesOfTheMagnifyingZooms) {
  // 164: the old picture stays opaque for the first 64/319 of the time, then fades.
  Begin(164, {0}, 638);
  Frame(128);
  EXPECT_TRUE(IsOldPixel(Draw()[20 * kW + 30]));
  Frame(32);
  const std::uint32_t blended = Draw()[20 * kW + 30];
  EXPECT_FALSE(IsOldPixel(blended) || IsNewPixel(blended));
  Finish();

  // 163: full alpha at three quarters of the time while the rectangle still grows.
  Begin(163, {0});
  Frame(kTime * 3 / 4);
  EXPECT_EQ(WipeAnim[kWipeAnimAlpha].anim.current, 255);
  EXPECT_GT(WipeAnim[11].anim.current, 0);
  for (std::uint32_t pixel : Draw()) ASSERT_TRUE(IsNewPixel(pixel));
  Finish();

  // 166 with E2 != 0 fades the shrinking old picture as 161 does toward the same anchor.
  Begin(161, {1, 1});
  Frame(kTime / 2);
  const std::vector<std::uint32_t> shrinking = Draw();
  Finish();
  Begin(166, {0, 1, 0, 0, 0, 0});
  Frame(kTime / 2);
  EXPECT_EQ(Draw(), shrinking);
}

// Each phase takes half the time, halved down: an odd time lasts T - 1 ms plus the frame of the
// phase change.
TEST_F(WipeZoomsTest, TwoPhaseZoomsTakeHalfTheTimeEach) {
  for (int type : {162, 187, 262}) {
    SCOPED_TRACE(type);
    Begin(type, {1}, 401);
    Frame(200);
    EXPECT_EQ(WipeWork.secondPhase, 1);
    EXPECT_EQ(WipeAnim[kWipeAnimProgress].anim.current, 0);
    Frame(199);
    EXPECT_EQ(WipeParams.done, 0);
    Frame(1);
    EXPECT_EQ(WipeParams.done, 1);
    Finish();
  }
  // The second phase shows the new picture: 162 ends magnified onto the whole new picture.
  Begin(162, {1}, kTime);
  Frame(kTime / 2);
  Frame(kTime / 2);
  ExpectPicture(DrawStyle(), New);
}

TEST_F(WipeZoomsTest, RotationsTurnByE2AndE1) {
  struct Case {
    int e1, e2, end;
  };
  for (const Case& c : {Case{0, 0, 3600}, {0, 4, 3600}, {0, 2, 7200}, {3, 3, -10800}}) {
    Begin(260, {c.e1, c.e2});
    EXPECT_EQ(WipeAnim[kWipeAnimAngle].end, c.end) << c.e1 << " " << c.e2;
    Finish();
  }
}

TEST_F(WipeZoomsTest, RotationsGrowUnfoldAndSwing) {
  const auto newPixels = [](const std::vector<std::uint32_t>& frame) {
    int count = 0;
    for (std::uint32_t pixel : frame) count += IsNewPixel(pixel) ? 1 : 0;
    return count;
  };
  // 260 grows out of nothing into the new picture (at its own size the rotation's sampling
  // leaves the outermost pixels).
  Begin(260, {0, 0, 1, 1});
  ExpectPicture(Draw(), Old);
  Frame(kTime);
  EXPECT_EQ(WipeAnim[24].anim.current, 1000);
  EXPECT_GT(newPixels(DrawStyle()), kW * kH * 9 / 10);
  Finish();

  // 265 starts as a line: nothing is drawn until its height grows.
  Begin(265, {0, 0});
  EXPECT_EQ(WipeAnim[24].start, 4000);
  EXPECT_EQ(WipeAnim[25].start, 0);
  ExpectPicture(Draw(), Old);
  Frame(kTime / 4);
  EXPECT_GT(newPixels(Draw()), 0);
  Finish();

  // 269 and 270 keep the size and swing a quarter turn about the chosen corner: the picture
  // turned away lies outside the rectangle but for the edge on the corner's side, half way it
  // covers the corner's side.
  struct Case {
    int type, e2, x, y;  // the far corner
  };
  for (const Case& c : {Case{269, 0, kW - 1, kH - 1}, {269, 3, 0, 0}, {270, 1, 0, kH - 1}}) {
    SCOPED_TRACE(testing::Message() << c.type << " " << c.e2);
    Begin(c.type, {0, c.e2});
    const bool in = c.type == 269;
    if (in) {
      EXPECT_LE(newPixels(Draw()), kW + kH);
    }
    Frame(kTime / 2);
    EXPECT_EQ(WipeAnim[24].anim.current, 1000);
    EXPECT_EQ(WipeAnim[25].anim.current, 1000);
    const std::vector<std::uint32_t> half = Draw();
    EXPECT_GT(newPixels(half), kW * kH / 5);
    EXPECT_LT(newPixels(half), kW * kH * 4 / 5);
    EXPECT_EQ(IsNewPixel(half[c.y * kW + c.x]), !in);
    Frame(kTime / 2);
    if (!in) {
      EXPECT_GE(newPixels(DrawStyle()), kW * kH - kW - kH);
    }
    Finish();
  }

  // 262 turns through the whole time, zooming into the old picture and out of the new one.
  Begin(262, {0, 0});
  Frame(kTime / 4);
  EXPECT_EQ(WipeAnim[kWipeAnimAngle].anim.current, 900);
  EXPECT_EQ(WipeAnim[24].anim.current, 5500);
  Frame(kTime / 4);
  EXPECT_EQ(WipeWork.secondPhase, 1);
  Frame(kTime / 4);
  EXPECT_EQ(WipeAnim[kWipeAnimAngle].anim.current, 2700);
  EXPECT_EQ(WipeAnim[24].anim.current, 5500);
}

// The styles that lay a picture over the other, or over black, draw every pixel of the frame
// themselves: nothing of what the screen held shows through.
TEST_F(WipeZoomsTest, LayeredZoomsDrawEveryPixel) {
  const std::pair<int, Effects> styles[] = {
      {160, {0, 1}}, {160, {0, 0}}, {165, {0, 1, 40, 30, 10, 8}}, {185, {0, 0}}, {302, {0, 0, 7}},
  };
  for (const auto& [type, effects] : styles) {
    SCOPED_TRACE(type);
    Begin(type, effects);
    for (int quarter = 1; quarter < 4; ++quarter) {
      Frame(kTime / 4);
      for (std::uint32_t pixel : Draw()) ASSERT_NE(pixel, test::kUntouched) << quarter;
    }
    Finish();
  }
}

// 302 lays the shrinking old picture on black: below the growing new picture every pixel is one
// of the two, beside and below the old picture alike.
TEST_F(WipeZoomsTest, TheDoubleZoomsBlackSurroundsTheShrinkingPicture) {
  Begin(302, {0, 0, 7});
  Frame(kTime / 2);
  const int x1 = WipeAnim[11].anim.current, y1 = WipeAnim[12].anim.current;
  const int x2 = WipeAnim[13].anim.current, y2 = WipeAnim[14].anim.current;
  const int below = WipeAnim[18].anim.current + 1;
  ASSERT_TRUE(0 < x1 && x2 < kW - 1 && below <= y2 && y2 < kH - 1);
  const std::vector<std::uint32_t> frame = Draw();
  constexpr std::uint32_t kBlack = 0xFF000000u;
  for (int y = below; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const bool inside = x >= x1 && x <= x2 && y >= y1 && y <= y2;
      const std::uint32_t pixel = frame[y * kW + x];
      ASSERT_TRUE(inside ? IsOldPixel(pixel) : pixel == kBlack) << x << " " << y;
    }
  }
}

// A redraw of part of the screen draws the pixels of the whole frame there and nothing else.
TEST_F(WipeZoomsTest, APartialRedrawDrawsOnlyInsideItsClip) {
  const std::pair<int, Effects> styles[] = {
      {160, {0, 1}},    {161, {4}},          {162, {11, 0, 40, 9}},
      {163, {5}},       {164, {9}},          {165, {0, 1, 40, 30, 10, 8}},
      {185, {0, 3}},    {186, {0, 9}},       {187, {0, 1}},
      {300, {0, 0, 1}}, {301, {0, 2}},       {302, {0, 4, 7}},
      {303, {0, 8}},    {260, {0, 0, 2, 1}}, {261, {1}},
      {262, {0}},       {264, {0}},          {265, {1, 1}},
      {269, {0, 1, 1}},
  };
  for (const auto& [type, effects] : styles) ExpectPartialRedrawsMatch(type, effects);
}

// At every vector level: the stretches, mosaics and turned rows have a form for each.
TEST_F(WipeZoomsTest, ZoomFramesMatchTheGoldenSheet) {
  for (const BlendVectorLevel level : test::VectorLevelsHere()) {
    SCOPED_TRACE(static_cast<int>(level));
    SetBlendVectorLevel(level);
    ExpectSheet("wipe_zooms", {
                                  {160, {0, 1}},
                                  {161, {1, 0}},
                                  {162, {11, 0, 20, 10}},
                                  {163, {5}},
                                  {164, {9}},
                                  {165, {0, 1, 40, 30, 10, 8}},
                                  {166, {0, 0, 5, 5, 20, 20}},
                                  {185, {0, 0}},
                                  {186, {0, 3}},
                                  {187, {0, 9}},
                                  {300, {0, 0, 1}},
                                  {301, {0, 2, 0}},
                                  {302, {0, 4, 7}},
                                  {303, {0, 8, 10}},
                              });
  }
  SetBlendVectorLevel(BestBlendVectorLevel());
}

TEST_F(WipeZoomsTest, RotationFramesMatchTheGoldenSheet) {
  for (const BlendVectorLevel level : test::VectorLevelsHere()) {
    SCOPED_TRACE(static_cast<int>(level));
    SetBlendVectorLevel(level);
    ExpectSheet("wipe_rotations", {
                                      {260, {0, 0, 1, 1}},
                                      {261, {1, 2, 4, 0}},
                                      {262, {0}},
                                      {263, {1}},
                                      {264, {0}},
                                      {265, {0, 1}},
                                      {266, {1, 0}},
                                      {267, {0}},
                                      {268, {0, 1}},
                                      {269, {0, 0, 1}},
                                      {270, {0, 3}},
                                  });
  }
  SetBlendVectorLevel(BestBlendVectorLevel());
}

}  // namespace
}  // namespace sf
