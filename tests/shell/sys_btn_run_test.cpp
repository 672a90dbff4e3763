// A whole headless run of a game with a system-button panel: the scene opens the panel, the
// player clicks its read-skip button and moves away, and read skip goes on and the button shows
// its "on" look in the presented picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "interpreter/waits/waits.h"
#include "platform/headless/headless.h"
#include "platform/png_file.h"
#include "shell/whole_run.h"
#include "support/game_folder.h"
#include "support/headless_session.h"
#include "support/image_writers.h"
#include "support/scene_source.h"
#include "support/virtual_clock.h"

namespace sf {
namespace {

// Has to match "#SCREENSIZE_MOD=0"; PixelAt rejects a capture of another size.
constexpr int kW = 640, kH = 480;
// The panel at the right edge, 8 down; read skip's box in it.
constexpr int kPanelX = kW - 64, kPanelY = 8;
// 36 and 4 repeat the offsets in READJUMP_BOX, so both places have to change together; the box
// starts at 612, 12 on the screen.
constexpr int kSkipX = kPanelX + 36, kSkipY = kPanelY + 4;

// Red by button, green by pattern: a pixel tells which look a button shows.
std::uint32_t Look(int button, int pattern) {
  // Button 13 with pattern 1 gives red 208 and green 36, so 0xFFD02440. The largest values, 15 *
  // 16 = 240 and 7 * 36 = 252, still fit in a byte, so no two looks are the same.
  return 0xFF000040u | static_cast<std::uint32_t>(button * 16) << 16 |
         static_cast<std::uint32_t>(pattern * 36) << 8;
}

// Cells go button by button, 8 patterns each, so the cell of a look is button * 8 + pattern;
// button 13 with pattern 4 is cell 108.
test::Bytes CommonImage() {
  std::vector<test::ChipChunkSpec> cells;
  for (int button = 0; button < 16; ++button) {
    for (int pattern = 0; pattern < 8; ++pattern) {
      cells.push_back({0, 0, 0, 16, 16, std::vector<std::uint32_t>(256, Look(button, pattern))});
    }
  }
  return test::G00CellsFile(cells);
}

constexpr char kScene[] = R"(
scene 1
  cmd 1:33:73 "bg" 0
  cmd 0:3:400:1
  text "Skip me."
  pause
  choice A[3]
    "One"
    "Two"
  end
  keywait
)";

// Returns void because ASSERT_EQ leaves the function with a plain return.
void WriteGame(test::GameFolder& game) {
  game.WriteGameexe({"#CAPTION=\"BUTTONS\"", "#SEEN_START=1", "#SCREENSIZE_MOD=0",
                     "#INIT_SCREENMODE=1", "#READJUMP_SYSTEM_USE=0", "#WINDOW.000.POS=0:40,330",
                     "#WINDOW.000.WAKU_SETNO=-1", "#DEFAULT_SEL_WINDOW=0",
                     "#SEL.000=0,0,639,479,0,0,0,50,0,0,0,0,0,0,255,0",
                     "#SYSBTN.000.NAME=\"panel\"", "#SYSBTN.000.BTN=\"btn\"",
                     "#SYSBTN.000.POS=3:0,8", "#SYSBTN.000.READJUMP_BOX=U:36,4,16,16"});
  game.AddFile("g00/bg.g00",
               test::G00Type0File(kW, kH, std::vector<std::uint32_t>(kW * kH, 0xFF304050u)));
  game.AddFile("g00/panel.g00",
               test::G00Type0File(64, 24, std::vector<std::uint32_t>(64 * 24, 0xFFE0E0E0u)));
  game.AddFile("g00/btn.g00", CommonImage());
  const test::SceneSourceResult scene = test::CompileSceneSource(kScene);
  ASSERT_EQ(scene.error, "") << "line " << scene.errorLine;
  game.AddFile("Seen.txt", scene.pack);
}

// ObserveRun gets nothing but the step name, so the test hands it the capture settings and gets
// the result back through these.
std::string captureDir;
std::vector<int> captures;
int readSkipAtEnd = -1;

void ObserveRun(const char* step) {
  if (std::strcmp(step, "CreateFrameBuffer") == 0) {
    // The pointer enters the box at 150, clicks at 160 and leaves at 180. The captures at 140, 155
    // and 220 fall around these, so the last one shows the on look without a hover.
    test::ScheduleInputScript("150 move " + std::to_string(kSkipX + 8) + " " +
                              std::to_string(kSkipY + 8) + "\n160 click left " +
                              std::to_string(kSkipX + 8) + " " + std::to_string(kSkipY + 8) +
                              "\n180 move 300 200\n");
    platform::headless::SetCapture(captureDir, captures);
  }
  if (std::strcmp(step, "ReleaseVoiceCaches") == 0) readSkipAtEnd = SkipSwitches.readSkipMode;
}

std::uint32_t PixelAt(const test::GameFolder& game, int poll, int x, int y) {
  platform::PngPicture picture;
  EXPECT_TRUE(
      platform::ReadPngFile(platform::headless::CapturePath(game.PathOf("frames"), poll), &picture))
      << "poll " << poll;
  // Returning 0 for a picture of the wrong size avoids reading past its pixels, and no look can be
  // mistaken for it since each has blue 0x40.
  if (picture.width != kW || picture.height != kH) return 0;
  std::uint32_t pixel = 0;
  std::memcpy(&pixel, picture.pixels.data() + (static_cast<size_t>(y) * kW + x) * 4, 4);
  return pixel & 0xFFFFFFu;
}

TEST(SysBtnRun, AClickOnTheReadSkipButtonTurnsReadSkipOnAndShowsItsOnLook) {
  test::GameFolder game;
  WriteGame(game);
  captureDir = game.PathOf("frames");
  game.AddFolder("frames");
  constexpr int kBefore = 140, kHovered = 155, kAfter = 220;
  captures = {kBefore, kHovered, kAfter};
  test::VirtualClock clock;
  clock.StepPerRead(5);
  // The run has to go on past the last capture at 220, hence 240.
  EXPECT_EQ(test::RunWholeProgram(game, 240, ObserveRun), 0);
  clock.StepPerRead(0);
  test::EndWholeRuns();

  EXPECT_EQ(readSkipAtEnd, 1);
  EXPECT_EQ(PixelAt(game, kBefore, kSkipX + 8, kSkipY + 8), Look(13, 0) & 0xFFFFFFu);
  EXPECT_EQ(PixelAt(game, kHovered, kSkipX + 8, kSkipY + 8), Look(13, 1) & 0xFFFFFFu);
  EXPECT_EQ(PixelAt(game, kAfter, kSkipX + 8, kSkipY + 8), Look(13, 4) & 0xFFFFFFu);
  // This point lies in the panel to the left of the button's box, so it shows the panel's own
  // picture.
  EXPECT_EQ(PixelAt(game, kAfter, kPanelX + 2, kPanelY + 2), 0xE0E0E0u) << "the panel";
}

}  // namespace
}  // namespace sf
