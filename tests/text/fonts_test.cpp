#include "text/fonts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "base/sjis_string.h"
#include "graphics/grp_bank_ops.h"
#include "graphics/image_banks.h"
#include "platform/fonts.h"
#include "platform/headless/headless.h"
#include "support/golden_picture.h"
#include "support/headless_session.h"
#include "text/text_resources.h"

namespace sf {
namespace {

using platform::DialogEnd;
using platform::headless::DialogAnswer;
using platform::headless::GlyphScript;
using platform::headless::ScriptedGlyph;

constexpr std::uint8_t kWhite[3] = {255, 255, 255};
constexpr std::uint8_t kRed[3] = {255, 0, 0};
constexpr std::uint8_t kBlue[3] = {0, 0, 255};
constexpr std::uint32_t kWhitePixel = 0xFFFFFFFFu;
constexpr std::uint32_t kRedPixel = 0xFFFF0000u;
constexpr std::uint32_t kBluePixel = 0xFF0000FFu;

// The face-list control and OK of the font dialog.
constexpr int kFaceListId = 20258;
constexpr int kShadowRadioId = 20355;

class FontsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitFonts();
    StrCopy(FontSettings.face, kGothicFace, kFontFaceSize);
    FontChangedFlag = 0;
  }
  void TearDown() override {
    ReleaseFonts();
    FontSettings = FontSettingsRecord{};
  }

  // A scripted glyph of the given ink rows ('#' ink) for the code.
  static void Script(int code, std::vector<const char*> rows, int originX, int originY,
                     int descent) {
    ScriptedGlyph glyph;
    glyph.height = static_cast<int>(rows.size());
    glyph.width = static_cast<int>(std::strlen(rows[0]));
    glyph.originX = originX;
    glyph.originY = originY;
    for (const char* row : rows) {
      for (int x = 0; x < glyph.width; ++x) glyph.pixels.push_back(row[x] == '#' ? 1 : 0);
    }
    GlyphScript script;
    if (const GlyphScript* active = platform::headless::ActiveGlyphScript()) script = *active;
    script.descent = descent;
    script.glyphs[code] = glyph;
    platform::headless::SetGlyphScript(script);
  }

  test::HeadlessSession session;
};

// The creation height a selection asked of the platform, read back through the em it made.
int CreationHeightEm(int height) {
  platform::FontFace* face = platform::OpenFontFace("IPAGothic", height);
  const int em = platform::FontFaceEm64(face);
  platform::CloseFontFace(face);
  return em;
}

TEST_F(FontsTest, SetTextFontClampsTheSizeAndScalesTheCreationHeight) {
  struct Case {
    int size, bold, antialias, scaled;
    int wantSize, wantHeight;
  } cases[] = {
      {0, 0, 0, 0, 16, 16},  {-5, 0, 0, 0, 16, 16}, {7, 0, 0, 0, 8, 8},    {300, 0, 0, 0, 256, 256},
      {24, 0, 0, 1, 24, 22}, {9, 0, 0, 1, 9, 8},    {24, 0, 1, 1, 24, 43}, {24, 1, 2, 1, 24, 85},
      {24, 0, 2, 1, 24, 88}, {24, 1, 1, 1, 24, 43},  // bold only counts in mode 2
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size << " " << c.bold << " " << c.antialias);
    SetTextFont(c.bold, c.size, 0, c.antialias, c.scaled);
    EXPECT_EQ(CurrentFont.size, c.wantSize);
    EXPECT_EQ(CurrentFont.antialias, c.antialias);
    ASSERT_NE(CurrentFont.handle, nullptr);
    EXPECT_EQ(platform::FontFaceEm64(static_cast<platform::FontFace*>(CurrentFont.handle)),
              CreationHeightEm(c.wantHeight));
  }
  // Negative values take the settings.
  FontSettings.shadow = 2;
  FontSettings.quality = 1;
  FontSettings.weight = 0;
  SetTextFont(-1, 20, -1, -1, 1);
  EXPECT_EQ(CurrentFont.shadow, 2);
  EXPECT_EQ(CurrentFont.antialias, 1);
  EXPECT_EQ(CurrentFont.bold, 0);
}

