// Module 1:4's input, mouse-cursor and choice commands (130-253) and its game-function switches
// (300-381), one command at a time through the dispatch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/key_state.h"
#include "base/memory.h"
#include "graphics/redraw_map.h"
#include "graphics/rotate_blit.h"
#include "interpreter/command_fixture.h"
#include "interpreter/flow/call_stack.h"
#include "interpreter/flow/dispatch.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/flow/shell_hooks.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/waits/msg_key_wait.h"
#include "interpreter/waits/waits.h"
#include "support/key_frames.h"
#include "support/scene_builder.h"

namespace sf {
namespace {

using test::KeyFrame;
using test::Lit;
using test::Sr;
using test::State;
using test::Sys;

// Runs input, cursor, skip and call-stack commands one at a time, then checks the fields of the
// live state block, bank A, SR and the processing state. Keys and cursor positions are planted by
// hand, and the shell's cursor hooks are replaced by ones that note their arguments. A command
// that changes the processing state is followed by BackToEvent before the next one runs. Key
// state, skip switches and the redraw list are globals, so the fixture resets them around each
// test.
std::string L(int value) { return Lit(value); }
std::string A(int index) { return test::Var(test::kBankA, Lit(index)); }
// Reads the bank's storage directly, so a check does not depend on the interpreter's own variable
// reads.
int32_t BankA(int index) { return LiveStateBlock.localVars.intBanks[0][index]; }

// What the scenario asked of the shell's cursor entries.
struct CursorCalls {
  std::vector<int> visible;
  std::vector<int> selected;
};
// The hooks set in SetUp capture nothing and can reach only a global, which SetUp empties for each
// test.
CursorCalls cursorCalls;

class SysInputTest : public test::CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    ResetInput();
    BuildKeyIndexMap();
    SkipSwitches = {};
    cursorCalls = {};
    AutoModeHold = 0;
    InterpreterShell.setCursorVisible = [](int v) { cursorCalls.visible.push_back(v); };
    InterpreterShell.selectMouseCursor = [](int n, int) { cursorCalls.selected.push_back(n); };
  }
  void TearDown() override {
    ResetInput();
    SkipSwitches = {};
    // 351 and 352 ask for a whole-screen redraw.
    if (RedrawRectList.block.handle != 0) MemFree(RedrawRectList.block);
    // The block was freed just above, so the list is zeroed to leave no stale handle for the next
    // test.
    RedrawRectList = {};
    CommandTest::TearDown();
  }
};

TEST_F(SysInputTest, ChoiceCursorOutsideItsRangeMeansNone) {
  // 0 and 31 are the ends of the range and come back unchanged; 32 and -1 are one step outside and
  // come back as -2.
  const int cases[][2] = {{0, 0}, {31, 31}, {32, -2}, {-1, -2}};
  for (const auto& c : cases) {
    Exec(Sys(229, {L(c[0])}));
    Exec(Sys(228));
    EXPECT_EQ(Sr(), c[1]) << c[0];
  }
}

TEST_F(SysInputTest, SwitchOpcodesSetClearAndReadTheirFields) {
  struct Case {
    int on, off, set, get;
    // A pointer to the member lets one loop check a different field of the state block for each
    // row.
    int32_t SaveStateBlock::*field;
  };
  const Case cases[] = {
      {200, 201, 251, 250, &SaveStateBlock::mouseMove},
      {210, 211, 212, 213, &SaveStateBlock::waipWindowClose},
      {220, 221, 240, 241, &SaveStateBlock::selFlushUse},
      {230, 231, 248, 249, &SaveStateBlock::selWindowClear},
      {361, 362, 367, 360, &SaveStateBlock::returnCursorDisp},
      {372, 373, 377, 376, &SaveStateBlock::modeIcon1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.on);
    Exec(Sys(c.on));
    EXPECT_EQ(LiveStateBlock.*c.field, 1);
    Exec(Sys(c.off));
    EXPECT_EQ(LiveStateBlock.*c.field, 0);
    // The off command has just left 0, so the 1 read back comes from this setter, which turns the
    // nonzero -7 into 1.
    Exec(Sys(c.set, {L(-7)}));
    Exec(Sys(c.get));
    EXPECT_EQ(Sr(), 1);
  }
}

TEST_F(SysInputTest, CursorVisibilityAndChoiceReachTheShellAndTheSwitches) {
  // 205 asks the shell for 0, and 253 with 9 asks for 1, not 9.
  Exec(Sys(205));
  Exec(Sys(253, {L(9)}));
  // A locked cursor is the shell's business: the switch follows the scenario whatever it does.
  EXPECT_EQ(cursorCalls.visible, (std::vector<int>{0, 1}));
  EXPECT_EQ(LiveStateBlock.mouseCursorShown, 1);
  Exec(Sys(207, {L(4)}));
  EXPECT_EQ(cursorCalls.selected, std::vector<int>{4});
  Exec(Sys(206));
  EXPECT_EQ(Sr(), 4);
}

