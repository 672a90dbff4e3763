#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/clocks.h"
#include "graphics/g00_fs.h"
#include "graphics/gan_files.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/flow/shell_hooks.h"
#include "interpreter/saves/game_load.h"
#include "interpreter/saves/save_files.h"
#include "interpreter/saves/save_points.h"
#include "objects/anm_anime.h"
#include "objects/children/obj_children.h"
#include "objects/obj_anime_control.h"
#include "objects/obj_loading.h"
#include "objects/obj_params.h"
#include "objects/obj_test_fixture.h"
#include "objects/obj_waits.h"
#include "support/anm_writer.h"
#include "support/gan_writer.h"
#include "support/image_writers.h"

namespace sf {
namespace {

class ObjSnapshotTest : public test::ObjTest {
 protected:
  void SetUp() override {
    ObjTest::SetUp();
    AnmInit();
    InitObjSnapshot();
    const std::vector<uint32_t> pixels(8 * 4, 0xFF102030u);
    folder_.AddFile("G00/a.g00", test::G00Type0File(8, 4, pixels));
    test::GanBuilder gan;
    gan.Header("a", 1).Set(2);
    for (int i = 0; i < 2; ++i) gan.Frame({{30100, 0}, {30101, i}, {30103, 30}});
    folder_.AddFile("GAN/walk.gan", gan.Build());
    folder_.AddFile("ANM/blink.anm", test::AnmBuilder()
                                         .Source("a")
                                         .Frame(0, 0, 3, 3, 0, 0, 40)
                                         .Sequence({0})
                                         .Set(0, {0})
                                         .Build());
    // 1 an image with a GAN, 2 an ANM, 3 a text, 4 a parent with two image children, 5 a filter.
    LoadObjFile(1, 0, 0, "a", -1, "walk", nullptr, 0);
    ObjStartAnime(1, 0, kAnimeLoop, 0, 0, 0, 0, 0, -1, 0);
    ObjSetPos(1, 0, 30, 40, 0, 0, 0);
    LoadObjFile(2, 0, 0, "blink", -1, nullptr, nullptr, 0);
    CreateObjOfType(0, 3, kObjText, 0);
    ObjSetText(3, 0, "hello");
    CreateObjOfType(0, 4, kObjParent, 0);
    SetObjChildCount(4, 0, 2);
    LoadObjChildFile(4, 0, 0, 0, "a", -1, nullptr, nullptr);
    LoadObjChildFile(4, 0, 1, 0, "a", -1, "walk", nullptr);
    CreateObjOfType(0, 5, kObjFilter, 0);
    ObjSetFilterRect(5, 0, 10, 20, 30, 40);
  }
  void TearDown() override {
    ClearAllObjs(1);
    FreeObjSnapshot();
    AnmReleaseAll();
    ObjTest::TearDown();
  }

