// The fixture the object tests share: a few objects on a 640 x 480 screen over a fresh game
// folder, both sides and the button-object groups initialised, the image file systems empty;
// everything released afterwards.
#pragma once

#include <gtest/gtest.h>

#include "base/clocks.h"
#include "config/gameexe_config.h"
#include "graphics/g00_fs.h"
#include "graphics/gan_files.h"
#include "graphics/redraw_map.h"
#include "objects/obj_hooks.h"
#include "objects/obj_records.h"
#include "support/game_folder.h"
#include "support/headless_session.h"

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

  HeadlessSession session_;
  GameFolder folder_;
};

}  // namespace sf::test
