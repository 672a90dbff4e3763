#include "graphics/draw_surface.h"

#include <gtest/gtest.h>

namespace sf {
namespace {

TEST(NormalizeClipRectTest, Cases) {
  struct Case {
    int32_t in[4];
    int32_t out[4];
  };
  const Case cases[] = {
      {{-1, -1, -1, -1}, {0, 0, 39, 29}},   // the whole destination
      {{0, 0, 0, 0}, {0, 0, 0, 0}},         // one pixel at the origin
      {{5, 5, 2, 2}, {2, 2, 5, 5}},         // corners in either order
      {{-1, 5, -1, 9}, {0, 5, -1, 9}},      // only all four -1 are special: empty
      {{-7, -3, 100, 50}, {0, 0, 39, 29}},  // cut to the destination
      {{50, 2, 60, 3}, {50, 2, 39, 3}},     // wholly to the right: x1 > x2
      {{39, 29, 40, 30}, {39, 29, 39, 29}},
  };
  for (const Case& c : cases) {
    int32_t x1 = c.in[0], y1 = c.in[1], x2 = c.in[2], y2 = c.in[3];
    NormalizeClipRect(x1, y1, x2, y2, 40, 30);
    EXPECT_EQ(x1, c.out[0]) << c.in[0] << "," << c.in[1] << "," << c.in[2] << "," << c.in[3];
    EXPECT_EQ(y1, c.out[1]);
    EXPECT_EQ(x2, c.out[2]);
    EXPECT_EQ(y2, c.out[3]);
  }
}

}  // namespace
}  // namespace sf
