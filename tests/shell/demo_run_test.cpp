// Whole headless runs of the demo game as the build lays it out beside the program, with the scene
// pack compiled from its source and the images and sounds made from its pictures and tunes. A
// player clicks through, taking one answer of the choice in each run: the answer's background is
// shown, the game saved in slot 1 reads back outside the engine, and the load brings the saved
// walk count back and goes on from the save point; at the end the player types a name into the
// text box, which the scene reads and greets, and the button choice slides in; the music loops
// all through. Nothing is
// reported as an error on the way, and the pictures shown at fixed moments equal the golden ones
// in tests/data/golden/demo (SUNFABLE_UPDATE_GOLDEN=1 and this test rewrite them). Shorter runs
// press the panel's mode buttons and turn the wheel into the full-screen backlog.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/debug_log.h"
#include "base/memory.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/vars/global_vars.h"
#include "interpreter/vars/int_var_banks.h"
#include "interpreter/vars/str_var_banks.h"
#include "platform/headless/headless.h"
#include "platform/png_file.h"
#include "platform/text_encoding.h"
#include "shell/whole_run.h"
#include "support/game_folder.h"
#include "support/golden_picture.h"
#include "support/headless_session.h"
#include "support/save_file_reader.h"
#include "support/virtual_clock.h"
#include "text/msg_backlog.h"

