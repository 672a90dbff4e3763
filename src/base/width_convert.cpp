/*
 * Converts Shift-JIS text between half-width and full-width forms by walking the source twice: the
 * first walk counts the output bytes, the second writes them into a block of that size. Both walks
 * run the same pass function, so the count and the writing agree as long as a pass depends on
 * nothing but the source. The lookup tables are built at compile time, and the table for narrowing
 * is derived from the ones for widening, so an edit to those changes both directions.
 */
#include "base/width_convert.h"

#include <array>
#include <cstdint>

#include "base/sjis_string.h"

namespace sf {

namespace {

using Byte = unsigned char;

constexpr Byte kVoicedMark = 0xDE;
constexpr Byte kSemiVoicedMark = 0xDF;

// Full-width Shift-JIS codes of the half-width katakana and marks 0xA1-0xDF.
constexpr std::array<std::uint16_t, 63> kKanaFull = {
    0x8142, 0x8175, 0x8176, 0x8141, 0x8145, 0x8392, 0x8340, 0x8342, 0x8344, 0x8346, 0x8348,
    0x8383, 0x8385, 0x8387, 0x8362, 0x815B, 0x8341, 0x8343, 0x8345, 0x8347, 0x8349, 0x834A,
    0x834C, 0x834E, 0x8350, 0x8352, 0x8354, 0x8356, 0x8358, 0x835A, 0x835C, 0x835E, 0x8360,
    0x8363, 0x8365, 0x8367, 0x8369, 0x836A, 0x836B, 0x836C, 0x836D, 0x836E, 0x8371, 0x8374,
    0x8377, 0x837A, 0x837D, 0x837E, 0x8380, 0x8381, 0x8382, 0x8384, 0x8386, 0x8388, 0x8389,
    0x838A, 0x838B, 0x838C, 0x838D, 0x838F, 0x8393, 0x814A, 0x814B,
};

// The argument must lie in 0xA1-0xDF, as the index is not checked here. For example, 0xB1 is index
// 16 and gives 0x8341.
constexpr std::uint16_t KanaFull(Byte half) { return kKanaFull[half - 0xA1]; }

// This letter needs its own case: its plain form is 0x8345, and the next code, 0x8346, already
// belongs to 0xAA, so adding 1 would give the wrong letter.
constexpr Byte kHalfU = 0xB3;
constexpr std::uint16_t kFullVu = 0x8394;

// Letters whose voiced form is the next full-width code (ka to to, ha to ho); ha to ho also
// have a semi-voiced form two codes on.
constexpr bool HasVoicedNext(Byte half) {
  return (half >= 0xB6 && half <= 0xC4) || (half >= 0xCA && half <= 0xCE);
}
// 0xCA maps to 0x836E, so its voiced form is 0x836F and its semi-voiced form 0x8370.
constexpr bool HasSemiVoiced(Byte half) { return half >= 0xCA && half <= 0xCE; }

// Full-width codes of printable ASCII 0x20-0x7E; 0 where the byte stays as it is.
constexpr std::array<std::uint16_t, 95> MakeAsciiFull() {
  // The characters & ( ) , = ^ ` and | get no entry and keep the 0, so they are not widened, and
  // their full-width forms are not narrowed either.
  std::array<std::uint16_t, 95> table{};
  const struct {
    char half;
    std::uint16_t full;
  } punctuation[] = {
      {' ', 0x8140}, {'!', 0x8149},  {'"', 0x8168}, {'#', 0x8194}, {'$', 0x8190},
      {'%', 0x8193}, {'\'', 0x8166}, {'*', 0x8196}, {'+', 0x817B}, {'-', 0x817C},
      {'.', 0x8144}, {'/', 0x815E},  {':', 0x8146}, {';', 0x8147}, {'<', 0x8183},
      {'>', 0x8184}, {'?', 0x8148},  {'@', 0x8197}, {'[', 0x8179}, {'\\', 0x818F},
      {']', 0x817A}, {'_', 0x8151},  {'{', 0x816F}, {'}', 0x8170}, {'~', 0x8160},
  };
  for (const auto& p : punctuation) table[p.half - 0x20] = p.full;
  for (int i = 0; i < 10; ++i) table['0' - 0x20 + i] = static_cast<std::uint16_t>(0x824F + i);
  for (int i = 0; i < 26; ++i) {
    table['A' - 0x20 + i] = static_cast<std::uint16_t>(0x8260 + i);
    table['a' - 0x20 + i] = static_cast<std::uint16_t>(0x8281 + i);
  }
  return table;
}
constexpr auto kAsciiFull = MakeAsciiFull();

// Half-width forms of the full-width codes 0x8140-0x83FF: up to two bytes, count 0 for none.
struct HalfForm {
  Byte bytes[2];
  Byte count;
};
constexpr int kHalfFirst = 0x8140;
constexpr int kHalfLast = 0x83FF;

constexpr std::array<HalfForm, kHalfLast - kHalfFirst + 1> MakeHalfForms() {
  std::array<HalfForm, kHalfLast - kHalfFirst + 1> table{};
  // No full-width code comes from both the ASCII table and the kana list, so neither loop
  // overwrites an entry of the other.
  for (int c = 0x20; c <= 0x7E; ++c) {
    if (kAsciiFull[c - 0x20] != 0) table[kAsciiFull[c - 0x20] - kHalfFirst] = {{Byte(c), 0}, 1};
  }
  for (int half = 0xA1; half <= 0xDF; ++half) {
    const int full = KanaFull(Byte(half)) - kHalfFirst;
    table[full] = {{Byte(half), 0}, 1};
    // 0xB6 fills two slots: 0x834A becomes the single byte 0xB6, and 0x834B becomes 0xB6 0xDE.
    if (HasVoicedNext(Byte(half))) table[full + 1] = {{Byte(half), kVoicedMark}, 2};
    if (HasSemiVoiced(Byte(half))) table[full + 2] = {{Byte(half), kSemiVoicedMark}, 2};
  }
  table[kFullVu - kHalfFirst] = {{kHalfU, kVoicedMark}, 2};
  return table;
}
constexpr auto kHalfForms = MakeHalfForms();

// Collects output bytes; with no buffer it only counts, so one walk serves both passes.
class Emitter {
 public:
  explicit Emitter(char* out) : out_(out) {}
  void Put(Byte byte) {
    if (out_ != nullptr) out_[size_] = static_cast<char>(byte);
    ++size_;
  }
  void PutCode(std::uint16_t code) {
    Put(static_cast<Byte>(code >> 8));
    Put(static_cast<Byte>(code & 0xFF));
  }
  int Size() const { return size_; }

