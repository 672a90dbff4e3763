/*
 * Runs single animation commands through the dispatch and checks the call or wait they lead to,
 * with no frame drawn. The starts are caught by the fixture's wrappers, so a test compares lines
 * of text in ChildCalls, while waits are read from the live state block's process state. In these
 * commands type 1 addresses an object and type 2 a child, and module 73 means side 0, module 74
 * side 1.
 */
#include "object_commands/obj_anm_cmd.h"

#include <gtest/gtest.h>

#include "interpreter/flow/dispatch.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/saves/save_state_block.h"
#include "obj_cmd_fixture.h"
#include "support/scene_builder.h"

namespace sf {
namespace {

using test::ChildCalls;
using test::Lit;

class ObjAnmCmdTest : public test::ObjCmdTest {
 protected:
  // The first three words of a wait are the object, the side and the child; -1 stands in place of
  // a number the command did not give.
  static std::array<int32_t, 3> Wait() {
    const ProcParams& p = LiveStateBlock.procState.params;
    return {p.words[0], p.words[1], p.words[2]};
  }
};

// A recorded line reads object, side, mode, anm, wait, set, first frame, queue, part, restore. The
// last digit picks the mode: 1 gives 5, 3 gives 4, 5 gives 8, 8 gives 9 and 9 gives 10. The 31xx
// form sets queue, as 3105 shows, and 3050 is a mode 4 start with restore set.
TEST_F(ObjAnmCmdTest, StartsTakeTheModeOfTheLastDigit) {
  Exec(Command(1, 73, 1003, {Lit(2), Lit(4)}));
  Exec(Command(1, 74, 1008, {Lit(2), Lit(1)}));
  Exec(Command(1, 73, 2003, {Lit(2), Lit(120)}));
  Exec(Command(1, 73, 2001, {Lit(3), Lit(100)}));
  Exec(Command(1, 73, 3001, {Lit(2), Lit(5)}));
  Exec(Command(1, 73, 3105, {Lit(2), Lit(5), Lit(6)}, 1));
  Exec(Command(1, 73, 3009, {Lit(2), Lit(5), Lit(6), Lit(7)}, 2));
  Exec(Command(1, 73, 3050, {Lit(2), Lit(1)}));
  EXPECT_EQ(ChildCalls, (std::vector<std::string>{
                            "start 2 0 4 4 80 4 0 0 0 0",
                            "start 2 1 9 1 60 1 0 0 0 0",
                            "start 2 0 4 -1 120 0 0 0 0 0",
                            "start 3 0 5 -1 100 0 0 0 0 0",
                            "start 2 0 5 -1 80 5 0 0 -1 0",
                            "start 2 0 8 -1 80 5 6 1 -1 0",
                            "start 2 0 10 -1 80 5 6 0 7 0",
                            "start 2 0 4 -1 80 1 0 0 -1 1",
                        }));
  EXPECT_EQ(LiveStateBlock.procState.state, kProcEvent);
}

TEST_F(ObjAnmCmdTest, WaitingStartsAndWaits) {
  Exec(Command(1, 74, 1006, {Lit(4), Lit(0)}));
  EXPECT_EQ(LiveStateBlock.procState.state, kProcObjAnmWait);
  EXPECT_EQ(Wait(), (std::array<int32_t, 3>{4, 1, 0}));
  Exec(Command(1, 73, 104, {}));
  EXPECT_EQ(Wait(), (std::array<int32_t, 3>{-1, 0, 0}));
  Exec(Command(1, 73, 3051, {Lit(5), Lit(2)}));
  EXPECT_EQ(Wait(), (std::array<int32_t, 3>{5, 0, 0}));
  // For a child the second parameter lands in the third word, so {6, 1} on module 74 waits as
  // object 6, side 1, child 1.
  Exec(Command(2, 74, 4, {Lit(6), Lit(1)}));
  EXPECT_EQ(LiveStateBlock.procState.state, kProcObjChildAnmWait);
  EXPECT_EQ(Wait(), (std::array<int32_t, 3>{6, 1, 1}));
  Exec(Command(2, 73, 104, {Lit(6)}));
  EXPECT_EQ(Wait(), (std::array<int32_t, 3>{6, 0, -1}));
  Exec(Command(2, 73, 2007, {Lit(6), Lit(2), Lit(90)}));
  EXPECT_EQ(Wait(), (std::array<int32_t, 3>{6, 0, 2}));
  EXPECT_EQ(ChildCalls.back(), "child start 6 0 2 8 90 0 0 0 0 0");
}

TEST_F(ObjAnmCmdTest, PatternUnderOwnerControlShowsTheObject) {
  Exec(Command(1, 73, 1000, {Lit(3), Lit(3)}));
  EXPECT_EQ(Rec(3).params.patNo, 3);
  EXPECT_EQ(Rec(3).params.disp, 1);
  EXPECT_EQ(Rec(3).anime.animeMode, 3);
}

TEST_F(ObjAnmCmdTest, UnlistedOpcodesAndOverloads) {
  // A known opcode with an overload it does not list starts nothing, yet its parameters must still
  // be skipped for the position to end after it.
  Exec(Command(1, 73, 3003, {Lit(2), Lit(1), Lit(0), Lit(0), Lit(0)}, 3));
  EXPECT_TRUE(ChildCalls.empty());
  for (int opcode : {7, 99, 107, 999, 1010, 2000, 2010, 3000, 3002, 3004, 3010, 3049, 3052, 3100,
                     3102, 3104, 3110}) {
    // Cleared before each command, so that the 1 expected below comes from this opcode and not
    // from the one before.
    UnhandledCommandFlag = 0;
    Exec(Command(1, 73, opcode, {Lit(1), Lit(1)}), false);
    EXPECT_EQ(UnhandledCommandFlag, 1) << opcode;
  }
  for (int opcode : {1008, 1009, 2008, 2009, 3008, 3009, 3108, 3109, 3002}) {
    UnhandledCommandFlag = 0;
    Exec(Command(2, 74, opcode, {Lit(1), Lit(1), Lit(1)}), false);
    EXPECT_EQ(UnhandledCommandFlag, 1) << opcode;
  }
  UnhandledCommandFlag = 0;
  Exec(Command(2, 74, 3107, {Lit(1), Lit(2), Lit(3)}));
  EXPECT_EQ(UnhandledCommandFlag, 0);
}

}  // namespace
}  // namespace sf