TEST_F(SysInputTest, KeyListsReadEveryItemAndWriteOnlyTheirOwn) {
  test::PlantKeys({{kKeyDecide, KeyFrame::kPressed}, {kKeyCancel, KeyFrame::kReleased}});
  // 151 from A[10]: keys 5 (pressed), 4 (released), 299 (none) and 400 (no key).
  Exec(Sys(151, {A(10), L(5), L(4), L(299), L(400)}, 0, 4));
  // A pressed key reads as 1 and a released one as 2. Numbers without a key still take their slot
  // and write 0, so later results stay aligned with the list.
  EXPECT_EQ(BankA(10), 1);
  EXPECT_EQ(BankA(11), 2);
  EXPECT_EQ(BankA(12), 0);
  EXPECT_EQ(BankA(13), 0);
  EXPECT_EQ(State(), kProcNop);

  // With no list every key from A[1990] to the bank's end, and nothing past it.
  BackToEvent();
  // A write running past the end of bank A would be expected to land here, so the 77 has to
  // survive.
  LiveStateBlock.localVars.intBanks[1][0] = 77;
  Exec(Sys(152, {A(1990)}, 0, 0));
  // The slot is the start index plus the key number, 1990 + 5. Key 4 is planted as released, which
  // 151 reported as 2 but 152 reports as 0.
  EXPECT_EQ(BankA(1995), 1);  // key 5 held
  EXPECT_EQ(BankA(1994), 0);
  EXPECT_EQ(LiveStateBlock.localVars.intBanks[1][0], 77);
}

TEST_F(SysInputTest, KeyClearWithoutAListResetsEverythingWithOneOnlyThose) {
  Exec(Sys(150, {}, 0, 0));
  EXPECT_EQ(keyResets, 1);
  EXPECT_EQ(AutoModeHold, 1);

  BackToEvent();
  test::PlantKeys({{kKeyDecide, KeyFrame::kHeld}, {kKeyCancel, KeyFrame::kHeld}});
  // -3 and 1000 name no key and are passed over. The reset count stays at 1, so the list form does
  // not go through the full reset.
  Exec(Sys(150, {L(5), L(-3), L(1000)}, 0, 3));
  EXPECT_EQ(keyResets, 1);
  BeginKeyUpdate(0);
  EXPECT_EQ(KeyState[kKeyDecide].phase, 0);  // cleared: ignored until released
  EXPECT_NE(KeyState[kKeyCancel].phase, 0);
}

