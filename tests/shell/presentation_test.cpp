/*
 * Checks how the game's picture reaches the window: where it is placed in the client area, when it
 * has to be redrawn, which part of it is painted, and what the window title shows. The tests set
 * the shared display, shake and redraw state directly and read the result from the headless
 * platform's last stored frame and window. Placement has to run before the redraw decision, and
 * the paint comes last, since each step uses what the one before it left. That state is global and
 * outlives a test, so the tests that change the configuration or the scenario state put it back at
 * their end.
 */
#include "shell/presentation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/memory.h"
#include "config/gameexe_config.h"
#include "platform/headless/headless.h"
#include "platform/media.h"
#include "platform/window.h"
#include "shell/devices.h"
#include "shell/window_mode.h"
#include "shell_fixture.h"
#include "support/game_folder.h"
#include "support/media_writers.h"

namespace sf {
namespace {

using test::ShellTest;

// The game's own screen size, the client area it is shown in, and the two choices that decide the
// placement between them.
struct Layout {
  int screenW, screenH, clientW, clientH, fullScreen, fitMode;
};

// Takes over only what a layout names: the menu bar height and the custom percentages are passed
// back in from Display, so values set earlier stay in force. A test that needs other custom values
// calls ChoosePictureFit again afterwards.
void SetLayout(const Layout& layout) {
  TakeScreenSize(layout.screenW, layout.screenH);
  TakeClientSize(layout.clientW, layout.clientH);
  TakeWindowLayout(layout.fullScreen, Display.menuBarHeight);
  ChoosePictureFit(layout.fitMode, Display.customWidthPercent, Display.customHeightPercent,
                   Display.offsetXPercent, Display.offsetYPercent);
}

class PresentationTest : public ShellTest {
 protected:
  // A screen-sized picture whose pixels all differ.
  void MakePicture(int width, int height, std::uint8_t seed) {
    pixels_.resize(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < pixels_.size(); ++i) {
      // Each byte depends on the seed, so pictures of the same size made with seeds 1 and 100
      // differ by 99 in every byte, and a pixel left from the first cannot pass for one of the
      // second.
      pixels_[i] = static_cast<std::uint8_t>(seed + i * 7 + i / 4093);
    }
    // Set again after each resize, which may move the vector's storage. The buffer belongs to the
    // fixture, not to the presentation.
    PresentedBuffer = pixels_.data();
  }
  // One offset serves both buffers, so the stored frame and the picture must have the same width.
  bool StoredEqualsPicture(int x, int y) const {
    const auto& stored = platform::headless::LastFrame();
    const size_t at = (static_cast<size_t>(y) * stored.width + x) * 4;
    return std::equal(&stored.pixels[at], &stored.pixels[at] + 4, &pixels_[at]);
  }
  // Plays one frame's presentation. The redraw decision reads FrameRenderedFlag, so the flag is
  // cleared only after it; a test that wants a frame to count as rendered sets the flag before
  // each call, and a second call without it stands for a frame in which the game drew nothing.
  void Frame() {
    PlacePicture();
    RedrawIfNeeded();
    FrameRenderedFlag = 0;
    if (PaintPending()) PaintMainWindow();
  }

