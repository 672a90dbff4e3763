#include "text/bitmap_text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "base/value_parse.h"
#include "graphics/grp_bank_ops.h"
#include "text/text_codes.h"

namespace sf {

namespace {

bool IsLeadByte(std::uint8_t byte) { return byte >= 0x80 && byte <= 0xFD; }

// A whole pictograph reference ("＃" "Ａ"/"Ｂ" and two full-width digits) at p, read no further
// than its 8 bytes or the NUL.
bool IsPictographRef(const char* p) { return IsPictoEscape(p, p + strnlen(p, 8)) != 0; }

// The byte length of the character at p (never past the NUL).
int CharLength(const char* p) {
  return IsLeadByte(static_cast<std::uint8_t>(*p)) && p[1] != '\0' ? 2 : 1;
}

// After a # code letter: the position past its number, or letter + 1 without one.
const char* SkipNumber(const char* after) {
  int value = 0;
  const char* end = nullptr;
  return ParseIntToken(after, &value, &end) == 0 ? end : after;
}

}  // namespace

int StripTextControlCodes(const char* text, char* destination) {
  int written = 0;
  const auto put = [&](const char* from, int length) {
    if (destination != nullptr) std::memcpy(destination + written, from, length);
    written += length;
  };
  for (const char* p = text; p != nullptr && *p != '\0';) {
    if (*p == '#') {
      const char code = static_cast<char>(p[1] & ~0x20);
      if (p[1] == '#' || code == 'D') {
        p += 2;
        continue;
      }
      if (code == 'C' || code == 'S') {
        p = SkipNumber(p + 2);
        continue;
      }
      if (code == 'X' || code == 'Y') {
        const char* after = p + 2;
        if ((*after & ~0x20) == 'R') ++after;
        p = SkipNumber(after);
        continue;
      }
      put(p++, 1);
      continue;
    }
    const int length = IsPictographRef(p) ? 8 : CharLength(p);
    put(p, length);
    p += length;
  }
  if (destination != nullptr) destination[written] = '\0';
  return written + 1;
}

int MeasureTextWidth(const char* text, int lastWidth, int pitch) {
  if (text == nullptr || *text == '\0') return 0;
  int width = 0;
  bool lastWide = false;
  for (const char* p = text; *p != '\0';) {
    const int length = IsPictographRef(p) ? 8 : CharLength(p);
    lastWide = length != 1;
    width += lastWide ? pitch : pitch >> 1;
    p += length;
  }
  return width + (lastWide ? lastWidth - pitch : (lastWidth >> 1) - (pitch >> 1));
}

int ConvertNumberToDigits(int width, int value, int zeroPad, int signMode, int signBeside,
                          int* count, std::uint8_t* cells, int capacity) {
  *count = 0;
  width = std::max(width, 0);
  if (signMode != 0 && width != 0) ++width;
  // |value| in 64 bits: the most negative int has a magnitude an int cannot hold.
  const std::int64_t magnitude = value < 0 ? -static_cast<std::int64_t>(value) : value;
  int digits = 1;
  for (std::int64_t rest = magnitude / 10; rest != 0; rest /= 10) ++digits;
  width = std::max(width, digits);
  if (width < 1 || width >= capacity) return 0;
  int written = 0;
  int sign = -1;
  if (signMode == 1) {
    sign = value == 0 ? kDigitZeroSign : value > 0 ? kDigitPlus : kDigitMinus;
  } else if (signMode == 2) {
    sign = value < 0 ? kDigitMinus : kDigitBlank;
  } else if (value < 0) {
    sign = kDigitMinus;
  }
  if (sign != -1) {
    cells[written++] = static_cast<std::uint8_t>(sign);
    if (width > digits) --width;
  }
  std::int64_t rest = magnitude;
  for (int i = width - 1; i >= 0; --i) {
    cells[written + i] = static_cast<std::uint8_t>(rest % 10);
    rest /= 10;
  }
  written += width;
  if (zeroPad == 0) {
    const int last = written - 1;
    if (signBeside != 0 && cells[0] >= kDigitMinus && cells[0] <= kDigitZeroSign) {
      int lastZero = -1;
      for (int i = 1; i < last && cells[i] == 0; ++i) lastZero = i;
      if (lastZero != -1) {
        cells[lastZero] = cells[0];
        cells[0] = 0;
      }
    }
    for (int i = 0; i < last; ++i) {
      if (cells[i] > 9) continue;
      if (cells[i] != 0) break;
      cells[i] = kDigitBlank;
    }
  }
  *count = written;
  return 1;
}

int IsLineStartProhibited(int code, int oneByte) {
  static constexpr std::uint8_t kOneByte[] = {
      0xDE, 0xDF, 0xA1, 0xA4, 0x21, 0x3F, 0x3A, 0x3B, 0xA3, 0x29, 0x5D, 0x3E, 0x7D, 0x22,
      0x27, 0xB0, 0xA5, 0x2E, 0x2C, 0xA7, 0xA8, 0xA9, 0xAA, 0xAB, 0xAF, 0xAC, 0xAD, 0xAE};
  static constexpr std::uint16_t kTwoByte[] = {
      0x8142, 0x8141, 0x8149, 0x8148, 0x8146, 0x8147, 0x8176, 0x8178, 0x816A, 0x817A,
      0x8170, 0x816E, 0x8172, 0x8174, 0x8168, 0x8166, 0x8781, 0x8160, 0x815B, 0x8163,
      0x8164, 0x8145, 0x8144, 0x8143, 0x829F, 0x82A1, 0x82A3, 0x82A5, 0x82A7, 0x82C1,
      0x82E1, 0x82E3, 0x82E5, 0x82EC, 0x8340, 0x8342, 0x8344, 0x8346, 0x8362, 0x8348,
      0x8383, 0x8385, 0x8387, 0x838E, 0x8395, 0x8396};
  if (oneByte != 0) {
    return std::find(std::begin(kOneByte), std::end(kOneByte), code) != std::end(kOneByte) ? 1 : 0;
  }
  return std::find(std::begin(kTwoByte), std::end(kTwoByte), code) != std::end(kTwoByte) ? 1 : 0;
}

}  // namespace sf