TEST_F(SysInputTest, DecideAndCancelStatesTakeTheirInputsInOrder) {
  struct Case {
    // The record is kKeyVirtual plus the Windows virtual-key code, for example 13 for Return and
    // 27 for Escape.
    int record;
    KeyFrame frame;
    int decide, cancel;
  };
  const Case cases[] = {
      {kKeyVirtual + 13, KeyFrame::kPressed, 1, 0},        // Return
      {kKeyVirtual + 'X', KeyFrame::kReleased, 2, 0},      // X
      {kKeyVirtual + 1, KeyFrame::kReleaseLatched, 2, 0},  // the left button
      {kKeyVirtual + 27, KeyFrame::kPressed, 0, 1},        // Escape
      {kKeyVirtual + 'Z', KeyFrame::kReleased, 0, 2},      // Z
      {kKeyVirtual + 8, KeyFrame::kPressed, 0, 1},         // Backspace
      {kKeyVirtual + 2, KeyFrame::kReleaseLatched, 0, 2},  // the right button
      {kKeyVirtual + 'A', KeyFrame::kPressed, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    BackToEvent();
    test::PlantKeys({{c.record, c.frame}});
    TakeCursorPosition(0, 0, 120, 45);
    // The results go out in the order x, y, decide, cancel. The last row expects 0 and 0 after a
    // row that left 2 in A[3], which shows that a 0 is really written.
    Exec(Sys(133, {A(0), A(1), A(2), A(3)}));
    EXPECT_EQ(BankA(0), 120);
    EXPECT_EQ(BankA(1), 45);
    EXPECT_EQ(BankA(2), c.decide);
    EXPECT_EQ(BankA(3), c.cancel);
  }
}

TEST_F(SysInputTest, MouseWaitEndsAtAClickWithThePosition) {
  Exec(Sys(131, {A(4), A(5)}));
  EXPECT_EQ(State(), kProcMouseWait);
  // Starting the wait resets the keys once, so the click is planted after the command and not
  // before it.
  EXPECT_EQ(keyResets, 1);
  TakeCursorPosition(0, 0, 300, 200);
  test::PlantKeys({{kKeyDecide, KeyFrame::kReleased}});
  // One step sees the released decide key, stores the cursor position in the variables named by
  // 131, sets SR to 1 and returns to the event state.
  StepMouseWait();
  EXPECT_EQ(State(), kProcEvent);
  EXPECT_EQ(BankA(4), 300);
  EXPECT_EQ(BankA(5), 200);
  EXPECT_EQ(Sr(), 1);

  BackToEvent();
  Exec(Sys(132, {L(-50), A(4), A(5)}));
  EXPECT_EQ(State(), kProcMouseWaitTime);
  // The negative time of -50 is stored as a target of 0.
  EXPECT_EQ(ActiveWaitTimers.timers[kMouseWaitTimer].target, 0);
}

TEST_F(SysInputTest, ReadSkipTurnsOnOnlyWhenAllowedAndNotForbidden) {
  struct Case {
    int allowed, forbidden, on;
  };
  for (const Case& c : {Case{1, 0, 1}, Case{0, 0, 0}, Case{1, 1, 0}}) {
    // Cleared for each case, so the 1 left by the first case cannot pass for a result of the next
    // two.
    SkipSwitches.readSkipMode = 0;
    LiveStateBlock.skipAllowed = c.allowed;
    LiveStateBlock.readSkipForbidden = c.forbidden;
    Exec(Sys(333));
    EXPECT_EQ(SkipSwitches.readSkipMode, c.on) << c.allowed << c.forbidden;
  }
  // 331 forbids it and stops a read skip that runs.
  LiveStateBlock.readSkipForbidden = 0;
  SkipSwitches.readSkipMode = 1;
  Exec(Sys(331));
  EXPECT_EQ(SkipSwitches.readSkipMode, 0);
  EXPECT_EQ(LiveStateBlock.readSkipForbidden, 1);
}

TEST_F(SysInputTest, SkipSwitchesShowAFrameEvenInAnInterruptCall) {
  // This global is set back to 0 on the last line. EXPECT failures do not leave the test early, so
  // that line is still reached after one.
  InterruptCallActive = 1;
  for (int opcode : {351, 352, 356, 357, 358, 359}) {
    BackToEvent();
    Exec(Sys(opcode));
    EXPECT_EQ(State(), kProcDisp) << opcode;
  }
  // The fields are read after all six opcodes have run, so each shows what the last command
  // touching it left.
  EXPECT_EQ(LiveStateBlock.skipAllowed, 0);
  EXPECT_EQ(LiveStateBlock.skipEnabled, 0);
  EXPECT_EQ(LiveStateBlock.ctrlSkipEnabled, 0);
  InterruptCallActive = 0;
}

TEST_F(SysInputTest, KeyWaitTimeOutAndCursorsKeepTheirRanges) {
  Exec(Sys(341, {L(60000)}));
  EXPECT_EQ(LiveStateBlock.keyWaitTimeOut, 60000);
  // A negative time is raised to 0, whereas 364 below refuses a value outside 0 to 31 and keeps
  // the old 3.
  Exec(Sys(341, {L(-4)}));
  EXPECT_EQ(LiveStateBlock.keyWaitTimeOut, 0);
  LiveStateBlock.keyWaitRCursor = 3;
  Exec(Sys(364, {L(32)}));
  Exec(Sys(364, {L(-1)}));
  EXPECT_EQ(LiveStateBlock.keyWaitRCursor, 3);
  Exec(Sys(366, {L(31)}));
  Exec(Sys(365));
  EXPECT_EQ(Sr(), 31);
}

TEST_F(SysInputTest, SmoothRotationIsTheScenariosSwitch) {
  Exec(Sys(381));
  EXPECT_EQ(Sr(), 0);
  Exec(Sys(380, {L(5)}));
  // The argument 5 is reduced to a switch value of 1.
  EXPECT_EQ(SmoothRotateSwitch, 1);
  Exec(Sys(381));
  EXPECT_EQ(Sr(), 1);
}

TEST_F(SysInputTest, CallStackCommandsPopNoFurtherThanTheBottom) {
  InterpContext& ctx = LiveStateBlock.interpContext;
  Exec(Sys(321, {L(3)}));
  Exec(Sys(321, {}, 1));
  // The form with a count pushes three entries and the form without one pushes a single entry, 3 +
  // 1 = 4. Popping 10 from these 4 then stops at 0.
  EXPECT_EQ(ctx.depth, 4);
  Exec(Sys(322, {L(10)}));
  EXPECT_EQ(ctx.depth, 0);
  Exec(Sys(323));
  EXPECT_EQ(Sr(), 0);
  // An overload the commands do not list.
  UnhandledCommandFlag = 0;
  Exec(Sys(322, {}, 2));
  EXPECT_EQ(UnhandledCommandFlag, 1);
}

}  // namespace
}  // namespace sf
