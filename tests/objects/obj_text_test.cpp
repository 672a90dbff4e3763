// Text objects: the text laid out again only when its expansion changes, the shadow the format
// asks for, and the texts kept in a save's packed areas.
#include "objects/obj_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/sjis_string.h"
#include "base/str_block.h"
#include "interpreter/vars/str_var_banks.h"
#include "objects/obj_display.h"
#include "objects/obj_loading.h"
#include "objects/obj_params.h"
#include "objects/obj_test_fixture.h"
#include "text/bitmap_text.h"
#include "text/fonts.h"
#include "text/text_resources.h"

namespace {

// Every text laid out into a bitmap: measured (no plane) or drawn.
struct TextDrawing {
  bool drawn;
  int shadowMode;
  int forceQuality;
  int split;
};
std::vector<TextDrawing> textDrawings;

}  // namespace

extern "C" {
void __real__ZN2sf16DrawTextToBitmapERNS_14TextBitmapCallE(sf::TextBitmapCall& call);
void __wrap__ZN2sf16DrawTextToBitmapERNS_14TextBitmapCallE(sf::TextBitmapCall& call) {
  textDrawings.push_back({call.plane1 != nullptr || call.plane2 != nullptr, call.shadowMode,
                          call.forceQuality, call.split});
  __real__ZN2sf16DrawTextToBitmapERNS_14TextBitmapCallE(call);
}
}

namespace sf {
namespace {

// The scenario's variable that "$" stands for in the fake expansion.
int textVar = 0;

int ExpandWithVar(const char* text, MemBlock* out) {
  std::string expanded;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p == '$') {
      expanded += std::to_string(textVar);
    } else {
      expanded += *p;
    }
  }
  StrDupToBlock(*out, expanded.c_str(), "FORMAT_STR");
  return 1;
}

class ObjTextTest : public test::ObjTest {
 protected:
  void SetUp() override {
    ObjTest::SetUp();
    InitFonts();
    StrCopy(FontSettings.face, kGothicFace, kFontFaceSize);
    ObjEngine.expandText = ExpandWithVar;
    textVar = 0;
    textDrawings.clear();
  }
  void TearDown() override {
    ObjTest::TearDown();
    ReleaseFonts();
    FontSettings = FontSettingsRecord{};
  }
  static void TextObj(int object, int side, const char* text) {
    CreateObjOfType(side, object, kObjText, 0);
    ObjSetText(object, side, text);
    ObjSetTextStyle(object, side, 24, 0, 0, 0, 0, 1, 1);
    Rec(object, side).params.disp = 1;
  }
  // Layouts made by one frame of both sides (each a measure, then a drawing when the text covers
  // any pixels).
  static int LayoutsInAFrame() {
    textDrawings.clear();
    UpdateObjSide(0);
    UpdateObjSide(1);
    int measured = 0;
    for (const TextDrawing& d : textDrawings) measured += d.drawn ? 0 : 1;
    return measured;
  }
};

TEST_F(ObjTextTest, ATextIsLaidOutAgainOnlyInTheFrameAfterItsExpansionChanges) {
  TextObj(0, 0, "A$");
  EXPECT_EQ(LayoutsInAFrame(), 1);
  EXPECT_EQ(textDrawings.size(), 2u);  // measured, then drawn
  const int width = Work(0).text.width;
  EXPECT_GT(width, 0);
  EXPECT_GT(Work(0).text.height, 0);
  EXPECT_EQ(Work(0).disp.show, 1);
  EXPECT_EQ(LayoutsInAFrame(), 0);
  EXPECT_EQ(LayoutsInAFrame(), 0);
  textVar = 1234;
  EXPECT_EQ(LayoutsInAFrame(), 1);
  EXPECT_GT(Work(0).text.width, width);  // the longer number
  EXPECT_EQ(LayoutsInAFrame(), 0);

  // A new text, even one expanding the same, is compared by its expansion.
  ObjSetText(0, 0, "A1234");
  EXPECT_EQ(LayoutsInAFrame(), 0);
  ObjSetText(0, 0, "B");
  EXPECT_EQ(LayoutsInAFrame(), 1);

  // A text of nothing visible lays out to 0 x 0: no image, the object hidden, and no layout in
  // later frames while it stays so.
  ObjSetText(0, 0, "##");
  EXPECT_EQ(LayoutsInAFrame(), 1);
  EXPECT_EQ(Work(0).text.laidOut.data, nullptr);
  EXPECT_EQ(Work(0).text.width, 0);
  EXPECT_EQ(Work(0).disp.show, 0);
  EXPECT_EQ(textDrawings.size(), 1u);  // measured, never drawn
  EXPECT_EQ(LayoutsInAFrame(), 0);

  // No text, or an expansion that fails: nothing laid out, nothing shown.
  ObjSetText(0, 0, nullptr);
  EXPECT_EQ(LayoutsInAFrame(), 0);
  EXPECT_EQ(Work(0).disp.show, 0);
  ObjSetText(0, 0, "C");
  ObjEngine.expandText = [](const char*, MemBlock*) { return 0; };
  EXPECT_EQ(LayoutsInAFrame(), 0);
  EXPECT_EQ(Work(0).text.expanded.data, nullptr);
}

