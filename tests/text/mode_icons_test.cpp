// The auto-mode and read-skip icons: their open and close animations on the wait clock, the
// switches that hide them, their files and their drawing.
#include "text/mode_icons.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "audio/movie.h"
#include "base/clocks.h"
#include "base/folders.h"
#include "base/system_save_record.h"
#include "graphics/draw_surface.h"
#include "graphics/g00_fs.h"
#include "graphics/gan_files.h"
#include "msg_win_fixture.h"
#include "support/blit_reference.h"
#include "support/game_folder.h"
#include "support/gan_writer.h"
#include "support/headless_session.h"
#include "support/image_writers.h"
#include "text/screen_overlays.h"
#include "text/text_images.h"

namespace sf {
namespace {

// The product has to stay 200, the pixel count SetUp writes out for hint.g00. The clip corners
// expected below follow from these too: with the icon at (100, 50), the last column is 100 + 20 -
// 1 = 119 and the last row 50 + 10 - 1 = 59.
constexpr int kIconW = 20, kIconH = 10;
constexpr std::uint32_t kBackdrop = 0xFF102030u, kIconPixel = 0xFFE0E0E0u;

// Runs the icons against a hand-set WaitClock. Icon 0 follows SystemSave.autoMode and icon 1
// follows skipping_, so a test changes a mode, calls At with the next time and reads ModeIcons or
// the canvas.
class ModeIconTest : public test::MsgWinFixture {
 protected:
  void SetUp() override {
    MsgWinFixture::SetUp();
    test::EnsureBlendTables();
    folder_.UseAsDataFolder();
    G00FsInit();
    GanFsInit();
    folder_.AddFile("G00/hint.g00",
                    test::G00Type0File(kIconW, kIconH, std::vector<uint32_t>(200, kIconPixel)));
    // Both icons share one image and stand 40 pixels apart, icon 0 at y 50 and icon 1 at y 90, so
    // the 10-pixel-high images never overlap and one pixel tells which of them was drawn.
    for (int icon = 0; icon < kModeIconCount; ++icon) {
      ModeIconConfig& c = Config(icon);
      c = {};
      std::strcpy(c.g00File, "hint");
      c.x = 100;
      c.y = 50 + 40 * icon;
    }
    SystemSave.autoMode = 0;
    skipping_ = 0;
    // The lambda captures nothing, which is why skipping_ is a static member. Being static it also
    // outlives a test, so it is reset above.
    MsgWinEngine.readSkipping = [] { return skipping_; };
    MovieRunState = {};
    WaitClock = 1000;
    canvas_.assign(320 * 240, kBackdrop);
    // The surface points straight into canvas_, so the vector must keep its size of 320 x 240 for
    // as long as anything draws.
    DrawSurface = {canvas_.data(), 320, 240};
    DrawClip = {0, 0, 319, 239};
  }
  void TearDown() override {
    // The icons are freed before the counts are read, so a slot still in use here is one that
    // FreeModeIcons did not give back. The FreeAll calls come after the checks because they would
    // hide such a leak.
    FreeModeIcons();
    EXPECT_EQ(G00FsCountUsed(), 0);
    EXPECT_EQ(GanFsCountUsed(), 0);
    G00FsFreeAll();
    GanFsFreeAll();
    Gameexe.init.modeIcon = {};
    SystemSave.autoMode = 0;
    MovieRunState = {};
    MsgWinFixture::TearDown();
  }
  static ModeIconConfig& Config(int icon) { return Gameexe.init.modeIcon[icon]; }
  // One call stands for one frame. State changes that take effect in the following frame therefore
  // need a second call with a later time.
  static void At(int ms) {
    WaitClock = ms;
    UpdateModeIcons();
  }
  static const DisplayParams& Disp(int icon) { return ModeIcons[icon].disp; }
  static std::vector<int> Clip(int icon) {
    const DisplayParams& d = Disp(icon);
    return {d.clipX1, d.clipY1, d.clipX2, d.clipY2};
  }
  std::uint32_t DrawnAt(int x, int y) {
    // Refilling with the same number of pixels keeps the vector's storage, so the pointer held by
    // DrawSurface remains valid, and nothing from an earlier drawing is left to be read.
    canvas_.assign(320 * 240, kBackdrop);
    DrawModeIcons();
    return canvas_[static_cast<size_t>(y) * 320 + x];
  }

