#include "interpreter/flow/expressions.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "base/debug_mode.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/vars/int_var_banks.h"
#include "support/scene_builder.h"

namespace sf {
namespace {

using namespace test;

// Bytecode held in a buffer of exactly its size, so that a read past the end is caught.
class Code {
 public:
  explicit Code(const std::string& bytes) : bytes_(bytes.begin(), bytes.end()) {}
  CodeCursor Cursor() const { return {bytes_.data(), bytes_.data() + bytes_.size()}; }
  const uint8_t* At(size_t offset) const { return bytes_.data() + offset; }

 private:
  std::vector<uint8_t> bytes_;
};

class ExpressionsTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearSaveStateBlock(LiveStateBlock); }
  void TearDown() override {
    ClearSaveStateBlock(LiveStateBlock);
    DebugModeFlag = 0;
  }
};

// Evaluates bytes that must hold exactly one expression.
int32_t Eval(const std::string& bytes) {
  const Code code(bytes);
  CodeCursor at = code.Cursor();
  int32_t value = -12345;
  EXPECT_EQ(EvalExpression(at, &value), 1);
  EXPECT_TRUE(at.AtEnd());
  return value;
}

std::string Bin(int32_t a, int code, int32_t b) { return Lit(a) + Op(code) + Lit(b); }

TEST_F(ExpressionsTest, ArithmeticAndPrecedence) {
  struct Case {
    const char* what;
    std::string bytes;
    int32_t expected;
  };
  const Case cases[] = {
      {"2+3*4", Lit(2) + Op(op::kAdd) + Lit(3) + Op(op::kMul) + Lit(4), 14},
      {"1+6&3", Lit(1) + Op(op::kAdd) + Lit(6) + Op(op::kAnd) + Lit(3), 3},
      {"8-2-1", Lit(8) + Op(op::kSub) + Lit(2) + Op(op::kSub) + Lit(1), 5},
      {"2*3|1 one level", Lit(2) + Op(op::kMul) + Lit(3) + Op(op::kOr) + Lit(1), 7},
      {"(1+2)*3", Group(Bin(1, op::kAdd, 2)) + Op(op::kMul) + Lit(3), 9},
      {"7/0", Bin(7, op::kDiv, 0), 7},
      {"7%0", Bin(7, op::kMod, 0), 7},
      {"-7/2", Bin(-7, op::kDiv, 2), -3},
      {"-7%2", Bin(-7, op::kMod, 2), -1},
      {"-7>>1", Bin(-7, op::kShr, 1), -4},
      {"1<<33", Bin(1, op::kShl, 33), 2},
      {"5^3", Bin(5, op::kXor, 3), 6},
      {"INT_MIN/-1", Bin(INT_MIN, op::kDiv, -1), INT_MIN},
      {"INT_MIN%-1", Bin(INT_MIN, op::kMod, -1), 0},
      {"INT_MAX+1 wraps", Bin(INT_MAX, op::kAdd, 1), INT_MIN},
      {"code 15 keeps left", Bin(9, 15, 4), 9},
      {"-(3)", Unary(op::kMinus, Group(Lit(3))), -3},
      {"~0", Unary(op::kNot, Lit(0)), -1},
      {"-2*3: unary takes one term", Unary(op::kMinus, Lit(2)) + Op(op::kMul) + Lit(3), -6},
      {"-INT_MIN", Unary(op::kMinus, Lit(INT_MIN)), INT_MIN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Eval(c.bytes), c.expected);
  }
}

TEST_F(ExpressionsTest, VariablesAndIndexExpressions) {
  LiveLocalVars().intBanks[kBankA][5] = 40;
  LiveLocalVars().storeRegister = 2;
  LiveStateBlock.bankL[3] = 7;
  // A[L[3] - 2] + STORE
  EXPECT_EQ(Eval(Var(kBankA, Var(kBankL, Lit(3)) + Op(op::kSub) + Lit(2)) + Op(op::kAdd) +
                 Var(kBankRegister)),
            42);
  // A bad variable reads 0 and the expression goes on.
  EXPECT_EQ(Eval(Var(kBankA, Lit(2000)) + Op(op::kAdd) + Lit(1)), 1);
}

