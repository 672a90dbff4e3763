// The windows' geometry (drag, anchoring, keeping on the screen) and their per-frame update
// (button patterns, outlines, redraw marking, visibility, the choice cursor).
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "base/clocks.h"
#include "base/key_state.h"
#include "base/sjis_string.h"
#include "graphics/draw_surface.h"
#include "graphics/g00_fs.h"
#include "graphics/redraw_map.h"
#include "msg_win_fixture.h"
#include "support/blit_reference.h"
#include "support/game_folder.h"
#include "support/headless_session.h"
#include "support/image_writers.h"
#include "text/msg_win_draw.h"
#include "text/screen_overlays.h"
#include "text/text_images.h"
#include "text/waku_images.h"

namespace sf {
namespace {

constexpr int kSet = 63;  // every window's default frame set

class MsgWinGeometryTest : public test::MsgWinFixture {
 protected:
  void SetUp() override {
    MsgWinFixture::SetUp();
    RedrawMapCreate(640, 480);
    // A fixed-size set without a size: the frame is the text area's own size.
    Gameexe.windows.wakuType[kSet] = kWakuTypeFixed;
    WakuFixedSize[kSet] = {-1, -1};
    Settings(0).mojiCnt[0] = 10;
    Settings(0).mojiCnt[1] = 3;
    Settings(0).configured = 1;
    InitAll();
  }
  void TearDown() override {
    ResetInput();
    WakuFixedSize[kSet] = {-1, -1};
    RedrawMapFree();
    MsgWinFixture::TearDown();
  }
  static const MsgWinRectXYWH& Outer(int window) { return MsgWinWorks[window].layout.frame.outer; }
  static bool Marked(int x, int y) {
    return RedrawMap.cells.As<std::uint8_t>()[(y / kRedrawCellSize) * RedrawMap.columns +
                                              x / kRedrawCellSize] != 0;
  }
  static void ClearMarks() { RedrawClearRect(0, 0, 639, 479); }
  static void Open(int window) {
    MsgWinWorks[window].wakuDisp.show = 1;
    MsgWinWorks[window].wakuDisp.alpha = 255;
    WakeMsgWin(MsgWinWorks[window]);
  }
};

// The drag follows the mouse from where it began, is pushed back onto the screen in the same
// frame, and ends anchored to the edge it was left nearest to.
TEST_F(MsgWinGeometryTest, ADraggedWindowFollowsTheMouseAndStaysOnTheScreen) {
  const int width = Outer(0).w, height = Outer(0).h;
  ASSERT_GT(width, 0);
  EXPECT_EQ(Outer(0).x, 8);
  EXPECT_EQ(Outer(0).y + height - 1, 480 - 8 - 1) << "the default place: 8 from the bottom";
  const int startX = Outer(0).x, startY = Outer(0).y;
  StartMsgWinDrag(0, 100, 400);
  TakeMouseButtonsHeld(1, 0);
  TakeCursorPosition(0, 0, 130, 350);
  UpdateAllMsgWinGeometry();
  EXPECT_EQ(Outer(0).x, startX + 30);
  EXPECT_EQ(Outer(0).y, startY - 50);
  UpdateMsgWinFrame(0);
  EXPECT_EQ(MsgWinWorks[0].dragState, 2);

  TakeCursorPosition(0, 0, 2000, -900);
  UpdateAllMsgWinGeometry();
  EXPECT_EQ(Outer(0).x + width - 1, 639);
  EXPECT_EQ(Outer(0).y, 0);

  TakeMouseButtonsHeld(0, 0);
  const int count = MsgWinWorks[0].wakuDisp.changeCount;
  UpdateAllMsgWinGeometry();
  EXPECT_EQ(MsgWinWorks[0].dragState, 0);
  EXPECT_GT(MsgWinWorks[0].wakuDisp.changeCount, count);
  int mode = 0, x = 0, y = 0;
  GetMsgWinMovePos(0, &mode, &x, &y);
  EXPECT_EQ(mode, 1) << "nearer the right edge, and the top";
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
}

TEST_F(MsgWinGeometryTest, ACursorOutsideThePictureSendsTheWindowBackToItsBase) {
  const int startX = Outer(0).x, startY = Outer(0).y;
  StartMsgWinDrag(0, 100, 400);
  TakeMouseButtonsHeld(1, 0);
  TakeCursorPosition(0, 0, 160, 300);
  UpdateAllMsgWinGeometry();
  MsgWinEngine.cursorOutsidePicture = [] { return 1; };
  UpdateAllMsgWinGeometry();
  EXPECT_EQ(Outer(0).x, startX);
  EXPECT_EQ(Outer(0).y, startY);
}

// A window anchored to the right keeps its distance to that edge when its frame grows.
TEST_F(MsgWinGeometryTest, ARightAnchoredWindowKeepsItsDistanceWhenItGrows) {
  SetMsgWinMovePos(1, 0, 20, 30);
  UpdateAllMsgWinGeometry();
  EXPECT_EQ(Outer(0).x + Outer(0).w - 1, 640 - 20 - 1);
  const int width = Outer(0).w;
  LayoutMsgWinText(0, 14, 3, 0, 0);
  UpdateAllMsgWinGeometry();
  EXPECT_GT(Outer(0).w, width);
  EXPECT_EQ(Outer(0).x + Outer(0).w - 1, 640 - 20 - 1);
  EXPECT_EQ(Outer(0).y, 30);
}

// The message store's layout snapshot, with which a page is replayed, is taken each frame: a
// window moved or laid out again without printing is replayed where it now stands.
TEST_F(MsgWinGeometryTest, TheStoreSnapshotFollowsTheWindowEachFrame) {
  SetMsgWinMovePos(1, 0, 20, 30);
  MsgWinWorks[0].requested = 1;
  NoteMsgWinTransition(MsgWinWorks[0]);
  SetMsgWinPriority(0, 63);
  LayoutMsgWinText(0, 14, 3, 0, 0);
  UpdateAllMsgWinGeometry();
  const MsgStoreSnapshot& shot = MsgWinWorks[0].msgStore.snapshot;
  EXPECT_EQ(shot.open, 1);
  EXPECT_EQ(shot.priority, 63);
  EXPECT_EQ(shot.xAnchor, 1);
  EXPECT_EQ(shot.x, 20);
  EXPECT_EQ(shot.y, 30);
  EXPECT_EQ(shot.cols, 14);
  EXPECT_EQ(shot.areaWidth, MsgWinWorks[0].layout.bufWidth);
  EXPECT_EQ(MsgWinWorks[0].msgStore.count, 0) << "nothing was printed";
}

// The pattern over the button's base: +1 under the mouse, +2 pressed, +3 disabled; the shared
// image's base is the button's index x 8.
TEST_F(MsgWinGeometryTest, FrameButtonsShowTheirState) {
  constexpr int kOwnSlot = 5, kSharedSlot = 6;
  ResetWakuImage(0, kSet);
  WakuImageRecord& images = *WakuImageOf(kSet, 0);
  images.namedBtnSlots[kWindowButtonMove] = kOwnSlot;
  images.btnSlot = kSharedSlot;
  for (int button : {kWindowButtonMove, kWindowButtonClear, kWindowButtonBacklog}) {
    Settings(0).buttonUse[button] = 1;
    Gameexe.windows.waku[kSet][0].buttons.boxes[button] = {0, {4, 4, 16, 8}};
  }
  static int usable, mouse, switchOn, inBacklog;
  MsgWinEngine.buttonUsable = [](int, int) { return usable; };
  MsgWinEngine.frameButtonMouse = [](int, int) { return mouse; };
  MsgWinEngine.buttonSwitchOn = [](int) { return switchOn; };
  MsgWinEngine.inBacklog = [] { return inBacklog; };
  const struct {
    int button, usable, mouse, switchOn, inBacklog, dispMode, slot, pattern;
  } cases[] = {
      {kWindowButtonMove, 1, 0, 1, 0, 0, kOwnSlot, 0},
      {kWindowButtonMove, 1, 1, 1, 0, 0, kOwnSlot, 1},
      {kWindowButtonMove, 1, 2, 1, 0, 0, kOwnSlot, 2},
      {kWindowButtonMove, 0, 1, 1, 0, 0, kOwnSlot, 3},
      {kWindowButtonMove, 1, 1, 0, 0, 0, kOwnSlot, 3},
      {kWindowButtonMove, 2, 0, 1, 0, 0, kOwnSlot, 3},
      {kWindowButtonClear, 1, 1, 1, 0, 0, kSharedSlot, 8 + 1},
      {kWindowButtonBacklog, 0, 0, 1, 0, 0, kSharedSlot, 16},
      {kWindowButtonBacklog, 0, 0, 1, 0, 1, kSharedSlot, 16 + 3},
      {kWindowButtonBacklog, 0, 0, 1, 1, 0, kSharedSlot, 16 + 3},
  };
  for (const auto& c : cases) {
    usable = c.usable;
    mouse = c.mouse;
    switchOn = c.switchOn;
    inBacklog = c.inBacklog;
    Gameexe.program.msgBkButtonDispMode = c.dispMode;
    UpdateMsgWinFrame(0);
    EXPECT_EQ(MsgWinWorks[0].buttons[c.button].slot, c.slot) << c.button;
    EXPECT_EQ(MsgWinWorks[0].buttons[c.button].disp.pattern, c.pattern)
        << "button " << c.button << " usable " << c.usable << " mouse " << c.mouse;
  }
  EXPECT_EQ(MsgWinWorks[0].buttons[kWindowButtonAutoMode].slot, -1) << "not in use";
  Gameexe.program.msgBkButtonDispMode = 0;
  ResetWakuImage(0, kSet);
}

// With MOVE_MODE 0 a dragged window is an outline: only its edges are redrawn.
TEST_F(MsgWinGeometryTest, AnOutlineDragRedrawsOnlyTheEdges) {
  Open(0);
  Gameexe.choices.moveMode = 0;
  UpdateMsgWinFrame(0);
  CommitAllMsgWins();
  ClearMarks();
  StartMsgWinDrag(0, 100, 400);
  TakeMouseButtonsHeld(1, 0);
  UpdateMsgWinFrame(0);  // the first frame of a drag is updated in full
  CommitAllMsgWins();
  ClearMarks();
  TakeCursorPosition(0, 0, 140, 360);
  UpdateAllMsgWinGeometry();
  UpdateMsgWinFrame(0);
  const MsgWinRectXYWH box = Outer(0);
  EXPECT_TRUE(Marked(box.x - 4, box.y + box.h / 2)) << "the new left edge";
  EXPECT_TRUE(Marked(box.x + box.w + 3, box.y + box.h / 2)) << "the new right edge";
  EXPECT_FALSE(Marked(box.x + box.w / 2, box.y + 20)) << "the inside stays";
  Gameexe.choices.moveMode = 3;
}

// A window that closes (or turns transparent) is erased by the comparison with the last frame.
TEST_F(MsgWinGeometryTest, AClosedWindowIsErasedByTheComparison) {
  for (const bool closeIt : {true, false}) {
    Open(0);
    UpdateMsgWinFrame(0);
    CommitAllMsgWins();
    ClearMarks();
    if (closeIt) {
      MsgWinWorks[0].wakuDisp.show = 0;
    } else {
      MsgWinWorks[0].wakuDisp.alpha = 0;
    }
    UpdateMsgWinFrame(0);
    const MsgWinRectXYWH box = Outer(0);
    EXPECT_TRUE(Marked(box.x + box.w / 2, box.y + box.h / 2)) << closeIt;
    EXPECT_EQ(MsgWinWorks[0].wakuDisp.drawnX1, -1);
    CommitAllMsgWins();
  }
}

// A window closed for some frames marks nothing while it stays quiet, and each writer that wakes
// it (opening, a zoom's animation values, a fade that turns a transparent window visible, a drag,
// a freed glyph buffer's rectangle) has it updated and marked again; an open one counts as open,
// and the window holds the quake offsets taken while it rested.
TEST_F(MsgWinGeometryTest, AWindowClosedForFramesIsMarkedAgainWhenWoken) {
  const auto frame = [] {
    ClearMarks();
    UpdateAllMsgWins();
    CommitAllMsgWins();
  };
  const auto centreMarked = [] {
    const MsgWinRectXYWH& box = Outer(0);
    return Marked(box.x + box.w / 2, box.y + box.h / 2);
  };
  const struct {
    const char* what;
    void (*before)();  // after the close, before the quiet frames
    void (*wake)(MsgWinWork&);
    bool (*updated)();
  } cases[] = {
      // An open without an animation takes effect at the next step.
      {"opened", [] { AnimateMsgWinOpenClose(0, 0, 1, 0); },
       [](MsgWinWork& w) { StepMsgWinAnim(w, 0); }, centreMarked},
      {"zoomed", [] {}, [](MsgWinWork&) { AnimateMsgWinOpenClose(100, 0, 1, 9); },
       [] { return Marked(600, 10); }},
      // A fade starts at alpha 0: the window is open but rests until its alpha rises.
      {"faded in", [] { AnimateMsgWinOpenClose(100, 0, 1, 1); },
       [](MsgWinWork& w) {
         AnimClock += 50;
         StepMsgWinAnim(w, 0);
       },
       centreMarked},
      {"dragged", [] {}, [](MsgWinWork&) { StartMsgWinDrag(0, 100, 400); },
       [] { return MsgWinWorks[0].dragState == 2; }},
      {"old rectangle", [] {},
       [](MsgWinWork& w) {
         std::fill(std::begin(w.oldRect), std::end(w.oldRect), 300);
         w.oldRectRedraw = 1;
         WakeMsgWin(w);
       },
       [] { return Marked(300, 300); }},
  };
  // The front layer shakes by one more pixel each frame.
  static int shake = 0;
  MsgWinEngine.layerQuakeOffsets = [](int, int pair, int* x, int* y) {
    *x = shake + pair;
    *y = -shake;
  };
  for (const auto& c : cases) {
    Open(0);
    frame();
    MsgWinWorks[0].wakuDisp.show = 0;
    frame();
    c.before();
    for (int i = 0; i < 3; ++i) {
      ++shake;
      ApplyQuakeToMsgWins();
      frame();
      EXPECT_FALSE(c.updated()) << c.what << " before, frame " << i;
    }
    EXPECT_EQ(IsAnyMsgWinVisible(), MsgWinWorks[0].wakuDisp.show) << c.what;
    c.wake(MsgWinWorks[0]);
    EXPECT_EQ(IsAnyMsgWinVisible(), MsgWinWorks[0].wakuDisp.show) << c.what;
    EXPECT_EQ(MsgWinWorks[0].quake[1][0], shake + 1) << c.what << ": the last offsets";
    EXPECT_EQ(MsgWinWorks[0].quake[0][1], -shake) << c.what;
    ClearMarks();
    UpdateAllMsgWins();
    EXPECT_TRUE(c.updated()) << c.what;
    CommitAllMsgWins();
    StepMsgWinAnim(MsgWinWorks[0], 1);
    MsgWinWorks[0].dragState = 0;
  }
}

TEST_F(MsgWinGeometryTest, VisibilityAnswersMinusOneZeroOrOne) {
  Settings(5).configured = 2;
  Open(0);
  Open(1);
  MsgWinStates[1].dispSwitch = 0;
  EXPECT_EQ(IsMsgWinVisible(-1, 0), -1);
  EXPECT_EQ(IsMsgWinVisible(64, 0), -1);
  EXPECT_EQ(IsMsgWinVisible(5, 0), -1) << "unavailable";
  EXPECT_EQ(IsMsgWinVisible(2, 1), -1) << "not configured";
  EXPECT_EQ(IsMsgWinVisible(2, 0), 0) << "closed";
  EXPECT_EQ(IsMsgWinVisible(1, 0), 0) << "its display switch off";
  EXPECT_EQ(IsMsgWinVisible(0, 1), 1);
  MsgWinEngine.windowsPutAway = [] { return 1; };
  EXPECT_EQ(IsMsgWinVisible(0, 1), 0);
  MsgWinEngine.windowsPutAway = [] { return 0; };
  MsgWinEngine.hiddenForSpecialCall = [](int window) { return window == 0 ? 1 : 0; };
  EXPECT_EQ(IsMsgWinVisible(0, 1), 0);
}

// Choice items are dimmed only while SELCOM_MOJIDARK is set.
TEST_F(MsgWinGeometryTest, NoDimmingWithoutMojiDark) {
  static int asked;
  asked = 0;
  MsgWinEngine.choiceDimGroup = [](int) {
    ++asked;
    return 2;
  };
  Open(0);
  Settings(0).selComMojiDark = 0;
  UpdateMsgWinFrame(0);
  EXPECT_EQ(asked, 0);
  Settings(0).selComMojiDark = 64;
  UpdateMsgWinFrame(0);
  EXPECT_EQ(asked, 1);
}

constexpr std::uint32_t kRed = 0xFFFF0000u;
constexpr int kSmall = 3, kWide = 4;  // a 16 x 16 and a 40 x 10 cursor

// What the choice answers for window 0: the item under the pointer, or none.
bool hovering = false;
MsgWinSelItem hovered = {};

// The choice cursor beside the item under the pointer of a text choice, and the redrawing of the
// item boxes and the cursor as the pointer moves.
class MsgWinSelCursorTest : public MsgWinGeometryTest {
 protected:
  void SetUp() override {
    MsgWinGeometryTest::SetUp();
    test::EnsureBlendTables();
    folder_.UseAsDataFolder();
    G00FsInit();
    folder_.AddFile("G00/small.g00", Solid(16, 16));
    folder_.AddFile("G00/wide.g00", Solid(40, 10));
    SetCursor(kSmall, "small", 16, 16);
    SetCursor(kWide, "wide", 40, 10);
    LoadTextCursors();
    ResetCursorDisplay(SelCursor.disp);
    Open(0);
    hovering = false;
    MsgWinEngine.selHoveredItem = [](int window, MsgWinSelItem* item) {
      if (window != 0 || !hovering) return 0;
      *item = hovered;
      return 1;
    };
  }
  void TearDown() override {
    HideSelCursor();
    Frame();  // the cursor's last drawing is let go
    FreeTextCursors();
    G00FsFreeAll();
    Gameexe.program.textCursors = {};
    MsgWinGeometryTest::TearDown();
  }
  static test::Bytes Solid(int width, int height) {
    return test::G00Type0File(
        width, height, std::vector<std::uint32_t>(static_cast<size_t>(width) * height, kRed));
  }
  static void SetCursor(int n, const char* name, int width, int height) {
    TextCursorSetting& cursor = Gameexe.program.textCursors[n];
    StrCopy(cursor.name, name, kDataFileNameSize);
    cursor.frameCount = 1;
    cursor.width = width;
    cursor.height = height;
  }
  static void Hover(const MsgWinSelItem& item) {
    hovering = true;
    hovered = item;
  }
  static void Frame() {
    UpdateAllMsgWinGeometry();
    UpdateAllMsgWins();
    CommitAllMsgWins();
  }
  static int OriginX() { return MsgWinWorks[0].layout.textOriginX; }
  static int OriginY() { return MsgWinWorks[0].layout.textOriginY; }

