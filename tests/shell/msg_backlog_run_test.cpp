// Whole headless runs of a small game that prints three pages and is then read back in the
// backlog: the wheel pages back and forth through the earlier pages in the window, the cancel key
// brings the live page back; and the backlog window drawn over a page read back. The pictures
// are compared with those the live pages showed, and with a golden one in tests/data/golden.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "interpreter/flow/proc_state.h"
#include "platform/headless/headless.h"
#include "platform/png_file.h"
#include "shell/whole_run.h"
#include "support/game_folder.h"
#include "support/golden_picture.h"
#include "support/image_writers.h"
#include "support/scene_source.h"
#include "support/sound_writers.h"
#include "text/fs_msg_backlog.h"
#include "text/koe_replay_icons.h"
#include "text/msg_backlog.h"
#include "text/msg_windows.h"

namespace sf {
namespace {

constexpr int kW = 640, kH = 480;

constexpr char kThreePages[] = R"(
scene 1
  text "いちまいめ"
  pause
  text "にまいめ"
  pause
  text "さんまいめ"
  pause
)";

// The backlog window: 8 cells of 96 x 48 stacked: a blue body, a grey shadow, and the buttons
// (older normal, newer normal, hovered, disabled) as 32 x 32 squares on transparent cells.
std::vector<uint8_t> BacklogWindowImage() {
  constexpr std::uint32_t kPalette[] = {0x00000000u, 0xFF3050A0u, 0xFF606060u,
                                        0xFFC0C0C0u, 0xFFFFE080u, 0xFF707070u};
  constexpr std::uint8_t kCellColour[8] = {1, 2, 3, 3, 4, 4, 5, 5};
  std::vector<std::uint8_t> indices;
  for (int y = 0; y < 8 * 48; ++y) {
    const int cell = y / 48;
    for (int x = 0; x < 96; ++x) {
      const bool square = y % 48 < 32 && x < 32;
      indices.push_back(cell < 2 || square ? kCellColour[cell] : 0);
    }
  }
  return test::G00Type1File(96, 8 * 48, kPalette, indices);
}

// Saves slot 3 at its start, prints three pages and then loads the save, once: the global G[0]
// tells the loaded game to wait for a key.
constexpr char kPagesThenLoad[] = R"(
scene 1
  cmd 1:4:3104:1 3
  if G[0] == 1 goto loaded
  text "いちまいめ"
  pause
  text "にまいめ"
  pause
  text "さんまいめ"
  set G[0] = 1
  cmd 1:4:3108:1 3
  label loaded
  keywait
)";

// Window 0 at the bottom, unframed, with the backlog's text colours those of the live text.
constexpr const char* kCommonKeys[] = {"#CAPTION=\"BACKLOG\"",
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
                                       "#WINDOW.000.MSGBK_MOJI_COLOR=0,255",
                                       "#WINDOW.000.ATTR_MOD=1",
                                       "#WINDOW.000.ATTR=16,32,96,200,1"};
// The common keys and then the test's own.
void WriteKeys(test::GameFolder& game, const std::vector<std::string_view>& own = {}) {
  std::vector<std::string_view> keys(std::begin(kCommonKeys), std::end(kCommonKeys));
  keys.insert(keys.end(), own.begin(), own.end());
  game.WriteGameexe(keys);
}

void WriteGame(test::GameFolder& game, bool backlogWindow, const char* source = kThreePages) {
  if (backlogWindow) {
    WriteKeys(game, {"#MSGBK_WINDOW.NAME=\"bkwin\"", "#MSGBK_WINDOW.POS=500,40",
                     "#MSGBK_WINDOW.SIZE=96,48", "#MSGBK_WINDOW.KAGE_POS=4,4",
                     "#MSGBK_WINDOW.LEFT_POS=8,8", "#MSGBK_WINDOW.RIGHT_POS=56,8"});
    game.AddFile("g00/bkwin.g00", BacklogWindowImage());
  } else {
    WriteKeys(game);
  }
  const test::SceneSourceResult scene = test::CompileSceneSource(source);
  ASSERT_EQ(scene.error, "") << "line " << scene.errorLine;
  game.AddFile("Seen.txt", scene.pack);
}

