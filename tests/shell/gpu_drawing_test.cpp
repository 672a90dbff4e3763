/*
 * Drives GPU drawing on the headless platform and checks it by what the headless GPU recorded. The
 * client size and the Direct3D settings go into SetUpD3dDrawing, which decides whether the GPU
 * draws; RedrawIfNeeded then uploads the changed parts and draws, and PaintMainWindow presents the
 * result. Settings, display state and redraw marks are globals shared by the tests, so the fixture
 * resets them before and after each one.
 */
#include "shell/gpu_drawing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/format.h"
#include "base/registry_values.h"
#include "config/gameexe_config.h"
#include "graphics/redraw_map.h"
#include "platform/headless/headless.h"
#include "platform/registry.h"
#include "render/render_frame.h"
#include "shell/presentation.h"
#include "shell/setup_info.h"
#include "shell/system_save.h"
#include "shell/window_mode.h"
#include "shell_fixture.h"

namespace sf {
namespace {

namespace headless = platform::headless;

// "Direct3D エラー" and "■ＥＲＲ：%s"
constexpr char kErrorCaption[] = "Direct3D \x83\x47\x83\x89\x81\x5B";
constexpr char kErrorPrefix[] = "\x81\xA1\x82\x64\x82\x71\x82\x71\x81\x46";

class GpuDrawingTest : public test::ShellTest {
 protected:
  GpuDrawingTest() { ResetSettings(); }
  // The buffer pointer is dropped in the body because pixels_ is destroyed right after it, and the
  // global would then point at freed memory.
  ~GpuDrawingTest() override {
    FreeD3dPlugin();
    ResetSettings();
    SetupInfo = {};
    PresentedBuffer = nullptr;
    FrameRenderedFlag = 0;
  }

  // Opens both gates to GPU drawing. The player's setting starts at -1, so a later 0 there can
  // only have been written by the code under test.
  static void ResetSettings() {
    Gameexe.early.d3dEnable = 1;
    ResolvedSettings[kSupportD3dUse] = {1, kSettingDefault};
    PlayerSupportSettings[kSupportD3dUse] = -1;
    FullRedrawFlag = 0;
  }

  void SetClient(int width, int height) { TakeClientSize(width, height); }

  // A 640 x 480 picture shown in the client area, as the frame driver leaves it.
  void ShowPicture() {
    // Four bytes a pixel. The pointer is taken after the assign, which may move the storage;
    // pixels_ must not be resized while it is shown.
    pixels_.assign(640 * 480 * 4, 0x40);
    PresentedBuffer = pixels_.data();
    PlacePicture();
  }

