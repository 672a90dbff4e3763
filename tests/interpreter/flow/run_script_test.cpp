#include "interpreter/flow/run_script.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/folders.h"
#include "base/memory.h"
#include "base/pack_archive.h"
#include "base/sjis_string.h"
#include "base/timers.h"
#include "config/gameexe_config.h"
#include "graphics/screen_state.h"
#include "interpreter/flow/call_stack.h"
#include "interpreter/flow/dispatch.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/recording_fakes.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/vars/int_var_banks.h"
#include "interpreter/waits/waits.h"
#include "platform/headless/headless.h"
#include "render/render_hooks.h"
#include "support/game_folder.h"
#include "support/msg_win_frames.h"
#include "support/scene_builder.h"
#include "support/scene_image.h"
#include "support/virtual_clock.h"
#include "sysmenu/sys_com.h"
#include "text/msg_windows.h"

namespace sf {
namespace {

using test::Cmd10;
using test::Cmd8;
using test::Line;
using test::ReadMarker;
using test::SetA;

InterpContext& Ctx() { return LiveStateBlock.interpContext; }
int BankA(int index) { return LiveStateBlock.localVars.intBanks[0][index]; }

void RunLive() { test::RunScriptOpeningWindows(Ctx(), LiveSceneRecord); }

std::string NewestMessage() {
  const DebugMsgEntry& e =
      DebugMsgRing
          .entries[(DebugMsgRing.writePosition + kDebugMsgRingSize - 1) % kDebugMsgRingSize];
  return e.message.Text();
}
std::string NewestComment() {
  const DebugMsgEntry& e =
      DebugMsgRing
          .entries[(DebugMsgRing.writePosition + kDebugMsgRingSize - 1) % kDebugMsgRingSize];
  return e.comment.Text();
}

// Handlers that tests put into the dispatch table.
CommandHeaderRecord lastHeader;
int lastSide = -1;
void RecordCommand(InterpContext&, SceneRecord&, int side) {
  lastHeader = CommandHeader;
  lastSide = side;
}
void ChangeScreen(InterpContext&, SceneRecord&, int) { Bank0ChangedFlag = 1; }
void EnterTimeWait(InterpContext&, SceneRecord&, int) {
  PushCurrentProcState();
  SetProcState1(100, kProcTimeWait);
}
void RequestStop(InterpContext&, SceneRecord&, int) { ScriptStopRequest = 1; }
// A command that takes 3 ms, as a save does.
void TakeThreeMs(InterpContext&, SceneRecord&, int) { platform::AdvanceVirtualTime(3); }

const char kSceneEnded[] =
    "\x81\xa1\x82"
    "d\x82q\x82q\x81"
    "F\x83V\x81[\x83\x93\x82\xaa\x8fI\x97\xb9\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81"
    "B";

class RunScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MemStartUp();
    DebugMsgRingInit();
    platform::headless::Reset();
    // A window an earlier test left opening, closing or clearing would hold the first run here
    // for a frame, and that run would count as slow on the stepping clocks below.
    test::FinishMsgWinOpenClose();
    ClearSaveStateBlock(LiveStateBlock);
    LiveStateBlock.procState.state = kProcEvent;
    DebugModeFlag = 1;
    FatalErrorShown = QuitRequestFlag = SlowRunCount = 0;
    WarningImageSequence = {0, 1};
    MsgWinOpenWait = 0;
    // Text goes out without the window's open wait and the text speed, as in the no-wait mode.
    MsgNoWaitHold = 1;
    UpdateSkipFlags();
    for (int type = 0; type < 3; ++type) {
      for (int module = 0; module < 256; ++module) {
        savedHandlers_[type][module] = CommandHandlerSlot(type, module);
      }
    }
  }
  void TearDown() override {
    // The built-in modules come back for the tests that run after this one.
    for (int type = 0; type < 3; ++type) {
      for (int module = 0; module < 256; ++module) {
        CommandHandlerSlot(type, module) = savedHandlers_[type][module];
      }
    }
    test::ReleaseSceneImage();
    test::InterpreterFakes = {};
    MsgNoWaitHold = 0;
    UpdateSkipFlags();
    InterruptCallActive = 0;
    DebugModeFlag = 0;
    QuitRequestFlag = 0;
    ClearSaveStateBlock(LiveStateBlock);
    FreeFsMsgBk();     // the full-screen backlog's page collected
    FreeAllMsgWins();  // text printed by the scenes stays in the windows
    DebugMsgRingFree();
    MemReportLeaks();
  }
  test::VirtualClock clock_;
  CommandHandler savedHandlers_[3][256] = {};
};

