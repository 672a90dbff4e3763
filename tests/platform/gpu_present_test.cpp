/*
 * Tests how a frame reaches the window: which filter a scale gets, how a source rectangle beyond
 * the frame is cut, when creation is refused, and what ends up on the screen. Most checks use the
 * headless back end, whose Gpu() record shows the rectangles and filter that a draw passed on. The
 * last test reads real pixels back. A presenter needs a window first, then draws and presents, and
 * is freed before the window goes.
 */
#include "platform/gpu_present.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/backend.h"
#include "platform/headless/headless.h"
#include "platform/window.h"
#include "support/headless_session.h"

namespace sf::platform {
namespace {

TEST(GpuScaleFilterTest, NearestOnlyForWholeNumberScales) {
  struct Case {
    Rect source, target;
    GpuFilter filter;
  };
  // Both axes must scale by a whole number of at least 1, though not by the same one. 960 / 640 is
  // 1.5, so that case is linear. In the last case 1024 / 512 and 768 / 384 are both 2; the origin
  // of the source plays no part.
  const Case cases[] = {
      {{0, 0, 640, 480}, {0, 0, 640, 480}, GpuFilter::kNearest},
      {{0, 0, 640, 480}, {0, 0, 1280, 960}, GpuFilter::kNearest},
      {{0, 0, 640, 480}, {0, 0, 1920, 960}, GpuFilter::kNearest},  // 3 and 2
      {{0, 0, 640, 480}, {0, 0, 960, 720}, GpuFilter::kLinear},
      {{0, 0, 640, 480}, {0, 0, 1280, 720}, GpuFilter::kLinear},  // only one axis whole
      {{0, 0, 640, 480}, {0, 0, 320, 240}, GpuFilter::kLinear},   // shrinking
      {{64, 48, 512, 384}, {0, 0, 1024, 768}, GpuFilter::kNearest},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GpuScaleFilter(c.source, c.target), c.filter)
        << c.target.width << "x" << c.target.height;
  }
}

TEST(GpuPresenterTest, TheSourceIsCutToTheFrameBeforeTheDraw) {
  test::HeadlessSession session(1280, 960);
  std::string error;
  ASSERT_TRUE(GpuPresenterCreate(640, 480, &error));
  std::vector<std::uint8_t> pixels(640 * 480 * 4);
  GpuDrawRecord record;
  record.frame = {pixels.data(), 640, 480, 640 * 4};
  record.wholeFrame = true;
  // The source spans -64 to 640, drawn at 1408 / 704 = 2. Cutting the 64 columns left of the frame
  // moves the target by 128 and narrows it to 1280. The scale stays 2, so the filter stays
  // nearest.
  record.source = {-64, 0, 704, 480};  // shaken 64 pixels to the right
  record.target = {0, 0, 1408, 960};
  EXPECT_EQ(GpuPresenterDraw(record), kGpuOk);
  EXPECT_EQ(headless::Gpu().source, (Rect{0, 0, 640, 480}));
  EXPECT_EQ(headless::Gpu().target, (Rect{128, 0, 1280, 960}));
  EXPECT_EQ(headless::Gpu().filter, GpuFilter::kNearest);
  GpuPresenterFree();
}

TEST(GpuPresenterTest, CreationNeedsAWindowAndAFrame) {
  std::string error;
  {
    test::HeadlessSession session;
    EXPECT_FALSE(GpuPresenterCreate(0, 480, &error));
    EXPECT_FALSE(error.empty());
    DestroyMainWindow();
    // Cleared so that the second refusal has to write a message of its own.
    error.clear();
    EXPECT_FALSE(GpuPresenterCreate(640, 480, &error));
    EXPECT_FALSE(error.empty());
  }
  // Neither refusal may count as a creation in the back end.
  EXPECT_EQ(headless::Gpu().createCount, 0);
}

// Runs on the real back end under Xvfb only (the xvfb-run test of CMakeLists.txt sets
// SUNFABLE_XVFB_TEST); elsewhere it is skipped.
TEST(GpuPresentXvfb, AFrameTwiceItsSizeReadsBackAsEveryPixelDoubled) {
  if (std::getenv("SUNFABLE_XVFB_TEST") == nullptr) GTEST_SKIP() << "runs under xvfb-run";
  ForceBackend(Backend::kSdl);
  ASSERT_TRUE(CreateMainWindow(1280, 960, "gpu test"));
  std::vector<std::uint8_t> pixels(640 * 480 * 4);
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      std::uint8_t* p = &pixels[(y * 640 + x) * 4];
      // Neighbouring pixels differ in both directions, so blending or a shift by one pixel shows
      // up.
      p[0] = static_cast<std::uint8_t>(x);
      p[1] = static_cast<std::uint8_t>(y);
      p[2] = static_cast<std::uint8_t>(x * 3 + y * 5);
      p[3] = 0;
    }
  }
  std::string error;
  ASSERT_TRUE(GpuPresenterCreate(640, 480, &error)) << error;
  GpuDrawRecord record;
  record.frame = {pixels.data(), 640, 480, 640 * 4};
  record.wholeFrame = true;
  record.source = {0, 0, 640, 480};
  record.target = {0, 0, 1280, 960};
  EXPECT_EQ(GpuPresenterDraw(record), kGpuOk);
  EXPECT_EQ(GpuPresenterPresent(), kGpuOk);

  std::vector<std::uint8_t> shown;
  int width = 0, height = 0;
  ASSERT_TRUE(ReadBackClient(&shown, &width, &height));
  ASSERT_EQ(width, 1280);
  ASSERT_EQ(height, 960);
  // Counts mismatches and checks once, as a check per pixel could print over a million failures.
  int wrong = 0;
  for (int y = 0; y < 960; ++y) {
    for (int x = 0; x < 1280; ++x) {
      const std::uint8_t* got = &shown[(static_cast<size_t>(y) * 1280 + x) * 4];
      // Halving maps each 2 by 2 block to one frame pixel: (3, 5) on screen must equal (1, 2). The
      // fourth byte is not compared.
      const std::uint8_t* want = &pixels[((y / 2) * 640 + x / 2) * 4];
      if (got[0] != want[0] || got[1] != want[1] || got[2] != want[2]) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0);
  GpuPresenterFree();
  DestroyMainWindow();
  // Tests that run later in this process expect the headless back end.
  ForceBackend(Backend::kHeadless);
}

}  // namespace
}  // namespace sf::platform
