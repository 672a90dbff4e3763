// Objects through a whole transition: what the front and back pages hold before it is what the
// screen shows after it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "config/gameexe_config.h"
#include "graphics/redraw_map.h"
#include "interpreter/flow/proc_state.h"
#include "objects/obj_loading.h"
#include "objects/obj_records.h"
#include "render/render_frame.h"
#include "render/render_hooks.h"
#include "scene_effects/backgrounds/backgrounds.h"
#include "scene_effects/effects_fixture.h"
#include "support/golden_picture.h"
#include "support/image_writers.h"

namespace sf {
namespace {

constexpr int kW = 64;
constexpr int kH = 48;
constexpr int kObj = 8;

class WipeObjectsTest : public test::EffectsScreenTest {
 protected:
  void SetUp() override {
    EffectsScreenTest::SetUp();
    folder_.AddFile("G00/bg_a.g00", test::G00Type0File(kW, kH, test::Picture(kW, kH, 20)));
    for (std::uint32_t seed : {1u, 2u, 3u}) {
      const std::string name = "G00/obj" + std::to_string(seed) + ".g00";
      folder_.AddFile(name, test::G00Type0File(kObj, kObj, test::Picture(kObj, kObj, seed * 90)));
    }
    StartScreen(kW, kH);
    WipeEffectEntry& e = Gameexe.choices.wipe[0];
    e = WipeEffectEntry{};
    e.displayNo = 50;
    e.time = 100;
    e.last = 11;  // every object's level is below the transition's
  }
  void TearDown() override {
    ClearAllObjs(1);
    Gameexe.choices.wipe[0] = WipeEffectEntry{};
    EffectsScreenTest::TearDown();
  }

  static void Show(int object, int side, const char* name, int x, int y, int waipCopy) {
    LoadObjFile(object, side, 0, name, -1, nullptr, nullptr, 0);
    ObjectRecord& r = *GetObjRecord(object, side);
    r.params.disp = 1;
    r.params.posX = x;
    r.params.posY = y;
    r.waipCopy = waipCopy;
  }
  static std::uint32_t At(int x, int y) { return Shown()[y * kW + x]; }
};

// A front object marked to be copied stays through the transition (and never fades, being on
// both pictures); one not marked goes with the old picture; one made on the back comes in.
TEST_F(WipeObjectsTest, CopiedObjectsStayAndBackObjectsComeIn) {
  Show(1, 0, "obj1", 4, 4, 1);
  Show(2, 0, "obj2", 40, 4, 0);
  Show(3, 1, "obj3", 20, 30, 0);
  FullRedrawFlag = 1;
  RenderFrame();
  const std::uint32_t stays = At(6, 6);
  const std::uint32_t goes = At(42, 6);
  EXPECT_EQ(stays, test::Picture(kObj, kObj, 90)[2 * kObj + 2]);

  HaikeiShowByEffectNo(0, -1, "bg_a", 0, 0, 0, 0, 0, 1);
  EXPECT_EQ(GetObjRecord(1, 1)->type, kObjImage);  // copied onto the back as it started
  for (int i = 0; i < 3; ++i) Frame();             // the animations start with the third
  Frame(50);
  ASSERT_EQ(CurrentProcState(), kProcWaip);
  EXPECT_EQ(At(6, 6), stays);
  EXPECT_NE(At(42, 6), goes);
  Finish();
  Frame();

  EXPECT_EQ(GetObjRecord(1, 0)->type, kObjImage);
  EXPECT_EQ(GetObjRecord(2, 0)->type, kObjNone);
  EXPECT_EQ(GetObjRecord(3, 0)->type, kObjImage);
  EXPECT_EQ(GetObjRecord(3, 1)->type, kObjNone);
  EXPECT_EQ(At(6, 6), stays);
  EXPECT_EQ(At(42, 6), test::Picture(kW, kH, 20)[6 * kW + 42]);
  EXPECT_TRUE(test::MatchesGoldenPicture("wipe_objects_after", Shown(), kW, kH));
}

}  // namespace
}  // namespace sf
