// The system buttons on a small screen: a set made by the test (a white panel and a common image
// whose 8 x 8 cells tell button and pattern apart) drawn over a black backdrop, its fades and
// slide on the virtual clock, its file reports, and its fade coming back with a loaded game.
#include "sysmenu/sys_btns.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/clocks.h"
#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/file_error_box.h"
#include "base/key_state.h"
#include "base/memory.h"
#include "base/pack_archive.h"
#include "base/sjis_string.h"
#include "base/system_save_record.h"
#include "config/gameexe_config.h"
#include "graphics/draw_surface.h"
#include "graphics/g00_fs.h"
#include "graphics/redraw_map.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/waits/msg_key_wait.h"
#include "interpreter/waits/waits.h"
#include "platform/headless/headless.h"
#include "support/blit_reference.h"
#include "support/game_folder.h"
#include "support/golden_picture.h"
#include "support/headless_session.h"
#include "support/image_writers.h"

namespace sf {
namespace {

// The screen is kept just larger than the 48 x 16 panel, so the tests can place the mouse off the
// panel and read pixels beside it.
constexpr int kW = 96, kH = 48;
constexpr std::uint32_t kBackdrop = 0xFF000000u;
constexpr int kPanelW = 48, kPanelH = 16;
// Button boxes of the set: move, clear, read skip and auto mode in a row.
constexpr int kBoxes[][2] = {{0, 2}, {1, 12}, {13, 22}, {14, 32}};

// "■FileErr：", "ファイルエラー" and the two missing-file messages.
const std::string kHeadline =
    "\x81\xA1"
    "FileErr\x81"
    "F";
// The literals here break right after some hex escapes because a hex escape takes in every hex
// digit that follows. Joined up, "\x83" and "C" would be read as one escape instead of a lead byte
// and the trail byte C.
const std::string kCaption =
    "\x83t\x83@\x83"
    "C\x83\x8B\x83G\x83\x89\x81[";
const std::string kPanelMissing =
    "\x83V\x83X\x83"
    "e\x83\x80\x83{\x83^\x83\x93\x96{\x91\xCC\x82\xCC\x83t\x83@\x83"
    "C\x83\x8B\x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81"
    "B";
const std::string kButtonMissing =
    "\x83V\x83X\x83"
    "e\x83\x80\x83{\x83^\x83\x93\x82\xCC\x83t\x83@\x83"
    "C\x83\x8B\x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81"
    "B";

// 8 patterns of 8 x 8 per button, the first count of the 128: red by button, green by pattern.
test::Bytes CommonImage(int count = kSysBtnButtonCount * 8) {
  std::vector<test::ChipChunkSpec> cells;
  for (int i = 0; i < count; ++i) {
    // Button 13 with pattern 4 is cell 108: red 13 * 16 = 208 and green 4 * 36 = 144, so the pixel
    // is 0xFFD09040. The largest values, 240 for button 15 and 252 for pattern 7, still fit their
    // bytes and do not spill into the next channel.
    const std::uint32_t pixel = 0xFF000040u | static_cast<std::uint32_t>(i / 8 * 16) << 16 |
                                static_cast<std::uint32_t>(i % 8 * 36) << 8;
    cells.push_back({0, 0, 0, 8, 8, std::vector<std::uint32_t>(64, pixel)});
  }
  return test::G00CellsFile(cells);
}

test::Bytes Solid(int width, int height, std::uint32_t pixel) {
  return test::G00Type0File(width, height,
                            std::vector<std::uint32_t>(static_cast<size_t>(width) * height, pixel));
}

class SysBtnTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MemStartUp();
    test::EnsureBlendTables();
    folder_.UseAsDataFolder();
    PackCloseAll();
    G00FsInit();
    RedrawMapCreate(kW, kH);
    GameexeResetWindows(kW, kH);
    Gameexe.early.screenWidth = kW;
    Gameexe.early.screenHeight = kH;
    // The configured rule is kept for TearDown to put back, because GameexeResetWindows is not
    // relied on for a program setting. Rule 0 makes read skip available whatever text has been
    // read.
    readJumpUse_ = Gameexe.program.readJumpSystemUse;
    Gameexe.program.readJumpSystemUse = 0;
    ClearSaveStateBlock(LiveStateBlock);
    // Every button starts allowed, so a disabled look in a picture comes from the test that
    // switched that button off.
    for (auto& use : LiveStateBlock.windowButtonUse) use = 1;
    LiveStateBlock.skipAllowed = 1;
    systemSave_ = SystemSave;
    SystemSave.windowFrameType = 0;
    DebugModeFlag = 0;
    FileErrorBoxCount = 0;
    SysBtnExBoxCount = 0;
    AnimClock = 1000;
    // The bottom-right pixel of the screen lies off the panel, which covers x 0 to 47 and y 8 to
    // 23, so a frame has nothing under the mouse unless a test moves it.
    PlaceGameCursor(kW - 1, kH - 1);
    // The headless message box list may already hold entries. Boxes() starts reading at this count
    // and so returns just the boxes of the running test.
    boxesBefore_ = platform::headless::MessageBoxes().size();
    folder_.AddFile("g00/panel.g00", Solid(kPanelW, kPanelH, 0xFFFFFFFFu));
    folder_.AddFile("g00/btn.g00", CommonImage());
    SysBtnSetConfig& set = Config();
    StrCopy(set.name, "panel", kImageNameSize);
    StrCopy(set.btn, "btn", kImageNameSize);
    set.pos[0] = 2;  // the left edge, at y 8
    set.pos[2] = 8;
    // Each box is 8 x 8 and placed relative to the panel. "Clear" at (12, 4) on a panel at (0, 8)
    // therefore covers x 12 to 19 and y 12 to 19 of the screen, which is where the hit tests put
    // the cursor.
    for (const auto& box : kBoxes) set.buttons.boxes[box[0]] = {1, {box[1], 4, 8, 8}};
    // No set is loaded at this point; the first Frame does that. A test may therefore still change
    // Config() or replace an image file, as long as it does so before its first Frame.
    SysBtnInit();
    canvas_.assign(kW * kH, kBackdrop);
    DrawSurface = {canvas_.data(), kW, kH};
    // The clip's right and bottom edges are inclusive, hence the minus one.
    DrawClip = {0, 0, kW - 1, kH - 1};
  }
  void TearDown() override {
    // The set has to be freed before the count below, which checks that the set gave back each g00
    // image it held. G00FsFreeAll afterwards would hide such a leftover.
    SysBtnFreeSet();
    EXPECT_EQ(G00FsCountUsed(), 0);
    G00FsFreeAll();
    PackCloseAll();
    RedrawMapFree();
    // The list's block is freed only if one was allocated, and the record is then emptied so the
    // next test does not see a stale handle.
    if (RedrawRectList.block.handle != 0) MemFree(RedrawRectList.block);
    RedrawRectList = {};
    GameexeResetWindows(640, 480);
    Gameexe.early.screenWidth = 640;
    Gameexe.early.screenHeight = 480;
    Gameexe.program.readJumpSystemUse = readJumpUse_;
    ClearSaveStateBlock(LiveStateBlock);
    SystemSave = systemSave_;
    Hover = {};
    ButtonSets[0] = {};
    SkipSwitches.readSkipMode = 0;
    SkipButtonAnim = 0;
    DebugModeFlag = 0;
    FileErrorBoxCount = 0;
    // The leak report comes last, when the set, the images, the redraw map and the rectangle list
    // have been released; anything still allocated would otherwise be counted as a leak.
    MemReportLeaks();
  }