  std::vector<std::uint8_t> pixels_;
};

TEST_F(PresentationTest, PicturePlacementByLayoutAndFitMode) {
  struct Case {
    Layout layout;
    int custom[4];  // width %, height %, offset x %, offset y %
    // Edges are inclusive. Fit 1 keeps the proportions: 640x480 in 1280x720 grows by 1.5 to
    // 960x720, so left is (1280 - 960) / 2 = 160 and right 1119. Fit 4 scales by the custom
    // percentages, and its offsets are percentages of the scaled size: at 50 % the picture is
    // 320x240, centred at 240,280 in 800x800, then moved by 10 % of 320 and -20 % of 240 to
    // 272,232.
    int left, top, right, bottom, unscaled, border;
  } cases[] = {
      {{800, 600, 1024, 768, 1, 1}, {100, 100, 0, 0}, 0, 0, 1023, 767, 0, 0},
      {{800, 600, 1024, 768, 1, 0}, {100, 100, 0, 0}, 112, 84, 911, 683, 1, 1},
      {{640, 480, 640, 480, 1, 2}, {100, 100, 0, 0}, 0, 0, 639, 479, 1, 0},
      {{640, 480, 640, 480, 0, 0}, {100, 100, 0, 0}, 0, 0, 639, 479, 1, 0},
      {{640, 480, 1280, 720, 0, 0}, {100, 100, 0, 0}, 0, 0, 1279, 719, 0, 0},  // windowed: stretch
      {{640, 480, 1280, 720, 1, 1}, {100, 100, 0, 0}, 160, 0, 1119, 719, 0, 1},
      {{640, 480, 1280, 720, 1, 3}, {100, 100, 0, 0}, 160, 0, 1119, 719, 0, 1},
      {{640, 480, 800, 800, 1, 1}, {100, 100, 0, 0}, 0, 100, 799, 699, 0, 1},
      {{640, 480, 800, 800, 1, 4}, {100, 100, 0, 0}, 80, 160, 719, 639, 1, 1},
      {{640, 480, 800, 800, 1, 4}, {50, 50, 10, -20}, 272, 232, 591, 471, 0, 1},
      {{640, 480, 640, 480, 1, 4}, {200, 100, 0, 0}, -320, 0, 959, 479, 0, 1},
      {{640, 480, 1280, 720, 1, 9}, {100, 100, 0, 0}, 160, 0, 1119, 719, 0, 1},  // damaged: fit
  };
  for (const Case& c : cases) {
    SetLayout(c.layout);
    // SetLayout has just passed the previous case's custom values back in, so the case's own must
    // follow it.
    ChoosePictureFit(Display.fitMode, c.custom[0], c.custom[1], c.custom[2], c.custom[3]);
    PlacePicture();
    EXPECT_EQ((std::vector<int>{Presentation.pictureLeft, Presentation.pictureTop,
                                Presentation.pictureRight, Presentation.pictureBottom,
                                Presentation.pictureUnscaled, Presentation.borderRepaintNeeded}),
              (std::vector<int>{c.left, c.top, c.right, c.bottom, c.unscaled, c.border}))
        << c.layout.clientW << "x" << c.layout.clientH << " full screen " << c.layout.fullScreen
        << " fit " << c.layout.fitMode;
    EXPECT_EQ(Presentation.pictureWidth, c.right - c.left + 1);
  }
}

TEST_F(PresentationTest, FullScreenMenuBarCutsThePictureTop) {
  SetLayout({640, 480, 640, 500, 1, 0});
  ChooseMainMenu(kMainMenuId);
  ApplyMenuChoice();
  // The bar height set here also holds for the second layout, because SetLayout hands Display's
  // value on.
  TakeWindowLayout(Display.fullScreenLayout, 20);
  PlacePicture();  // top 10 lies under the 20-row menu bar
  // The top is counted from below the bar. Centring gives (500 - 480) / 2 = 10, which is 10 rows
  // short of the bar's 20, so the top stays at 0 and 10 rows are cut. With 600 rows it is 60 - 20
  // = 40 and nothing is cut.
  EXPECT_EQ(Presentation.pictureTop, 0);
  EXPECT_EQ(Presentation.menuBarCut, 10);
  SetLayout({640, 480, 640, 600, 1, 0});
  PlacePicture();
  EXPECT_EQ(Presentation.pictureTop, 40);
  EXPECT_EQ(Presentation.menuBarCut, 0);
}

TEST_F(PresentationTest, ChangedFitValuesAskForAWholeRedraw) {
  SetLayout({640, 480, 640, 480, 1, 0});
  PlacePicture();
  // Settles the request that the first placement may have raised, so that the next one shows that
  // unchanged values raise none.
  RedrawWholeClient();
  PlacePicture();
  EXPECT_EQ(Presentation.wholeRedraw, 0);
  // Only the vertical offset differs from the values of the last placement.
  ChoosePictureFit(Display.fitMode, Display.customWidthPercent, Display.customHeightPercent,
                   Display.offsetXPercent, 5);
  PlacePicture();
  EXPECT_EQ(Presentation.wholeRedraw, 1);
}

// The expected kinds rank the reasons: a whole redraw gives 4; a large due value, a shake, or a
// zoom that differs from the last one seen gives 3; an ordinary due frame gives 2 with listed
// rectangles and 1 without. A filled list alone gives 0, as nothing was rendered.
TEST_F(PresentationTest, RedrawKindFollowsTheRequestsAndTheList) {
  PushRedrawRect(RedrawRectList, 0, 0, 7, 7);
  RedrawRectListRecord empty{};
  struct Case {
    int wholeRedraw, redrawDue, shakeX, previousZoom;
    const RedrawRectListRecord* list;
    int expected;
  } cases[] = {
      {1, 0, 0, 0, &empty, 4},          {0, 999, 0, 0, &empty, 3},        {0, 0, 3, 0, &empty, 3},
      {0, 0, 0, -40, &empty, 3},        {0, 0, 0, 0, &RedrawRectList, 0}, {0, 1, 0, 0, &empty, 1},
      {0, 1, 0, 0, &RedrawRectList, 2},
  };
  for (const Case& c : cases) {
    // The last redraw decision saw the zoom of the case and no shake.
    PresentedShakeZoom.shakeX = 0;
    PresentedShakeZoom.zoom = c.previousZoom;
    // Makes the case's zoom the last one seen. The zoom then returns to 0, so -40 counts as a
    // change although the current zoom is 0 in every case.
    RedrawIfNeeded();
    PresentedShakeZoom.zoom = 0;
    if (c.wholeRedraw != 0) {
      RequestWholeRedraw();
    } else {
      // Clears a whole redraw left from the case before, which would otherwise hide the smaller
      // kinds.
      RedrawWholeClient();
    }
    FrameRenderedFlag = c.redrawDue;
    PresentedShakeZoom.shakeX = c.shakeX;
    EXPECT_EQ(GetRedrawKind(*c.list), c.expected) << c.wholeRedraw << c.redrawDue << c.shakeX;
  }
}

TEST_F(PresentationTest, ChangedRectanglesMapToClientRectangles) {
  SetLayout({640, 480, 1280, 960, 0, 0});
  PlacePicture();
  // The result's right and bottom are exclusive. At double size 10..19 covers 20 to 40; a scaled
  // picture gets one more pixel on each side, giving 19 to 41, and the left edge then goes down to
  // an even column, 18.
  EXPECT_EQ(RedrawRectToClient({10, 10, 19, 19}), (ClientRect{18, 19, 41, 41}));
  SetLayout({800, 600, 1024, 768, 1, 0});
  PlacePicture();
  EXPECT_EQ(RedrawRectToClient({10, 10, 19, 19}), (ClientRect{122, 94, 132, 104}));
  // Unscaled, there is no extra pixel, but the left edge is still made even: 112 + 11 = 123
  // becomes 122, while the right edge is 124.
  EXPECT_EQ(RedrawRectToClient({11, 0, 11, 0}), (ClientRect{122, 84, 124, 85}));
}

TEST_F(PresentationTest, OnlyChangedRectanglesArePaintedIntoThePicture) {
  SetLayout({64, 48, 128, 96, 0, 0});
  MakePicture(64, 48, 1);
  RequestFullRedraw();
  FrameRenderedFlag = 1;
  Frame();  // the first frame paints the whole client area
  // A reference to the live record, so the later checks see each new present through it.
  const auto& stored = platform::headless::LastFrame();
  EXPECT_EQ(stored.presentCount, 1);
  EXPECT_EQ(stored.target, (platform::Rect{0, 0, 128, 96}));
  EXPECT_TRUE(StoredEqualsPicture(63, 47));

  MakePicture(64, 48, 100);
  // The full-screen rectangle of the first frame must go, or the second would repaint everything.
  // The block is freed before the record is cleared, since clearing loses the pointer to it.
  MemFree(RedrawRectList.block);
  RedrawRectList = {};
  PushRedrawRect(RedrawRectList, 20, 10, 23, 11);
  FrameRenderedFlag = 1;
  Frame();
  // Doubled and widened as above: 20..23 gives 40 to 48, then 39 to 49, then 38 on the left. The
  // stored picture still changes only in the listed pixels.
  EXPECT_EQ(PaintBounds(), (ClientRect{38, 19, 49, 25}));
  EXPECT_EQ(stored.presentCount, 2);
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 64; ++x) {
      const bool changed = x >= 20 && x <= 23 && y >= 10 && y <= 11;
      ASSERT_EQ(StoredEqualsPicture(x, y), changed) << x << "," << y;
    }
  }
  Frame();  // nothing rendered: nothing painted
  EXPECT_EQ(stored.presentCount, 2);
}

