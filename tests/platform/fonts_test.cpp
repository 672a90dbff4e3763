#include "platform/fonts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/text_encoding.h"

namespace sf::platform {
namespace {

struct FaceCloser {
  void operator()(FontFace* face) const { CloseFontFace(face); }
};
using Face = std::unique_ptr<FontFace, FaceCloser>;

Face Open(const char* family, int height) { return Face(OpenFontFace(family, height)); }

TEST(Fonts, FamiliesExistOnlyWhenInstalledUnderThatName) {
  EXPECT_TRUE(FontFamilyInstalled("IPAGothic"));
  EXPECT_TRUE(FontFamilyInstalled("IPAMincho"));
  // fontconfig would substitute some font for these; that is not the family.
  EXPECT_FALSE(FontFamilyInstalled("Sunfable Made Up Sans"));
  EXPECT_EQ(Open("Sunfable Made Up Sans", 22), nullptr);
  EXPECT_EQ(Open("IPAGothic", 0), nullptr);

  const std::vector<std::string> japanese = ListFontFamilies(0);
  EXPECT_NE(std::find(japanese.begin(), japanese.end(), "IPAGothic"), japanese.end());
  EXPECT_NE(std::find(japanese.begin(), japanese.end(), "IPAMincho"), japanese.end());
  EXPECT_GE(ListFontFamilies(99).size(), japanese.size());
  EXPECT_TRUE(ListFontFamilies(1).empty());
  EXPECT_TRUE(ListFontFamilies(2).empty());

  // A Japanese family name comes back as Shift-JIS and opens the same font.
  const std::string gothicSjis = Utf8ToSjis("IPAゴシック");
  EXPECT_EQ(SjisToUtf8(gothicSjis), "IPAゴシック");
  EXPECT_NE(std::find(japanese.begin(), japanese.end(), gothicSjis), japanese.end());
  EXPECT_TRUE(FontFamilyInstalled(gothicSjis));
}

TEST(Fonts, TheCellHeightSetsTheEmAndTheDescent) {
  Face a = Open("IPAGothic", 22), b = Open("IPAGothic", 22), large = Open("IPAGothic", 88);
  ASSERT_TRUE(a && b && large);
  EXPECT_EQ(FontFaceEm64(a.get()), FontFaceEm64(b.get()));
  EXPECT_EQ(FontFaceDescent(a.get()), FontFaceDescent(b.get()));
  // The em is smaller than the cell (the cell holds ascent and descent) and scales with it.
  EXPECT_LT(FontFaceEm64(a.get()), 22 * 64);
  EXPECT_GT(FontFaceEm64(a.get()), 16 * 64);
  EXPECT_NEAR(FontFaceEm64(large.get()), 4 * FontFaceEm64(a.get()), 4);
  EXPECT_GE(FontFaceDescent(a.get()), 2);
  EXPECT_NEAR(FontFaceDescent(large.get()), 4 * FontFaceDescent(a.get()), 2);
}

TEST(Fonts, GlyphBoxes) {
  Face face = Open("IPAGothic", 24);
  ASSERT_TRUE(face);
  std::vector<std::uint8_t> pixels(64 * 64);
  struct Case {
    int code;
    bool ink;
  } cases[] = {
      {'A', true},     {0x82A0, true},   // あ
      {0x8ABF, true},                    // 漢
      {0x20, false},   {0x8140, false},  // the two spaces
      {0xB1B1, false},                   // a one-byte katakana byte cannot lead two bytes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    GlyphBox box;
    ASSERT_EQ(RenderGlyphBox(face.get(), c.code, pixels.data(), pixels.size(), &box),
              GlyphResult::kOk);
    if (!c.ink) {
      EXPECT_TRUE(box.width == 0 || box.height == 0 ||
                  std::all_of(pixels.begin(), pixels.begin() + box.width * box.height,
                              [](std::uint8_t v) { return v == 0; }));
      continue;
    }
    ASSERT_GT(box.width, 0);
    ASSERT_GT(box.height, 0);
    EXPECT_LE(box.width, 24);
    EXPECT_LE(box.height, 24);
    EXPECT_GE(box.originX, -2);
    EXPECT_LT(box.originX, 12);
    EXPECT_GT(box.originY, 8);  // the top row stands above the baseline
    EXPECT_LE(box.originY, 24);
    const auto ink = std::count(pixels.begin(), pixels.begin() + box.width * box.height, 1);
    EXPECT_GT(ink, 10);
  }

  // A box larger than the buffer is refused before anything is copied.
  std::vector<std::uint8_t> small(8, 0xEE);
  GlyphBox box;
  EXPECT_EQ(RenderGlyphBox(face.get(), 0x8ABF, small.data(), small.size(), &box),
            GlyphResult::kDataFailed);
  EXPECT_TRUE(std::all_of(small.begin(), small.end(), [](std::uint8_t v) { return v == 0xEE; }));
}

// The packed form carries the same pixels as the byte form, with nothing past the width.
TEST(Fonts, PackedGlyphBoxesMatchTheByteForm) {
  Face face = Open("IPAGothic", 181);
  ASSERT_TRUE(face);
  std::vector<std::uint8_t> bytes(256 * 256), bits(32 * 256);
  for (int code : {int{'i'}, int{'W'}, 0x82A0, 0x8ABF}) {
    SCOPED_TRACE(code);
    GlyphBox box, packedBox;
    ASSERT_EQ(RenderGlyphBox(face.get(), code, bytes.data(), bytes.size(), &box), GlyphResult::kOk);
    ASSERT_EQ(RenderGlyphBits(face.get(), code, bits.data(), bits.size(), &packedBox),
              GlyphResult::kOk);
    ASSERT_GT(box.width, 0);
    EXPECT_EQ(packedBox.width, box.width);
    EXPECT_EQ(packedBox.height, box.height);
    EXPECT_EQ(packedBox.originX, box.originX);
    EXPECT_EQ(packedBox.originY, box.originY);
    const int pitch = (box.width + 7) / 8;
    for (int y = 0; y < box.height; ++y) {
      for (int x = 0; x < pitch * 8; ++x) {
        const int bit = (bits[y * pitch + x / 8] >> (7 - x % 8)) & 1;
        ASSERT_EQ(bit, x < box.width ? bytes[y * box.width + x] : 0) << x << "," << y;
      }
    }
  }
  GlyphBox box;
  EXPECT_EQ(RenderGlyphBits(face.get(), 0x8ABF, bits.data(), 8, &box), GlyphResult::kDataFailed);
}

}  // namespace
}  // namespace sf::platform
