/*
 * Reads text by character code, telling brackets, name marks and pictograph references from
 * ordinary characters. The readers keep no state and take the text's end, so a character cut off
 * there is not read past it.
 */
#include "text/text_codes.h"

#include <cstring>

namespace sf {

namespace {

// Each bracket under its second code and the Shift-JIS code of the same character.
constexpr int kOpeningBrackets[] = {kCodeOpenParen, 0xA1B8, 0x8175, 0xA1BA, 0x8177};
constexpr int kClosingBrackets[] = {kCodeCloseParen, 0xA1B9, 0x8176, 0xA1BB, 0x8178};

// The range takes in 0xA1, the lead byte of the brackets' second codes.
bool IsLead(unsigned char byte) { return byte >= 0x80 && byte <= 0xFD; }

// The two-byte code at text, 0 when there is none.
int WideCode(const char* text, const char* end) {
  if (end - text < 2) return 0;
  const auto lead = static_cast<unsigned char>(text[0]);
  if (!IsLead(lead)) return 0;
  // Bytes 0x81 0x79 give 0x8179, which is kCodeNameOpen.
  return lead << 8 | static_cast<unsigned char>(text[1]);
}

bool IsDigit(int code) { return code >= kCodeDigit0 && code <= kCodeDigit9; }

template <int N>
bool Contains(const int (&table)[N], int code) {
  for (int entry : table) {
    if (entry == code) return true;
  }
  return false;
}

}  // namespace

bool IsOpeningBracket(int code) { return Contains(kOpeningBrackets, code); }
bool IsClosingBracket(int code) { return Contains(kClosingBrackets, code); }
bool IsNameOpen(int code) { return code == kCodeNameOpen || code == kCodeNameOpenAlt; }
bool IsNameClose(int code) { return code == kCodeNameClose || code == kCodeNameCloseAlt; }

int IsPictoEscape(const char* text, const char* end) {
  if (WideCode(text, end) != kCodeSharp) return 0;
  // Each test passes only if its two bytes lie before end, so the next offset is still within the
  // text.
  const int kind = WideCode(text + 2, end);
  if (kind != kCodeLetterA && kind != kCodeLetterB) return 0;
  return IsDigit(WideCode(text + 4, end)) && IsDigit(WideCode(text + 6, end)) ? 1 : 0;
}

int ParsePictoEscape(const char* text, const char* end, PictoEscape* picto, int* isPicto) {
  *isPicto = 0;
  if (text >= end) return 0;
  if (IsPictoEscape(text, end) != 0) {
    for (int i = 0; i < 4; ++i) picto->codes[i] = WideCode(text + 2 * i, end);
    picto->kind = picto->codes[1] == kCodeLetterA ? 0 : 1;
    // Digit codes 0x8251 and 0x8256 are 2 and 7, giving 27.
    picto->number = 10 * (picto->codes[2] - kCodeDigit0) + picto->codes[3] - kCodeDigit0;
    *isPicto = 1;
    return picto->codes[0];
  }
  const int code = WideCode(text, end);
  // A lead byte with nothing after it has no wide code and is answered as its own byte value.
  return code != 0 ? code : static_cast<unsigned char>(text[0]);
}

int CountTextBytes(const char* text) {
  if (text == nullptr) return 0;
  const char* end = text + std::strlen(text);
  int count = 0;
  while (text < end) {
    if (IsPictoEscape(text, end) != 0) {
      // Eight bytes are passed but two counted: a reference followed by one ASCII letter gives 3.
      text += 8;
      count += 2;
      continue;
    }
    const int width = IsLead(static_cast<unsigned char>(*text)) && text + 1 < end ? 2 : 1;
    text += width;
    count += width;
  }
  return count;
}

}  // namespace sf
