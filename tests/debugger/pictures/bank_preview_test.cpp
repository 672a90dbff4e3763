/*
 * Drives the debugger's image bank window by handing events straight to its window procedure, then
 * checks the preview picture, the scroll bars, the button states and the stored settings. A test
 * fills banks and reports the change, opens the window, presses buttons, and reads the preview
 * control's image either pixel by pixel or against a golden picture. SystemSave, Gameexe, the
 * image banks and BankPreviewState are globals that outlive a test, so the fixture sets them up
 * and clears or restores what it changed. The window has to be open before the preview is sized or
 * its image is read.
 */
#include "debugger/pictures/bank_preview.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/system_save_record.h"
#include "config/gameexe_config.h"
#include "debugger/host/debug_host.h"
#include "debugger/host/debug_window.h"
#include "graphics/image_banks.h"
#include "kernels/blend_tables.h"
#include "platform/ui.h"
#include "shell/engine_hooks.h"
#include "support/golden_picture.h"
#include "support/headless_session.h"

namespace sf {
namespace {

constexpr int kSlot = kDebugWindowSlotBanks;
constexpr int kHBar = 20261;
constexpr int kVBar = 20524;
constexpr int kRefresh = 20358;
constexpr int kScreenSize = 20532;
constexpr int kGroupFirst = 20334;  // "0 - 3"
constexpr int kRatio = 20209;
constexpr int kStretched = 20210;
constexpr int kActual = 20211;
// The single-bank view buttons of banks 0 to 15.
constexpr int kBankButtons[16] = {20335, 20336, 20337, 20338, 20340, 20341, 20342, 20343,
                                  20345, 20346, 20347, 20348, 20350, 20351, 20352, 20353};
// The colour the preview shows where no bank is drawn; AllFace() compares with it.
constexpr std::uint32_t kFace = 0xFFF0F0F0u;

class BankPreviewTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { BuildBlendTables(); }
  // The copies are taken before any setting is touched. The small 64 by 48 screen also fixes the
  // shape of the placeholder for an unallocated bank.
  void SetUp() override {
    InstallEngineHooks();
    kept_ = SystemSave;
    keptEarly_ = Gameexe.early;
    ResetDebugWindowPlacements();
    DebugModeFlag = 1;
    Gameexe.early.screenWidth = 64;
    Gameexe.early.screenHeight = 48;
  }
  // The windows are closed while their banks still exist, and SystemSave is put back after that,
  // so whatever a closing window stores there does not reach the next test.
  void TearDown() override {
    CloseAllDebugWindows();
    DrawDebugWindows();
    BankFreeAll(1);
    DebugModeFlag = 0;
    Gameexe.early = keptEarly_;
    SystemSave = kept_;
    ResetImageBankHooks();
    ResetDebugMsgHooks();
  }

