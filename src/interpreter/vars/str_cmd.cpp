/*
 * Carries out the string commands of a scene. ExecStrCmd takes the opcode and overload from
 * CommandHeader, lets Signature choose the parameter string, has ReadSysCmdParams fill
 * CommandParams, and then switches on the opcode. The helpers read those shared parameters through
 * P(), so they work only after that read and only up to the parameters their signature names. A
 * result goes either into a string variable through Write or into the store register as a number.
 * Forms that need a bounded result build it in a buffer on the stack first.
 */
#include "interpreter/vars/str_cmd.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "base/format.h"
#include "base/memory.h"
#include "base/sjis_string.h"
#include "base/value_parse.h"
#include "base/width_convert.h"
#include "interpreter/flow/call_stack.h"
#include "interpreter/flow/command_params.h"
#include "interpreter/flow/dispatch.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/flow/text_printer.h"
#include "interpreter/system_commands/sys_cmd.h"
#include "interpreter/vars/int_var_banks.h"
#include "interpreter/vars/str_var_banks.h"
#include "text_commands/speaker_names.h"

namespace sf {

namespace {

// The values are compared with the opcode in the command header, so they are fixed by the scene
// data. The four number forms must stay consecutive, because kNumberForms is indexed by their
// distance from kNumberFullSigned.
enum StrOpcode : int {
  kCopy = 0,
  kClear = 1,
  kAppend = 2,
  kByteLength = 3,
  kCompare = 4,
  kSubstring = 5,
  kTail = 6,
  kCharLength = 7,
  kTruncate = 8,
  kToFullWidth = 10,
  kToHalfWidth = 11,
  kToUpper = 12,
  kToLower = 13,
  kNumberFullSigned = 14,
  kNumberHalfSigned = 15,
  kNumberFullZero = 16,
  kNumberHalfZero = 17,
  kParseNumber = 18,
  kDigitCount = 19,
  kDigits = 20,
  kFind = 30,
  kFindLast = 31,
  kFindVarNoCase = 32,
  kFindVar = 33,
  kBytePrefix = 40,
  kOwnBytePrefix = 41,
  kQueueText = 100,
  kHasText = 200,
};

// The buffer that the bounded forms build their result in; longer results are cut on a
// character boundary.
constexpr int kWorkBufferSize = 512;

// Refers to the shared parameter array, so a reference taken from it shows the current command's
// values only until the next read.
CommandParam& P(int n) { return CommandParams[n]; }

// A parameter's text, or null when it has none (an empty variable arrives without text).
const char* TextOf(const CommandParam& p) { return p.str.data != nullptr ? p.Text() : nullptr; }

// A null or empty text clears the variable.
void Write(const CommandParam& var, const char* text) { WriteStrVar(var.index, text, var.bank); }

// The characters of text, a lead byte before the NUL counting as one.
int CharCount(const char* text) {
  int count = 0;
  // Steps by whole characters: one single-byte letter followed by one double-byte character is
  // three bytes but counts 2. A null text counts 0.
  for (const char* p = text; p != nullptr && *p != '\0'; p += StrCharBytes(p)) ++count;
  return count;
}

// The position after the first n characters (all of them when there are fewer).
const char* SkipChars(const char* text, int n) {
  // Text must not be null here, unlike in CharCount. The result points into text itself.
  const char* p = text;
  for (int i = 0; i < n && *p != '\0'; ++i) p += StrCharBytes(p);
  return p;
}

// At most maxChars whole characters of text into the work buffer, and never more than it holds.
void CopyChars(const char* text, int maxChars, char (&out)[kWorkBufferSize]) {
  int used = 0;
  // Null is treated as empty, and a maxChars of 0 or less copies nothing, so the result is then an
  // empty string.
  const char* p = text != nullptr ? text : "";
  for (int i = 0; i < maxChars && *p != '\0'; ++i) {
    const int bytes = StrCharBytes(p);
    // One byte is kept for the NUL, leaving 511 for text. After 255 double-byte characters 510 are
    // used, so another pair is refused while a single-byte character would still fit.
    if (used + bytes > kWorkBufferSize - 1) break;
    std::memcpy(out + used, p, bytes);
    used += bytes;
    p += bytes;
  }
  out[used] = '\0';
}

// The longest prefix of at most n bytes that splits no pair, within the work buffer.
void CopyBytePrefix(const char* text, int n, char (&out)[kWorkBufferSize]) {
  const int room = std::min(n, kWorkBufferSize - 1);
  int used = 0;
  for (const char* p = text != nullptr ? text : ""; *p != '\0';) {
    const int bytes = StrCharBytes(p);
    // With n at 5 and three double-byte characters, two are copied (4 bytes) and the one byte left
    // cannot take the third. A negative n makes room negative and gives an empty result.
    if (room - used < bytes) break;
    std::memcpy(out + used, p, bytes);
    used += bytes;
    p += bytes;
  }
  out[used] = '\0';
}

// The bytes of a block made by the width conversions, as a text for the variable.
void WriteConverted(const CommandParam& var, const char* text,
                    int (*convert)(const char*, MemBlock&)) {
  MemBlock block;
  // A conversion that yields nothing clears the variable instead of leaving its old text.
  if (text != nullptr && convert(text, block) > 0) {
    Write(var, block.As<const char>());
  } else {
    Write(var, nullptr);
  }
  MemFree(block);
}

// The number formats of 14 to 17: without a width, and the template that makes the format of a
// width w.
struct NumberForm {
  const char* plain;
  const char* widthTemplate;
};
// The order follows the opcodes 14 to 17. In a template the carets keep characters literal for the
// first formatting pass, so width 5 turns the first one into "%$!5d" and the last into "%$05d".
// Without a width, the zero-filled forms are the same as the others.
constexpr NumberForm kNumberForms[] = {
    {"%$!d", "^%^$^!%d^d"},
    {"%$d", "^%^$%d^d"},
    {"%$!d", "^%^$^!^0%d^d"},
    {"%$d", "^%^$^0%d^d"},
};

void FormatNumber(int opcode, int overload) {
  const NumberForm& form = kNumberForms[opcode - kNumberFullSigned];
  const std::int32_t n = P(0).value;
  char text[kWorkBufferSize];
  if (overload == 1) {
    char format[32];
    // The width is at least the number of digits: 12345 with a requested width of 3 uses 5, and 42
    // with 5 uses 5. The sign is not part of that count.
    FormatString(format, form.widthTemplate, DigitCount(n, P(2).value));
    FormatString(text, format, n);
  } else {
    FormatString(text, form.plain, n);
  }
  Write(P(1), text);
}

void WriteDigits() {
  // Ten is enough for every 32-bit value, whose largest magnitude is 2147483648.
  const std::int32_t count = std::clamp(P(2).value, 1, 10);
  const CommandParam& var = P(1);
  // All targets are zeroed first because the loop below stops as soon as no digits are left.
  for (int i = 0; i < count; ++i) WriteIntVar(LiveLocalVars(), 0, var.index + i, var.bank);
  // Negating as unsigned also works for the lowest 32-bit value, whose magnitude does not fit a
  // signed one.
  std::uint32_t rest = P(0).value < 0 ? 0u - static_cast<std::uint32_t>(P(0).value)
                                      : static_cast<std::uint32_t>(P(0).value);
  // Fills from the last variable backwards. 305 with a count of 5 gives 0, 0, 3, 0, 5; with a
  // count of 2 it gives 0, 5 and the higher digit is dropped, while the store register still
  // receives 3.
  for (int i = count - 1; i >= 0; --i) {
    WriteIntVar(LiveLocalVars(), static_cast<std::int32_t>(rest % 10), var.index + i, var.bank);
    rest /= 10;
    if (rest == 0) break;
  }
  SetStoreRegister(DigitCount(P(0).value, 0));
}

// The character index of the first (or last) place where t stands in s; -1 when none.
std::int32_t Find(const char* s, const char* t, bool last) {
  // An empty text is found nowhere, and nothing is found in an empty text.
  if (s == nullptr || t == nullptr || *s == '\0' || *t == '\0') return -1;
  const size_t length = std::strlen(t);
  size_t remaining = std::strlen(s);
  std::int32_t found = -1;
  // The loop condition keeps memcmp inside s. Stepping by characters means that a match cannot
  // begin on the second byte of a pair, and that index counts characters, not bytes.
  for (std::int32_t index = 0; remaining >= length; ++index) {
    if (std::memcmp(s, t, length) == 0) {
      found = index;
      // The last match is found by scanning on and overwriting found, and matches may overlap:
      // "aba" in "ababa" gives 0 for the first and 2 for the last.
      if (!last) break;
    }
    const int bytes = StrCharBytes(s);
    s += bytes;
    remaining -= bytes;
  }
  return found;
}

// The valid indexes of a string bank, for the range forms.
int StrBankSize(int bank) {
  if (bank == kVarBankK) return kBankKSize;
  // A bank that holds no strings gets 0, which makes the upper bound of a range -1, so the range
  // loops do not run.
  return bank == kVarBankM || bank == kVarBankS ? kStrBankSize : 0;
}

// The first variable from the lower to the higher index whose text equals s; -1 when none or
// when the two are of different banks.
std::int32_t FindVar(const char* s, bool ignoreCase) {
  const CommandParam& first = P(1);
  const CommandParam& last = P(2);
  if (first.bank != last.bank) return -1;
  // The ends may come in either order and are clipped to the bank: 7 and -3 search 0 to 7.
  const int lo = std::max(std::min(first.index, last.index), 0);
  const int hi = std::min(std::max(first.index, last.index), StrBankSize(first.bank) - 1);
  // A missing text is searched for as an empty one, so it finds the first empty variable.
  const char* wanted = s != nullptr ? s : "";
  for (int i = lo; i <= hi; ++i) {
    MemBlock copy;
    // ReadStrVar leaves the block untouched for an empty variable, hence a fresh block in each
    // round and the null test below. The copy is freed before the result is returned.
    ReadStrVar(i, &copy, first.bank);
    const char* text = copy.data != nullptr ? copy.As<const char>() : "";
    const bool equal =
        ignoreCase ? StrCompareNoCase(text, wanted) == 0 : std::strcmp(text, wanted) == 0;
    MemFree(copy);
    if (equal) return i;
  }
  return -1;
}

void ClearRange() {
  const CommandParam& first = P(0);
  const CommandParam& last = P(1);
  // A range across two banks clears nothing.
  if (first.bank != last.bank) return;
  const int lo = std::max(std::min(first.index, last.index), 0);
  const int hi = std::min(std::max(first.index, last.index), StrBankSize(first.bank) - 1);
  for (int i = lo; i <= hi; ++i) WriteStrVar(i, nullptr, first.bank);
}

// The signature of an opcode by overload; null for an opcode the module does not have. An
// overload the opcode does not have reads the first form's parameters and does nothing.
const char* Signature(int opcode, int overload, bool* known) {
  *known = overload == 0;
  // For opcodes with two forms this replaces the answer set above. As the handlers use them, "S"
  // stands for a text, "$" for a number, "&" for a string variable and "%" for an integer
  // variable.
  auto two = [&](const char* first, const char* second) {
    *known = overload == 0 || overload == 1;
    return overload == 1 ? second : first;
  };
  switch (opcode) {
    case kCopy:
      return two("&S", "&S$");
    case kClear:
      return two("&", "&&");
    case kAppend:
      return "&S";
    case kByteLength:
    case kCharLength:
    case kParseNumber:
      return "S";
    case kCompare:
    case kFind:
    case kFindLast:
      return "SS";
    case kSubstring:
    case kTail:
      return two("&S$", "&S$$");
    case kTruncate:
    case kOwnBytePrefix:
      return "&$";
    case kToFullWidth:
    case kToHalfWidth:
    case kToUpper:
    case kToLower:
      return two("&", "S&");
    case kNumberFullSigned:
    case kNumberHalfSigned:
    case kNumberFullZero:
    case kNumberHalfZero:
      return two("$&", "$&$");
    case kDigitCount:
      return "$";
    case kDigits:
      return "$%$";
    case kFindVarNoCase:
    case kFindVar:
      return "S&&";
    case kBytePrefix:
      return "&S$";
    case kQueueText:
      return two("&", "%");
    case kHasText:
      return "&";
    default:
      return nullptr;
  }
}

}  // namespace

int DigitCount(std::int32_t n, int min) {
  std::uint32_t b =
      (n < 0 ? 0u - static_cast<std::uint32_t>(n) : static_cast<std::uint32_t>(n)) / 10;
  // The magnitude was already divided by ten once, so counting starts at 1 and zero has one digit.
  // For -305 the values 30 and 3 each add one, giving 3.
  int c = 1;
  for (; b > 0; b /= 10) ++c;
  return std::max(c, min);
}

void ExecStrCmd(InterpContext&, SceneRecord& rec, int) {
  const int opcode = CommandHeader.opcode;
  const int overload = CommandHeader.overload;
  bool known = false;
  const char* signature = Signature(opcode, overload, &known);
  if (signature == nullptr) {
    // Set before any parameter is read, since without a signature there is no telling which
    // operands follow.
    UnhandledCommandFlag = 1;
    return;
  }
  // Read even for an unknown overload, so that the operands are taken from the scene before the
  // command is dropped.
  ReadSysCmdParams(rec, signature);
  if (!known) return;
  char work[kWorkBufferSize];
  switch (opcode) {
    case kCopy:
      if (overload == 0) {
        Write(P(0), TextOf(P(1)));
      } else {
        // A count of 0 or less gives an empty text, so this form then clears the variable.
        CopyChars(TextOf(P(1)), P(2).value, work);
        Write(P(0), work);
      }
      break;
    case kClear:
      if (overload == 0) {
        Write(P(0), nullptr);
      } else {
        ClearRange();
      }
      break;
    case kAppend:
      AppendStrVar(P(0).index, TextOf(P(1)), P(0).bank);
      break;
    case kByteLength:
      SetStoreRegister(static_cast<std::int32_t>(std::strlen(P(0).Text())));
      break;
    case kCompare: {
      const char* a = TextOf(P(0));
      const char* b = TextOf(P(1));
      // Texts without data are decided here, so StrCompare gets two real ones. A missing first
      // text gives -1 whatever the second is.
      const int order = a == nullptr ? -1 : b == nullptr ? 1 : StrCompare(a, b);
      // Reduced to the sign, so scenes can rely on exactly -1, 0 or 1.
      SetStoreRegister(order < 0 ? -1 : order > 0 ? 1 : 0);
      break;
    }
    case kSubstring:
    case kTail: {
      const char* s = P(1).Text();
      // A negative count acts as 0: the sub-string then starts at the first character, and the
      // tail is empty.
      const std::int32_t n = std::max(P(2).value, 0);
      // The tail is reached by skipping the characters before it: "ABCDE" with 2 skips 3 and
      // leaves "DE". A count beyond the length skips none and keeps the whole text.
      const char* rest =
          opcode == kSubstring ? SkipChars(s, n) : SkipChars(s, std::max(CharCount(s) - n, 0));
      if (overload == 0) {
        // Written straight from the source, so this form is not held to the work buffer's size.
        Write(P(0), rest);
      } else {
        // A negative length means up to the end. The buffer size serves as the character limit,
        // which is more than the buffer can take, so its bytes set the real bound.
        CopyChars(rest, P(3).value < 0 ? kWorkBufferSize : P(3).value, work);
        Write(P(0), work);
      }
      break;
    }
    case kCharLength:
      SetStoreRegister(CharCount(P(0).Text()));
      break;
    case kTruncate:
      // A negative length leaves the variable as it is.
      if (P(1).value < 0) break;
      if (P(0).str.data != nullptr) {
        char* own = P(0).str.As<char>();
        // The cut is made in the parameter's text, and the write below stores it in the variable.
        // A length beyond the end lands on the existing NUL and changes nothing.
        own[SkipChars(own, P(1).value) - own] = '\0';
      }
      Write(P(0), TextOf(P(0)));
      break;
    case kToFullWidth:
    case kToHalfWidth:
    case kToUpper:
    case kToLower: {
      // The first form converts a variable in place; the second reads parameter 0 and writes to
      // parameter 1. The source is parameter 0 in both.
      const CommandParam& var = P(overload == 0 ? 0 : 1);
      CommandParam& source = P(0);
      if (opcode == kToFullWidth || opcode == kToHalfWidth) {
        WriteConverted(var, TextOf(source),
                       opcode == kToFullWidth ? ConvertHanToZen : ConvertZenToHan);
      } else if (source.str.data != nullptr) {
        char* text = source.str.As<char>();
        StrChangeCase(text, opcode == kToUpper);
        Write(var, text);
      } else {
        Write(var, nullptr);
      }
      break;
    }
    case kNumberFullSigned:
    case kNumberHalfSigned:
    case kNumberFullZero:
    case kNumberHalfZero:
      FormatNumber(opcode, overload);
      break;
    case kParseNumber: {
      MemBlock half;
      int value = 0;
      // Full-width digits are brought to half width first so that one parser handles both. The
      // value stays 0 when the conversion yields nothing.
      if (ConvertZenToHan(P(0).Text(), half) > 0) ParseIntToken(half.As<const char>(), &value);
      MemFree(half);
      SetStoreRegister(value);
      break;
    }
    case kDigitCount:
      SetStoreRegister(DigitCount(P(0).value, 0));
      break;
    case kDigits:
      WriteDigits();
      break;
    case kFind:
    case kFindLast:
      SetStoreRegister(Find(TextOf(P(0)), TextOf(P(1)), opcode == kFindLast));
      break;
    case kFindVarNoCase:
    case kFindVar:
      SetStoreRegister(FindVar(TextOf(P(0)), opcode == kFindVarNoCase));
      break;
    case kBytePrefix:
      CopyBytePrefix(TextOf(P(1)), P(2).value, work);
      Write(P(0), work);
      break;
    case kOwnBytePrefix:
      CopyBytePrefix(TextOf(P(0)), P(1).value, work);
      Write(P(0), work);
      break;
    case kQueueText:
      // Text queued earlier is released first, so the new text replaces it instead of joining it.
      // The first form expands escapes in a string variable, the second formats an integer
      // variable.
      FreeQueuedText(rec);
      QueueSceneTextBlock(
          rec, overload == 0 ? ExpandTextEscapes(TextOf(P(0))) : FormatNumberText(P(0).value));
      break;
    case kHasText:
      SetStoreRegister(TextOf(P(0)) != nullptr ? 1 : 0);
      break;
    default:
      break;
  }
}

}  // namespace sf