struct AtShutdown {
  int procState = -1;
  int entries = -1;
  int fsEntries = -1;
  int fsSize = -1;
} seen;

void NoteShutdown() {
  seen.procState = CurrentProcState();
  seen.entries = MsgBkCounts.entries;
  seen.fsEntries = MsgBkCounts.fsEntries;
  seen.fsSize = FsMsgBkView.size;
}

void RunGame(test::GameFolder& game, const std::string& script, const std::vector<int>& captures,
             int polls) {
  seen = {};
  test::RunScriptedGame(game, script, captures, polls, NoteShutdown);
}

// The colour bytes of a picture shown at a poll, without the alpha the frame leaves undefined.
std::vector<std::uint32_t> Colours(const test::GameFolder& game, int poll) {
  platform::PngPicture picture;
  EXPECT_TRUE(
      platform::ReadPngFile(platform::headless::CapturePath(game.PathOf("frames"), poll), &picture))
      << "poll " << poll;
  std::vector<std::uint32_t> colours(picture.pixels.size() / 4);
  std::memcpy(colours.data(), picture.pixels.data(), colours.size() * 4);
  for (std::uint32_t& colour : colours) colour &= 0xFFFFFFu;
  return colours;
}

// Where the window's text has ink: the pixels of the window's inside that differ from its fill
// (the backlog lights the fill up, so only the text is compared).
std::vector<bool> Ink(const test::GameFolder& game, int poll) {
  const std::vector<std::uint32_t> colours = Colours(game, poll);
  std::vector<bool> ink;
  if (colours.size() != static_cast<size_t>(kW) * kH) return ink;
  const std::uint32_t fill = colours[335 * kW + 45];
  for (int y = 332; y < 448; ++y) {
    for (int x = 42; x < 586; ++x) ink.push_back(colours[y * kW + x] != fill);
  }
  return ink;
}

// Three pages: clicks at polls 150 and 250; the third page waits from 300 on.
constexpr int kPage1 = 140, kPage2 = 240, kPage3 = 340;
constexpr char kPages[] = "150 click left 320 240\n250 click left 320 240\n";

TEST(MsgBkRun, TheWheelPagesThroughTheEarlierPagesAndTheCancelKeyReturns) {
  test::GameFolder game;
  WriteGame(game, false);
  constexpr int kBack1 = 380, kBack2 = 420, kForward = 460, kClosed = 500;
  RunGame(game,
          std::string(kPages) + "360 wheel 120\n400 wheel 120\n440 wheel -120\n480 key 0x1B\n",
          {kPage1, kPage2, kPage3, kBack1, kBack2, kForward, kClosed}, 520);
  EXPECT_EQ(seen.procState, kProcMsgKeyWait);
  EXPECT_EQ(seen.entries, 2);
  const std::vector<bool> page1 = Ink(game, kPage1);
  const std::vector<bool> page2 = Ink(game, kPage2);
  const std::vector<bool> page3 = Ink(game, kPage3);
  ASSERT_FALSE(page1 == page2);
  ASSERT_FALSE(page2 == page3);
  EXPECT_TRUE(Ink(game, kBack1) == page2) << "the second page is not shown";
  EXPECT_TRUE(Ink(game, kBack2) == page1) << "the first page is not shown";
  EXPECT_TRUE(Ink(game, kForward) == page2) << "the wheel down did not come back";
  EXPECT_TRUE(Colours(game, kClosed) == Colours(game, kPage3)) << "the live page did not come back";
}

