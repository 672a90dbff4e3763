#include "base/clip_geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>

namespace sf {
namespace {

struct Segment {
  int32_t x1, y1, x2, y2;
  bool operator==(const Segment&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Segment& s) {
  return out << "(" << s.x1 << ", " << s.y1 << ")-(" << s.x2 << ", " << s.y2 << ")";
}

int Clip(Segment& s, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  return ClipLineToRect(s.x1, s.y1, s.x2, s.y2, left, top, right, bottom);
}

TEST(ClipLineToRect, KeepsOrCutsSegmentsAgainstTheRectangle) {
  const struct {
    Segment in;
    int result;
    Segment out;
  } cases[] = {
      {{-20, 5, -10, 50}, 0, {-20, 5, -10, 50}},    // wholly left: unchanged
      {{700, 5, 900, 50}, 0, {700, 5, 900, 50}},    // wholly right
      {{5, -9, 600, -1}, 0, {5, -9, 600, -1}},      // wholly above
      {{10, 10, 600, 400}, 1, {10, 10, 600, 400}},  // inside: unchanged
      {{-100, 7, 1000, 7}, 1, {0, 7, 639, 7}},      // horizontal across
      {{1000, 7, -100, 7}, 1, {639, 7, 0, 7}},      // the first end point stays first
      {{30, -50, 30, 900}, 1, {30, 0, 30, 479}},    // vertical across
      {{-10, -10, 10, 10}, 1, {0, 0, 10, 10}},      // through the corner
  };
  for (const auto& c : cases) {
    Segment s = c.in;
    EXPECT_EQ(Clip(s, 0, 0, 639, 479), c.result) << c.in;
    EXPECT_EQ(s, c.out) << c.in;
  }
}

TEST(ClipLineToRect, LeftCrossingBelowTheRectangleMovesOntoTheBottomEdge) {
  // The line meets x = 0 at y = 110, below the bottom; it enters through the bottom near x = 10.
  Segment s{-50, 160, 50, 60};
  ASSERT_EQ(Clip(s, 0, 0, 100, 100), 1);
  EXPECT_EQ(s.y1, 100);
  EXPECT_NEAR(s.x1, 10, 1);
  EXPECT_EQ(s.x2, 50);
  EXPECT_EQ(s.y2, 60);
}

TEST(ClipLineToRect, SegmentThatPassesBesideACornerIsRefused) {
  Segment s{-10, 5, 5, -10};  // crosses x = 0 and y = 0 only outside 0..100
  EXPECT_EQ(Clip(s, 0, 0, 100, 100), 0);
  EXPECT_EQ(s, (Segment{-10, 5, 5, -10}));
}

TEST(ClipLineToRect, ExtremeCoordinatesDoNotOverflow) {
  Segment s{INT_MIN, 3, INT_MAX, 3};
  ASSERT_EQ(Clip(s, 0, 0, 9, 9), 1);
  EXPECT_EQ(s, (Segment{0, 3, 9, 3}));
  Segment d{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
  ASSERT_EQ(Clip(d, -5, -5, 5, 5), 1);
  EXPECT_GE(d.x1, -5);
  EXPECT_LE(d.x2, 5);
  EXPECT_GE(d.y1, -5);
  EXPECT_LE(d.y2, 5);
}

TEST(ClipRectToRect, OrdersCornersAndCutsToTheClip) {
  int32_t x1 = 20, y1 = 20, x2 = 10, y2 = 10;  // given backwards
  EXPECT_EQ(ClipRectToRect(15, 0, 30, 12, x1, y1, x2, y2), 1);
  EXPECT_EQ(x1, 10);  // the clip's x runs from 0 to 15 (given backwards too)
  EXPECT_EQ(x2, 15);
  EXPECT_EQ(y1, 12);
  EXPECT_EQ(y2, 20);

  // Sharing one edge column gives a one-column result.
  int32_t a1 = 9, b1 = 0, a2 = 20, b2 = 5;
  EXPECT_EQ(ClipRectToRect(0, 9, 0, 5, a1, b1, a2, b2), 1);
  EXPECT_EQ(a1, 9);
  EXPECT_EQ(a2, 9);

  // No overlap: 0, with the corners still ordered.
  int32_t c1 = 30, d1 = 0, c2 = 20, d2 = 5;
  EXPECT_EQ(ClipRectToRect(0, 9, 0, 5, c1, d1, c2, d2), 0);
  EXPECT_EQ(c1, 20);
  EXPECT_EQ(c2, 30);
}

TEST(StepAlongLine, StopsAfterNStepsOrAtTheEnd) {
  const struct {
    int32_t fromX, fromY, toX, toY, n, x, y;
  } cases[] = {
      {0, 0, 10, 5, 4, 4, 2},  {0, 0, 10, 5, 100, 10, 5}, {0, 0, -10, 5, 4, -4, 2},
      {3, 3, 3, -7, 4, 3, -1}, {3, 3, 3, -7, 40, 3, -7},  {5, 5, 5, 5, 9, 5, 5},
      {0, 0, 5, 10, 0, 0, 0},  {0, 0, 4, 4, 2, 2, 2},
  };
  for (const auto& c : cases) {
    int32_t x = -99, y = -99;
    StepAlongLine(c.fromX, c.fromY, c.toX, c.toY, c.n, &x, &y);
    EXPECT_EQ(x, c.x) << c.toX << "," << c.toY << " n=" << c.n;
    EXPECT_EQ(y, c.y) << c.toX << "," << c.toY << " n=" << c.n;
  }
}

// The point agrees with the step-by-step walk on every line and step count of a small range, and
// walks of 2^31 steps across the 32-bit range are answered at once.
TEST(StepAlongLine, MatchesTheWalkAndTakesTheWholeRange) {
  const auto walk = [](int32_t x2, int32_t y2, int32_t n, int32_t* outX, int32_t* outY) {
    const int64_t dx = std::llabs(int64_t{x2}), dy = std::llabs(int64_t{y2});
    const int64_t sx = x2 >= 0 ? 1 : -1, sy = y2 >= 0 ? 1 : -1;
    int64_t x = 0, y = 0, e = -std::max(dx, dy);
    for (int64_t i = 0; i < std::max(dx, dy) && i < n; ++i) {
      if (dx > dy) {
        x += sx;
        e += 2 * dy;
        if (e >= 0 && dy != 0) y += sy, e -= 2 * dx;
      } else {
        y += sy;
        e += 2 * dx;
        if (e >= 0 && dx != 0) x += sx, e -= 2 * dy;
      }
    }
    *outX = static_cast<int32_t>(x);
    *outY = static_cast<int32_t>(y);
  };
  for (int32_t x2 = -12; x2 <= 12; ++x2) {
    for (int32_t y2 = -12; y2 <= 12; ++y2) {
      for (int32_t n = 0; n <= 14; ++n) {
        int32_t x = 0, y = 0, wx = 0, wy = 0;
        StepAlongLine(0, 0, x2, y2, n, &x, &y);
        walk(x2, y2, n, &wx, &wy);
        ASSERT_EQ(x, wx) << x2 << "," << y2 << " n=" << n;
        ASSERT_EQ(y, wy) << x2 << "," << y2 << " n=" << n;
      }
    }
  }
  int32_t x = 0, y = 0;
  StepAlongLine(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX - 1, INT32_MAX, &x, &y);
  EXPECT_EQ(x, -1);
  EXPECT_EQ(y, -1);
  StepAlongLine(-1000000000, 0, 1000000000, 7, INT32_MAX, &x, &y);
  EXPECT_EQ(x, 1000000000);
  EXPECT_EQ(y, 7);
}

}  // namespace
}  // namespace sf
