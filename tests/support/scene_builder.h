// Assembles scenario bytecode from its byte encoding, so that a test states whole scenes
// (text, line and read markers, quotes, commands in both header forms, expressions, assignments
// and parameter lists) in a few readable lines. Pieces are byte strings that nest:
//   Var(kBankA, Lit(3)) + Op(op::kAdd) + Lit(4)      A[3] + 4
//   Assign(Var(kBankB, Lit(0)), op::kSet, Lit(7))     B[0] = 7
// Nothing here calls the engine: the encoding is written out by hand.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace sf::test {

// Bank bytes: letters A = 0 to Z = 25, each view 26 further; the result register; the literal.
constexpr int kBankA = 0, kBankB = 1, kBankG = 6, kBankH = 7, kBankK = 10, kBankL = 11, kBankM = 12,
              kBankS = 18, kBankZ = 25;
constexpr int kView1Bit = 26, kView2Bit = 52, kView4Bit = 78, kView8Bit = 104;
constexpr int kBankRegister = 200;

// Operator bytes after "\".
namespace op {
constexpr int kAdd = 0, kSub = 1, kMul = 2, kDiv = 3, kMod = 4, kAnd = 5, kOr = 6, kXor = 7,
              kShl = 8, kShr = 9;
constexpr int kPlus = 0, kMinus = 1, kNot = 10;  // unary
constexpr int kSet = 30;                         // plain assignment; 20 + c is compound
constexpr int kEq = 40, kNe = 41, kLe = 42, kLt = 43, kGe = 44, kGt = 45;
constexpr int kLogAnd = 60, kLogOr = 61;
}  // namespace op

// "$" 0xFF and the value, little-endian.
std::string Lit(int32_t value);
// "$" bank "[" index "]" for a bank below 130; "$" bank alone for the others.
std::string Var(int bank, std::string_view index);
std::string Var(int bank);
// "\" code.
std::string Op(int code);
// "\" code term.
std::string Unary(int code, std::string_view term);
// "(" inner ")".
std::string Group(std::string_view inner);
// target "\" code value.
std::string Assign(std::string_view target, int code, std::string_view value);
// A[index] = value, the plain assignment scenes use to show how far they ran.
std::string SetA(int index, int32_t value);
// A double-quoted literal with backslash escapes before "\" and a double quote.
std::string Quoted(std::string_view text);
// "(" items joined by "," ")".
std::string ParamList(std::initializer_list<std::string_view> items);
std::string ParamList(const std::vector<std::string>& items);

// The top-level elements of a scene around them.
// "\n" and the 16-bit line number.
std::string Line(int line);
// A jump target: the 32-bit bytecode offset.
std::string Target(int32_t offset);
// "@" (kind 0) or "!" (kind 1) and the 16-bit marker number.
std::string ReadMarker(int kind, int marker);
// A command header of the 8-byte form: "#" type module opcode(2) count(2) overload.
std::string Cmd8(int type, int module, int opcode, int count, int overload);
// The 10-byte form: "#", two bytes of filler the interpreter does not read, then the same.
std::string Cmd10(int type, int module, int opcode, int count, int overload, int filler = 0);

// A choice block of the choice commands: "{", the line of "{" when given, the items, "}". An item
// is its condition list (when it has entries), its text, "\n" and its line number; an entry is a
// code digit with the expression of codes 0, 1 and 4, after "(" condition ")" when it has one:
//   SelBlock({{"yes", 11}, {"no", 12, {SelEntry(1, Lit(5), Var(kBankA, Lit(0)))}}})
std::string SelEntry(int code, std::string_view expression = {}, std::string_view condition = {});
struct SelItemPiece {
  std::string text;
  int line = 0;
  std::vector<std::string> entries = {};
};
std::string SelBlock(const std::vector<SelItemPiece>& items, int line = -1);

// A growing run of bytecode.
class SceneBuilder {
 public:
  SceneBuilder& Add(std::string_view bytes) {
    bytes_.append(bytes);
    return *this;
  }
  const std::string& Bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

}  // namespace sf::test