TEST(MsgBkRun, TheBacklogWindowShowsOverAPageReadBack) {
  test::GameFolder game;
  WriteGame(game, true);
  constexpr int kBack1 = 380;
  RunGame(game, std::string(kPages) + "360 wheel 120\n", {kBack1}, 400);
  platform::PngPicture picture;
  ASSERT_TRUE(platform::ReadPngFile(platform::headless::CapturePath(game.PathOf("frames"), kBack1),
                                    &picture));
  EXPECT_TRUE(test::MatchesGoldenPicture(
      "msgbk_window_run", reinterpret_cast<const std::uint32_t*>(picture.pixels.data()),
      picture.width, picture.height));
}

// The pointer resting on the backlog window's older button, no button held, gives it its hover
// look.
TEST(MsgBkRun, TheBacklogWindowsButtonLightsUnderThePointer) {
  test::GameFolder game;
  WriteGame(game, true);
  constexpr int kBefore = 375, kOver = 390, kOff = 410;
  RunGame(game, std::string(kPages) + "360 wheel 120\n380 move 518 58\n400 move 300 200\n",
          {kBefore, kOver, kOff}, 420);
  EXPECT_EQ(seen.procState, kProcMessWindMsgBk);
  // The older button's middle: normal, then lit, then normal again.
  constexpr std::size_t kButton = 58 * kW + 518;
  EXPECT_EQ(Colours(game, kBefore)[kButton], 0xC0C0C0u);
  EXPECT_EQ(Colours(game, kOver)[kButton], 0xFFE080u);
  EXPECT_EQ(Colours(game, kOff)[kButton], 0xC0C0C0u);
}

// Pages 1 and 2 in window 0, page 3 in window 1 at the top: the backlog opened and closed
// brings window 1 back with its frame and text.
TEST(MsgBkRun, ClosingTheBacklogBringsBackTheWindowThePageIsIn) {
  test::GameFolder game;
  WriteKeys(game,
            {"#WINDOW.001.MOJI_SIZE=24", "#WINDOW.001.MOJI_REP=0,8", "#WINDOW.001.MOJI_CNT=20,3",
             "#WINDOW.001.MOJI_POS=16,16,16,16", "#WINDOW.001.POS=0:40,20",
             "#WINDOW.001.ATTR_MOD=1", "#WINDOW.001.ATTR=96,32,16,200,1"});
  std::string source = kThreePages;
  source.replace(source.find("  text \"さんまいめ\""), 0, "  cmd 0:3:102 1\n");
  const test::SceneSourceResult scene = test::CompileSceneSource(source);
  ASSERT_EQ(scene.error, "") << "line " << scene.errorLine;
  game.AddFile("Seen.txt", scene.pack);
  constexpr int kBack = 380, kClosed = 420;
  RunGame(game, std::string(kPages) + "360 wheel 120\n400 key 0x1B\n", {kPage3, kBack, kClosed},
          440);
  EXPECT_EQ(seen.procState, kProcMsgKeyWait);
  EXPECT_FALSE(Colours(game, kBack) == Colours(game, kPage3)) << "the backlog did not open";
  EXPECT_TRUE(Colours(game, kClosed) == Colours(game, kPage3)) << "window 1 did not come back";
}

TEST(MsgBkRun, ALoadEmptiesTheBacklog) {
  test::GameFolder game;
  WriteGame(game, false, kPagesThenLoad);
  RunGame(game, kPages, {}, 700);
  EXPECT_EQ(seen.procState, kProcDontJumpTimeWaitKey);
  EXPECT_EQ(seen.entries, 0);
  // Without the load the two pages stay.
  test::GameFolder kept;
  std::string source = kPagesThenLoad;
  source.erase(source.find("  cmd 1:4:3108:1 3\n"), std::strlen("  cmd 1:4:3108:1 3\n"));
  WriteGame(kept, false, source.c_str());
  RunGame(kept, kPages, {}, 700);
  EXPECT_EQ(seen.entries, 2);
}