// A frame shows what it drew before it rests: a still screen may rest until its wait's end (a
// second here), which must not hold back the picture drawn just before it.
TEST_F(PresentationTest, AFrameShowsWhatItDrewBeforeItsRest) {
  const auto early = Gameexe.early;
  Gameexe.early.screenWidth = 64;
  Gameexe.early.screenHeight = 48;
  CreateFrameBuffer();
  TakeClientSize(64, 48);
  RequestWholeRedraw();
  RequestFrameWait(1000);
  // Taken before the frame, so that waits from earlier on do not count.
  const int waits = platform::headless::EventWaitCount();
  RunFrame();
  EXPECT_EQ(platform::headless::EventWaitCount(), waits + 1);
  EXPECT_EQ(platform::headless::LastEventWait(), 1000u);
  EXPECT_EQ(platform::headless::LastFrame().presentCount, 1) << "shown within the frame";
  EXPECT_FALSE(PaintPending());
  ReleaseFrameBuffer();
  Gameexe.early = early;
}

// A playing video is painted into its rectangle of the picture each frame, as ffmpeg decodes the
// frame due then converted to the rectangle's size, whether or not the game rendered; the frame
// after it stopped paints the picture alone again.
TEST_F(PresentationTest, APlayingVideoIsPaintedOverThePicture) {
  test::GameFolder folder;
  const std::string movie = folder.PathOf("movie.mpg");
  ASSERT_TRUE(test::WriteMediaFile(movie, {.kind = test::MediaKind::kMpeg, .audio = false}));
  SetLayout({64, 48, 64, 48, 0, 0});
  MakePicture(64, 48, 1);
  RequestFullRedraw();
  FrameRenderedFlag = 1;
  Frame();
  const platform::MediaPlayer player = platform::MediaOpen(movie);
  ASSERT_NE(player, 0);
  platform::MediaSetVideoRect(player, {8, 6, 32, 24});
  ASSERT_TRUE(platform::MediaRun(player));
  const auto& stored = platform::headless::LastFrame();
  // The steps add up: the second check is made 520 ms after the start.
  for (int ms : {120, 400}) {
    SCOPED_TRACE(ms);
    clock_.Advance(static_cast<std::uint32_t>(ms));
    const int presents = stored.presentCount;
    Frame();  // nothing rendered
    ASSERT_EQ(stored.presentCount, presents + 1);
    // The position is read after the paint, so the comparison holds only while the player's clock
    // stands still between the two.
    const auto video = test::ReferenceVideoFrame(movie, platform::MediaPosition(player), 32, 24);
    ASSERT_FALSE(video.empty());
    for (int y = 0; y < 48; ++y) {
      for (int x = 0; x < 64; ++x) {
        // The video rectangle is given as position and size, so 8, 6, 32, 24 covers columns 8 to
        // 39 and rows 6 to 29.
        const bool inside = x >= 8 && x < 40 && y >= 6 && y < 30;
        const size_t at = (static_cast<size_t>(y) * 64 + x) * 4;
        if (inside) {
          const size_t from = (static_cast<size_t>(y - 6) * 32 + (x - 8)) * 4;
          ASSERT_TRUE(std::equal(&stored.pixels[at], &stored.pixels[at] + 4, &video[from]))
              << x << "," << y;
        } else {
          ASSERT_TRUE(StoredEqualsPicture(x, y)) << x << "," << y;
        }
      }
    }
  }
  EXPECT_EQ(pixels_[0], 1) << "the presented pixels are left as they were";
  platform::MediaClose(player);
  // Nothing was rendered here either, but the video's last image has to be covered by the picture
  // once. The frame after this one has no reason left to paint.
  Frame();
  for (int y = 6; y < 30; ++y) {
    for (int x = 8; x < 40; ++x) ASSERT_TRUE(StoredEqualsPicture(x, y)) << x << "," << y;
  }
  const int presents = stored.presentCount;
  Frame();
  EXPECT_EQ(stored.presentCount, presents);
}

