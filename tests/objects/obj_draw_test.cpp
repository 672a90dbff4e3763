#include "objects/obj_draw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/debug_mode.h"
#include "base/str_block.h"
#include "base/system_save_record.h"
#include "graphics/draw_surface.h"
#include "graphics/g00_fs.h"
#include "graphics/redraw_map.h"
#include "objects/obj_display.h"
#include "objects/obj_loading.h"
#include "objects/obj_params.h"
#include "objects/obj_test_fixture.h"
#include "support/blit_reference.h"
#include "support/image_writers.h"

namespace sf {
namespace {

constexpr uint32_t kBack = 0xFF000000u;
constexpr uint32_t kImage = 0xFF102030u;

class ObjDrawTest : public test::ObjTest {
 protected:
  void SetUp() override {
    ObjTest::SetUp();
    test::EnsureBlendTables();
    const std::vector<uint32_t> pixels(4 * 3, kImage);
    folder_.AddFile("G00/a.g00", test::G00Type0File(4, 3, pixels));
    surface_.assign(64 * 48, kBack);
    DrawSurface = {surface_.data(), 64, 48};
    DrawClip = {0, 0, 63, 47};
  }
  void TearDown() override {
    DrawSurface = {};
    DebugModeFlag = 0;
    for (auto& settings : Gameexe.tables.objectSettings) settings = ObjectSettings{};
    ObjTest::TearDown();
  }

  // One frame of the front side: update, marks, one Level's pass, commit.
  void Frame(int level, int upper, int staying) {
    UpdateObjSide(0);
    MarkObjSideRedraw(0, 0, upper, staying);
    DrawObjSideLevel(0, level, 0, upper, staying, 1);
    SaveObjSideDrawState(0, 0, upper, staying);
  }
  uint32_t At(int x, int y) const { return surface_[y * 64 + x]; }
  void Clear() { std::fill(surface_.begin(), surface_.end(), kBack); }

