// A scene's creation commands seen on screen: the composed frame after the command.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "base/clocks.h"
#include "base/debug_mode.h"
#include "graphics/draw_surface.h"
#include "graphics/image_banks.h"
#include "graphics/redraw_map.h"
#include "graphics/screen_zoom.h"
#include "obj_cmd_fixture.h"
#include "render/render_fixture.h"
#include "support/golden_picture.h"
#include "support/image_writers.h"
#include "support/scene_builder.h"

namespace sf {
namespace {

using test::Lit;
using test::Quoted;

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// Adds an engine screen to the command fixture, so that a test can run a command, render a frame
// and read single pixels of it. The screen is set up after the base fixture and taken down before
// it.
class ObjCreateFrameTest : public test::ObjCmdTest {
 protected:
  void SetUp() override {
    ObjCmdTest::SetUp();
    test::SetUpEngineFrameScreen(kWidth, kHeight);
    // A 24 x 12 picture: red growing to the right, blue growing downward, opaque.
    std::vector<uint32_t> pixels;
    // Pixels go in row by row. The largest values, 23 * 10 = 230 and 11 * 20 = 220, fit in a byte,
    // so neither ramp spills into the next channel.
    for (int y = 0; y < 12; ++y) {
      for (int x = 0; x < 24; ++x) {
        pixels.push_back(0xFF000000u | static_cast<uint32_t>(x * 10) << 16 |
                         static_cast<uint32_t>(y * 20));
      }
    }
    folder_.AddFile("G00/pic.g00", test::G00Type0File(24, 12, pixels));
  }
  void TearDown() override {
    test::TearDownEngineFrameScreen();
    ObjCmdTest::TearDown();
  }
  // Call this again after each frame, because it returns whatever buffer PresentedBuffer points to
  // at that moment.
  static const uint32_t* Screen() { return reinterpret_cast<const uint32_t*>(PresentedBuffer); }
  static void Frame() {
    RenderFrame();
    LastPresentedBuffer = PresentedBuffer;
  }
};

TEST_F(ObjCreateFrameTest, AnObjectCreatedShownAppearsInTheNextFrame) {
  Frame();
  // Pixel (110, 55) lies inside the place where the picture will appear. Taken before any object
  // exists, it is the colour to expect while nothing covers it.
  const uint32_t background = Screen()[55 * kWidth + 110];
  Exec(Command(1, 72, 1000, {Lit(3), Quoted("pic"), Lit(1), Lit(100), Lit(50)}, 2));
  Frame();
  EXPECT_EQ(Screen()[55 * kWidth + 110], background) << "the back side is not shown";

  Exec(Command(1, 71, 1000, {Lit(3), Quoted("pic"), Lit(1), Lit(100), Lit(50)}, 2));
  Frame();
  // With the picture at (100, 50) this is its column 10, row 5: red 10 * 10 = 100 and blue 5 * 20
  // = 100, both 0x64.
  EXPECT_EQ(Screen()[55 * kWidth + 110], 0xFF640064u);
  EXPECT_TRUE(test::MatchesGoldenPicture("objcmd_create_shown", Screen(), kWidth, kHeight));
}

TEST_F(ObjCreateFrameTest, APositionMotionIsHalfWayAfterHalfItsTime) {
  Exec(Command(1, 71, 1000, {Lit(3), Quoted("pic"), Lit(1), Lit(100), Lit(50)}, 2));
  Frame();
  const uint32_t background = Screen()[0];
  // 1:81 Pos over 500 ms, no delay, linear: the next frame starts the motion where it was.
  Exec(Command(1, 81, 1000, {Lit(3), Lit(200), Lit(50), Lit(500), Lit(0), Lit(0)}, 1));
  Frame();
  EXPECT_EQ(Screen()[55 * kWidth + 110], 0xFF640064u);
  // Half of the 500 ms passes in this frame, so X goes from 100 to 150. Screen column 160 then
  // shows picture column 10, and column 110 is uncovered again.
  AnimClockCompanion = 250;
  Frame();
  EXPECT_EQ(Screen()[55 * kWidth + 110], background);
  EXPECT_EQ(Screen()[55 * kWidth + 160], 0xFF640064u);
  EXPECT_TRUE(test::MatchesGoldenPicture("objcmd_pos_motion_250ms", Screen(), kWidth, kHeight));
}

}  // namespace
}  // namespace sf
