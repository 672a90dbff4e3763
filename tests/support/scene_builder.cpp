/*
 * Each function returns its piece of bytecode as a byte string, and larger pieces are made by
 * joining smaller ones; no state is kept between calls. Numbers go through U16 and U32, low byte
 * first. The strings hold zero bytes, so they must be handled by length and not as C strings.
 */
#include "support/scene_builder.h"

namespace sf::test {

namespace {
constexpr char kDollar = '$';
constexpr char kBackslash = '\\';
// The highest indexed bank is Z in the last view, 104 + 25 = 129.
constexpr int kFirstUnindexedBank = 130;

// 0x1234 becomes 34 12; bits above the lowest 16 are dropped.
std::string U16(int value) {
  return {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}

std::string U32(int32_t value) {
  std::string bytes;
  // Shifting the unsigned form makes negative values come out in two's complement: -1 is FF FF FF
  // FF.
  const auto bits = static_cast<uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>(bits >> shift & 0xFF);
  return bytes;
}
}  // namespace

std::string Lit(int32_t value) { return std::string{kDollar, '\xFF'} + U32(value); }

std::string Var(int bank, std::string_view index) {
  std::string bytes{kDollar, static_cast<char>(bank)};
  // The index is dropped for a bank of 130 or more; for a lower bank an empty index would leave
  // empty brackets.
  if (bank < kFirstUnindexedBank) bytes += "[" + std::string(index) + "]";
  return bytes;
}

std::string Var(int bank) { return Var(bank, ""); }

std::string Op(int code) { return {kBackslash, static_cast<char>(code)}; }

std::string Unary(int code, std::string_view term) { return Op(code) + std::string(term); }

std::string Group(std::string_view inner) { return "(" + std::string(inner) + ")"; }

std::string Assign(std::string_view target, int code, std::string_view value) {
  return std::string(target) + Op(code) + std::string(value);
}

std::string SetA(int index, int32_t value) {
  return Assign(Var(kBankA, Lit(index)), op::kSet, Lit(value));
}

std::string Quoted(std::string_view text) {
  std::string bytes = "\"";
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x80 && byte <= 0xFD && i + 1 < text.size()) {
      bytes += text.substr(i++, 2);  // a pair whose second byte may be a backslash
      continue;
    }
    if (text[i] == '"' || text[i] == kBackslash) bytes += kBackslash;
    bytes += text[i];
  }
  return bytes + "\"";
}

namespace {
template <typename Items>
std::string JoinParams(const Items& items) {
  std::string bytes = "(";
  for (const std::string_view item : items) {
    // A size of 1 means only the opening bracket is there, so no comma is due yet.
    if (bytes.size() > 1) bytes += ",";
    bytes += item;
  }
  return bytes + ")";
}
}  // namespace

std::string ParamList(std::initializer_list<std::string_view> items) { return JoinParams(items); }

std::string ParamList(const std::vector<std::string>& items) { return JoinParams(items); }

std::string Line(int line) { return "\n" + U16(line); }

std::string Target(int32_t offset) { return U32(offset); }

std::string ReadMarker(int kind, int marker) { return (kind == 1 ? "!" : "@") + U16(marker); }

std::string Cmd8(int type, int module, int opcode, int count, int overload) {
  // Cmd8(1, 4, 100, 1, 0) gives "#" 01 04 64 00 01 00 00.
  return "#" + std::string{static_cast<char>(type), static_cast<char>(module)} + U16(opcode) +
         U16(count) + std::string(1, static_cast<char>(overload));
}

std::string Cmd10(int type, int module, int opcode, int count, int overload, int filler) {
  // The "#" of the short form is cut off, so that the filler can stand between it and the type.
  return "#" + U16(filler) + Cmd8(type, module, opcode, count, overload).substr(1);
}

std::string SelEntry(int code, std::string_view expression, std::string_view condition) {
  std::string bytes;
  if (!condition.empty()) bytes += Group(condition);
  // The code is written as one digit, so it must be 0 to 9.
  bytes += static_cast<char>('0' + code);
  bytes += expression;
  return bytes;
}

std::string SelBlock(const std::vector<SelItemPiece>& items, int line) {
  std::string bytes = "{";
  if (line >= 0) bytes += Line(line);
  for (const SelItemPiece& item : items) {
    // An item without entries gets no brackets at all, not an empty pair.
    if (!item.entries.empty()) {
      bytes += "(";
      for (size_t i = 0; i < item.entries.size(); ++i) {
        if (i > 0) bytes += ",";
        bytes += item.entries[i];
      }
      bytes += ")";
    }
    // The text goes in as it stands; a caller that needs it quoted passes it through Quoted.
    bytes += item.text + Line(item.line);
  }
  return bytes + "}";
}

}  // namespace sf::test
