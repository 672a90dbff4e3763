// Whole headless runs of small games that print into a framed message window and offer a text
// choice there, seen through the pictures the program presents: the window as it stands after
// its open animation, with the text drawn in the Gothic font; the windows put away by a Space
// release in the key wait and brought back by the next; a choice laid out in the window with the
// item under the pointer inverted, and a click on it answering the scene; a button choice with the
// hovered button in its own pattern, and a click on the other answering the scene and closing the
// buttons. The pictures equal the golden ones in tests/data/golden (SUNFABLE_UPDATE_GOLDEN=1 and
// this test rewrite them).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "interpreter/flow/proc_state.h"
#include "interpreter/saves/save_state_block.h"
#include "platform/headless/headless.h"
#include "platform/png_file.h"
#include "shell/whole_run.h"
#include "support/game_folder.h"
#include "support/golden_picture.h"
#include "support/image_writers.h"
#include "support/scene_source.h"
#include "text/sel_btn.h"

namespace sf {
namespace {

constexpr int kW = 640, kH = 480;

// The screen behind the windows: a gradient, so that a window's fill and a hidden window show.
std::vector<std::uint32_t> BackgroundPixels() {
  std::vector<std::uint32_t> pixels;
  pixels.reserve(static_cast<size_t>(kW) * kH);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      pixels.push_back(0xFF000000u | static_cast<std::uint32_t>(x * 255 / (kW - 1)) << 16 |
                       static_cast<std::uint32_t>(y * 255 / (kH - 1)) << 8 | 0x60u);
    }
  }
  return pixels;
}

// A 112 x 64 frame of the twelve-part layout: an 8-pixel border, dark between two pale lines,
// its corners rounded off by the top left pixel's colour, which the frame's cutting makes
// transparent.
std::vector<uint8_t> FrameImage() {
  constexpr std::uint32_t kKey = 0xFFFF00FFu, kPale = 0xFFD8E4F0u, kDark = 0xFF283048u;
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 112; ++x) {
      const int dx = std::min(x, 111 - x), dy = std::min(y, 63 - y);
      const int edge = std::min(dx, dy);
      pixels.push_back(dx + dy < 3 ? kKey : edge < 2 || edge == 5 ? kPale : kDark);
    }
  }
  return test::G00Type0File(112, 64, pixels);
}

// Window 0 at the bottom, framed by frame set 0, filled with a translucent blue inside and
// opened by a 300 ms fade; the background shown by the BG command's "#SEL.000" at once.
void WriteGame(test::GameFolder& game, const char* source) {
  game.WriteGameexe({"#CAPTION=\"WINDOWS\"",
                     "#SEEN_START=1",
                     "#SCREENSIZE_MOD=0",
                     "#INIT_SCREENMODE=1",
                     "#INIT_FONT_TYPE=0",
                     "#WINDOW.000.MOJI_SIZE=24",
                     "#WINDOW.000.MOJI_REP=0,8",
                     "#WINDOW.000.MOJI_CNT=20,3",
                     "#WINDOW.000.MOJI_POS=16,16,16,16",
                     "#WINDOW.000.POS=0:40,330",
                     "#WINDOW.000.MOJI_SHADOW=1",
                     "#WINDOW.000.WAKU_SETNO=0",
                     "#WINDOW.000.ATTR_MOD=1",
                     "#WINDOW.000.ATTR=16,32,96,200,1",
                     "#WINDOW.000.OPEN_ANM_MOD=1",
                     "#WINDOW.000.OPEN_ANM_TIME=300",
                     "#DEFAULT_SEL_WINDOW=0",
                     "#WAKU.000.TYPE=0",
                     "#WAKU.000.000.NAME=\"frame\"",
                     "#SEL.000=0,0,639,479,0,0,0,50,0,0,0,0,0,0,255,0"});
  game.AddFile("g00/frame.g00", FrameImage());
  game.AddFile("g00/bg.g00", test::G00Type0File(kW, kH, BackgroundPixels()));
  const test::SceneSourceResult scene = test::CompileSceneSource(source);
  ASSERT_EQ(scene.error, "") << "line " << scene.errorLine;
  game.AddFile("Seen.txt", scene.pack);
}