  static platform::DialogControl* Control(int id) {
    return platform::FindDialogControl(*DebugWindowSpec(kSlot), id);
  }
  // This toggles, so the window must be closed beforehand: on an open one it would close it and
  // fail the assertion.
  static void Open() {
    ToggleDebugWindow(kSlot);
    ASSERT_NE(IsDebugWindowOpen(kSlot), 0);
  }
  static void Send(DebugWindowEvent event) { GrpBankWindowProc(kSlot, event); }
  static void Press(int id) {
    // A radio button gets its value before the command is sent, as a real click would leave it;
    // other controls need only the command.
    if (platform::DialogControl* button = Control(id)) {
      if (button->kind == platform::DialogControlKind::kRadio) {
        platform::SetDialogValue(*DebugWindowSpec(kSlot), id, 1);
      }
    }
    DebugWindowEvent event;
    event.message = DebugWindowMsg::kCommand;
    event.control = id;
    event.code = kBnClicked;
    Send(event);
  }
  static void Mouse(platform::ImageMouse what, int x, int y) {
    DebugWindowEvent event;
    event.message = DebugWindowMsg::kMouse;
    event.control = kBankPreviewId;
    event.code = static_cast<int>(what);
    event.x = x;
    event.y = y;
    Send(event);
  }
  // The window sized so that the preview control is width x height.
  static void SizePreview(int width, int height) {
    // The rectangle is copied before the move, and the window grows or shrinks by the difference:
    // a preview 100 wide that should be 40 pulls the right edge in by 60. This relies on the
    // preview taking up the whole change in window size, which the two assertions check on the
    // rectangle read afresh.
    const platform::Rect preview = Control(kBankPreviewId)->rect;
    const WinRect window = DebugWindowRect(kSlot);
    MoveDebugWindow(kSlot, {window.left, window.top, window.right + width - preview.width,
                            window.bottom + height - preview.height});
    ASSERT_EQ(Control(kBankPreviewId)->rect.width, width);
    ASSERT_EQ(Control(kBankPreviewId)->rect.height, height);
  }
  // A bank of one colour (B, G, R, A as a word), reported as the bank code reports it.
  static void Fill(int bank, int width, int height, std::uint32_t colour) {
    // The size comes first so that Pixels() has room for the fill, and the report comes last,
    // because a window that updates at once draws from the bank during that call.
    BankEnsureSize(bank, width, height);
    std::fill_n(ImageBank[bank].Pixels(), width * height, colour);
    NoteDebugBankChange(bank);
  }
  static const platform::DialogControl& Preview() { return *Control(kBankPreviewId); }
  static ::testing::AssertionResult Golden(const char* name) {
    const platform::DialogControl& preview = Preview();
    return test::MatchesGoldenPicture(std::string("bank_preview_") + name, preview.image.data(),
                                      preview.imageWidth, preview.imageHeight);
  }
  static bool AllFace() {
    const std::vector<std::uint32_t>& image = Preview().image;
    return std::all_of(image.begin(), image.end(), [](std::uint32_t p) { return p == kFace; });
  }