TEST_F(PresentationTest, ShakeAndZoomMoveTheShownPart) {
  SetLayout({640, 480, 640, 480, 0, 0});
  MakePicture(640, 480, 3);
  const auto& stored = platform::headless::LastFrame();
  PresentedShakeZoom.shakeX = 5;
  PresentedShakeZoom.shakeY = -3;
  Frame();
  EXPECT_EQ(stored.target, (platform::Rect{5, -3, 640, 480}));

  PresentedShakeZoom.shakeX = PresentedShakeZoom.shakeY = 0;
  PresentedShakeZoom.zoom = 128;
  PresentedShakeZoom.zoomCentreX = 320;
  PresentedShakeZoom.zoomCentreY = 240;
  Frame();  // the middle half of the frame over the whole picture
  // A zoom of 128 out of 256 leaves half of each side, 320 x 240 around the centre, or 160..479
  // across. The source stays a pixel inside that, at 161..478.
  EXPECT_EQ(stored.source, (platform::Rect{161, 121, 318, 239}));
  EXPECT_EQ(stored.target, (platform::Rect{0, 0, 640, 480}));

  PresentedShakeZoom.zoom = -255;
  Frame();
  // Nothing of the picture remains to show, yet the frame is still presented and counted as the
  // third.
  EXPECT_TRUE(stored.target.Empty());
  EXPECT_EQ(stored.presentCount, 3);

  // Going from -255 back to 0 is a change that asks for a redraw by itself, so it is the missing
  // buffer that stops the paint. The request must be used up all the same, or it would stay
  // pending.
  PresentedShakeZoom.zoom = 0;
  PresentedBuffer = nullptr;  // freed at shutdown: nothing is painted
  Frame();
  EXPECT_EQ(stored.presentCount, 3);
  EXPECT_FALSE(PaintPending());
}

