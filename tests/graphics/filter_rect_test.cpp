#include "graphics/filter_rect.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/blit_reference.h"

namespace sf {
namespace {

using FilterRectTest = test::VectorLevelTest;

uint32_t Bgra(int b, int g, int r, int a) {
  return static_cast<uint32_t>(b | g << 8 | r << 16 | a << 24);
}

// A whole-image filter record over `pixels` of w x h, with no effect yet.
FilterRectRecord WholeImage(std::vector<uint32_t>& pixels, int w, int h) {
  FilterRectRecord r{};
  r.pixels = pixels.data();
  r.width = w;
  r.height = h;
  r.y2 = h - 1;
  r.clipX1 = r.clipY1 = r.clipX2 = r.clipY2 = -1;
  r.alpha = 255;
  return r;
}

// Each loop of the family: 15 effect sets x (alpha 255 or below) x (mask or none), on random
// images, rectangles and clips; odd widths reach the vector tails of the reverse filter.
TEST_P(FilterRectTest, EveryLoopAgreesWithReference) {
  std::mt19937 rng(static_cast<unsigned>(GetParam()) * 13 + 1);
  for (int masked = 0; masked < 2; ++masked) {
    for (int index = 4; index < 64; index += 2) {
      if ((index & ~2) == 0) continue;
      for (int rep = 0; rep < 16; ++rep) {
        test::FilterCase c = test::RandomFilterCase(rng);
        test::ForceFilterCombination(rng, c, masked, index);
        ASSERT_TRUE(test::MatchesFilterReference(c))
            << "mask " << masked << " index " << index << " rep " << rep;
      }
    }
  }
}

TEST_P(FilterRectTest, RandomFiltersAgreeWithReference) {
  std::mt19937 rng(static_cast<unsigned>(GetParam()) * 7 + 2);
  for (int i = 0; i < 3000; ++i) {
    ASSERT_TRUE(test::MatchesFilterReference(test::RandomFilterCase(rng))) << "case " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, FilterRectTest, ::testing::ValuesIn(test::VectorLevelsHere()),
                         test::VectorLevelName);

class FilterRectRulesTest : public ::testing::Test {
 protected:
  void SetUp() override { test::EnsureBlendTables(); }
};

TEST_F(FilterRectRulesTest, SinglePixelEffects) {
  struct Case {
    const char* what;
    void (*set)(FilterRectRecord&);
    uint32_t expected;  // from Bgra(10, 100, 200, 77)
  };
  // Grey level of (10, 100, 200): (281 + 15104 + 15360) >> 8 = 120.
  const Case cases[] = {
      {"grey 255 gives the grey level", [](FilterRectRecord& r) { r.grey = 255; },
       Bgra(120, 120, 120, 77)},
      {"reverse 255 gives 255 - c", [](FilterRectRecord& r) { r.reverse = 255; },
       Bgra(245, 155, 55, 77)},
      {"colour amount 255 gives the colour",
       [](FilterRectRecord& r) {
         r.colourAmount = 255;
         r.colourR = 1;
         r.colourG = 2;
         r.colourB = 3;
       },
       Bgra(3, 2, 1, 77)},
      {"tone 255 and -255",
       [](FilterRectRecord& r) {
         r.toneR = -255;
         r.toneB = 255;
       },
       Bgra(255, 100, 0, 77)},
      {"brightness 100 acts as tone 100", [](FilterRectRecord& r) { r.brightness = 100; },
       Bgra(107, 161, 222, 77)},
      {"brightness -100 acts as tone -100", [](FilterRectRecord& r) { r.brightness = -100; },
       Bgra(6, 60, 121, 77)},
      {"alpha 0 changes nothing",
       [](FilterRectRecord& r) {
         r.reverse = 255;
         r.alpha = 256;
       },
       Bgra(10, 100, 200, 77)},
      {"alpha 128 mixes half way",
       [](FilterRectRecord& r) {
         r.reverse = 255;
         r.alpha = 128;
       },
       Bgra(127, 127, 128, 77)},
      {"no effect at alpha 128", [](FilterRectRecord& r) { r.alpha = 128; },
       Bgra(10, 100, 200, 77)},
      {"mode 1",
       [](FilterRectRecord& r) {
         r.reverse = 255;
         r.mode = 1;
       },
       Bgra(10, 100, 200, 77)},
      {"mode -1",
       [](FilterRectRecord& r) {
         r.reverse = 255;
         r.mode = -1;
       },
       Bgra(10, 100, 200, 77)},
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> pixels = {Bgra(10, 100, 200, 77)};
    FilterRectRecord r = WholeImage(pixels, 1, 1);
    c.set(r);
    FilterRectInPlace(0, r);
    EXPECT_EQ(pixels[0], c.expected) << c.what << std::hex << ": got " << pixels[0];
  }
}

// Reverse 255 over a 6 x 3 image: '#' for a changed pixel.
class FilterRectMaskTest : public FilterRectRulesTest {
 protected:
  std::string Run(FilterRectRecord r, int32_t x2 = 5) {
    FilterRectInPlace(x2, r);
    std::string out;
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 6; ++x) out += pixels[y * 6 + x] == 0 ? '.' : '#';
      out += '\n';
    }
    pixels.assign(18, 0);
    return out;
  }
  FilterRectRecord Reverse() {
    FilterRectRecord r = WholeImage(pixels, 6, 3);
    r.reverse = 255;
    return r;
  }
  std::vector<uint32_t> pixels = std::vector<uint32_t>(18, 0);
};

TEST_F(FilterRectMaskTest, NarrowMaskRestartsItsColumnOnEveryRow) {
  // Pattern 4 x 2 at origin (1, 0): columns 0 and 3 of row 0 and column 1 of row 1 are set.
  const uint8_t pattern[8] = {255, 0, 0, 255, 0, 255, 0, 0};
  FilterRectRecord r = Reverse();
  r.mask = TileMask{pattern, 0, 0, 4, 2, 1, 0, 0};
  EXPECT_EQ(Run(r),
            "##..##\n"
            "..#...\n"
            "##..##\n");
  r.x1 = 2;  // a rectangle starting further right keeps the pattern in place
  EXPECT_EQ(Run(r),
            "....##\n"
            "..#...\n"
            "....##\n");
}

TEST_F(FilterRectMaskTest, ShiftOffsetInvertAndEmptyPatterns) {
  const uint8_t pattern[2] = {1, 0};  // column 1 is 0 everywhere
  const std::string none = "......\n......\n......\n";
  const std::string all = "######\n######\n######\n";
  const std::string even = "#.#.#.\n#.#.#.\n#.#.#.\n";
  struct Case {
    int shift, offset, width, invert;
    const std::string& expected;
  };
  const Case cases[] = {
      {0, 0, 2, 0, even},           // byte 1 draws, 0 does not
      {9, -300, 2, 0, none},        // shift 9 acts as 8: (1 << 8) - 300 is below 0
      {8, -255 * 256, 2, 0, none},  // the lowest offset draws nothing
      {0, 255, 2, 0, all},          // offset 255 is no mask
      {0, 0, 2, 1, all},            // inverted: 254 and 255
      {0, 0, 0, 0, all},            // a pattern of no bytes is no mask
  };
  for (const Case& c : cases) {
    FilterRectRecord r = Reverse();
    r.mask = TileMask{pattern, c.shift, c.offset, c.width, 1, 0, 0, c.invert};
    EXPECT_EQ(Run(r), c.expected) << c.shift << " " << c.offset << " " << c.width;
  }
}

TEST_F(FilterRectMaskTest, RectangleOrderAndClip) {
  FilterRectRecord r = Reverse();
  r.x1 = 4;
  r.y1 = 2;
  r.y2 = 1;
  EXPECT_EQ(Run(r, 1),
            "......\n"
            ".####.\n"
            ".####.\n");
  r.clipX1 = 3;
  r.clipY1 = 0;
  r.clipX2 = 9;
  r.clipY2 = 1;
  EXPECT_EQ(Run(r, 1),
            "......\n"
            "...##.\n"
            "......\n");
  r.clipX1 = 7;  // wholly off the image
  EXPECT_EQ(Run(r, 1), "......\n......\n......\n");
}

}  // namespace
}  // namespace sf