// A text's hit and shown rectangles are its laid-out extent at its position, cut by its clip.
TEST_F(ObjTextTest, ATextsHitRectangleIsItsLaidOutExtent) {
  TextObj(0, 0, "A1234");
  Rec(0).params.posX = 30;
  Rec(0).params.posY = 40;
  LayoutsInAFrame();
  const ObjTextWork& text = Work(0).text;
  ASSERT_GT(text.width, 1);
  ASSERT_GT(text.height, 1);
  const int32_t whole[4] = {30, 40, 30 + text.width - 1, 40 + text.height - 1};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(Work(0).hitRect[k], whole[k]) << k;
    EXPECT_EQ(Work(0).shownRect[k], whole[k]) << k;
  }
  // A DispArea ending inside the text cuts both rectangles there.
  for (int k = 0; k < 4; ++k) Rec(0).params.dispArea[k] = 0;
  Rec(0).params.dispArea[2] = 32;
  Rec(0).params.dispArea[3] = 100;
  LayoutsInAFrame();
  EXPECT_EQ(Work(0).hitRect[2], 32);
  EXPECT_EQ(Work(0).shownRect[2], 32);
  EXPECT_EQ(Work(0).hitRect[3], whole[3]);
}

TEST_F(ObjTextTest, ReleasingTheTextImagesLaysEveryTextOutAgain) {
  TextObj(0, 0, "front");
  TextObj(3, 1, "back");
  EXPECT_EQ(LayoutsInAFrame(), 2);
  EXPECT_EQ(LayoutsInAFrame(), 0);
  const int32_t changes = Work(0).disp.changeCount;
  ReleaseObjTextImages();
  EXPECT_EQ(Work(0).text.laidOut.data, nullptr);
  EXPECT_GT(Work(0).disp.changeCount, changes);  // the redraw sees the old image go
  EXPECT_EQ(LayoutsInAFrame(), 2);
}

TEST_F(ObjTextTest, TheShadowFollowsModeAndColour) {
  const struct {
    int shadowMode, shadowColor, drawnAs;
  } cases[] = {
      {-1, 10, -1},                                                      // the player's setting
      {0, 10, 0},   {1, 10, 1},  {2, 10, 2},   {5, 10, 0}, {-2, 10, 0},  // outside -1..2: none
      {1, 300, 0},  {2, 300, 0}, {-1, 300, 0}, {1, -1, 0},               // no shadow colour: none
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.shadowMode << " " << c.shadowColor);
    ObjTextFormat format{};
    format.size = 24;
    format.shadowMode = c.shadowMode;
    format.shadowColor = c.shadowColor;
    int w = 0;
    int h = 0;
    textDrawings.clear();
    LayoutObjTextWith(format, "A", nullptr, 0, 0, &w, &h);
    ASSERT_EQ(textDrawings.size(), 1u);
    EXPECT_EQ(textDrawings[0].shadowMode, c.drawnAs);
    EXPECT_EQ(textDrawings[0].forceQuality, 1);
    EXPECT_EQ(textDrawings[0].split, 0);
  }

  // In pixels: shadow colour 300 with shadow mode 1 draws as no shadow at all.
  const auto drawn = [](int shadowMode, int shadowColor) {
    ObjTextFormat format{};
    format.size = 24;
    format.color = 1;
    format.shadowMode = shadowMode;
    format.shadowColor = shadowColor;
    int w = 0;
    int h = 0;
    LayoutObjTextWith(format, "\x8A\xBF", nullptr, 0, 0, &w, &h);
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * h, 0);
    LayoutObjTextWith(format, "\x8A\xBF", pixels.data(), w, h, &w, &h);
    return pixels;
  };
  EXPECT_EQ(drawn(1, 300), drawn(0, 2));
  EXPECT_NE(drawn(1, 2), drawn(0, 2));
}

TEST_F(ObjTextTest, TextsGoThroughTheSavesPackedAreas) {
  ObjSetText(1, 0, "first");
  ObjSetText(4, 0, "\x8A\xBF\x8E\x9A");
  ObjSetText(2, 1, "back");
  std::vector<uint8_t> front(5640, 0xEE);
  std::vector<uint8_t> back(5640, 0xEE);
  PackObjTexts(0, front.data(), 5000);
  PackObjTexts(1, back.data(), 5000);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(front.data()), 16),
            std::string("\0first\0\0\0\x8A\xBF\x8E\x9A\0\0\0", 16));
  EXPECT_EQ(front[4999], 0);
  EXPECT_EQ(front[5000], 0xEE);  // the limit is kept

  ClearAllObjs(1);
  UnpackObjTexts(0, front.data(), 5000);
  UnpackObjTexts(1, back.data(), 5000);
  EXPECT_STREQ(Work(1).text.text.As<char>(), "first");
  EXPECT_STREQ(Work(4).text.text.As<char>(), "\x8A\xBF\x8E\x9A");
  EXPECT_STREQ(Work(2, 1).text.text.As<char>(), "back");
  EXPECT_EQ(Work(0).text.text.data, nullptr);
  EXPECT_EQ(Work(2).text.text.data, nullptr);

  // A hostile area: no NUL anywhere, or a lead byte as the last byte before the limit. Nothing
  // is read past the limit and no text is left unterminated.
  std::vector<uint8_t> hostile(5000, 'x');
  UnpackObjTexts(0, hostile.data(), 5000);
  for (int i = 0; i < kCount; ++i) EXPECT_EQ(Work(i).text.text.data, nullptr);
  std::vector<uint8_t> cut(5000, 0);
  std::memcpy(cut.data(), "ok\0", 3);
  std::memset(cut.data() + 3, 'y', 4996);
  cut[4999] = 0x82;
  UnpackObjTexts(0, cut.data(), 5000);
  EXPECT_STREQ(Work(0).text.text.As<char>(), "ok");
  EXPECT_EQ(Work(1).text.text.data, nullptr);
}

}  // namespace
}  // namespace sf