struct AtShutdown {
  int procState = -1;
  int choice = -99;    // A[3]
  int selBtnSet = -2;  // the live button record's set
} seen;

void NoteShutdown() {
  seen.procState = CurrentProcState();
  seen.choice = LiveStateBlock.localVars.intBanks[0][3];
  seen.selBtnSet = SelBtnLive.set;
}

// Runs the game for polls polls with the input script and keeps the pictures shown at the listed
// polls.
void RunGame(test::GameFolder& game, const std::string& script, const std::vector<int>& captures,
             int polls) {
  seen = {};
  test::RunScriptedGame(game, script, captures, polls, NoteShutdown);
}

platform::PngPicture Captured(const test::GameFolder& game, int poll) {
  platform::PngPicture picture;
  EXPECT_TRUE(
      platform::ReadPngFile(platform::headless::CapturePath(game.PathOf("frames"), poll), &picture))
      << "poll " << poll;
  return picture;
}

::testing::AssertionResult MatchesGolden(const std::string& name,
                                         const platform::PngPicture& picture) {
  return test::MatchesGoldenPicture(name,
                                    reinterpret_cast<const std::uint32_t*>(picture.pixels.data()),
                                    picture.width, picture.height);
}

// The colour bytes of a picture, without the alpha the presented frame leaves undefined.
std::vector<std::uint32_t> Colours(const platform::PngPicture& picture) {
  std::vector<std::uint32_t> colours(picture.pixels.size() / 4);
  std::memcpy(colours.data(), picture.pixels.data(), colours.size() * 4);
  for (std::uint32_t& colour : colours) colour &= 0xFFFFFFu;
  return colours;
}

constexpr char kHelloScene[] = R"(
scene 1
  cmd 1:33:73 "bg" 0
  text "こんにちは"
  pause
)";

TEST(MsgWinRun, TheOpenedWindowShowsItsTextAndASpaceReleasePutsTheWindowsAway) {
  test::GameFolder game;
  WriteGame(game, kHelloScene);
  constexpr int kShown = 150, kHidden = 170, kBack = 190;
  RunGame(game, "160 keydown 0x20\n163 keyup 0x20\n180 keydown 0x20\n183 keyup 0x20\n",
          {kShown, kHidden, kBack}, 200);
  // The Space taps only put the windows away and back: the scene still waits in its page.
  EXPECT_EQ(seen.procState, kProcMsgKeyWait);

  const platform::PngPicture shown = Captured(game, kShown);
  EXPECT_TRUE(MatchesGolden("msgwin_run_hello", shown));
  std::vector<std::uint32_t> background = BackgroundPixels();
  for (std::uint32_t& colour : background) colour &= 0xFFFFFFu;
  EXPECT_TRUE(Colours(Captured(game, kHidden)) == background) << "a window is still drawn";
  EXPECT_TRUE(Colours(Captured(game, kBack)) == Colours(shown)) << "the windows came back changed";
}

