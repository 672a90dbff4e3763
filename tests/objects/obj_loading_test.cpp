/*
 * Runs object loading against small image, ANM, PDT and GAN files written into a test folder, then
 * checks the outcome in two places: the record, which holds type, names and parameters, and the
 * work, which holds the image, GAN and file set slots. Slots are shared and counted, so several
 * tests also look up a name after a replace, clear or copy to see whether its image was let go.
 * The later tests carry loaded objects on into replacing, reloading and copying between side 0 and
 * side 1, the back.
 */
#include "objects/obj_loading.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/debug_mode.h"
#include "base/file_error_box.h"
#include "base/format.h"
#include "base/pack_archive.h"
#include "base/sjis_string.h"
#include "base/str_block.h"
#include "config/gameexe_config.h"
#include "graphics/file_set.h"
#include "graphics/g00_fs.h"
#include "graphics/gan_files.h"
#include "graphics/redraw_map.h"
#include "objects/obj_test_fixture.h"
#include "support/file_set_writer.h"
#include "support/gan_writer.h"
#include "support/image_writers.h"

namespace sf {
namespace {

// The files overlap on purpose: "both" exists as G00 and ANM, "gp" as G00 and PDT, while "anmonly"
// and "ponly" have one form each, so a result shows which kind was tried first.
class ObjLoadingTest : public test::ObjFileTest {
 protected:
  void SetUp() override {
    ObjFileTest::SetUp();
    for (const char* name : {"a", "b", "both", "g", "inner", "gp"}) AddImage(name);
    folder_.AddFile("ANM/both.anm", std::string("ANM32"));
    folder_.AddFile("ANM/anmonly.anm", std::string("ANM32"));
    folder_.AddFile("PDT/gp.pdt", std::string("PDT10"));
    folder_.AddFile("PDT/ponly.pdt", std::string("PDT10"));
    // This GAN names "inner" although an image "g" exists too, so a test can tell the name inside
    // the GAN from the GAN's own file name.
    folder_.AddFile("GAN/g.gan", test::GanBuilder().Header("inner", 1).Set(1).Frame({}).Build());
    folder_.AddFile("GAN/noname.gan", test::GanBuilder().Header("", 1).Set(1).Frame({}).Build());
  }
};

TEST_F(ObjLoadingTest, NamesLoseTheirFolderAndExtension) {
  const struct {
    const char* given;
    // In the \x83\x5C case the second byte equals a backslash but is the trail byte of one
    // Shift-JIS character, so a bytewise search for the folder would cut the name in half.
    const char* bare;
  } cases[] = {{"..\\..\\x", "x"}, {"a/../../x", "x"},           {"dir\\x.g00", "x"},
               {"x", "x"},         {"\x83\x5Cx.y", "\x83\x5Cx"}, {"", ""}};
  for (const auto& c : cases) {
    char bare[kPathSize];
    ObjBareName(c.given, bare);
    EXPECT_STREQ(bare, c.bare) << c.given;
  }
  LoadObjFile(2, 0, 0, "..\\..\\a", -1, nullptr, nullptr, 0);
  EXPECT_EQ(Rec(2).type, kObjImage);
  EXPECT_STREQ(Rec(2).fileName, "a");
  EXPECT_EQ(Work(2).imageSlot, Slot("a"));
}

TEST_F(ObjLoadingTest, KindsAreSearchedInTheirOrder) {
  const struct {
    const char* name;
    int kind;
  } cases[] = {{"both", kObjFileAnm},
               {"anmonly", kObjFileAnm},
               {"gp", kObjFileImage},
               {"ponly", kObjFileImage},
               {"nothing", kObjFileMissing}};
  for (const auto& c : cases) {
    // Starts at 0 so that the -1 expected below proves the search wrote it, even for a name that
    // is not found.
    int bust = 0;
    EXPECT_EQ(FindObjFileKind(c.name, -1, &bust), c.kind) << c.name;
    EXPECT_EQ(bust, -1);
  }
  // A name already held by a G00 slot needs no file.
  const int slot = G00FsLoad("a", -1, 0, 1, 0, 0, 0);
  // With the file gone, the slot taken above is the one thing that can still answer for "a".
  std::filesystem::remove(folder_.PathOf("G00/a.g00"));
  int bust = 0;
  EXPECT_EQ(FindObjFileKind("a", -1, &bust), kObjFileImage);
  G00FsRelease(slot);
}

TEST_F(ObjLoadingTest, AMissingNameIsReportedAndBoxesStopAtSix) {
  // Eight failures run past the limit, so the counter must stop there instead of reaching 8.
  for (int i = 0; i < 8; ++i) LoadObjFile(1, 0, 0, "dir\\nothing.g00", -1, nullptr, nullptr, 0);
  EXPECT_STREQ(SharedTextBuffer,
               "nothing.g00 ( pdt ) ( anm ) ( \xCA\xDE\xBD\xC4\xBC\xAE\xAF\xC4 ) "
               "\x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81\x42");
  EXPECT_EQ(FileErrorBoxCount, kFileErrorBoxLimit);
  EXPECT_EQ(Rec(1).type, kObjNone);
}

TEST_F(ObjLoadingTest, GanNamesChooseTheImage) {
  LoadObjFile(0, 0, 0, "???", -1, "g", nullptr, 0);
  EXPECT_EQ(Rec(0).type, kObjImage);
  EXPECT_STREQ(Rec(0).fileName, "inner");
  EXPECT_STREQ(Rec(0).ganFileName, "g");
  EXPECT_EQ(Work(0).imageSlot, Slot("inner"));
  ASSERT_GE(Work(0).ganSlot, 0);

  LoadObjFile(1, 0, 0, "?", -1, "g.gan", nullptr, 0);
  EXPECT_STREQ(Rec(1).fileName, "g");
  EXPECT_EQ(Work(1).imageSlot, Slot("g"));
  // Both objects name the same GAN, so they share one slot and its count is 2.
  EXPECT_EQ(Work(1).ganSlot, Work(0).ganSlot);
  EXPECT_EQ(GanFsTable[Work(0).ganSlot].refCount, 2);

  // "???" without a name inside the gan falls back to the gan's own name, which has no image.
  LoadObjFile(3, 0, 0, "???", -1, "noname", nullptr, 0);
  EXPECT_EQ(Rec(3).type, kObjNone);

  // A GAN that cannot load clears the object.
  LoadObjFile(0, 0, 0, "a", -1, "missing", nullptr, 0);
  EXPECT_EQ(Rec(0).type, kObjNone);
  EXPECT_EQ(Work(0).ganSlot, -1);
  // Clearing object 0 gave back its share, 2 to 1, and object 1 still holds the GAN.
  EXPECT_EQ(GanFsTable[Work(1).ganSlot].refCount, 1);
}

// "both" loads as an ANM when no type is asked for, but these two types pass over the ANM and take
// the image. With nothing but an ANM to find, the load fails and the type set by the load before
// is cleared as well.
TEST_F(ObjLoadingTest, WeatherAndParentTakeOnlyImagesAndKeepTheirType) {
  for (int type : {kObjWeather, kObjParent}) {
    SCOPED_TRACE(type);
    LoadObjFile(4, 0, type, "both", -1, nullptr, nullptr, 0);
    EXPECT_EQ(Rec(4).type, type);
    EXPECT_EQ(Work(4).imageSlot, Slot("both"));
    LoadObjFile(4, 0, type, "anmonly", -1, nullptr, nullptr, 0);
    EXPECT_EQ(Rec(4).type, kObjNone);
  }
  // An empty name is no failure for a number object: it keeps its type and simply has no image.
  LoadObjFile(5, 0, kObjNumber, "", -1, nullptr, nullptr, 0);
  EXPECT_EQ(Rec(5).type, kObjNumber);
  EXPECT_EQ(Work(5).imageSlot, -1);
}

TEST_F(ObjLoadingTest, ReplacingKeepsTheGanAndTheParameters) {
  LoadObjFile(2, 0, 0, "a", -1, "g", nullptr, 0);
  const int gan = Work(2).ganSlot;
  ASSERT_GE(gan, 0);
  Rec(2).params.posX = 33;
  Rec(2).anime.animeMode = kAnimeLoop;
  // The counter is planted in the previous frame's state; the 41 expected below shows that the
  // replacement counts on from it, 40 + 1.
  Work(2).dispPrev.changeCount = 40;
  ReplaceObjFile("b", 0, 2, -1);
  EXPECT_EQ(Work(2).ganSlot, gan);
  EXPECT_EQ(GanFsTable[gan].refCount, 1);
  EXPECT_STREQ(Rec(2).ganFileName, "g");
  EXPECT_STREQ(Rec(2).fileName, "b");
  EXPECT_EQ(Work(2).imageSlot, Slot("b"));
  // Object 2 was the sole holder of "a", so the replacement must have released it.
  EXPECT_EQ(Slot("a"), -1);
  EXPECT_EQ(Rec(2).params.posX, 33);
  EXPECT_EQ(Rec(2).anime.animeMode, kAnimeLoop);
  EXPECT_EQ(Work(2).disp.changeCount, 41);  // drawn again

  // Filter and text objects have no image to replace, so the call must leave their type and empty
  // slot alone.
  for (int type : {kObjFilter, kObjText}) {
    CreateObjOfType(0, 3, type, 0);
    ReplaceObjFile("b", 0, 3, -1);
    EXPECT_EQ(Rec(3).type, type);
    EXPECT_EQ(Work(3).imageSlot, -1);
  }
}

TEST_F(ObjLoadingTest, AFileSetEntryOfNoFileWaitsForTheSelector) {
  // Entry 0 is "?", meaning no file, and entry 1 is "a"; setSelector picks between them at each
  // step.
  LoadSets({{"SET", 0, 0, 0, {"?", "a"}}});
  LoadObjFile(1, 0, 0, "", -1, nullptr, "set", 0);
  EXPECT_EQ(Rec(1).type, kObjImage);
  EXPECT_EQ(Work(1).imageSlot, -1);
  EXPECT_EQ(Work(1).fileSetIndex, 0);
  StepObjFileSet(&Rec(1), &Work(1));
  EXPECT_EQ(Work(1).imageSlot, -1);
  setSelector = 1;
  StepObjFileSet(&Rec(1), &Work(1));
  EXPECT_EQ(Work(1).imageSlot, Slot("a"));
  EXPECT_STREQ(Rec(1).fileName, "a");
  EXPECT_EQ(Work(1).fileSetIndex, 0);
  setSelector = 0;
  StepObjFileSet(&Rec(1), &Work(1));
  // Going back to the "?" entry drops the image but keeps the object tied to its set.
  EXPECT_EQ(Work(1).imageSlot, -1);
  EXPECT_EQ(Slot("a"), -1);
  // A set that can no longer be read lets the object go.
  FileSetFree();
  StepObjFileSet(&Rec(1), &Work(1));
  EXPECT_EQ(Work(1).fileSetIndex, -1);
}

TEST_F(ObjLoadingTest, ReloadKeepsTheLoadedParameters) {
  Rec(6, 1).params.posY = 71;
  // The last argument 1 keeps the parameters already in the record, so the 71 stored beforehand
  // survives; the load with 0 below resets it.
  LoadObjFile(6, 1, 0, "a", -1, nullptr, nullptr, 1);
  EXPECT_EQ(Rec(6, 1).type, kObjImage);
  EXPECT_EQ(Rec(6, 1).params.posY, 71);
  LoadObjFile(6, 1, 0, "b", -1, nullptr, nullptr, 0);
  EXPECT_EQ(Rec(6, 1).params.posY, 0);  // InitMod 1: a plain load clears fully
}

TEST_F(ObjLoadingTest, CopiesCarryEverythingAndDuplicateTheText) {
  LoadObjFile(1, 0, 0, "a", -1, "g", nullptr, 0);
  ObjectRecord& from = Rec(1);
  from.params.posX = 12;
  from.anime.animeMode = kAnimeRepeat;
  from.effects.flash[2].length = 50;
  from.motions[3].length = 70;
  from.button.btnNo = 5;
  from.waipCopy = 1;
  StrDupToBlock(Work(1).text.text, "hello", "objmoji06");
  for (int noReload : {0, 1}) {
    SCOPED_TRACE(noReload);
    // Empties the target before each pass, so nothing from the first copy can satisfy the checks
    // of the second.
    ClearObj(2, 1, 1);
    CopyObj(1, 2, 1, 0, noReload);
    const ObjectRecord& to = Rec(2, 1);
    // With noReload the parameters still come across, but the type stays none and no image is
    // taken.
    EXPECT_EQ(to.type, noReload ? kObjNone : kObjImage);
    EXPECT_EQ(Work(2, 1).imageSlot, noReload ? -1 : Slot("a"));
    EXPECT_EQ(to.params.posX, 12);
    EXPECT_EQ(to.anime.animeMode, kAnimeRepeat);
    EXPECT_EQ(to.effects.flash[2].length, 50);
    EXPECT_EQ(to.motions[3].length, 70);
    EXPECT_EQ(to.button.btnNo, 5);
    EXPECT_EQ(to.waipCopy, 1);
    // The copy needs its own text block: with a shared handle, clearing one object would free the
    // other's words.
    ASSERT_NE(Work(2, 1).text.text.handle, Work(1).text.text.handle);
    EXPECT_STREQ(Work(2, 1).text.text.As<const char>(), "hello");
  }
  // Onto itself nothing is lost.
  CopyObj(1, 1, 0, 0, 0);
  EXPECT_EQ(Rec(1).type, kObjImage);
  EXPECT_EQ(Rec(1).params.posX, 12);
  EXPECT_STREQ(Work(1).text.text.As<const char>(), "hello");
}

// Filter and text objects have no file to load again, so they must come back through their type,
// while object 5 is loaded by its name.
TEST_F(ObjLoadingTest, CopyingToTheBackRecreatesByType) {
  CreateObjOfType(0, 0, kObjFilter, 0);
  CreateObjOfType(0, 3, kObjText, 0);
  StrDupToBlock(Work(3).text.text, "words", "objmoji06");
  LoadObjFile(5, 0, 0, "b", -1, nullptr, nullptr, 0);
  LoadObjFile(6, 1, 0, "a", -1, nullptr, nullptr, 0);
  CopyAllObjsToBack();
  EXPECT_EQ(Rec(0, 1).type, kObjFilter);
  EXPECT_EQ(Rec(3, 1).type, kObjText);
  EXPECT_STREQ(Work(3, 1).text.text.As<const char>(), "words");
  EXPECT_EQ(Rec(5, 1).type, kObjImage);
  EXPECT_EQ(Work(5, 1).imageSlot, Slot("b"));
  EXPECT_EQ(Rec(6, 1).type, kObjNone);  // an empty front empties the back
  EXPECT_EQ(Slot("a"), -1);
}

// No save is written here, so object 2 stays without a type, and the child lookup answers -1 for
// both numbers.
TEST_F(ObjLoadingTest, ThumbnailsNeedAnExistingSave) {
  CreateObjThumbnail(2, 0, kObjThumbnail, 3, 0);
  EXPECT_EQ(Rec(2).type, kObjNone);
  EXPECT_EQ(LoadChildThumbnailSlot(257), -1);
  EXPECT_EQ(LoadChildThumbnailSlot(-1), -1);
}

}  // namespace
}  // namespace sf