// After the load the windows' pages reach the backlog again: the fourth page is kept when the
// fifth begins.
TEST(MsgBkRun, PagesAfterALoadAreKept) {
  test::GameFolder game;
  std::string source = kPagesThenLoad;
  source.replace(source.find("  label loaded\n"), std::strlen("  label loaded\n"),
                 "  label loaded\n  text \"よんまいめ\"\n  pause\n  text \"ごまいめ\"\n");
  WriteGame(game, false, source.c_str());
  RunGame(game, std::string(kPages) + "550 click left 320 240\n", {}, 700);
  EXPECT_EQ(seen.procState, kProcDontJumpTimeWaitKey);
  EXPECT_EQ(seen.entries, 1);
}

// With "#WINDOW_MSGBK_BACKUP=2" the wheel opens the full-screen backlog over the whole screen,
// the wheel scrolls it and the cancel key closes it with the windows shown again at once.
TEST(MsgBkRun, TheFullScreenBacklogOpensScrollsAndCloses) {
  test::GameFolder game;
  WriteKeys(game, {"#WINDOW_MSGBK_BACKUP=2"});
  const test::SceneSourceResult scene = test::CompileSceneSource(kThreePages);
  ASSERT_EQ(scene.error, "") << "line " << scene.errorLine;
  game.AddFile("Seen.txt", scene.pack);
  constexpr int kOpened = 380, kScrolled = 420, kClosed = 460;
  RunGame(game, std::string(kPages) + "360 wheel 120\n400 wheel 120\n440 key 0x1B\n",
          {kPage3, kOpened, kScrolled, kClosed}, 480);
  EXPECT_EQ(seen.procState, kProcMsgKeyWait);
  EXPECT_EQ(seen.fsEntries, 3);  // each page is committed at its page end
  EXPECT_EQ(seen.entries, 0);
  const std::vector<std::uint32_t> page3 = Colours(game, kPage3);
  const std::vector<std::uint32_t> opened = Colours(game, kOpened);
  const std::vector<std::uint32_t> scrolled = Colours(game, kScrolled);
  EXPECT_FALSE(opened == page3) << "the full-screen backlog did not open";
  EXPECT_FALSE(scrolled == opened) << "the wheel did not scroll it";
  EXPECT_TRUE(Colours(game, kClosed) == page3) << "the windows did not come back at once";
}

// The full-screen backlog of three long pages, taller than half the screen: a drag moves the text
// and its release throws it on; the larger-text button lays it out again larger and the close
// button brings the windows back at once.
TEST(MsgBkRun, TheFullScreenBacklogIsDraggedThrownEnlargedAndClosedByItsButtons) {
  test::GameFolder game;
  WriteKeys(game,
            {"#WINDOW_MSGBK_BACKUP=2", "#FULLSCREEN_MSGBK.000.ITEM.BTN_CLOSE.FILENAME=\"fsbtn\"",
             "#FULLSCREEN_MSGBK.000.ITEM.BTN_CLOSE.POS=600,10",
             "#FULLSCREEN_MSGBK.000.ITEM.BTN_MOJI_LARGE.FILENAME=\"fsbtn\"",
             "#FULLSCREEN_MSGBK.000.ITEM.BTN_MOJI_LARGE.POS=600,50"});
  game.AddFile("g00/fsbtn.g00",
               test::G00Type0File(16, 16, std::vector<std::uint32_t>(256, 0xFFE0C040u)));
  // Three pages of two lines in the window, four in the backlog.
  constexpr char kLongPages[] = R"(
scene 1
  text "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろ"
  pause
  text "いいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろ"
  pause
  text "ういうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろ"
  pause
)";
  const test::SceneSourceResult scene = test::CompileSceneSource(kLongPages);
  ASSERT_EQ(scene.error, "") << "line " << scene.errorLine;
  game.AddFile("Seen.txt", scene.pack);
  constexpr int kOpened = 375, kDragged = 386, kThrown = 440, kLarger = 470, kClosed = 500;
  RunGame(
      game,
      std::string(kPages) +
          "360 wheel 120\n"
          "380 down left 320 300\n" +
          [] {
            std::string moves;
            for (int poll = 381; poll <= 385; ++poll) {
              moves += std::to_string(poll) + " move 320 " +
                       std::to_string(300 - 6 * (poll - 380)) + "\n";
            }
            return moves;
          }() +
          "386 up left 320 270\n"
          "450 click left 604 54\n"
          "480 click left 604 14\n",
      {kPage3, kOpened, kDragged, kThrown, kLarger, kClosed}, 520);
  EXPECT_EQ(seen.procState, kProcMsgKeyWait);
  EXPECT_EQ(seen.fsSize, 22);  // from the initial 20
  const std::vector<std::uint32_t> page3 = Colours(game, kPage3);
  const std::vector<std::uint32_t> opened = Colours(game, kOpened);
  const std::vector<std::uint32_t> dragged = Colours(game, kDragged);
  const std::vector<std::uint32_t> thrown = Colours(game, kThrown);
  EXPECT_FALSE(opened == page3) << "the full-screen backlog did not open";
  EXPECT_FALSE(dragged == opened) << "the drag did not move the text";
  EXPECT_FALSE(thrown == dragged) << "the release did not throw the text on";
  EXPECT_FALSE(Colours(game, kLarger) == thrown) << "the larger-text button changed nothing";
  EXPECT_TRUE(Colours(game, kClosed) == page3) << "the windows did not come back at once";
}