 private:
  char* out_;
  int size_ = 0;
};

int HanToZenPass(const char* source, char* out) {
  Emitter emit(out);
  const auto* p = reinterpret_cast<const Byte*>(source);
  while (*p != 0) {
    const Byte c = *p;
    if (c >= 0xA1 && c <= 0xDF) {
      std::uint16_t full = KanaFull(c);
      int used = 1;
      // Looking at p[1] stays inside the string because *p is not NUL; at the last character p[1]
      // is the NUL, which matches neither mark. A mark after a letter that cannot take it is
      // converted alone on the next round: 0xB1 0xDE becomes 0x8341 0x814A.
      if (p[1] == kVoicedMark && c == kHalfU) {
        full = kFullVu;
        used = 2;
      } else if (p[1] == kVoicedMark && HasVoicedNext(c)) {
        full += 1;
        used = 2;
      } else if (p[1] == kSemiVoicedMark && HasSemiVoiced(c)) {
        full += 2;
        used = 2;
      }
      emit.PutCode(full);
      p += used;
    } else if (IsStrLeadByte(c)) {
      const int bytes = StrCharBytes(reinterpret_cast<const char*>(p));
      // The whole character is copied at once because its second byte may look like ASCII. In
      // 0x8341 that byte is 0x41, which would otherwise be widened as "A".
      for (int i = 0; i < bytes; ++i) emit.Put(*p++);
    } else if (const std::uint16_t full = FullWidthCode(static_cast<char>(c)); full != 0) {
      emit.PutCode(full);
      ++p;
    } else {
      // Control bytes such as a newline also come here, since FullWidthCode gives 0 for them.
      emit.Put(*p++);
    }
  }
  emit.Put(0);
  return emit.Size();
}

int ZenToHanPass(const char* source, char* out) {
  Emitter emit(out);
  const auto* p = reinterpret_cast<const Byte*>(source);
  while (*p != 0) {
    // Stepping by whole characters keeps a second byte from being taken for a first one.
    // Half-width text already in the source passes through here unchanged.
    if (StrCharBytes(reinterpret_cast<const char*>(p)) == 1) {
      emit.Put(*p++);
      continue;
    }
    const int code = p[0] << 8 | p[1];
    // The range test must come first, as it guards the table index. 0x8260 shrinks to the one byte
    // "A", while 0x834B has index 0x20B and stays at two bytes.
    if (code >= kHalfFirst && code <= kHalfLast && kHalfForms[code - kHalfFirst].count != 0) {
      const HalfForm& half = kHalfForms[code - kHalfFirst];
      for (int i = 0; i < half.count; ++i) emit.Put(half.bytes[i]);
    } else {
      emit.Put(p[0]);
      emit.Put(p[1]);
    }
    p += 2;
  }
  emit.Put(0);
  return emit.Size();
}

// Measures, allocates exactly once and writes.
int ConvertIntoBlock(const char* source, MemBlock& block, const char* tag,
                     int (*pass)(const char*, char*)) {
  if (source == nullptr) return 0;
  const int size = pass(source, nullptr);
  MemAlloc(block, size, tag);
  // A failed allocation returns 0 just as a null source does, so a caller cannot tell the two
  // apart by the result.
  if (block.handle == 0) return 0;
  pass(source, static_cast<char*>(block.data));
  return size;
}

}  // namespace

std::uint16_t FullWidthCode(char half) {
  const auto byte = static_cast<Byte>(half);
  return byte >= 0x20 && byte <= 0x7E ? kAsciiFull[byte - 0x20] : 0;
}

int ConvertHanToZen(const char* source, MemBlock& block) {
  return ConvertIntoBlock(source, block, "Han to Zen", HanToZenPass);
}

int ConvertZenToHan(const char* source, MemBlock& block) {
  return ConvertIntoBlock(source, block, "Zen to Han", ZenToHanPass);
}

}  // namespace sf