  // The reference counts of every held slot.
  static std::vector<int> References() {
    std::vector<int> counts;
    for (const auto& e : G00FsTable) counts.push_back(e.refCount);
    for (const auto& e : GanFsTable) counts.push_back(e.refCount);
    for (const auto& a : AnmSlots) counts.push_back(a.refCount);
    return counts;
  }
};

TEST_F(ObjSnapshotTest, ASpecialCallGivesEveryObjectBack) {
  const std::vector<int> before = References();
  const int imageSlot = Work(1).imageSlot;
  SaveObjSnapshot();
  EXPECT_EQ(G00FsTable[imageSlot].refCount, 2 * before[imageSlot]);
  ClearAllObjs(1);
  EXPECT_EQ(Rec(4).type, kObjNone);
  EXPECT_EQ(References(), before);  // the snapshot holds one reference per file

  AnimClock = 77777;
  RestoreObjSnapshot();
  EXPECT_EQ(References(), before);
  EXPECT_EQ(Rec(1).type, kObjImage);
  EXPECT_GE(Work(1).ganSlot, 0);
  EXPECT_EQ(Rec(1).params.posX, 30);
  EXPECT_EQ(Rec(1).anime.startTime, 77777);
  EXPECT_EQ(Rec(2).type, kObjAnm);
  MemBlock text;
  ASSERT_EQ(ObjGetText(3, 0, &text), 1);
  EXPECT_STREQ(text.As<char>(), "hello");
  MemFree(text);
  ASSERT_EQ(Work(4).children.count, 2);
  EXPECT_GE(ObjChildren(Work(4).children)[1].ganSlot, 0);
  EXPECT_EQ(Rec(5).filterRect[1], 20);

  // A second call round gives the same counts back too.
  SaveObjSnapshot();
  RestoreObjSnapshot();
  EXPECT_EQ(References(), before);
}

// The snapshot only makes the records of the game's object count; objects the count later takes
// in come back empty from a call round with nothing kept, holding no file.
TEST_F(ObjSnapshotTest, ObjectsTheCountTakesInLaterComeBackEmpty) {
  SaveObjSnapshot();
  RestoreObjSnapshot();
  Gameexe.tables.objectMax = kObjMaxCount;
  RestoreObjSnapshot();
  for (int object : {5, kCount, kObjMaxCount - 1}) {
    for (int side = 0; side < 2; ++side) {
      SCOPED_TRACE(testing::Message() << object << " " << side);
      EXPECT_EQ(GetObjRecord(object, side)->type, kObjNone);
      EXPECT_EQ(GetObjWork(object, side)->imageSlot, -1);
      EXPECT_EQ(GetObjWork(object, side)->ganSlot, -1);
    }
  }
}

TEST_F(ObjSnapshotTest, AfterALoadObjectsAreMadeAgainFromTheirRecords) {
  // What a load leaves: the records of the save, the run-time parts empty.
  std::vector<ObjectRecord> saved;
  for (int i = 0; i < kCount; ++i) saved.push_back(Rec(i));
  for (int i = 0; i < kCount; ++i) {
    ReleaseAndResetObj(&Rec(i), &Work(i), 1);
    Rec(i) = saved[i];
  }
  ReloadAllObjFiles();
  EXPECT_EQ(Rec(4).type, kObjNone);  // parents are not restored
  EXPECT_EQ(Rec(1).type, kObjImage);
  EXPECT_GE(Work(1).imageSlot, 0);
  EXPECT_GE(Work(1).ganSlot, 0);
  EXPECT_EQ(Rec(1).anime.animeMode, kAnimeLoop);  // the loaded animation state stays
  EXPECT_EQ(Rec(1).params.posX, 30);
  EXPECT_EQ(Rec(2).type, kObjAnm);
  EXPECT_GE(Work(2).imageSlot, 0);
  EXPECT_EQ(Rec(3).type, kObjText);
  EXPECT_EQ(Rec(5).type, kObjFilter);
  EXPECT_EQ(Rec(5).filterRect[2], 30);
}

// A save written to a slot and loaded back, as the player's load does: the game system released
// first (every object cleared), then the save's records and texts.
TEST_F(ObjSnapshotTest, ASaveLoadedFromItsSlotBringsTheObjectsBack) {
  folder_.UseAsSaveFolder();
  LiveStateBlock.procState.state = kProcEvent;
  LiveStateBlock.interpContext.loadedScene = -1;
  InterpreterShell.releaseGameSystem = [](int) { ClearAllObjs(1); };
  TakeSavePoint(static_cast<int>(SavePointKind::kMessage), nullptr);
  ASSERT_EQ(SaveToSlot(1, false, false), 1);
  ObjSetText(3, 0, "changed");
  ObjSetPos(1, 0, 0, 0, 0, 0, 0);

  ASSERT_EQ(LoadSaveSlotState(1, false, false, 0), 1);
  EXPECT_EQ(Rec(4).type, kObjNone);  // the parent is gone
  EXPECT_EQ(Rec(1).type, kObjImage);
  EXPECT_GE(Work(1).imageSlot, 0);
  EXPECT_GE(Work(1).ganSlot, 0);
  EXPECT_EQ(Rec(1).params.posX, 30);
  EXPECT_EQ(Rec(5).filterRect[2], 30);
  EXPECT_EQ(Rec(3).type, kObjText);
  ASSERT_NE(Work(3).text.text.data, nullptr);
  EXPECT_STREQ(Work(3).text.text.As<char>(), "hello");

  // A save whose front text area holds one text without an end within its limit: it loads, and
  // no text is made from it.
  std::memset(SavePointImage.frontObjectTexts, 'x', 5000);
  ASSERT_EQ(SaveToSlot(2, false, false), 1);
  ASSERT_EQ(LoadSaveSlotState(2, false, false, 0), 1);
  EXPECT_EQ(Rec(3).type, kObjText);
  EXPECT_EQ(Work(3).text.text.data, nullptr);
  InterpreterShell.releaseGameSystem = nullptr;
}

}  // namespace
}  // namespace sf