TEST_F(PresentationTest, RedrawListGrowsKeepsItsRectanglesAndSurvivesAFailedGrowth) {
  for (int i = 0; i < 600; ++i) PushRedrawRect(RedrawRectList, i, 0, i, 1);
  EXPECT_EQ(RedrawRectList.capacity, 1024);
  EXPECT_EQ(RedrawRectList.Items()[599].x1, 599);
  // Entries 511 and 599 lie in the two halves of the grown block, so both the copied entries and
  // those added later are checked.
  EXPECT_EQ(RedrawRectList.Items()[511].x1, 511);
  // Fills the list to its capacity, so that the next push has to grow it and meets the injected
  // failures. That rectangle is dropped, and the 1024 already held stay as they were.
  for (int i = 600; i < 1024; ++i) PushRedrawRect(RedrawRectList, i, 0, i, 1);
  MemInjectFailures(3);
  PushRedrawRect(RedrawRectList, 7, 7, 7, 7);
  EXPECT_EQ(RedrawRectList.count, 1024);
  EXPECT_EQ(RedrawRectList.Items()[1023].x1, 1023);
  Gameexe.early.screenWidth = 800;
  Gameexe.early.screenHeight = 600;
  RequestFullRedraw();
  // Put back before the ASSERT below, which leaves the test at once when it fails and would let
  // the 800x600 size reach later tests.
  Gameexe.early = GameexeEarlyConfig{};
  ASSERT_EQ(RedrawRectList.count, 1);
  // The full redraw replaces the long list by a single rectangle and brings the capacity back to
  // one growth step.
  EXPECT_EQ(RedrawRectList.capacity, kRedrawRectGrowth);
  const RedrawRect& whole = RedrawRectList.Items()[0];
  EXPECT_EQ((std::vector<int>{whole.x1, whole.y1, whole.x2, whole.y2}),
            (std::vector<int>{0, 0, 799, 599}));
}

