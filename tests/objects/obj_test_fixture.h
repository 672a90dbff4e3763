// The fixture the object tests share: a few objects on a 640 x 480 screen over a fresh game
// folder, both sides and the button-object groups initialised, the image file systems empty;
// everything released afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/clocks.h"
#include "base/debug_mode.h"
#include "base/file_error_box.h"
#include "base/pack_archive.h"
#include "base/sjis_string.h"
#include "config/gameexe_config.h"
#include "graphics/file_set.h"
#include "graphics/g00_fs.h"
#include "graphics/gan_files.h"
#include "graphics/pattern_anime.h"
#include "graphics/redraw_map.h"
#include "objects/anm_anime.h"
#include "objects/btn_objects.h"
#include "objects/obj_anime_control.h"
#include "objects/obj_hooks.h"
#include "objects/obj_records.h"
#include "support/anm_writer.h"
#include "support/file_set_writer.h"
#include "support/game_folder.h"
#include "support/gan_writer.h"
#include "support/headless_session.h"
#include "support/image_writers.h"

namespace sf::test {

class ObjTest : public ::testing::Test {
 protected:
  static constexpr int kCount = 8;

  void SetUp() override {
    Gameexe.tables.objectMax = kCount;
    Gameexe.early.screenWidth = 640;
    Gameexe.early.screenHeight = 480;
    for (auto& settings : Gameexe.tables.objectSettings) settings.initMod = 1;
    folder_.UseAsDataFolder();
    G00FsInit();
    GanFsInit();
    InitObjSide(0);
    InitObjSide(1);
    InitBtnObjGroups();
    DropRedrawList();
  }
  void TearDown() override {
    ClearAllObjs(1);
    G00FsFreeAll();
    GanFsFreeAll();
    DropRedrawList();
    ResetObjHooks();
    AnimClock = 0;
    AnimClockCompanion = 0;
    for (auto& settings : Gameexe.tables.objectSettings) settings.initMod = 1;
    Gameexe.tables.objectMax = 256;
  }

  static void DropRedrawList() {
    MemFree(RedrawRectList.block);
    RedrawRectList = {};
  }
  static ObjectRecord& Rec(int object, int side = 0) { return *GetObjRecord(object, side); }
  static ObjectWork& Work(int object, int side = 0) { return *GetObjWork(object, side); }

  // The animations running on the object clock from 1000 ms, over an 8 x 4 picture "a", its GAN
  // "walk" (set 0: four frames of 30 ms; set 1: two of 50 ms) and the ANM "blink" over it (two
  // frames of 40 ms); TearDownAnimations releases them.
  void SetUpAnimations() {
    AnmInit();
    PatAnimEngine.restoreGanAnime = RestoreGanAnimeOf;
    AnimClock = 1000;
    const std::vector<uint32_t> pixels(8 * 4, 0xFF102030u);
    folder_.AddFile("G00/a.g00", G00Type0File(8, 4, pixels));
    GanBuilder gan;
    gan.Header("a", 2).Set(4);
    for (int i = 0; i < 4; ++i) gan.Frame({{30100, 0}, {30101, i}, {30103, 30}});
    gan.Set(2);
    for (int i = 0; i < 2; ++i) gan.Frame({{30100, 0}, {30101, 10 + i}, {30103, 50}});
    folder_.AddFile("GAN/walk.gan", gan.Build());
    folder_.AddFile("ANM/blink.anm", AnmBuilder()
                                         .Source("a")
                                         .Frame(0, 0, 3, 3, 0, 0, 40)
                                         .Frame(4, 0, 7, 2, 0, 0, 40)
                                         .Sequence({0, 1})
                                         .Set(0, {0})
                                         .Build());
  }
  static void TearDownAnimations() {
    ClearAllObjs(1);
    AnmReleaseAll();
    ResetPatAnimHooks();
  }

  HeadlessSession session_;
  GameFolder folder_;
};

// Objects over image files and file sets outside debug mode; every set's selector reads
// setSelector.
class ObjFileTest : public ObjTest {
 protected:
  static inline int setSelector = 0;

  void SetUp() override {
    ObjTest::SetUp();
    PackCloseAll();
    DebugModeFlag = 0;
    FileErrorBoxCount = 0;
    setSelector = 0;
    FileSetEngine.readIntVar = [](int bank, int index, int* value) {
      *value = setSelector;
      return bank == 0 && index == 0;
    };
  }
  void TearDown() override {
    ClearAllObjs(1);
    FileSetFree();
    ResetFileSetHooks();
    Gameexe.program.fileSetFileName[0] = '\0';
    DebugModeFlag = 0;
    FileErrorBoxCount = 0;
    ObjTest::TearDown();
  }

  // A 2 x 2 g00 of the name.
  void AddImage(const char* name) {
    const std::vector<uint32_t> pixels(4, 0xFF102030u);
    folder_.AddFile(std::string("G00/") + name + ".g00", G00Type0File(2, 2, pixels));
  }
  void LoadSets(const std::vector<FileSetSpec>& sets) {
    folder_.AddFile("DAT/sets.dat", FileSetFile(sets));
    StrCopy(Gameexe.program.fileSetFileName, "sets.dat", kDataFileNameSize);
    FileSetLoad();
  }
  // The slot holding the image, -1 when none.
  static int Slot(const char* name, int tone = -1) { return G00FsFind(name, tone, 0, 1, 0); }
};

}  // namespace sf::test
