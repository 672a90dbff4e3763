#include "text/glyph_buffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/sjis_string.h"
#include "graphics/draw_surface.h"
#include "graphics/full_blit.h"
#include "graphics/redraw_map.h"
#include "graphics/simple_blit.h"
#include "kernels/blend_tables.h"
#include "support/headless_session.h"
#include "text/fonts.h"
#include "text/text_resources.h"

namespace sf {
namespace {

// A record's plane: 0 the glyph, 1 the shadow or outline.
std::uint32_t* PlaneOf(MojiGlyph* glyph, int plane) {
  return plane == 0 ? MojiGlyphPlane(glyph) : MojiGlyphShadowPlane(glyph);
}

class GlyphBufferTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { BuildBlendTables(); }
  static void TearDownTestSuite() { FreeBlendTables(); }
  void SetUp() override {
    CurrentFont.shadow = 0;
    RedrawMapCreate(kScreen, kScreen);
  }
  void TearDown() override {
    MemFree(buffer.block);
    RedrawMapFree();
    CurrentFont = CurrentFontRecord{};
  }

  // Adds and finishes a record whose planes are filled with a pattern of seed.
  int Add(int size, int x, int y, int group = -1, int dim = 0, std::uint32_t seed = 0) {
    const int offset = buffer.used;
    MojiGlyph* glyph = AddMojiGlyph(buffer, size, x, y, group, dim);
    EXPECT_NE(glyph, nullptr);
    for (int plane = 0; plane < (glyph->hasShadow != 0 ? 2 : 1); ++plane) {
      std::uint32_t* pixels = PlaneOf(glyph, plane);
      for (int i = 0; i < glyph->w * glyph->h; ++i) {
        pixels[i] = (i % 3 == 0 ? 0xFF000000u : 0x80000000u) | (seed + i * 2654435761u) >> 8;
      }
    }
    FinishMojiGlyph(buffer, *glyph);
    return offset;
  }

  // The cells of the redraw map that are marked, as (column, row) pairs; clears the map.
  std::vector<std::pair<int, int>> TakeMarks() {
    std::vector<std::pair<int, int>> marks;
    std::uint8_t* cells = RedrawMap.cells.As<std::uint8_t>();
    for (int row = 0; row < RedrawMap.rows; ++row) {
      for (int column = 0; column < RedrawMap.columns; ++column) {
        if (cells[row * RedrawMap.columns + column] != 0) marks.emplace_back(column, row);
        cells[row * RedrawMap.columns + column] = 0;
      }
    }
    return marks;
  }

