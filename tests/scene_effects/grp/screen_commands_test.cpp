/*
 * Drives the screen commands of module 30 through the interpreter and checks the global state they
 * leave: the picture stack, integer variables, save point blocks, zoom and window hiding. Some of
 * these act on later module 33 commands, so several tests set a state first and then show a
 * background to see its effect. Many tables run as a sequence in which one step starts from what
 * the step before it left. The fixture resets the command and zoom state around each test because
 * it lives in globals.
 */
#include "scene_effects/grp/screen_commands.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "graphics/grp_stack.h"
#include "graphics/image_banks.h"
#include "graphics/screen_state.h"
#include "graphics/screen_zoom.h"
#include "interpreter/flow/dispatch.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/saves/save_gate.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/vars/int_var_banks.h"
#include "render/render_frame.h"
#include "scene_effects/effects_fixture.h"
#include "scene_effects/grp/grp_commands.h"
#include "support/image_writers.h"
#include "support/scene_builder.h"

namespace sf {
namespace {

constexpr int kW = 24;
constexpr int kH = 16;
constexpr int kModule = 30;

int BankA(int index) {
  int value = 0;
  ReadIntVar(LiveLocalVars(), index, test::kBankA, &value);
  return value;
}

// Builds references to consecutive variables for a command to write its results to; AVars(2, 4)
// names variables 2 to 5, which BankA then reads back.
std::vector<std::string> AVars(int first, int count) {
  std::vector<std::string> vars;
  for (int i = 0; i < count; ++i) vars.push_back(test::Var(test::kBankA, test::Lit(first + i)));
  return vars;
}

// Resets the command and zoom state on both sides of a test, so neither an earlier test nor this
// one leaks a block or a zoom level.
class ScreenCommandsTest : public test::EffectsScreenTest {
 protected:
  void SetUp() override {
    EffectsScreenTest::SetUp();
    folder_.AddFile("G00/bg_a.g00", test::G00Type0File(kW, kH, test::Picture(kW, kH, 40)));
    StartScreen(kW, kH);
    ScreenCommandsReset();
    ScreenZoomReset();
  }
  void TearDown() override {
    ScreenCommandsReset();
    ScreenZoomReset();
    EffectsScreenTest::TearDown();
  }
  static void Screen(int opcode, int overload, const std::vector<int>& values) {
    RunValues(kModule, opcode, overload, values);
  }
  // Counts exact byte matches among the ring's entries, so the headline must be given in the same
  // encoding as the stored message.
  static int CountNotes(const char* headline) {
    int count = 0;
    for (int i = 0; i < DebugMsgRing.count; ++i) {
      if (std::strcmp(DebugMsgRing.entries[i].message.Text(), headline) == 0) ++count;
    }
    return count;
  }
};

// Each step of the scenario's stack changes and the count it leaves; other overloads of 1 and 2
// change nothing.
TEST_F(ScreenCommandsTest, StackOpcodesAppendRemoveCountAndCut) {
  struct Step {
    int opcode, overload;
    std::vector<int> values;
    int count;
  };
  // The order matters, as a count builds on the one before: 1, plus 3 is 4, minus 1 is 3, minus 2
  // is 1. Opcode 4 cuts down to a count but never extends, so asking for 9 with 2 entries leaves
  // 2.
  const Step steps[] = {
      {1, 1, {}, 1},  {1, 0, {3}, 4}, {2, 1, {}, 3},  {2, 0, {2}, 1}, {1, 2, {}, 1},  {2, 3, {}, 1},
      {1, 0, {5}, 6}, {4, 0, {2}, 2}, {4, 0, {9}, 2}, {0, 0, {}, 0},  {1, 0, {0}, 0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE("opcode " + std::to_string(s.opcode) + " overload " + std::to_string(s.overload));
    Screen(s.opcode, s.overload, s.values);
    EXPECT_EQ(GrpStackCount, s.count);
    // An overload without a form is ignored quietly, unlike the unknown opcode 5 below, which
    // raises this flag.
    EXPECT_EQ(UnhandledCommandFlag, 0);
    Screen(3, 0, {});
    EXPECT_EQ(LiveLocalVars().storeRegister, s.count);
  }
  // Mode 0 comes last so that it has a nonzero mode to replace.
  for (int mode : {1, 2, 0}) {
    Screen(20 + mode, 0, {});
    EXPECT_EQ(LiveStateBlock.displayUpdateMode, mode);
  }
  Screen(5, 0, {});
  EXPECT_EQ(UnhandledCommandFlag, 1);
}

// Sizes and pixels of a bank, an empty bank and banks outside 0..32.
TEST_F(ScreenCommandsTest, BankQueriesAnswerZeroOutsideTheBanks) {
  FillBank(3, 6, 5, 70);
  // Pixel (4, 2) of a bank 6 wide is at index 2 * 6 + 4 = 16.
  const std::uint32_t pixel = BankPixels(3)[2 * 6 + 4];
  struct Case {
    int bank;
    std::vector<int> size;
    std::vector<int> rgba;  // of pixel (4, 2)
  };
  const Case cases[] = {
      {3,
       {6, 5},
       {static_cast<int>(pixel >> 16 & 0xFF), static_cast<int>(pixel >> 8 & 0xFF),
        static_cast<int>(pixel & 0xFF), static_cast<int>(pixel >> 24)}},
      {7, {0, 0}, {0, 0, 0, 0}},
      {40, {0, 0}, {0, 0, 0, 0}},
      {-1, {0, 0}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("bank " + std::to_string(c.bank));
    // Filling the variables with -7 shows that the zeros expected for empty and invalid banks were
    // really written.
    for (int i = 0; i < 6; ++i) WriteIntVar(LiveLocalVars(), -7, i, test::kBankA);
    std::vector<std::string> params = {test::Lit(c.bank)};
    for (const std::string& v : AVars(0, 2)) params.push_back(v);
    Run(kModule, 30, 0, params);
    EXPECT_EQ((std::vector<int>{BankA(0), BankA(1)}), c.size);
    params = {test::Lit(4), test::Lit(2), test::Lit(c.bank)};
    for (const std::string& v : AVars(2, 4)) params.push_back(v);
    Run(kModule, 31, 1, params);
    EXPECT_EQ((std::vector<int>{BankA(2), BankA(3), BankA(4), BankA(5)}), c.rgba);
    // Overload 0 leaves the alpha variable alone.
    WriteIntVar(LiveLocalVars(), -7, 5, test::kBankA);
    // Removes the alpha variable, the last parameter, because overload 0 takes only the three
    // colour variables.
    params.pop_back();
    Run(kModule, 31, 0, params);
    EXPECT_EQ(BankA(5), -7);
  }
}

// A capture or a thumbnail refuses save points until the stack is initialised; each block's
// notice comes when it is first set, never twice.
TEST_F(ScreenCommandsTest, CapturesAndThumbnailsBlockSavePointsUntilTheStackIsInitialised) {
  DebugModeFlag = 1;
  // "◆確認：セーブポイント不可（キャプチャー命令）",
  // "◆確認：セーブポイント不可（サムネイルバンク展開）"
  const char kCapture[] =
      "\x81\x9F\x8A\x6D\x94\x46\x81\x46\x83\x5A\x81\x5B\x83\x75\x83\x7C\x83\x43\x83\x93\x83\x67"
      "\x95\x73\x89\xC2\x81\x69\x83\x4C\x83\x83\x83\x76\x83\x60\x83\x83\x81\x5B\x96\xBD\x97\xDF"
      "\x81\x6A";
  const char kThumbnail[] =
      "\x81\x9F\x8A\x6D\x94\x46\x81\x46\x83\x5A\x81\x5B\x83\x75\x83\x7C\x83\x43\x83\x93\x83\x67"
      "\x95\x73\x89\xC2\x81\x69\x83\x54\x83\x80\x83\x6C\x83\x43\x83\x8B\x83\x6F\x83\x93\x83\x4E"
      "\x93\x57\x8A\x4A\x81\x6A";
  EXPECT_EQ(FindSavePointRefusal(0), kSavePointAllowed);
  Screen(61, 0, {4});
  EXPECT_EQ(FindSavePointRefusal(0), kRefusedCapture);
  EXPECT_EQ(ScreenSavePointBlocked(), 1);
  EXPECT_EQ(ImageBank[4].width, kW);
  // The block is already set, so this second capture must not add another notice.
  Screen(61, 0, {4});
  EXPECT_EQ(CountNotes(kCapture), 1);
  // Opcode 0 initialises the stack, which lifts the block; a later capture then counts as a first
  // one again.
  Screen(0, 0, {});
  EXPECT_EQ(FindSavePointRefusal(0), kSavePointAllowed);
  EXPECT_EQ(ScreenSavePointBlocked(), 0);

  // A slot without a save draws nothing, but the block is set all the same.
  Screen(70, 0, {3, 5, 0, 0});
  EXPECT_EQ(FindSavePointRefusal(0), kRefusedThumbnailBank);
  // The slot number is negative this time, and the notice count stays at 1 because the thumbnail
  // block is still set.
  Screen(70, 0, {-1, 5, 0, 0});
  EXPECT_EQ(CountNotes(kThumbnail), 1);
  Screen(0, 0, {});
  EXPECT_EQ(FindSavePointRefusal(0), kSavePointAllowed);

  // A negative bank captures nothing; an interrupt call's block gives no notice.
  InterruptCallActive = 1;
  Screen(60, 0, {-1});
  InterruptCallActive = 0;
  EXPECT_EQ(FindSavePointRefusal(0), kRefusedCapture);
  EXPECT_EQ(CountNotes(kCapture), 1);
  EXPECT_EQ(ImageBank[5].block.handle, 0);
  // The reset lifts a block as well, without the stack being initialised.
  ScreenCommandsReset();
  EXPECT_EQ(FindSavePointRefusal(0), kSavePointAllowed);
}

// While a block is set, the same background again is a change; the stack it starts lifts it.
TEST_F(ScreenCommandsTest, ARepeatedBackgroundIsShownAgainWhileABlockIsSet) {
  Run(33, 73, 0, Named("bg_a", {0}));
  Finish();
  Screen(61, 0, {5});
  // Nothing differs from the first command but the block, so a skip flag of 0 here and 1 for the
  // third command below comes from the block alone.
  Run(33, 73, 0, Named("bg_a", {0}));
  EXPECT_EQ(GrpTransitionSkipFlag, 0);
  EXPECT_EQ(ScreenSavePointBlocked(), 0);
  Finish();
  Run(33, 73, 0, Named("bg_a", {0}));
  EXPECT_EQ(GrpTransitionSkipFlag, 1);
  Finish();
}

TEST_F(ScreenCommandsTest, ZoomClampsPercentAndCentre) {
  struct Case {
    int opcode, overload;
    std::vector<int> values;
    int level, centreX, centreY;
  };
  // The cases run in order and keep the state between them. The levels fit 256 - 25600 / percent,
  // held to at least 0: 200 gives 128, 400 gives 192 and 50 gives 0. Opcode 82 takes the level
  // itself, so 300 stops at 255. At level 192 the centre stays between (2, 2) and (kW - 3, kH -
  // 3), which turns (0, 0) into (2, 2) and (24, 16) into (21, 13).
  const Case cases[] = {
      {81, 0, {50}, 0, kW / 2, kH / 2},
      {81, 0, {200}, 128, kW / 2, kH / 2},
      {81, 1, {400, 0}, 192, kW / 2, kH / 2},
      {83, 0, {0, 0}, 192, 2, 2},
      {83, 2, {kW, kH, 0, 1}, 192, kW - 3, kH - 3},
      {82, 0, {300}, 255, kW - 3, kH - 3},
      {80, 0, {400, 5, 6}, 192, 5, 6},
      {80, 3, {}, 192, 5, 6},  // no form: nothing read, nothing changed
      {84, 0, {}, 0, kW / 2, kH / 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("opcode " + std::to_string(c.opcode) + " overload " + std::to_string(c.overload));
    Screen(c.opcode, c.overload, c.values);
    EXPECT_EQ(ScreenZoomState.level.current, c.level);
    EXPECT_EQ(ScreenZoomState.centreX.current, c.centreX);
    EXPECT_EQ(ScreenZoomState.centreY.current, c.centreY);
  }
  // With a time the level moves there.
  Screen(81, 1, {200, 100});
  // No frame has run since the command, so the level is still at its start and just the timer
  // shows the move.
  EXPECT_EQ(ScreenZoomState.level.current, 0);
  EXPECT_EQ(ScreenZoomState.levelTimer.duration, 100);
}

// Under the window hiding the next display command keeps the presented frame in bank 0 and puts
// the windows' page into the backlog as they close; once lifted, the windows close as usual.
TEST_F(ScreenCommandsTest, WindowHidingKeepsThePresentedFrameForTheNextDisplayCommand) {
  // These are static because the callback below captures nothing and can reach them only that way.
  static std::vector<std::uint32_t> shown;
  static int stored;
  static bool keptShown;
  shown = test::Picture(kW, kH, 99);
  std::memcpy(FrameBuffer.Pixels(), shown.data(), shown.size() * 4);
  LiveStateBlock.waipWindowClose = 1;
  // Stands in for the message window and looks at bank 0 at the moment of the call, which shows
  // that the presented frame was copied there before the page was closed.
  GrpWindowEngine.startNewMsgPage = [](int, int storeInBacklog) {
    stored = storeInBacklog;
    keptShown = BankPixels(kBankScreen) == shown;
  };
  for (bool hide : {true, false}) {
    SCOPED_TRACE(hide ? "hidden" : "not hidden");
    // The value -1 matches neither expectation, so a pass in which the callback is not called
    // fails.
    stored = -1;
    keptShown = false;
    if (hide) Screen(40, 0, {});
    EXPECT_EQ(ScreenWindowHideFlag(), hide ? 1 : 0);
    Run(33, 73, 0, Named("bg_a", {0}));
    EXPECT_EQ(stored, hide ? 1 : 0);
    EXPECT_EQ(keptShown, hide);
    Finish();
    // Lifts the hiding so that the second pass runs without it.
    ClearScreenWindowHideFlag();
    // Without this the second pass would show a background that is already up, and a repeated
    // background is skipped as no change.
    GrpForgetShownBg();
  }
}

}  // namespace
}  // namespace sf
