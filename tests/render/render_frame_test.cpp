/*
 * Runs whole frames and screen captures against the recording fakes, then checks the order of the
 * logged calls, the buffer presented and single pixels. Inputs go in through globals such as
 * Fakes, WipeParams and FullRedrawFlag, which the fixture resets for each test. The call log grows
 * from frame to frame, so a test that looks at one later frame clears it first.
 */
#include "render/render_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "render/render_fixture.h"

namespace sf::test {
namespace {

using Calls = std::vector<std::string>;

// The recorded calls that start with one of the prefixes, in order.
Calls Only(std::initializer_list<const char*> prefixes) {
  Calls out;
  for (const std::string& c : Fakes.calls) {
    for (const char* p : prefixes) {
      // rfind from position 0 matches only at the start, so "obj" takes "obj-1" to "obj11". The
      // break keeps a call that fits two prefixes from being listed twice.
      if (c.rfind(p, 0) == 0) {
        out.push_back(c);
        break;
      }
    }
  }
  return out;
}

// Sums the redraw list's rectangles. Corners are inclusive, hence the + 1: (0, 0) to (63, 47)
// gives 64 * 48 = 3072. Overlaps count twice.
long long ListArea() {
  long long area = 0;
  for (int i = 0; i < RedrawRectList.count; ++i) {
    const RedrawRect& r = RedrawRectList.Items()[i];
    area += static_cast<long long>(r.x2 - r.x1 + 1) * (r.y2 - r.y1 + 1);
  }
  return area;
}

using RenderFrameTest = RenderTest;

TEST_F(RenderFrameTest, Bank0AloneIsPresentedDirectlyAfterOneMoreComposedFrame) {
  Fill(0, 0xFF102030u);
  const auto* frameBuffer = FrameBuffer.Pixels();
  const auto* bank0 = reinterpret_cast<const std::uint8_t*>(ImageBank[0].Pixels());
  Fakes.msgWinVisible = 1;
  FullRedrawFlag = 1;
  Frame();
  EXPECT_EQ(PresentedBuffer, frameBuffer);
  EXPECT_EQ(DirectPresentDelay, 1);
  EXPECT_EQ(ScreenPixel(5, 5), 0xFF102030u);

  // With the window gone, this frame is still composed and only takes the delay from 1 to 0; the
  // next one presents bank 0 and draws no layers.
  Fakes.msgWinVisible = 0;
  Frame();
  EXPECT_EQ(PresentedBuffer, frameBuffer);
  EXPECT_EQ(DirectPresentDelay, 0);
  Fakes.calls.clear();
  Frame();
  EXPECT_EQ(PresentedBuffer, bank0);
  EXPECT_EQ(ScreenTargetMode, kTargetBank0);
  EXPECT_TRUE(Only({"obj", "wins", "mark"}).empty());

  // A window that shows switches back, and the new buffer is composed whole.
  Fakes.msgWinVisible = 1;
  // FullRedrawFlag is not set here: the change of buffer alone must put the whole screen in the
  // redraw list.
  Frame();
  EXPECT_EQ(PresentedBuffer, frameBuffer);
  EXPECT_FALSE(Only({"wins"}).empty());
  EXPECT_EQ(ListArea(), kWidth * kHeight);
  EXPECT_EQ(FrameRenderedFlag, 1);
  EXPECT_EQ(FullRedrawFlag, 0);
}

TEST_F(RenderFrameTest, LayersComeInTheirOrderWithEveryObjectLevel) {
  Fakes.msgWinVisible = 1;
  FullRedrawFlag = 1;
  Frame();
  const Calls draws = Only({"obj", "wins", "texts", "sel", "sysbtns", "icons", "wipe"});
  // The layers repeat for each redraw rectangle, and "obj-1" opens each round. The search for the
  // second one starts at begin() + 1, which needs a non-empty list.
  ASSERT_FALSE(draws.empty());
  // The calls of the first redraw rectangle.
  const auto next = std::find(draws.begin() + 1, draws.end(), "obj-1");
  const Calls first(draws.begin(), next);
  const Calls expected = {"obj-1", "obj0", "obj1",  "obj2",    "obj3",  "obj4",
                          "obj5",  "obj6", "obj7",  "wins",    "obj8",  "texts",
                          "obj9",  "sel",  "obj10", "sysbtns", "obj11", "icons"};
  EXPECT_EQ(first, expected);
}

TEST_F(RenderFrameTest, CommittingTransitionComposesItsFourPasses) {
  BankEnsureSize(26, kWidth, kHeight);
  BankEnsureSize(27, kWidth, kHeight);
  Fakes.stateKind = kRenderStateTransition;
  WipeParams.level = 3;
  WipeParams.oldX1 = WipeParams.oldY1 = 8;
  WipeParams.oldX2 = WipeParams.oldY2 = 23;
  WipeParams.srcBank = 1;
  FullRedrawFlag = 1;
  Frame();
  // The numbers are side, lowest level, highest level and flag. Level 3 splits the objects: levels
  // -1 to 3 of side 1 go to bank 27 and those of side 0 to bank 26, while 4 to 11 are marked on
  // the screen. The screen's state is committed only after the wipe.
  const Calls expected = {"mark bank27 1,-1,3,0", "commit 1,-1,3,0",      "mark bank26 0,-1,3,0",
                          "commit 0,-1,3,0",      "mark screen 0,4,11,1", "wipe",
                          "commit 0,4,11,1"};
  EXPECT_EQ(Only({"mark", "commit", "wipe"}), expected);
  // Inside the transition rectangle the frame lies below the objects of its level.
  const Calls draws = Only({"obj", "wipe"});
  const auto wipe = std::find(draws.begin(), draws.end(), "wipe");
  ASSERT_NE(wipe, draws.end());
  EXPECT_EQ(*(wipe + 1), "obj3");
  EXPECT_EQ(ScreenTargetMode, kTargetTransition);
  EXPECT_EQ(PresentedBuffer, FrameBuffer.Pixels());
}

TEST_F(RenderFrameTest, NoCommitTransitionComposesTheFrameIntoBank27First) {
  BankEnsureSize(26, kWidth, kHeight);
  BankEnsureSize(27, kWidth, kHeight);
  Fakes.stateKind = kRenderStateTransition;
  WipeParams.noCommit = 1;
  WipeParams.level = 2;
  WipeParams.oldX2 = WipeParams.oldY2 = 15;
  FullRedrawFlag = 1;
  Frame();
  // Here the transition level does not split the range: all levels from -1 to 11 go into bank 27,
  // and nothing is marked or committed for the screen.
  const Calls expected = {"mark bank27 0,-1,11,0", "commit 0,-1,11,0", "wipe"};
  EXPECT_EQ(Only({"mark", "commit", "wipe"}), expected);
}

TEST_F(RenderFrameTest, NoCommitFlagOutsideATransitionFreezesTheScreen) {
  WipeParams.noCommit = 1;
  Fakes.msgWinVisible = 1;
  FullRedrawFlag = 1;
  AnimClockCompanion = 7;
  WaitClockCompanion = 9;
  Frame();
  EXPECT_TRUE(Only({"obj", "wins", "mark"}).empty());
  EXPECT_EQ(FrameRenderedFlag, 0);
  EXPECT_EQ(AnimClockCompanion, 7);

  // Once the flag is cleared, the next frame draws again and sets both companion clocks, left
  // alone by the frozen frame, to zero.
  WipeParams.noCommit = 0;
  Frame();
  EXPECT_FALSE(Only({"obj"}).empty());
  EXPECT_EQ(FrameRenderedFlag, 1);
  EXPECT_EQ(AnimClockCompanion, 0);
  EXPECT_EQ(WaitClockCompanion, 0);
}

TEST_F(RenderFrameTest, ThumbnailCaptureTakesBaseAndObjectsInAThumbnailPass) {
  Fill(0, 0xFF445566u);
  // Static because drawObj is a plain function pointer, so the lambda cannot capture. It outlives
  // the test body, hence the clear.
  static std::vector<int> passes;
  passes.clear();
  Fakes.drawObj = [](int, int, int normalPass) { passes.push_back(normalPass); };
  MemBlock block;
  std::uint32_t* pixels = nullptr;
  int width = -1, height = -1;
  CaptureScreen(block, &pixels, &width, &height, 0, 0);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(width, kWidth);
  EXPECT_EQ(height, kHeight);
  EXPECT_EQ(pixels[kWidth * kHeight - 1], 0xFF445566u);
  // all_of is true for an empty list, so this check must come first.
  ASSERT_FALSE(passes.empty());
  EXPECT_TRUE(std::all_of(passes.begin(), passes.end(), [](int p) { return p == 0; }));
  EXPECT_TRUE(Only({"wins", "sysbtns", "icons"}).empty());
  MemFree(block);

  Fakes.calls.clear();
  CaptureScreen(block, &pixels, &width, &height, 1, 1);
  EXPECT_FALSE(Only({"wins"}).empty());
  EXPECT_FALSE(Only({"sysbtns"}).empty());
  EXPECT_TRUE(Only({"icons"}).empty());  // never in a captured picture
  MemFree(block);
}

TEST_F(RenderFrameTest, CaptureToBankTakesTheFrameSize) {
  Fill(0, 0xFF0000FFu);
  Fakes.drawObj = [](int, int level, int) {
    if (level == 2) DrawSurface.pixels[0] = 0xFF00FF00u;  // an object over the top-left pixel
  };
  // Starts smaller than the screen, so the capture has to resize the bank to 64 x 48.
  BankEnsureSize(5, 10, 10);
  CaptureScreenToBank(5, 1, 1);
  EXPECT_EQ(ImageBank[5].width, kWidth);
  EXPECT_EQ(ImageBank[5].height, kHeight);
  EXPECT_EQ(ImageBank[5].Pixels()[0], 0xFF00FF00u);
  EXPECT_EQ(ImageBank[5].Pixels()[kWidth * kHeight - 1], 0xFF0000FFu);

  // Bank 0 is the base itself: the frame goes through a block of its own.
  CaptureScreenToBank(0, 0, 0);
  EXPECT_EQ(ImageBank[0].Pixels()[0], 0xFF00FF00u);
  EXPECT_EQ(ImageBank[0].Pixels()[1], 0xFF0000FFu);
  CaptureScreenToBank(33, 0, 0);  // no such bank: nothing
}

TEST_F(RenderFrameTest, ShakenBaseLeavesBlackBesideThePicture) {
  Fill(0, 0xFF808080u);
  // No RenderFrame runs here, so the test picks the target and sets the surface and clip itself.
  // ScreenTarget is read on the next line, so it must be selected first.
  SelectScreenTarget(0);
  DrawSurface = {ScreenTarget.pixels, kWidth, kHeight};
  DrawClip = {0, 0, kWidth - 1, kHeight - 1};
  // The picture moves 4 right and 2 up: columns 0 to 3 and rows 46 and 47 turn black, and row 45
  // shows source row 47.
  QuakeOffsets.x[0] = 4;
  QuakeOffsets.y[0] = -2;
  FrameDrawBaseBank(4);
  EXPECT_EQ(ScreenPixel(3, 10), 0xFF000000u);
  EXPECT_EQ(ScreenPixel(4, 10), 0xFF808080u);
  EXPECT_EQ(ScreenPixel(20, kHeight - 2), 0xFF000000u);
  EXPECT_EQ(ScreenPixel(20, kHeight - 3), 0xFF808080u);
}

}  // namespace
}  // namespace sf::test