// A voiced page read back in the backlog window carries the voice replay icon beside its first
// character, and a click on the icon speaks the voice again.
constexpr int kVoice = 100005;  // archive Z0001, entry 5 (the default layout)
constexpr int kVoiceLevel = 24000;
constexpr char kVoicedPages[] = R"(
scene 1
  cmd 1:23:0 100005
  text "こえのあるぎょう"
  pause
  text "にまいめ"
  pause
)";

struct VoiceAtShutdown {
  int icons = 0;
  int iconX = 0, iconY = 0;
  test::MixedSound sound;
} voiced;

void NoteVoiceAtShutdown() {
  voiced.icons = KoeReplayIcons.count;
  if (voiced.icons > 0) {
    int pair = 0;
    KoeReplayIconPos(KoeReplayIcons.entries[0], &voiced.iconX, &voiced.iconY, &pair);
  }
  voiced.sound = test::TakeMixedSound();
}

// The spans of 50 ms in which the voice is heard.
std::vector<bool> VoiceHeard(const test::MixedSound& sound) {
  std::vector<bool> heard;
  for (int peak : sound.Peaks(50)) heard.push_back(peak > kVoiceLevel / 2);
  return heard;
}
int VoiceStarts(const std::vector<bool>& heard) {
  int starts = 0;
  for (std::size_t i = 0; i < heard.size(); ++i) starts += heard[i] && (i == 0 || !heard[i - 1]);
  return starts;
}

constexpr int kIconSize = 24;

// The voiced pages (or the given scene) with their voice and icon; the keys after the common
// ones.
void WriteVoicedGame(test::GameFolder& game, const std::vector<std::string_view>& keys,
                     const char* source = kVoicedPages) {
  WriteKeys(game, keys);
  game.AddFile("g00/koeicon.g00",
               test::G00Type0File(kIconSize, kIconSize,
                                  std::vector<std::uint32_t>(kIconSize * kIconSize, 0xFFE0C020u)));
  std::vector<std::int16_t> decoded;
  const std::vector<std::int16_t> tone = test::TestTone(22050 / 2, 1, 22050, kVoiceLevel);
  game.AddFile("KOE/Z0001.koe", test::BuildKoeArchive(
                                    {{kVoice % 100, test::EncodeKoeBlocks(tone, decoded)}}, 22050));
  const test::SceneSourceResult scene = test::CompileSceneSource(source);
  ASSERT_EQ(scene.error, "") << "line " << scene.errorLine;
  game.AddFile("Seen.txt", scene.pack);
}

