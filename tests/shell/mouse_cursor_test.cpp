// The game's mouse cursors on the headless back end: cut from their pictures, chosen, animated on
// the fader clock, hidden while the mouse rests in auto mode, and the pointer confined.
#include "shell/mouse_cursor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "base/clocks.h"
#include "base/key_state.h"
#include "base/system_save_record.h"
#include "config/gameexe_config.h"
#include "graphics/g00_draw.h"
#include "graphics/g00_fs.h"
#include "graphics/g00_image.h"
#include "interpreter/flow/far_call.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/waits/msg_key_wait.h"
#include "platform/window.h"
#include "render/render_hooks.h"
#include "shell/presentation.h"
#include "shell/window_mode.h"
#include "shell_fixture.h"
#include "support/game_folder.h"
#include "support/image_writers.h"

namespace sf {
namespace {

constexpr uint32_t kKey = 0xFF008000u;     // dark: the marker search passes over it
constexpr uint32_t kDim = 0xFF1CC900u;     // red 28, green 201: 59 g + 30 r + 11 b = 12,699
constexpr uint32_t kBright = 0xFF1EC800u;  // red 30, green 200: 12,700
constexpr uint32_t kBlue = 0xFF0000FFu;

// Two frames over the transparent dark green: frame 0 starts with a dim, a bright and a transparent
// pixel, frame 1 is blue; a white marker at (5, 3) of the marker square when marked.
std::vector<uint8_t> CursorPicture(bool marked) {
  constexpr int kWidth = 8 + 32 * 2, kHeight = 48 + 32;
  std::vector<uint32_t> pixels(kWidth * kHeight, kKey);
  const auto at = [&](int x, int y) -> uint32_t& { return pixels[y * kWidth + x]; };
  at(8, 8) = kDim;
  at(9, 8) = kBright;
  at(10, 8) = 0x00008000u;  // the key's colour with another alpha is transparent too
  for (int y = 8; y < 40; ++y) {
    for (int x = 40; x < 72; ++x) at(x, y) = kBlue;
  }
  at(8 + 5, 48 + 3) = marked ? 0xFFFFFFFFu : 0xFF7F7F00u;  // 254 in all: not bright enough
  return test::G00Type0File(kWidth, kHeight, pixels);
}

class MouseCursorTest : public test::ShellTest {
 protected:
  MouseCursorTest() {
    folder_.UseAsDataFolder();
    G00FsInit();
    folder_.AddFile("G00/arrow.g00", CursorPicture(true));
    folder_.AddFile("G00/plain.g00", CursorPicture(false));
    ResetMouseCursorState();
    ClearMouseCursorIcons();
    FaderClock = 0;
    Gameexe.early.screenWidth = 640;
    Gameexe.early.screenHeight = 480;
    TakeScreenSize(640, 480);
    TakeClientSize(640, 480);
    TakeWindowLayout(0, 0);
    PlacePicture();
  }
  ~MouseCursorTest() override {
    FreeMouseCursorIcons();
    ClearCursorClipRect();
    for (auto& setting : Gameexe.program.mouseCursors) setting = MouseCursorSetting{};
    SystemSave.autoMode = 0;
    SpecialCallActive = 0;
    ResetMouseCursorState();
    G00FsFreeAll();
  }

  static void Configure(int n, const char* name, int frames, int speed) {
    MouseCursorSetting& setting = Gameexe.program.mouseCursors[n];
    std::snprintf(setting.name, sizeof setting.name, "%s", name);
    setting.frameCount = frames;
    setting.speed = speed;
  }
  static std::vector<uint32_t> Pixels(int id) {
    std::vector<uint32_t> pixels;
    int x = 0, y = 0;
    EXPECT_TRUE(platform::GetGameCursorImage(id, &pixels, &x, &y));
    return pixels;
  }