// Configured values at the ends of an int: the game starts, the page goes out whole and the
// background's transition runs.
TEST(MsgWinRun, ExtremeConfiguredValuesStillShowTheTextAndRunTheTransition) {
  const char* cases[] = {
      "#WINDOW.000.MOJI_REP=2147483647,-2147483648",
      "#WINDOW.000.MOJI_POS=2147483647,2147483647,-2147483648,2147483647",
      "#WINDOW.000.MOJI_SIZE=2147483647\r\n#WINDOW.000.MOJI_CNT=2147483647,2147483647",
      "#WINDOW.000.MOJI_SIZE=-2147483648\r\n#WINDOW.000.MOJI_CNT=-2147483648,0",
      "#SEL.000=-1000000000,-1000000000,1000000000,1000000000,1000000000,-1000000000,0,50,0,0,0,"
      "0,0,0,255,0",
      "#SELR.000=-2147483648,0,2147483647,2147483647,-1000000000,1000000000,0,50,0,0,0,0,0,0,"
      "255,0",
  };
  for (const char* keys : cases) {
    SCOPED_TRACE(keys);
    test::GameFolder game;
    WriteGame(game, kHelloScene);
    std::ifstream in(game.PathOf("Gameexe.ini"), std::ios::binary);
    std::string gameexe((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    game.AddFile("Gameexe.ini", gameexe + keys + "\r\n");
    RunGame(game, "", {}, 150);
    EXPECT_EQ(seen.procState, kProcMsgKeyWait);
  }
}

constexpr char kChoiceScene[] = R"(
scene 1
  cmd 1:33:73 "bg" 0
  set A[3] = -99
  choice A[3]
    "やまへ"
    "うみへ"
    "まちへ"
  end
  keywait
)";

TEST(MsgWinRun, AClickOnTheSecondItemOfAChoiceAnswersOne) {
  test::GameFolder game;
  WriteGame(game, kChoiceScene);
  constexpr int kHover = 160;
  RunGame(game, "150 move 120 400\n170 click left 120 400\n", {kHover}, 200);
  EXPECT_EQ(seen.choice, 1);
  EXPECT_EQ(seen.procState, kProcDontJumpTimeWaitKey);
  EXPECT_TRUE(MatchesGolden("sel_run_hover_second", Captured(game, kHover)));
}

// Two buttons of 200 x 48 centred across the screen, a pattern of the picture per state; their
// captions centred in the cell, and yellow (entry 1) while hovered.
void WriteButtonGame(test::GameFolder& game, const char* source,
                     std::string_view openAnm = "#SELBTN.000.OPEN_ANM=0,500",
                     std::string_view selectAnm = "#SELBTN.000.SELECT_ANM=0,500") {
  game.WriteGameexe(
      {"#CAPTION=\"BUTTONS\"", "#SEEN_START=1", "#SCREENSIZE_MOD=0", "#INIT_SCREENMODE=1",
       "#INIT_FONT_TYPE=0", "#COLOR_TABLE.001=255,255,0", "#SELBTN.000.NAME=\"btn\"",
       "#SELBTN.000.BASEPOS=0,150", "#SELBTN.000.REPPOS=0,60", "#SELBTN.000.CENTERING=1,0",
       "#SELBTN.000.MOJIPOSREP=0,12", "#SELBTN.000.MOJIPOSMOD=1", "#SELBTN.000.MOJISELECTCOL=1",
       "#SELBTN.000.SELECT=1,0,0,255,0", "#SELBTN.000.PUSH=2,0,2,255,0", openAnm, selectAnm});
  const std::uint32_t patterns[4] = {0xFF203060u, 0xFF3050A0u, 0xFF102040u, 0xFF404040u};
  std::vector<test::ChipChunkSpec> cells;
  for (std::uint32_t colour : patterns) {
    test::ChipChunkSpec cell;
    cell.width = 200;
    cell.height = 48;
    cell.alphaFlag = 1;
    cell.pixels.assign(200 * 48, colour);
    cells.push_back(cell);
  }
  game.AddFile("g00/btn.g00", test::G00CellsFile(cells));
  const test::SceneSourceResult scene = test::CompileSceneSource(source);
  ASSERT_EQ(scene.error, "") << "line " << scene.errorLine;
  game.AddFile("Seen.txt", scene.pack);
}

constexpr char kButtonScene[] = R"(
scene 1
  set A[3] = -99
  choice A[3] button 0
    "やまへ"
    "うみへ"
  end
  keywait
)";