TEST_F(FontsTest, TheHandleCacheHitsEvictsTheOldestThenTheLeastUsedAndKeepsOneFace) {
  const auto fill = [] {
    for (int i = 0; i < kFontCacheSize; ++i) {
      AddCachedFont(kGothicFace, 10 + i, platform::OpenFontFace("IPAGothic", 10 + i));
    }
  };
  fill();
  EXPECT_EQ(FindCachedFont(kGothicFace, 10), 0);  // every other entry ages 1
  EXPECT_EQ(FindCachedFont(kGothicFace, 11), 1);  // entries 2.. age 2, entry 0 age 1
  EXPECT_EQ(FontCache[1].useCount, 1);
  EXPECT_EQ(AddCachedFont(kGothicFace, 99, platform::OpenFontFace("IPAGothic", 99)), 2);
  EXPECT_EQ(FontCache[2].height, 99);
  EXPECT_EQ(FontCache[2].age, 0);

  ReleaseFonts();
  InitFonts();
  fill();
  EXPECT_EQ(FindCachedFont(kGothicFace, 10), 0);
  EXPECT_EQ(FindCachedFont(kGothicFace, 10), 0);
  // Nothing is 2 lookups old: the least used entry (the first of the unused) goes.
  EXPECT_EQ(AddCachedFont(kGothicFace, 99, platform::OpenFontFace("IPAGothic", 99)), 1);

  // A lookup of another face purges the first face, all but the current font.
  ReleaseFonts();
  InitFonts();
  SetTextFont(0, 24, 0, 0, 0);
  SetTextFont(0, 30, 0, 0, 0);
  const int current = CurrentFont.cacheIndex;
  EXPECT_EQ(FindCachedFont(kMinchoFace, 24), -1);
  int live = 0;
  for (const FontCacheEntry& entry : FontCache) live += entry.handle != nullptr;
  EXPECT_EQ(live, 1);
  EXPECT_NE(FontCache[current].handle, nullptr);
  EXPECT_EQ(FontCache[current].handle, CurrentFont.handle);
}

TEST_F(FontsTest, ModeZeroPlacesTheBlackBoxByItsOriginWithItsShadow) {
  Script('A', {"##", "##"}, 1, 3, 1);
  struct Case {
    int size, d;
  } cases[] = {{16, 1}, {17, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    SetTextFont(0, c.size, 1, 0, 1);
    std::vector<std::uint32_t> plane(40 * 40);
    DrawGlyph(plane.data(), nullptr, 40, 40, 'A', 5, 5, kWhite, kRed, nullptr, nullptr, 0);
    // top = descent + originY = 4: the box's top row sits size - 4 below y, one row up.
    const int tx = 5 + 1, ty = 5 + c.size - 4 - 1;
    EXPECT_EQ(plane[ty * 40 + tx], kWhitePixel);
    EXPECT_EQ(plane[(ty + 1) * 40 + tx + 1], kWhitePixel);
    EXPECT_EQ(plane[(ty + 1 + c.d) * 40 + tx + 1 + c.d], kRedPixel);
    EXPECT_EQ(plane[(ty - 1) * 40 + tx], 0u);
    int lit = 0;
    for (std::uint32_t p : plane) lit += p != 0;
    EXPECT_EQ(lit, c.d == 1 ? 4 + 3 : 4 + 4);  // the shadow shows where the text is not
  }
}

TEST_F(FontsTest, SupersampledModesStampAndSumLevels) {
  // One ink pixel at column 1, 4 rows above the cell bottom: in the 32-pixel cell of mode 1 that
  // is level row 14, in the 64-pixel cell of mode 2 level row 15.
  Script('A', {"#"}, 1, 4, 0);
  struct Case {
    int antialias, bold, row;
    std::vector<std::uint32_t> wantRow;  // the level row's first two pixels
  } cases[] = {
      {1, 0, 14, {0x80FFFFFFu, 0x80FFFFFFu}},  // 2 x 2 stamp over two blocks: levels 2, 2
      {1, 1, 14, {0x80FFFFFFu, 0x80FFFFFFu}},  // bold changes nothing outside mode 2
      {2, 0, 15, {0x10FFFFFFu, 0}},            // single pixel: level 1
      {2, 1, 15, {0xC0FFFFFFu, 0x40FFFFFFu}},  // 4 x 4 stamp: levels 12 and 4
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.antialias << " " << c.bold);
    SetTextFont(c.bold, 16, 0, c.antialias, 1);
    std::vector<std::uint32_t> plane(16 * 16);
    DrawGlyph(plane.data(), nullptr, 16, 16, 'A', 0, 1, kWhite, nullptr, nullptr, nullptr, 0);
    // The cell is size x size at (x, y - 1).
    EXPECT_EQ(plane[c.row * 16 + 0], c.wantRow[0]);
    EXPECT_EQ(plane[c.row * 16 + 1], c.wantRow[1]);
    int lit = 0;
    for (std::uint32_t p : plane) lit += p != 0;
    EXPECT_EQ(lit, c.wantRow[1] != 0 ? 2 : 1);
  }
}

