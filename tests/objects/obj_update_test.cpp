#include "objects/obj_update.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/clocks.h"
#include "base/system_save_record.h"
#include "config/gameexe_config.h"
#include "graphics/g00_fs.h"
#include "graphics/gan_files.h"
#include "graphics/pattern_anime.h"
#include "graphics/redraw_map.h"
#include "objects/obj_display.h"
#include "objects/obj_effects.h"
#include "objects/obj_hooks.h"
#include "objects/obj_loading.h"
#include "objects/obj_params.h"
#include "objects/obj_test_fixture.h"
#include "support/gan_writer.h"
#include "support/image_writers.h"

namespace sf {
namespace {

int BackgroundX = 0;

class ObjUpdateTest : public test::ObjTest {
 protected:
  void SetUp() override {
    ObjTest::SetUp();
    AnimClock = 1000;
    BackgroundX = 0;
    SystemSave.shownSwitches[0] = SystemSave.shownSwitches[1] = SystemSave.shownSwitches[2] = 1;
    const std::vector<uint32_t> pixels(4 * 3, 0xFF102030u);
    folder_.AddFile("G00/a.g00", test::G00Type0File(4, 3, pixels));
    test::GanBuilder gan;
    gan.Header("a", 1).Set(8);
    for (int i = 0; i < 8; ++i) gan.Frame({{30100, 0}, {30101, i}, {30103, 30}});
    folder_.AddFile("GAN/walk.gan", gan.Build());
  }

  // Shown image object 1 running the walk animation in mode; the restart requests take the two
  // frames run here.
  static ObjectRecord& StartWalk(int mode) {
    LoadObjFile(1, 0, 0, "a", -1, "walk", nullptr, 0);
    ObjectRecord& r = Rec(1);
    r.params.disp = 1;
    const ObjAnimeTarget t{
        &r.anime,   &r.params.patNo, r.params.repPosX, r.params.repPosY, r.params.repTr,
        &r.ganPosX, &r.ganPosY,      &r.ganTr,         &r.ganExtra,      &r};
    GanAnimStart(t, kObjImage, Work(1).ganSlot, 0, mode, 0, 0, -1, 0, 0);
    Frame(0);
    Frame(0);
    return r;
  }