TEST_F(ExpressionsTest, FailuresGiveZeroAndLeaveTheCursor) {
  const std::string bad[] = {
      "",                                // nothing
      Var(kBankS, Lit(0)),               // string bank
      Lit(1) + Op(op::kAdd),             // ends after an operator
      Group(Lit(1)).substr(0, 7),        // unclosed bracket
      Lit(1).substr(0, 4),               // literal cut short
      Var(kBankA, Lit(0)).substr(0, 8),  // index without "]"
      Unary(3, Lit(1)),                  // unknown unary operator
      "\x0A" + Lit(1),                   // a line marker is no term
      "\x82\xA0",                        // nor is text
  };
  for (const std::string& bytes : bad) {
    const Code code(bytes);
    CodeCursor at = code.Cursor();
    int32_t value = 99;
    EXPECT_EQ(EvalExpression(at, &value), 0);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(at.pos, code.At(0));
  }
}

TEST_F(ExpressionsTest, ThirtyTermsPassAndThirtyOneFail) {
  std::string terms = Lit(1);
  for (int i = 1; i < 30; ++i) terms += Op(op::kAdd) + Lit(1);
  EXPECT_EQ(Eval(terms), 30);

  const Code code(terms + Op(op::kAdd) + Lit(1));
  CodeCursor at = code.Cursor();
  int32_t value = 0;
  EXPECT_EQ(EvalExpression(at, &value), 0);
}

TEST_F(ExpressionsTest, NestingIsCapped) {
  auto nested = [](int depth) {
    return std::string(depth, '(') + Lit(5) + std::string(depth, ')');
  };
  EXPECT_EQ(Eval(nested(200)), 5);
  const Code deep(nested(100000));
  CodeCursor at = deep.Cursor();
  int32_t value = 0;
  EXPECT_EQ(EvalExpression(at, &value), 0);

  std::string unary;
  for (int i = 0; i < 100000; ++i) unary += Op(op::kMinus);
  unary += Lit(5);
  const Code chain(unary);
  at = chain.Cursor();
  EXPECT_EQ(EvalExpression(at, &value), 0);
}

TEST_F(ExpressionsTest, ExpressionStopsBeforeANonOperator) {
  const Code code(Lit(4) + Op(op::kEq) + Lit(4));
  CodeCursor at = code.Cursor();
  int32_t value = 0;
  ASSERT_EQ(EvalExpression(at, &value), 1);
  EXPECT_EQ(value, 4);
  EXPECT_EQ(at.pos, code.At(6));
}

TEST_F(ExpressionsTest, Assignments) {
  LocalVarArea& area = LiveLocalVars();
  auto run = [](const std::string& bytes) {
    const Code code(bytes);
    CodeCursor at = code.Cursor();
    const int ok = ExecAssignment(at);
    if (ok) {
      EXPECT_TRUE(at.AtEnd());
    }
    return ok;
  };
  EXPECT_EQ(run(Assign(Var(kBankB, Lit(1)), op::kSet, Bin(2, op::kAdd, 3))), 1);
  EXPECT_EQ(area.intBanks[kBankB][1], 5);
  EXPECT_EQ(run(Assign(Var(kBankB, Lit(1)), 20 + op::kMul, Lit(4))), 1);
  EXPECT_EQ(area.intBanks[kBankB][1], 20);
  EXPECT_EQ(run(Assign(Var(kBankB, Lit(1)), 20 + op::kShr, Lit(2))), 1);
  EXPECT_EQ(area.intBanks[kBankB][1], 5);
  EXPECT_EQ(run(Assign(Var(kBankB, Lit(1)), 35, Lit(9))), 1);  // 31 to 39 change nothing
  EXPECT_EQ(area.intBanks[kBankB][1], 5);
  EXPECT_EQ(run(Assign(Var(kBankRegister), op::kSet, Lit(-8))), 1);
  EXPECT_EQ(area.storeRegister, -8);
  EXPECT_EQ(run(Assign(Var(kBankA + kView2Bit, Lit(3)), op::kSet, Lit(5))), 1);
  EXPECT_EQ(area.intBanks[kBankA][0], 1 << 6);

  // A bad variable is no error of the statement; a malformed statement is.
  EXPECT_EQ(run(Assign(Var(kBankA, Lit(-1)), op::kSet, Lit(1))), 1);
  EXPECT_EQ(run(Assign(Var(kBankA, Lit(0)), op::kEq, Lit(1))), 0);
  EXPECT_EQ(run(Assign(Lit(3), op::kSet, Lit(1))), 0);
  EXPECT_EQ(run(Assign(Var(kBankS, Lit(0)), op::kSet, Lit(1))), 0);
  EXPECT_EQ(run(Assign(Var(kBankA, Lit(0)), op::kSet, "")), 0);
}

