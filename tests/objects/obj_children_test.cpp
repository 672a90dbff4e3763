/*
 * Checks the life of child objects: loading, sharing, replacing, animating, copying and clearing
 * them, and the error boxes for bad requests. A parent is loaded first and then given a child
 * table, and most tests follow the reference counts of the image and GAN slots to prove that each
 * load is matched by one release. The file names, types and slots in a child's record show which
 * path a load took. Error reporting runs on global state that setup and teardown reset, and it
 * works only in debug mode.
 */
#include "objects/children/obj_children.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/debug_mode.h"
#include "base/file_error_box.h"
#include "base/pack_archive.h"
#include "base/sjis_string.h"
#include "base/str_block.h"
#include "graphics/file_set.h"
#include "objects/children/obj_child_anime.h"
#include "objects/obj_loading.h"
#include "objects/obj_test_fixture.h"
#include "platform/headless/headless.h"
#include "support/file_set_writer.h"
#include "support/gan_writer.h"
#include "support/image_writers.h"

namespace sf {
namespace {

// "子供オブジェクトエラー", "まだ子供が作成されていません", "子供のバッファ番号が異常です。" and
// "親オブジェクトに画像が読み込まれていません。"
const std::string kCaption =
    "\x8Eq\x8B\x9F\x83I\x83u\x83W\x83"
    "F\x83N\x83g\x83G\x83\x89\x81[";
// The expected texts are written as Shift-JIS bytes because the recorded boxes are compared in
// that encoding.
const std::string kNotCreated =
    "\x82\xDC\x82\xBE\x8Eq\x8B\x9F\x82\xAA\x8D\xEC\x90\xAC\x82\xB3\x82\xEA\x82\xC4\x82\xA2\x82\xDC"
    "\x82\xB9\x82\xF1";
// The literal is split before the letter b because a hex escape takes in every hex digit that
// follows, so the letter would otherwise become part of the escape.
const std::string kBadChild =
    "\x8Eq\x8B\x9F\x82\xCC\x83o\x83"
    "b\x83t\x83@\x94\xD4\x8D\x86\x82\xAA\x88\xD9\x8F\xED\x82\xC5\x82\xB7\x81"
    "B";
const std::string kNoParentImage =
    "\x90"
    "e\x83I\x83u\x83W\x83"
    "F\x83N\x83g\x82\xC9\x89\xE6\x91\x9C\x82\xAA\x93\xC7\x82\xDD\x8D\x9E\x82\xDC\x82\xEA\x82\xC4"
    "\x82\xA2\x82\xDC\x82\xB9\x82\xF1\x81"
    "B";

class ObjChildrenTest : public test::ObjFileTest {
 protected:
  void SetUp() override {
    ObjFileTest::SetUp();
    ObjChildReports = kObjChildReportsAtStart;
    for (const char* name : {"pa", "a", "b"}) AddImage(name);
    // The name b exists both as an ANM and as an image, which lets a test show which of the two a
    // child picks.
    folder_.AddFile("ANM/b.anm", std::string("ANM32"));
    folder_.AddFile("GAN/g.gan", test::GanBuilder()
                                     .Header("pa", 1)
                                     .Set(2)
                                     .Frame({{30100, 0}, {30103, 50}})
                                     .Frame({{30100, 1}, {30103, 50}})
                                     .Build());
  }
  void TearDown() override {
    ObjChildReports = kObjChildReportsAtStart;
    ObjFileTest::TearDown();
  }

