// A whole headless run in which three layer-quake channels shake a message window and two
// objects apart: channel 0 the window, channel 1 the background target (and so the object that
// scrolls with the background), channel 2 the other objects' target. The picture at a fixed
// moment equals the golden one (SUNFABLE_UPDATE_GOLDEN=1 and this test rewrite it).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "interpreter/flow/proc_state.h"
#include "platform/headless/headless.h"
#include "platform/png_file.h"
#include "shell/whole_run.h"
#include "support/game_folder.h"
#include "support/golden_picture.h"
#include "support/image_writers.h"
#include "support/scene_source.h"

namespace sf {
namespace {

constexpr int kW = 640, kH = 480;

// Objects 0 and 1 with quakes on, object 0 scrolling with the background; then the three
// channels' endless quakes: 12 pixels up and down in 200 ms for the windows (targets 0 and 1),
// 10 sideways in 350 ms for the background target, 16 up and down in 400 ms for target 3.
constexpr char kScene[] = R"(
scene 1
  cmd 1:33:73 "bg" 0
  cmd 1:71:1000:2 0 "card" 1 100 100
  cmd 1:71:1000:2 1 "card" 1 300 100
  cmd 1:81:1074:1 0 1
  cmd 1:81:1074:1 1 1
  cmd 1:81:1028 0 1 1
  cmd 1:12:1100:2 12 200 0 0 1 1 0 0 0 0
  cmd 1:12:1101:2 10 350 0 0 0 0 1 0 1 0
  cmd 1:12:1100:2 16 400 0 0 0 0 0 1 2 0
  text "Shaken apart."
  pause
)";

std::vector<std::uint32_t> Gradient(int w, int h) {
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      pixels.push_back(0xFF000000u | static_cast<std::uint32_t>(x * 255 / (w - 1)) << 16 |
                       static_cast<std::uint32_t>(y * 255 / (h - 1)) << 8 | 0x60u);
    }
  }
  return pixels;
}

int stateAtEnd = -1;

TEST(LayerQuakeRun, AWindowAndTwoObjectsShakenByThreeChannels) {
  test::GameFolder game;
  game.WriteGameexe({"#CAPTION=\"QUAKES\"", "#SEEN_START=1", "#SCREENSIZE_MOD=0",
                     "#INIT_SCREENMODE=1", "#INIT_FONT_TYPE=0", "#WINDOW.000.MOJI_SIZE=24",
                     "#WINDOW.000.MOJI_REP=0,8", "#WINDOW.000.MOJI_CNT=20,2",
                     "#WINDOW.000.MOJI_POS=16,16,16,16", "#WINDOW.000.POS=0:40,350",
                     "#WINDOW.000.ATTR_MOD=1", "#WINDOW.000.ATTR=16,32,96,200,1",
                     "#SEL.000=0,0,639,479,0,0,0,50,0,0,0,0,0,0,255,0"});
  game.AddFile("g00/bg.g00", test::G00Type0File(kW, kH, Gradient(kW, kH)));
  game.AddFile("g00/card.g00",
               test::G00Type0File(60, 40, std::vector<std::uint32_t>(60 * 40, 0xFFE0A040u)));
  const test::SceneSourceResult scene = test::CompileSceneSource(kScene);
  ASSERT_EQ(scene.error, "") << "line " << scene.errorLine;
  game.AddFile("Seen.txt", scene.pack);
  constexpr int kShaken = 155;
  stateAtEnd = -1;
  test::RunScriptedGame(game, "", {kShaken}, 160, [] { stateAtEnd = CurrentProcState(); });
  EXPECT_EQ(stateAtEnd, kProcMsgKeyWait);
  platform::PngPicture picture;
  ASSERT_TRUE(platform::ReadPngFile(platform::headless::CapturePath(game.PathOf("frames"), kShaken),
                                    &picture));
  EXPECT_TRUE(test::MatchesGoldenPicture(
      "layer_quake_run", reinterpret_cast<const std::uint32_t*>(picture.pixels.data()),
      picture.width, picture.height));
}

}  // namespace
}  // namespace sf
