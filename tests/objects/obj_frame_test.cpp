// Objects in composed frames: what the redraw rectangles leave on the screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "base/debug_mode.h"
#include "base/sjis_string.h"
#include "base/str_block.h"
#include "base/system_save_record.h"
#include "graphics/image_banks.h"
#include "graphics/redraw_map.h"
#include "graphics/screen_zoom.h"
#include "objects/children/obj_child_params.h"
#include "objects/children/obj_children.h"
#include "objects/obj_loading.h"
#include "objects/obj_params.h"
#include "objects/obj_test_fixture.h"
#include "render/render_fixture.h"
#include "render/render_frame.h"
#include "render/screen_filter.h"
#include "support/golden_picture.h"
#include "support/image_writers.h"
#include "text/fonts.h"
#include "text/text_resources.h"

namespace sf {
namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;

class ObjFrameTest : public test::ObjTest {
 protected:
  void SetUp() override {
    ObjTest::SetUp();
    test::SetUpEngineFrameScreen(kWidth, kHeight);
    FullRedrawFlag = 0;
    ImageBankRecord& bank0 = ImageBank[0];
    for (int y = 0; y < bank0.height; ++y) {
      for (int x = 0; x < bank0.width; ++x) {
        bank0.Pixels()[y * bank0.width + x] = 0xFF000000u | static_cast<uint32_t>(x) << 16 |
                                              static_cast<uint32_t>(y * 2) << 8 | 0x30u;
      }
    }
    // 12 x 10 with a gradient, so overlaps and edges show in the picture.
    std::vector<uint32_t> pixels;
    for (int y = 0; y < 10; ++y) {
      for (int x = 0; x < 12; ++x) {
        pixels.push_back(0x80000000u | static_cast<uint32_t>(x * 20) << 16 |
                         static_cast<uint32_t>(y * 25) << 8 | 0x40u);
      }
    }
    folder_.AddFile("G00/half.g00", test::G00Type0File(12, 10, pixels));
    // 16 x 16 with source alpha: an opaque core, a half-transparent ring, clear corners.
    std::vector<uint32_t> palette;
    for (uint32_t a : {0u, 128u, 255u}) {
      for (uint32_t x = 0; x < 16; ++x)
        palette.push_back(a << 24 | x * 16 << 16 | a / 2 << 8 | 0x60u);
    }
    std::vector<uint8_t> indices;
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        const int d = (x - 8) * (x - 8) + (y - 8) * (y - 8);
        indices.push_back(static_cast<uint8_t>((d < 25 ? 2 : d < 64 ? 1 : 0) * 16 + x));
      }
    }
    folder_.AddFile("G00/sprite.g00", test::G00Type1File(16, 16, palette, indices));
  }
  void TearDown() override {
    test::TearDownEngineFrameScreen();
    for (auto& settings : Gameexe.tables.objectSettings) settings = ObjectSettings{};
    ObjTest::TearDown();
    Gameexe.early.screenWidth = 640;
    Gameexe.early.screenHeight = 480;
  }

  static void Frame() {
    RenderFrame();
    LastPresentedBuffer = PresentedBuffer;
  }
  static std::vector<uint32_t> Screen() {
    const auto* p = reinterpret_cast<const uint32_t*>(PresentedBuffer);
    return {p, p + kWidth * kHeight};
  }
  static void Shown(int object, int x, int y, int level) {
    LoadObjFile(object, 0, 0, "half", -1, nullptr, nullptr, 0);
    Gameexe.tables.objectSettings[object].level = level;
    ObjectRecord& r = Rec(object);
    r.params.posX = x;
    r.params.posY = y;
    r.params.disp = 1;
  }
  // A text object with a colour change at size 24 with a shadow at (8, textY) over an image object
  // at (30, spriteY), and with `filter` a tone filter (110,40)-(150,90) beside them, drawn and
  // compared with the golden picture `golden`.
  static void ExpectTextOverImage(int spriteY, int textY, bool filter, const char* golden) {
    InitFonts();
    StrCopy(FontSettings.face, kGothicFace, kFontFaceSize);
    ObjEngine.expandText = [](const char* text, MemBlock* out) {
      StrDupToBlock(*out, text, "FORMAT_STR");
      return 1;
    };
    Gameexe.tables.colorTable[1] = {{255, 255, 255}, 255};
    Gameexe.tables.colorTable[2] = {{255, 96, 32}, 255};
    Gameexe.tables.colorTable[3] = {{0, 0, 80}, 255};
    LoadObjFile(0, 0, 0, "sprite", -1, nullptr, nullptr, 0);
    Rec(0).params.posX = 30;
    Rec(0).params.posY = spriteY;
    Rec(0).params.disp = 1;
    CreateObjOfType(0, 1, kObjText, 0);
    ObjSetText(1, 0, "Ab#C2\x8A\xBF\x8E\x9A");  // Ab, then 漢字 in colour 2
    ObjSetTextStyle(1, 0, 24, 0, 0, 0, 1, 3, 1);
    Gameexe.tables.objectSettings[1].level = 1;
    Rec(1).params.posX = 8;
    Rec(1).params.posY = textY;
    Rec(1).params.disp = 1;
    if (filter) {
      CreateObjOfType(0, 2, kObjFilter, 0);
      ObjectRecord& tone = Rec(2);
      tone.filterRect[0] = 110;
      tone.filterRect[1] = 40;
      tone.filterRect[2] = 150;
      tone.filterRect[3] = 90;
      tone.params.palB = 90;
      tone.params.disp = 1;
    }
    FullRedrawFlag = 1;
    Frame();
    EXPECT_TRUE(test::MatchesGoldenPicture(golden, Screen().data(), kWidth, kHeight));
    ClearAllObjs(1);
    ReleaseFonts();
    FontSettings = FontSettingsRecord{};
    Gameexe.tables.colorTable = DefaultColorTable();
  }
};

