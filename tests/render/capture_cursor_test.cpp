// The game's mouse cursor drawn into the picture while a debug frame capture that shows it runs.
#include <gtest/gtest.h>

#include <cstring>

#include "base/system_save_record.h"
#include "debugger/pictures/debug_capture.h"
#include "graphics/g00_image.h"
#include "render/render_fixture.h"
#include "shell/mouse_cursor.h"

namespace sf::test {
namespace {

constexpr std::uint32_t kGrey = 0xFF808080u;
constexpr std::uint32_t kRed = 0xFFFF0000u;

// What the shell's cursor preparation would give: a 4 x 4 red cursor at the mouse position.
struct FakeMouse {
  int x = 0;
  int y = 0;
  int prepareCount = 0;
};
FakeMouse mouse;
G00Image cursorImage;

void PrepareFakeCursor() {
  ++mouse.prepareCount;
  CursorDraw.image = &cursorImage;
  CursorDraw.current.x = mouse.x;
  CursorDraw.current.y = mouse.y;
  CursorDraw.current.show = 1;
}

class CaptureCursorTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    MemAlloc(cursorImage.block, 4 * 4 * 4, "CAPTURE_CURSOR_TEST");
    std::fill_n(cursorImage.block.As<std::uint32_t>(), 16, kRed);
    cursorImage.size = 64;
    cursorImage.width = cursorImage.height = 4;
    cursorImage.type = kG00ImageOpaque;
    mouse = {};
    ResetCursorDrawRecords();
    RenderEngine.captureShowsCursor = DebugCaptureShowsCursor;
    RenderEngine.prepareCursorDraw = PrepareFakeCursor;
    DebugModeFlag = 1;
    CaptureState.running = 1;
    SystemSave.captureSettings.captureCursor = 1;
    Fill(0, kGrey);
    FullRedrawFlag = 1;
  }
  void TearDown() override {
    ResetCursorDrawRecords();
    CaptureState.running = SystemSave.captureSettings.captureCursor = 0;
    MemFree(cursorImage.block);
    cursorImage = {};
    RenderTest::TearDown();
  }
};

TEST_F(CaptureCursorTest, CursorFollowsTheMouseInTheComposedFrame) {
  mouse.x = 10;
  mouse.y = 12;
  Frame();
  Frame();
  // The cursor keeps bank 0 from being presented as it is.
  ASSERT_EQ(PresentedBuffer, FrameBuffer.Pixels());
  EXPECT_EQ(ScreenPixel(10, 12), kRed);
  EXPECT_EQ(ScreenPixel(13, 15), kRed);
  EXPECT_EQ(ScreenPixel(14, 12), kGrey);

  // Only the changed area is composed: the old place shows bank 0 again.
  mouse.x = 30;
  mouse.y = 20;
  Frame();
  EXPECT_EQ(ScreenPixel(10, 12), kGrey);
  EXPECT_EQ(ScreenPixel(30, 20), kRed);
  EXPECT_EQ(mouse.prepareCount, 3);

  ResetCursorDrawRecords();
  EXPECT_EQ(CursorDraw.image, nullptr);
  EXPECT_EQ(CursorDraw.current.show, 1);
  EXPECT_EQ(CursorDraw.current.alpha, 255);
  EXPECT_EQ(CursorDraw.current.zoomX, 1000);
  EXPECT_EQ(CursorDraw.previous.drawnX1, -1);
}

TEST_F(CaptureCursorTest, NoCursorWithoutADebugCaptureThatShowsIt) {
  const struct { int debug, running, cursorSetting; } cases[] = {{0, 1, 1}, {1, 0, 1}, {1, 1, 0}};
  for (const auto& c : cases) {
    DebugModeFlag = c.debug;
    CaptureState.running = c.running;
    SystemSave.captureSettings.captureCursor = c.cursorSetting;
    mouse.prepareCount = 0;
    FullRedrawFlag = 1;
    Frame();
    Frame();
    EXPECT_EQ(mouse.prepareCount, 0) << c.debug << c.running << c.cursorSetting;
    EXPECT_EQ(PresentedBuffer, reinterpret_cast<std::uint8_t*>(ImageBank[0].Pixels()));
  }
}

}  // namespace
}  // namespace sf::test