  test::HeadlessSession session_;
  SystemSaveRecord kept_;
  GameexeEarlyConfig keptEarly_;
};

TEST_F(BankPreviewTest, GroupViewRedrawsOnlyTheChangedCellOnRequest) {
  // Read as a word, a colour is alpha, red, green, blue from the top byte down, so the four banks
  // are blue, green, red and yellow.
  Fill(0, 16, 12, 0xFF0000FFu);
  Fill(1, 16, 12, 0xFF00FF00u);
  Fill(2, 8, 12, 0xFFFF0000u);
  Fill(3, 16, 6, 0xFFFFFF00u);
  Open();
  SizePreview(40, 30);
  // Bank 2 changes behind the window's back, bank 3 tells it: only bank 3's cell is drawn.
  std::fill_n(ImageBank[2].Pixels(), 8 * 12, 0xFFFFFFFFu);
  std::fill_n(ImageBank[3].Pixels(), 16 * 6, 0xFF800080u);
  NoteDebugBankChange(3);
  // Compared while bank 3 is only marked as changed; the drawing is left to the refresh button.
  EXPECT_TRUE(Golden("group_before_refresh"));
  Press(kRefresh);
  EXPECT_TRUE(Golden("group_one_cell"));
  // Bank 16 and above never mark.
  NoteDebugBankChange(16);
  BankEnsureSize(16, 4, 4);
  // This also needs the refresh above to have cleared the mark of bank 3.
  EXPECT_TRUE(std::none_of(std::begin(BankPreviewState.changed), std::end(BankPreviewState.changed),
                           [](int c) { return c != 0; }));
}

TEST_F(BankPreviewTest, SingleBankFittedStretchedAndPlaceholder) {
  // A 2:1 bank in a 4:3 preview, so keeping the ratio and stretching cannot give the same picture.
  Fill(5, 20, 10, 0xFF2080C0u);
  Open();
  SizePreview(40, 30);
  Press(kBankButtons[5]);
  EXPECT_TRUE(Control(kRatio)->enabled);
  EXPECT_TRUE(Golden("ratio_kept"));
  Press(kStretched);
  EXPECT_TRUE(Golden("stretched"));
  // An unallocated bank: the red cross at the screen's size, fitted with its aspect.
  Press(kRatio);
  // A square preview around a 4:3 screen shape: only a placeholder that keeps its aspect leaves
  // part of it uncovered.
  SizePreview(40, 40);
  Press(kBankButtons[6]);
  EXPECT_TRUE(Golden("placeholder_ratio_kept"));
}

TEST_F(BankPreviewTest, TransparencyShowsTheCheckerboardUntilTheWindowReopens) {
  Fill(7, 16, 16, 0xFF0000C0u);
  // In row 3, column 3 becomes fully transparent and column 12 half transparent. Both are set
  // before the window opens, so its first drawing of the bank meets them.
  ImageBank[7].Pixels()[3 * 16 + 3] = 0x000000C0u;
  ImageBank[7].Pixels()[3 * 16 + 12] = 0x800000C0u;
  Open();
  SizePreview(32, 32);
  Press(kBankButtons[7]);
  EXPECT_TRUE(Golden("checkerboard"));
  // The bank is opaque again, yet its class stays 2 after a redraw. Only closing and reopening the
  // window has it classed anew, which then gives 1.
  Fill(7, 16, 16, 0xFF0000C0u);
  Press(kRefresh);
  EXPECT_EQ(BankPreviewState.alphaClass[7], 2);
  CloseDebugWindow(kSlot, 0);
  Open();
  Press(kBankButtons[7]);
  EXPECT_EQ(BankPreviewState.alphaClass[7], 1);
}

TEST_F(BankPreviewTest, ActualSizeShowsBarsScrollsAndDrags) {
  Fill(9, 64, 48, 0xFF000000u);
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 64; ++x) {
      // Red grows with the column and green with the row, so a pixel's colour tells where it came
      // from. The largest values, 63 * 4 = 252 and 47 * 5 = 235, still fit in a byte.
      ImageBank[9].Pixels()[y * 64 + x] = 0xFF000000u | (x * 4) << 16 | (y * 5) << 8;
    }
  }
  Open();
  SizePreview(40, 30);
  Press(kBankButtons[9]);
  Press(kActual);
  // The redraw that showed both bars drew no bank.
  EXPECT_TRUE(Control(kHBar)->visible);
  EXPECT_TRUE(Control(kVBar)->visible);
  EXPECT_TRUE(AllFace());
  Press(kRefresh);
  EXPECT_TRUE(Golden("actual_size"));
  // The visible size is taken from the window's state, which keeps the expectations below free of
  // the thickness of the bars.
  const int viewWidth = BankPreviewState.viewWidth, viewHeight = BankPreviewState.viewHeight;
  // The maximum is the last column, 63, and the page is the view, so the furthest scroll position
  // is 63 - viewWidth + 1, which is 64 - viewWidth.
  EXPECT_EQ(Control(kHBar)->maximum, 63);
  EXPECT_EQ(Control(kHBar)->page, viewWidth);

  // A drag of 10 pixels scrolls 20; the scroll stops at content minus view.
  Mouse(platform::ImageMouse::kLeftDown, 30, 20);
  Mouse(platform::ImageMouse::kMove, 20, 20);
  // The mouse events alone are not enough: this call turns the latest mouse position into a
  // scroll.
  DragDebugBankPreview();
  EXPECT_EQ(BankPreviewState.scrollX, 20);
  EXPECT_EQ(BankPreviewState.scrollY, 0);
  EXPECT_EQ(Control(kHBar)->value, 20);
  EXPECT_TRUE(Golden("actual_size_dragged"));
  // The release at x = 0 still counts: the next drag call takes in its position, stops at the
  // right end, and only then is the drag over.
  Mouse(platform::ImageMouse::kLeftUp, 0, 20);
  DragDebugBankPreview();
  EXPECT_EQ(BankPreviewState.scrollX, 64 - viewWidth);
  EXPECT_EQ(BankPreviewState.scrollY, 0);
  EXPECT_EQ(BankPreviewState.dragActive, 0);

  // The bar steps by a line, a page and to its ends.
  const struct {
    int code;
    int expected;
  } steps[] = {{platform::kSbLineUp, 63 - viewWidth},
               {platform::kSbTop, 0},
               {platform::kSbPageDown, viewWidth},
               {platform::kSbBottom, 64 - viewWidth}};
  // The steps depend on their order, as each starts where the one before stopped: from the right
  // end a line up goes back one pixel, and the page down starts from 0.
  for (const auto& step : steps) {
    DebugWindowEvent event;
    event.message = DebugWindowMsg::kHScroll;
    event.control = kHBar;
    event.code = step.code;
    Send(event);
    EXPECT_EQ(BankPreviewState.scrollX, step.expected) << step.code;
  }
  // The bank shrinks under a scroll at both ends: the copy starts inside the smaller bank.
  DebugWindowEvent down;
  down.message = DebugWindowMsg::kVScroll;
  down.control = kVBar;
  down.code = platform::kSbBottom;
  Send(down);
  EXPECT_EQ(BankPreviewState.scrollY, 48 - viewHeight);
  BankEnsureSize(9, 42, 32);
  // Each pixel holds its own index, so the first pixel shown names the place the copy began. With
  // a view of 24 by 14, for example, that would be column 18 of row 18, or 18 * 42 + 18 = 774.
  for (int i = 0; i < 42 * 32; ++i) ImageBank[9].Pixels()[i] = 0xFF000000u | i;
  Press(kRefresh);
  const int shownX = 42 - viewWidth, shownY = 32 - viewHeight;
  EXPECT_EQ(Preview().image[0], 0xFF000000u | (shownY * 42 + shownX));
}