TEST_F(ObjFrameTest, APartlyRedrawnFrameEqualsAWholeRecomposition) {
  Shown(0, 10, 10, 0);
  Shown(1, 16, 14, 1);  // overlaps object 0 and, after its move, object 2
  Shown(2, 40, 20, 2);
  Rec(2).params.tr = 128;
  FullRedrawFlag = 1;
  Frame();
  Frame();
  const std::vector<uint32_t> before = Screen();
  Rec(1).params.posX = 36;
  Rec(1).params.posY = 18;
  Frame();
  const std::vector<uint32_t> partly = Screen();
  ASSERT_NE(partly, before);
  FullRedrawFlag = 1;
  Frame();
  EXPECT_EQ(partly, Screen());
  // The old place of the moved object shows what lies under it again.
  Rec(1).params.disp = 0;
  Frame();
  const std::vector<uint32_t> hidden = Screen();
  FullRedrawFlag = 1;
  Frame();
  EXPECT_EQ(hidden, Screen());
  // A cleared object is erased, and its record, left empty for some frames, shows the next
  // object loaded into it.
  ClearObj(2, 0, 1);
  Frame();
  const std::vector<uint32_t> cleared = Screen();
  ASSERT_NE(cleared, hidden);
  FullRedrawFlag = 1;
  Frame();
  EXPECT_EQ(cleared, Screen());
  Frame();
  Frame();
  Shown(2, 60, 30, 2);
  Frame();
  const std::vector<uint32_t> reloaded = Screen();
  ASSERT_NE(reloaded, cleared);
  FullRedrawFlag = 1;
  Frame();
  EXPECT_EQ(reloaded, Screen());
}

// An object the frames had no use for takes, at its first use, the work the frames leave in an
// empty object they step; both are passed by as settled.
TEST_F(ObjFrameTest, AnUnusedObjectsWorkIsWhatTheFramesLeaveInAnEmptyOne) {
  for (int side : {0, 1}) {
    EXPECT_TRUE(ObjSettledEmpty(3, side)) << side;
    Work(3, side);
  }
  Frame();
  Frame();
  for (int side : {0, 1}) {
    EXPECT_TRUE(ObjSettledEmpty(3, side)) << side;
    EXPECT_TRUE(ObjSettledEmpty(4, side)) << side;
    EXPECT_EQ(0, std::memcmp(ReadObjWork(3, side), ReadObjWork(4, side), sizeof(ObjectWork)))
        << side;
  }
}

// The frames pass a settled empty record by without reading it; a record taken for writing is
// read again by the next frame, even when its work is not.
TEST_F(ObjFrameTest, ARecordTakenForWritingIsSteppedByTheNextFrame) {
  Frame();
  ASSERT_TRUE(ObjSettledEmpty(3, 0));
  const std::vector<uint32_t> before = Screen();
  ObjectRecord& r = Rec(3);
  r.type = kObjFilter;
  r.filterRect[0] = r.filterRect[1] = 0;
  r.filterRect[2] = r.filterRect[3] = 40;
  r.params.palR = 100;
  r.params.disp = 1;
  FullRedrawFlag = 1;
  Frame();
  EXPECT_NE(Screen(), before);
}