  // A parent showing "pa" (with the GAN when given) with n children.
  void MakeParent(int parent, int n, const char* gan = nullptr, int side = 0) {
    LoadObjFile(parent, side, kObjParent, "pa", -1, gan, nullptr, 0);
    SetObjChildCount(parent, side, n);
  }
  // The reference points into the child table, so it must not be used after the table is freed or
  // replaced.
  static ObjChildRecord& Child(int parent, int child, int side = 0) {
    return ObjChildren(Work(parent, side).children)[child];
  }
  // The index is not checked, so the slot has to be a real one and not -1.
  static int Refs(int slot) { return G00FsTable[slot].refCount; }
  static int GanRefs(int slot) { return GanFsTable[slot].refCount; }
  static const std::vector<platform::headless::RecordedMessageBox>& Boxes() {
    return platform::headless::MessageBoxes();
  }
};

TEST_F(ObjChildrenTest, ErrorsAreReportedThreeTimesAndNeverTwiceInARow) {
  DebugModeFlag = 1;
  MakeParent(1, 3);
  Child(1, 0).record.params.posX = 9;
  // No table: the box names the creation command and nothing changes.
  ClearObjChild(2, 0, 0, 1);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].captionSjis, kCaption);
  EXPECT_NE(Boxes()[0].textSjis.find(kNotCreated), std::string::npos);
  // The same pair again right after: nothing.
  ClearObjChild(2, 0, 0, 1);
  EXPECT_EQ(Boxes().size(), 1u);
  // A range outside the children of a parent that has them reports child 0: it shows nothing
  // but uses up a report.
  int c1 = 4;
  int c2 = 1;
  // The bounds are put in order in the caller's variables even though the call fails: 4 and 1 come
  // back as 1 and 4. Child 4 is past the last child, 2, hence the null result.
  EXPECT_EQ(GetObjChildRange(1, 0, &c1, &c2), nullptr);
  EXPECT_EQ(c1, 1);
  EXPECT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(ObjChildReports.errorCount, 2);
  // This is the third counted error, the last one that may show a box. The text also gives the
  // valid child numbers, 0 to 2.
  ResetObjChildParams(1, 0, 7);
  ASSERT_EQ(Boxes().size(), 2u);
  EXPECT_NE(Boxes()[1].textSjis.find(kBadChild), std::string::npos);
  EXPECT_NE(Boxes()[1].textSjis.find("( 0 \x81` 2 )"), std::string::npos);
  // The fourth error of the run shows nothing.
  ClearObjChild(-1, 0, 0, 1);
  EXPECT_EQ(Boxes().size(), 2u);
  // The value set at the start is still there, so none of the refused calls touched the valid
  // child.
  EXPECT_EQ(Child(1, 0).record.params.posX, 9);

  // Outside debug mode nothing is shown or counted.
  ObjChildReports = kObjChildReportsAtStart;
  // The count was reset first, so the silence that follows comes from debug mode being off and not
  // from the limit of three.
  DebugModeFlag = 0;
  ClearObjChild(2, 0, 0, 1);
  EXPECT_EQ(Boxes().size(), 2u);
  EXPECT_EQ(ObjChildReports.errorCount, 0);
}

TEST_F(ObjChildrenTest, AnEmptyNameSharesTheParentsImageAndGan) {
  MakeParent(1, 2, "g");
  const int image = Work(1).imageSlot;
  const int gan = Work(1).ganSlot;
  ASSERT_GE(image, 0);
  ASSERT_GE(gan, 0);
  for (int requested : {kObjNone, kObjNumber}) {
    // Child 0 asks for no type and becomes an image, while child 1 asks for a number and stays
    // one. The requested type is kept apart from the resulting type.
    LoadObjChildFile(1, 0, requested == kObjNone ? 0 : 1, requested, "", -1, nullptr, nullptr);
  }
  EXPECT_EQ(Child(1, 0).record.type, kObjImage);
  EXPECT_EQ(Child(1, 0).record.requestedType, kObjNone);
  EXPECT_EQ(Child(1, 1).record.type, kObjNumber);
  EXPECT_EQ(Child(1, 0).imageSlot, image);
  EXPECT_EQ(Child(1, 0).ganSlot, gan);
  EXPECT_STREQ(Child(1, 0).record.fileName, "pa");
  EXPECT_STREQ(Child(1, 0).record.ganFileName, "g");
  // One reference belongs to the parent and one to each of the two children. Sharing a slot still
  // takes a reference per user, so each can release on its own.
  EXPECT_EQ(Refs(image), 3);
  EXPECT_EQ(GanRefs(gan), 3);
  // Freeing the children gives back only theirs.
  SetObjChildCount(1, 0, 0);
  EXPECT_EQ(Refs(image), 1);
  EXPECT_EQ(GanRefs(gan), 1);
  EXPECT_EQ(Work(1).imageSlot, image);
}

