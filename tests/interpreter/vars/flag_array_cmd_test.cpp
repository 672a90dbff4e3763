/*
 * Executes the array, sort and database commands as scene bytecode and compares the variable banks
 * and the store register with expected values. Small helpers build the parameter expressions and
 * Arr wraps them into a command. Exec, from the base fixture, runs it against the live save state,
 * and VarA, VarB, TextS and Sr read the outcome. SetUp fills bank A with its own indices and loads
 * database tables 0 and 7, so expected numbers can be read straight from the positions used.
 */
#include "interpreter/vars/flag_array_cmd.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "interpreter/command_fixture.h"
#include "interpreter/flow/command_params.h"
#include "interpreter/flow/dispatch.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/vars/alloc_banks.h"
#include "interpreter/vars/databases.h"
#include "interpreter/vars/int_var_banks.h"
#include "interpreter/vars/str_var_banks.h"
#include "support/database_writer.h"
#include "support/scene_builder.h"
#include "support/scene_image.h"

namespace sf {
namespace {

using test::Lit;
using test::Sr;

constexpr int kBankB = 1;

std::string L(int value) { return Lit(value); }
// Gives the bytecode of a reference to the variable, not its value; VarA below is the live cell
// itself.
std::string A(int index) { return test::Var(test::kBankA, L(index)); }
std::string B(int index) { return test::Var(kBankB, L(index)); }
std::string S(int index) { return test::Var(test::kBankS, L(index)); }

// For commands with a repeated part, argc counts only the repeated items and not the fixed
// parameters before them: opcode 0 with B(2), 7, 8, 9 has four parameters and an argc of 3.
std::string Arr(int opcode, std::initializer_list<std::string_view> params, int overload = 0,
                int argc = -1) {
  return test::Command(1, 11, opcode, params, overload, argc);
}

// Returns a reference into the live block, so tests prepare and check the same storage that the
// commands work on.
int32_t& VarA(int i) { return LiveStateBlock.localVars.intBanks[0][i]; }
int32_t& VarB(int i) { return LiveStateBlock.localVars.intBanks[1][i]; }
std::vector<int32_t> RangeA(int from, int n) {
  return std::vector<int32_t>(&VarA(from), &VarA(from) + n);
}
std::vector<int32_t> RangeB(int from, int n) {
  return std::vector<int32_t>(&VarB(from), &VarB(from) + n);
}
// A string that was never set has no block and reads as an empty text, so both compare alike.
std::string TextS(int i) { return SStrVars[i].data != nullptr ? SStrVars[i].As<const char>() : ""; }

class FlagArrayCmdTest : public test::CommandTest {
 public:
  void SetUp() override {
    CommandTest::SetUp();
    for (int i = 0; i < kIntBankSize; ++i) VarA(i) = i;
    // Table 0 and table 7 differ in their one integer cell.
    LoadTable(0, {{10}, {{1, 'V'}}, {{"100"}}});
    // Row number 10 occurs twice: a look-up by number meets the first row, while a search by value
    // can still reach the third. "ABC" and "Abc" differ only in case, to tell the two text
    // searches apart.
    LoadTable(7, {{10, 20, 10},
                  {{1, 'V'}, {2, 'S'}, {3, 'V'}},
                  {{"5", "ABC", "6"}, {"7", "Abc", "8"}, {"9", "dup", "9"}}});
  }
  void TearDown() override {
    FreeDatabases();
    ClearDatabases();
    CommandTest::TearDown();
  }