// The second page, then the backlog.
constexpr char kToBacklog[] = "400 click left 320 240\n420 wheel 120\n";

TEST(MsgBkRun, AVoicedPageReadBackShowsItsReplayIconAndReplaysTheVoice) {
  test::GameFolder game;
  WriteVoicedGame(game, {"#KOEREPLAYICON.NAME=\"koeicon\"", "#KOEREPLAYICON.REPPOS=-26,0"});

  // The first page comes back with its icon.
  constexpr int kBacklog = 440;
  const std::string toBacklog = kToBacklog;
  voiced = {};
  test::RunScriptedGame(game, toBacklog, {kBacklog}, 460, NoteVoiceAtShutdown);
  ASSERT_EQ(voiced.icons, 1) << "the page read back has no voice replay icon";
  const std::vector<std::uint32_t> shown = Colours(game, kBacklog);
  const int centreX = voiced.iconX + kIconSize / 2, centreY = voiced.iconY + kIconSize / 2;
  ASSERT_TRUE(centreX >= 0 && centreX < kW && centreY >= 0 && centreY < kH);
  EXPECT_EQ(shown[static_cast<std::size_t>(centreY) * kW + centreX], 0xE0C020u)
      << "the icon is not drawn";
  EXPECT_EQ(VoiceStarts(VoiceHeard(voiced.sound)), 1);

  // A click on the icon speaks the voice once more.
  const std::string click =
      "600 click left " + std::to_string(centreX) + " " + std::to_string(centreY) + "\n";
  voiced = {};
  test::RunScriptedGame(game, toBacklog + click, {}, 1000, NoteVoiceAtShutdown);
  EXPECT_EQ(VoiceStarts(VoiceHeard(voiced.sound)), 2) << "the voice was not replayed";
}