  // Advances the clocks by ms and runs the frame's update of the front side.
  static void Frame(int ms) {
    AnimClock += ms;
    AnimClockCompanion = ms;
    UpdateObjSide(0);
  }
};

TEST_F(ObjUpdateTest, AnimationsStepByTheirWaitAndCarryTheRest) {
  ObjectRecord& r = StartWalk(kAnimeLoop);
  const int start = r.anime.ganPattern;
  Frame(100);
  EXPECT_EQ(r.anime.ganPattern, start + 3);
  EXPECT_EQ(r.anime.carryTime, 10);
  EXPECT_EQ(Work(1).disp.x, start + 3);  // the frame's x offset moves the object
  // The freeze switch and the ended flag hold the frame.
  ObjEngine.animationFrozen = [] { return 1; };
  Frame(100);
  EXPECT_EQ(r.anime.ganPattern, start + 3);
  ResetObjHooks();
  r.anime.ended = 1;
  Frame(100);
  EXPECT_EQ(r.anime.ganPattern, start + 3);
  // Mode 1 is never composed and never shown.
  r.anime.animeMode = kAnimeError;
  r.params.posX = 77;
  Frame(16);
  EXPECT_EQ(Work(1).disp.show, 0);
  EXPECT_NE(Work(1).disp.x, 77);
}

TEST_F(ObjUpdateTest, SkippingEndsOneShotsAndAReleasingOneShotClearsItsObject) {
  ObjEngine.textSkip = [] { return 1; };
  Gameexe.program.animeHispeedMode = 0;
  const struct {
    int mode;
    int cleared;
  } cases[] = {{kAnimeOneShot, 0}, {kAnimeOneShotRelease, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    ObjectRecord& r = StartWalk(c.mode);
    Frame(16);  // one frame of skipping runs the whole one shot
    if (c.cleared) {
      EXPECT_EQ(r.type, kObjNone);
    } else {
      EXPECT_EQ(r.anime.ganPattern, 7);
      EXPECT_EQ(r.anime.animeMode, kAnimeOwnerControl);
    }
  }
  // With the fast mode on, skipping leaves the animation to its clock.
  Gameexe.program.animeHispeedMode = 1;
  ObjectRecord& r = StartWalk(kAnimeOneShot);
  Frame(16);
  EXPECT_EQ(r.anime.ganPattern, 0);
}

// A parent over a table of filter children whose records start at their defaults.
ObjChildRecord* AttachFilterChildren(ObjectWork* parent, int count) {
  MemAlloc(parent->children.block, count * static_cast<int>(sizeof(ObjChildRecord)), "CHILD");
  parent->children.count = count;
  ObjChildRecord* c = ObjChildren(parent->children);
  for (int i = 0; i < count; ++i) {
    c[i].imageSlot = c[i].ganSlot = c[i].fileSetIndex = c[i].fileSetEntry = -1;
    ResetObjRecordParams(&c[i].record);
    c[i].record.type = kObjFilter;
    c[i].record.params.disp = 1;
  }
  return c;
}

TEST_F(ObjUpdateTest, ChildrenInheritFromTheirParent) {
  ObjEngine.layerQuakeOffsets = [](int, int32_t* words) {
    for (int k = 0; k < 8; ++k) words[k] = k == 6 ? 5 : 0;
  };
  CreateObjOfType(0, 2, kObjParent, 0);
  ObjectRecord& p = Rec(2);
  p.params.disp = 1;
  p.params.posX = 100;
  p.params.posY = 50;
  p.params.dispMod = 2;
  p.params.mono = 40;
  p.params.tr = 128;
  p.params.quake = 0;
  p.params.mmx = 0;
  p.params.dispArea[0] = 0;
  p.params.dispArea[1] = 0;
  p.params.dispArea[2] = 200;
  p.params.dispArea[3] = 200;
  ObjChildRecord* c = AttachFilterChildren(&Work(2), 3);
  c[0].record.params.posX = 10;
  c[0].record.params.tr = 200;
  c[0].record.params.quake = 1;  // the parent does not shake, so neither does the child
  c[1].record.params.dispMod = 1;
  c[1].record.params.mono = 7;
  c[1].record.params.dispArea[0] = 300;  // wholly outside the parent's clip
  c[1].record.params.dispArea[1] = 0;
  c[1].record.params.dispArea[2] = 400;
  c[1].record.params.dispArea[3] = 100;
  c[2].record.params.mmx = 1;
  Frame(16);
  const DisplayParams& d0 = c[0].disp;
  EXPECT_EQ(d0.x, 110);
  EXPECT_EQ(d0.y, 50);
  EXPECT_EQ(d0.blendMode, 2);
  EXPECT_EQ(d0.grey, 40);
  EXPECT_EQ(d0.alpha, 200 * 128 / 255);
  EXPECT_EQ(d0.clipX2, 200);
  EXPECT_EQ(c[1].disp.blendMode, 1);
  EXPECT_EQ(c[1].disp.grey, 7);
  EXPECT_EQ(c[1].disp.show, 0);
  EXPECT_EQ(c[2].disp.smooth, 0);  // the parent draws rough
  // The parent's hide hides every child.
  p.params.disp = 0;
  Frame(16);
  EXPECT_EQ(d0.show, 0);
}

TEST_F(ObjUpdateTest, ScrollAndQuakeMoveTheObject) {
  ObjEngine.backgroundSlot = [](int, int* x, int* y) {
    *x = BackgroundX;
    *y = 0;
    return 1;
  };
  ObjEngine.layerQuakeOffsets = [](int, int32_t* words) {
    for (int k = 0; k < 8; ++k) words[k] = k == 6 ? 5 : 0;
  };
  BackgroundX = -7;
  const struct {
    int rate, quake, x;
  } cases[] = {{50, 0, 103}, {100, 0, 107}, {0, 0, 100}, {0, 1, 105}, {-50, 0, 97}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rate);
    CreateObjOfType(0, 2, kObjFilter, 0);
    Rec(2).params.posX = 100;
    Rec(2).params.scrollRateX = c.rate;
    Rec(2).params.quake = c.quake;
    Frame(16);
    EXPECT_EQ(Work(2).disp.x, c.x);
  }
}

TEST_F(ObjUpdateTest, ClipsFollowDispAreaAndDispRect) {
  CreateObjOfType(0, 3, kObjFilter, 0);
  ObjectRecord& r = Rec(3);
  r.params.disp = 1;
  r.params.bright = 10;
  r.motions[0] = {1, 1000, 0, 0, 1, 0, kMotionDispArea, 0, {10, 20, -30, -40}};
  Frame(0);
  const DisplayParams& d = Work(3).disp;
  EXPECT_EQ(d.show, 1);
  EXPECT_EQ(d.clipX1, 10);
  EXPECT_EQ(d.clipY1, 20);
  EXPECT_EQ(d.clipX2, 609);
  EXPECT_EQ(d.clipY2, 439);
  r.motions[0] = {};
  const struct {
    const char* what;
    int32_t rect[4];
    int shown;
  } cases[] = {{"inside", {5, 5, 50, 60}, 1},
               {"empty", {50, 5, 40, 60}, 0},
               {"off screen", {700, 0, 800, 10}, 0},
               {"none", {kDispRectNone, kDispRectNone, kDispRectNone, kDispRectNone}, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::copy_n(c.rect, 4, r.params.dispRect);
    Frame(16);
    EXPECT_EQ(d.show, c.shown);
  }
  r.params.posX = 100;
  std::copy_n(cases[0].rect, 4, r.params.dispRect);
  Frame(16);
  EXPECT_EQ(d.clipX1, 105);
  EXPECT_EQ(d.clipX2, 150);
}

TEST_F(ObjUpdateTest, VisibilityRules) {
  // A filter without any effect value is not drawn; one with a value is.
  CreateObjOfType(0, 0, kObjFilter, 0);
  Rec(0).params.disp = 1;
  Frame(16);
  EXPECT_EQ(Work(0).disp.show, 0);
  Rec(0).params.mono = 9;
  Frame(16);
  EXPECT_EQ(Work(0).disp.show, 1);
  // Hide byte, SpaceKey under the put-away state, the player's switches.
  ObjEngine.objectHidden = [](int object) { return object == 0 ? 1 : 0; };
  Frame(16);
  EXPECT_EQ(Work(0).disp.show, 0);
  ResetObjHooks();
  Gameexe.tables.objectSettings[0].spaceKey = 1;
  ObjEngine.windowsPutAway = [] { return 1; };
  Frame(16);
  EXPECT_EQ(Work(0).disp.show, 0);
  ResetObjHooks();
  Gameexe.tables.objectSettings[0].spaceKey = 0;
  Gameexe.tables.objectSettings[0].weatherOnOff = 1;
  SystemSave.shownSwitches[0] = 0;
  Frame(16);
  EXPECT_EQ(Work(0).disp.show, 0);
  Gameexe.tables.objectSettings[0].weatherOnOff = 0;
  // A parent without children goes at its next step.
  CreateObjOfType(0, 5, kObjParent, 0);
  Frame(16);
  EXPECT_EQ(Rec(5).type, kObjNone);
  // A one-shot-release end clears the object.
  CreateObjOfType(0, 6, kObjFilter, 0);
  Rec(6).anime.deleteRequest = 1;
  Frame(16);
  EXPECT_EQ(Rec(6).type, kObjNone);
}

TEST_F(ObjUpdateTest, ButtonsTakeTheLookOfTheirState) {
  Gameexe.init.btnObjAction[3][4].value[2] = 50;  // STATE1 moves right
  Gameexe.init.btnObjAction[3][1].value[3] = 9;   // HIT moves down
  CreateObjOfType(0, 4, kObjFilter, 0);
  ObjectRecord& r = Rec(4);
  r.params.mono = 1;
  r.params.disp = 1;
  r.button = {3, -1, 2, 7, 1, 0};
  LiveBtnObjGroup.groups[2].hit = {4, -1};
  Frame(16);
  EXPECT_EQ(Work(4).disp.x, 50);
  EXPECT_EQ(Work(4).disp.y, 0);
  r.button.state = 0;
  Frame(16);
  EXPECT_EQ(Work(4).disp.x, 0);
  EXPECT_EQ(Work(4).disp.y, 9);
  r.button.gpNo = 12;  // no group: no pairs, the NORMAL look
  Frame(16);
  EXPECT_EQ(Work(4).disp.y, 0);
  r.button = {300, -1, 2, 7, 1, 0};  // no such action: no look at all
  Frame(16);
  EXPECT_EQ(Work(4).disp.x, 0);
  Gameexe.init.btnObjAction[3][4] = {};
  Gameexe.init.btnObjAction[3][1] = {};
}

TEST_F(ObjUpdateTest, HitRectanglesTakeTheTypesExtent) {
  LoadObjFile(1, 0, 0, "a", -1, nullptr, nullptr, 0);
  Rec(1).params.posX = 10;
  Rec(1).params.posY = 20;
  CreateObjOfType(0, 2, kObjFilter, 0);
  Rec(2).filterRect[0] = 1;
  Rec(2).filterRect[1] = 2;
  Rec(2).filterRect[2] = 800;
  Rec(2).filterRect[3] = 30;
  Rec(2).params.dispArea[0] = 0;
  Rec(2).params.dispArea[1] = 0;
  Rec(2).params.dispArea[2] = 100;
  Rec(2).params.dispArea[3] = 100;
  Frame(16);
  EXPECT_EQ(Work(1).hitRect[0], 10);
  EXPECT_EQ(Work(1).hitRect[2], 13);
  EXPECT_EQ(Work(1).hitRect[3], 22);
  EXPECT_EQ(Work(2).hitRect[0], 1);
  EXPECT_EQ(Work(2).hitRect[2], 100);  // clamped into the clip
  EXPECT_EQ(Work(0).hitRect[0], -1);   // no type
}

// A number's extent runs from its first digit's left edge to its last digit's right edge, by the
// digit cells' widths or the fixed spacing, and down to the tallest cell.
TEST_F(ObjUpdateTest, ANumbersHitRectangleCoversItsDigits) {
  std::vector<test::ChipChunkSpec> cells;
  for (int d = 0; d < 13; ++d) {
    const int w = 3 + d % 3 * 2;  // 3, 5, 7, 3, ...
    cells.push_back(
        {0, 0, 1, w, 7, std::vector<uint32_t>(static_cast<size_t>(w) * 7, 0xFF808080u)});
  }
  folder_.AddFile("G00/digits.g00", test::G00CellsFile(cells));
  struct Case {
    int spacing;
    int right;  // 3015: cells 3, 3, 5, 7 pixels wide
  };
  for (const Case c : {Case{0, 17}, Case{12, 42}}) {
    SCOPED_TRACE(c.spacing);
    LoadObjFile(1, 0, kObjNumber, "digits", -1, nullptr, nullptr, 0);
    ObjSetNumber(1, 0, 3015);
    ObjSetNumberStyle(1, 0, 4, 0, 0, 0, c.spacing);
    Rec(1).params.posX = 10;
    Rec(1).params.posY = 20;
    Rec(1).params.disp = 1;
    Frame(16);
    EXPECT_EQ(Work(1).hitRect[0], 10);
    EXPECT_EQ(Work(1).hitRect[1], 20);
    EXPECT_EQ(Work(1).hitRect[2], 10 + c.right);
    EXPECT_EQ(Work(1).hitRect[3], 20 + 6);
    EXPECT_EQ(Work(1).shownRect[2], 10 + c.right);
  }
}

TEST_F(ObjUpdateTest, AHiddenObjectWithARunningShowEffectCountsAsShown) {
  EXPECT_EQ(IsAnyFrontObjShown(), 0);
  CreateObjOfType(0, 3, kObjFilter, 0);
  EXPECT_EQ(IsAnyFrontObjShown(), 0);
  SetDispEffect(&Rec(3).effects.disp, 0, 500, 0, 1, 0, 0, 0, 0, 0, 0, 1000, 0, 1000, 0, 0, 0);
  EXPECT_EQ(IsAnyFrontObjShown(), 1);
  CreateObjOfType(1, 4, kObjFilter, 0);
  GetObjRecord(4, 1)->params.disp = 1;  // the back side does not count
  Rec(3).effects.disp = {};
  EXPECT_EQ(IsAnyFrontObjShown(), 0);
}

}  // namespace
}  // namespace sf
