// The screen zoom on its way to the screen: the full-screen quake step hands the zoom state to
// the presentation's record each rendered frame.
#include <gtest/gtest.h>

#include "interpreter/proc_state.h"
#include "interpreter/save_state_block.h"
#include "render/render_fixture.h"
#include "scene_effects/frame_layers.h"

namespace sf::test {
namespace {

class PresentedZoomTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    RenderEngine.stepScreenQuakeZoom = StepScreenQuakeZoom;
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

}  // namespace
}  // namespace sf::test