  static SysBtnSetConfig& Config(int set = 0) { return Gameexe.windows.sysBtn[set]; }

  // One composed frame at the animation clock's time.
  void Frame(int at) {
    // The clock is set first because the updates work out fades and slide from it. Updating comes
    // before drawing so that the picture shows the state at this time and not that of the frame
    // before.
    AnimClock = at;
    SysBtnUpdate();
    SysBtnUpdateButtons();
    // Refilling with the same size keeps the vector's buffer, so the pointer SetUp stored in
    // DrawSurface stays valid. The fill also removes the previous frame, which would otherwise
    // shine through a half-open panel.
    canvas_.assign(kW * kH, kBackdrop);
    SysBtnDraw();
    SysBtnCommit();
  }
  std::uint32_t Px(int x, int y) const { return canvas_[static_cast<size_t>(y) * kW + x]; }
  // The panel's opacity, read from its white over the black backdrop at its top-left corner.
  int PanelAlpha(int x = 0, int y = 8) const { return static_cast<int>(Px(x, y) >> 16 & 0xFF); }
  ::testing::AssertionResult Golden(const std::string& name) const {
    return test::MatchesGoldenPicture(name, canvas_.data(), kW, kH);
  }
  std::vector<std::string> Boxes() const {
    std::vector<std::string> texts;
    const auto& boxes = platform::headless::MessageBoxes();
    for (size_t i = boxesBefore_; i < boxes.size(); ++i) {
      // Boxes with another caption are left out, so the counts in the tests cover file errors
      // alone.
      if (boxes[i].captionSjis == kCaption) texts.push_back(boxes[i].textSjis);
    }
    return texts;
  }