TEST_F(PresentationTest, WindowTitleFormatsInAndOutsideDebugMode) {
  const std::string debugMark = " \x81\xa1\xc3\xde\xca\xde\xaf\xb8\xde(F2)";
  const std::string suppressedMark =
      " \x81\xa1\xc3\xde\xca\xde\xaf\xb8\xde\xd2\xaf\xbe\xb0\xbc\xde\x8b\xd6\x8e\x7e";
  std::strcpy(Gameexe.program.caption, "Cap");
  LiveStateBlock.interpContext.scene = 12;
  LiveStateBlock.interpContext.line = 345;
  LiveStateBlock.interpContext.depth = 0;
  LiveStateBlock.grpStackCount = 3;
  struct Case {
    int debug, subtitleKey, f2, suppressed;
    const char* subtitle;
    std::string expected;
  } cases[] = {
      {0, 1, 0, 0, "Ep1", "Cap Ep1"},
      {0, 0, 1, 1, "Ep1", "Cap"},
      {1, 1, 1, 0, "Ep1", "Cap Ep1 Seen0012(00345) Call(000) GS(003)" + debugMark},
      {1, 0, 1, 1, "Ep1", "Cap Seen0012(00345) Call(000) GS(003)" + suppressedMark},
      {1, 0, 0, 0, "Ep1", "Cap Seen0012(00345) Call(000) GS(003)"},
  };
  for (const Case& c : cases) {
    DebugModeFlag = c.debug;
    Gameexe.program.subtitle = c.subtitleKey;
    TakeF2Switch(c.f2);
    LiveStateBlock.debugMsgSuppression[1] = c.suppressed;
    std::strcpy(LiveStateBlock.gameSubtitle, c.subtitle);
    UpdateWindowTitle();
    EXPECT_EQ(platform::headless::Window().titleSjis, c.expected);
  }
  // A subtitle that fills its field (from a damaged save) is cut within it.
  DebugModeFlag = 0;
  Gameexe.program.subtitle = 1;
  // Leaves no terminating zero in the field, so the title may not rely on finding one; 127
  // characters of it are shown.
  std::memset(LiveStateBlock.gameSubtitle, 'a', sizeof LiveStateBlock.gameSubtitle);
  UpdateWindowTitle();
  EXPECT_EQ(platform::headless::Window().titleSjis, "Cap " + std::string(127, 'a'));

  Gameexe.program = GameexeProgramConfig{};
  ClearSaveStateBlock(LiveStateBlock);
}

// The debug title is rewritten only when what it shows changed, or once it was marked for
// refresh, and never while the configuration or the scenario turns it off.
TEST_F(PresentationTest, DebugTitleRefreshesOnlyOnChangeOrMark) {
  std::strcpy(Gameexe.program.caption, "Cap");
  Gameexe.program.subtitle = 0;
  DebugModeFlag = 1;
  LiveStateBlock.titleDisplay[0] = 1;
  // A whole run in another test leaves its scene, call depth and graphics stack.
  LiveStateBlock.interpContext.scene = 0;
  LiveStateBlock.interpContext.line = 7;
  LiveStateBlock.interpContext.depth = 0;
  LiveStateBlock.grpStackCount = 0;
  // Forces the first refresh, whatever values an earlier test left remembered as shown.
  MarkTitleForRefresh();
  RefreshDebugTitle();
  EXPECT_EQ(platform::headless::Window().titleSjis, "Cap Seen0000(00007) Call(000) GS(000)");

  // Tells whether a refresh wrote the title: a refresh that does nothing leaves the placeholder in
  // place.
  const auto refreshed = [] {
    platform::SetMainWindowTitle("stale");
    RefreshDebugTitle();
    return platform::headless::Window().titleSjis != "stale";
  };
  EXPECT_FALSE(refreshed());  // nothing changed
  LiveStateBlock.interpContext.line = 8;
  EXPECT_TRUE(refreshed());
  LiveStateBlock.debugMsgSuppression[0] = 1;
  EXPECT_TRUE(refreshed());
  MarkTitleForRefresh();
  EXPECT_TRUE(refreshed());
  // The line changes before the title is turned off, so a change is waiting in both checks that
  // follow, and only the switches can be what holds the title back.
  LiveStateBlock.interpContext.line = 9;
  LiveStateBlock.titleDisplay[0] = 0;
  EXPECT_FALSE(refreshed());
  LiveStateBlock.titleDisplay[0] = 1;
  Gameexe.debug.windowCaption = 0;
  EXPECT_FALSE(refreshed());

  Gameexe.debug.windowCaption = 1;
  DebugModeFlag = 0;
  Gameexe.program = GameexeProgramConfig{};
  ClearSaveStateBlock(LiveStateBlock);
  // The remembered values now belong to a cleared state, so the next refresh must write the title
  // without comparing.
  MarkTitleForRefresh();
}

}  // namespace
}  // namespace sf