TEST(MsgWinRun, AClickOnTheSecondButtonAnswersOneAndTheButtonsGo) {
  test::GameFolder game;
  WriteButtonGame(game, kButtonScene);
  constexpr int kHover = 160, kGone = 190;
  RunGame(game, "150 move 320 170\n170 click left 320 230\n", {kHover, kGone}, 200);
  EXPECT_EQ(seen.choice, 1);
  EXPECT_EQ(seen.procState, kProcDontJumpTimeWaitKey);
  EXPECT_EQ(seen.selBtnSet, -1) << "the closed buttons' record was not freed";
  EXPECT_TRUE(MatchesGolden("selbtn_run_hover_first", Captured(game, kHover)));
  for (std::uint32_t colour : Colours(Captured(game, kGone))) {
    ASSERT_EQ(colour, 0u) << "a button is still drawn";
  }
}

// The buttons slide in from above over 400 ms, the last first; with SELECT_ANM 1 the button not
// chosen fades out over 300 ms while the chosen one keeps its hovered look, and only then does the
// choice end and the buttons close.
TEST(MsgWinRun, ButtonsSlideInAndTheOtherFadesBeforeTheChoiceEnds) {
  test::GameFolder game;
  WriteButtonGame(game, kButtonScene, "#SELBTN.000.OPEN_ANM=2,400", "#SELBTN.000.SELECT_ANM=1,300");
  constexpr int kSliding = 12, kClosed = 172;
  const std::vector<int> fading = {156, 160, 164, 168};
  std::vector<int> captures = {kSliding, kClosed};
  captures.insert(captures.end(), fading.begin(), fading.end());
  RunGame(game, "150 move 320 230\n152 click left 320 230\n", captures, 200);
  EXPECT_EQ(seen.choice, 1);
  EXPECT_EQ(seen.selBtnSet, -1);
  EXPECT_TRUE(MatchesGolden("selbtn_run_slide_open", Captured(game, kSliding)));
  // The blue of a pixel inside the first button, and inside the chosen one.
  const auto blue = [&game](int poll, int y) {
    return Colours(Captured(game, poll))[static_cast<size_t>(y) * kW + 225] & 0xFFu;
  };
  std::uint32_t last = 96;  // the first button's normal pattern
  for (int poll : fading) {
    SCOPED_TRACE(poll);
    EXPECT_LT(blue(poll, 155), last);
    EXPECT_GT(blue(poll, 155), 0u);
    EXPECT_EQ(blue(poll, 215), 160u);  // the hovered pattern
    last = blue(poll, 155);
  }
  for (std::uint32_t colour : Colours(Captured(game, kClosed))) ASSERT_EQ(colour, 0u);
}

// The windows that an EX call's return closes vanish at once while the skip key is held: no frame
// shows them part way through their fade. Shift, held too, keeps the clocks at their speed, so
// that a fade would last frames.
TEST(MsgWinRun, AnExCallClosesTheWindowsAtOnceWhileTheSkipKeyIsHeld) {
  test::GameFolder game;
  WriteGame(game, R"(
scene 1
  cmd 1:33:73 "bg" 0
  cmd 0:4:100 1
  text "こんにちは"
  wait 5000
  # The return, with the windows' fade.
  cmd 0:4:101 1 0
  keywait
)");
  constexpr int kShown = 31, kFirst = 32, kLast = 60;
  std::vector<int> captures = {kShown};
  for (int poll = kFirst; poll <= kLast; ++poll) captures.push_back(poll);
  RunGame(game, "32 keydown 0x10\n32 keydown 0x11\n65 keyup 0x11\n65 keyup 0x10\n", captures, 80);
  // Inside the window, below its text.
  constexpr std::size_t kInside = 430 * kW + 320;
  const std::uint32_t window = Colours(Captured(game, kShown))[kInside];
  const std::uint32_t background = BackgroundPixels()[kInside] & 0xFFFFFFu;
  ASSERT_NE(window, background);
  for (int poll = kFirst; poll <= kLast; ++poll) {
    const std::uint32_t colour = Colours(Captured(game, poll))[kInside];
    EXPECT_TRUE(colour == window || colour == background) << "poll " << poll;
  }
  EXPECT_EQ(Colours(Captured(game, kLast))[kInside], background) << "the window did not close";
}

}  // namespace
}  // namespace sf