  // Members are destroyed in reverse order, so the session outlives the folder and the canvas.
  test::HeadlessSession session_;
  test::GameFolder folder_;
  std::vector<std::uint32_t> canvas_;
  SystemSaveRecord systemSave_{};
  int readJumpUse_ = 0;
  size_t boxesBefore_ = 0;
};

// The panel and its buttons in every look the input and the switches give them.
TEST_F(SysBtnTest, ThePanelShowsEachButtonsPatternForItsState) {
  // The first argument is the direction, 1 to open, and the last is the duration in milliseconds.
  // With 0 the panel is fully open in the very next frame.
  WindowExBtnStartOpenClose(1, 0, 0);
  Frame(1000);
  EXPECT_EQ(SysBtnCurrentSet(), 0);
  EXPECT_TRUE(Golden("sysbtn/rest"));

  LiveStateBlock.windowButtonUse[0] = 0;  // the scenario switched "move" off
  Hover = {kHoverSysBtn, 1, -1};
  Frame(1016);
  EXPECT_TRUE(Golden("sysbtn/hovered_and_disabled"));

  Hover = {kHoverSysBtn, 14, -1};
  // The pressed look needs the press to have started on the button that is now hovered, so both
  // are set to 14.
  ButtonSets[0].pressStart = 14;
  Frame(1032);
  EXPECT_TRUE(Golden("sysbtn/pressed"));

  Hover = {};
  ButtonSets[0] = {};
  // The states build up from here: "move" is still switched off, and read skip stays on for the
  // debug picture after this one. The golden pictures depend on this order.
  SkipSwitches.readSkipMode = 1;
  Frame(1048);
  EXPECT_TRUE(Golden("sysbtn/read_skip_on"));

  DebugModeFlag = 1;
  SystemSave.debugOverlayFlags[3] = 1;
  Frame(1064);
  EXPECT_TRUE(Golden("sysbtn/debug_boxes"));
}

