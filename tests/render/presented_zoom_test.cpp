// The screen zoom on its way to the screen: the full-screen quake step hands the zoom state to
// the presentation's record each rendered frame.
#include <gtest/gtest.h>

#include "interpreter/flow/proc_state.h"
#include "interpreter/saves/save_state_block.h"
#include "render/render_fixture.h"
#include "scene_effects/quakes/full_quake.h"

namespace sf::test {
namespace {

class PresentedZoomTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    RenderEngine.fullQuakeStep = FullQuakeStep;
    PresentedShakeZoom = {};
  }
  void TearDown() override {
    LiveStateBlock.procState = ProcStateRecord{kProcEvent, {}, 0, 0};
    PresentedShakeZoom = {};
    ScreenZoomReset();
    RenderTest::TearDown();
  }
  static void FrameAfter(int ms) {
    AnimClockCompanion = ms;
    Frame();
  }
  static std::vector<int> Presented() {
    const PresentedShakeZoomRecord& p = PresentedShakeZoom;
    return {p.zoom, p.zoomCentreX, p.zoomCentreY, p.shakeX, p.shakeY};
  }
};

TEST_F(PresentedZoomTest, EachFrameShowsTheZoomAsItMoves) {
  // Without zoom the presented centre is 0, whatever the zoom centre is.
  ScreenZoomSetCentre(10, 20, 0, 0);
  Frame();
  EXPECT_EQ(Presented(), (std::vector<int>{0, 0, 0, 0, 0}));

  ScreenZoomSetLevel(200, 1000, 0);
  FrameAfter(500);
  EXPECT_EQ(Presented(), (std::vector<int>{100, 10, 20, 0, 0}));
  ScreenZoomSetCentre(30, 40, 1000, 0);
  FrameAfter(500);  // the level arrives, the centre is half-way
  EXPECT_EQ(Presented(), (std::vector<int>{200, 20, 30, 0, 0}));

  ScreenZoomReset();
  Frame();
  EXPECT_EQ(Presented(), (std::vector<int>{0, 0, 0, 0, 0}));
}

TEST_F(PresentedZoomTest, ShakeStateKeepsWhatItPresents) {
  ScreenZoomSetPercent(0, 200, 0);
  LiveStateBlock.procState = ProcStateRecord{kProcGrpShake, {}, 0, 0};
  PresentedShakeZoom = {3, -2, 40, 32, 24};
  Frame();
  EXPECT_EQ(Presented(), (std::vector<int>{40, 32, 24, 3, -2}));
  LiveStateBlock.procState = ProcStateRecord{kProcEvent, {}, 0, 0};
  Frame();
  EXPECT_EQ(Presented(), (std::vector<int>{128, kWidth / 2, kHeight / 2, 0, 0}));
}

TEST_F(PresentedZoomTest, ViewIsThePictureShakenAndZoomedAboutTheCentre) {
  // Every pixel tells where it came from.
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      ImageBank[0].Pixels()[y * kWidth + x] = 0xFF000000u | static_cast<std::uint32_t>(y << 8 | x);
    }
  }
  FullRedrawFlag = 1;
  Frame();
  Frame();  // bank 0 alone: presented as it is
  ASSERT_EQ(PresentedBuffer, reinterpret_cast<std::uint8_t*>(ImageBank[0].Pixels()));
  constexpr std::uint32_t kBlack = 0xFF000000u;
  auto from = [](int x, int y) { return 0xFF000000u | static_cast<std::uint32_t>(y << 8 | x); };
  std::vector<std::uint32_t> view(kWidth * kHeight);
  auto at = [&view](int x, int y) { return view[y * kWidth + x]; };

  PresentedShakeZoom = {3, 2, 0, 0, 0};  // the picture moves right and down
  ASSERT_TRUE(DrawPresentedView(view.data()));
  EXPECT_EQ(at(2, 10), kBlack);
  EXPECT_EQ(at(10, 1), kBlack);
  EXPECT_EQ(at(3, 2), from(0, 0));
  EXPECT_EQ(at(kWidth - 1, kHeight - 1), from(kWidth - 4, kHeight - 3));

  PresentedShakeZoom = {0, 0, 128, 32, 24};  // twice as large about the middle
  ASSERT_TRUE(DrawPresentedView(view.data()));
  EXPECT_EQ(at(32, 24), from(32, 24));
  // The shown part runs from (17, 13) to (47, 35): the distances to the edges times 127 / 255.
  EXPECT_EQ(at(0, 0), from(17, 13));
  EXPECT_EQ(at(1, 1), from(17, 13));
  EXPECT_EQ(at(kWidth - 1, kHeight - 1), from(47, 35));

  PresentedShakeZoom = {0, 0, -128, 32, 24};  // about half as large, black around it
  ASSERT_TRUE(DrawPresentedView(view.data()));
  EXPECT_EQ(at(32, 24), from(32, 24));
  EXPECT_EQ(at(0, 0), kBlack);
  EXPECT_EQ(at(kWidth - 1, kHeight - 1), kBlack);

  PresentedShakeZoom = {0, 0, -255, 32, 24};  // nothing is shown
  EXPECT_FALSE(DrawPresentedView(view.data()));
  EXPECT_EQ(at(32, 24), kBlack);
}

}  // namespace
}  // namespace sf::test
