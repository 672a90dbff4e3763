// Composed frames against their golden pictures: bank 0 under two layers drawn with their own
// alpha, the same frame half-way through the fade-out, and zoomed to 150 % as it is presented.
#include <gtest/gtest.h>

#include "graphics/full_blit.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/waits/screen_fades.h"
#include "render/render_fixture.h"
#include "scene_effects/quakes/full_quake.h"
#include "support/golden_picture.h"

namespace sf::test {
namespace {

// Levels 0 and 1 draw banks 2 and 3 over the clip with the banks' own alpha.
void DrawBankLayer(int, int level, int) {
  if (level != 0 && level != 1) return;
  const ImageBankRecord& b = ImageBank[2 + level];
  FullBlitRecord blit{};
  blit.dstPixels = DrawSurface.pixels;
  blit.dstWidth = DrawSurface.width;
  blit.dstHeight = DrawSurface.height;
  blit.srcPixels = b.Pixels();
  blit.srcWidth = b.width;
  blit.srcHeight = b.height;
  blit.originX = level == 0 ? 0 : -16;  // the second layer sits 16 pixels to the right
  blit.useSrcAlpha = 1;
  blit.clipX1 = DrawClip.x1;
  blit.clipY1 = DrawClip.y1;
  blit.clipX2 = DrawClip.x2;
  blit.clipY2 = DrawClip.y2;
  blit.alpha = 255;
  FullBlit(0, blit);
}

class GoldenFramesTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    // Bank 0: a gradient; bank 2: red bars fading in alpha; bank 3: a blue disc-like block.
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        ImageBank[0].Pixels()[y * kWidth + x] = 0xFF000000u |
                                                static_cast<std::uint32_t>(x * 4) << 8 |
                                                static_cast<std::uint32_t>(y * 5);
      }
    }
    BankEnsureSize(2, kWidth, kHeight);
    BankEnsureSize(3, 32, 32);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const std::uint32_t alpha = (y / 8) % 2 == 0 ? static_cast<std::uint32_t>(x * 4) : 0;
        ImageBank[2].Pixels()[y * kWidth + x] = alpha << 24 | 0xE02010u;
      }
    }
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 32; ++x) {
        const int dx = x - 16, dy = y - 16;
        const std::uint32_t alpha = dx * dx + dy * dy < 200 ? 160u : 0u;
        ImageBank[3].Pixels()[y * 32 + x] = alpha << 24 | 0x3050F0u;
      }
    }
    Fakes.drawObj = DrawBankLayer;
    RenderEngine.isAnyFrontObjShown = [] { return 1; };
    FullRedrawFlag = 1;
    Frame();
  }
  void TearDown() override {
    ScreenZoomReset();
    PresentedShakeZoom = {};
    LiveStateBlock.procState = ProcStateRecord{kProcEvent, {}, 0, 0};
    LiveStateBlock.procStack.count = 0;
    RenderTest::TearDown();
  }
};

TEST_F(GoldenFramesTest, ThreeBanksComposedWithAlpha) {
  ASSERT_EQ(PresentedBuffer, FrameBuffer.Pixels());
  EXPECT_TRUE(MatchesGoldenPicture("render_three_banks",
                                   reinterpret_cast<const std::uint32_t*>(FrameBuffer.Pixels()),
                                   kWidth, kHeight));
}

TEST_F(GoldenFramesTest, HalfWayFadeOut) {
  LiveStateBlock.procStack.count = 0;
  PushProcState(kProcEvent, nullptr);
  LiveStateBlock.procState = ProcStateRecord{kProcFadeOut, {}, 0, 0};
  AnimClock = 0;
  StepFadeOutState();
  AnimClock = 250;
  StepFadeOutState();
  EXPECT_TRUE(MatchesGoldenPicture("render_fade_half",
                                   reinterpret_cast<const std::uint32_t*>(FrameBuffer.Pixels()),
                                   kWidth, kHeight));
}

TEST_F(GoldenFramesTest, ZoomAt150PercentAsPresented) {
  RenderEngine.fullQuakeStep = FullQuakeStep;
  ScreenZoomSetPercent(0, 150, 0);
  ScreenZoomSetCentre(20, 30, 0, 0);
  Frame();
  ASSERT_EQ(PresentedShakeZoom.zoom, 86);
  std::vector<std::uint32_t> view(kWidth * kHeight);
  ASSERT_TRUE(DrawPresentedView(view.data()));
  // The centre keeps its place; the corners show what lies a third of the way closer to it.
  EXPECT_EQ(view[30 * kWidth + 20], ScreenPixel(20, 30));
  EXPECT_EQ(view[0], ScreenPixel(7, 11));
  EXPECT_EQ(view[kWidth * kHeight - 1], ScreenPixel(48, 41));
  EXPECT_TRUE(MatchesGoldenPicture("render_zoom_150", view.data(), kWidth, kHeight));
}

}  // namespace
}  // namespace sf::test