  std::vector<uint32_t> surface_;
};

TEST_F(ObjDrawTest, ImagesAndWindowColourFiltersAppear) {
  LoadObjFile(1, 0, 0, "a", -1, nullptr, nullptr, 0);
  Rec(1).params.posX = 5;
  Rec(1).params.posY = 6;
  Rec(1).params.disp = 1;
  SystemSave.windowAttr[0] = 10;
  SystemSave.windowAttr[1] = 20;
  SystemSave.windowAttr[2] = 30;
  SystemSave.windowAttr[3] = 255;
  SystemSave.windowAttr[4] = 1;
  CreateObjOfType(0, 2, kObjFilter, 0);
  Rec(2).winBgColour = 1;
  Rec(2).params.disp = 1;
  Rec(2).params.posX = 20;
  Rec(2).params.posY = 20;
  Rec(2).filterRect[2] = 3;
  Rec(2).filterRect[3] = 3;
  Frame(0, 11, 0);
  EXPECT_EQ(At(5, 6), kImage);
  EXPECT_EQ(At(8, 8), kImage);
  EXPECT_EQ(At(4, 6), kBack);
  EXPECT_EQ(At(9, 6), kBack);
  EXPECT_EQ(At(21, 21), 0xFF0A141Eu);
  EXPECT_EQ(At(24, 24), kBack);
  // The commit keeps this frame's descriptor as last frame's.
  EXPECT_EQ(Work(1).dispPrev.x, 5);
  ASSERT_EQ(Work(1).partListPrev.count, 1);
  EXPECT_EQ(Work(1).partListPrev.x1[0], 5);
  EXPECT_EQ(Work(1).partListPrev.x2[0], 8);
  EXPECT_EQ(Work(2).dispPrev.drawnX1, 20);
  EXPECT_EQ(Work(2).dispPrev.drawnX2, 23);
}

// An image whose slot changes between the pass's preparation and its drawing (a turned draw of
// the same image merges its chunks) is still drawn, from the slot as it is then.
TEST_F(ObjDrawTest, AnImageIsDrawnAfterItsSlotChangedInThePass) {
  folder_.AddFile("G00/cells.g00", test::G00PatternsFile(1, 4, 3, kImage));
  LoadObjFile(1, 0, 0, "cells", -1, nullptr, nullptr, 0);
  Rec(1).params.posX = 5;
  Rec(1).params.posY = 6;
  Rec(1).params.disp = 1;
  UpdateObjSide(0);
  MarkObjSideRedraw(0, 0, 11, 0);
  PrepareObjSideDraw(0, 0, 11, 0, 1, 7);
  G00FsMergeChunks(Work(1).imageSlot);
  DrawObjSideLevel(0, 0, 0, 11, 0, 1);
  EndObjSideDraw();
  EXPECT_EQ(At(5, 6), kImage);
  EXPECT_EQ(At(8, 8), kImage);
  EXPECT_EQ(At(9, 8), kBack);
}

// Drawn band by band, an image appears in a DrawClip that meets its area by one row or column
// on any side, and not in one that misses it by one.
TEST_F(ObjDrawTest, ABandMeetingTheImageByOnePixelDrawsIt) {
  LoadObjFile(1, 0, 0, "a", -1, nullptr, nullptr, 0);
  Rec(1).params.posX = 5;  // covers x 5..8, y 6..8
  Rec(1).params.posY = 6;
  Rec(1).params.disp = 1;
  UpdateObjSide(0);
  MarkObjSideRedraw(0, 0, 11, 0);
  PrepareObjSideDraw(0, 0, 11, 0, 1, 7);
  const struct {
    DrawClipRect clip;
    int drawn;
  } cases[] = {
      {{8, 0, 63, 47}, 3}, {{0, 0, 5, 47}, 3}, {{0, 8, 63, 47}, 4}, {{0, 0, 63, 6}, 4},
      {{9, 0, 63, 47}, 0}, {{0, 0, 4, 47}, 0}, {{0, 9, 63, 47}, 0}, {{0, 0, 63, 5}, 0},
  };
  for (const auto& c : cases) {
    Clear();
    DrawClip = c.clip;
    DrawObjSideLevel(0, 0, 0, 11, 0, 1);
    EXPECT_EQ(std::count(surface_.begin(), surface_.end(), kImage), c.drawn)
        << c.clip.x1 << "," << c.clip.y1 << "-" << c.clip.x2 << "," << c.clip.y2;
  }
  EndObjSideDraw();
  DrawClip = {0, 0, 63, 47};
}

TEST_F(ObjDrawTest, PassesSelectTheirObjects) {
  LoadObjFile(1, 0, 0, "a", -1, nullptr, nullptr, 0);
  Rec(1).params.disp = 1;
  Gameexe.tables.objectSettings[1].level = 5;
  // Above the transition level with no back object and keep mode 0: only the staying pass.
  Frame(5, 3, 0);
  EXPECT_EQ(At(0, 0), kBack);
  Frame(5, 3, 1);
  EXPECT_EQ(At(0, 0), kImage);
  Clear();
  ObjKeepMode[1] = 1;  // a kept object flips with the transition
  Frame(5, 3, 0);
  EXPECT_EQ(At(0, 0), kImage);
  Clear();
  Frame(5, 3, 1);
  EXPECT_EQ(At(0, 0), kBack);
  ObjKeepMode[1] = 0;
  // A thumbnail pass leaves out the objects excluded from thumbnails, and only from them.
  Clear();
  UpdateObjSide(0);
  DrawObjSideLevel(0, 5, 0, 11, 0, 0);
  EXPECT_EQ(At(0, 0), kImage);
  Clear();
  Gameexe.tables.objectSettings[1].thumbnailDisp = 0;
  DrawObjSideLevel(0, 5, 0, 11, 0, 0);
  EXPECT_EQ(At(0, 0), kBack);
  DrawObjSideLevel(0, 5, 0, 11, 0, 1);
  EXPECT_EQ(At(0, 0), kImage);
  Clear();
  // The debugger's display level 3 draws nothing.
  DebugModeFlag = 1;
  ObjEngine.debugDisplayLevel = [] { return 3; };
  Frame(5, 11, 0);
  EXPECT_EQ(At(0, 0), kBack);
}

TEST_F(ObjDrawTest, AHiddenButtonStillGetsItsRectangle) {
  LoadObjFile(3, 0, 0, "a", -1, nullptr, nullptr, 0);
  Rec(3).params.posX = 10;
  Rec(3).button.act = 0;
  Frame(0, 11, 0);
  EXPECT_EQ(At(10, 0), kBack);
  ASSERT_EQ(Work(3).partListPrev.count, 1);
  EXPECT_EQ(Work(3).partListPrev.x1[0], 10);
  EXPECT_EQ(Work(3).partListPrev.x2[0], 13);
}

TEST_F(ObjDrawTest, TextsKeepTheirLaidOutSize) {
  CreateObjOfType(0, 2, kObjText, 0);
  ObjTextWork& text = Work(2).text;
  // An image laid out from "x" already, which the update keeps while "x" expands the same.
  ObjSetText(2, 0, "x");
  StrDupToBlock(text.expanded, "x", "ObjectStr");
  ObjEngine.expandText = [](const char* source, MemBlock* out) {
    StrDupToBlock(*out, source, "FORMAT_STR");
    return 1;
  };
  MemAlloc(text.laidOut, 3 * 2 * 4, "ObjectStrMem");
  std::fill_n(text.laidOut.As<uint32_t>(), 6, 0xFF00FF00u);
  text.width = 3;
  text.height = 2;
  Rec(2).params.disp = 1;
  Rec(2).params.posX = 30;
  Rec(2).params.posY = 30;
  Rec(2).params.scaleX = Rec(2).params.scaleY = 2000;
  Frame(0, 11, 0);
  EXPECT_EQ(At(30, 30), 0xFF00FF00u);
  EXPECT_EQ(At(32, 31), 0xFF00FF00u);
  EXPECT_EQ(At(33, 30), kBack);
  EXPECT_EQ(At(30, 32), kBack);
  EXPECT_EQ(Work(2).dispPrev.drawnX2, 32);
}

TEST_F(ObjDrawTest, NumberDigitsAdvanceByTheirSpacing) {
  const int slot = G00FsLoad("a", -1, 0, 1, 0, 0, 0);  // one 4 x 3 cell: the digit 0
  ObjDigits digits{{0, 0, 255}, 3};
  const struct { int spacing, right; } cases[] = {{0, 11}, {12, 27}, {99999, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.spacing);
    ObjNumberFormat format{0, 0, 0, 0, 1, c.spacing};
    int32_t left = 9, right = 0, bottom = 0;
    CalcObjNumberExtent(slot, format, digits, &left, &right, &bottom);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(right, c.right);
    EXPECT_EQ(bottom, 2);
  }
  G00FsRelease(slot);
}

// The redraw cells a frame marked, as "column,row" of the 8 x 8 cells of the 64 x 48 surface.
std::vector<std::string> MarkedCells() {
  std::vector<std::string> cells;
  const uint8_t* map = RedrawMap.cells.As<const uint8_t>();
  for (int row = 0; row < RedrawMap.rows; ++row) {
    for (int column = 0; column < RedrawMap.columns; ++column) {
      if (map[row * RedrawMap.columns + column] != 0) {
        cells.push_back(std::to_string(column) + "," + std::to_string(row));
      }
    }
  }
  return cells;
}

TEST_F(ObjDrawTest, ABustShotRedrawsOnlyThePartWhosePatternChanged) {
  const std::vector<uint32_t> base(16 * 16, kImage);
  folder_.AddFile("G00/base.g00", test::G00Type0File(16, 16, base));
  // A mouth of 4 x 4 at the base's top-left corner; its pattern 1 shows nothing.
  const std::vector<uint32_t> mouth(4 * 4, kImage);
  folder_.AddFile("G00/mouth.g00", test::G00Type0File(4, 4, mouth));
  RedrawMapCreate(64, 48);
  CreateObjOfType(0, 2, kObjFilter, 0);
  ObjectRecord& r = Rec(2);
  ObjectWork& w = Work(2);
  r.type = kObjBustShot;
  r.params.disp = 1;
  r.params.posX = 8;
  w.bustPartImages[0] = G00FsLoad("base", -1, 0, 1, 0, 0, 0);
  w.bustPartImages[2] = G00FsLoad("mouth", -1, 0, 1, 0, 0, 0);
  w.bustParts.pattern[1] = -1;  // no eye
  Frame(0, 11, 0);
  EXPECT_EQ(MarkedCells(), (std::vector<std::string>{"1,0", "2,0", "1,1", "2,1"}));
  RedrawBuildRectList();
  DropRedrawList();
  Frame(0, 11, 0);
  EXPECT_TRUE(MarkedCells().empty());
  for (int pattern : {1, 0}) {  // the old mouth, then the new one, and nothing else
    w.bustParts.pattern[2] = pattern;
    Frame(0, 11, 0);
    EXPECT_EQ(MarkedCells(), (std::vector<std::string>{"1,0"}));
    RedrawBuildRectList();
    DropRedrawList();
  }
  r.params.posY = 8;  // a move redraws every part, old and new place
  Frame(0, 11, 0);
  EXPECT_EQ(MarkedCells().size(), 6u);
  RedrawBuildRectList();
  RedrawMapFree();
}

}  // namespace
}  // namespace sf
