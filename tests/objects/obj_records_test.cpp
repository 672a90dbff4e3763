/*
 * Checks how object records and their run-time work parts are initialised, cleared, repaired after
 * a load and queried. Each object has a front side (0) and a back side (1). A record is plain data
 * inside the live save-state block, while the matching work part holds slot numbers and memory
 * blocks that a clear must give back. Tests write straight into both, make one call, then read
 * back fields, G00 reference counts or the redraw list. That state is global, so the shared
 * fixture initialises it before each test and releases it afterwards.
 */
#include "objects/obj_records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/clocks.h"
#include "config/gameexe_config.h"
#include "graphics/g00_fs.h"
#include "graphics/gan_files.h"
#include "graphics/redraw_map.h"
#include "interpreter/saves/save_state_block.h"
#include "objects/btn_objects.h"
#include "objects/obj_test_fixture.h"
#include "objects/obj_waits.h"
#include "support/image_writers.h"

namespace sf {
namespace {

class ObjRecordsTest : public test::ObjTest {
 protected:
  // Takes a list of exactly one rectangle as the whole-screen request, so the list must have been
  // emptied before the call under test.
  static bool FullRedrawRequested() { return RedrawRectList.count == 1; }

  // An image object holding one reference on the G00 slot of name.
  int LoadImage(int object, int side, const char* name) {
    // Each load of the same name adds a reference to one shared slot, so two objects loaded with
    // "pic" leave its refCount at 2.
    const int slot = G00FsLoad(name, -1, 0, 1, 0, 0, 0);
    ObjectRecord* record = GetObjRecord(object, side);
    record->type = record->requestedType = kObjImage;
    std::strcpy(record->fileName, name);
    // From here the work part owns the reference. ClearObj gives it back, so callers need not free
    // the slot themselves.
    GetObjWork(object, side)->imageSlot = slot;
    return slot;
  }

