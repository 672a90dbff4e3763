// A whole headless run in which the scenario captures the screen with its message window into
// bank 0 and clears the screen: the captured picture stays while the window, the object and the
// background slot are gone, and an object created afterwards shows over it. The picture at a fixed
// moment equals the golden one (SUNFABLE_UPDATE_GOLDEN=1 and this test rewrite it).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/screen_state.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/saves/save_state_block.h"
#include "objects/obj_record.h"
#include "platform/headless/headless.h"
#include "platform/png_file.h"
#include "shell/whole_run.h"
#include "support/game_folder.h"
#include "support/golden_picture.h"
#include "support/image_writers.h"
#include "support/scene_source.h"
#include "text/msg_windows.h"

namespace sf {
namespace {

constexpr int kW = 640, kH = 480;

// A background slot, an object and a page of text; then the capture with the windows, and a new
// object over the captured picture.
constexpr char kScene[] = R"(
scene 1
  cmd 1:40:10:1 "slot" 0
  cmd 1:71:1000:2 0 "card" 1 100 100
  text "Kept in the picture."
  cmd 1:30:63
  cmd 1:71:1000:2 1 "card" 1 300 100
  keywait
)";

struct AtEnd {
  int state = -1;
  int windowShown = -1;
  int objectType = -1;
  int slot0InUse = -1;
  int captureHeld = -1;
} atEnd;

TEST(ScreenCaptureRun, ACaptureWithTheWindowsKeepsThePictureAndClearsTheScreen) {
  test::GameFolder game;
  game.WriteGameexe({"#CAPTION=\"CAPTURE\"", "#SEEN_START=1", "#SCREENSIZE_MOD=0",
                     "#INIT_SCREENMODE=1", "#INIT_FONT_TYPE=0", "#WINDOW.000.MOJI_SIZE=24",
                     "#WINDOW.000.MOJI_REP=0,8", "#WINDOW.000.MOJI_CNT=20,2",
                     "#WINDOW.000.MOJI_POS=16,16,16,16", "#WINDOW.000.POS=0:40,350",
                     "#WINDOW.000.ATTR_MOD=1", "#WINDOW.000.ATTR=16,32,96,200,1",
                     "#SEL.000=0,0,639,479,0,0,0,50,0,0,0,0,0,0,255,0"});
  game.AddFile("g00/slot.g00",
               test::G00Type0File(80, 60, std::vector<std::uint32_t>(80 * 60, 0xFF40A0E0u)));
  game.AddFile("g00/card.g00",
               test::G00Type0File(60, 40, std::vector<std::uint32_t>(60 * 40, 0xFFE0A040u)));
  const test::SceneSourceResult scene = test::CompileSceneSource(kScene);
  ASSERT_EQ(scene.error, "") << "line " << scene.errorLine;
  game.AddFile("Seen.txt", scene.pack);
  constexpr int kCaptured = 300;
  atEnd = {};
  test::RunScriptedGame(game, "", {kCaptured}, 320, [] {
    atEnd = {CurrentProcState(), MsgWinWorks[0].shown, ObjRecords[0][0].type,
             LiveStateBlock.haikeiSlotSettings[0].inUse, IsScreenCaptureHeld()};
  });
  EXPECT_EQ(atEnd.state, kProcDontJumpTimeWaitKey);
  EXPECT_EQ(atEnd.windowShown, 0);
  EXPECT_EQ(atEnd.objectType, 0);  // object 0 cleared; object 1 drawn over the capture
  EXPECT_EQ(atEnd.slot0InUse, 0);
  EXPECT_EQ(atEnd.captureHeld, 1);
  platform::PngPicture picture;
  ASSERT_TRUE(platform::ReadPngFile(
      platform::headless::CapturePath(game.PathOf("frames"), kCaptured), &picture));
  EXPECT_TRUE(test::MatchesGoldenPicture(
      "screen_capture_run", reinterpret_cast<const std::uint32_t*>(picture.pixels.data()),
      picture.width, picture.height));
}

}  // namespace
}  // namespace sf
