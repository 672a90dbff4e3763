/*
 * Checks the scaled blit from its axis arithmetic up to whole pictures. SetupScaleAxis is tested
 * alone with small numbers, then random and forced cases run StretchBlit's loops against a
 * reference at each vector level. Further tests use pictures on a 16 x 12 destination to pin what
 * must hold under clipping, splitting, reversed corners and extreme sizes, and a table gives the
 * arithmetic of single pixels. The last test compares StretchBlitOverBase with a base copy
 * followed by a stretch. Rectangles are given by inclusive corners throughout.
 */
#include "graphics/stretch_blit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <random>
#include <vector>

#include "support/blit_reference.h"

namespace sf {
namespace {

TEST(SetupScaleAxisTest, WorkedExamples) {
  struct Case {
    int s, d, clipLow;
    int error, srcStart, dstStart, count;
  };
  // The count runs along the longer side. Enlarging 2 to 4 takes one step per destination pixel,
  // while shrinking 4 to 2 steps through the source from 0 to the last pixel shown, 2, which makes
  // 3. The error is the running term at the start: 2 to 4 from destination 1 has 1 x 2 = 2, and 5
  // to 3 at source 2 has 2 x 3 - 5 = 1.
  const Case cases[] =
      {
          {2, 4, 0, 0, 0, 0, 4}, {3, 5, 0, 0, 0, 0, 5}, {2, 3, 0, 0, 0, 0, 3},
          {3, 2, 0, 0, 0, 0, 3}, {5, 3, 0, 0, 0, 0, 5}, {4, 2, 0, 0, 0, 0, 3},
          {2, 4, 1, 2, 0, 1, 3},  // from destination 1: source 0, 1, 1
          {5, 3, 1, 1, 2, 1, 3},  // from destination 1: source 2, 4
      };
  for (const Case& c : cases) {
    // Starting at -1, which no case expects, exposes an output that was not written.
    int32_t error = -1, srcStart = -1, dstStart = -1, count = -1;
    ASSERT_EQ(SetupScaleAxis(c.s, c.d, 0, c.s - 1, 0, c.d - 1, 0, c.s - 1, c.clipLow, 99, error,
                             srcStart, dstStart, count),
              1);
    EXPECT_EQ(error, c.error) << c.s << "->" << c.d << " clip " << c.clipLow;
    EXPECT_EQ(srcStart, c.srcStart) << c.s << "->" << c.d << " clip " << c.clipLow;
    EXPECT_EQ(dstStart, c.dstStart) << c.s << "->" << c.d << " clip " << c.clipLow;
    EXPECT_EQ(count, c.count) << c.s << "->" << c.d << " clip " << c.clipLow;
  }
}

TEST(SetupScaleAxisTest, AreaCutsTheRunAndNothingVisibleLeavesTheOutputs) {
  int32_t error, srcStart, dstStart, count;
  // 4 -> 8 with only source positions 2..9 held: destinations 4..7 show sources 2, 2, 3, 3.
  ASSERT_EQ(SetupScaleAxis(4, 8, 0, 3, 10, 17, 2, 9, 0, 99, error, srcStart, dstStart, count), 1);
  EXPECT_EQ(error, 0);
  // The source start counts from the first held position: source 2 in an area that begins at 2 is
  // 0. The destination start is absolute, 10 + 4 = 14.
  EXPECT_EQ(srcStart, 0);
  EXPECT_EQ(dstStart, 14);
  EXPECT_EQ(count, 4);
  // The calls below must return 0 and leave these four values alone. In order: the held area
  // begins after the last source pixel 3, the clip begins after destination 17, the clip ends
  // before destination 10, the source length is 0, the destination length is 0.
  error = srcStart = dstStart = count = 77;
  EXPECT_EQ(SetupScaleAxis(4, 8, 0, 3, 10, 17, 4, 9, 0, 99, error, srcStart, dstStart, count), 0);
  EXPECT_EQ(SetupScaleAxis(4, 8, 0, 3, 10, 17, 0, 3, 18, 99, error, srcStart, dstStart, count), 0);
  EXPECT_EQ(SetupScaleAxis(4, 8, 0, 3, 10, 17, 0, 3, 0, 9, error, srcStart, dstStart, count), 0);
  EXPECT_EQ(SetupScaleAxis(0, 8, 0, 3, 10, 17, 0, 3, 0, 99, error, srcStart, dstStart, count), 0);
  EXPECT_EQ(SetupScaleAxis(4, 0, 0, 3, 10, 17, 0, 3, 0, 99, error, srcStart, dstStart, count), 0);
  EXPECT_EQ(error + srcStart + dstStart + count, 4 * 77);
}

using StretchGroupsTest = test::VectorLevelTest;

// Every group of every mode in each of its nine loops, against the reference.
TEST_P(StretchGroupsTest, EveryGroupAndLoopAgreesWithReference) {
  std::mt19937 rng(47);
  // Per vector level this makes 3 x 16 x 9 x 6 = 2592 cases for modes 0 to 2 and 8 x 9 x 6 = 432
  // for mode 4.
  for (int mode : {0, 1, 2, 4}) {
    for (int group = 0; group < 16; ++group) {
      if (mode == 4 && (group & 4)) continue;  // mode 4's groups ignore the tone flag
      for (int rules = 0; rules < 9; ++rules) {
        for (int rep = 0; rep < 6; ++rep) {
          test::StretchCase c = test::RandomStretchCase(rng);
          // Quotient and remainder of 0..8 by 3 pair each rule of one axis with each rule of the
          // other, which gives the nine loops.
          test::ForceStretchGroup(rng, c, mode, group, rules / 3, rules % 3);
          ASSERT_TRUE(test::MatchesStretchReference(c))
              << "mode " << mode << " group " << group << " rules " << rules << " rep " << rep;
        }
      }
    }
  }
}

TEST_P(StretchGroupsTest, RandomStretchesAgreeWithReference) {
  std::mt19937 rng(4747);
  for (int i = 0; i < 5000; ++i) {
    ASSERT_TRUE(test::MatchesStretchReference(test::RandomStretchCase(rng))) << "case " << i;
  }
}

// Rows longer than the gathered run of the vector loops, in each x rule.
TEST_P(StretchGroupsTest, WideRowsAgreeWithReference) {
  std::mt19937 rng(11);
  for (int rep = 0; rep < 36; ++rep) {
    test::StretchCase c = test::RandomStretchCase(rng);
    test::ForceStretchGroup(rng, c, 0, 1 + rep % 2, 0, rep / 2 % 3);
    StretchBlitRecord& r = c.record;
    r.dstWidth = 700;
    r.dstHeight = 3;
    c.dst = test::RandomSpritePixels(rng, r.dstWidth * r.dstHeight);
    // The rule here sets the horizontal scale: equal lengths, enlarging or shrinking. For example
    // d = 606 takes s = 304 and d = 612 takes s = 1223.
    const int d = 600 + rep, rule = rep / 6 % 3;
    const int s = rule == 0 ? d : rule == 1 ? d / 2 + 1 : 2 * d - 1;
    // The first five rows start left of the destination, from -5 up to -1, so the long runs are
    // also cut at their beginning. The right end stays inside: at rep 35 it is 30 + 635 - 1 = 664,
    // below 700.
    r.dstX1 = rep - 5;
    r.dstX2 = r.dstX1 + d - 1;
    r.srcX1 = r.areaX = 0;
    r.srcX2 = s - 1;
    r.areaWidth = s;
    // The source corners may come in either order, so the held rows start at the smaller one and
    // their number uses the absolute difference plus 1.
    r.areaY = std::min(r.srcY1, r.srcY2);
    r.areaHeight = std::abs(r.srcY2 - r.srcY1) + 1;
    // Generated last, because the block must hold exactly the area's s columns by areaHeight rows.
    c.src = test::RandomSpritePixels(rng, s * r.areaHeight);
    ASSERT_TRUE(test::MatchesStretchReference(c)) << rep;
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, StretchGroupsTest, ::testing::ValuesIn(test::VectorLevelsHere()),
                         test::VectorLevelName);

class StretchBlitTest : public ::testing::Test {
 protected:
  void SetUp() override { test::EnsureBlendTables(); }

  // A plain stretch of `src` (w x h) onto a 16 x 12 destination of `dst`.
  StretchBlitRecord Plain(const std::vector<uint32_t>& src, int w, int h, int dx1, int dy1, int dx2,
                          int dy2) {
    // Value initialisation leaves the members not set below at 0, so the source starts at (0, 0),
    // the mode is 0 and no effect is on. The record only points at src and dst, so both must
    // outlive its use.
    StretchBlitRecord r{};
    r.dstPixels = dst.data();
    r.dstWidth = 16;
    r.dstHeight = 12;
    r.dstX1 = dx1;
    r.dstY1 = dy1;
    r.dstX2 = dx2;
    r.dstY2 = dy2;
    r.srcPixels = src.data();
    r.srcWidth = w;
    r.srcHeight = h;
    r.srcX2 = w - 1;
    r.srcY2 = h - 1;
    r.areaWidth = w;
    r.areaHeight = h;
    // All four at -1 mean no clip, so the whole destination may be drawn.
    r.clipX1 = r.clipY1 = r.clipX2 = r.clipY2 = -1;
    r.alpha = 255;
    return r;
  }

  std::vector<uint32_t> dst = std::vector<uint32_t>(16 * 12, 0x11223344);
};

// Clipped, the picture stays where the unclipped call puts it; pieces of the source drawn one
// call each land as one image.
TEST_F(StretchBlitTest, ClipAndPiecesNeverShiftThePicture) {
  std::mt19937 rng(5);
  for (int rep = 0; rep < 200; ++rep) {
    const int w = 1 + rng() % 9, h = 1 + rng() % 9;
    const std::vector<uint32_t> src = test::RandomSpritePixels(rng, w * h);
    StretchBlitRecord r =
        Plain(src, w, h, static_cast<int>(rng() % 20) - 4, static_cast<int>(rng() % 16) - 4,
              static_cast<int>(rng() % 20) - 4, static_cast<int>(rng() % 16) - 4);
    r.useSrcAlpha = rng() % 2;
    // Assigning the same size reuses the vector's storage, so the destination pointer already in
    // the record stays valid here and in the refills below.
    dst.assign(dst.size(), 0x11223344);
    StretchBlit(r);
    const std::vector<uint32_t> whole = dst;

    dst.assign(dst.size(), 0x11223344);
    // The clip corners are random in either order, which is why the check below sorts them with
    // min and max.
    const int cx1 = rng() % 16, cy1 = rng() % 12, cx2 = rng() % 16, cy2 = rng() % 12;
    r.clipX1 = cx1;
    r.clipY1 = cy1;
    r.clipX2 = cx2;
    r.clipY2 = cy2;
    StretchBlit(r);
    for (int y = 0; y < 12; ++y) {
      for (int x = 0; x < 16; ++x) {
        const bool inside = x >= std::min(cx1, cx2) && x <= std::max(cx1, cx2) &&
                            y >= std::min(cy1, cy2) && y <= std::max(cy1, cy2);
        ASSERT_EQ(dst[y * 16 + x], inside ? whole[y * 16 + x] : 0x11223344u)
            << rep << ": " << x << "," << y;
      }
    }

    // The source as two pieces split at a random row and column each.
    dst.assign(dst.size(), 0x11223344);
    r.clipX1 = r.clipY1 = r.clipX2 = r.clipY2 = -1;
    // A split at 0 or at the full size is allowed and leaves a piece without pixels, which the
    // loop skips.
    const int splitX = rng() % (w + 1), splitY = rng() % (h + 1);
    for (int piece = 0; piece < 4; ++piece) {
      // Bit 0 of the piece number picks the left or right part and bit 1 the upper or lower. With
      // w = 5 and a split at 2, the left part holds columns 0..1 and the right 2..4.
      const int x0 = piece & 1 ? splitX : 0, x1 = piece & 1 ? w : splitX;
      const int y0 = piece & 2 ? splitY : 0, y1 = piece & 2 ? h : splitY;
      if (x0 == x1 || y0 == y1) continue;
      std::vector<uint32_t> block;
      for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) block.push_back(src[y * w + x]);
      }
      // Only the pixels and the held area change; both rectangles stay those of the whole picture,
      // so every piece keeps the same scale. The pieces must neither overlap nor leave gaps: with
      // source alpha on, a pixel drawn twice would be blended twice and differ from the whole.
      StretchBlitRecord p = r;
      p.srcPixels = block.data();
      p.areaX = x0;
      p.areaY = y0;
      p.areaWidth = x1 - x0;
      p.areaHeight = y1 - y0;
      StretchBlit(p);
    }
    ASSERT_EQ(dst, whole) << rep;
  }
}

// Rectangles longer than 2^30 pixels would overflow the loops' 32-bit error terms: they draw
// nothing.
TEST_F(StretchBlitTest, HugeRectanglesDrawNothing) {
  const std::vector<uint32_t> src = {1, 2};
  // From INT32_MIN to INT32_MAX is 2^32 pixels, a length that does not even fit in 32 bits.
  StretchBlitRecord r = Plain(src, 2, 1, INT32_MIN, 0, INT32_MAX, 3);
  StretchBlit(r);
  r = Plain(src, 2, 1, 0, 0, 3, 3);
  // With the last source column at 1 the length is 2^30 + 2, just over the limit, while the
  // destination is an ordinary 4 x 4.
  r.srcX1 = -(1 << 30);
  StretchBlit(r);
  EXPECT_EQ(dst, std::vector<uint32_t>(16 * 12, 0x11223344));
}

TEST_F(StretchBlitTest, ReversedRectanglesDoNotMirror) {
  const std::vector<uint32_t> src = {1, 2, 3, 4, 5, 6};  // 3 x 2
  StretchBlit(Plain(src, 3, 2, 2, 1, 7, 4));
  const std::vector<uint32_t> ordered = dst;
  dst.assign(dst.size(), 0x11223344);
  // Source and destination corners are all exchanged, yet source pixel 1 must still land at the
  // top left (2, 1) and pixel 6 at the bottom right (7, 4).
  StretchBlitRecord r = Plain(src, 3, 2, 7, 4, 2, 1);
  std::swap(r.srcX1, r.srcX2);
  std::swap(r.srcY1, r.srcY2);
  StretchBlit(r);
  EXPECT_EQ(dst, ordered);
  EXPECT_EQ(dst[1 * 16 + 2], 1u);
  EXPECT_EQ(dst[1 * 16 + 7], 3u);
  EXPECT_EQ(dst[4 * 16 + 7], 6u);
}

uint32_t Bgra(int b, int g, int r, int a) {
  return static_cast<uint32_t>(b | g << 8 | r << 16 | a << 24);
}

// One source pixel stretched onto one destination pixel.
TEST_F(StretchBlitTest, SinglePixelRules) {
  struct Case {
    const char* what;
    uint32_t src, dst;
    int mode, alpha, useSrcAlpha, reverse, toneR, brightness;
    uint32_t expected;
  };
  // Alpha and reverse count by their low byte, so 511 acts as 255 and 256 as 0. Products are
  // truncated: 100 x 128 / 255 adds 50, and a source alpha of 128 on top of that adds 25. In the
  // subtractive tone case 100 is lowered by 100 x 100 / 255 to 60, leaving 255 - 60 = 195. Screen
  // gives 100 + 50 - 19 = 131, and constant 128 goes about half of the way there, to 115.
  const Case cases[] = {
      {"plain copies the alpha byte", Bgra(1, 2, 3, 0), Bgra(9, 9, 9, 7), 0, 255, 0, 0, 0, 0,
       Bgra(1, 2, 3, 0)},
      {"alpha 511 acts as 255", Bgra(1, 2, 3, 0), Bgra(9, 9, 9, 7), 0, 511, 0, 0, 0, 0,
       Bgra(1, 2, 3, 0)},
      {"alpha 256 draws nothing", Bgra(1, 2, 3, 0), Bgra(9, 9, 9, 7), 0, 256, 0, 0, 0, 0,
       Bgra(9, 9, 9, 7)},
      {"reverse 256 acts as 0", Bgra(1, 2, 3, 0), Bgra(9, 9, 9, 7), 0, 255, 0, 256, 0, 0,
       Bgra(1, 2, 3, 0)},
      {"source alpha 255 copies whole", Bgra(1, 2, 3, 255), Bgra(9, 9, 9, 7), 0, 255, 1, 0, 0, 0,
       Bgra(1, 2, 3, 255)},
      {"source alpha 254 keeps the alpha", Bgra(0, 0, 255, 254), Bgra(0, 0, 0, 7), 0, 255, 1, 0, 0,
       0, Bgra(0, 0, 254, 7)},
      {"source alpha 254 at constant 1 leaves the pixel", Bgra(255, 255, 255, 254),
       Bgra(9, 9, 9, 7), 0, 1, 1, 0, 0, 0, Bgra(9, 9, 9, 7)},
      {"constant 128 from 0 toward 255", Bgra(255, 255, 255, 0), Bgra(0, 0, 0, 7), 0, 128, 0, 0, 0,
       0, Bgra(128, 128, 128, 7)},
      {"reverse 255 keeps the alpha", Bgra(0, 100, 255, 0), Bgra(9, 9, 9, 7), 0, 255, 0, 255, 0, 0,
       Bgra(255, 155, 0, 7)},
      {"reverse before tone", Bgra(0, 0, 0, 0), Bgra(9, 9, 9, 7), 0, 255, 0, 255, -100, 0,
       Bgra(255, 255, 155, 7)},
      {"brightness 255 overrides the tones", Bgra(0, 0, 0, 0), Bgra(9, 9, 9, 7), 0, 255, 0, 0, -200,
       255, Bgra(255, 255, 255, 7)},
      {"mode 3 draws nothing", Bgra(1, 2, 3, 0), Bgra(9, 9, 9, 7), 3, 255, 0, 0, 0, 0,
       Bgra(9, 9, 9, 7)},
      {"mode 5 draws nothing", Bgra(1, 2, 3, 0), Bgra(9, 9, 9, 7), 5, 255, 0, 0, 0, 0,
       Bgra(9, 9, 9, 7)},
      {"additive clamps, keeps the alpha", Bgra(100, 100, 0, 255), Bgra(200, 10, 9, 7), 1, 255, 1,
       0, 0, 0, Bgra(255, 110, 9, 7)},
      {"additive at constant 128 adds 50", Bgra(100, 0, 0, 0), Bgra(10, 9, 9, 7), 1, 128, 0, 0, 0,
       0, Bgra(60, 9, 9, 7)},
      {"source alpha 128 with constant 128 adds 25", Bgra(100, 0, 0, 128), Bgra(10, 9, 9, 7), 1,
       128, 1, 0, 0, 0, Bgra(35, 9, 9, 7)},
      {"subtractive", Bgra(100, 100, 0, 0), Bgra(10, 200, 9, 7), 2, 255, 0, 0, 0, 0,
       Bgra(0, 100, 9, 7)},
      {"subtractive negates the tone", Bgra(0, 0, 100, 0), Bgra(9, 9, 255, 7), 2, 255, 0, 0, 100, 0,
       Bgra(9, 9, 195, 7)},
      {"screen", Bgra(50, 0, 0, 0), Bgra(100, 9, 9, 7), 4, 255, 0, 0, 0, 0, Bgra(131, 9, 9, 7)},
      {"screen darkens below 0", Bgra(0, 0, 50, 0), Bgra(9, 9, 100, 7), 4, 255, 0, 0, -150, 0,
       Bgra(9, 9, 60, 7)},
      {"screen at constant 128", Bgra(50, 0, 50, 0), Bgra(100, 9, 100, 7), 4, 128, 0, 0, -150, 0,
       Bgra(115, 9, 80, 7)},
      {"screen: sum above 255, constant 128", Bgra(0, 0, 200, 0), Bgra(9, 9, 100, 7), 4, 128, 0, 0,
       100, 0, Bgra(9, 9, 177, 7)},
      {"screen with brightness alone", Bgra(0, 0, 0, 0), Bgra(9, 9, 9, 7), 4, 255, 0, 0, 0, 255,
       Bgra(255, 255, 255, 7)},
  };
  for (const Case& c : cases) {
    const std::vector<uint32_t> src = {c.src};
    dst.assign(dst.size(), c.dst);
    StretchBlitRecord r = Plain(src, 1, 1, 0, 0, 0, 0);
    r.blendMode = c.mode;
    r.alpha = c.alpha;
    r.useSrcAlpha = c.useSrcAlpha;
    r.reverse = c.reverse;
    // Only the red tone is set, so in the reverse before tone case blue and green stay at 255
    // while red drops to 155.
    r.toneR = c.toneR;
    r.brightness = c.brightness;
    StretchBlit(r);
    EXPECT_EQ(dst[0], c.expected) << c.what << std::hex << ": got " << dst[0];
    // The neighbour must keep its value, which shows that the one-pixel rectangle did not spill
    // over.
    EXPECT_EQ(dst[1], c.dst) << c.what;
  }
}

// Over a base, a stretch leaves in the clip what the base copied and the stretch over it leave,
// the base alone where the stretch does not reach; a base that leaves part of the clip bare is
// left to the caller, nothing drawn.
TEST(StretchBlitOverBase, DrawsTheTwoStepsInOnePassOrNothing) {
  // Called directly because this test does not use the fixture that otherwise prepares the tables.
  test::EnsureBlendTables();
  constexpr int kW = 40, kH = 30;
  std::mt19937 rng(11);
  const std::vector<uint32_t> src = test::RandomPixels(rng, kW * kH);
  const std::vector<uint32_t> base = test::RandomPixels(rng, kW * kH);
  std::vector<uint32_t> dst(kW * kH);
  const auto record = [&](int x2, int y2, int clipX2) {
    StretchBlitRecord r{};
    r.dstPixels = dst.data();
    r.dstWidth = kW, r.dstHeight = kH;
    r.dstX1 = 3, r.dstY1 = 2, r.dstX2 = x2, r.dstY2 = y2;
    r.srcPixels = src.data();
    r.srcWidth = kW, r.srcHeight = kH;
    r.srcX1 = 1, r.srcY1 = 4, r.srcX2 = 17, r.srcY2 = 15;
    r.areaWidth = kW, r.areaHeight = kH;
    r.clipX1 = 5, r.clipY1 = 4, r.clipX2 = clipX2, r.clipY2 = 9;
    // A partial alpha lets the base show through the stretch, so a wrong base pixel changes the
    // result; at 255 the plain copy would hide it.
    r.alpha = 140;
    return r;
  };
  // Larger, smaller and mixed; a stretch ending inside the clip on either axis; one outside it.
  const int cases[][3] = {{38, 27, 11}, {12, 9, 11}, {20, 13, 11},
                          {9, 9, 13},   {20, 6, 13}, {2, 1, 13}};
  for (const auto& [x2, y2, clipX2] : cases) {
    SCOPED_TRACE(testing::Message() << x2 << " " << y2 << " " << clipX2);
    dst = base;
    StretchBlit(record(x2, y2, clipX2));
    const std::vector<uint32_t> twoSteps = dst;
    // The marker replaces the base in the destination, so inside the clip the base can come only
    // from the separate argument, and outside it any write shows.
    std::fill(dst.begin(), dst.end(), 0x01020304u);
    ASSERT_TRUE(StretchBlitOverBase(record(x2, y2, clipX2), base.data(), kW, kH));
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        const bool inside = x >= 5 && x <= clipX2 && y >= 4 && y <= 9;
        ASSERT_EQ(dst[y * kW + x], inside ? twoSteps[y * kW + x] : 0x01020304u) << x << " " << y;
      }
    }
  }
  std::fill(dst.begin(), dst.end(), 0x01020304u);
  // The final argument, 6, leaves part of the clip without base, so the call must return false and
  // the marker must survive in every pixel, the clip included.
  EXPECT_FALSE(StretchBlitOverBase(record(12, 9, 13), base.data(), kW, kH, 6));
  EXPECT_EQ(dst, std::vector<uint32_t>(kW * kH, 0x01020304u));
}

}  // namespace
}  // namespace sf
