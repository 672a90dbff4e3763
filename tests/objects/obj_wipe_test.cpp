/*
 * Exercises the hand-over of objects from the back side (side 1) to the front (side 0): which
 * front objects FlipObjSides replaces, what stays behind on the back, and who owns the memory
 * blocks and image references afterwards. PrepareObjWaipCopy runs before a flip, because it fills
 * empty backs that the flip then brings forward. The remaining cases query the same records
 * without flipping: whether a transition would change anything, whether a space-key object shows,
 * and which records changed between two calls. Object settings, keep modes and watch counts are
 * globals shared by the cases, so the fixture resets them.
 */
#include "objects/obj_wipe.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/memory.h"
#include "base/str_block.h"
#include "base/system_save_record.h"
#include "config/gameexe_config.h"
#include "graphics/g00_fs.h"
#include "graphics/redraw_map.h"
#include "objects/obj_effects.h"
#include "objects/obj_hooks.h"
#include "objects/obj_loading.h"
#include "objects/obj_test_fixture.h"
#include "objects/obj_waits.h"
#include "support/image_writers.h"

namespace sf {
namespace {

// Returned by the wipeObjectLevel hook; -1 means that no transition level is set.
int WipeLevel = -1;

class ObjWipeTest : public test::ObjTest {
 protected:
  void SetUp() override {
    ObjTest::SetUp();
    WipeLevel = -1;
    // The hook reads the variable at each call, so a test can change the level later without
    // installing it again.
    ObjEngine.wipeObjectLevel = [] { return WipeLevel; };
    SystemSave.shownSwitches[0] = SystemSave.shownSwitches[1] = SystemSave.shownSwitches[2] = 1;
    // With level 0 for each object, a transition level of 11 reaches them all unless a test raises
    // one.
    for (auto& settings : Gameexe.tables.objectSettings) settings.level = 0;
    const std::vector<uint32_t> pixels(4, 0xFF102030u);
    folder_.AddFile("G00/a.g00", test::G00Type0File(2, 2, pixels));
  }
  void TearDown() override {
    // Keep modes, settings and watch counts outlive the fixture object, so a value left here would
    // leak into the next test.
    for (int i = 0; i < kCount; ++i) ObjKeepMode[i] = 0;
    for (auto& settings : Gameexe.tables.objectSettings) settings = {};
    FreeObjWatchSnapshots();
    ObjWatchCounts = {};
    ObjTest::TearDown();
  }