namespace sf {
namespace {

// "#SEEN_START" of the demo's Gameexe.ini.
constexpr int kDemoStartScene = 1;
// demo.scene's button choice after the greeting, where the runs end.
constexpr int kButtonChoiceLine = 127;
// "■ＥＲＲ", the start of every error the interpreter reports.
constexpr char kErrorMark[] = "\x81\xa1\x82\x64\x82\x71\x82\x71";

// The player's clicks and the choice, by poll, with the virtual clock's 5 ms a read: the first
// page's key wait, the item picked (pointer on it, pressed, released), the answer's line, the
// line before the load, the line after it, the name typed and its Enter.
std::string script;
constexpr int kPolls = 1400;

// The moments whose pictures are pinned, by poll, each where nothing moves but the key-wait
// cursor's cells or a quake on the virtual clock; "%s" is the answer's name where the picture
// depends on it, and a picture of one answer's run names it.
struct Capture {
  int poll;
  const char* golden;
  const char* onlyFor = nullptr;
};
constexpr Capture kCaptures[] = {
    {38, "demo/dawn_faded_in"},        // the fade over, the window not yet open
    {250, "demo/first_page"},          // both lines printed, the key-wait cursor after them
    {402, "demo/choice_on_%s"},        // the pointer on the answer's item, not yet pressed
    {470, "demo/sea_rocking", "sea"},  // the sea background shaken up, the black band below it
    {590, "demo/answer_%s"},           // the answer's background and its line
    {990, "demo/after_load_%s"},       // the windows emptied by the load, the restored count
    {1150, "demo/name_box_%s"},        // the name typed into the box, the question below it
    {1390, "demo/buttons_%s"},         // the button choice's plates slid in
};
std::string captureDir;

struct AtShutdown {
  int scene = -1;
  int line = -1;
  int procState = -1;
  int walks = -1;   // A[1]
  int answer = -1;  // A[2]
  int loaded = -1;  // G[0]
  std::string subtitle;
  std::string background;
  std::string haikei;  // the background module 1:40 showed last
  std::string name;    // S[0], as the scene read it from the text box
  std::vector<std::string> errors;
  test::MixedSound sound;
} seen;

void ObserveRun(const char* step) {
  if (std::strcmp(step, "CreateFrameBuffer") == 0) {
    test::ScheduleInputScript(script);
    std::vector<int> polls;
    for (const Capture& c : kCaptures) polls.push_back(c.poll);
    platform::headless::SetCapture(captureDir, polls);
  }
  if (std::strcmp(step, "VarBlocks") == 0) {
    MemBlock name;
    ReadStrVar(0, &name, kVarBankS);
    if (name.handle != 0) seen.name = name.As<const char>();
    MemFree(name);
  }
  if (std::strcmp(step, "ReleaseVoiceCaches") != 0) return;
  const InterpContext& ctx = LiveStateBlock.interpContext;
  seen.scene = ctx.scene;
  seen.line = ctx.line;
  seen.procState = CurrentProcState();
  seen.walks = LiveStateBlock.localVars.intBanks[0][1];
  seen.answer = LiveStateBlock.localVars.intBanks[0][2];
  seen.loaded = LiveGlobalVars.bankG[0];
  seen.subtitle = LiveStateBlock.gameSubtitle;
  seen.background = LiveStateBlock.lastBgName;
  seen.haikei = LiveStateBlock.lastHaikeiName;
  seen.sound = test::TakeMixedSound();
  for (int i = 0; i < DebugMsgRing.count; ++i) {
    const DebugMsgEntry& entry = DebugMsgRing.entries[i];
    if (std::strncmp(entry.message.Text(), kErrorMark, sizeof kErrorMark - 1) != 0) continue;
    seen.errors.push_back("line " + std::to_string(entry.line) + ": " + entry.message.Text() +
                          " / " + entry.comment.Text());
  }
}

TEST(DemoRun, EachAnswerShowsItsBackgroundAndTheLoadBringsTheSavedGameBack) {
  struct Case {
    const char* answer;
    int pickY;               // the item's row in the choice window
    const char* background;  // as the BG command keeps it, upper-cased
    const char* haikei;      // the town's is a hik of module 1:40
  };
  const Case cases[] = {{"sea", 375, "BG_SEA", ""}, {"town", 407, "BG_DAWN", "town"}};
  for (int answer = 0; answer < 2; ++answer) {
    const Case& c = cases[answer];
    SCOPED_TRACE(c.answer);
    test::GameFolder game;
    test::CopyDemoGame(game);
    const std::string y = std::to_string(c.pickY);
    script =
        "300 click left 320 400\n"
        "400 move 100 " +
        y + "\n403 down left 100 " + y + "\n406 up left 100 " + y +
        "\n600 click left 320 400\n800 click left 320 400\n1000 click left 320 400\n"
        "1140 type テスト\n1200 key 13\n1300 click left 320 400\n";
    seen = {};
    captureDir = game.PathOf("frames");
    game.AddFolder("frames");
    test::VirtualClock clock;
    clock.StepPerRead(5);
    EXPECT_EQ(test::RunWholeProgram(game, kPolls, ObserveRun, "/DEBUGON"), 0);
    clock.StepPerRead(0);

    EXPECT_EQ(seen.scene, kDemoStartScene);
    EXPECT_EQ(seen.subtitle, "- a morning walk");
    EXPECT_EQ(seen.line, kButtonChoiceLine);
    EXPECT_EQ(seen.procState, kProcSel);
    EXPECT_EQ(seen.answer, answer);
    EXPECT_EQ(seen.background, c.background);
    EXPECT_EQ(seen.haikei, c.haikei);
    // The walk count was 1 at the save and 99 before the load; the load brought 1 back, and the
    // global flag that the load leaves alone sent the game on past the load.
    EXPECT_EQ(seen.walks, 1);
    EXPECT_EQ(seen.loaded, 1);
    EXPECT_EQ(seen.name, platform::Utf8ToSjis("テスト"));
    EXPECT_EQ(seen.errors, std::vector<std::string>{});
    // The music is heard through the whole run, past its 12 seconds and so looping: every two
    // seconds of what was mixed hold a tone (the tune's longest rest is 750 ms).
    const std::vector<int> peaks = seen.sound.Peaks(2000);
    EXPECT_GT(peaks.size(), 7u);
    for (size_t at = 0; at < peaks.size(); ++at) {
      EXPECT_GT(peaks[at], 1000) << "silent from second " << 2 * at;
    }

    for (const Capture& capture : kCaptures) {
      if (capture.onlyFor != nullptr && std::strcmp(capture.onlyFor, c.answer) != 0) continue;
      char name[64];
      std::snprintf(name, sizeof name, capture.golden, c.answer);
      SCOPED_TRACE(name);
      platform::PngPicture picture;
      ASSERT_TRUE(platform::ReadPngFile(platform::headless::CapturePath(captureDir, capture.poll),
                                        &picture));
      EXPECT_TRUE(test::MatchesGoldenPicture(
          name, reinterpret_cast<const std::uint32_t*>(picture.pixels.data()), picture.width,
          picture.height));
    }

    test::SaveFileContents saved;
    ASSERT_EQ(test::ReadSaveFile(game.PathOf("SAVEDATA/save001.sav"), "Sunfable demo", &saved), "");
    EXPECT_EQ(saved.IntVar(0, 1), 1);
    EXPECT_EQ(saved.IntVar(0, 2), answer);
    test::EndWholeRuns();
  }
}

// The panel's read-skip and auto-mode buttons at the first page: each brings its own label in
// under the panel ("SKIP" at the right, "AUTO" left of it), which no page showed before.
TEST(DemoRun, EachModeButtonOfThePanelShowsItsLabel) {
  struct Case {
    const char* mode;
    int buttonX;
    int labelX;  // the label's left edge; the other label lies 58 pixels beside it
    int otherX;
  };
  const Case cases[] = {{"read skip", 582, 584, 526}, {"auto mode", 618, 526, 584}};
  constexpr int kBefore = 290, kShown = 350;
  // The letters' pale yellow, in the label's 56 x 22 under the panel.
  auto letters = [](const platform::PngPicture& picture, int left) {
    int count = 0;
    for (int y = 52; y < 74; ++y) {
      for (int x = left; x < left + 56; ++x) {
        const std::uint8_t* p = &picture.pixels[(static_cast<std::size_t>(y) * 640 + x) * 4];
        count += p[2] > 230 && p[1] > 200 && p[0] > 140 && p[0] < 200;  // B, G, R, A
      }
    }
    return count;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    test::GameFolder game;
    test::CopyDemoGame(game);
    test::RunScriptedGame(game, "300 click left " + std::to_string(c.buttonX) + " 28\n",
                          {kBefore, kShown}, 360, nullptr);
    platform::PngPicture before, shown;
    ASSERT_TRUE(platform::ReadPngFile(
        platform::headless::CapturePath(game.PathOf("frames"), kBefore), &before));
    ASSERT_TRUE(platform::ReadPngFile(
        platform::headless::CapturePath(game.PathOf("frames"), kShown), &shown));
    EXPECT_EQ(letters(before, c.labelX), 0);
    EXPECT_GT(letters(shown, c.labelX), 100) << "no label";
    EXPECT_EQ(letters(shown, c.otherX), 0) << "the other mode's label";
  }
}

struct BacklogSeen {
  int procState = -1;
  int fsEntries = -1;
} backlog;

void NoteBacklog() {
  backlog.procState = CurrentProcState();
  backlog.fsEntries = MsgBkCounts.fsEntries;
}

// Out of debug mode the wheel at the answer's line opens the full-screen backlog over the game,
// holding the pages read so far: Aki's and the answer's (a choice's items are not collected).
TEST(DemoRun, TheWheelOpensTheFullScreenBacklog) {
  test::GameFolder game;
  test::CopyDemoGame(game);
  constexpr int kAnswer = 590, kOpened = 630;
  backlog = {};
  test::RunScriptedGame(game,
                        "300 click left 320 400\n400 move 100 375\n403 down left 100 375\n"
                        "406 up left 100 375\n600 wheel 120\n",
                        {kAnswer, kOpened}, 650, NoteBacklog);
  EXPECT_EQ(backlog.procState, kProcFullScreenMsgBk);
  EXPECT_EQ(backlog.fsEntries, 2);
  platform::PngPicture answer, opened;
  ASSERT_TRUE(platform::ReadPngFile(platform::headless::CapturePath(game.PathOf("frames"), kAnswer),
                                    &answer));
  ASSERT_TRUE(platform::ReadPngFile(platform::headless::CapturePath(game.PathOf("frames"), kOpened),
                                    &opened));
  EXPECT_NE(answer.pixels, opened.pixels) << "nothing opened over the game";
}

}  // namespace
}  // namespace sf