TEST_F(ObjChildrenTest, AParentFollowingASetHasNoImageToShare) {
  DebugModeFlag = 1;
  LoadSets({{"PSET", 0, 0, 0, {"pa", "a"}}});
  // The parent gets its image through a file set and has no file name of its own, so an empty
  // child name has nothing to refer to.
  LoadObjFile(1, 0, kObjParent, "", -1, nullptr, "pset", 0);
  ASSERT_EQ(Work(1).fileSetIndex, 0);
  SetObjChildCount(1, 0, 5);
  // Each load fails for a different child, so none is dropped as a repeat of the one before.
  // Children 0, 1 and 2 use up the three boxes, which is why the last box names 002.
  for (int i = 0; i < 5; ++i) LoadObjChildFile(1, 0, i, 0, "", -1, nullptr, nullptr);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Child(1, i).record.type, kObjNone) << i;
  ASSERT_EQ(Boxes().size(), 3u);
  EXPECT_EQ(Boxes()[2].captionSjis, kCaption);
  // Searching backwards from position 0 can match only at the start, so this tests that the box
  // text begins with the message.
  EXPECT_EQ(Boxes()[2].textSjis.rfind(kNoParentImage, 0), 0u);
  EXPECT_NE(Boxes()[2].textSjis.find("002"), std::string::npos);
}

TEST_F(ObjChildrenTest, ChildrenLoadImagesOnly) {
  MakeParent(1, 3);
  // The folder and the extension are dropped before the name is stored, leaving a.
  LoadObjChildFile(1, 0, 0, 0, "dir\\a.g00", 5, nullptr, nullptr);
  EXPECT_EQ(Child(1, 0).record.type, kObjImage);
  EXPECT_STREQ(Child(1, 0).record.fileName, "a");
  EXPECT_EQ(Child(1, 0).record.toneCurve, 5);
  // "b" is an ANM before it is a g00 for objects; a child takes the g00.
  LoadObjChildFile(1, 0, 1, 0, "b", -1, nullptr, nullptr);
  EXPECT_EQ(Child(1, 1).record.type, kObjImage);
  EXPECT_EQ(Child(1, 1).imageSlot, Slot("b"));
  // A missing file leaves the child cleared; a missing GAN as well.
  LoadObjChildFile(1, 0, 0, 0, "nothing", -1, nullptr, nullptr);
  EXPECT_EQ(Child(1, 0).record.type, kObjNone);
  EXPECT_EQ(Child(1, 0).imageSlot, -1);
  // The image exists, but the missing GAN makes the whole load fail. The child's earlier image b
  // is released as well, and since nobody else used it, its slot is gone.
  LoadObjChildFile(1, 0, 1, 0, "a", -1, "nogan", nullptr);
  EXPECT_EQ(Child(1, 1).record.type, kObjNone);
  EXPECT_EQ(Slot("b"), -1);
  // Reloading the same file keeps its slot and holds one reference on it and its GAN.
  LoadObjChildFile(1, 0, 2, 0, "a", -1, "g", nullptr);
  const int slot = Child(1, 2).imageSlot;
  ASSERT_EQ(slot, Slot("a"));
  G00FsTable[slot].failed = 7;  // a mark that only a fresh slot would lose
  LoadObjChildFile(1, 0, 2, 0, "a", -1, "g", nullptr);
  EXPECT_EQ(Child(1, 2).imageSlot, slot);
  EXPECT_EQ(G00FsTable[slot].failed, 7);
  G00FsTable[slot].failed = 0;
  // A reload that kept the old reference as well as the new one would show 2 here.
  EXPECT_EQ(Refs(slot), 1);
  EXPECT_EQ(GanRefs(Child(1, 2).ganSlot), 1);
}

TEST_F(ObjChildrenTest, AFileSetEntryOfNoFileWaitsForTheSelector) {
  // Entry 0 stands for no file, and entries 1 and 2 name the same image, so moving the selector
  // covers loading, keeping and releasing.
  LoadSets({{"SET", 0, 0, 0, {"?", "a", "a"}}});
  MakeParent(1, 2);
  // The child takes its type and remembers the set at once, although the selected entry gives it
  // no image yet.
  LoadObjChildFile(1, 0, 0, 0, "", -1, nullptr, "set");
  LoadObjChildFile(1, 0, 1, kObjNumber, "", -1, nullptr, "set");
  EXPECT_EQ(Child(1, 0).record.type, kObjImage);
  EXPECT_EQ(Child(1, 1).record.type, kObjNumber);
  EXPECT_EQ(Child(1, 0).imageSlot, -1);
  EXPECT_EQ(Child(1, 0).fileSetIndex, 0);
  EXPECT_STREQ(Child(1, 0).record.fileSetName, "set");
  // The selector has not moved, so stepping leaves the child without an image.
  StepObjChildFileSet(&Child(1, 0));
  EXPECT_EQ(Child(1, 0).imageSlot, -1);
  setSelector = 1;
  StepObjChildFileSet(&Child(1, 0));
  const int slot = Child(1, 0).imageSlot;
  EXPECT_EQ(slot, Slot("a"));
  EXPECT_STREQ(Child(1, 0).record.fileName, "a");
  // Another entry naming the same file keeps its slot.
  setSelector = 2;
  StepObjChildFileSet(&Child(1, 0));
  EXPECT_EQ(Child(1, 0).imageSlot, slot);
  EXPECT_EQ(Refs(slot), 1);
  // Going back to the entry without a file releases the image but keeps the type and the link to
  // the set, so a later selector change could load again.
  setSelector = 0;
  StepObjChildFileSet(&Child(1, 0));
  EXPECT_EQ(Child(1, 0).imageSlot, -1);
  EXPECT_EQ(Child(1, 0).record.type, kObjImage);
  EXPECT_EQ(Slot("a"), -1);
  // Once the sets are freed the stored index points at nothing, and the next step drops it to -1.
  FileSetFree();
  StepObjChildFileSet(&Child(1, 0));
  EXPECT_EQ(Child(1, 0).fileSetIndex, -1);
}