// Without its "on" pattern the read-skip button keeps its plain look while read skip is on.
TEST_F(SysBtnTest, ReadSkipWithoutItsOnPatternKeepsThePlainLook) {
  // 13 * 8 + 4 = 108 cells leave button 13 with patterns 0 to 3, so its pattern 4 is missing. The
  // file is replaced before the first Frame, which is when the set is loaded.
  folder_.AddFile("g00/btn.g00", CommonImage(13 * 8 + 4));
  SkipSwitches.readSkipMode = 1;
  WindowExBtnStartOpenClose(1, 0, 0);
  Frame(1000);
  // Button 13's box starts at x 22 and y 8 + 4 = 12, so (24, 14) lies two pixels inside it. The
  // expected colour is 0xFFD00040: red 208 for the button, green 0 for pattern 0.
  EXPECT_EQ(Px(22 + 2, 8 + 6), 0xFF000040u | 13u * 16 << 16) << "pattern 0 of button 13";
}

TEST_F(SysBtnTest, AnchorModeOnePutsThePanelOnTheBottomEdge) {
  Config().pos[0] = 1;
  Config().pos[1] = 30;
  Config().pos[2] = 2;  // not used by the bottom anchor
  WindowExBtnStartOpenClose(1, 0, 0);
  Frame(1000);
  EXPECT_TRUE(Golden("sysbtn/anchor_bottom"));
  // The panel stands at x 30 and y 48 - 16 = 32, which puts "clear" at x 42 to 49 and y 36 to 43.
  // The cursor at (43, 37) is one pixel inside it and outside "move", which ends at x 39.
  PlaceGameCursor(30 + 13, kH - kPanelH + 5);  // on "clear" at its place on the bottom edge
  EXPECT_EQ(SysBtnHitTest(1), 1);
  EXPECT_EQ(SysBtnHitTest(0), 0);
}

// Both fades on the virtual clock; the opacity is their product.
TEST_F(SysBtnTest, FadesRunOnTheAnimationClockAndMultiply) {
  using Action = void (*)();
  struct Step {
    int at;
    Action action;
    int alpha;
    const char* what;
  };
  // The windows' fade takes 150 ms. Reopened at 1000 it reaches 75 / 150 * 255 = 127 at 1075;
  // turned round there, it has 45 / 150 * 255 = 76 left at 1105. The steps share one running
  // state, so their order matters.
  const Step steps[] = {
      {1000, [] {}, 0, "the scenario's fade starts closed"},
      {1000, [] { WindowExBtnStartOpenClose(1, 0, 0); }, 255, "SYSBTN_OPEN without a time"},
      {1000, [] { SysBtnStartOpenClose(0, 0); }, 0, "an immediate close of the windows"},
      {1000, [] { SysBtnStartOpenClose(1, 1); }, 0, "the windows reopen"},
      {1075, [] {}, 127, "halfway through the 150 ms"},
      {1075, [] { SysBtnStartOpenClose(0, 1); }, 127, "closing goes on from the same opacity"},
      {1105, [] {}, 76, "45 ms of the way left"},
      {1150, [] {}, 0, "closed"},
      {1150,
       [] {
         // Both fades start at 1150. At 1225 the windows' fade is at 127 and the scenario's has
         // 225 of 300 ms left, which is 191; 127 * 191 / 255 gives the 95 expected in the next
         // step.
         SysBtnStartOpenClose(1, 1);
         WindowExBtnStartOpenClose(0, 0, 300);
       },
       0, "the windows open while the scenario closes the panel"},
      {1225, [] {}, 95, "127 of the windows' fade times 191 of the scenario's"},
      {1225, [] { SkipButtonAnim = 1; }, 0, "the immediate switch ends both at their ends"},
      {1230, [] { WindowExBtnStartOpenClose(1, 0, 500); }, 255, "and a new fade at once"},
      {1240, [] { SysBtnStartOpenClose(0, 1); }, 0, "the windows' fade too"},
  };
  for (const Step& step : steps) {
    // A fade starts at the clock's current time, so the clock must be set before the action runs
    // and not only inside Frame.
    AnimClock = step.at;
    step.action();
    Frame(step.at);
    EXPECT_NEAR(PanelAlpha(), step.alpha, 1) << step.what << " at " << step.at;
  }
}