TEST_F(BankPreviewTest, StoredSingleViewOpensWithTheSizeButtonsDisabled) {
  Open();
  Press(kBankButtons[2]);
  Press(kStretched);
  CloseDebugWindow(kSlot, 0);
  Open();
  // The stored view number of a single bank is four more than the bank, so bank 2 is kept as 6.
  EXPECT_EQ(SystemSave.bankViewerView, 6);
  EXPECT_EQ(SystemSave.bankViewerSizeMode, 1);
  EXPECT_EQ(Control(kBankButtons[2])->value, 1);
  EXPECT_FALSE(Control(kRatio)->enabled);
  EXPECT_FALSE(Control(kStretched)->enabled);
  Press(kBankButtons[3]);
  EXPECT_TRUE(Control(kStretched)->enabled);
  Press(kGroupFirst);
  EXPECT_FALSE(Control(kStretched)->enabled);
}

TEST_F(BankPreviewTest, ScreenSizeButtonMakesThePreviewTheScreenPlusTwo) {
  // Replaces the 64 by 48 of SetUp before the window opens; TearDown restores it.
  Gameexe.early.screenWidth = 800;
  Gameexe.early.screenHeight = 600;
  Open();
  Press(kScreenSize);
  EXPECT_EQ(Control(kBankPreviewId)->rect.width, 802);
  EXPECT_EQ(Control(kBankPreviewId)->rect.height, 602);
  EXPECT_EQ(Preview().imageWidth, 802);
  EXPECT_EQ(Preview().imageHeight, 602);
}

TEST_F(BankPreviewTest, UpdateModesDecideWhenAChangeIsDrawn) {
  Fill(0, 16, 12, 0xFF0000FFu);
  Open();
  SizePreview(40, 30);
  const std::uint32_t blue = 0xFF0000FFu, green = 0xFF00FF00u;
  // One pixel is enough here, because bank 0's cell begins at the top left corner of the group
  // view.
  ASSERT_EQ(Preview().image[0], blue);
  Press(20361);  // update at once
  Fill(0, 16, 12, green);
  EXPECT_EQ(Preview().image[0], green);
  Press(20360);  // once per frame: the frame's -1 draws
  Fill(0, 16, 12, blue);
  EXPECT_EQ(Preview().image[0], green);
  NoteDebugBankChange(-1);
  EXPECT_EQ(Preview().image[0], blue);
  // Nothing with the window closed or outside debug mode.
  CloseDebugWindow(kSlot, 0);
  DebugModeFlag = 0;
  Open();
  // The window is open at this point, so it is debug mode being off that keeps bank 2 unmarked.
  NoteDebugBankChange(2);
  EXPECT_EQ(BankPreviewState.changed[2], 0);
}

}  // namespace
}  // namespace sf