TEST_F(ObjChildrenTest, ReplacingKeepsParametersAndGanAndLeavesFileLessKindsAlone) {
  MakeParent(1, 4);
  LoadObjChildFile(1, 0, 0, 0, "a", -1, "g", nullptr);
  const int gan = Child(1, 0).ganSlot;
  Child(1, 0).record.params.posX = 40;
  Child(1, 0).record.motions[0].length = 100;
  ReplaceObjChildFile(1, 0, 0, "b", 3);
  // The slot is looked up by name and tone curve together, so b with curve 3 has to be asked for
  // with that curve.
  EXPECT_EQ(Child(1, 0).imageSlot, Slot("b", 3));
  EXPECT_EQ(Slot("a"), -1);
  EXPECT_EQ(Child(1, 0).record.toneCurve, 3);
  EXPECT_EQ(Child(1, 0).ganSlot, gan);
  // The GAN is carried over without being counted twice.
  EXPECT_EQ(GanRefs(gan), 1);
  EXPECT_STREQ(Child(1, 0).record.ganFileName, "g");
  EXPECT_EQ(Child(1, 0).record.params.posX, 40);
  EXPECT_EQ(Child(1, 0).record.motions[0].length, 100);

  CreateObjChildOfType(1, 0, 1, kObjFilter);
  CreateObjChildOfType(1, 0, 2, kObjText);
  // The type is written directly, because the loop only needs a child of this kind, not a real
  // thumbnail.
  Child(1, 3).record.type = kObjThumbnail;
  for (int c = 1; c <= 3; ++c) {
    const int type = Child(1, c).record.type;
    ReplaceObjChildFile(1, 0, c, "a", -1);
    EXPECT_EQ(Child(1, c).record.type, type);
    EXPECT_EQ(Child(1, c).imageSlot, -1);
  }
  // The refused replacements must not leave the image loaded with no child using it.
  EXPECT_EQ(Slot("a"), -1);
}

TEST_F(ObjChildrenTest, TheParentsInitModDecidesWhatAClearKeeps) {
  MakeParent(1, 1);
  for (int initMod : {0, 1}) {
    SCOPED_TRACE(initMod);
    // The setting is read from the parent's object number, not from anything in the child.
    Gameexe.tables.objectSettings[1].initMod = initMod;
    // The clear at the end of each pass removes the image, so it has to be loaded again for the
    // next one.
    LoadObjChildFile(1, 0, 0, 0, "a", -1, nullptr, nullptr);
    ObjectRecord& r = Child(1, 0).record;
    r.params.posX = 33;
    r.anime.animeMode = kAnimeLoop;
    r.numberFormat.numValue = 8;
    r.effects.wave[1].length = 10;
    r.button.btnNo = 4;
    ClearObjChild(1, 0, 0, 0);
    EXPECT_EQ(r.type, kObjNone);
    EXPECT_EQ(Slot("a"), -1);
    // With 0 the position, animation mode and number value survive the clear, and with 1 they
    // return to their defaults. The type, image, effects and button number are reset in both
    // cases.
    EXPECT_EQ(r.params.posX, initMod ? 0 : 33);
    EXPECT_EQ(r.anime.animeMode, initMod ? kAnimeNone : kAnimeLoop);
    EXPECT_EQ(r.numberFormat.numValue, initMod ? 0 : 8);
    EXPECT_EQ(r.effects.wave[1].length, 0);
    EXPECT_EQ(r.button.btnNo, -1);
  }
}