  static constexpr int kScreen = 128;
  MojiBuffer buffer;
};

using Marks = std::vector<std::pair<int, int>>;

TEST_F(GlyphBufferTest, RecordsTakeTheirSizeAndGrowthKeepsEveryEarlierRecord) {
  const int first = Add(24, 0, 0);
  CurrentFont.shadow = 1;
  const int second = Add(24, 26, 0, -1, 0, 7);
  MojiGlyph* glyph = MojiGlyphAt(buffer, first);
  ASSERT_NE(glyph, nullptr);
  EXPECT_EQ(glyph->size, 26 * 26 * 4 + 100);
  EXPECT_EQ(glyph->hasShadow, 0);
  EXPECT_EQ(PlaneOf(glyph, 1), nullptr);
  EXPECT_EQ(second, glyph->size);
  glyph = MojiGlyphAt(buffer, second);
  ASSERT_NE(glyph, nullptr);
  EXPECT_EQ(glyph->size, 26 * 26 * 8 + 100);
  EXPECT_EQ(glyph->current.rect[0], -1);
  EXPECT_EQ(glyph->previous.rect[3], -1);
  EXPECT_EQ(buffer.count, 2);
  EXPECT_EQ(buffer.capacity, 26 * 26 * 4 + 100 + 1024 * 1024);

  // A record larger than what is left grows the block by its size and 1 MB.
  const std::vector<std::uint8_t> before(buffer.block.As<std::uint8_t>(),
                                         buffer.block.As<std::uint8_t>() + buffer.used);
  const int capacity = buffer.capacity;
  const int big = Add(600, 0, 0);
  const int bigSize = 602 * 602 * 8 + 100;
  EXPECT_EQ(buffer.capacity, capacity + bigSize + 1024 * 1024);
  EXPECT_EQ(MojiGlyphAt(buffer, big)->size, bigSize);
  EXPECT_EQ(std::vector<std::uint8_t>(buffer.block.As<std::uint8_t>(),
                                      buffer.block.As<std::uint8_t>() + before.size()),
            before);
  EXPECT_EQ(buffer.count, 3);
}

// A character's record is, byte for byte, the record AddMojiGlyph makes with the glyph drawn into
// its cleared planes, also over the pixels a page before left in the block: without a shadow, with
// one and with an outline, for a kept kana and a kanji.
TEST_F(GlyphBufferTest, ACharacterRecordIsItsGlyphDrawnIntoAClearedRecord) {
  test::HeadlessSession session;
  InitFonts();
  StrCopy(FontSettings.face, kGothicFace, kFontFaceSize);
  constexpr std::uint8_t kText[3] = {250, 240, 10}, kShade[3] = {5, 6, 7};
  for (int shadow : {0, 1, 2}) {
    for (int code : {0x82A0, 0x8ABF}) {
      SCOPED_TRACE(testing::Message() << shadow << " " << std::hex << code);
      CurrentFont.shadow = 1;
      Add(24, 0, 0, -1, 0, 77);
      PlaceMojiGlyphs(5, buffer, 6, 128, -1);
      CommitMojiGlyphs(buffer);
      PlaceMojiGlyphs(7, buffer, 8, 99, -1);
      EmptyMojiBuffer(buffer);
      SetTextFont(1, 24, shadow, 2, 1);
      MojiBuffer want;
      MojiGlyph* glyph = AddMojiGlyph(want, 24, 3, 4, 1, 9);
      ASSERT_NE(glyph, nullptr);
      std::uint32_t* shadowPlane = MojiGlyphShadowPlane(glyph);
      DrawGlyph(MojiGlyphPlane(glyph), shadowPlane, glyph->w, glyph->h, code, 0, 0, kText, kShade,
                kText, kShade, shadowPlane != nullptr ? 1 : 0);
      FinishMojiGlyph(want, *glyph);
      AddCharGlyph(buffer, 24, 3, 4, 1, 9, code, kText, kShade);
      ASSERT_EQ(buffer.used, want.used);
      EXPECT_EQ(std::memcmp(buffer.block.data, want.block.data, want.used), 0);
      MemFree(want.block);
    }
  }
  ReleaseFonts();
}

TEST_F(GlyphBufferTest, ADamagedRecordEndsTheWalk) {
  Add(8, 0, 0);
  const int second = Add(8, 16, 0);
  PlaceMojiGlyphs(0, buffer, 0, 255, -1);
  MojiGlyphAt(buffer, second)->size = 1 << 30;  // reaches past the used part
  EXPECT_EQ(MojiGlyphAt(buffer, second), nullptr);
  int rect[4] = {-1, -1, -1, -1};
  CommitMojiGlyphs(buffer);
  EXPECT_EQ(UnionMojiGlyphRects(buffer, rect), 1);
  EXPECT_EQ(rect[2], 9);  // only the first record was committed
}

TEST_F(GlyphBufferTest, MarkingFollowsWhatChangedSinceTheCommit) {
  Add(6, 0, 0, 1, 40);    // 8 x 8: one cell at the origin
  Add(6, 16, 16, 2, 40);  // another cell
  // First frame: both placed, both marked.
  PlaceMojiGlyphs(8, buffer, 8, 255, 1);
  MarkMojiGlyphRedraw(buffer);
  EXPECT_EQ(TakeMarks(), (Marks{{1, 1}, {3, 3}}));
  EXPECT_EQ(MojiGlyphAt(buffer, 0)->current.reduction, 0);
  EXPECT_EQ(MojiGlyphAt(buffer, MojiGlyphAt(buffer, 0)->size)->current.reduction, 40);
  CommitMojiGlyphs(buffer);

  // Nothing changed: nothing marked.
  PlaceMojiGlyphs(8, buffer, 8, 255, 1);
  MarkMojiGlyphRedraw(buffer);
  EXPECT_EQ(TakeMarks(), Marks{});
  CommitMojiGlyphs(buffer);

  // Only the alpha: every glyph where it is.
  PlaceMojiGlyphs(8, buffer, 8, 128, 1);
  MarkMojiGlyphRedraw(buffer);
  EXPECT_EQ(TakeMarks(), (Marks{{1, 1}, {3, 3}}));
  CommitMojiGlyphs(buffer);

  // Moved: the old place and the new.
  PlaceMojiGlyphs(8, buffer, 16, 128, 1);
  MarkMojiGlyphRedraw(buffer);
  EXPECT_EQ(TakeMarks(), (Marks{{1, 1}, {2, 1}, {3, 3}, {4, 3}}));
  CommitMojiGlyphs(buffer);

  // The window vanished: its glyphs are erased once, then nothing more.
  MarkMojiGlyphRedraw(buffer);
  EXPECT_EQ(TakeMarks(), (Marks{{2, 1}, {4, 3}}));
  CommitMojiGlyphs(buffer);
  MarkMojiGlyphRedraw(buffer);
  EXPECT_EQ(TakeMarks(), Marks{});
}

TEST_F(GlyphBufferTest, TheUnionCoversWhatWasLastDrawn) {
  int rect[4] = {-1, -1, -1, -1};
  EXPECT_EQ(UnionMojiGlyphRects(buffer, rect), 0);  // no block at all
  Add(6, 0, 0);
  Add(6, 30, 10);
  EXPECT_EQ(UnionMojiGlyphRects(buffer, rect), 0);  // never drawn
  PlaceMojiGlyphs(5, buffer, 4, 255, -1);
  CommitMojiGlyphs(buffer);
  EXPECT_EQ(UnionMojiGlyphRects(buffer, rect), 1);
  EXPECT_EQ(std::vector<int>(rect, rect + 4), (std::vector<int>{4, 5, 41, 22}));
  int merged[4] = {0, 20, 10, 30};
  EXPECT_EQ(UnionMojiGlyphRects(buffer, merged), 1);
  EXPECT_EQ(std::vector<int>(merged, merged + 4), (std::vector<int>{0, 5, 41, 30}));
}

TEST_F(GlyphBufferTest, TheWalksTakeEveryRecordOfALongPageOfMixedSizes) {
  // More records than a walk asks for ahead, of two sizes.
  std::vector<int> offsets;
  for (int i = 0; i < 20; ++i) offsets.push_back(Add(i % 3 == 0 ? 10 : 6, i * 4, i * 4));
  PlaceMojiGlyphs(1, buffer, 2, 255, -1);
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(MojiGlyphAt(buffer, offsets[i])->current.screenX, 2 + i * 4) << i;
  }
  CommitMojiGlyphs(buffer);
  int rect[4] = {-1, -1, -1, -1};
  EXPECT_EQ(UnionMojiGlyphRects(buffer, rect), 1);
  // The last record is of size 6 (8 x 8 pixels).
  EXPECT_EQ(std::vector<int>(rect, rect + 4), (std::vector<int>{2, 1, 2 + 76 + 7, 1 + 76 + 7}));
}