TEST_F(SysBtnTest, AFadeReportsWhetherItRuns) {
  // The return value is 1 only when a timed fade begins. It is 0 with no set loaded, when the
  // panel already stands that way, and for an immediate change.
  EXPECT_EQ(SysBtnStartOpenClose(0, 1), 0) << "no set is loaded yet";
  Frame(1000);
  EXPECT_EQ(SysBtnStartOpenClose(1, 1), 0) << "open already";
  EXPECT_EQ(SysBtnStartOpenClose(0, 1), 1);
  EXPECT_EQ(IsSysBtnFading(), 1);
  Frame(1150);
  EXPECT_EQ(IsSysBtnFading(), 0);
  EXPECT_EQ(SysBtnStartOpenClose(1, -1), 0) << "immediate";
}

// With every switch of the slide on, the panel moves away from a mouse elsewhere and comes back
// to it; the buttons are hit where the panel stands unmoved.
TEST_F(SysBtnTest, ThePanelSlidesAwayFromTheMouseAndBack) {
  // The slide needs all three switches: the game's configuration, the player's setting and the
  // scenario's permission. The end of the test takes the last one away.
  Gameexe.windows.sysBtnHideUse = 1;
  SystemSave.autoHideSysBtn = 1;
  LiveStateBlock.settingEffect[4] = 1;
  // The slide takes 200 ms and moves the panel 40 pixels to the right, where its opacity is 128.
  Config().hideParam[0] = 200;
  Config().hideParam[1] = 40;
  Config().hideParam[2] = 0;
  Config().hideAlpha = 128;
  PlaceGameCursor(5, 12);  // on the panel
  WindowExBtnStartOpenClose(1, 0, 0);
  Frame(1000);
  EXPECT_EQ(PanelAlpha(0), 255);

  PlaceGameCursor(80, 40);
  Frame(1016);  // the turn adds nothing
  EXPECT_EQ(PanelAlpha(0), 255);
  // The slide started at 1016, so 199 of 200 ms have passed and the offset is still 39 pixels. The
  // panel then ends at x 86, and x 87 stays black until 1216.
  Frame(1215);
  EXPECT_EQ(Px(40 + kPanelW - 1, 8), kBackdrop) << "1 ms of the way is left";
  Frame(1216);
  EXPECT_EQ(PanelAlpha(0), 0) << "the panel left its place";
  EXPECT_NEAR(PanelAlpha(40), 128, 1);
  EXPECT_NEAR(PanelAlpha(40 + kPanelW - 1), 128, 1);
  EXPECT_EQ(Px(40 + kPanelW, 8), kBackdrop);

  // The moved panel covers x 40 to 87, so (15, 15) is off the drawn picture, yet it still hits
  // "clear" and brings the panel back over the next 200 ms.
  PlaceGameCursor(12 + 3, 8 + 4 + 3);  // "clear" at the unmoved place
  EXPECT_EQ(SysBtnHitTest(1), 1);
  Frame(1232);
  Frame(1432);
  EXPECT_EQ(PanelAlpha(0), 255) << "back under the mouse";
  EXPECT_EQ(Px(kPanelW, 8), kBackdrop);

  LiveStateBlock.settingEffect[4] = 0;  // the scenario forbids the slide
  PlaceGameCursor(80, 40);
  Frame(1448);
  Frame(1848);
  EXPECT_EQ(PanelAlpha(0), 255);
}