TEST_F(RunScriptTest, WalksLinesMarkersAssignmentsQuotesAndTextToTheEnd) {
  const std::string body = SetA(0, 7) + Line(12) + Line(13) + "," + ReadMarker(0, 5) +
                           ReadMarker(1, 6) + Cmd8(1, 4, 4500, 0, 0) + "\x82\xa0" + "x" +
                           test::Quoted("#$,!@\\\"\x82\xa0") + SetA(1, 9);
  test::InstallSceneImage(10, body);
  Gvyk_event_loop_out_mod = 4242;
  RunLive();

  EXPECT_EQ(BankA(0), 7);
  EXPECT_EQ(BankA(1), 9);  // the quote closed: the "$" after it is an assignment again
  EXPECT_EQ(Ctx().line, 13);
  EXPECT_EQ(LiveSceneRecord.inQuote, 0);
  EXPECT_EQ(Ctx().offset, static_cast<int>(body.size()));  // at the terminating 0
  EXPECT_EQ(LiveSceneRecord.stop, 1);
  EXPECT_EQ(NewestMessage(), kSceneEnded);
  EXPECT_EQ(Gvyk_event_loop_out_mod, 4242);                  // the end of the scene sets no code
  EXPECT_EQ(platform::headless::MessageBoxes().size(), 1u);  // the fatal box, once

  // A stopped scene does not run until it is loaded again.
  RunLive();
  EXPECT_EQ(Gvyk_event_loop_out_mod, kExitNotRun);
  EXPECT_EQ(platform::headless::MessageBoxes().size(), 1u);
}

// What a run left of window 0's text: its glyphs, its store, its position and the page's count.
struct TextOutcome {
  std::string glyphs;
  std::string store;
  int textX, textY, pageChars, state;
  bool operator==(const TextOutcome&) const = default;
};
TextOutcome TextOfWindow0() {
  const MsgWinWork& work = MsgWinWorks[0];
  const auto bytes = [](const MemBlock& block, std::size_t size) {
    return block.data != nullptr ? std::string(static_cast<const char*>(block.data), size)
                                 : std::string();
  };
  return {bytes(work.glyphs.block, static_cast<std::size_t>(work.glyphs.used)),
          bytes(work.msgStore.records, work.msgStore.count * sizeof(MsgStoreRecord)),
          MsgWinStates[0].textX,
          MsgWinStates[0].textY,
          MsgPageCharCount,
          LiveStateBlock.procState.state};
}