// The backlog's replay icon follows the voice the line is spoken with: a load at a voiced line
// speaks it again and its page keeps the icon; a voice forgotten or stopped before the next text
// leaves that text without one. Each scene reaches its page "こえ" and the page after it, and the
// backlog then shows "こえ".
TEST(MsgBkRun, TheReplayIconFollowsTheVoiceTheLineIsSpokenWith) {
  constexpr char kVoice[] = "  cmd 1:23:0 100005\n";
  constexpr char kText[] = "  text \"こえ\"\n";
  // Saves at the line just printed and loads the save once, after beforeLoad.
  const auto saveThenLoad = [](const char* beforeLoad) {
    return std::string("  cmd 1:4:3104:1 3\n  if G[0] == 1 goto loaded\n  set G[0] = 1\n") +
           beforeLoad + "  cmd 1:4:3108:1 3\n  label loaded\n";
  };
  // The choice takes the window's first page; its decision stops the voice.
  constexpr char kChoice[] = "  choice A[2]\n    \"うみへ\"\n    \"まちへ\"\n  end\n";
  constexpr char kPageAndBacklog[] = "400 click left 320 240\n420 wheel 120\n";
  constexpr char kChooseFirst[] = "150 move 100 358\n153 down left 100 358\n156 up left 100 358\n";
  struct Case {
    const char* what;
    std::string body;  // what comes before the page's key wait
    std::string script;
    int icons;
  } const cases[] = {
      {"a load at the voiced line", std::string(kVoice) + kText + saveThenLoad(""), kPageAndBacklog,
       1},
      {"a voice, then a load", kText + saveThenLoad(kVoice), kPageAndBacklog, 0},
      {"a voice stopped", std::string(kVoice) + "  cmd 1:23:5\n" + kText, kPageAndBacklog, 0},
      {"a voice forgotten", std::string(kVoice) + "  cmd 1:23:101\n" + kText, kPageAndBacklog, 0},
      {"a choice decided", std::string(kVoice) + kChoice + kText,
       std::string(kChooseFirst) + kPageAndBacklog, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::GameFolder game;
    WriteVoicedGame(
        game,
        {"#KOEREPLAYICON.NAME=\"koeicon\"", "#DEFAULT_SEL_WINDOW=0", "#WINDOW.000.SELCOM_USE=1"},
        ("scene 1\n" + c.body + "  pause\n  text \"にまいめ\"\n  pause\n").c_str());
    voiced = {};
    seen = {};
    test::RunScriptedGame(game, c.script, {}, 460, [] {
      NoteShutdown();
      NoteVoiceAtShutdown();
    });
    EXPECT_EQ(seen.procState, kProcMessWindMsgBk);
    EXPECT_EQ(voiced.icons, c.icons);
  }
}

// Backlog keys at the ends of an int: the voiced page read back in a framed window places its
// icon, and the full-screen backlog lays out its column, without overflowing.
TEST(MsgBkRun, BacklogKeysAtTheEndsOfAnIntStillShowThePagesReadBack) {
  const std::vector<std::vector<std::string_view>> cases = {
      {"#WINDOW.000.WAKU_SETNO=0", "#WAKU.000.000.KOEREPLAYICON_POS=2:2147483647,2147483647"},
      {"#WINDOW.000.WAKU_SETNO=0", "#WAKU.000.000.KOEREPLAYICON_POS=1:-2147483648,2147483647"},
      {"#WINDOW_MSGBK_BACKUP=2", "#FULLSCREEN_MSGBK.000.MSG_AREA_WIDTH=-2147483648"},
      {"#WINDOW_MSGBK_BACKUP=2", "#FULLSCREEN_MSGBK.000.MSG_AREA_WIDTH=2147483647",
       "#FULLSCREEN_MSGBK.000.MSG_AREA_X=2147483647"},
      {"#WINDOW_MSGBK_BACKUP=2", "#FULLSCREEN_MSGBK.000.ITEM.BTN_CLOSE.FILENAME=\"fsbtn\"",
       "#FULLSCREEN_MSGBK.000.ITEM.BTN_CLOSE.POS=2147483647,2147483647"},
      {"#WINDOW_MSGBK_BACKUP=2", "#FULLSCREEN_MSGBK.000.ITEM.SLIDER_BASE.FILENAME=\"fsbtn\"",
       "#FULLSCREEN_MSGBK.000.ITEM.SLIDER_BTN.FILENAME=\"fsbtn\"",
       "#FULLSCREEN_MSGBK.000.ITEM.SLIDER_BASE.POS=-2147483648,-2147483648",
       "#FULLSCREEN_MSGBK.000.ITEM.SLIDER_BTN.TOP_POS=-2147483648,2147483647",
       "#FULLSCREEN_MSGBK.000.ITEM.SLIDER_BTN.BOTTOM_POS=2147483647,-2147483648"},
      {"#WINDOW_MSGBK_BACKUP=2", "#FULLSCREEN_MSGBK_INDENT_NAME_MOJI_CNT=2147483647",
       "#FULLSCREEN_MSGBK_RETURN_NAME_MOJI_CNT=2147483647"},
  };
  for (const std::vector<std::string_view>& keys : cases) {
    SCOPED_TRACE(keys.back());
    test::GameFolder game;
    std::vector<std::string_view> all = {"#KOEREPLAYICON.NAME=\"koeicon\""};
    all.insert(all.end(), keys.begin(), keys.end());
    WriteVoicedGame(game, all);
    game.AddFile("g00/fsbtn.g00",
                 test::G00Type0File(16, 16, std::vector<std::uint32_t>(256, 0xFFE0C040u)));
    RunGame(game, kToBacklog, {}, 480);
    EXPECT_TRUE(seen.procState == kProcMessWindMsgBk || seen.procState == kProcFullScreenMsgBk)
        << seen.procState;
  }
}

// A page, then a choice in the same window, which takes the window for its items, then a page
// after the answer.
constexpr char kPageChoicePage[] = R"(
scene 1
  text "いちまいめ"
  pause
  choice A[2]
    "うみへ"
    "まちへ"
  end
  text "にまいめ"
  pause
)";

