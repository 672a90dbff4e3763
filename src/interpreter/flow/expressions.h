// Integer expressions, assignments and conditions of the scenario bytecode.
//
// A term is "$" bank ["[" expression "]"], "$" 0xFF and a 32-bit literal, "(" expression ")" or
// "\" u term (u: 0 plus, 1 minus, 10 bitwise not). Terms are joined by "\" c with c below 20:
// 0 + 1 - 2 * 3 / 4 % 5 AND 6 OR 7 XOR 8 << 9 >>; codes 10 to 19 keep the left operand. All
// operators but + and - bind tighter than those two and share one level. Assignments use the codes
// 20 to 39 (30 plain, 20 + c compound), comparisons 40 to 59, logical and / or 60 and 61.
//
// Every routine reads through a CodeCursor and never at or past its end; a routine that fails
// leaves the cursor where it was.
#pragma once

#include <cstdint>

namespace sf {

// A read position in a scene's bytecode and the end of that bytecode.
struct CodeCursor {
  const uint8_t* pos = nullptr;
  const uint8_t* end = nullptr;

  bool AtEnd() const { return pos >= end; }
  // The byte at offset from pos, or -1 past the end.
  int Peek(int offset = 0) const { return end - pos > offset ? pos[offset] : -1; }
};

// Operator codes after "\".
enum ExprOp : int {
  kOpAdd = 0,
  kOpSub = 1,
  kOpMul = 2,
  kOpDiv = 3,
  kOpMod = 4,
  kOpAnd = 5,
  kOpOr = 6,
  kOpXor = 7,
  kOpShl = 8,
  kOpShr = 9,
  kOpUnaryNot = 10,
  kOpBinaryEnd = 20,  // codes below are two-operand operators
  kOpAssignFirst = 20,
  kOpAssign = 30,
  kOpAssignEnd = 40,
  kOpCompareFirst = 40,  // 40 ==, 41 !=, 42 <=, 43 <, 44 >=, 45 >
  kOpCompareEnd = 60,
  kOpLogicalAnd = 60,
  kOpLogicalOr = 61,
  kOpLogicalEnd = 80,
};

// Terms in one expression; one more fails it.
constexpr int kMaxExprTerms = 30;
// Brackets, unary operators and conditions nested deeper than this fail the evaluation, so that
// crafted bytecode cannot exhaust the stack.
constexpr int kMaxExprNesting = 256;

// What a "$" reference names.
enum VarRefKind : int {
  kVarRefNone = 0,
  kVarRefInt = 1,
  kVarRefLiteral = 2,
  kVarRefStr = 3,
};

// Classifies the term at the cursor: an integer or string variable (bank stored, cursor moved past
// the bank byte), a literal (its value stored, cursor moved past it) or none (cursor unchanged).
int ParseVarRef(CodeCursor& at, int* bankOrLiteral);

// Reads the index of a reference to bank: "[" expression "]" for banks below 130, nothing (index
// 0) for the others. 1 and the cursor moved past it, or 0.
int ParseVarIndex(CodeCursor& at, int bank, int* index);

// Evaluates an expression (only one term with singleTerm). 1 and the cursor moved past it, or 0
// with value 0.
int EvalExpression(CodeCursor& at, int32_t* value, bool singleTerm = false);

// Runs a "$" statement: target, "\" assignment code, expression. A bad variable is reported by
// the access routines and still succeeds; only a malformed statement gives 0.
int ExecAssignment(CodeCursor& at);

// Evaluates one comparison, with any condition brackets around it. result is 0 or 1.
int EvalComparison(CodeCursor& at, int* result);

// Evaluates a chain of comparisons joined by and / or, left to right on one level.
int EvalCondition(CodeCursor& at, int* result);

// Applies a two-operand operator to left and right into target, in 32-bit wrap-around arithmetic.
// A zero divisor keeps left; the smallest int divided by -1 gives itself (remainder 0).
void ApplyArithOp(int32_t left, int32_t right, int op, int32_t* target);

}  // namespace sf