TEST_F(RunScriptTest, ARunOfCharactersPrintsAsCharactersTakenOneAtATime) {
  // A character that follows a printed one takes the text output as prepared. The same pieces
  // with a separator between each two print each character after steps that prepare afresh; both
  // must leave the same text (and the debug build checks each character taken as prepared).
  const std::string a = "\x82\xa0", ka = "\x82\xa9", kanji = "\x88\x9f";
  const auto repeat = [](const std::string& piece, int count) {
    return std::vector<std::string>(static_cast<std::size_t>(count), piece);
  };
  const auto join = [](std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
  };
  struct Case {
    const char* name;
    std::vector<std::string> pieces;
    int savePoints = 0;
    int voiceOnly = 0;
    int pageEndPending = 0;
    int otherWindowClears = 0;    // window 1 is to be cleared
    int fullPageWithoutWait = 0;  // as a page loaded full whose overflow waits no more
    int windowClosed = 0;         // the characters open the window
  };
  const std::vector<Case> cases = {
      {"lines that wrap", join({repeat(a, 30), repeat(kanji, 30)})},
      {"a page that overflows into a key wait", repeat(ka, 400)},
      {"a speaker name first", join({{"\x81\x79\x96\xbc\x91\x4f\x81\x7a"}, repeat(a, 12)})},
      {"a name reference between", join({repeat(a, 5), {"\x81\x96\x82\x60"}, repeat(ka, 5)})},
      {"read markers between", join({repeat(a, 5), {ReadMarker(0, 5)}, repeat(ka, 5)})},
      {"a quote between", join({repeat(a, 5), {test::Quoted(a + ka + a)}, repeat(ka, 5)})},
      {"save points wanted", repeat(a, 20), 1},
      {"text hidden for the voice to a closing bracket",
       join({{"\x81\x75"}, repeat(a, 4), {"\x81\x76"}, repeat(ka, 6)}), 0, 1},
      {"the same in a window that opens",
       join({{"\x81\x75"}, repeat(a, 4), {"\x81\x76"}, repeat(ka, 6)}), 0, 1, 0, 0, 0, 1},
      {"a page end pending", repeat(a, 8), 0, 0, 1},
      {"another window to be cleared", repeat(a, 8), 0, 0, 0, 1},
      {"a full page that overflows without a wait", repeat(ka, 8), 0, 0, 0, 0, 1},
  };
  const auto windows = Gameexe.windows;
  const auto early = Gameexe.early;
  GameexeResetWindows(640, 480);
  Gameexe.early.screenWidth = 640;
  Gameexe.early.screenHeight = 480;
  Gameexe.windows.msgWin[0].mojiCnt[0] = 25;
  Gameexe.windows.msgWin[0].mojiCnt[1] = 4;
  DebugModeFlag = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextOutcome outcomes[2];
    for (const char* separator : {"", ","}) {
      FreeAllMsgWins();
      ClearSaveStateBlock(LiveStateBlock);
      InitMsgWin(0);
      LiveStateBlock.savePointsEnabled = c.savePoints;
      test::FinishMsgWinOpenClose();
      MsgWinOpenWait = MsgPageCharCount = 0;
      MsgNoWaitHold = 1;
      UpdateSkipFlags();
      // A character opens the window first, as the text before would have.
      if (c.windowClosed == 0) {
        LiveStateBlock.procState.state = kProcEvent;
        test::InstallSceneImage(10, a);
        RunLive();
      }
      VoiceOnlyHideText = c.voiceOnly;
      MsgWinStates[0].pageEndPending = c.pageEndPending;
      MsgWinStates[1].clearMode = c.otherWindowClears != 0 ? 2 : 0;
      if (c.fullPageWithoutWait != 0) {
        MsgWinWorks[0].overflowWaitSuppressed = 1;
        MsgWinStates[0].textX = MsgWinStates[0].textY = 1000;
      }
      LiveStateBlock.procState.state = kProcEvent;
      std::string body;
      for (const std::string& piece : c.pieces) body += (body.empty() ? "" : separator) + piece;
      test::InstallSceneImage(10, body);
      RunLive();
      outcomes[separator[0] == 0 ? 0 : 1] = TextOfWindow0();
    }
    EXPECT_GT(outcomes[0].pageChars, 0);
    EXPECT_TRUE(outcomes[0] == outcomes[1]);
  }
  VoiceOnlyHideText = 0;
  FreeMsgBk();  // the cleared pages went to the backlog
  FreeAllMsgWins();
  Gameexe.windows = windows;
  Gameexe.early = early;
}