  static void LoadTable(int n, const test::DatabaseSpec& spec) {
    std::vector<uint8_t> file = test::DatabaseFile(spec);
    ASSERT_EQ(ExpandDatabase(file, DatabaseTable[n].block, &DatabaseTable[n].size), 1);
    SetUpDatabaseTables();
    ASSERT_NE(DatabaseTable[n].block.data, nullptr);
  }
};

TEST_F(FlagArrayCmdTest, FillsCopiesAndSumsFollowTheirRuns) {
  struct Case {
    const char* name;
    std::string command;
    std::function<void()> check;
  };
  // Some checks capture this by reference, so it has to outlive the loop that calls them.
  const std::vector<int32_t> untouchedB(20, 0);
  const Case cases[] = {
      {"fill from the larger index", Arr(1, {A(10), A(5), L(7)}, 1),
       [] {
         // The run is A[5] to A[10] with both ends included, whichever is given first; A[4] and
         // A[11] show that it stops there.
         EXPECT_EQ(RangeA(4, 8), (std::vector<int32_t>{4, 7, 7, 7, 7, 7, 7, 11}));
       }},
      {"fill across banks", Arr(1, {A(0), B(3)}),
       [&] {
         // Ends in two different banks make no run, so A[1] keeps its 1.
         EXPECT_EQ(VarA(0), 0);
         EXPECT_EQ(VarA(1), 1);
         EXPECT_EQ(RangeB(0, 20), untouchedB);
       }},
      {"overlapping copy keeps the old values", Arr(2, {A(0), A(1), L(3)}),
       [] {
         // A[0] to A[2] hold 0, 1, 2 and move one place up. Copying upwards cell by cell without
         // saving the old values would spread the 0 over all of them.
         EXPECT_EQ(RangeA(0, 5), (std::vector<int32_t>{0, 0, 1, 2, 4}));
       }},
      {"strided copy", Arr(5, {A(0), L(2), B(10), L(3), L(3)}),
       [] {
         // Elements A[0], A[2], A[4] go to B[10], B[13], B[16]; the cells between stay 0.
         EXPECT_EQ(RangeB(10, 7), (std::vector<int32_t>{0, 0, 0, 2, 0, 0, 4}));
       }},
      // Every element lands on B[0]: the last one written is element 1,999, not 2,499.
      {"strided copy of 2,500 moves 2,000", Arr(5, {A(0), L(1), B(0), L(0), L(2500)}),
       [] { EXPECT_EQ(VarB(0), 1999); }},
      {"strided fill", Arr(4, {B(1), L(3), L(3), L(-2)}, 1),
       [] {
         // Three writes from B[1] in steps of 3 reach indices 1, 4 and 7.
         EXPECT_EQ(RangeB(0, 8), (std::vector<int32_t>{0, -2, 0, 0, -2, 0, 0, -2}));
       }},
      {"copy count 0", Arr(2, {A(5), B(0), L(0)}), [&] { EXPECT_EQ(RangeB(0, 20), untouchedB); }},
      {"sum of a run", Arr(100, {A(5), A(3)}), [] { EXPECT_EQ(Sr(), 3 + 4 + 5); }},
      {"sum across banks", Arr(100, {A(3), B(3)}), [] { EXPECT_EQ(Sr(), 0); }},
      {"sum of pairs, the pair across banks adds nothing",
       Arr(101,
           {test::Group(A(1) + "," + A(2)), test::Group(A(3) + "," + B(3)),
            test::Group(A(10) + "," + A(10))},
           0, 3),
       [] { EXPECT_EQ(Sr(), 1 + 2 + 10); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The commands write to both banks, so each case starts again from A[i] = i and an empty B.
    for (int i = 0; i < kIntBankSize; ++i) VarA(i) = i, VarB(i) = 0;
    // No sum below gives -1, so an expected 0 proves that the command wrote the register.
    LiveStateBlock.localVars.storeRegister = -1;
    Exec(c.command);
    EXPECT_EQ(UnhandledCommandFlag, 0);
    c.check();
  }
}

TEST_F(FlagArrayCmdTest, ACopyOfMoreThanTwoThousandMovesTwoThousand) {
  // With 6000 cells the source from 0 and the target from 3000 do not overlap, even for the full
  // 2,500 asked for.
  AllocFlagBankH(6000);
  auto* h = AllocFlagBanks[0].block.As<int32_t>();
  for (int i = 0; i < 2500; ++i) h[i] = i + 1;
  Exec(Arr(2, {test::Var(test::kBankH, L(0)), test::Var(test::kBankH, L(3000)), L(2500)}));
  // Element 1,999 carries 1,999 + 1 = 2000 and is the last one moved; the cell after it still has
  // its 0.
  EXPECT_EQ(h[3000 + 1999], 2000);
  EXPECT_EQ(h[3000 + 2000], 0);
  FreeAllocFlagBanks();
}

TEST_F(FlagArrayCmdTest, ValueListsWriteEachItemToItsPlace) {
  Exec(Arr(0, {B(2), L(7), L(8), L(9)}, 0, 3));
  EXPECT_EQ(RangeB(1, 5), (std::vector<int32_t>{0, 7, 8, 9, 0}));
  Exec(Arr(3, {B(10), L(4), L(1), L(2)}, 0, 2));
  // Here the second parameter is a step: the items go to B[10] and B[10 + 4].
  EXPECT_EQ(VarB(10), 1);
  EXPECT_EQ(VarB(14), 2);
  // 6 reads each listed variable moved by the offset.
  Exec(Arr(6, {B(20), L(100), A(1), A(5)}, 0, 2));
  // A[1] and A[5] moved by 100 are A[101] and A[105], and each holds its own index.
  EXPECT_EQ(RangeB(20, 2), (std::vector<int32_t>{101, 105}));
  // An item outside its bank writes nothing, and the items after it still go on.
  Exec(Arr(0, {B(1998), L(1), L(2), L(3)}, 0, 3));
  EXPECT_EQ(RangeB(1998, 2), (std::vector<int32_t>{1, 2}));
}

TEST_F(FlagArrayCmdTest, SortsOrderPayloadsByKeysAndNeverTradeEqualKeys) {
  struct Case {
    int opcode;
    std::vector<int32_t> keys, data, expected;
  };
  // 200 sorts downwards and 201 upwards. In the last case the 7 changes places with the first 5,
  // which gives keys 7, 5, 5 and data 3, 2, 1; the two equal keys are then left as they are. A
  // stable sort would give 3, 1, 2.
  const Case cases[] = {
      {200, {1, 3, 2}, {10, 30, 20}, {30, 20, 10}},
      {201, {1, 3, 2}, {10, 30, 20}, {10, 20, 30}},
      {200, {5, 5, 7}, {1, 2, 3}, {3, 2, 1}},  // not 3, 1, 2: the exchange order
  };
  for (const Case& c : cases) {
    for (size_t i = 0; i < 3; ++i) VarA(i) = c.keys[i], VarB(i) = c.data[i];
    Exec(Arr(c.opcode, {L(3), A(0), B(0)}));
    EXPECT_EQ(RangeB(0, 3), c.expected);
    EXPECT_EQ(RangeA(0, 3), c.keys);  // the key run is not written
  }

  // Texts travel with their keys; overload 3 writes them to another run.
  for (int i = 0; i < 3; ++i) VarA(i) = std::vector<int32_t>{2, 1, 3}[i];
  WriteStrVar(0, "two", kVarBankS);
  WriteStrVar(2, "three", kVarBankS);
  Exec(Arr(201, {L(3), A(0), S(0), S(10)}, 3));
  // The smallest key, 1, belongs to S[1], which was never written, so an empty text comes first.
  EXPECT_EQ(TextS(10), "");
  EXPECT_EQ(TextS(11), "two");
  EXPECT_EQ(TextS(12), "three");
  // The source run keeps its order when another run receives the result.
  EXPECT_EQ(TextS(0), "two");

  // FLAGINDEXSORT: positions from the key run's own index, written over the keys.
  VarA(100) = 30, VarA(101) = 10, VarA(102) = 20;
  Exec(Arr(211, {L(3), A(100)}));
  // In rising order the keys are 10, 20 and 30, found at A[101], A[102] and A[100].
  EXPECT_EQ(RangeA(100, 3), (std::vector<int32_t>{101, 102, 100}));
  // The command before replaced the keys with positions, so they are set again.
  VarA(100) = 30, VarA(101) = 10, VarA(102) = 20;
  Exec(Arr(210, {L(3), A(100), B(0), L(1)}, 2));
  // Downwards the keys stand at places 0, 2 and 1 of the run; counting from the last parameter, 1,
  // makes them 1, 3, 2.
  EXPECT_EQ(RangeB(0, 3), (std::vector<int32_t>{1, 3, 2}));
}

TEST_F(FlagArrayCmdTest, SortsWithABadRunChangeNothingAndReportOnlyInDebugMode) {
  // The first command has a count of 0; in each of the others one run passes index 1999, the end
  // of its bank.
  const std::string commands[] = {
      Arr(200, {L(0), A(0), B(0)}),
      Arr(201, {L(3), A(0), B(1998)}),  // the data run's end lies past bank B
      Arr(211, {L(3), A(1999)}),
      Arr(210, {L(2), A(0), B(1999)}, 1),
  };
  for (int debug : {0, 1}) {
    DebugModeFlag = debug;
    for (const std::string& command : commands) {
      // Keys that repeat 3, 2, 1 are out of order for a rising sort, and B[i] = i shows at once if
      // data has moved.
      for (int i = 0; i < kIntBankSize; ++i) VarA(i) = 3 - i % 3, VarB(i) = i;
      const int before = DebugMsgRing.count;
      Exec(command);
      EXPECT_EQ(RangeA(0, 3), (std::vector<int32_t>{3, 2, 1}));
      EXPECT_EQ(VarA(1999), 3 - 1999 % 3);
      EXPECT_EQ(RangeB(1997, 3), (std::vector<int32_t>{1997, 1998, 1999}));
      // debug is 0 or 1, which is also the number of messages expected from one command.
      EXPECT_EQ(DebugMsgRing.count - before, debug);
    }
  }
}

TEST_F(FlagArrayCmdTest, DatabaseCommandsReadTablesByNumber) {
  Exec(Arr(300, {L(9), L(20), L(3), A(0)}));  // 9 reads table 7
  EXPECT_EQ(VarA(0), 8);
  // -3 is clamped to table 0, whose only cell is 100.
  Exec(Arr(300, {L(-3), L(10), L(1), A(0)}));
  EXPECT_EQ(VarA(0), 100);
  Exec(Arr(300, {L(7), L(10), L(2), A(0)}));  // a text column gives 0
  EXPECT_EQ(VarA(0), 0);
  Exec(Arr(301, {L(7), L(20), L(2), S(3)}));
  EXPECT_EQ(TextS(3), "Abc");
  Exec(Arr(301, {L(7), L(20), L(1), S(3)}));  // an integer column gives no text
  EXPECT_EQ(TextS(3), "");

  struct Query {
    std::string command;
    int32_t sr;
  };
  // A column type is 2 for text, 1 for integers and 0 for no such column. The searches give the
  // row number of the first match or -1. 306 ignores case, so "abc" already matches "ABC" in row
  // 10; 307 compares exactly and needs "Abc" to find row 20.
  const Query queries[] = {
      {Arr(303, {L(7), L(20)}), 1},
      {Arr(303, {L(7), L(30)}), 0},
      {Arr(304, {L(7), L(2)}), 2},
      {Arr(304, {L(7), L(3)}), 1},
      {Arr(304, {L(7), L(4)}), 0},
      {Arr(305, {L(7), L(3), L(9)}), 10},  // the third row repeats row number 10
      {Arr(305, {L(7), L(2), L(5)}), -1},
      {Arr(306, {L(7), L(2), test::Quoted("abc")}), 10},
      {Arr(307, {L(7), L(2), test::Quoted("abc")}), -1},
      {Arr(307, {L(7), L(2), test::Quoted("Abc")}), 20},
      {Arr(303, {L(3), L(10)}), 0},  // table 3 is not loaded
  };
  for (const Query& q : queries) {
    Exec(q.command);
    EXPECT_EQ(Sr(), q.sr);
  }
}

// An item of 302: opener, kind, then its own bracketed list.
std::string RowItem(int kind, std::initializer_list<std::string_view> params) {
  // Kind 0 is a NUL byte, so it is added as a counted std::string; a C literal would end at it.
  return "{" + std::string(1, static_cast<char>(kind)) + test::ParamList(params);
}

TEST_F(FlagArrayCmdTest, RowListReadsItemsOfEveryKindAndConsumesTheListForAnyTable) {
  Exec(Arr(302,
           {L(7), L(10), RowItem(0, {L(3), A(0)}), test::Line(12) + RowItem(1, {L(2), S(0)}),
            RowItem(2, {L(1), B(0), L(3)}), RowItem(3, {L(1), S(5), L(2)})},
           0, 4));
  EXPECT_EQ(VarA(0), 6);
  EXPECT_EQ(TextS(0), "ABC");
  // Kind 2 reads a run of columns: 1 to 3 give 5, 0 and 6, the 0 standing for the text column.
  // Kind 3 does the same for texts, and there the integer column comes out empty.
  EXPECT_EQ(RangeB(0, 4), (std::vector<int32_t>{5, 0, 6, 0}));
  EXPECT_EQ(TextS(5), "");
  EXPECT_EQ(TextS(6), "ABC");

  // Table 9 is no table here: nothing is written, and the list is read to its end.
  VarA(0) = -1;
  Exec(Arr(302, {L(9), L(10), RowItem(0, {L(3), A(0)}), RowItem(1, {L(2), S(0)})}, 0, 2));
  // Were 9 clamped to table 7, as 300 does it, A[0] would now be 6.
  EXPECT_EQ(VarA(0), -1);
}

TEST_F(FlagArrayCmdTest, OpcodesAndOverloadsNotListedAreUnhandled) {
  // 7 and 308 are opcodes without a command; 2 and 200 exist, but not with the overload given.
  for (const std::string& command : {Arr(7, {A(0)}), Arr(2, {A(0), A(1), L(1)}, 1),
                                     Arr(200, {L(1), A(0), A(1)}, 4), Arr(308, {L(0)})}) {
    // The flag is cleared each time, so every command has to raise it by itself.
    UnhandledCommandFlag = 0;
    test::InstallSceneImage(1, command);
    // Dispatch reads from the record's cursor, which must first point at the start of the newly
    // installed bytecode.
    LiveSceneRecord.cur = LiveSceneRecord.bytecode;
    DispatchCommand(LiveStateBlock.interpContext, LiveSceneRecord);
    FreeCommandParams(kCommandParamCount, CommandParams);
    EXPECT_EQ(UnhandledCommandFlag, 1);
  }
}

}  // namespace
}  // namespace sf
