/*
 * Evaluates the scenario's integer expressions, assignments and conditions straight from bytecode,
 * without building a tree. EvalCondition splits a chain at and/or and hands the parts to
 * EvalComparison, which gets both sides from EvalExpression; that collects terms through ReadTerm
 * and reduces them with ApplyArithOp. ReadTerm recurses for brackets, unary operators and variable
 * indexes, so a shared nesting count bounds the recursion. The parsers move the caller's cursor
 * only on success, so a failed call leaves the position where it was.
 */
#include "interpreter/expressions.h"

#include <climits>

#include "base/byte_ops.h"
#include "base/sjis_string.h"
#include "interpreter/int_var_banks.h"

namespace sf {

namespace {

constexpr int kDollar = '$';
constexpr int kBackslash = '\\';
constexpr int kLineMarker = 0x0A;
constexpr int kLiteralBytes = 6;  // "$" 0xFF and the 32-bit value

// Terms, brackets and conditions entered and not yet left; see kMaxExprNesting.
int nestingDepth = 0;

// The count goes up even when the limit is passed and the destructor takes it back, so an early
// return cannot unbalance it. Copying is deleted because a copy would decrement without having
// incremented.
class NestingGuard {
 public:
  NestingGuard() : ok_(++nestingDepth <= kMaxExprNesting) {}
  ~NestingGuard() { --nestingDepth; }
  NestingGuard(const NestingGuard&) = delete;
  NestingGuard& operator=(const NestingGuard&) = delete;
  bool Ok() const { return ok_; }