TEST_F(RunScriptTest, ACharacterPairInsideQuotesIsNotSplit) {
  // The second byte of this pair is a backslash: read as a byte of its own it would escape the
  // closing quote, and the quote would run on over the assignment.
  test::InstallSceneImage(10, test::Quoted("\x95\x5c") + SetA(0, 5));
  RunLive();
  EXPECT_EQ(LiveSceneRecord.inQuote, 0);
  EXPECT_EQ(BankA(0), 5);
}

TEST_F(RunScriptTest, EachWayOutSetsItsExitCode) {
  struct Case {
    const char* name;
    std::string body;
    void (*prepare)();
    int code;
  };
  const std::string badTarget = test::Lit(1) + test::Op(test::op::kSet) + test::Lit(2);
  const Case cases[] = {
      {"stopped scene", ",", [] { LiveSceneRecord.stop = 1; }, kExitNotRun},
      {"bad window", ",", [] { Ctx().msgWindow = 64; }, kExitBadMsgWindow},
      {"bad assignment", badTarget, [] {}, kExitAssignFailed},
      {"unhandled", Cmd8(1, 24, 0, 0, 0), [] {}, kExitUnhandled},
      {"truncated command", ",#\x01\x04", [] {}, kExitStopped},
      {"quitting", ",,", [] { QuitRequestFlag = 1; }, kExitQuit},
      {"wait entered", Cmd8(1, 33, 0, 0, 0) + ",",
       [] { CommandHandlerSlot(1, 33) = EnterTimeWait; }, kExitStateChanged},
      {"stop request", Cmd8(1, 31, 0, 0, 0) + ",", [] { CommandHandlerSlot(1, 31) = RequestStop; },
       kExitStopRequest},
  };
  // Outside debug mode the checks after an assignment or a separator stand from the step before,
  // which the first step of a run does not have.
  for (int debug : {1, 0}) {
    DebugModeFlag = debug;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (debug != 0 ? " in debug mode" : ""));
      test::InstallSceneImage(10, c.body);
      LiveStateBlock.procState.state = kProcEvent;
      LiveStateBlock.procStack.count = 0;
      QuitRequestFlag = 0;
      Ctx().msgWindow = 0;
      c.prepare();
      RunLive();
      EXPECT_EQ(Gvyk_event_loop_out_mod, c.code);
      CommandHandlerSlot(1, 33) = CommandHandlerSlot(1, 31) = nullptr;
    }
  }
}

TEST_F(RunScriptTest, ACommandSeesTheSkipFlagsAsTheStepsBeforeLeftThem) {
  // 1:4 opcode 355 stores whether skipping is on; 333 and 334 turn read skip on and off, 331
  // forbids it, 4500 passes without effect. The run's first step rebuilds the flags whatever it
  // is, so a passing command comes first. Read skip takes only text read before (state 2); text
  // printed after its read marker (state 1) is such text from then on.
  struct Case {
    const char* name;
    int readSkipMode;
    std::vector<int> opcodes;
    const char* text;  // printed after the commands
    int readTextState;
    int skipping;
  };
  const Case cases[] = {
      {"read skip turned on", 0, {333}, "", 2, 1},
      {"read skip turned off", 1, {334}, "", 2, 0},
      {"read skip forbidden", 1, {331}, "", 2, 0},
      {"a command that changes nothing", 1, {4500}, "", 2, 1},
      {"turned on, then a command that changes nothing", 0, {333, 4500}, "", 2, 1},
      {"text after its read marker", 1, {}, "\x82\xa0", 1, 1},
      {"turned on, then text that changes nothing", 0, {333}, "\x82\xa0\x82\xa2", 2, 1},
  };
  const int jumpUse = Gameexe.program.readJumpSystemUse;
  Gameexe.program.readJumpSystemUse = 1;
  for (int debug : {1, 0}) {
    DebugModeFlag = debug;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (debug != 0 ? " in debug mode" : ""));
      std::string body = Cmd8(1, 4, 4500, 0, 0);
      for (int opcode : c.opcodes) body += Cmd8(1, 4, opcode, 0, 0);
      test::InstallSceneImage(10, body + c.text + Cmd8(1, 4, 355, 0, 0));
      LiveStateBlock.procState.state = kProcEvent;
      LiveStateBlock.skipAllowed = LiveStateBlock.skipEnabled = 1;
      LiveStateBlock.ctrlSkipEnabled = 1;
      LiveStateBlock.readSkipForbidden = 0;
      LiveStateBlock.readTextState = c.readTextState;
      SkipSwitches.readSkipMode = c.readSkipMode;
      LiveLocalVars().storeRegister = -1;
      RunLive();
      EXPECT_EQ(LiveLocalVars().storeRegister, c.skipping);
    }
  }
  Gameexe.program.readJumpSystemUse = jumpUse;
  SkipSwitches.readSkipMode = 0;
}