// Paging back from the page after the answer passes the choice and reaches the page the choice
// replaced, by Page Up and by the wheel alike, and stops there.
TEST(MsgBkRun, PagingBackPassesTheChoiceToThePageBeforeIt) {
  test::GameFolder game;
  WriteKeys(game, {"#DEFAULT_SEL_WINDOW=0", "#WINDOW.000.SELCOM_USE=1"});
  const test::SceneSourceResult scene = test::CompileSceneSource(kPageChoicePage);
  ASSERT_EQ(scene.error, "") << "line " << scene.errorLine;
  game.AddFile("Seen.txt", scene.pack);
  // The first item sits on the window's first line.
  constexpr int kFirst = 140, kAfter = 340, kBack1 = 380, kBack2 = 420, kBack3 = 460;
  RunGame(game,
          "150 click left 320 240\n250 move 100 358\n253 down left 100 358\n"
          "256 up left 100 358\n360 key 0x21\n400 wheel 120\n440 key 0x21\n",
          {kFirst, kAfter, kBack1, kBack2, kBack3}, 480);
  EXPECT_EQ(seen.procState, kProcMessWindMsgBk);
  EXPECT_EQ(seen.entries, 2);  // the first page and the choice's
  const std::vector<bool> first = Ink(game, kFirst);
  const std::vector<bool> choice = Ink(game, kBack1);
  ASSERT_FALSE(first == Ink(game, kAfter));
  EXPECT_FALSE(choice == first) << "the choice's page was not shown first";
  EXPECT_FALSE(choice == Ink(game, kAfter)) << "Page Up did not open the backlog";
  EXPECT_TRUE(Ink(game, kBack2) == first) << "the page before the choice is not shown";
  EXPECT_TRUE(Ink(game, kBack3) == first) << "paging went past the oldest page";
}

// The page, choice and page above, then a second choice and a third page.
constexpr char kSecondChoiceAndPage[] = R"(
  choice A[2]
    "やまへ"
    "かわへ"
  end
  text "さんまいめ"
  pause
)";

// With text in window 0 and each choice in window 63 of its own above it, the choice leaves the
// page beside it where it is: each page before a choice reaches the backlog once, with its choice,
// whether the choice closes the windows or not.
TEST(MsgBkRun, APageBesideAChoiceInItsOwnWindowIsKeptOnce) {
  for (const char* close : {"#SEL_WINDOWCLOSE=0", "#SEL_WINDOWCLOSE=1"}) {
    SCOPED_TRACE(close);
    test::GameFolder game;
    WriteKeys(game,
              {close, "#DEFAULT_SEL_WINDOW=63", "#WINDOW.063.SELCOM_USE=1",
               "#WINDOW.063.MOJI_SIZE=24", "#WINDOW.063.MOJI_REP=0,8", "#WINDOW.063.MOJI_CNT=20,3",
               "#WINDOW.063.MOJI_POS=16,16,16,16", "#WINDOW.063.POS=0:40,20"});
    const test::SceneSourceResult scene =
        test::CompileSceneSource(std::string(kPageChoicePage) + kSecondChoiceAndPage);
    ASSERT_EQ(scene.error, "") << "line " << scene.errorLine;
    game.AddFile("Seen.txt", scene.pack);
    // Each choice's first item sits on window 63's first line.
    RunGame(game,
            "150 click left 320 240\n250 move 100 48\n253 down left 100 48\n256 up left 100 48\n"
            "350 click left 320 240\n450 move 100 48\n453 down left 100 48\n456 up left 100 48\n",
            {}, 560);
    EXPECT_EQ(seen.procState, kProcMsgKeyWait);
    EXPECT_EQ(seen.entries, 2);  // each page before a choice with its choice
  }
}

}  // namespace
}  // namespace sf