TEST_F(SysBtnTest, TheHitTestNeedsAnOpenPanelAndABoxInUse) {
  PlaceGameCursor(12 + 7, 8 + 4 + 7);  // the bottom-right pixel of "clear"
  Frame(1000);
  EXPECT_EQ(SysBtnHitTest(1), 0) << "the scenario has not opened the panel";
  WindowExBtnStartOpenClose(1, 0, 0);
  Frame(1016);
  EXPECT_EQ(SysBtnHitTest(1), 1);
  EXPECT_EQ(SysBtnHitTest(13), 0);
  // Buttons run from 0 to 15, so 16 is one past the last and must answer 0.
  EXPECT_EQ(SysBtnHitTest(16), 0);
  PlaceGameCursor(12 + 8, 8 + 4 + 7);
  EXPECT_EQ(SysBtnHitTest(1), 0);
  // The cursor goes back to the first pixel of "clear", so the 0 below can only come from the
  // hidden windows. TearDown does not clear this flag, hence the reset at the end.
  MsgWinsHidden = 1;
  PlaceGameCursor(12, 12);
  Frame(1032);
  EXPECT_EQ(SysBtnHitTest(1), 0) << "the player put the windows away";
  EXPECT_EQ(IsSysBtnShown(), 0);
  MsgWinsHidden = 0;
}

TEST_F(SysBtnTest, MissingFilesAreReportedInAndOutsideDebugMode) {
  StrCopy(Config(1).name, "gone", kImageNameSize);
  // Set 2 has a panel that exists and eight missing extra images, so it yields eight reports,
  // while set 1 yields one for its panel.
  StrCopy(Config(2).name, "panel", kImageNameSize);
  for (int m = 0; m < 8; ++m) StrCopy(Config(2).buttons.extraImages[3][m], "lost", kImageNameSize);

  DebugModeFlag = 1;
  DebugMsgRingInit();
  SystemSave.windowFrameType = 1;
  Frame(1000);
  EXPECT_EQ(SysBtnCurrentSet(), 1);
  EXPECT_EQ(IsSysBtnPanelShown(), 0);
  ASSERT_EQ(DebugMsgRing.count, 1);
  EXPECT_EQ(std::string(DebugMsgRing.entries[0].message.Text()), kHeadline + kPanelMissing);
  EXPECT_STREQ(DebugMsgRing.entries[0].comment.Text(), "\x81@#SYSBTN.001.NAME=\"gone\"");
  Frame(1016);
  EXPECT_EQ(DebugMsgRing.count, 1) << "a set is loaded once";
  SystemSave.windowFrameType = 2;
  Frame(1032);
  // One report from set 1 and eight from set 2: in debug mode each missing image gets its own
  // entry, without the limit that applies to the boxes.
  ASSERT_EQ(DebugMsgRing.count, 9);
  EXPECT_EQ(std::string(DebugMsgRing.entries[1].message.Text()), kHeadline + kButtonMissing);
  EXPECT_STREQ(DebugMsgRing.entries[1].comment.Text(),
               "\x81@#SYSBTN.002.EXBTN_003_BTN.000=\"lost\"");
  EXPECT_TRUE(Boxes().empty());
  DebugMsgRingFree();

  DebugModeFlag = 0;
  // Changing the frame type loads the other set anew, so the same missing files are met again,
  // this time reported in message boxes.
  SystemSave.windowFrameType = 1;
  Frame(1048);
  SystemSave.windowFrameType = 2;
  Frame(1064);
  const std::vector<std::string> boxes = Boxes();
  ASSERT_EQ(boxes.size(), 7u) << "the panel's box and six of the eight extra images'";
  EXPECT_EQ(boxes[0], kPanelMissing + "\n<Gameexe.ini>\n#SYSBTN.001.NAME=\"gone\"");
  // The sixth and last extra-image box names index 005; 006 and 007 are missing too but get no
  // box.
  EXPECT_EQ(boxes[6], kButtonMissing + "\n<Gameexe.ini>\n#SYSBTN.002.EXBTN_003_BTN.005=\"lost\"");
  SystemSave.windowFrameType = 1;
  Frame(1080);
  SystemSave.windowFrameType = 2;
  Frame(1096);
  EXPECT_EQ(Boxes().size(), 8u) << "the panel's box again, the extra images' no more this run";
}