TEST_F(RunScriptTest, AnUnhandledCommandStopsWithItsNumbers) {
  // 1:4 opcodes 900 to 999 have no handler; 4000 and above pass without effect.
  test::InstallSceneImage(10,
                          Cmd8(1, 4, 4500, 0, 0) + SetA(0, 1) + Cmd8(1, 4, 999, 0, 0) + SetA(0, 2));
  RunLive();
  EXPECT_EQ(Gvyk_event_loop_out_mod, kExitUnhandled);
  EXPECT_EQ(BankA(0), 1);
  EXPECT_EQ(LiveSceneRecord.stop, 1);
  EXPECT_EQ(NewestComment(), "Code = 001 : 004 : 00999");
  // The position stays after the command's header.
  EXPECT_EQ(Ctx().offset, 8 + static_cast<int>(SetA(0, 1).size()) + 8);
}

TEST_F(RunScriptTest, BothHeaderFormsDecodeAlike) {
  CommandHandlerSlot(1, 62) = RecordCommand;
  for (int form : {1, 2}) {
    SCOPED_TRACE(form);
    const std::string command =
        form == 1 ? Cmd10(1, 62, 0x1234, -3, 200, 0xBEEF) : Cmd8(1, 62, 0x1234, -3, 200);
    test::InstallSceneImage(10, command + SetA(0, form), form);
    lastHeader = {};
    RunLive();
    EXPECT_EQ(BankA(0), form);  // the header's size was stepped over
    EXPECT_EQ(lastHeader.type, 1);
    EXPECT_EQ(lastHeader.module, 62);
    EXPECT_EQ(lastHeader.opcode, 0x1234);
    EXPECT_EQ(lastHeader.argCount, -3);
    EXPECT_EQ(lastHeader.overload, 200);
    EXPECT_EQ(lastSide, 1);
  }
}

TEST_F(RunScriptTest, ObjectModulesGetTheirSide) {
  struct Case {
    int type, module, side;
  };
  const Case cases[] = {{1, 61, 0}, {1, 62, 1}, {1, 63, 0}, {1, 64, 1}, {1, 71, 0},
                        {1, 72, 1}, {1, 80, 0}, {1, 82, 1}, {1, 83, 0}, {1, 94, 1},
                        {2, 61, 0}, {2, 62, 1}, {2, 74, 1}, {2, 91, 1}, {2, 92, 0}};
  for (const Case& c : cases) {
    int side = -1;
    FindCommandHandler({c.type, c.module, 0, 0, 0}, &side);
    EXPECT_EQ(side, c.side) << c.type << ":" << c.module;
  }
}

