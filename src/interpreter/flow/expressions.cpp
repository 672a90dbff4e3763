#include "interpreter/flow/expressions.h"

#include "base/byte_ops.h"
#include "base/sjis_string.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/vars/int_var_banks.h"

namespace sf {

namespace {

// The reader works on a byte pointer and the end of the bytecode held in registers: each routine
// takes the position and gives back the position after what it read, or null when it failed, so
// that a failed read never moves the caller's cursor. The nesting depth (terms, brackets, unary
// operators and conditions entered and not yet left, see kMaxExprNesting) travels as an argument.
using Pos = const uint8_t*;

constexpr int kDollar = '$';
constexpr int kBackslash = '\\';
constexpr int kLineMarker = 0x0A;
constexpr int kLiteralBytes = 6;                       // "$" 0xFF and the 32-bit value
constexpr int kLiteralIndexBytes = kLiteralBytes + 2;  // "[" literal "]"

inline int ByteAt(Pos p, Pos end, int offset) { return end - p > offset ? p[offset] : -1; }

// The operator code of a "\" c at p when first <= c < last, else -1.
inline int OperatorAt(Pos p, Pos end, int first, int last) {
  if (end - p < 2 || p[0] != kBackslash || p[1] < first || p[1] >= last) return -1;
  return p[1];
}

inline bool IsStrBankByte(int bank) {
  return bank == kVarBankK || bank == kVarBankM || bank == kVarBankS;
}

inline int32_t Arith(int32_t left, int32_t right, int op) {
  const uint32_t l = static_cast<uint32_t>(left);
  const uint32_t r = static_cast<uint32_t>(right);
  switch (op) {
    case kOpAdd:
      return static_cast<int32_t>(l + r);
    case kOpSub:
      return static_cast<int32_t>(l - r);
    case kOpMul:
      return static_cast<int32_t>(l * r);
    case kOpDiv:
      if (right == 0) return left;
      return right == -1 ? static_cast<int32_t>(0u - l) : left / right;
    case kOpMod:
      if (right == 0) return left;
      return right == -1 ? 0 : left % right;
    case kOpAnd:
      return left & right;
    case kOpOr:
      return left | right;
    case kOpXor:
      return left ^ right;
    case kOpShl:
      return static_cast<int32_t>(l << (r & 31));
    case kOpShr:
      return left >> (r & 31);
    default:
      return left;
  }
}

// The whole ints of banks A to F are read and written in place; every other reference (views,
// the other banks, the register, a bad reference with its report) goes through the bank routines.
inline bool IsPlainLocalInt(int bank, int32_t index) {
  return bank < kLocalIntBankCount && static_cast<uint32_t>(index) < kIntBankSize &&
         index < VarBankSizes[bank];
}

[[gnu::always_inline]] inline void ReadVar(int32_t index, int bank, int32_t* value) {
  LocalVarArea& area = LiveStateBlock.localVars;
  if (IsPlainLocalInt(bank, index)) {
    *value = area.intBanks[bank][index];
    return;
  }
  ReadIntVar(area, index, bank, value);  // a bad variable reads 0 and goes on
}

Pos Expression(Pos p, Pos end, int depth, int32_t* value);

// The index after a bank byte: "[" expression "]" for banks below 130, nothing (index 0) else.
inline Pos VarIndex(Pos p, Pos end, int bank, int depth, int32_t* index) {
  if (bank < 0 || bank >= kVarBankIdCount) {
    *index = 0;
    return p;
  }
  // Most indexes are a literal: "[" "$" 0xFF value "]" reads without evaluating an expression.
  if (end - p >= kLiteralIndexBytes && p[0] == '[' && p[1] == kDollar && p[2] == kVarBankLiteral &&
      p[kLiteralIndexBytes - 1] == ']') {
    *index = static_cast<int32_t>(ReadU32(p + 3));
    return p + kLiteralIndexBytes;
  }
  if (ByteAt(p, end, 0) != '[') return nullptr;
  int32_t value = 0;
  p = Expression(p + 1, end, depth, &value);
  if (p == nullptr || ByteAt(p, end, 0) != ']') return nullptr;
  *index = value;
  return p + 1;
}

Pos Term(Pos p, Pos end, int depth, int32_t* value);

// A term: a literal and a variable with a literal index are read here, in the caller's loop;
// everything else (brackets, unary operators, computed indexes) goes to Term.
[[gnu::always_inline]] inline Pos QuickTerm(Pos p, Pos end, int depth, int32_t* value) {
  if (depth < kMaxExprNesting && end - p >= kLiteralIndexBytes + 2 && p[0] == kDollar) {
    const int bank = p[1];
    if (bank == kVarBankLiteral) {
      *value = static_cast<int32_t>(ReadU32(p + 2));
      return p + kLiteralBytes;
    }
    if (bank < kVarBankIdCount && !IsStrBankByte(bank) && p[2] == '[' && p[3] == kDollar &&
        p[4] == kVarBankLiteral && p[kLiteralIndexBytes + 1] == ']') {
      ReadVar(static_cast<int32_t>(ReadU32(p + 5)), bank, value);
      return p + kLiteralIndexBytes + 2;
    }
  }
  return Term(p, end, depth, value);
}

[[gnu::noinline]] Pos Term(Pos p, Pos end, int depth, int32_t* value) {
  if (depth >= kMaxExprNesting) return nullptr;
  ++depth;
  const int first = ByteAt(p, end, 0);
  if (first == kDollar) {
    const int bank = ByteAt(p, end, 1);
    if (bank < 0) return nullptr;
    if (bank == kVarBankLiteral) {
      if (end - p < kLiteralBytes) return nullptr;
      *value = static_cast<int32_t>(ReadU32(p + 2));
      return p + kLiteralBytes;
    }
    if (IsStrBankByte(bank)) return nullptr;
    int32_t index = 0;
    p = VarIndex(p + 2, end, bank, depth, &index);
    if (p == nullptr) return nullptr;
    ReadVar(index, bank, value);
    return p;
  }
  if (first == '(') {
    p = Expression(p + 1, end, depth, value);
    if (p == nullptr || ByteAt(p, end, 0) != ')') return nullptr;
    return p + 1;
  }
  if (first == kBackslash) {
    const int unary = ByteAt(p, end, 1);
    if (unary != kOpAdd && unary != kOpSub && unary != kOpUnaryNot) return nullptr;
    int32_t operand = 0;
    p = Term(p + 2, end, depth, &operand);
    if (p == nullptr) return nullptr;
    const uint32_t bits = static_cast<uint32_t>(operand);
    *value = static_cast<int32_t>(unary == kOpAdd ? bits : unary == kOpSub ? 0u - bits : ~bits);
    return p;
  }
  return nullptr;
}

// Terms joined by two-operand operators. Every operator but + and - binds first, left to right;
// the + and - of the sums then apply left to right. The sums are folded as they close, which
// applies the same operations in the same order as reducing the whole list at the end.
[[gnu::always_inline]] inline Pos InlineExpression(Pos p, Pos end, int depth, int32_t* value) {
  int32_t term = 0;
  p = QuickTerm(p, end, depth, &term);
  if (p == nullptr) return nullptr;
  int32_t product = term;  // the sum being built
  int32_t total = 0;       // the sums before it, folded
  int totalOp = -1;        // the operator joining product to total; -1 before the first + or -
  for (int count = 1, op; (op = OperatorAt(p, end, 0, kOpBinaryEnd)) >= 0; ++count) {
    if (count == kMaxExprTerms) return nullptr;
    p = QuickTerm(p + 2, end, depth, &term);
    if (p == nullptr) return nullptr;
    if (op >= kOpMul) {
      product = Arith(product, term, op);
    } else {
      total = totalOp < 0 ? product : Arith(total, product, totalOp);
      totalOp = op;
      product = term;
    }
  }
  *value = totalOp < 0 ? product : Arith(total, product, totalOp);
  return p;
}

Pos Expression(Pos p, Pos end, int depth, int32_t* value) {
  return InlineExpression(p, end, depth, value);
}

// Length of the element at p while scanning over a bracket group, 0 where the scan must fail
// (end, line marker, text).
int ScanStep(Pos p, Pos end) {
  const int byte = ByteAt(p, end, 0);
  if (byte < 0 || byte == kLineMarker || IsStrLeadByte(static_cast<unsigned char>(byte))) return 0;
  if (byte == kBackslash) return ByteAt(p, end, 1) < 0 ? 0 : 2;
  if (byte == kDollar) {
    const int bank = ByteAt(p, end, 1);
    if (bank == kVarBankLiteral) return end - p >= kLiteralBytes ? kLiteralBytes : 0;
    return bank < 0 ? 0 : 2;
  }
  return 1;
}

// Scans the bracket group at p: 1 when an operator of first..last-1 stands inside it before it
// closes, 0 when it closes without one, -1 when the scan fails.
int ScanGroup(Pos p, Pos end, int first, int last) {
  int depth = 0;
  for (;;) {
    const int length = ScanStep(p, end);
    if (length == 0) return -1;
    if (OperatorAt(p, end, first, last) >= 0) return 1;
    if (*p == '(') ++depth;
    if (*p == ')' && --depth == 0) return 0;
    p += length;
  }
}

// The next ")" of the outer level, not consumed.
Pos SkipToOuterClose(Pos p, Pos end) {
  int depth = 0;
  for (;;) {
    const int length = ScanStep(p, end);
    if (length == 0) return nullptr;
    if (*p == '(') ++depth;
    if (*p == ')' && depth-- == 0) return p;
    p += length;
  }
}

Pos Comparison(Pos p, Pos end, int depth, int* result) {
  // Brackets around the whole comparison; a bracket without a comparison operator inside belongs
  // to the left expression.
  int conditionBrackets = 0;
  while (ByteAt(p, end, 0) == '(') {
    const int inside = ScanGroup(p, end, kOpCompareFirst, kOpCompareEnd);
    if (inside < 0) return nullptr;
    if (inside == 0) break;
    ++p;
    ++conditionBrackets;
  }
  int32_t left = 0;
  int32_t right = 0;
  p = InlineExpression(p, end, depth, &left);
  if (p == nullptr) return nullptr;
  const int code = OperatorAt(p, end, kOpCompareFirst, kOpCompareEnd);
  if (code < 0) return nullptr;
  p = InlineExpression(p + 2, end, depth, &right);
  if (p == nullptr) return nullptr;
  // The outcomes for which each comparison holds, one bit each: less, equal, greater.
  constexpr uint8_t kHoldsOn[] = {0b010, 0b101, 0b011, 0b001, 0b110, 0b100};  // == != <= < >= >
  const unsigned relation = code - kOpCompareFirst;
  if (relation >= sizeof kHoldsOn) return nullptr;
  const int outcome = left < right ? 0 : left == right ? 1 : 2;
  const bool holds = (kHoldsOn[relation] >> outcome & 1) != 0;
  for (int i = 0; i < conditionBrackets; ++i, ++p) {
    if (ByteAt(p, end, 0) != ')') return nullptr;
  }
  *result = holds ? 1 : 0;
  return p;
}

Pos Condition(Pos p, Pos end, int depth, int* result) {
  if (depth >= kMaxExprNesting) return nullptr;
  ++depth;
  int value = 0;
  for (;;) {
    const int inside =
        ByteAt(p, end, 0) == '(' ? ScanGroup(p, end, kOpLogicalAnd, kOpLogicalEnd) : 0;
    if (inside < 0) return nullptr;
    if (inside == 1) {
      p = Condition(p + 1, end, depth, &value);
      if (p == nullptr || ByteAt(p, end, 0) != ')') return nullptr;
      ++p;
    } else {
      p = Comparison(p, end, depth, &value);
      if (p == nullptr) return nullptr;
    }
    const int code = OperatorAt(p, end, kOpLogicalAnd, kOpLogicalEnd);
    if (code < 0) break;
    if (code != kOpLogicalAnd && code != kOpLogicalOr) return nullptr;
    p += 2;
    // A false operand before and, or a true one before or, decides the whole chain.
    if ((code == kOpLogicalAnd) == (value == 0)) {
      p = SkipToOuterClose(p, end);
      if (p == nullptr) return nullptr;
      break;
    }
  }
  *result = value;
  return p;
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
  return IsStrBankByte(bank) ? kVarRefStr : kVarRefInt;
}

int ParseVarIndex(CodeCursor& at, int bank, int* index) {
  int32_t value = 0;
  const Pos p = VarIndex(at.pos, at.end, bank, 0, &value);
  if (p == nullptr) return 0;
  *index = value;
  at.pos = p;
  return 1;
}

int EvalExpression(CodeCursor& at, int32_t* value, bool singleTerm) {
  int32_t result = 0;
  const Pos p =
      singleTerm ? Term(at.pos, at.end, 0, &result) : Expression(at.pos, at.end, 0, &result);
  *value = p != nullptr ? result : 0;
  if (p == nullptr) return 0;
  at.pos = p;
  return 1;
}

int ExecAssignment(CodeCursor& at) {
  Pos p = at.pos;
  const Pos end = at.end;
  const int bank = ByteAt(p, end, 1);
  if (ByteAt(p, end, 0) != kDollar || bank < 0 || bank == kVarBankLiteral || IsStrBankByte(bank)) {
    return 0;
  }
  int32_t index = 0;
  p = VarIndex(p + 2, end, bank, 0, &index);
  if (p == nullptr) return 0;
  const int code = OperatorAt(p, end, kOpAssignFirst, kOpAssignEnd);
  if (code < 0) return 0;
  int32_t right = 0;
  p = InlineExpression(p + 2, end, 0, &right);
  if (p == nullptr) return 0;
  LocalVarArea& area = LiveStateBlock.localVars;
  if (IsPlainLocalInt(bank, index)) {
    int32_t& target = area.intBanks[bank][index];
    target = code == kOpAssign ? right : Arith(target, right, code - kOpAssignFirst);
  } else if (code == kOpAssign) {
    WriteIntVar(area, right, index, bank);
  } else if (int32_t current = 0; ReadIntVar(area, index, bank, &current)) {
    WriteIntVar(area, Arith(current, right, code - kOpAssignFirst), index, bank);
  }
  at.pos = p;
  return 1;
}

int EvalComparison(CodeCursor& at, int* result) {
  int value = 0;
  const Pos p = Comparison(at.pos, at.end, 0, &value);
  if (p == nullptr) return 0;
  *result = value;
  at.pos = p;
  return 1;
}

int EvalCondition(CodeCursor& at, int* result) {
  int value = 0;
  const Pos p = Condition(at.pos, at.end, 0, &value);
  if (p == nullptr) return 0;
  *result = value;
  at.pos = p;
  return 1;
}

void ApplyArithOp(int32_t left, int32_t right, int op, int32_t* target) {
  *target = Arith(left, right, op);
}

}  // namespace sf