TEST_F(SysBtnTest, TheStartUpCheckTellsEmptyFoundAndMissingNames) {
  StrCopy(Config(3).buttons.images[6], "gone", kImageNameSize);
  char name[kImageNameSize] = {};
  // The answers are 1 for a file that was found, 2 for an empty name and 0 for a missing file,
  // whose name is then copied into the buffer.
  EXPECT_EQ(SysBtnFileExists(0, name), 1);
  EXPECT_EQ(SysBtnBtnFileExists(0, name), 1);
  EXPECT_EQ(SysBtnFileExists(3, name), 2);
  EXPECT_EQ(SysBtnNamedFileExists(3, 6, name), 0);
  EXPECT_STREQ(name, "gone");
  EXPECT_EQ(SysBtnExFileExists(3, 7, 7, name), 2);
  EXPECT_EQ(SysBtnFileExists(8, name), 1) << "no set to check";
}

TEST_F(SysBtnTest, APanelWithoutSizeIsNotLoaded) {
  folder_.AddFile("g00/panel.g00", test::G00CellsFile({{0, 0, 0, 0, 0, {}}}));
  WindowExBtnStartOpenClose(1, 0, 0);
  Frame(1000);
  EXPECT_EQ(IsSysBtnPanelShown(), 0);
  PlaceGameCursor(12, 12);
  EXPECT_EQ(SysBtnHitTest(1), 0);
}

// The scenario's fade is game state: a save taken open comes back open in a game where the panel
// was closed; values a damaged save holds are taken within their ranges.
TEST_F(SysBtnTest, TheScenariosFadeComesBackWithALoadedGame) {
  WindowExBtnStartOpenClose(1, 0, 0);
  Frame(1000);
  const SaveStateBlock* saved = &LiveStateBlock;
  // A byte copy of the live block stands in for the save, and copying it back stands in for the
  // load. The panel is closed in between, so the open state can only come from the restored bytes.
  std::vector<std::uint8_t> image(reinterpret_cast<const std::uint8_t*>(saved),
                                  reinterpret_cast<const std::uint8_t*>(saved) + sizeof *saved);
  WindowExBtnStartOpenClose(0, 0, 0);
  Frame(1016);
  EXPECT_EQ(PanelAlpha(), 0);
  std::memcpy(&LiveStateBlock, image.data(), image.size());
  Frame(1032);
  EXPECT_EQ(PanelAlpha(), 255);

  LiveStateBlock.specialCallMenuValues.sysBtn = {9, 99, {7, -5, 0, 999}};
  Frame(1048);
  EXPECT_EQ(PanelAlpha(), 0) << "a direction of 7 counts as closed";
  EXPECT_EQ(SysBtnCurrentSet(), 0) << "a set number outside 0..7 selects set 0";
  // The fields are direction, duration, start time and progress. The frame runs at the start time
  // 1048 and adds nothing, so the full opacity comes from 999 being cut to 400.
  LiveStateBlock.specialCallMenuValues.sysBtn.commandFade = {1, 400, 1048, 999};
  Frame(1048);
  EXPECT_EQ(PanelAlpha(), 255) << "the progress is held to the duration";
}

// Durations near the 32-bit limit rescale without overflowing.
TEST_F(SysBtnTest, LongFadesRescaleIn64Bits) {
  WindowExBtnStartOpenClose(1, 0, 2000000000);
  Frame(1000);
  Frame(1000 + 1000000000);
  EXPECT_NEAR(PanelAlpha(), 127, 1);
  // Half of the old fade is done, so the progress becomes 1000000000 * 1000000000 / 2000000000 =
  // 500000000. The product of 10^18 needs 64 bits. The frame below runs at the same time, so the
  // opacity must not jump.
  WindowExBtnStartOpenClose(1, 0, 1000000000);
  Frame(1000 + 1000000000);
  EXPECT_NEAR(PanelAlpha(), 127, 1) << "the share of the way done is kept";
}

}  // namespace
}  // namespace sf