  void AddImageFile(const char* name) {
    const std::vector<uint32_t> pixels(4, 0xFF102030u);
    folder_.AddFile(std::string("G00/") + name + ".g00", test::G00Type0File(2, 2, pixels));
  }
};

TEST_F(ObjRecordsTest, TheSavedRegionsKeepTheirPlaceInTheBlock) {
  EXPECT_EQ(offsetof(SaveStateBlock, objectRecords), 173296u);
  // The regions are adjacent: 512 objects x 2 sides x 1616 bytes is 1654784, and 173296 + 1654784
  // = 1828080, the offset of objKeepMode. Changing the record size therefore shifts what follows
  // it in the block.
  EXPECT_EQ(sizeof(SaveStateBlock::objectRecords), 512u * 2u * 1616u);
  EXPECT_EQ(offsetof(SaveStateBlock, objKeepMode), 1828080u);
  EXPECT_EQ(offsetof(SaveStateBlock, btnObjGroup), 1841408u);
  // The short names must alias the live block rather than copy it, or a save would miss changes
  // made through them.
  EXPECT_EQ(&ObjRecords[3][1], &LiveStateBlock.objectRecords[3][1]);
  EXPECT_EQ(&LiveBtnObjGroup, &LiveStateBlock.btnObjGroup);
}

TEST_F(ObjRecordsTest, InitialisedRecordsHoldTheirDefaults) {
  const ObjectRecord& r = *GetObjRecord(5, 1);
  EXPECT_EQ(r.type, kObjNone);
  EXPECT_EQ(r.toneCurve, -1);
  EXPECT_EQ(r.params.tr, 255);
  EXPECT_EQ(r.params.scaleX, 1000);
  EXPECT_EQ(r.params.dispArea[2], -1);
  EXPECT_EQ(r.params.dispRect[0], kDispRectNone);
  EXPECT_EQ(r.params.mmx, 1);
  EXPECT_EQ(r.params.repTr[7], 255);
  // Right and bottom are inclusive: 639 and 479 are the last pixels of the fixture's 640 x 480
  // screen.
  EXPECT_EQ(r.filterRect[2], 639);
  EXPECT_EQ(r.filterRect[3], 479);
  EXPECT_EQ(r.textFormat.size, 16);
  EXPECT_EQ(r.textFormat.shadowColor, 255);
  EXPECT_EQ(r.numberFormat.numSignAdjacent, 1);
  EXPECT_EQ(r.weatherParams[1], 128);
  EXPECT_EQ(r.weatherParams[19], 8000);
  EXPECT_EQ(r.weatherParams[29], 70);
  EXPECT_EQ(r.anime.restartRequest, 1);
  EXPECT_EQ(r.anime.savedGanMode, -1);
  EXPECT_EQ(r.savedGanFrame.alpha, 255);
  EXPECT_EQ(r.button.act, -1);
  EXPECT_EQ(GetObjWork(5, 1)->imageSlot, -1);
  EXPECT_EQ(GetObjWork(5, 1)->bustParts.prevPattern[2], -1);
}

TEST_F(ObjRecordsTest, NumbersOutsideTheObjectsReachNothing) {
  EXPECT_EQ(GetObjRecord(-1, 0), nullptr);
  EXPECT_EQ(GetObjRecord(kCount, 0), nullptr);
  EXPECT_EQ(GetObjWork(0, 2), nullptr);
  // Storage exists past the configured count of 8, so index 8 can be written directly, yet the
  // functions must refuse it. The weather type makes a wrongly accepted clear visible, as it would
  // request a full redraw.
  ObjRecords[kCount][0].params.posX = 77;
  ObjRecords[kCount][0].type = kObjWeather;
  ClearObj(kCount, 0, 1);
  ClearObj(-1, 0, 1);
  ResetObjParams(kCount, 0);
  ResetObjRepParams(-1, 0);
  EXPECT_EQ(ObjRecords[kCount][0].params.posX, 77);
  EXPECT_FALSE(FullRedrawRequested());
  // This record lies outside the objects the fixture handles, so the test empties it itself to
  // keep later tests unaffected.
  ObjRecords[kCount][0] = {};
}

// The clear rule: InitMod, the caller's full flag and the keep mode decide whether the
// parameters survive; the file, effects, motions and button always go.
TEST_F(ObjRecordsTest, ClearKeepsParametersOnlyWhenNothingAsksForAFullReset) {
  struct Case {
    int initMod, full, keepMode;
    bool kept;
  };
  // All 12 combinations are listed. Parameters survive in just two of them: InitMod 0 and full 0
  // with keep mode 0 or 1.
  const Case cases[] = {
      {0, 0, 0, true},  {0, 0, 1, true},  {0, 0, 2, false}, {0, 1, 0, false},
      {0, 1, 1, false}, {0, 1, 2, false}, {1, 0, 0, false}, {1, 0, 1, false},
      {1, 0, 2, false}, {1, 1, 0, false}, {1, 1, 1, false}, {1, 1, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "InitMod " << c.initMod << " full " << c.full << " keep " << c.keepMode);
    Gameexe.tables.objectSettings[3].initMod = c.initMod;
    ObjKeepMode[3] = c.keepMode;
    // Every field checked below is set again on each pass, because the previous clear may have
    // reset it.
    ObjectRecord& r = *GetObjRecord(3, 0);
    r.type = kObjFilter;
    r.params.posX = 40;
    r.params.tr = 100;
    r.params.scaleY = 1500;
    r.anime.savedGanMode = 5;
    r.anime.ganPart = 3;
    r.textFormat.size = 30;
    r.effects.wave[2].length = 400;
    r.motions[7].length = 300;
    r.button.btnNo = 9;
    r.ganTr = 7;
    ClearObj(3, 0, c.full);
    EXPECT_EQ(r.type, kObjNone);
    EXPECT_EQ(r.params.posX, c.kept ? 40 : 0);
    EXPECT_EQ(r.params.tr, c.kept ? 100 : 255);
    EXPECT_EQ(r.params.scaleY, c.kept ? 1500 : 1000);
    EXPECT_EQ(r.anime.ganPart, c.kept ? 3 : -1);
    EXPECT_EQ(r.textFormat.size, c.kept ? 30 : 16);
    // Not all of anime follows the rule: ganPart may survive, while savedGanMode in the same
    // struct goes back to -1 in every case.
    EXPECT_EQ(r.anime.savedGanMode, -1);
    EXPECT_EQ(r.effects.wave[2].length, 0);
    EXPECT_EQ(r.motions[7].length, 0);
    EXPECT_EQ(r.button.btnNo, -1);
    EXPECT_EQ(r.ganTr, 255);
  }
}

TEST_F(ObjRecordsTest, ClearingWeatherOrParentAsksForAWholeScreenRedraw) {
  for (int type = kObjNone; type <= kObjThumbnail; ++type) {
    SCOPED_TRACE(type);
    // Without this, the request left by the weather pass would still be there for the types after
    // it.
    DropRedrawList();
    GetObjRecord(2, 1)->type = type;
    ClearObj(2, 1, 0);
    EXPECT_EQ(FullRedrawRequested(), type == kObjWeather || type == kObjParent);
  }
}

TEST_F(ObjRecordsTest, ObjectsSharingAnImageKeepItUntilTheLastClear) {
  AddImageFile("pic");
  const int slot = LoadImage(1, 0, "pic");
  ASSERT_GE(slot, 0);
  EXPECT_EQ(LoadImage(4, 1, "pic"), slot);
  EXPECT_EQ(G00FsTable[slot].refCount, 2);
  ClearObj(1, 0, 0);
  EXPECT_EQ(G00FsTable[slot].refCount, 1);
  EXPECT_NE(G00FsTable[slot].image.block.handle, 0u);
  // With the slot forgotten, clearing object 1 again, as the teardown does, cannot take away the
  // reference object 4 still holds.
  EXPECT_EQ(GetObjWork(1, 0)->imageSlot, -1);
  ClearObj(4, 1, 0);
  EXPECT_EQ(G00FsTable[slot].refCount, 0);
}

TEST_F(ObjRecordsTest, AnAnmObjectReleasesNoG00SlotAndStrangeSlotsAreIgnored) {
  AddImageFile("pic");
  const int slot = LoadImage(0, 0, "pic");
  ASSERT_EQ(slot, 0);
  // Type 2 holds an ANM cache slot under the same number: the G00 slot is not its own.
  GetObjRecord(2, 0)->type = kObjAnm;
  GetObjWork(2, 0)->imageSlot = slot;
  ClearObj(2, 0, 1);
  EXPECT_EQ(G00FsTable[slot].refCount, 1);
  // -1 is the normal empty mark, so -5 checks that other negative numbers are ignored as well as
  // ones that are too large.
  for (int bad : {512, 9999, -5}) {
    ObjectWork& w = *GetObjWork(3, 0);
    GetObjRecord(3, 0)->type = kObjBustShot;
    w.imageSlot = bad;
    w.ganSlot = bad;
    std::fill_n(w.bustPartImages, 3, bad);
    ClearObj(3, 0, 1);
  }
  EXPECT_EQ(G00FsTable[slot].refCount, 1);
}

TEST_F(ObjRecordsTest, TypeResetKeepsShadowModeAndTheTextCounter) {
  ObjectRecord& r = *GetObjRecord(0, 0);
  // Values follow field order: the first, 12, is changeCount and the last, 2, is shadowMode. Those
  // two must survive the reset; the checked fields between them return to defaults.
  r.textFormat = {12, 40, 3, 4, 20, 7, 9, 2};
  r.numberFormat = {5, 5, 5, 5, 5, 5};
  r.weatherParams[14] = 50;
  r.repPatNo = 6;
  r.winBgColour = 1;
  r.filterRect[0] = 9;
  ResetObjTypeParams(&r);
  EXPECT_EQ(r.textFormat.changeCount, 12);
  EXPECT_EQ(r.textFormat.shadowMode, 2);
  EXPECT_EQ(r.textFormat.size, 16);
  EXPECT_EQ(r.textFormat.color, 0);
  EXPECT_EQ(r.textFormat.shadowColor, 255);
  EXPECT_EQ(r.numberFormat.numSignAdjacent, 1);
  EXPECT_EQ(r.numberFormat.numValue, 0);
  EXPECT_EQ(r.weatherParams[14], 3000);
  EXPECT_EQ(r.repPatNo, 0);
  EXPECT_EQ(r.winBgColour, 0);
  EXPECT_EQ(r.filterRect[0], 0);
}

TEST_F(ObjRecordsTest, FreeingAParentReleasesItsChildrensImages) {
  AddImageFile("pic");
  // Object 0 keeps its own reference, so freeing the parent should take the count from 2 to 1.
  const int slot = LoadImage(0, 0, "pic");
  ObjectWork& parent = *GetObjWork(6, 0);
  GetObjRecord(6, 0)->type = kObjParent;
  MemAlloc(parent.children.block, 2 * sizeof(ObjChildRecord), "CHILD");
  parent.children.count = 2;
  ObjChildRecord* children = ObjChildren(parent.children);
  children[0].imageSlot = G00FsLoad("pic", -1, 0, 1, 0, 0, 0);
  // Empty slots need an explicit -1, since 0 is a valid slot number and would be released as if
  // the child held it.
  children[0].ganSlot = -1;
  children[1].imageSlot = -1;
  children[1].ganSlot = -1;
  children[1].record.button.btnNo = 33;
  MemAlloc(children[1].text.text, 4, "objmoji06");
  EXPECT_EQ(G00FsTable[slot].refCount, 2);
  EXPECT_EQ(GetObjBtnNo(6, 1), 33);
  // The second argument is a child index. With two children, 2 is one past the end and gives -1.
  EXPECT_EQ(GetObjBtnNo(6, 2), -1);
  ClearObj(6, 0, 0);
  EXPECT_EQ(G00FsTable[slot].refCount, 1);
  EXPECT_EQ(parent.children.count, 0);
  EXPECT_EQ(parent.children.block.handle, 0u);
  EXPECT_EQ(GetObjBtnNo(6, 1), -1);
}

TEST_F(ObjRecordsTest, ButtonNumbersComeFromTheFrontSide) {
  GetObjRecord(3, 0)->button.btnNo = 4;
  GetObjRecord(3, 1)->button.btnNo = 8;
  // Child -1 asks for the object's own button; the back side's 8 is ignored.
  EXPECT_EQ(GetObjBtnNo(3, -1), 4);
  EXPECT_EQ(GetObjBtnNo(3, 0), -1);  // no child table
  EXPECT_EQ(GetObjBtnNo(-1, -1), -1);
  EXPECT_EQ(GetObjBtnNo(kCount, -1), -1);
}

TEST_F(ObjRecordsTest, RangesAreOrderedAndMustLieInsideTheObjects) {
  int a = 7, b = 3, n = 0;
  EXPECT_EQ(OrderObjRange(&a, &b, &n), 1);
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 7);
  // The count includes both ends: 7 - 3 + 1 = 5.
  EXPECT_EQ(n, 5);
  a = -1, b = 3;
  EXPECT_EQ(OrderObjRange(&a, &b, &n), 0);
  a = 2, b = kCount;
  EXPECT_EQ(OrderObjRange(&a, &b, &n), 0);
}

TEST_F(ObjRecordsTest, SavePointGateNamesTheFirstParentOrThumbnail) {
  EXPECT_EQ(CheckObjChildOrThumb(), 0);
  GetObjRecord(2, 1)->type = kObjThumbnail;
  GetObjRecord(5, 0)->type = kObjParent;
  // The result is the kind found, 1 for a parent and 2 for a thumbnail, not an object number. Back
  // of 2 is met before front of 5, so the search finishes both sides of an object before moving
  // on.
  EXPECT_EQ(CheckObjChildOrThumb(), 2);
  GetObjRecord(1, 1)->type = kObjParent;
  GetObjRecord(1, 1)->saveChild = 1;  // a parent that may be saved does not count
  EXPECT_EQ(CheckObjChildOrThumb(), 2);
  GetObjRecord(2, 0)->type = kObjParent;  // front of 2 comes before its back
  EXPECT_EQ(CheckObjChildOrThumb(), 1);
}

TEST_F(ObjRecordsTest, AnimationClocksRestartNow) {
  AnimClock = 12345;
  ResetObjAnimeStartTimes();
  EXPECT_EQ(GetObjRecord(0, 0)->anime.startTime, 12345);
  EXPECT_EQ(GetObjRecord(kCount - 1, 1)->anime.startTime, 12345);
  AnimClock = 0;
}

TEST_F(ObjRecordsTest, AHostileLoadedBlockIsRepaired) {
  ObjectRecord& r = *GetObjRecord(2, 1);
  std::memset(r.fileName, 'A', sizeof r.fileName);
  // A double-byte character across the last usable byte is dropped whole.
  std::memset(r.ganFileName, 'B', sizeof r.ganFileName);
  // The lead byte sits at index 34 and its trail byte at 35, where the terminator must go. Keeping
  // 34 alone would leave half a character, so the length becomes 34, not 35.
  r.ganFileName[34] = '\x82';
  r.ganFileName[35] = '\xa0';
  std::strcpy(r.fileSetName, "\x82\xa0set");
  // A lead byte in the field's last byte, with no terminator after it.
  ObjectRecord& back = *GetObjRecord(2, 0);
  std::memset(back.fileName, 'C', sizeof back.fileName);
  back.fileName[sizeof back.fileName - 1] = '\x82';
  LiveBtnObjGroup.current = 77;
  LiveBtnObjGroup.groups[4].decided = {9999, 0};
  // Object 2 is valid but child -7 is below -1, and one bad half empties the pair.
  LiveBtnObjGroup.groups[4].hit = {2, -7};
  LiveBtnObjGroup.groups[4].pushed = {kCount - 1, 3};
  // Both records still have type none, so names are repaired whether or not there is an object to
  // reload.
  ReloadAllObjFiles();
  EXPECT_EQ(std::strlen(r.fileName), 35u);
  EXPECT_EQ(std::strlen(r.ganFileName), 34u);
  EXPECT_STREQ(r.fileSetName, "\x82\xa0set");
  EXPECT_EQ(std::strlen(back.fileName), 35u);
  EXPECT_EQ(LiveBtnObjGroup.current, -1);
  EXPECT_EQ(LiveBtnObjGroup.groups[4].decided.object, -1);
  EXPECT_EQ(LiveBtnObjGroup.groups[4].decided.child, -1);
  EXPECT_EQ(LiveBtnObjGroup.groups[4].hit.object, -1);
  EXPECT_EQ(LiveBtnObjGroup.groups[4].pushed.object, kCount - 1);
  EXPECT_EQ(LiveBtnObjGroup.groups[4].pushed.child, 3);
}

TEST_F(ObjRecordsTest, AnimatingFrontObjects) {
  EXPECT_EQ(IsAnyObjAnimating(), 0);
  ObjectRecord& image = *GetObjRecord(1, 0);
  image.type = kObjImage;
  // A loop counts until it has ended, whereas owner-controlled and eye-blink animations do not
  // count even while running.
  const struct {
    int mode, ended, animating;
  } cases[] = {{kAnimeLoop, 0, 1},
               {kAnimeLoop, 1, 0},
               {kAnimeOwnerControl, 0, 0},
               {kAnimeEyeBlink, 0, 0},
               {kAnimeOneShotRelease, 0, 1}};
  for (const auto& c : cases) {
    image.anime.animeMode = c.mode;
    image.anime.ended = c.ended;
    EXPECT_EQ(IsAnyObjAnimating(), c.animating) << c.mode;
  }
  // The image must stop counting first, or it would hide the weather results below.
  image.anime.animeMode = kAnimeNone;
  GetObjRecord(2, 1)->type = kObjWeather;  // the back side does not count
  EXPECT_EQ(IsAnyObjAnimating(), 0);
  GetObjRecord(2, 0)->type = kObjWeather;
  EXPECT_EQ(IsAnyObjAnimating(), 1);
  GetObjRecord(2, 0)->type = kObjNone;
  ObjectWork& parent = *GetObjWork(4, 0);
  GetObjRecord(4, 0)->type = kObjParent;
  MemAlloc(parent.children.block, sizeof(ObjChildRecord), "CHILD");
  parent.children.count = 1;
  ObjChildRecord& child = ObjChildren(parent.children)[0];
  child.imageSlot = child.ganSlot = -1;
  child.record.type = kObjImage;
  child.record.anime.animeMode = kAnimeRepeat;
  // The parent has no animation of its own, so the 1 comes from its child, which shows that the
  // check goes down into child tables.
  EXPECT_EQ(IsAnyObjAnimating(), 1);
}

}  // namespace
}  // namespace sf