TEST_F(ObjChildrenTest, StartingAnAnimationMakesAnyChildAShownImage) {
  MakeParent(1, 3);
  CreateObjChildOfType(1, 0, 0, kObjFilter);
  CreateObjChildOfType(1, 0, 1, kObjText);
  LoadObjChildFile(1, 0, 2, 0, "a", -1, "g", nullptr);
  // A pending display effect is planted to show that starting an animation cancels it.
  Child(1, 0).record.effects.disp.length = 300;
  for (int c = 0; c < 3; ++c) {
    // Children 0 and 1 have no image file, and their types are changed to image all the same.
    ObjChildStartAnime(1, 0, c, kAnimeOneShot, 50, 0, 0, 0, -1, 0);
    EXPECT_EQ(Child(1, c).record.type, kObjImage) << c;
    EXPECT_EQ(Child(1, c).record.params.disp, 1) << c;
    EXPECT_EQ(Child(1, c).record.anime.animeMode, kAnimeOneShot) << c;
  }
  EXPECT_EQ(Child(1, 0).record.effects.disp.length, 0);
  EXPECT_EQ(ObjChildCheckAnime(1, 0, 2), 1);
  EXPECT_EQ(ObjChildCheckAnimeAll(1, 0), 1);

  // Stop: 0..3 stay, any other mode becomes owner control, never "stopped".
  const struct {
    int mode;
    int after;
  } stops[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 3}, {5, 3}, {9, 3}, {10, 3}};
  for (const auto& s : stops) {
    Child(1, 2).record.anime.animeMode = s.mode;
    ObjChildStopAnime(1, 0, 2);
    EXPECT_EQ(Child(1, 2).record.anime.animeMode, s.after) << s.mode;
  }
  ObjChildStopAnimeAll(1, 0);
  EXPECT_EQ(ObjChildCheckAnimeAll(1, 0), 0);

  // End twice is once; a rewind in between lets it end again.
  Child(1, 2).dispPrev.changeCount = Child(1, 2).disp.changeCount;
  ObjChildEndAnime(1, 0, 2);
  ObjChildEndAnime(1, 0, 2);
  EXPECT_EQ(Child(1, 2).record.anime.ended, 1);
  AnimClock = 700;
  ObjChildRewindAnimeAll(1, 0);
  EXPECT_EQ(Child(1, 2).record.anime.ended, 0);
  EXPECT_EQ(Child(1, 2).record.anime.startTime, 700);
  EXPECT_NE(Child(1, 2).disp.changeCount, Child(1, 2).dispPrev.changeCount);
}

TEST_F(ObjChildrenTest, AGanAnimationIsSavedOnceAndRestoredWithItsFrame) {
  MakeParent(1, 2);
  LoadObjChildFile(1, 0, 0, 0, "a", -1, "g", nullptr);
  LoadObjChildFile(1, 0, 1, 0, "a", -1, nullptr, nullptr);
  ObjChildStartAnime(1, 0, 0, kAnimeLoop, 0, 0, 1, 0, -1, 0);
  ObjectRecord& r = Child(1, 0).record;
  // These values are planted by hand in place of a played frame, so that the restored ones can be
  // told apart from the defaults.
  r.params.patNo = 6;
  r.ganPosX = 12;
  r.ganTr = 99;
  ObjChildSaveGanAnimeAll(1, 0);
  EXPECT_EQ(r.anime.savedGanMode, kAnimeLoop);
  EXPECT_EQ(r.savedGanFrame.pattern, 6);
  EXPECT_EQ(Child(1, 1).record.anime.savedGanMode, -1);  // no GAN
  // The mode and pattern are changed before the second save. If that save took effect, the later
  // restore would bring back owner control and pattern 1 instead of the loop and pattern 6.
  r.anime.animeMode = kAnimeOwnerControl;
  r.params.patNo = 1;
  ObjChildSaveGanAnime(1, 0, 0);  // a saved animation is never overwritten
  EXPECT_EQ(r.anime.savedGanMode, kAnimeLoop);
  // The live frame values are overwritten so that 12 and 99 can only come from the saved frame.
  r.ganPosX = 0;
  r.ganTr = 255;
  ObjChildRestoreGanAnime(1, 0, 0);
  EXPECT_EQ(r.anime.animeMode, kAnimeLoop);
  EXPECT_EQ(r.params.patNo, 6);
  EXPECT_EQ(r.ganPosX, 12);
  EXPECT_EQ(r.ganTr, 99);
  EXPECT_EQ(r.anime.savedGanMode, -1);
  // Restoring uses up the saved state: the mode returns to -1 and the saved frame to its default
  // alpha of 255.
  EXPECT_EQ(r.savedGanFrame.alpha, 255);
  ObjChildRestoreGanAnime(1, 0, 0);  // nothing saved: nothing changes
  EXPECT_EQ(r.params.patNo, 6);
}