TEST_F(RunScriptTest, SoundGraphicsAndObjectModulesRestartTheTextTiming) {
  struct Case {
    int type, module, restarts;
  };
  const Case cases[] = {{1, 20, 1}, {1, 33, 1}, {1, 49, 1}, {1, 50, 0}, {1, 60, 1},
                        {1, 65, 0}, {1, 73, 1}, {1, 94, 1}, {1, 95, 0}, {2, 20, 0},
                        {2, 60, 1}, {2, 81, 1}, {0, 60, 0}, {1, 19, 0}};
  for (const Case& c : cases) {
    test::InstallSceneImage(10, Cmd8(c.type, c.module, 0, 0, 0));
    MsgWinOpenWait = 0;
    RunLive();
    EXPECT_EQ(Gvyk_event_loop_out_mod, kExitUnhandled);  // none of them has a handler yet
    EXPECT_EQ(MsgWinOpenWait, c.restarts) << c.type << ":" << c.module;
  }
}

TEST_F(RunScriptTest, AChangedScreenIsShownBeforeTheScenarioGoesOn) {
  CommandHandlerSlot(1, 33) = ChangeScreen;
  test::InstallSceneImage(10, Cmd8(1, 33, 0, 0, 0) + SetA(0, 1));
  RunLive();
  EXPECT_EQ(Gvyk_event_loop_out_mod, kExitStateChanged);
  EXPECT_EQ(CurrentProcState(), kProcDisp);
  EXPECT_EQ(BankA(0), 0);

  // With the display update mode set by the scenario the frame is not forced.
  test::InstallSceneImage(10, Cmd8(1, 33, 0, 0, 0) + SetA(0, 1));
  LiveStateBlock.procState.state = kProcEvent;
  LiveStateBlock.displayUpdateMode = 1;
  RunLive();
  EXPECT_EQ(CurrentProcState(), kProcEvent);
  EXPECT_EQ(BankA(0), 1);

  // The scenario's own screen command chooses the mode of the steps after it.
  for (int mode : {0, 1, 2}) {
    test::InstallSceneImage(10, Cmd8(1, 30, 20 + mode, 0, 0) + Cmd8(1, 33, 0, 0, 0) + SetA(0, 2));
    LiveStateBlock.procState.state = kProcEvent;
    LiveStateBlock.localVars.intBanks[0][0] = 0;
    RunLive();
    EXPECT_EQ(LiveStateBlock.displayUpdateMode, mode);
    EXPECT_EQ(CurrentProcState(), mode == 0 ? kProcDisp : kProcEvent) << mode;
    EXPECT_EQ(BankA(0), mode == 0 ? 0 : 2) << mode;
  }
}

TEST_F(RunScriptTest, WhileAWindowAnimatesOnlyJumpsCallsAndChoicesRun) {
  test::InterpreterFakes.msgWinAnimating = 1;
  const std::string jump = Cmd8(0, 6, 1, 0, 0) + test::Target(12) + SetA(0, 1);
  const struct {
    std::string command;
    bool waits;
  } cases[] = {
      {Cmd8(1, 10, 100, 0, 0), true},                       // PRINT
      {Cmd8(1, 33, 0, 0, 0), true},                         // a graphics command
      {Cmd8(0, 3, 17, 0, 0), true},                         // a message command
      {Cmd8(1, 4, 4500, 0, 0), true},                       // even one that does nothing
      {jump, false},                                        // a jump
      {Cmd8(0, 2, 0, 0, 0) + std::string(20, ','), false},  // a choice head
  };
  for (const auto& c : cases) {
    test::InstallSceneImage(10, c.command);
    LiveStateBlock.procState.state = kProcEvent;
    Gvyk_event_loop_out_mod = 0;
    RunLive();
    if (c.waits) {
      // Read again later: the position stays at its "#".
      EXPECT_EQ(Gvyk_event_loop_out_mod, kExitMsgWinAnimating) << c.command.size();
      EXPECT_EQ(Ctx().offset, 0);
      EXPECT_EQ(LiveSceneRecord.stop, 0);
    } else {
      EXPECT_NE(Ctx().offset, 0) << c.command.size();
    }
  }
  // The jump ran and the run then ended on the animating window.
  test::InstallSceneImage(10, jump);
  RunLive();
  EXPECT_EQ(Ctx().offset, 12);
  EXPECT_EQ(Gvyk_event_loop_out_mod, kExitMsgWinAnimating);
}

