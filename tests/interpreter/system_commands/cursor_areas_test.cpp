/*
 * Runs the cursor-area commands against fake shell hooks that log each call as text, so a test can
 * compare both the calls and their order. The commands also change the enabled switch in
 * LiveStateBlock, the store register and the pending press, which are checked directly. The log is
 * shared by the whole file and is cleared before each test and each table case.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interpreter/command_fixture.h"
#include "interpreter/flow/dispatch.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/flow/shell_hooks.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/waits/waits.h"
#include "support/scene_builder.h"

namespace sf {
namespace {

using test::Lit;
using test::Sr;
using test::Sys;

// What the cursor-area commands asked of the shell, in order.
std::vector<std::string> calls;

class CursorAreaCmdTest : public test::CommandTest {
 public:
  void SetUp() override {
    CommandTest::SetUp();
    calls.clear();
    InterpreterShell.freeCursorArea = [] { calls.push_back("free"); };
    InterpreterShell.reloadCursorArea = [](const char* name) {
      calls.push_back(std::string("load ") + name);
    };
    InterpreterShell.cursorAreaAt = [](int x, int y) {
      calls.push_back("at " + std::to_string(x) + "," + std::to_string(y));
      // A fixed answer that can be recognised in the store register after opcode 1610.
      return 4;
    };
    InterpreterShell.restartCursorIdleTime = [] { calls.push_back("idle"); };
    InterpreterShell.selectMouseCursor = [](int n, int force) {
      calls.push_back("select " + std::to_string(n) + "," + std::to_string(force));
    };
    // The commands that restore the mouse cursor pass this number on, hence "select 3,1" in the
    // expected calls.
    LiveStateBlock.mouseCursorNumber = 3;
  }
};

TEST_F(CursorAreaCmdTest, CommandsReachTheMapThroughTheShell) {
  struct Case {
    std::string command;
    std::vector<std::string> calls;
    int enabled;
  };
  // Opcode 1600 must free the old map before it loads the new one. Coordinates reach the shell
  // unchanged, even a negative one such as -1.
  const Case cases[] = {
      {Sys(1600, {test::Quoted("MAP01")}), {"free", "load MAP01"}, 0},
      {Sys(1601), {"free", "select 3,1"}, 0},
      {Sys(1602), {}, 1},
      {Sys(1603), {"select 3,1"}, 0},
      {Sys(1610, {Lit(639), Lit(-1)}), {"at 639,-1", "idle"}, 0},
      {Sys(1610, {}, 1), {"idle"}, 0},
  };
  for (const Case& c : cases) {
    calls.clear();
    // Opcode 1603 starts with the switch on so that turning it off can be seen; the others start
    // with it off.
    LiveStateBlock.cursorAreaEnabled = c.command == Sys(1603) ? 1 : 0;
    Exec(c.command);
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(LiveStateBlock.cursorAreaEnabled, c.enabled);
    EXPECT_EQ(UnhandledCommandFlag, 0);
  }
  Exec(Sys(1610, {Lit(1), Lit(2)}));
  EXPECT_EQ(Sr(), 4);
  // Overload 1 takes no coordinates and returns this stored value without asking the shell, which
  // is why its log holds only "idle".
  CursorAreaAtMouse = -2;
  Exec(Sys(1610, {}, 1));
  EXPECT_EQ(Sr(), -2);
  CursorAreaAtMouse = -1;
}

TEST_F(CursorAreaCmdTest, TheWaitSwitchesTheMapOnAndWaitsForAnArea) {
  // A press left over from before the wait would end it at once, so the command has to replace
  // this 5 with kNoCursorAreaPress.
  CursorAreaPress = 5;
  Exec(Sys(1620));
  EXPECT_EQ(test::State(), kProcCursorAreaWait);
  EXPECT_EQ(LiveStateBlock.cursorAreaEnabled, 1);
  EXPECT_EQ(CursorAreaPress, kNoCursorAreaPress);
  EXPECT_EQ(keyResets, 1);
  EXPECT_EQ(calls, std::vector<std::string>{"idle"});
  // The wait state has to be left before more commands are dispatched.
  BackToEvent();
  for (int opcode : {1604, 1611, 1699}) {
    UnhandledCommandFlag = 0;
    Exec(Sys(opcode));
    EXPECT_EQ(UnhandledCommandFlag, 1) << opcode;
  }
}

}  // namespace
}  // namespace sf