// Each look of an image or filter object once, over a patterned background.
TEST_F(ObjFrameTest, ImagesAndFiltersInEachLook) {
  Gameexe.tables.objectMax = 16;
  InitObjSide(0);
  InitObjSide(1);
  const auto sprite = [](int object, int x, int y, int level) -> ObjParamBlock& {
    LoadObjFile(object, 0, 0, "sprite", -1, nullptr, nullptr, 0);
    Gameexe.tables.objectSettings[object].level = level;
    ObjParamBlock& p = Rec(object).params;
    p.posX = x;
    p.posY = y;
    p.disp = 1;
    return p;
  };
  sprite(0, 4, 4, 0);
  sprite(1, 24, 4, 1).dispMod = 1;
  sprite(2, 44, 4, 2).dispMod = 2;
  sprite(3, 64, 4, 3).tr = 128;
  sprite(4, 84, 4, 0).mono = 255;
  sprite(5, 104, 4, 1).reverse = 255;
  ObjParamBlock& colour = sprite(6, 4, 28, 2);
  colour.colR = 255;
  colour.colRate = 128;
  ObjParamBlock& tone = sprite(7, 24, 28, 3);
  tone.palR = 100;
  tone.palG = -60;
  for (int smooth : {0, 1}) {  // 30 degrees at 1.5 times, rough and smooth
    ObjParamBlock& p = sprite(8 + smooth, 20 + smooth * 40, 64, 0);
    p.rotate = 300;
    p.scaleX = p.scaleY = 1500;
    p.mmx = smooth;
  }
  const auto filter = [](int object, int x1, int y1, int x2, int y2) -> ObjectRecord& {
    CreateObjOfType(0, object, kObjFilter, 0);
    ObjectRecord& r = Rec(object);
    r.filterRect[0] = x1;
    r.filterRect[1] = y1;
    r.filterRect[2] = x2;
    r.filterRect[3] = y2;
    r.params.disp = 1;
    return r;
  };
  ObjectRecord& toned = filter(10, 104, 28, 150, 50);
  toned.params.palB = 90;
  toned.params.palR = -40;
  SystemSave.windowAttr[0] = 0;
  SystemSave.windowAttr[1] = 40;
  SystemSave.windowAttr[2] = 128;
  SystemSave.windowAttr[3] = 160;
  SystemSave.windowAttr[4] = 1;  // the window filter switch: mode 101
  filter(11, 104, 56, 150, 80).winBgColour = 1;
  ObjectRecord& plain = filter(12, 104, 86, 150, 112);
  plain.params.dispMod = 100;
  plain.params.colG = 200;
  plain.params.colRate = 160;
  FullRedrawFlag = 1;
  Frame();
  ASSERT_GE(Work(0).imageSlot, 0);
  EXPECT_TRUE(test::MatchesGoldenPicture("obj_looks", Screen().data(), kWidth, kHeight));
  for (int k = 0; k < 5; ++k) SystemSave.windowAttr[k] = 0;
}

// A parent whose children are cut by its DispArea and by a child's own DispRect, and one number
// in each spacing: the digits' own widths, a fixed 12 and no advance at all.
TEST_F(ObjFrameTest, GoldenChildrenInTheirClipsAndNumbersInEachSpacing) {
  LoadObjFile(0, 0, kObjParent, "half", -1, nullptr, nullptr, 0);
  ObjSetPos(0, 0, 10, 10, 0, 0, 0);
  ObjSetDispArea(0, 0, 8, 8, 60, 50, 0, 0, 0);
  Rec(0).params.disp = 1;
  SetObjChildCount(0, 0, 2);
  for (int child : {0, 1}) {
    LoadObjChildFile(0, 0, child, 0, "sprite", -1, nullptr, nullptr);
    GetObjChild(0, 0, child)->record.params.disp = 1;
  }
  ObjChildSetPos(0, 0, 0, 42, 32, 0, 0, 0);  // reaches past the parent's DispArea
  ObjChildSetPos(0, 0, 1, 4, 20, 0, 0, 0);
  ObjChildSetDispRect(0, 0, 1, 2, 4, 11, 9, 0, 0, 0);  // in the child's own coordinates
  // Digit d is 3 + d % 3 * 2 pixels wide, each in its own colour, so every advance shows.
  std::vector<test::ChipChunkSpec> cells;
  for (uint32_t d = 0; d < 13; ++d) {
    const int w = 3 + static_cast<int>(d % 3) * 2;
    const uint32_t colour = 0xFF000000u | (d * 19 + 40) << 16 | (220 - d * 15) << 8 | d * 9;
    cells.push_back({0, 0, 1, w, 7, std::vector<uint32_t>(static_cast<size_t>(w) * 7, colour)});
  }
  folder_.AddFile("G00/digits.g00", test::G00CellsFile(cells));
  const int spacings[] = {0, 12, 99999};
  for (int k = 0; k < 3; ++k) {
    const int object = 1 + k;
    LoadObjFile(object, 0, kObjNumber, "digits", -1, nullptr, nullptr, 0);
    ObjSetNumber(object, 0, 3015);
    ObjSetNumberStyle(object, 0, 4, 0, 0, 0, spacings[k]);
    ObjSetPos(object, 0, 80, 70 + k * 14, 0, 0, 0);
    Rec(object).params.disp = 1;
  }
  FullRedrawFlag = 1;
  Frame();
  ASSERT_EQ(Rec(1).type, kObjNumber);
  EXPECT_TRUE(test::MatchesGoldenPicture("obj_children_numbers", Screen().data(), kWidth, kHeight));
}

TEST_F(ObjFrameTest, GoldenTextWithAColourChangeOverAnImage) {
  ExpectTextOverImage(46, 30, false, "obj_text_over_image");  // the image half under the text
}

// The same with a tone filter, each of the three reaching across row 64, where the picture is
// composed in two parts: the image down to the first row of the second.
TEST_F(ObjFrameTest, GoldenTextImageAndFilterAcrossRow64) {
  ExpectTextOverImage(49, 44, true, "obj_text_image_filter_row64");
}

}  // namespace
}  // namespace sf
