// The mouse-action areas: the call of the area under the mouse, and their marks in debug mode.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "base/debug_mode.h"
#include "base/key_state.h"
#include "base/system_save_record.h"
#include "config/gameexe_config.h"
#include "graphics/image_banks.h"
#include "graphics/redraw_map.h"
#include "interpreter/flow/far_call.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/saves/save_state_block.h"
#include "kernels/blend_tables.h"
#include "render/render_fixture.h"
#include "render/render_frame.h"
#include "shell/cursor_areas.h"
#include "shell_fixture.h"
#include "support/golden_picture.h"
#include "text/msg_windows.h"

namespace sf {
namespace {

class MouseActionAreasTest : public test::ShellTest {
 protected:
  // The windows as the game system makes them: a call's return leaves a page clear pending in
  // each, which would hold up the next test's scenario until a frame commits it.
  MouseActionAreasTest() {
    InitCursorAreas();
    for (int window = 0; window < kMsgWinCount; ++window) InitMsgWin(window);
  }
  ~MouseActionAreasTest() override {
    FreeAllMsgWins();
    for (int n = 0; n < kMouseActionAreas; ++n) {
      Gameexe.program.mouseActionAreas[n] = MouseActionArea{};
      LiveStateBlock.mouseActionAreaEnabled[n] = 0;
    }
    MouseActionReturnPos = {};
    SystemSave.debugOverlayFlags[4] = 0;
    SpecialCallActive = 0;
    SpecialCallCode = 0;
  }

  // Area n over (x1, y1)-(x2, y2), enabled with its mode.
  static void Area(int n, int mode, int x1, int y1, int x2, int y2) {
    Gameexe.program.mouseActionAreas[n] = {7, 0, mode, x1, y1, x2, y2};
    LiveStateBlock.mouseActionAreaEnabled[n] = mode;
  }
  static int CheckAt(int x, int y) {
    PlaceGameCursor(x, y);
    return CheckMouseActionAreas();
  }
};

TEST_F(MouseActionAreasTest, TheFirstAreaUnderTheMouseStartsOnceUntilTheMouseMoves) {
  // Area 0 of mode 0 matches and starts nothing; area 1 overlaps it and would start a call.
  Area(0, 1, 100, 100, 200, 200);
  Gameexe.program.mouseActionAreas[0].mode = 0;
  Area(1, 2, 150, 150, 300, 300);
  Area(2, 1, 0, 0, -1, 400);  // never matches: its right edge is not configured
  Area(3, 1, 0, 0, 600, 20);
  LiveStateBlock.mouseActionAreaEnabled[3] = 0;  // switched off by the scenario
  EXPECT_EQ(CheckAt(10, 10), 0);
  EXPECT_EQ(CheckAt(50, 300), 0);
  EXPECT_EQ(CheckAt(160, 160), 1);
  EXPECT_EQ(SpecialCallActive, 0);  // the lower number won
  EXPECT_EQ(CheckAt(250, 250), 1);
  EXPECT_EQ(SpecialCallActive, 1);
  EXPECT_EQ(SpecialCallCode, 4);
  // No second call while one runs.
  EXPECT_EQ(CheckAt(260, 260), 0);
  // The call returns with the mouse standing still: nothing until it moves.
  LeaveSpecialCall();
  ASSERT_EQ(SpecialCallActive, 0);
  EXPECT_EQ(CheckAt(260, 260), 0);
  EXPECT_EQ(CheckAt(261, 260), 1);
  EXPECT_EQ(SpecialCallActive, 1);
  LeaveSpecialCall();
}

// The marks over a patterned screen in debug mode, while the player is waited for.
TEST_F(MouseActionAreasTest, GoldenMarksInvertTheAreasInDebugMode) {
  constexpr int kWidth = 96, kHeight = 64;
  test::SetUpEngineFrameScreen(kWidth, kHeight);
  BuildBlendTables();  // the start-up tests free them, in whatever order the tests run
  RenderEngine.updateMouseActionAreaMarks = UpdateMouseActionAreaMarks;
  RenderEngine.drawMouseActionAreaMarks = DrawMouseActionAreaMarks;
  ImageBankRecord& bank0 = ImageBank[0];
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      bank0.Pixels()[y * kWidth + x] = 0xFF000000u | static_cast<uint32_t>(x * 2) << 16 |
                                       static_cast<uint32_t>(y * 3) << 8 | 0x50u;
    }
  }
  Area(0, 1, 8, 8, 40, 30);
  Area(1, 1, 30, 20, 80, 50);  // the overlap is inverted twice: back to the screen
  Area(2, 1, 60, 4, 90, -1);   // not configured whole: no mark
  SetProcState(kProcMsgKeyWait, nullptr);
  const auto frame = [&] {
    RenderFrame();
    LastPresentedBuffer = PresentedBuffer;
    const auto* p = reinterpret_cast<const uint32_t*>(PresentedBuffer);
    return std::vector<uint32_t>(p, p + kWidth * kHeight);
  };
  FullRedrawFlag = 1;
  const std::vector<uint32_t> plain = frame();
  EXPECT_EQ(MouseActionMarksShown, 0);  // not in debug mode
  DebugModeFlag = 1;
  SystemSave.debugOverlayFlags[4] = 1;
  const std::vector<uint32_t> marked = frame();
  EXPECT_EQ(MouseActionMarksShown, 1);
  EXPECT_TRUE(test::MatchesGoldenPicture("mouse_action_marks", marked.data(), kWidth, kHeight));
  // Leaving the wait takes the marks away with a full redraw.
  SetProcState(kProcEvent, nullptr);
  EXPECT_EQ(frame(), plain);
  EXPECT_EQ(MouseActionMarksShown, 0);
  DebugModeFlag = 0;
  test::TearDownEngineFrameScreen();
  FreeBlendTables();
}

}  // namespace
}  // namespace sf