TEST_F(GlyphBufferTest, DimmedGlyphsGoThroughTheFullBlitAndStretchingOneToOneChangesNothing) {
  CurrentFont.shadow = 1;
  Add(22, 3, 4, 1, 0, 11);    // its group is current: never dimmed
  Add(22, 30, 40, 2, 60, 5);  // dimmed by 60
  const auto surface = [](std::uint32_t fill) {
    return std::vector<std::uint32_t>(kScreen * kScreen, fill);
  };
  const auto drawOn = [&](std::vector<std::uint32_t>& pixels) {
    DrawSurface = {pixels.data(), kScreen, kScreen};
    DrawClip = {0, 0, kScreen - 1, kScreen - 1};
  };
  PlaceMojiGlyphs(10, buffer, 20, 200, 1);

  // What the two blits draw by themselves.
  std::vector<std::uint32_t> want = surface(0xFF304050u);
  for (int plane : {1, 0}) {
    MojiGlyph* first = MojiGlyphAt(buffer, 0);
    MojiGlyph* second = MojiGlyphAt(buffer, first->size);
    SimpleBlitRecord simple{
        want.data(), kScreen, kScreen, PlaneOf(first, plane), 24,          24, 0, 0, 1,
        14,          0,       0,       kScreen - 1,           kScreen - 1, 200};
    SimpleBlit(23, simple);
    FullBlitRecord full{};
    full.dstPixels = want.data();
    full.dstWidth = full.dstHeight = kScreen;
    full.srcPixels = PlaneOf(second, plane);
    full.srcWidth = full.srcHeight = 24;
    full.useSrcAlpha = 1;
    full.destY = 50;
    full.clipX2 = full.clipY2 = kScreen - 1;
    full.brightness = -60;
    full.alpha = 200;
    FullBlit(50, full);
  }
  std::vector<std::uint32_t> got = surface(0xFF304050u);
  drawOn(got);
  DrawMojiGlyphShadows(buffer);
  DrawMojiGlyphs(buffer);
  EXPECT_EQ(got, want);

  // At 1:1 the zoom mapping draws the same pixels.
  std::vector<std::uint32_t> stretched = surface(0xFF304050u);
  drawOn(stretched);
  const int whole[4] = {0, 0, kScreen - 1, kScreen - 1};
  DrawMojiGlyphShadowsStretched(buffer, whole, whole);
  DrawMojiGlyphsStretched(buffer, whole, whole);
  EXPECT_EQ(stretched, want);
  DrawSurface = {};
}

}  // namespace
}  // namespace sf