// Evaluates bytes that must hold one condition followed by the closing ")" of its list.
int Condition(const std::string& bytes, bool comparisonOnly = false) {
  const Code code(bytes + ")");
  CodeCursor at = code.Cursor();
  int result = -1;
  const int ok = comparisonOnly ? EvalComparison(at, &result) : EvalCondition(at, &result);
  if (ok != 1) return -1;
  EXPECT_EQ(at.Peek(), ')');
  EXPECT_EQ(at.end - at.pos, 1);
  return result;
}

TEST_F(ExpressionsTest, Comparisons) {
  struct Case {
    int code;
    int32_t left, right;
    int expected;
  };
  const Case cases[] = {
      {op::kEq, 3, 3, 1},  {op::kNe, 3, 3, 0},  {op::kLe, 3, 3, 1}, {op::kLt, -1, 0, 1},
      {op::kGe, -5, 2, 0}, {op::kGt, 2, -5, 1}, {46, 1, 1, -1},  // 46 is no comparison
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(Condition(Bin(c.left, c.code, c.right), true), c.expected);
  }
  // Condition brackets around the comparison, and a bracket that belongs to the left side.
  EXPECT_EQ(Condition(Group(Group(Bin(2, op::kLt, 3))), true), 1);
  EXPECT_EQ(
      Condition(Group(Bin(1, op::kAdd, 2)) + Op(op::kMul) + Lit(2) + Op(op::kEq) + Lit(6), true),
      1);
  EXPECT_EQ(Condition("(" + Bin(2, op::kLt, 3) + Lit(1), true), -1);  // bracket left open
}

TEST_F(ExpressionsTest, ConditionsShortCircuitLeftToRight) {
  const std::string yes = Bin(1, op::kEq, 1);
  const std::string no = Bin(1, op::kEq, 2);
  EXPECT_EQ(Condition(yes + Op(op::kLogAnd) + yes), 1);
  EXPECT_EQ(Condition(yes + Op(op::kLogAnd) + no), 0);
  EXPECT_EQ(Condition(no + Op(op::kLogOr) + yes), 1);
  EXPECT_EQ(Condition(no + Op(op::kLogOr) + no), 0);
  // A false operand before "and" ends the whole chain, even with a true "or" behind it.
  EXPECT_EQ(Condition(no + Op(op::kLogAnd) + yes + Op(op::kLogOr) + yes), 0);
  EXPECT_EQ(Condition(yes + Op(op::kLogOr) + no + Op(op::kLogAnd) + no), 1);
  // Brackets that hold a logical operator are a condition of their own.
  EXPECT_EQ(Condition(Group(no + Op(op::kLogAnd) + yes) + Op(op::kLogOr) + yes), 1);
  // The skipped part is not evaluated: a bad variable there is never read.
  DebugModeFlag = 1;
  const int before = VarReportCount;
  EXPECT_EQ(Condition(yes + Op(op::kLogOr) + Var(kBankA, Lit(5000)) + Op(op::kEq) + Lit(0)), 1);
  EXPECT_EQ(VarReportCount, before);
  // Operators 62 to 79 fail; a skip that meets a line marker fails.
  EXPECT_EQ(Condition(yes + Op(62) + yes), -1);
  EXPECT_EQ(Condition(no + Op(op::kLogAnd) + "\x0A" + yes), -1);
}

TEST_F(ExpressionsTest, DeeplyNestedConditionsFail) {
  const std::string yes = Bin(1, op::kEq, 1);
  auto nested = [&](int depth) {
    std::string condition = yes + Op(op::kLogAnd) + yes;
    for (int i = 0; i < depth; ++i) condition = Group(condition) + Op(op::kLogAnd) + yes;
    return condition;
  };
  EXPECT_EQ(Condition(nested(50)), 1);
  EXPECT_EQ(Condition(nested(300)), -1);
}

}  // namespace
}  // namespace sf