 private:
  bool ok_;
};

// The operator code of a "\" c at the cursor when first <= c < end, else -1.
int OperatorAt(const CodeCursor& at, int first, int end) {
  const int code = at.Peek(1);
  return at.Peek() == kBackslash && code >= first && code < end ? code : -1;
}

bool Expect(CodeCursor& at, int byte) {
  if (at.Peek() != byte) return false;
  ++at.pos;
  return true;
}

bool ReadTerm(CodeCursor& at, int32_t* value) {
  const NestingGuard guard;
  if (!guard.Ok()) return false;
  CodeCursor c = at;
  switch (c.Peek()) {
    case kDollar: {
      int bank = 0;
      const int kind = ParseVarRef(c, &bank);
      if (kind == kVarRefLiteral) {
        *value = bank;
        break;
      }
      int index = 0;
      if (kind != kVarRefInt || !ParseVarIndex(c, bank, &index)) return false;
      ReadIntVar(LiveLocalVars(), index, bank, value);  // a bad variable reads 0 and goes on
      break;
    }
    case '(':
      ++c.pos;
      if (!EvalExpression(c, value) || !Expect(c, ')')) return false;
      break;
    case kBackslash: {
      const int unary = c.Peek(1);
      if (unary != kOpAdd && unary != kOpSub && unary != kOpUnaryNot) return false;
      c.pos += 2;
      int32_t operand = 0;
      // singleTerm makes the sign bind tighter than a binary operator: -2 + 3 negates 2 alone and
      // gives 1.
      if (!EvalExpression(c, &operand, true)) return false;
      // Unsigned arithmetic lets the negation of INT32_MIN wrap to itself instead of overflowing.
      const uint32_t bits = static_cast<uint32_t>(operand);
      *value = static_cast<int32_t>(unary == kOpAdd ? bits : unary == kOpSub ? 0u - bits : ~bits);
      break;
    }
    default:
      return false;
  }
  at = c;
  return true;
}

// Applies every operator but + and - first, left to right, then + and -.
int32_t ReduceTerms(const int32_t* terms, const int* ops, int count) {
  // ops[i] stands before terms[i], so ops[0] is never set or read. For 2 + 3 * 4 - 5 the first
  // pass folds 3 * 4 into the sum before it and leaves 2, 12, 5; the second pass gives 14, then 9.
  int32_t sums[kMaxExprTerms];
  int sumOps[kMaxExprTerms];
  int sumCount = 1;
  sums[0] = terms[0];
  for (int i = 1; i < count; ++i) {
    if (ops[i] >= kOpMul) {
      ApplyArithOp(sums[sumCount - 1], terms[i], ops[i], &sums[sumCount - 1]);
    } else {
      sums[sumCount] = terms[i];
      sumOps[sumCount] = ops[i];
      ++sumCount;
    }
  }
  int32_t result = sums[0];
  for (int i = 1; i < sumCount; ++i) ApplyArithOp(result, sums[i], sumOps[i], &result);
  return result;
}

// Length of the element at the cursor while scanning over a bracket group, 0 where the scan must
// fail (end, line marker, text).
int ScanStep(const CodeCursor& at) {
  const int byte = at.Peek();
  if (byte < 0 || byte == kLineMarker || IsStrLeadByte(static_cast<unsigned char>(byte))) return 0;
  // Two-byte elements and literals are stepped over whole; otherwise a bank id, operator code or
  // value byte that equals a bracket or 0x0A would upset the scan.
  if (byte == kBackslash) return at.Peek(1) < 0 ? 0 : 2;
  if (byte == kDollar) {
    const int bank = at.Peek(1);
    if (bank == kVarBankLiteral) return at.end - at.pos >= kLiteralBytes ? kLiteralBytes : 0;
    return bank < 0 ? 0 : 2;
  }
  return 1;
}

// Scans the bracket group at the cursor: 1 when an operator of first..end-1 stands inside it
// before it closes, 0 when it closes without one, -1 when the scan fails.
int ScanGroup(CodeCursor at, int first, int end) {
  // The cursor must stand on the opening bracket, which raises depth to 1. An operator counts at
  // whatever depth it stands, and the caller's cursor stays put because it was passed by value.
  int depth = 0;
  for (;;) {
    const int length = ScanStep(at);
    if (length == 0) return -1;
    if (OperatorAt(at, first, end) >= 0) return 1;
    if (at.Peek() == '(') ++depth;
    if (at.Peek() == ')' && --depth == 0) return 0;
    at.pos += length;
  }
}

// Moves the cursor to the next ")" of the outer level, without consuming it.
bool SkipToOuterClose(CodeCursor& at) {
  CodeCursor c = at;
  int depth = 0;
  for (;;) {
    const int length = ScanStep(c);
    if (length == 0) return false;
    if (c.Peek() == '(') ++depth;
    // A bracket opened during the scan is matched first: in "(b)) " the first ")" takes depth from
    // 1 to 0 and the second one stops the loop.
    if (c.Peek() == ')' && depth-- == 0) break;
    c.pos += length;
  }
  at = c;
  return true;
}

}  // namespace

int ParseVarRef(CodeCursor& at, int* bankOrLiteral) {
  const int bank = at.Peek(1);
  if (at.Peek() != kDollar || bank < 0) return kVarRefNone;
  if (bank == kVarBankLiteral) {
    if (at.end - at.pos < kLiteralBytes) return kVarRefNone;
    *bankOrLiteral = static_cast<int32_t>(ReadU32(at.pos + 2));
    at.pos += kLiteralBytes;
    return kVarRefLiteral;
  }
  *bankOrLiteral = bank;
  at.pos += 2;
  // Other ids count as integer banks here, even those out of range; ParseVarIndex and the variable
  // access deal with them.
  const bool strBank = bank == kVarBankK || bank == kVarBankM || bank == kVarBankS;
  return strBank ? kVarRefStr : kVarRefInt;
}

int ParseVarIndex(CodeCursor& at, int bank, int* index) {
  // An unknown bank takes index 0 and consumes no index bytes.
  if (bank < 0 || bank >= kVarBankIdCount) {
    *index = 0;
    return 1;
  }
  // Most indexes are a literal: "[" "$" 0xFF value "]" reads without evaluating an expression.
  constexpr int kLiteralIndexBytes = kLiteralBytes + 2;
  // The "]" must follow the value directly at byte 7. An index such as [5 + 1] has an operator
  // there and takes the general path below.
  const uint8_t* p = at.pos;
  if (at.end - p >= kLiteralIndexBytes && p[0] == '[' && p[1] == kDollar &&
      p[2] == kVarBankLiteral && p[kLiteralIndexBytes - 1] == ']') {
    *index = static_cast<int32_t>(ReadU32(p + 3));
    at.pos += kLiteralIndexBytes;
    return 1;
  }
  CodeCursor c = at;
  int32_t value = 0;
  if (!Expect(c, '[') || !EvalExpression(c, &value) || !Expect(c, ']')) return 0;
  *index = value;
  at = c;
  return 1;
}

// On failure the value stays 0, since the terms are gathered in a local array first.
int EvalExpression(CodeCursor& at, int32_t* value, bool singleTerm) {
  *value = 0;
  CodeCursor c = at;
  int32_t terms[kMaxExprTerms];
  int ops[kMaxExprTerms];
  if (!ReadTerm(c, &terms[0])) return 0;
  int count = 1;
  // An operator outside the binary range, such as a comparison, ends the loop and is left for the
  // caller. An expression holds at most kMaxExprTerms terms; one more operator fails it.
  for (int op; !singleTerm && (op = OperatorAt(c, 0, kOpBinaryEnd)) >= 0; ++count) {
    if (count == kMaxExprTerms) return 0;
    c.pos += 2;
    ops[count] = op;
    if (!ReadTerm(c, &terms[count])) return 0;
  }
  *value = count == 1 ? terms[0] : ReduceTerms(terms, ops, count);
  at = c;
  return 1;
}

// Nothing is written until the whole statement has parsed, so a syntax error has no effect on the
// target.
int ExecAssignment(CodeCursor& at) {
  CodeCursor c = at;
  int bank = 0;
  int index = 0;
  if (ParseVarRef(c, &bank) != kVarRefInt || !ParseVarIndex(c, bank, &index)) return 0;
  const int code = OperatorAt(c, kOpAssignFirst, kOpAssignEnd);
  if (code < 0) return 0;
  c.pos += 2;
  int32_t right = 0;
  if (!EvalExpression(c, &right)) return 0;
  LocalVarArea& area = LiveLocalVars();
  if (code == kOpAssign) {
    WriteIntVar(area, right, index, bank);
  } else if (int32_t current = 0; ReadIntVar(area, index, bank, &current)) {
    // Compound assignment codes run in the same order as the arithmetic codes, so the difference
    // is the operator to apply. If the target cannot be read, the write is skipped but the
    // statement is still consumed.
    ApplyArithOp(current, right, code - kOpAssignFirst, &current);
    WriteIntVar(area, current, index, bank);
  }
  at = c;
  return 1;
}

int EvalComparison(CodeCursor& at, int* result) {
  CodeCursor c = at;
  // Brackets around the whole comparison; a bracket without a comparison operator inside belongs
  // to the left expression.
  int conditionBrackets = 0;
  // In ((a + b) == c) the first bracket holds the comparison and is stripped here; the second
  // holds none, so the loop stops and EvalExpression reads (a + b) as the left side.
  while (c.Peek() == '(') {
    const int inside = ScanGroup(c, kOpCompareFirst, kOpCompareEnd);
    if (inside < 0) return 0;
    if (inside == 0) break;
    ++c.pos;
    ++conditionBrackets;
  }
  int32_t left = 0;
  int32_t right = 0;
  if (!EvalExpression(c, &left)) return 0;
  const int code = OperatorAt(c, kOpCompareFirst, kOpCompareEnd);
  if (code < 0) return 0;
  c.pos += 2;
  if (!EvalExpression(c, &right)) return 0;
  bool holds = false;
  switch (code - kOpCompareFirst) {
    case 0:
      holds = left == right;
      break;
    case 1:
      holds = left != right;
      break;
    case 2:
      holds = left <= right;
      break;
    case 3:
      holds = left < right;
      break;
    case 4:
      holds = left >= right;
      break;
    case 5:
      holds = left > right;
      break;
    default:
      return 0;
  }
  // The stripped brackets must all close right after the right side.
  for (int i = 0; i < conditionBrackets; ++i) {
    if (!Expect(c, ')')) return 0;
  }
  *result = holds ? 1 : 0;
  at = c;
  return 1;
}

// And and or have equal rank and are taken left to right: 0 and x or 1 gives 0, because the false
// first operand ends the chain. When an operand does not decide, the next one simply replaces
// value, as true and b equals b.
int EvalCondition(CodeCursor& at, int* result) {
  const NestingGuard guard;
  if (!guard.Ok()) return 0;
  CodeCursor c = at;
  int value = 0;
  for (;;) {
    // A bracket is entered here only if and/or stands inside it; a bracket around a plain
    // comparison or a left operand is left to EvalComparison.
    const int inside = c.Peek() == '(' ? ScanGroup(c, kOpLogicalAnd, kOpLogicalEnd) : 0;
    if (inside < 0) return 0;
    if (inside == 1) {
      ++c.pos;
      if (!EvalCondition(c, &value) || !Expect(c, ')')) return 0;
    } else if (!EvalComparison(c, &value)) {
      return 0;
    }
    const int code = OperatorAt(c, kOpLogicalAnd, kOpLogicalEnd);
    if (code < 0) break;
    if (code != kOpLogicalAnd && code != kOpLogicalOr) return 0;
    c.pos += 2;
    // A false operand before and, or a true one before or, decides the whole chain.
    if ((code == kOpLogicalAnd) == (value == 0)) {
      // Skipped operands are only scanned, not evaluated. The scan needs a closing bracket after
      // the chain, so a decided chain without one fails.
      if (!SkipToOuterClose(c)) return 0;
      break;
    }
  }
  *result = value;
  at = c;
  return 1;
}

void ApplyArithOp(int32_t left, int32_t right, int op, int32_t* target) {
  // Add, subtract, multiply and left shift work on unsigned copies, so overflow wraps modulo 2^32
  // instead of being undefined.
  const uint32_t l = static_cast<uint32_t>(left);
  const uint32_t r = static_cast<uint32_t>(right);
  switch (op) {
    case kOpAdd:
      *target = static_cast<int32_t>(l + r);
      break;
    case kOpSub:
      *target = static_cast<int32_t>(l - r);
      break;
    case kOpMul:
      *target = static_cast<int32_t>(l * r);
      break;
    case kOpDiv:
      // Division by zero keeps the left operand. Dividing by -1 is done as a negation because
      // INT32_MIN / -1 overflows; here it wraps to INT32_MIN.
      if (right == 0) {
        *target = left;
      } else {
        *target = right == -1 ? static_cast<int32_t>(0u - l) : left / right;
      }
      break;
    case kOpMod:
      if (right == 0) {
        *target = left;
      } else {
        *target = right == -1 ? 0 : left % right;
      }
      break;
    case kOpAnd:
      *target = left & right;
      break;
    case kOpOr:
      *target = left | right;
      break;
    case kOpXor:
      *target = left ^ right;
      break;
    // Only the low five bits of the count are used, so a shift by 33 shifts by 1.
    case kOpShl:
      *target = static_cast<int32_t>(l << (r & 31));
      break;
    case kOpShr:
      *target = left >> (r & 31);
      break;
    default:
      *target = left;
      break;
  }
}

}  // namespace sf