  test::HeadlessSession session_;
  test::GameFolder folder_;
};

// The item's own cursor, or the choice's for -2; -1 or a choice without one hides it. The cursor
// sits at the item's left edge centred on its height (a narrow one in a square of that height),
// shaken with the text.
TEST_F(MsgWinSelCursorTest, TheCursorIsTheItemsOwnOrTheChoicesAndSitsBesideIt) {
  MsgWinWorks[0].quake[1][0] = 2;
  MsgWinWorks[0].quake[1][1] = -3;
  const struct {
    int itemCursor, choiceCursor;
    int image;   // -2 hidden
    int dx, dy;  // from the item's top-left
  } cases[] = {
      {kSmall, kWide, kSmall, 4, 4}, {-2, kWide, kWide, 0, 7},
      {-1, kSmall, -2, 0, 0},        {-2, -2, -2, 0, 0},
      {-2, kSmall, kSmall, 4, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.itemCursor * 100 + c.choiceCursor);
    Hover({{0, 10, 199, 33}, c.itemCursor, c.choiceCursor});
    Frame();
    EXPECT_EQ(SelCursor.image, c.image);
    if (c.image < 0) {
      EXPECT_EQ(SelCursor.window, -1);
      EXPECT_EQ(SelCursor.disp.show, 0);
      continue;
    }
    EXPECT_EQ(SelCursor.window, 0);
    EXPECT_EQ(SelCursor.disp.show, 1);
    EXPECT_EQ(SelCursor.disp.x, OriginX() + 2 + c.dx);
    EXPECT_EQ(SelCursor.disp.y, OriginY() - 3 + 10 + c.dy);
  }
  const int changes = SelCursor.changeCount;
  Frame();
  EXPECT_EQ(SelCursor.changeCount, changes) << "the same number is not shown again";
}

// Moving to another item redraws both item boxes; the cursor is redrawn where it was when its
// window is put away, and the box when the pointer leaves the items.
TEST_F(MsgWinSelCursorTest, MovesRedrawTheOldAndNewPlaces) {
  Hover({{0, 0, 99, 15}, kSmall, -2});
  Frame();
  ClearMarks();
  Frame();
  EXPECT_FALSE(Marked(OriginX() + 8, OriginY() + 8)) << "nothing moved";

  Hover({{0, 32, 99, 47}, kSmall, -2});
  UpdateAllMsgWins();
  EXPECT_TRUE(Marked(OriginX() + 90, OriginY() + 8)) << "the old box";
  EXPECT_TRUE(Marked(OriginX() + 90, OriginY() + 40)) << "the new box";
  EXPECT_FALSE(Marked(OriginX() + 90, OriginY() + 24)) << "between them";
  CommitAllMsgWins();
  ClearMarks();

  MsgWinEngine.windowsPutAway = [] { return 1; };
  UpdateAllMsgWins();
  EXPECT_EQ(SelCursor.disp.show, 0);
  EXPECT_TRUE(Marked(OriginX() + 8, OriginY() + 40)) << "the cursor erased";
  EXPECT_FALSE(Marked(OriginX() + 90, OriginY() + 40)) << "the box stays";
  CommitAllMsgWins();
  MsgWinEngine.windowsPutAway = [] { return 0; };
  Frame();
  ClearMarks();

  hovering = false;
  UpdateAllMsgWins();
  EXPECT_TRUE(Marked(OriginX() + 90, OriginY() + 40)) << "the box the pointer left";
  EXPECT_EQ(SelCursor.disp.show, 0);
  CommitAllMsgWins();
}

// The window's text pass draws the cursor where the update placed it.
TEST_F(MsgWinSelCursorTest, TheCursorIsDrawnBesideTheItem) {
  std::vector<std::uint32_t> canvas(640 * 480, 0xFF000000u);
  DrawSurface = {canvas.data(), 640, 480};
  DrawClip = {0, 0, 639, 479};
  Hover({{0, 0, 99, 23}, kSmall, -2});
  Frame();
  BuildMsgWinOrder();
  UpdateAllMsgWins();
  DrawAllMsgWins();
  const auto px = [&](int x, int y) { return canvas[static_cast<size_t>(y) * 640 + x]; };
  EXPECT_EQ(px(OriginX() + 4, OriginY() + 4), kRed);
  EXPECT_EQ(px(OriginX() + 19, OriginY() + 19), kRed);
  EXPECT_NE(px(OriginX() + 20, OriginY() + 4), kRed);
  EXPECT_NE(px(OriginX() + 3, OriginY() + 4), kRed);
  CommitAllMsgWins();
}

}  // namespace
}  // namespace sf
