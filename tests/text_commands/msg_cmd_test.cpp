/*
 * Runs message commands as encoded script bytes and checks what they leave in the global state. A
 * test sets up windows and flags, installs one command, dispatches it, then reads the window
 * states and works, the saved command state, the store register or the process state. That state
 * outlives a single command, so tests that run several in a row put the process state back to
 * kProcEvent before they look for a new wait. The fixture resets the flags it names on both sides
 * of a test.
 */
#include "text_commands/msg_cmd.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "audio/koe_player.h"
#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/key_state.h"
#include "config/gameexe_config.h"
#include "graphics/g00_fs.h"
#include "interpreter/flow/call_stack.h"
#include "interpreter/flow/dispatch.h"
#include "interpreter/flow/far_call.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/flow/run_script.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/vars/int_var_banks.h"
#include "interpreter/waits/waits.h"
#include "printer_fakes.h"
#include "printer_fixture.h"
#include "support/game_folder.h"
#include "support/image_writers.h"
#include "support/scene_builder.h"
#include "text/msg_cmd_state.h"
#include "text/msg_windows.h"
#include "text/text_resources.h"

namespace sf {
namespace {

using test::Lit;
using test::ParamList;
using test::Var;

// Query commands leave their answer in this register, so tests read it after dispatch.
int32_t& Result() { return LiveLocalVars().storeRegister; }

class MsgCmdTest : public test::PrinterTest {
 protected:
  void SetUp() override {
    PrinterTest::SetUp();
    UnhandledCommandFlag = 0;
    // 99 is an answer no test here expects, so a command that leaves the register alone cannot
    // pass the first query by luck.
    Result() = 99;
  }
  void TearDown() override {
    UnhandledCommandFlag = 0;
    SpecialCallActive = 0;
    MessageSpeedMode = 0;
    KoePlayer.started = 0;
    PrinterTest::TearDown();
  }
  // Runs one command of module 0:3 with its parameters through the dispatcher.
  static void Run(int opcode, int overload = 0, const std::string& params = "", int count = 0) {
    // The count in the header stays 0 for each Run call here, even with parameters; the tests of
    // 330 and 151 build their commands by hand to give a real count. The assignment behind the
    // command gives the reader something to stop at.
    Install(test::Cmd8(0, 3, opcode, count, overload) + params + test::SetA(0, 1));
    DispatchCommand(Ctx(), Rec());
  }
  static std::string Params(std::initializer_list<int32_t> values) {
    std::vector<std::string> items;
    for (int32_t v : values) items.push_back(Lit(v));
    return ParamList(items);
  }
};

TEST_F(MsgCmdTest, SwitchesAndQueriesByOpcode) {
  OpenWindow(10, 3);
  struct Case {
    int opcode;
    int overload;
    std::string params;
    int32_t* field;
    int want;
  };
  MsgCmdSavedState& saved = MsgCmdSaved;
  // The cases run in order on shared state. The speed override is held between 10 and 1000, so 5
  // becomes 10 and 5000 becomes 1000. Set 9 is refused, which shows as the 5 from the case before
  // it still being there.
  const std::vector<Case> cases = {
      {103, 0, "", &MsgNoWaitOnce, 1},
      {109, 0, "", &MsgNoWaitHold, 1},
      {108, 0, Params({5}), &saved.msgSpeedOverride.ms, 10},
      {108, 0, Params({5000}), &saved.msgSpeedOverride.ms, 1000},
      {108, 3, Params({50, 1, 0}), &saved.msgSpeedOverride.reserved, 0},
      {108, 1, "", &saved.msgSpeedOverride.ms, 0},
      {105, 0, Params({300, 7}), &MsgWinStates[0].speakerColor, -1},
      {105, 0, Params({300, 7}), &MsgWinStates[0].speakerShadowColor, 7},
      {405, 0, Params({5}), &saved.sysBtnSetOverride.set, 5},
      {405, 0, Params({9}), &saved.sysBtnSetOverride.set, 5},
      {408, 0, "", &saved.sysBtnSetOverride.flag, 1},
      {509, 0, Params({3}), &saved.fsMsgBkSetOverride.flag, 1},
      {506, 0, "", &Result(), 1},
      {111, 0, "", &Result(), 0},
      {340, 1, "", &Result(), 0},
      {2000, 0, "(" + Var(test::kBankA, Lit(12)) + ")", &Result(), 12},
      {2000, 2, "", &Result(), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opcode);
    Run(c.opcode, c.overload, c.params);
    EXPECT_EQ(*c.field, c.want);
    EXPECT_EQ(UnhandledCommandFlag, 0);
    EXPECT_EQ(Rec().stop, 0);
  }
  // The unknown opcode comes last because each case above expects the flag to be 0.
  Run(4000);
  EXPECT_EQ(UnhandledCommandFlag, 1);
}

TEST_F(MsgCmdTest, TheCurrentWindowIsChosenOnlyWithinRange) {
  Ctx().msgWindow = 5;
  // 64 is out of range and leaves window 5 chosen; overload 1, below, goes back to window 0.
  Run(102, 0, Params({64}));
  EXPECT_EQ(Ctx().msgWindow, 5);
  Run(102, 0, Params({7}));
  EXPECT_EQ(Ctx().msgWindow, 7);
  EXPECT_EQ(MsgWinOpenWait, 1);
  Run(102, 1);
  EXPECT_EQ(Ctx().msgWindow, 0);

  // A command that needs the window stops the scene without one.
  DebugModeFlag = 1;
  Ctx().msgWindow = -1;
  Run(300);
  EXPECT_EQ(Rec().stop, 1);
  EXPECT_EQ(NewestMessage(), kBadMsgWindowText);
}

TEST_F(MsgCmdTest, TextPositionsAndIndentation) {
  OpenWindow(10, 3);
  Run(310, 0, Params({30, 40}));
  EXPECT_EQ(MsgWinStates[0].textX, 30);
  EXPECT_EQ(MsgWinStates[0].textY, 40);
  // 320 moves relative to the present position: 30 - 5 = 25 and 40 + 6 = 46. 312 then replaces
  // only the y with 2, so x stays 25.
  Run(320, 0, Params({-5, 6}));
  Run(312, 0, Params({2}));
  EXPECT_EQ(MsgWinStates[0].textX, 25);
  EXPECT_EQ(MsgWinStates[0].textY, 2);
  // 300 takes the present x as the start of later lines.
  Run(300);
  EXPECT_EQ(MsgWinStates[0].lineStartX, 25);
  // 330 writes the position back through its two variable references, so they must be variables
  // and not literals.
  Install(test::Cmd8(0, 3, 330, 2, 0) +
          ParamList({Var(test::kBankA, Lit(4)), Var(test::kBankA, Lit(5))}));
  DispatchCommand(Ctx(), Rec());
  EXPECT_EQ(LiveStateBlock.localVars.intBanks[0][4], 25);
  EXPECT_EQ(LiveStateBlock.localVars.intBanks[0][5], 2);
}

TEST_F(MsgCmdTest, KeyWaitsBreakTheLineOnlyWhenTheCursorDoesNotFit) {
  OpenWindow(10, 3);
  const int pitchY = MsgWinWorks[0].layout.pitchY;
  struct Case {
    int cursor;
    int textX;
    bool breaks;
  };
  const int pitchX = MsgWinWorks[0].layout.pitchX;
  // Cursor 3 fits at the start of a line but not after ten character pitches, the full width of
  // the window. With cursor -1 the line breaks even at x 0.
  for (const Case& c : {Case{3, 0, false}, Case{3, 10 * pitchX, true}, Case{-1, 0, true}}) {
    SCOPED_TRACE(c.cursor);
    LiveStateBlock.keyWaitRCursor = c.cursor;
    MsgWinStates[0].textX = c.textX;
    MsgWinStates[0].textY = 0;
    // The turn before left the process in the key wait, and its hide request set; both are cleared
    // so that the checks see only this command's work.
    LiveStateBlock.procState.state = kProcEvent;
    ClearCursorHideRequest();
    Run(205);
    EXPECT_EQ(Input.cursorHideRequest, 1) << "the resting mouse cursor may hide now";
    EXPECT_EQ(MsgWinStates[0].textY, c.breaks ? pitchY : 0);
    EXPECT_EQ(CurrentProcState(), kProcMsgKeyWait);
    EXPECT_EQ(MsgWinWorks[0].keyWaited, 1);
  }
}

TEST_F(MsgCmdTest, WithoutWaitingByLineOnlyAVoiceOrAPageEndWaits) {
  OpenWindow(10, 3);
  // In this mode 205 goes straight on and stops the voice, but still waits while a voice has been
  // started.
  MessageSpeedMode = 2;
  Run(205);
  EXPECT_EQ(CurrentProcState(), kProcEvent);
  EXPECT_EQ(test::CountCalls("stopkoe"), 1);
  KoePlayer.started = 1;
  Run(205);
  EXPECT_EQ(CurrentProcState(), kProcMsgKeyWait);
  LiveStateBlock.procState.state = kProcEvent;
  // With the voice flag off again, the wait that follows can only come from the page end.
  KoePlayer.started = 0;
  Run(207);
  EXPECT_EQ(CurrentProcState(), kProcMsgKeyWait);
  EXPECT_EQ(MsgWinStates[0].pageEndPending, 1);
  // Skipping, not even the page end waits.
  LiveStateBlock.procState.state = kProcEvent;
  SkipActive = 1;
  Run(207);
  EXPECT_EQ(CurrentProcState(), kProcEvent);
  SkipActive = 0;
}

TEST_F(MsgCmdTest, AClearOfListedWindowsClosesThemAndStoresTheBacklogOnce) {
  OpenWindow(10, 3);
  for (int w : {1, 2, 3, 4}) {
    InitMsgWin(w);
    MsgWinWorks[w].used = MsgWinWorks[w].shown = MsgWinWorks[w].requested = 1;
    NoteMsgWinTransition(MsgWinWorks[w]);
  }
  Ctx().msgWindow = 2;
  // The -1 in the list stands for the current window, here 2, so windows 1, 2 and 3 close and 4
  // stays requested.
  const std::string command = test::Cmd8(0, 3, 151, 3, 0) + ParamList({Lit(1), Lit(-1), Lit(3)});
  Install(command + test::SetA(0, 1));
  DispatchCommand(Ctx(), Rec());
  EXPECT_EQ(Offset(), static_cast<int>(command.size()));  // the reader goes on after the list
  for (int w : {1, 2, 3}) {
    EXPECT_EQ(MsgWinWorks[w].requested, 0) << w;
    // A clear may be either still pending in the state or already under way in the work; both
    // count.
    EXPECT_EQ(MsgWinStates[w].clearMode != 0 || MsgWinWorks[w].clearState != 0, true) << w;
  }
  EXPECT_EQ(MsgWinWorks[4].requested, 1);
  // One store serves the whole list, not one for each window.
  EXPECT_EQ(test::CountCalls("bkstore"), 1);
  EXPECT_EQ(CurrentProcState(), kProcDisp);
}

TEST_F(MsgCmdTest, AFaceNameTakesItsToneOptionAfterTheMark) {
  test::GameFolder folder;
  folder.UseAsDataFolder();
  ResetG00FsHooks();
  G00FsInit();
  folder.AddFile("G00/FACE01.g00", test::G00Type0File(2, 2, std::vector<uint32_t>(4, ~0u)));
  OpenWindow(10, 3);
  // The part before the mark is the file name, kept in upper case; the 12 after it becomes the
  // mode, and the second parameter picks face 2.
  Run(1000, 1, ParamList({test::Quoted("face01?12"), Lit(2)}));
  EXPECT_EQ(Rec().stop, 0);
  const MsgWinFaceState& face = MsgWinStates[0].faces[2];
  EXPECT_STREQ(face.name, "FACE01");
  EXPECT_EQ(face.mode, 12);
  EXPECT_NE(MsgWinWorks[0].faces[2].slot, -1);
  EXPECT_NE(MsgWinWorks[0].msgStore.faces.data, nullptr);  // the page's store keeps it
  // Releasing it outside a page clear updates the store too.
  Run(1001, 0, Params({2}));
  EXPECT_EQ(MsgWinWorks[0].faces[2].slot, -1);
  EXPECT_EQ(MsgWinWorks[0].msgStore.faces.data, nullptr);
  G00FsFreeAll();
}

TEST_F(MsgCmdTest, TheSystemButtonsDoNotOpenInASpecialCall) {
  DebugModeFlag = 1;
  SpecialCallActive = 1;
  // The refusal is only logged: the scene runs on.
  Run(400, 0, Params({100}));
  EXPECT_EQ(NewestMessage(), "\x81\xa1\x82\x64\x82\x71\x82\x71\x81\x46SYSBTN_OPEN");
  EXPECT_EQ(Rec().stop, 0);
}

TEST_F(MsgCmdTest, TheSpecialCallKeyWaitsReachThePageKeyWait) {
  OpenWindow(10, 3);
  for (int opcode : {48, 163}) {
    SCOPED_TRACE(opcode);
    LiveStateBlock.procState.state = kProcEvent;
    MsgWinStates[0].speakerColor = 5;
    // These opcodes belong to module 0:4, so Run, which is fixed to 0:3, cannot send them.
    Install(test::Cmd8(0, 4, opcode, 0, 0));
    Dispatch();
    EXPECT_EQ(CurrentProcState(), kProcMsgKeyWait);
    // The speaker colour set to 5 above is back at -1 once the wait has begun.
    EXPECT_EQ(MsgWinStates[0].speakerColor, -1);
  }
}

TEST_F(MsgCmdTest, TheNoWaitHoldIsSavedAndMakesTextGoOutAtOnce) {
  Run(109);
  const auto* bytes = reinterpret_cast<const uint8_t*>(&LiveStateBlock);
  int32_t stored = 0;
  // The fixed offset pins where the command state sits in the saved block; moving it would change
  // the layout of saves.
  std::memcpy(&stored, bytes + 88204 + offsetof(MsgCmdSavedState, msgNoWaitHold), 4);
  EXPECT_EQ(stored, 1);
  // SkipTextWait is derived, so it follows the hold only after UpdateSkipFlags has run, both when
  // 109 sets it and when 110 lifts it.
  UpdateSkipFlags();
  EXPECT_EQ(SkipTextWait, 1);
  Run(110);
  UpdateSkipFlags();
  EXPECT_EQ(SkipTextWait, 0);
}

}  // namespace
}  // namespace sf