  std::vector<std::uint8_t> pixels_;
};

TEST_F(GpuDrawingTest, DrawsOnTheGpuOnlyWhenAllowedAndThePictureIsScaled) {
  struct Case {
    int enable, setting, clientW, clientH, drawing;
  };
  // Both switches must be on and the client must differ from 640 x 480; a single extra row or
  // column already counts as scaling.
  const Case cases[] = {
      {1, 1, 1280, 960, 1}, {1, 1, 640, 480, 0},  {1, 1, 640, 481, 1},  {1, 1, 641, 480, 1},
      {0, 1, 1280, 960, 0}, {1, 0, 1280, 960, 0}, {0, 0, 1280, 960, 0}, {0, 0, 640, 480, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.enable << " " << c.setting << " " << c.clientW << "x" << c.clientH);
    // Without this a presenter made by an earlier case would be reused, and the creation count
    // would not rise.
    FreeD3dPlugin();
    ResetDisplay();
    Gameexe.early.d3dEnable = c.enable;
    ResolvedSettings[kSupportD3dUse].value = c.setting;
    SetClient(c.clientW, c.clientH);
    const int created = headless::Gpu().createCount;
    SetUpD3dDrawing();
    EXPECT_EQ(Display.d3dDrawing, c.drawing);
    EXPECT_EQ(headless::Gpu().createCount - created, c.drawing);
    EXPECT_EQ(headless::Gpu().created, c.drawing == 1);
  }
}

TEST_F(GpuDrawingTest, EachSwitchForcesAFullRedrawAndThePresenterIsMadeOnce) {
  SetUpD3dDrawing();
  EXPECT_EQ(FullRedrawFlag, 0);
  struct Step {
    int clientW, clientH, drawing, switched;
  };
  // The last number marks a change between GPU and ordinary drawing, not a change of size: 1280 x
  // 960 to 800 x 600 stays on the GPU and gives 0.
  const Step steps[] = {
      {1280, 960, 1, 1}, {1280, 960, 1, 0}, {800, 600, 1, 0}, {640, 480, 0, 1}, {1024, 768, 1, 1},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::Message() << step.clientW << "x" << step.clientH);
    // The first step leaves both redraw marks at 1 and the second expects 0, so they have to be
    // settled before each call.
    FullRedrawFlag = 0;
    RedrawWholeClient();
    SetClient(step.clientW, step.clientH);
    SetUpD3dDrawing();
    EXPECT_EQ(Display.d3dDrawing, step.drawing);
    EXPECT_EQ(FullRedrawFlag, step.switched);
    EXPECT_EQ(Presentation.wholeRedraw, step.switched);
  }
  // Going to 640 x 480 stops the drawing but keeps the presenter, so 1024 x 768 takes it up again.
  EXPECT_EQ(headless::Gpu().createCount, 1);
}

TEST_F(GpuDrawingTest, AFailedPresenterTurnsTheSettingOffAndStoresIt) {
  const char kKey[] = "Software\\SunfableTest\\GpuDrawing";
  ASSERT_TRUE(platform::RegistryCreateKey(kKey));
  FormatString(SetupInfo.keyPath, "%s", kKey);
  // The stored value is 1, so the 0 left by the failure counts as a change and gets written below.
  SetupInfo.settings[kSupportD3dUse] = 1;
  headless::FailGpuCreate("no texture of 640x480");
  SetClient(1280, 960);

  SetUpD3dDrawing();
  EXPECT_EQ(Display.d3dDrawing, 0);
  EXPECT_EQ(FullRedrawFlag, 0);
  ASSERT_EQ(headless::MessageBoxes().size(), 1u);
  EXPECT_EQ(headless::MessageBoxes()[0].captionSjis, kErrorCaption);
  EXPECT_EQ(headless::MessageBoxes()[0].textSjis, "no texture of 640x480");
  EXPECT_EQ(std::string(SharedTextBuffer), std::string(kErrorPrefix) + "no texture of 640x480");
  EXPECT_EQ(ResolvedSettings[kSupportD3dUse].value, 0);
  EXPECT_EQ(PlayerSupportSettings[kSupportD3dUse], 0);

  // The failure is not tried again in this run, even when the setting comes back on.
  ResolvedSettings[kSupportD3dUse].value = 1;
  SetUpD3dDrawing();
  // The count includes the failed attempt, so 1 means that no second one was made.
  EXPECT_EQ(headless::Gpu().createCount, 1);
  EXPECT_EQ(Display.d3dDrawing, 0);
  ResolvedSettings[kSupportD3dUse].value = 0;

  D3dSaveUseSetting();
  char stored[16];
  ASSERT_EQ(RegReadString(kKey, "D3dUse", stored, sizeof stored), 0);
  EXPECT_STREQ(stored, "0");
  EXPECT_EQ(SetupInfo.settings[kSupportD3dUse], 0);
  headless::FailGpuCreate("");
}

TEST_F(GpuDrawingTest, TheSettingIsWrittenOnlyWhenItChangedAndTheKeyExists) {
  // A key of its own each run: the store keeps keys for the whole process.
  static int run = 0;
  char key[64];
  FormatString(key, "Software\\SunfableTest\\GpuSettingWrite%d", ++run);
  FormatString(SetupInfo.keyPath, "%s", key);
  // -1 differs from the resolved 1, so only the absent key holds the write back here.
  SetupInfo.settings[kSupportD3dUse] = -1;
  D3dSaveUseSetting();  // no key: nothing is written
  EXPECT_FALSE(platform::RegistryKeyExists(key));
  ASSERT_TRUE(platform::RegistryCreateKey(key));
  SetupInfo.settings[kSupportD3dUse] = 1;
  D3dSaveUseSetting();  // unchanged
  EXPECT_FALSE(platform::RegistryValueExists(key, "D3dUse"));
}

TEST_F(GpuDrawingTest, DrawsWhatChangedAndPresentsAtThePaint) {
  SetClient(1280, 960);
  ShowPicture();
  SetUpD3dDrawing();
  ASSERT_EQ(Display.d3dDrawing, 1);
  // The switch asked for the whole picture: the first frame draws and paints it.
  RedrawIfNeeded();
  EXPECT_EQ(headless::Gpu().drawCount, 1);
  EXPECT_EQ(headless::Gpu().uploads, (std::vector<platform::Rect>{{0, 0, 640, 480}}));
  PaintMainWindow();
  EXPECT_EQ(headless::Gpu().presentCount, 1);

  // No frame rendered: the presenter is not called.
  RedrawIfNeeded();
  EXPECT_EQ(headless::Gpu().drawCount, 1);
  EXPECT_FALSE(PaintPending());

  FrameRenderedFlag = 1;
  // The corners are inclusive: 10 to 73 and 20 to 83 make the 64 x 64 upload expected below.
  PushRedrawRect(RedrawRectList, 10, 20, 73, 83);
  RedrawIfNeeded();
  EXPECT_EQ(headless::Gpu().drawCount, 2);
  ASSERT_EQ(headless::Gpu().uploads.size(), 1u);
  EXPECT_EQ(headless::Gpu().uploads[0], (platform::Rect{10, 20, 64, 64}));
  EXPECT_EQ(headless::Gpu().source, (platform::Rect{0, 0, 640, 480}));
  EXPECT_EQ(headless::Gpu().target, (platform::Rect{0, 0, 1280, 960}));
  EXPECT_EQ(headless::Gpu().filter, platform::GpuFilter::kNearest);
  ASSERT_TRUE(PaintPending());
  // Only a small part was uploaded, yet the paint covers the whole client.
  EXPECT_EQ(PaintBounds(), (ClientRect{0, 0, 1280, 960}));
  PaintMainWindow();
  EXPECT_EQ(headless::Gpu().presentCount, 2);
  EXPECT_EQ(headless::LastFrame().presentCount, 0);

  // A shake takes the whole frame, the source moved against the shake.
  PresentedShakeZoom.shakeX = 4;
  RedrawIfNeeded();
  EXPECT_EQ(headless::Gpu().uploads, (std::vector<platform::Rect>{{0, 0, 640, 480}}));
  // The client is twice the picture's width, so a shake of 4 picture pixels becomes 8 client
  // pixels.
  EXPECT_EQ(headless::Gpu().target, (platform::Rect{8, 0, 1280, 960}));

  // A lost device: the present reports it and the next draw takes the whole frame.
  PresentedShakeZoom.shakeX = 0;
  RedrawIfNeeded();  // the frame after the shake
  // The unshaken frame is already drawn, so the next whole upload comes from the lost device and
  // not from the shake.
  headless::LoseGpuDevice();
  PaintMainWindow();
  EXPECT_TRUE(headless::Gpu().lost);
  RedrawIfNeeded();
  EXPECT_FALSE(headless::Gpu().lost);
  EXPECT_EQ(headless::Gpu().uploads, (std::vector<platform::Rect>{{0, 0, 640, 480}}));
}

TEST_F(GpuDrawingTest, ZoomShrinksTheSourceAboutTheCentreWithSmoothFiltering) {
  SetClient(1280, 960);
  ShowPicture();
  SetUpD3dDrawing();
  FrameRenderedFlag = 1;
  PresentedShakeZoom.zoom = 51;  // (255 - 51) / 255 = 4/5 of each distance to the edges
  // The left edge becomes 320 - 256 = 64 and the top 240 - 192 = 48. Counting the centre pixel,
  // the width is 256 + 255 + 1 = 512 and the height 192 + 191 + 1 = 384.
  PresentedShakeZoom.zoomCentreX = 320;
  PresentedShakeZoom.zoomCentreY = 240;
  RedrawIfNeeded();
  // Distances 320 and 319 across, 240 and 239 down shrink to 256 + 255 and 192 + 191.
  EXPECT_EQ(headless::Gpu().source, (platform::Rect{64, 48, 512, 384}));
  // The target stays the full client, so the smaller source is enlarged 1280 / 512 = 2.5 times.
  EXPECT_EQ(headless::Gpu().target, (platform::Rect{0, 0, 1280, 960}));
  EXPECT_EQ(headless::Gpu().filter, platform::GpuFilter::kLinear);
}

}  // namespace
}  // namespace sf