  // Takes the object first and the side second, the reverse of CreateObjOfType.
  static void Filter(int object, int side) {
    CreateObjOfType(side, object, kObjFilter, 0);
    GetObjRecord(object, side)->params.disp = 1;
  }
};

TEST_F(ObjWipeTest, TheFlipReplacesObjectsByLevelBackAndKeepMode) {
  const struct {
    const char* what;
    int level, back, keep, wipeLevel;
    int frontType;  // after the flip
  } cases[] = {
      {"above the level, no back: kept", 5, 0, 0, 3, kObjFilter},
      {"keep mode 1 flips it to its empty back", 5, 0, 1, 3, kObjNone},
      {"keep mode 2 likewise", 5, 0, 2, 3, kObjNone},
      {"at or below the level: flipped even without a back", 2, 0, 0, 3, kObjNone},
      {"a back side replaces it", 5, 1, 0, 3, kObjText},
      {"no transition level", 0, 0, 0, -1, kObjFilter},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClearAllObjs(1);
    Gameexe.tables.objectSettings[1].level = c.level;
    Filter(1, 0);
    // The back gets a text while the front is a filter, so the type alone tells which of them is
    // in front after the flip.
    if (c.back) CreateObjOfType(1, 1, kObjText, 0);
    ObjKeepMode[1] = c.keep;
    WipeLevel = c.wipeLevel;
    FlipObjSides();
    EXPECT_EQ(Rec(1).type, c.frontType);
    EXPECT_EQ(Rec(1, 1).type, kObjNone);
    // A flipped object's keep mode falls back to 0, as the rows with 1 and 2 show; in the rows
    // where the filter stays it was 0 from the start.
    EXPECT_EQ(ObjKeepMode[1], c.frontType == kObjFilter ? c.keep : 0);
  }
}

TEST_F(ObjWipeTest, WithoutInitModTheBackKeepsItsParametersForTheNextObject) {
  WipeLevel = 11;
  for (int initMod : {0, 1}) {
    SCOPED_TRACE(initMod);
    Gameexe.tables.objectSettings[2].initMod = initMod;
    Filter(2, 1);
    Rec(2, 1).params.posX = 40;
    Rec(2, 1).params.tr = 90;
    FlipObjSides();
    EXPECT_EQ(Rec(2).params.posX, 40);
    EXPECT_EQ(Rec(2, 1).type, kObjNone);
    // The back's type is cleared either way. With initMod 0 its 40 and 90 remain for the next
    // object created there; with 1 they return to the defaults 0 and 255.
    EXPECT_EQ(Rec(2, 1).params.posX, initMod ? 0 : 40);
    EXPECT_EQ(Rec(2, 1).params.tr, initMod ? 255 : 90);
    ClearAllObjs(1);
  }
}

TEST_F(ObjWipeTest, TheFlipHandsOverEveryBlockAndReference) {
  WipeLevel = 11;
  const auto liveBlocks = [] { return MemReadStats().liveCount; };
  LoadObjFile(0, 0, 0, "a", -1, nullptr, nullptr, 0);
  // Both sides load the same file and so share one slot, each holding a reference of its own.
  LoadObjFile(0, 1, 0, "a", -1, nullptr, nullptr, 0);
  const int slot = Work(0, 1).imageSlot;
  ASSERT_GE(slot, 0);
  CreateObjOfType(1, 1, kObjText, 0);
  StrDupToBlock(Work(1, 1).text.text, "abc", "objmoji06");
  CreateObjOfType(1, 3, kObjParent, 0);
  MemAlloc(Work(3, 1).children.block, 2 * static_cast<int>(sizeof(ObjChildRecord)), "CHILD");
  Work(3, 1).children.count = 2;
  for (int c = 0; c < 2; ++c) {
    ObjChildRecord& child = ObjChildren(Work(3, 1).children)[c];
    // Slot 0 is a real slot, so a child without image or animation must hold -1 here.
    child.imageSlot = child.ganSlot = -1;
  }
  CreateObjOfType(0, 3, kObjParent, 0);  // a parent on the front asks for a whole redraw
  // Emptied first, so that the one entry found after the flip comes from the flip itself.
  DropRedrawList();
  // Counted once everything is set up: an equal count afterwards shows that the blocks moved
  // across, neither copied nor leaked.
  const int blocks = liveBlocks();
  FlipObjSides();
  EXPECT_EQ(RedrawRectList.count, 1);
  DropRedrawList();
  EXPECT_EQ(liveBlocks(), blocks);
  EXPECT_EQ(G00FsTable[slot].refCount, 1);  // the front's own reference was dropped
  EXPECT_EQ(Work(0).imageSlot, slot);
  EXPECT_STREQ(Work(1).text.text.As<const char>(), "abc");
  // The back gives up its handle, leaving the front as the block's only owner; with two owners it
  // would be released twice.
  EXPECT_EQ(Work(1, 1).text.text.handle, 0);
  EXPECT_EQ(Work(3).children.count, 2);
  EXPECT_EQ(Work(3, 1).children.count, 0);
  ClearAllObjs(1);
  EXPECT_EQ(G00FsTable[slot].refCount, 0);
}

TEST_F(ObjWipeTest, AWaipCopyObjectSurvivesTheTransition) {
  WipeLevel = 11;
  LoadObjFile(4, 0, 0, "a", -1, nullptr, nullptr, 0);
  Rec(4).waipCopy = 1;
  Rec(4).params.posX = 33;
  Filter(5, 0);
  Rec(5).waipCopy = 1;
  ObjKeepMode[5] = 1;  // kept otherwise: not copied
  Filter(6, 0);
  Rec(6).waipCopy = 1;
  CreateObjOfType(1, 6, kObjText, 0);  // a back side of its own: not copied
  // Must precede the flip: object 4 has an empty back and level 0 against 11, so without the copy
  // the flip would remove it, as happens to object 5.
  PrepareObjWaipCopy();
  EXPECT_EQ(Rec(4, 1).type, kObjImage);
  EXPECT_EQ(Rec(5, 1).type, kObjNone);
  FlipObjSides();
  EXPECT_EQ(Rec(4).type, kObjImage);
  EXPECT_EQ(Rec(4).params.posX, 33);
  EXPECT_EQ(Rec(5).type, kObjNone);
  EXPECT_EQ(Rec(6).type, kObjText);
}

// A front object counts when its level is at or below the transition's: level 4 does not count
// against 3 but does against 4. A back side or a keep mode counts even at level -1.
TEST_F(ObjWipeTest, TheChangeTestFindsWhatATransitionWouldChange) {
  Gameexe.tables.objectSettings[1].level = 4;
  const struct {
    const char* what;
    int front, back, keep, level, changes;
  } cases[] = {
      {"nothing", 0, 0, 0, 11, 0},
      {"a back side", 0, 1, 0, -1, 1},
      {"a front above the level", 1, 0, 0, 3, 0},
      {"a front at the level", 1, 0, 0, 4, 1},
      {"a kept front", 1, 0, 1, -1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClearAllObjs(1);
    if (c.front) Filter(1, 0);
    if (c.back) Filter(1, 1);
    ObjKeepMode[1] = c.keep;
    EXPECT_EQ(CheckObjWipeChange(c.level), c.changes);
  }
}

TEST_F(ObjWipeTest, SpaceKeyObjectsCountWhileTheyShow) {
  Gameexe.tables.objectSettings[2].spaceKey = 1;
  Filter(3, 0);  // shown, but not one that hides with the windows
  EXPECT_EQ(IsObjSpaceKeyShown(), 0);
  Filter(2, 0);
  EXPECT_EQ(IsObjSpaceKeyShown(), 1);
  Rec(2).params.disp = 0;
  EXPECT_EQ(IsObjSpaceKeyShown(), 0);
  // The object's own disp is 0 here, so only the running effect makes it count.
  SetDispEffect(&Rec(2).effects.disp, 0, 500, 0, 0, 0, 0, 0, 0, 0, 0, 1000, 0, 1000, 0, 0, 0);
  EXPECT_EQ(IsObjSpaceKeyShown(), 1);  // fading out
  Gameexe.tables.objectSettings[2].weatherOnOff = 1;
  SystemSave.shownSwitches[0] = 0;  // the player switched it off
  EXPECT_EQ(IsObjSpaceKeyShown(), 0);
}

TEST_F(ObjWipeTest, TheWatchCountsRecordsThatChanged) {
  Filter(1, 1);
  // The call with 0 comes before the changes and the call with 1 after them; a record that differs
  // between the two is counted. This first pair has no change in between and must count nothing.
  WatchObjChanges(0);
  WatchObjChanges(1);
  EXPECT_EQ(ObjWatchCounts.objects[1][1], 0u);
  WatchObjChanges(0);
  Rec(1, 1).params.posY = 5;
  WatchObjChanges(1);
  EXPECT_EQ(ObjWatchCounts.objects[1][1], 1u);
  EXPECT_EQ(ObjWatchCounts.objects[1][0], 0u);
  EXPECT_EQ(ObjWatchCounts.objects[0][1], 0u);
  // The children of the watched parent.
  CreateObjOfType(0, 4, kObjParent, 0);
  MemAlloc(Work(4).children.block, 3 * static_cast<int>(sizeof(ObjChildRecord)), "CHILD");
  Work(4).children.count = 3;
  for (int c = 0; c < 3; ++c) ObjChildren(Work(4).children)[c].imageSlot = -1;
  for (int c = 0; c < 3; ++c) ObjChildren(Work(4).children)[c].ganSlot = -1;
  // Names the parent whose children are watched, object 4 on the front; returning 1 reports that
  // there is one.
  ObjEngine.watchedChildParent = [](int* object, int* side) {
    *object = 4;
    *side = 0;
    return 1;
  };
  WatchObjChildChanges(0);
  ObjChildren(Work(4).children)[2].record.params.posX = 9;
  WatchObjChildChanges(1);
  // The first index is the child: only child 2 was moved between the two calls.
  EXPECT_EQ(ObjWatchCounts.children[2][0], 1u);
  EXPECT_EQ(ObjWatchCounts.children[1][0], 0u);
}

}  // namespace
}  // namespace sf