  test::HeadlessSession session_;
  test::GameFolder folder_;
  std::vector<std::uint32_t> canvas_;
  static inline int skipping_ = 0;
  static inline int hide_ = 0;
};

TEST_F(ModeIconTest, EachIconFollowsItsMode) {
  InitModeIcons();
  At(1000);
  EXPECT_EQ(IsAnyModeIconShown(), 0);
  SystemSave.autoMode = 1;
  At(1050);
  EXPECT_EQ(Disp(0).show, 1);
  EXPECT_EQ(Disp(1).show, 0);
  EXPECT_EQ(IsAnyModeIconShown(), 1);
  SystemSave.autoMode = 0;
  skipping_ = 1;
  At(1100);
  // Without a close animation the close ends in the frame it starts.
  EXPECT_EQ(Disp(0).show, 1);
  EXPECT_EQ(Disp(1).show, 1);
  At(1150);
  EXPECT_EQ(Disp(0).show, 0);
  EXPECT_EQ(Disp(1).show, 1);
  EXPECT_EQ(std::vector<int>({Disp(1).x, Disp(1).y}), std::vector<int>({100, 90}));
  EXPECT_EQ(DrawnAt(100, 90), kIconPixel);
  EXPECT_EQ(DrawnAt(100, 50), kBackdrop);
}

// OPEN_ANIME_MOD=2,300,0,0,1: revealed from the top over 300 ms while it fades in.
TEST_F(ModeIconTest, ARevealFromTheTopFadesIn) {
  // The fields used here are the kind of animation (2), its time (300) and the fade switch (1);
  // the two distances are 0.
  const int open[5] = {2, 300, 0, 0, 1};
  std::memcpy(Config(0).openAnime, open, sizeof open);
  InitModeIcons();
  SystemSave.autoMode = 1;
  At(1000);
  EXPECT_EQ(Disp(0).show, 0);  // nothing revealed yet
  At(1150);
  EXPECT_EQ(Disp(0).show, 1);
  // Halfway, at 150 of 300 ms, 5 of the 10 rows are revealed, rows 50 to 54 with both ends
  // included, and the alpha is 255 * 150 / 300 = 127 rounded down. Row 55 is the first one that
  // must still show the backdrop.
  EXPECT_EQ(Clip(0), std::vector<int>({100, 50, 119, 54}));
  EXPECT_EQ(Disp(0).alpha, 127);
  EXPECT_EQ(DrawnAt(110, 54) & 0xFF000000u, 0xFF000000u);
  EXPECT_NE(DrawnAt(110, 54), kBackdrop);
  EXPECT_EQ(DrawnAt(110, 55), kBackdrop);
  At(1300);
  EXPECT_EQ(Clip(0), std::vector<int>({100, 50, 119, 59}));
  EXPECT_EQ(Disp(0).alpha, 255);
  // At 1300 the animation has reached its full look but is still running; the next update ends it
  // and widens the clip from the icon's rectangle to the whole 640 x 480 screen.
  At(1350);
  EXPECT_EQ(ModeIcons[0].opening, 0);
  EXPECT_EQ(Clip(0), std::vector<int>({0, 0, 639, 479}));
}

// CLOSE_ANIME_MOD=1,200,40,0,0 slides 40 pixels right from the open place; a negative time runs
// for its magnitude.
TEST_F(ModeIconTest, ACloseSlidesAwayFromTheOpenPlace) {
  for (int time : {200, -200}) {
    // The two signs of the time must give the same positions: 100 + 40 * 100 / 200 = 120 after 100
    // ms and 140 after 200 ms.
    const int close[5] = {1, time, 40, 0, 0};
    std::memcpy(Config(0).closeAnime, close, sizeof close);
    InitModeIcons();
    SystemSave.autoMode = 1;
    At(1000);
    SystemSave.autoMode = 0;
    // The close counts from the update that notices the mode is off, not from the opening a second
    // earlier, so the icon still stands at 100 here.
    At(2000);
    EXPECT_EQ(Disp(0).x, 100) << time;
    At(2100);
    EXPECT_EQ(Disp(0).x, 120) << time;
    At(2200);
    EXPECT_EQ(Disp(0).x, 140) << time;
    // The icon is still shown at the far end of its slide and disappears only in the following
    // update.
    EXPECT_EQ(Disp(0).show, 1) << time;
    At(2250);
    EXPECT_EQ(Disp(0).show, 0) << time;
    FreeModeIcons();
  }
}

// A mode switched off while its icon opens starts its close at once, from the open look.
TEST_F(ModeIconTest, AnOpeningCutShortStartsClosingAtOnce) {
  const int anime[5] = {4, 200, 0, 0, 0};
  std::memcpy(Config(0).openAnime, anime, sizeof anime);
  std::memcpy(Config(0).closeAnime, anime, sizeof anime);
  InitModeIcons();
  SystemSave.autoMode = 1;
  At(1000);
  At(1100);
  // The right edge moves with this animation: after 100 of 200 ms 10 of the 20 columns are open,
  // so the last one is 109.
  EXPECT_EQ(Clip(0)[2], 109);
  SystemSave.autoMode = 0;
  At(1150);
  EXPECT_EQ(ModeIcons[0].closing, 1);
  // The close starts from the full width. Had it gone on from the opening's progress, 150 of 200
  // ms would have given 15 columns and an edge of 114.
  EXPECT_EQ(Clip(0)[2], 119);
  At(1300);
  // 150 ms into the close 20 * 50 / 200 = 5 columns are left, 100 to 104.
  EXPECT_EQ(Clip(0)[2], 104);
}

// The backlog, the windows put away or hidden, the scenario's switch, a special call and a movie
// hide an open icon at once, without a close animation.
TEST_F(ModeIconTest, TheHideConditionsHideBothAtOnce) {
  // The close lasts 500 ms while the checks come 50 ms after each switch, so an icon that closed
  // by its animation would still be shown and fail the test.
  const int close[5] = {1, 500, 40, 0, 0};
  std::memcpy(Config(0).closeAnime, close, sizeof close);
  std::memcpy(Config(1).closeAnime, close, sizeof close);
  InitModeIcons();
  SystemSave.autoMode = 1;
  skipping_ = 1;
  At(1000);
  struct Case {
    const char* what;
    void (*set)(int on);
  };
  const Case cases[] = {
      {"backlog",
       [](int on) {
         hide_ = on;
         MsgWinEngine.inBacklog = [] { return hide_; };
       }},
      {"put away",
       [](int on) {
         hide_ = on;
         MsgWinEngine.windowsPutAway = [] { return hide_; };
       }},
      {"hidden", [](int on) { MsgWinHiddenFlag = on; }},
      {"switch",
       [](int on) {
         hide_ = on;
         MsgWinEngine.modeIconSwitch = [](int) { return hide_ != 0 ? 0 : 1; };
       }},
      {"special call",
       [](int on) {
         hide_ = on;
         MsgWinEngine.specialCallActive = [] { return hide_; };
       }},
      {"movie",
       [](int on) {
         MovieRunState.deviceId = on ? kMovieOpenId : -1;
         MovieRunState.playing = on;
       }},
  };
  int now = 1000;
  for (const Case& c : cases) {
    c.set(1);
    At(now += 50);
    EXPECT_EQ(Disp(0).show, 0) << c.what;
    EXPECT_EQ(Disp(1).show, 0) << c.what;
    // Hiding leaves the open state alone: the icon counts as open and not closing, so it is back
    // at its place in the first update after the condition ends.
    EXPECT_EQ(ModeIcons[0].open, 1) << c.what;
    EXPECT_EQ(ModeIcons[0].closing, 0) << c.what;
    c.set(0);
    At(now += 50);
    EXPECT_EQ(Disp(0).show, 1) << c.what;
    EXPECT_EQ(Disp(0).x, 100) << c.what;
  }
}

// An icon without "G00FILE=" is never drawn, while its missing gan is still reported.
TEST_F(ModeIconTest, TheFilesAreCheckedAndAnIconWithoutImageIsNeverDrawn) {
  folder_.AddFile("GAN/loop.gan", test::GanBuilder().Header("hint", 0).Build());
  struct Case {
    const char* gan;
    const char* g00;
    int result;
    const char* missing;
  };
  // An empty name is not checked and counts as present. The gan is looked for before the g00, so
  // the last case, with both files missing, reports the gan.
  for (const Case& c :
       {Case{"", "", 1, ""}, Case{"loop", "hint", 1, ""}, Case{"nogan", "", 0, "nogan"},
        Case{"loop", "nog00", 0, "nog00"}, Case{"nogan", "nog00", 0, "nogan"}}) {
    std::strcpy(Config(0).ganFile, c.gan);
    std::strcpy(Config(0).g00File, c.g00);
    char name[kPathSize] = {};
    EXPECT_EQ(CheckModeIconFiles(0, name), c.result) << c.gan << " " << c.g00;
    EXPECT_STREQ(name, c.missing) << c.gan << " " << c.g00;
  }
  std::strcpy(Config(0).ganFile, "loop");
  Config(0).g00File[0] = '\0';
  InitModeIcons();
  EXPECT_NE(ModeIcons[0].ganSlot, -1);
  SystemSave.autoMode = 1;
  At(1000);
  At(1100);
  EXPECT_EQ(IsAnyModeIconShown(), 0);
  EXPECT_EQ(DrawnAt(100, 50), kBackdrop);
}

// The configured loop steps the image's patterns at SPEED (at least 1 ms a pattern).
TEST_F(ModeIconTest, ThePatternsLoopAtTheConfiguredSpeed) {
  // Replaces the one-pattern hint.g00 from SetUp, which has to happen before InitModeIcons loads
  // the image.
  folder_.AddFile("G00/hint.g00", test::G00PatternsFile(3, kIconW, kIconH, kIconPixel));
  Config(0).speed = 100;
  Config(1).speed = -5;
  InitModeIcons();
  EXPECT_EQ(ModeIcons[1].object.anime.waitSpeed, 1);
  SystemSave.autoMode = 1;
  std::vector<int> patterns;
  for (int ms = 1000; ms <= 1400; ms += 50) {
    At(ms);
    patterns.push_back(Disp(0).pattern);
  }
  // The steps fall at 1150, 1250 and 1350, 100 ms apart counted from the second update at 1050
  // rather than the first at 1000. After pattern 2 the loop returns to 0.
  EXPECT_EQ(patterns, std::vector<int>({0, 0, 0, 1, 1, 2, 2, 0, 0}));
}

}  // namespace
}  // namespace sf