TEST_F(FontsTest, BlendedStampsMixWithWhatThePlaneHolds) {
  // Eight ink pixels in each of two 4 x 4 blocks: level 8, source alpha 128.
  Script('A', {"########", "########"}, 0, 4, 0);
  Script('B', {"####", "####", "####", "####"}, 0, 4, 0);  // the full level
  SetTextFont(0, 16, 0, 2, 1);
  const std::uint8_t colour[3] = {10, 20, 30};
  std::vector<std::uint32_t> plane(16 * 16);
  plane[14 * 16 + 0] = 0x8032'64C8u;
  DrawGlyph(plane.data(), nullptr, 16, 16, 'A', 0, 0, colour, nullptr, nullptr, nullptr, 0);
  // union 128 + 128 - 64 = 192; each channel ((d * 128 * 127 + s * 128 * 255) >> 8) / 192.
  EXPECT_EQ(plane[14 * 16 + 0], 0xC017'2E56u);
  EXPECT_EQ(plane[14 * 16 + 1], 0x800A'141Eu);  // transparent before: the colour at 128
  DrawGlyph(plane.data(), nullptr, 16, 16, 'B', 0, 0, colour, nullptr, nullptr, nullptr, 0);
  EXPECT_EQ(plane[14 * 16 + 0], 0xFF0A'141Eu);  // the full level copies the colour
}

// Every level over planes of random pixels (transparent and opaque ones among them), the
// glyph running off the plane's right edge at several columns so that rows end in whole groups of
// eight and in single pixels: each pixel is what the blend's integer rule gives. The source alpha
// of each pixel is read from the same glyph drawn on a transparent plane.
TEST_F(FontsTest, BlendedStampsFollowTheIntegerRuleAtEveryLevelAndAlpha) {
  // A 64 x 64 box whose 4 x 4 blocks hold 0 to 16 ink pixels.
  std::vector<std::string> rows(64, std::string(64, '.'));
  for (int by = 0; by < 16; ++by) {
    for (int bx = 0; bx < 16; ++bx) {
      const int ink = (bx * 5 + by * 3) % 17;
      for (int i = 0; i < ink; ++i) rows[by * 4 + i / 4][bx * 4 + i % 4] = '#';
    }
  }
  std::vector<const char*> rowText;
  for (const std::string& row : rows) rowText.push_back(row.c_str());
  Script('A', rowText, 0, 64, 0);
  constexpr int kW = 27, kH = 18;
  std::mt19937 rng(7);
  // Bytes at either end of their range half of the time, where the results are held to 255.
  const auto byte = [&rng] {
    const std::uint32_t r = rng();
    return static_cast<std::uint8_t>(r % 4 == 0 ? 0 : r % 4 == 1 ? 255 : r >> 8);
  };
  for (int mode : {1, 2}) {
    SetTextFont(0, 16, 0, mode, 1);
    for (int rep = 0; rep < 60; ++rep) {
      const std::uint8_t colour[3] = {byte(), byte(), byte()};
      const int x = rep % 4 * 5;
      std::vector<std::uint32_t> alphaOf(kW * kH, 0), plane(kW * kH);
      DrawGlyph(alphaOf.data(), nullptr, kW, kH, 'A', x, 1, colour, nullptr, nullptr, nullptr, 0);
      for (std::uint32_t& p : plane) {
        p = std::uint32_t{byte()} << 24 | std::uint32_t{byte()} << 16 | byte() << 8 | byte();
      }
      const std::vector<std::uint32_t> before = plane;
      DrawGlyph(plane.data(), nullptr, kW, kH, 'A', x, 1, colour, nullptr, nullptr, nullptr, 0);
      for (int i = 0; i < kW * kH; ++i) {
        const int sa = static_cast<int>(alphaOf[i] >> 24);
        const std::uint32_t d = before[i];
        const int da = static_cast<int>(d >> 24);
        std::uint32_t want = d;
        if (sa == 255) {
          want = 0xFF000000u | colour[0] << 16 | colour[1] << 8 | colour[2];
        } else if (sa != 0 && da == 0) {
          want = std::uint32_t(sa) << 24 | colour[0] << 16 | colour[1] << 8 | colour[2];
        } else if (sa != 0) {
          const int a = da + sa - sa * da / 255;
          want = std::uint32_t(a) << 24;
          for (int shift = 0; shift < 24; shift += 8) {
            const int dc = static_cast<int>(d >> shift & 0xFF);
            const int sc = colour[2 - shift / 8];
            const int n = (dc * da * (255 - sa) + sc * sa * 255) >> 8;
            want |= std::uint32_t(std::min(n / a, 255)) << shift;
          }
        }
        ASSERT_EQ(plane[i], want) << "mode " << mode << " rep " << rep << " pixel " << i;
      }
    }
  }
}

TEST_F(FontsTest, OutlineAndSplitRouting) {
  Script('A', {"#"}, 0, 1, 0);
  SetTextFont(0, 16, 2, 0, 1);
  std::vector<std::uint32_t> one(20 * 20), two(20 * 20);
  // top 1: the glyph's row is y + 15; the outline's corner at (x, y + 14).
  DrawGlyph(one.data(), two.data(), 20, 20, 'A', 2, 2, kWhite, kRed, kBlue, kRed, 0);
  for (const auto* plane : {&one, &two}) {
    for (int j = 0; j < 3; ++j) {
      for (int i = 0; i < 3; ++i) {
        const std::uint32_t want =
            i == 1 && j == 1 ? (plane == &one ? kWhitePixel : kBluePixel) : kRedPixel;
        EXPECT_EQ((*plane)[(16 + j) * 20 + 2 + i], want) << i << "," << j;
      }
    }
  }
  // Split: the text only in plane 1, the outline only in plane 2.
  one.assign(one.size(), 0);
  two.assign(two.size(), 0);
  DrawGlyph(one.data(), two.data(), 20, 20, 'A', 2, 2, kWhite, kRed, kBlue, kRed, 1);
  EXPECT_EQ(one[17 * 20 + 3], kWhitePixel);
  EXPECT_EQ(one[16 * 20 + 2], 0u);
  EXPECT_EQ(two[17 * 20 + 3], kRedPixel);
  EXPECT_EQ(two[16 * 20 + 2], kRedPixel);
}

// Drawing over planes of any content gives what DrawGlyph gives over planes of zero: in every
// antialiasing and shadow mode, split or not, with either plane or colour missing, at places where
// the glyph runs off each edge (rows ending in whole groups of eight and in single pixels), for
// rules and for a code that draws nothing.
TEST_F(FontsTest, DrawingOverPlanesMatchesDrawingIntoClearedOnes) {
  constexpr int kW = 29, kH = 27;
  const int codes[] = {0x82A0, 0x8ABF, 'g', 0x849F, 0x8140, 0x0A, 0x85A0};
  const struct { int x, y; } places[] = {{1, 1}, {-5, 0}, {12, -6}, {20, 10}};
  std::mt19937 rng(3);
  std::vector<std::uint32_t> want1(kW * kH), want2(kW * kH), got1(kW * kH), got2(kW * kH);
  for (int size : {16, 24}) {
    for (int antialias = 0; antialias < 3; ++antialias) {
      for (int shadow = 0; shadow < 3; ++shadow) {
        SetTextFont(1, size, shadow, antialias, 1);
        for (int variant = 0; variant < 16; ++variant) {
          const int split = variant & 1;
          const std::uint8_t* text = variant & 2 ? nullptr : kWhite;
          const std::uint8_t* shade = variant & 4 ? nullptr : kRed;
          const bool second = (variant & 8) == 0;
          for (int code : codes) {
            for (const auto& at : places) {
              SCOPED_TRACE(testing::Message()
                           << size << " " << antialias << " " << shadow << " " << variant << " "
                           << std::hex << code << std::dec << " " << at.x << "," << at.y);
              std::fill(want1.begin(), want1.end(), 0u);
              std::fill(want2.begin(), want2.end(), 0u);
              for (std::uint32_t& p : got1) p = rng();
              for (std::uint32_t& p : got2) p = rng();
              DrawGlyph(want1.data(), second ? want2.data() : nullptr, kW, kH, code, at.x, at.y,
                        text, shade, kBlue, shade, split);
              DrawGlyphOverPlanes(got1.data(), second ? got2.data() : nullptr, kW, kH, code, at.x,
                                  at.y, text, shade, kBlue, shade, split);
              ASSERT_EQ(got1, want1);
              if (second) {
                ASSERT_EQ(got2, want2);
              }
            }
          }
        }
      }
    }
  }
}

TEST_F(FontsTest, GlyphCacheKeepsUsualSizesOnlyAndEmptiesOnAFaceChange) {
  const auto draw = [](int code, int size) {
    SetTextFont(0, size, 0, 0, 1);
    std::vector<std::uint32_t> plane(64 * 64);
    DrawGlyph(plane.data(), nullptr, 64, 64, code, 0, 0, kWhite, nullptr, nullptr, nullptr, 0);
    int lit = 0;
    for (std::uint32_t p : plane) lit += p != 0;
    return lit;
  };
  struct Case {
    int code, size;
    bool cached;
  } cases[] = {{0x82A0, 24, true}, {'A', 16, true}, {0x889F, 24, true}, {0x82A0, 50, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.code << std::dec << " " << c.size);
    Script(c.code, {"#"}, 0, 1, 0);
    EXPECT_EQ(draw(c.code, c.size), 1);
    Script(c.code, {"##"}, 0, 1, 0);
    EXPECT_EQ(draw(c.code, c.size), c.cached ? 1 : 2);
  }
  // Another face: the cache starts again.
  StrCopy(FontSettings.face, kMinchoFace, kFontFaceSize);
  EXPECT_EQ(draw(0x82A0, 24), 2);
}

// Kanji are kept until kGlyphCacheOtherLimit others were drawn after them; one drawn again after
// its eviction is rendered afresh, byte for byte the same.
TEST_F(FontsTest, AnEvictedKanjiIsDrawnAgainTheSame) {
  constexpr int kKept = 0x889F, kChanged = 0x88A0;
  Script(kKept, {"#.#", ".#."}, 0, 2, 0);
  Script(kChanged, {"#"}, 0, 1, 0);
  SetTextFont(0, 24, 0, 0, 1);
  const auto draw = [](int code) {
    std::vector<std::uint32_t> plane(32 * 32);
    DrawGlyph(plane.data(), nullptr, 32, 32, code, 0, 0, kWhite, nullptr, nullptr, nullptr, 0);
    return plane;
  };
  const std::vector<std::uint32_t> first = draw(kKept);
  draw(kChanged);
  Script(kChanged, {"##"}, 0, 1, 0);
  const auto lit = [](const std::vector<std::uint32_t>& plane) {
    return std::count_if(plane.begin(), plane.end(), [](std::uint32_t p) { return p != 0; });
  };
  EXPECT_EQ(lit(draw(kChanged)), 1);  // still the kept glyph
  GlyphScript others = *platform::headless::ActiveGlyphScript();
  std::vector<int> codes;
  for (int i = 0; i < kGlyphCacheOtherLimit; ++i) {
    codes.push_back(0x8940 + i % 0xBC + (i / 0xBC) * 0x100);
    others.glyphs[codes.back()] = others.glyphs[kChanged];
  }
  platform::headless::SetGlyphScript(others);
  for (int code : codes) draw(code);
  EXPECT_EQ(lit(draw(kChanged)), 2);  // evicted: rendered again from the font
  EXPECT_EQ(draw(kKept), first);
}

TEST_F(FontsTest, RulesWidenToTheCell) {
  Script(0x849F, {"#.#", "###"}, 0, 2, 0);  // the middle column: row 0 empty, row 1 ink
  SetTextFont(0, 16, 0, 0, 1);
  std::vector<std::uint32_t> plane(40 * 20);
  for (int code : {0x815C, 0x849F}) {
    DrawGlyph(plane.data(), nullptr, 40, 20, code, code == 0x815C ? 0 : 16, 0, kWhite, nullptr,
              nullptr, nullptr, 0);
  }
  for (int x = 0; x < 32; ++x) {
    EXPECT_EQ(plane[13 * 40 + x], 0u) << x;
    EXPECT_EQ(plane[14 * 40 + x], kWhitePixel) << x;
  }
}

TEST_F(FontsTest, AFailingRasteriserIsReportedOnceAndDrawsNothing) {
  GlyphScript script;
  script.failure = platform::GlyphResult::kSizeFailed;
  platform::headless::SetGlyphScript(script);
  SetTextFont(0, 24, 1, 2, 1);
  std::vector<std::uint32_t> plane(32 * 32);
  DrawGlyph(plane.data(), nullptr, 32, 32, 0x82A0, 0, 0, kWhite, kRed, nullptr, nullptr, 0);
  DrawGlyph(plane.data(), nullptr, 32, 32, 0x82A2, 0, 0, kWhite, kRed, nullptr, nullptr, 0);
  EXPECT_EQ(plane, std::vector<std::uint32_t>(32 * 32));
  int boxes = 0;
  for (const auto& box : platform::headless::MessageBoxes()) boxes += box.captionSjis == "get_font";
  EXPECT_EQ(boxes, 1);
}

TEST_F(FontsTest, AMissingFaceAsksThePlayer) {
  SetTextFont(0, 24, 0, 0, 1);
  void* before = CurrentFont.handle;
  StrCopy(FontSettings.face, "Sunfable No Such Face", kFontFaceSize);
  // Cancelled: the previous font stays.
  SetTextFont(0, 24, 0, 0, 1);
  ASSERT_EQ(platform::headless::Dialogs().size(), 1u);
  EXPECT_EQ(CurrentFont.handle, before);
  EXPECT_EQ(StrCompare(CurrentFont.face, kGothicFace), 0);

  // Chosen: the new face is made with the dialog's settings.
  const auto& faces = platform::headless::Dialogs()[0].controls[0].itemsSjis;
  int mincho = -1;
  for (int i = 0; i < static_cast<int>(faces.size()); ++i) {
    if (faces[i] == kMinchoFace) mincho = i;
  }
  ASSERT_NE(mincho, -1) << "the settings' faces stand for the IPA families";
  platform::headless::QueueDialogAnswer({DialogEnd::kOk, {{kFaceListId, mincho}}});
  SetTextFont(0, 24, 0, 0, 1);
  EXPECT_EQ(StrCompare(CurrentFont.face, kMinchoFace), 0);
  EXPECT_EQ(FontExists(0, kGothicFace), 1);
  EXPECT_EQ(FontExists(0, "IPAGothic"), 0);
  EXPECT_EQ(FontExists(1, kGothicFace), -1);
}

TEST_F(FontsTest, TheDialogFlagsOnlyAChange) {
  FontSettings.shadow = 0;
  SetTextFont(-1, 24, -1, -1, 1);
  // The dialog opens on the settings face.
  platform::headless::QueueDialogAnswer({DialogEnd::kOk, {}});
  ChangeFontByDialog();
  ASSERT_EQ(platform::headless::Dialogs().size(), 1u);
  const auto& list = platform::headless::Dialogs()[0].controls[0];
  ASSERT_GE(list.value, 0);
  EXPECT_EQ(list.itemsSjis[list.value], kGothicFace);
  EXPECT_EQ(FontChangedFlag, 0);

  platform::headless::QueueDialogAnswer({DialogEnd::kCancel, {{kShadowRadioId, 1}}});
  ChangeFontByDialog();
  EXPECT_EQ(FontSettings.shadow, 0);
  EXPECT_EQ(FontChangedFlag, 0);

  platform::headless::QueueDialogAnswer({DialogEnd::kOk, {{kShadowRadioId, 1}}});
  ChangeFontByDialog();
  EXPECT_EQ(FontSettings.shadow, 1);
  EXPECT_EQ(FontChangedFlag, 1);
  EXPECT_EQ(CurrentFont.shadow, 1);
}

TEST_F(FontsTest, BankTextDrawsThroughTheHooks) {
  GrpBankOpsEngine.setTextFont = SetTextFont;
  GrpBankOpsEngine.drawGlyph = DrawGlyph;
  BankEnsureSize(3, 64, 32);
  int x = 0, y = 0;
  GrpDrawText("\x82\xA0", 3, &x, &y, 24, 255, 255, 255, 255, 0, 0, 0, 255, 0);
  int lit = 0;
  for (int i = 0; i < 64 * 32; ++i) lit += ImageBank[3].Pixels()[i] != 0;
  EXPECT_GT(lit, 20);
  GrpBankFree(3);
  ResetGrpBankOpsHooks();
}

TEST_F(FontsTest, GoldenTextInEveryMode) {
  constexpr int kWidth = 200, kHeight = 6 * 32;
  std::vector<std::uint32_t> frame(kWidth * kHeight, 0xFF204060u);
  const char* text =
      "\x82\xA0\x82\xA2\x82\xA4\x8A\xBF\x8E\x9A"
      "ABC";  // あいう漢字ABC
  int row = 0;
  for (int antialias = 0; antialias < 3; ++antialias) {
    for (int shadow = 1; shadow <= 2; ++shadow, ++row) {
      SetTextFont(1, 24, shadow, antialias, 1);
      int x = 2;
      for (const char* p = text; *p != '\0';) {
        const bool wide = static_cast<std::uint8_t>(*p) >= 0x80;
        const int code =
            wide ? static_cast<std::uint8_t>(p[0]) * 256 + static_cast<std::uint8_t>(p[1]) : *p;
        DrawGlyph(frame.data() + row * 32 * kWidth, nullptr, kWidth, 32, code, x, 2, kWhite, kRed,
                  nullptr, nullptr, 0);
        x += wide ? 24 : 12;
        p += wide ? 2 : 1;
      }
    }
  }
  EXPECT_TRUE(test::MatchesGoldenPicture("fonts_modes", frame.data(), kWidth, kHeight));
}

}  // namespace
}  // namespace sf