TEST_F(RunScriptTest, AnInterruptSceneThatNeverGetsOnEndsAtTheBudget) {
  // A text command waits for an animating window for ever; the interrupt call does not look at
  // the windows, so only the budget ends it, without entering NOP for the state it interrupted.
  test::InterpreterFakes.msgWinAnimating = 1;
  test::InstallSceneImage(10, Cmd8(1, 10, 100, 0, 0));
  InterruptCallActive = 1;
  RunLive();
  EXPECT_EQ(Gvyk_event_loop_out_mod, kExitBudget);
  EXPECT_EQ(CurrentProcState(), kProcEvent);
  EXPECT_EQ(Ctx().offset, 0);
}

TEST_F(RunScriptTest, TheBudgetEndsARunAfter10000StepsAndASecond) {
  const std::string commas(30000, ',');
  // Steps that each take long: the second ends the run long before 10,000 steps.
  test::InstallSceneImage(10, commas);
  clock_.StepPerRead(300);
  RunLive();
  EXPECT_EQ(Gvyk_event_loop_out_mod, kExitBudget);
  EXPECT_EQ(CurrentProcState(), kProcNop);
  EXPECT_LT(Ctx().offset, 100);
  EXPECT_EQ(SlowRunCount, 0);  // a run the budget ended is not a slow run

  // Time runs slowly: the second comes after the 10,000 steps.
  test::InstallSceneImage(10, commas);
  LiveStateBlock.procState.state = kProcEvent;
  clock_.StepPerRead(1);
  RunLive();
  EXPECT_EQ(Gvyk_event_loop_out_mod, kExitBudget);
  EXPECT_GT(Ctx().offset, 10000);

  // Without time passing the run is not cut.
  test::InstallSceneImage(10, commas);
  LiveStateBlock.procState.state = kProcEvent;
  clock_.StepPerRead(0);
  RunLive();
  EXPECT_EQ(Ctx().offset, 30000);

  // A clock that stands still (the virtual clock of a headless run) still ends a run that never
  // waits, after 200,000 steps, so that a scene looping on itself cannot hold the frame for ever.
  test::InstallSceneImage(10, std::string(250000, ','));
  LiveStateBlock.procState.state = kProcEvent;
  RunLive();
  EXPECT_EQ(Gvyk_event_loop_out_mod, kExitBudget);
  EXPECT_EQ(Ctx().offset, 200000);
}

TEST_F(RunScriptTest, ALoopOfSlowCommandsWithoutAWaitEndsItsRunWithinTheBudget) {
  CommandHandlerSlot(1, 200) = TakeThreeMs;
  test::InstallSceneImage(10, Cmd8(1, 200, 0, 0, 0) + Cmd8(0, 6, 1, 0, 0) + test::Target(0));
  const uint32_t start = clock_.Now();
  RunLive();
  EXPECT_EQ(Gvyk_event_loop_out_mod, kExitBudget);
  EXPECT_EQ(CurrentProcState(), kProcNop);
  EXPECT_GE(clock_.Now() - start, 1000u);
  EXPECT_LE(clock_.Now() - start, 1100u);
}

TEST_F(RunScriptTest, SlowRunsHoldBackTheAnimationClockThreeTimesInARow) {
  clock_.StepPerRead(200);
  for (int run = 1; run <= 4; ++run) {
    test::InstallSceneImage(10, ",,,");
    LiveStateBlock.clockState.clockAdvanceValid = 1;
    RunLive();
    EXPECT_EQ(SlowRunCount, run < 3 ? run : 3);
    EXPECT_EQ(LiveStateBlock.clockState.clockAdvanceValid, run <= 3 ? 0 : 1) << run;
  }
  clock_.StepPerRead(0);
  test::InstallSceneImage(10, ",,,");
  RunLive();
  EXPECT_EQ(SlowRunCount, 2);
}

