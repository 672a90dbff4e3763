// The voice replay icons of backlog pages: their image, list, places, redraw rectangles and the
// hit test over the windows.
#include "text/koe_replay_icons.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/folders.h"
#include "base/key_state.h"
#include "graphics/g00_draw.h"
#include "graphics/g00_fs.h"
#include "msg_win_fixture.h"
#include "support/blit_reference.h"
#include "support/game_folder.h"
#include "support/headless_session.h"
#include "support/image_writers.h"
#include "text/screen_overlays.h"
#include "text/text_images.h"

namespace sf {
namespace {

constexpr int kIconW = 12, kIconH = 10;

class KoeReplayIconTest : public test::MsgWinFixture {
 protected:
  void SetUp() override {
    MsgWinFixture::SetUp();
    test::EnsureBlendTables();
    folder_.UseAsDataFolder();
    InitAll();
    std::strcpy(Gameexe.choices.koeReplayIcon.name, "koeicon");
    Gameexe.choices.koeReplayIcon.repPos[0] = -14;
    Gameexe.choices.koeReplayIcon.repPos[1] = 2;
    folder_.AddFile(
        "G00/koeicon.g00",
        test::G00Type0File(kIconW, kIconH, std::vector<uint32_t>(kIconW * kIconH, 0xFFE0C020u)));
    LoadKoeReplayIcon();
  }
  void TearDown() override {
    FreeKoeReplayIcon();
    Gameexe.choices.koeReplayIcon = {};
    MsgWinFixture::TearDown();
  }
  // Window w open, its text origin at (x, y) and its box at (x - 10, y - 20).
  static void Window(int window, int x, int y, int priority) {
    MsgWinWork& work = MsgWinWorks[window];
    work.layout.textOriginX = x;
    work.layout.textOriginY = y;
    work.layout.frame.outer.x = x - 10;
    work.layout.frame.outer.y = y - 20;
    work.wakuDisp.show = 1;
    SetMsgWinPriority(window, priority);
    BuildMsgWinOrder();
  }
  static void Mouse(int x, int y) { PlaceGameCursor(x, y); }
  static void Place(int n, int* x, int* y) {
    int pair = 0;
    KoeReplayIconPos(KoeReplayIcons.entries[n], x, y, &pair);
  }