  test::GameFolder folder_;
};

TEST_F(MouseCursorTest, CursorsAreCutFromTheirPictures) {
  Configure(0, "arrow", 2, 500);
  Configure(1, "plain", 40, 500);
  LoadMouseCursors();
  const MouseCursorRecord& arrow = MouseCursorTable[0];
  EXPECT_EQ(arrow.hotX, 5);
  EXPECT_EQ(arrow.hotY, 3);
  EXPECT_EQ(MouseCursorTable[1].hotX, 0);
  EXPECT_EQ(MouseCursorTable[1].hotY, 0);
  EXPECT_EQ(MouseCursorTable[1].frameCount, 32);  // frames past the picture have no cursor
  EXPECT_NE(MouseCursorTable[1].colour[1], 0);
  EXPECT_EQ(MouseCursorTable[1].colour[2], 0);
  // The colour cursor keeps the picture, opaque; the monochrome one is white above the
  // brightness threshold and black below it; the transparent colour is clear in both.
  const struct {
    int index;
    uint32_t colour, mono;
  } cases[] = {{0, kDim, 0xFF000000u}, {1, kBright, 0xFFFFFFFFu}, {2, 0, 0}, {3, 0, 0}};
  const std::vector<uint32_t> colour = Pixels(arrow.colour[0]);
  const std::vector<uint32_t> mono = Pixels(arrow.mono[0]);
  for (const auto& c : cases) {
    EXPECT_EQ(colour[c.index], c.colour) << c.index;
    EXPECT_EQ(mono[c.index], c.mono) << c.index;
  }
  EXPECT_EQ(Pixels(arrow.colour[1])[0], kBlue);
}

TEST_F(MouseCursorTest, SelectionFallsBackToCursorZeroThenToTheArrow) {
  SelectMouseCursor(0, 1);
  EXPECT_EQ(MouseCursorRun.current, -1);  // nothing loaded: the system arrow
  EXPECT_EQ(platform::CurrentGameCursor(), 0);
  Configure(0, "arrow", 2, 500);
  LoadMouseCursors();
  for (int n : {70, 5, 0}) {
    MouseCursorRun.shown = -1;
    SelectMouseCursor(n, 0);
    EXPECT_EQ(MouseCursorRun.current, 0) << n;
    EXPECT_EQ(platform::CurrentGameCursor(), MouseCursorTable[0].colour[0]) << n;
  }
  // The player's monochrome set.
  SystemSave.cursorSet = 1;
  SelectMouseCursor(0, 1);
  EXPECT_EQ(platform::CurrentGameCursor(), MouseCursorTable[0].mono[0]);
  SystemSave.cursorSet = 0;
  SelectMouseCursor(-1, 0);
  EXPECT_EQ(platform::CurrentGameCursor(), 0);
}

// A hovered button of a button choice gives the mouse its set's MOUSECURSORNO, a hovered voice
// replay icon the icon's.
TEST_F(MouseCursorTest, AHoveredButtonChoiceOrReplayIconShowsItsCursor) {
  Configure(0, "arrow", 2, 500);
  Configure(2, "plain", 1, 500);
  LoadMouseCursors();
  Gameexe.choices.selBtn[4].mouseCursorNo = 2;
  Gameexe.choices.koeReplayIcon.mouseCursorNo = 2;
  for (const HoverRecord& hover :
       {HoverRecord{kHoverBtnObj, 4, -1}, HoverRecord{kHoverKoeIcon, 0, 3}}) {
    Hover = hover;
    UpdateMouseCursorChoice();
    EXPECT_EQ(MouseCursorRun.current, 2) << hover.kind;
    Hover = {};
    UpdateMouseCursorChoice();
    EXPECT_EQ(MouseCursorRun.current, 0) << hover.kind;
  }
  Gameexe.choices.selBtn[4].mouseCursorNo = -1;
  Gameexe.choices.koeReplayIcon.mouseCursorNo = -1;
}

TEST_F(MouseCursorTest, TwoFramesLoopOnTheFaderClockAndOneFrameStays) {
  for (int frames : {2, 1}) {
    SCOPED_TRACE(frames);
    Configure(0, "arrow", frames, 500);
    LoadMouseCursors();
    SelectMouseCursor(0, 1);
    std::vector<int> shown;
    for (int step = 0; step < 6; ++step) {
      FaderClock += 250;
      StepMouseCursorAnim();
      shown.push_back(platform::CurrentGameCursor() == MouseCursorTable[0].colour[1] ? 1 : 0);
    }
    EXPECT_EQ(shown, frames == 2 ? (std::vector<int>{1, 0, 1, 0, 1, 0})
                                 : (std::vector<int>{0, 0, 0, 0, 0, 0}));
    FreeMouseCursorIcons();
  }
}

// What a captured frame draws: the selected cursor's frames with the hot spot as their origin, or
// the arrow, whose corner colour is transparent.
TEST_F(MouseCursorTest, CapturedFramesDrawTheCursorOrTheArrow) {
  ClearCursorDrawImages();
  PlaceGameCursor(30, 40);
  MarkSystemCursorShown(1);
  PrepareCursorDraw();  // no game cursor: the arrow
  ASSERT_NE(CursorDraw.image, nullptr);
  EXPECT_EQ(CursorDraw.current.pattern, 0);
  EXPECT_EQ(CursorDraw.image->block.As<const uint32_t>()[0] >> 24, 0u);
  EXPECT_EQ(CursorDraw.image->block.As<const uint32_t>()[1 * 32 + 1], 0xFF000000u);  // its tip
  const G00Image* arrow = CursorDraw.image;

  Configure(0, "arrow", 2, 500);
  LoadMouseCursors();
  SelectMouseCursor(0, 1);
  FaderClock += 250;
  StepMouseCursorAnim();
  PrepareCursorDraw();
  ASSERT_NE(CursorDraw.image, nullptr);
  EXPECT_NE(CursorDraw.image, arrow);
  EXPECT_EQ(G00ImageGetPatternCount(CursorDraw.image), 2);
  EXPECT_EQ(CursorDraw.current.pattern, 1);
  EXPECT_EQ(CursorDraw.current.x, 30);
  EXPECT_EQ(CursorDraw.current.y, 40);
  EXPECT_EQ(CursorDraw.current.show, 1);
  MarkSystemCursorShown(0);
  PrepareCursorDraw();
  EXPECT_EQ(CursorDraw.current.show, 0);
  FreeCursorDrawImages();
  ResetCursorDrawRecords();
}

TEST_F(MouseCursorTest, ARestingCursorHidesInAutoModeAtTheNextPrintedText) {
  const auto rest = [&](int ms) {
    WaitClock += ms;
    UpdateCursorVisibility();
    return platform::IsCursorVisible();
  };
  LiveStateBlock.mouseCursorShown = 1;
  PlaceGameCursor(100, 100);
  EXPECT_TRUE(rest(0));
  EXPECT_TRUE(rest(800));  // auto mode off: never by itself
  RequestCursorHide();
  EXPECT_TRUE(rest(0));
  SystemSave.autoMode = 1;
  EXPECT_TRUE(rest(0));
  EXPECT_TRUE(rest(700));  // rested, but no text yet
  RequestCursorHide();
  EXPECT_FALSE(rest(16));
  PlaceGameCursor(101, 100);  // a move shows it again
  EXPECT_TRUE(rest(16));
  EXPECT_TRUE(rest(700));
  SpecialCallActive = 1;  // a special call always shows it
  RequestCursorHide();
  EXPECT_TRUE(rest(16));
}

TEST_F(MouseCursorTest, TheClipConfinesTheSameGameAreaAtEveryWindowSize) {
  platform::Rect rect;
  SetCursorClipRect(-1, -1, -1, -1);
  ASSERT_TRUE(platform::GetCursorConfinement(&rect));
  EXPECT_EQ(rect.x, 0);
  EXPECT_EQ(rect.y, 0);
  EXPECT_EQ(rect.width, 640);
  EXPECT_EQ(rect.height, 480);
  ClearCursorClipRect();
  EXPECT_FALSE(platform::GetCursorConfinement(&rect));
  // Outside the screen: dropped.
  SetCursorClipRect(700, 10, 800, 20);
  EXPECT_FALSE(platform::GetCursorConfinement(&rect));
  EXPECT_EQ(LiveStateBlock.cursorClip[0], -1);
  // A window twice the size: the game rectangle covers twice the client pixels.
  platform::SetClientSize(1280, 960);
  TakeClientSize(1280, 960);
  PlacePicture();
  SetCursorClipRect(10, 20, 109, 219);
  ASSERT_TRUE(platform::GetCursorConfinement(&rect));
  EXPECT_EQ(rect.x, 20);
  EXPECT_EQ(rect.y, 40);
  EXPECT_EQ(rect.width, 200);
  EXPECT_EQ(rect.height, 400);
  // Away from the focus the pointer goes free, and comes back confined.
  platform::ShowMainWindow(false);
  RefreshCursorClip();
  EXPECT_FALSE(platform::GetCursorConfinement(&rect));
  platform::ShowMainWindow(true);
  RefreshCursorClip();
  EXPECT_TRUE(platform::GetCursorConfinement(&rect));
}

}  // namespace
}  // namespace sf