TEST_F(RunScriptTest, WarningImagesRunOnlyWhenBothFilesExist) {
  test::GameFolder folder;
  StrCopy(BaseFolderTable[kBaseSlotData], folder.Path().c_str(), kPathSize);
  StrCopy(KindFolderTable[FoldNameKindSlot[7]], "G00", kPathSize);
  const int packSlot = KindPackSlot[7];
  KindPackSlot[7] = -1;
  folder.AddFile("G00/___syseve_warning.g00", "x");

  test::InstallSceneImage(10, SetA(0, 1));
  WarningImageSequence = {0, 0};
  SystemMenuSwitch = 1;
  RunLive();
  EXPECT_EQ(WarningImageSequence.done, 1);
  EXPECT_EQ(SystemMenuSwitch, 1);
  EXPECT_EQ(BankA(0), 1);  // the next step read the bytecode

  folder.AddFile("G00/___syseve_black.g00", "x");
  test::InstallSceneImage(10, SetA(0, 2));
  WarningImageSequence = {0, 0};
  RunLive();
  // Each image comes as the next background through a transition, whose states end the run.
  EXPECT_EQ(CurrentProcState(), kProcWaipReady);
  EXPECT_STREQ(LiveStateBlock.haikeiSlotSettings[1].name, "___syseve_warning.g00");
  EXPECT_EQ(WipeParams.time, 1000);
  PopProcState();
  RunLive();
  // The warning waits up to 5 s for a key: the run ends there, and the one after the wait goes on.
  EXPECT_EQ(CurrentProcState(), kProcTimeWaitKey);
  EXPECT_EQ(ActiveWaitTimers.timers[kTimeWaitTimer].target, 5000);
  EXPECT_EQ(SystemMenuSwitch, 0);
  PopProcState();
  RunLive();
  EXPECT_EQ(CurrentProcState(), kProcWaipReady);
  EXPECT_STREQ(LiveStateBlock.haikeiSlotSettings[1].name, "___syseve_black.g00");
  PopProcState();
  RunLive();
  // The first stage turns the system menu off; the last puts it back.
  EXPECT_EQ(WarningImageSequence.done, 1);
  EXPECT_EQ(WarningImageSequence.stage, 4);
  EXPECT_EQ(SystemMenuSwitch, 1);
  EXPECT_EQ(BankA(0), 2);
  BaseFolderTable[kBaseSlotData][0] = '\0';
  LoadKindFolderDefaults();
  KindPackSlot[7] = packSlot;
}

TEST_F(RunScriptTest, PositionMarkersCopyWhatExistsAndBlankOperands) {
  const uint8_t bytes[] = {'\n', 5, 0, ',', '@', 7, 0, '!', 9, 0, '$', 1, 2, 3};
  uint8_t marker[kPosMarkerSize];
  std::memset(marker, 0xEE, sizeof marker);
  CopyPosMarker(bytes, sizeof bytes, 0, marker);
  EXPECT_EQ(std::memcmp(marker, bytes, sizeof bytes), 0);
  for (size_t i = sizeof bytes; i < sizeof marker; ++i) EXPECT_EQ(marker[i], 0) << i;

  BlankMarkerOperands(marker);
  const uint8_t blanked[] = {'\n', 0, 0, ',', '@', 0, 0, '!', 0, 0, '$', 1, 2, 3};
  EXPECT_EQ(std::memcmp(marker, blanked, sizeof blanked), 0);

  // A line marker in the last byte blanks nothing outside the marker.
  uint8_t tail[kPosMarkerSize + 4] = {};
  tail[kPosMarkerSize - 1] = '\n';
  tail[kPosMarkerSize] = 0x55;
  BlankMarkerOperands(tail);
  EXPECT_EQ(tail[kPosMarkerSize], 0x55);
}

}  // namespace
}  // namespace sf