TEST_F(ObjChildrenTest, CopiesCarryFilesTextsAndParameters) {
  MakeParent(1, 3, "g");
  LoadObjChildFile(1, 0, 0, 0, "a", 2, "g", nullptr);
  CreateObjChildOfType(1, 0, 1, kObjText);
  StrDupToBlock(Child(1, 1).text.text, "words", "objmoji09");
  LoadObjChildFile(1, 0, 2, 0, "", -1, nullptr, nullptr);
  Child(1, 0).record.params.posX = 21;
  Child(1, 0).record.motions[2].length = 80;
  Child(1, 1).record.button.btnNo = 7;
  const int a = Slot("a", 2);
  const int pa = Slot("pa");
  const int gan = Work(1).ganSlot;

  // The parent copied to the back brings its children.
  CopyObj(1, 1, 1, 0, 0);
  ASSERT_EQ(Work(1, 1).children.count, 3);
  const ObjChildRecord& c0 = Child(1, 0, 1);
  EXPECT_EQ(c0.record.type, kObjImage);
  EXPECT_EQ(c0.imageSlot, a);
  EXPECT_EQ(c0.record.toneCurve, 2);
  EXPECT_EQ(c0.ganSlot, gan);
  EXPECT_EQ(c0.record.params.posX, 21);
  EXPECT_EQ(c0.record.motions[2].length, 80);
  EXPECT_EQ(Child(1, 1, 1).record.type, kObjText);
  EXPECT_EQ(Child(1, 1, 1).record.button.btnNo, 7);
  // The text has to be a block of its own. With a shared handle, freeing one child would leave the
  // other pointing at freed memory.
  ASSERT_NE(Child(1, 1, 1).text.text.handle, Child(1, 1).text.text.handle);
  EXPECT_STREQ(Child(1, 1, 1).text.text.As<const char>(), "words");
  EXPECT_EQ(Child(1, 2, 1).imageSlot, pa);
  // Child 0 holds the image on each side.
  EXPECT_EQ(Refs(a), 2);
  EXPECT_EQ(Refs(pa), 4);      // both parents and both sharing children
  EXPECT_EQ(GanRefs(gan), 6);  // both parents, children 0 and 2 on each side

  // One child onto another, and onto itself.
  CopyObjChild(1, 0, 2, 1, 0, 1);
  EXPECT_EQ(Child(1, 2).record.type, kObjText);
  EXPECT_STREQ(Child(1, 2).text.text.As<const char>(), "words");
  // Source and destination are the same child. Releasing the destination before reading the source
  // would lose the image here, and the text in the same test on child 1.
  CopyObjChild(1, 0, 0, 1, 0, 0);
  EXPECT_EQ(Child(1, 0).imageSlot, a);
  EXPECT_EQ(Child(1, 0).record.params.posX, 21);
  CopyObjChild(1, 0, 1, 1, 0, 1);
  EXPECT_STREQ(Child(1, 1).text.text.As<const char>(), "words");
  // A missing source or destination does nothing and reports nothing.
  DebugModeFlag = 1;
  CopyObjChild(1, 0, 0, 2, 0, 0);
  CopyObjChild(1, 0, 9, 1, 0, 0);
  EXPECT_EQ(Child(1, 0).imageSlot, a);
  // Debug mode is on at this point, so an empty list means the copy really reported nothing.
  EXPECT_TRUE(Boxes().empty());

  // Both sides hold references, so both have to be cleared before the slots can be free. Any copy
  // above that took one reference too many would leave a slot in use.
  ClearObj(1, 1, 1);
  ClearObj(1, 0, 1);
  EXPECT_EQ(Slot("a", 2), -1);
  EXPECT_EQ(Slot("pa"), -1);
  EXPECT_EQ(GanFsCountUsed(), 0);
}

}  // namespace
}  // namespace sf