  test::HeadlessSession session_;
  test::GameFolder folder_;
};

TEST_F(KoeReplayIconTest, TheIconIsOnePartWithItsHalfSizeCopy) {
  const KoeReplayIconList& list = KoeReplayIcons;
  EXPECT_EQ(CheckKoeReplayIconFile(nullptr), 1);
  EXPECT_EQ(list.image.type, kG00ImageParts);
  EXPECT_EQ(G00ImageGetPatternCount(&list.image), 1);
  EXPECT_EQ(list.width, kIconW);
  EXPECT_EQ(list.height, kIconH);
  EXPECT_EQ(list.halfWidth, kIconW / 2);
  EXPECT_EQ(list.halfHeight, kIconH / 2);

  // Without its file there is no icon: nothing is listed.
  std::strcpy(Gameexe.choices.koeReplayIcon.name, "nothere");
  char name[kPathSize] = {};
  EXPECT_EQ(CheckKoeReplayIconFile(name), 0);
  EXPECT_STREQ(name, "nothere");
  DebugModeFlag = 1;
  LoadKoeReplayIcon();
  AddKoeReplayIcon(0, 0, 0, 100, 0);
  EXPECT_EQ(list.count, 0);
  EXPECT_EQ(list.image.block.handle, 0);
}

TEST_F(KoeReplayIconTest, ASeventeenthVoicedLineGetsNoIcon) {
  for (int i = 0; i < 17; ++i) AddKoeReplayIcon(0, 0, i * 20, 100 + i, i);
  EXPECT_EQ(KoeReplayIcons.count, kKoeReplayIconMax);
  EXPECT_EQ(KoeReplayIcons.entries[15].voice, 115);
  ClearKoeReplayIcons();
  EXPECT_EQ(KoeReplayIcons.count, 0);
}

// The frame set's KOEREPLAYICON_POS: mode 1 adds its offset to the glyph's place, mode 2 puts
// every icon of the window at one place beside its box, anything else takes REPPOS.
TEST_F(KoeReplayIconTest, ThePlaceFollowsTheFrameSetsMode) {
  Window(0, 100, 200, 10);
  struct Case {
    int set, mode;
    int x, y;  // of the icon at (30, 24) in the text area
  };
  for (const Case& c : {Case{-1, 1, 100 + 30 - 14, 200 + 24 + 2}, Case{3, 0, 116, 226},
                        Case{3, 1, 100 + 30 + 5, 200 + 24 + 6}, Case{3, 2, 90 + 5, 180 + 6}}) {
    Settings(0).wakuSetNo = c.set;
    int* pos = Gameexe.windows.waku[3][0].koeReplayIconPos;
    pos[0] = c.mode;
    pos[1] = 5;
    pos[2] = 6;
    ClearKoeReplayIcons();
    AddKoeReplayIcon(0, 30, 24, 100, 0);
    int x = 0, y = 0;
    Place(0, &x, &y);
    EXPECT_EQ(x, c.x) << c.set << " " << c.mode;
    EXPECT_EQ(y, c.y) << c.set << " " << c.mode;
  }
}

TEST_F(KoeReplayIconTest, StackedIconsAnswerTheFirstInListOrder) {
  Window(0, 100, 200, 10);
  Settings(0).wakuSetNo = 3;
  int* pos = Gameexe.windows.waku[3][0].koeReplayIconPos;
  pos[0] = 2;
  pos[1] = 300;
  pos[2] = 4;
  AddKoeReplayIcon(0, 0, 0, 100, 0);
  AddKoeReplayIcon(0, 0, 24, 101, 0);
  AddKoeReplayIcon(0, 0, 48, 102, 0);
  // Inclusive bounds: the icon's last column and row still hit, one further does not.
  Mouse(90 + 300 + kIconW - 1, 180 + 4 + kIconH - 1);
  EXPECT_EQ(HitTestWinKoeReplayIcons(0), 0);
  EXPECT_EQ(HoverKoeReplayIcon(0), 0);
  Mouse(90 + 300 + kIconW, 180 + 4);
  EXPECT_EQ(HitTestWinKoeReplayIcons(0), -1);
  EXPECT_EQ(HitTestWinKoeReplayIcons(64), -1);
}

TEST_F(KoeReplayIconTest, TheFrontMostOpenWindowsIconIsHovered) {
  Window(0, 100, 200, 10);
  Window(1, 100, 200, 20);
  AddKoeReplayIcon(0, 30, 0, 100, 0);
  AddKoeReplayIcon(1, 30, 0, 200, 0);
  Mouse(100 + 30 - 14, 200 + 2);
  EXPECT_EQ(HoverKoeReplayIcon(0), 1);
  EXPECT_EQ(KoeReplayIcons.hovered, 1);
  SetMsgWinPriority(0, 30);
  BuildMsgWinOrder();
  EXPECT_EQ(HoverKoeReplayIcon(0), 0);
  // A closed window's icons are not found; nothing is when another element has the mouse.
  MsgWinWorks[0].wakuDisp.show = 0;
  EXPECT_EQ(HoverKoeReplayIcon(0), 1);
  EXPECT_EQ(HoverKoeReplayIcon(1), -1);
  EXPECT_EQ(KoeReplayIcons.hovered, -1);
}

// Drawing and marking shake with the window (the box pair in mode 2, the text pair otherwise);
// the hit test keeps the still place.
TEST_F(KoeReplayIconTest, TheQuakeMovesTheMarkedRectanglesOnly) {
  Window(0, 100, 200, 10);
  Window(1, 300, 200, 20);
  Settings(1).wakuSetNo = 3;
  Gameexe.windows.waku[3][0].koeReplayIconPos[0] = 2;
  MsgWinWorks[0].quake[0][0] = 50;
  MsgWinWorks[0].quake[1][0] = 3;
  MsgWinWorks[0].quake[1][1] = -4;
  MsgWinWorks[1].quake[0][1] = 7;
  AddKoeReplayIcon(0, 30, 0, 100, 0);
  AddKoeReplayIcon(1, 30, 0, 200, 0);
  ResetVoiceReplayParts();
  MarkKoeReplayIconRects(0);
  MarkKoeReplayIconRects(1);
  const DisplayPartList& parts = KoeReplayIcons.parts;
  ASSERT_EQ(parts.count, 2);
  EXPECT_EQ(std::vector<int>({parts.x1[0], parts.y1[0], parts.x2[0], parts.y2[0]}),
            std::vector<int>({119, 198, 119 + kIconW - 1, 198 + kIconH - 1}));
  EXPECT_EQ(std::vector<int>({parts.x1[1], parts.y1[1]}), std::vector<int>({290, 187}));
  Mouse(116, 202);
  EXPECT_EQ(HitTestWinKoeReplayIcons(0), 0);
  ResetVoiceReplayParts();
  EXPECT_EQ(parts.count, 0);
}

}  // namespace
}  // namespace sf
