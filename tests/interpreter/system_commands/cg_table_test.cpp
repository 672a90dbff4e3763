// The CG-table commands of module 1:4 run through the dispatch on a loaded table.
#include "scene_effects/backgrounds/cg_table.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "interpreter/command_fixture.h"
#include "interpreter/flow/dispatch.h"
#include "interpreter/vars/global_vars.h"
#include "interpreter/vars/int_var_banks.h"
#include "interpreter/vars/str_var_banks.h"
#include "support/cg_table_writer.h"
#include "support/scene_builder.h"

namespace sf {
namespace {

using test::Lit;
using test::Quoted;
using test::Sr;
using test::Sys;
using test::Var;

constexpr int kNoSr = INT_MIN;  // the command leaves the store register alone

std::string A(int index) { return Var(test::kBankA, Lit(index)); }
std::string S(int index) { return Var(test::kBankS, Lit(index)); }
// A string variable without data reads as empty text, so a cleared variable and one never written
// compare alike.
std::string Text(int index) {
  return SStrVars[index].data != nullptr ? SStrVars[index].As<const char>() : "";
}

// Loads seven entries, each with a name, a flag number and its codes, on top of cleared global
// variables. Every test thus starts with no entry flagged, and the counts it expects depend on
// that.
class CgTableCommandTest : public test::CommandTest {
 public:
  void SetUp() override {
    CommandTest::SetUp();
    LiveGlobalVars = {};
    // Groups by code[0]: 1 (EV_A, EV_B), 2 (EV_C), 3 (EV_D, EV_E), 4 (EV_F), 5 (EV_G).
    std::vector<std::uint8_t> file = test::CgTableFileOf("CGTABLE2", {{"EV_A", 10, {1}},
                                                                      {"EV_B", 11, {1}},
                                                                      {"EV_C", 30, {2, 5}},
                                                                      {"EV_D", 12, {3}},
                                                                      {"EV_E", 13, {3, 1}},
                                                                      {"EV_F", 14, {4}},
                                                                      {"EV_G", 15, {5}}});
    // The result must be 1 before any command runs, since the expected values rest on this table
    // being loaded.
    ASSERT_EQ(CgTableDecode(static_cast<int>(file.size()), file.data()), 1);
  }
  void TearDown() override {
    CgTableFree();
    // The switch is global and a test turns it off, so it goes back to 1 along with the table and
    // the flags.
    CgAutoMarkSwitch = 1;
    LiveGlobalVars = {};
    CommandTest::TearDown();
  }
};

// One command after another, each with the store register it leaves and, where it writes one,
// an integer variable of bank A.
TEST_F(CgTableCommandTest, TheOpcodesQueryAndChangeTheTable) {
  // With aIndex at its default of -1 a step checks the store register alone.
  struct Step {
    std::string command;
    int sr;
    int aIndex = -1;
    int aValue = 0;
  };
  // In the commands that take a place in the table, the numbers up to -1 act as a path counted
  // from 0. {2, -1} is the third group, which starts with EV_D, so 1834 stores 12; a leading -1
  // means the whole table, so 1850 counts 5 groups.
  const std::string none = Lit(-1), zero = Lit(0);
  // Later steps rely on the flags earlier ones leave, so the order matters. The first marks flag
  // EV_A, EV_B and EV_C, and 3 * 100 / 7 cut to a whole number gives 42. Clearing EV_B and the
  // second group leaves EV_A; 1852 on the third group then adds EV_D and EV_E, which makes 3
  // again. A failed lookup stores -1 in its variable.
  const std::vector<Step> steps = {
      {Sys(1500), 7},
      {Sys(1800, {Quoted("ev_a")}), 1},
      {Sys(1810, {Lit(1)}), 1},
      {Sys(1820, {Lit(30)}), 1},
      {Sys(1820, {Lit(99)}), 0},
      {Sys(1501), 3},
      {Sys(1502), 42},  // 3 of 7
      {Sys(1503, {Quoted("ev_b")}), 11},
      {Sys(1503, {Quoted("nope")}), -1},
      {Sys(1504, {Quoted("Ev_C")}), 1},
      {Sys(1504, {Quoted("nope")}), -1},
      {Sys(1811, {Lit(1)}), 1},
      {Sys(1802, {Quoted("ev_b"), A(0)}), 1, 0, 0},
      {Sys(1831, {Lit(1), none, zero, zero, zero}), 1},
      {Sys(1832, {Lit(1), none, zero, zero, zero, A(1)}), 1, 1, 0},
      {Sys(1812, {Lit(7), A(2)}), 0, 2, -1},
      {Sys(1804, {Quoted("ev_e"), A(3)}), 1, 3, 13},
      {Sys(1814, {Lit(5), A(3)}), 1, 3, 14},
      {Sys(1834, {Lit(2), none, zero, zero, zero, A(3)}), 1, 3, 12},
      {Sys(1805, {Quoted("ev_e"), Lit(1), A(4)}), 1, 4, 1},
      {Sys(1815, {Lit(4), Lit(5), A(4)}), 0, 4, -1},  // no code 5
      {Sys(1825, {Lit(30), Lit(1), A(4)}), 1, 4, 5},
      {Sys(1835, {Lit(3), none, zero, zero, zero, Lit(0), A(4)}), 1, 4, 4},
      {Sys(1806, {Quoted("ev_c"), A(10), A(11), A(12), A(13), A(14)}), 1, 11, 5},
      {Sys(1826, {Lit(99), A(10), A(11), A(12), A(13), A(14)}), 0, 11, -1},
      {Sys(1816, {Lit(4), A(10), A(11), A(12), A(13), A(14)}), 1, 10, 3},
      {Sys(1836, {Lit(9), none, zero, zero, zero, A(10), A(11), A(12), A(13), A(14)}), 0, 10, -1},
      {Sys(1850, {none, zero, zero, zero, zero}), 5},
      {Sys(1850, {Lit(2), none, zero, zero, zero}), 2},
      {Sys(1851, {none, zero, zero, zero, zero}), 1},  // EV_A stands for its group
      {Sys(1852, {Lit(2), none, zero, zero, zero}), 1},
      {Sys(1501), 3},
      {Sys(1853, {none, zero, zero, zero, zero}), 1},
      {Sys(1501), 0},
      {Sys(1505, {Quoted("ev_g")}), kNoSr},
      {Sys(1501), 1},
      {Sys(1506, {Quoted("ev_g")}), kNoSr},
      {Sys(1507), kNoSr},
      {Sys(1501), 7},
      {Sys(1508), kNoSr},
      {Sys(1501), 0},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(i);
    const Step& step = steps[i];
    // The sentinel goes in before every command, so a step that expects kNoSr proves the register
    // was not written.
    LiveLocalVars().storeRegister = kNoSr;
    UnhandledCommandFlag = 0;
    Exec(step.command);
    EXPECT_EQ(UnhandledCommandFlag, 0);
    EXPECT_EQ(Sr(), step.sr);
    // Variables are compared right after their own step because later steps reuse the same ones,
    // such as A(3) and A(4).
    if (step.aIndex >= 0) {
      EXPECT_EQ(test::BankA(step.aIndex), step.aValue);
    }
  }
}

// The lookups by index, flag number and path return the same names the table was built with. A
// miss sets the register to 0 and empties the target, as shown by S(0), which held EV_C just
// before.
TEST_F(CgTableCommandTest, NamesListsAndTheAutoMarkSwitch) {
  Exec(Sys(1813, {Lit(2), S(0)}));
  EXPECT_EQ(Sr(), 1);
  EXPECT_EQ(Text(0), "EV_C");
  Exec(Sys(1823, {Lit(99), S(0)}));
  EXPECT_EQ(Sr(), 0);
  EXPECT_EQ(Text(0), "");
  // The path {2, 1, -1} leads to the second entry of the third group, EV_E.
  Exec(Sys(1833, {Lit(2), Lit(1), Lit(-1), Lit(0), Lit(0), S(1)}));
  EXPECT_EQ(Text(1), "EV_E");
  Exec(Sys(1510, {Lit(12), S(2)}));
  EXPECT_EQ(Sr(), 1);
  EXPECT_EQ(Text(2), "EV_D");
  Exec(Sys(1510, {Lit(99), S(2)}));
  EXPECT_EQ(Sr(), 0);
  EXPECT_EQ(Text(2), "");

  // n above the count lists every entry once; overload 1 adds the flag numbers.
  Exec(Sys(1820, {Lit(15)}));
  // The seven names go to S(20) to S(26), their flags to A(20) to A(26) and their flag numbers to
  // A(40) to A(46). Asking for 50 must leave S(27) and A(47) untouched. EV_G was flagged just
  // above, so A(26) is 1 while EV_F's A(25) is 0.
  Exec(Sys(1509, {Lit(50), S(20), A(20), A(40)}, 1));
  EXPECT_EQ(Text(20), "EV_A");
  EXPECT_EQ(Text(26), "EV_G");
  EXPECT_EQ(Text(27), "");
  EXPECT_EQ(test::BankA(26), 1);
  EXPECT_EQ(test::BankA(25), 0);
  EXPECT_EQ(test::BankA(46), 15);
  EXPECT_EQ(test::BankA(47), 0);
  Exec(Sys(1509, {Lit(0), S(30), A(30)}));
  EXPECT_EQ(Text(30), "");

  Exec(Sys(1521));
  EXPECT_EQ(CgAutoMarkSwitch, 0);
  Exec(Sys(1520));
  EXPECT_EQ(CgAutoMarkSwitch, 1);

  // These numbers lie near handled opcodes but have no command, so each must raise the flag. It is
  // cleared inside the loop because one hit would otherwise hide a later miss.
  for (int opcode : {1511, 1599, 1803, 1824, 1807, 1840, 1854}) {
    UnhandledCommandFlag = 0;
    Exec(Sys(opcode));
    EXPECT_EQ(UnhandledCommandFlag, 1) << opcode;
  }
  UnhandledCommandFlag = 0;
}

}  // namespace
}  // namespace sf
