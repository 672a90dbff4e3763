#include "text/text_codes.h"

#include <cstring>

namespace sf {

namespace {

// Each bracket under the design's code and the Shift-JIS code of the same character.
constexpr int kOpeningBrackets[] = {kCodeOpenParen, 0xA1B8, 0x8175, 0xA1BA, 0x8177};
constexpr int kClosingBrackets[] = {kCodeCloseParen, 0xA1B9, 0x8176, 0xA1BB, 0x8178};

bool IsLead(unsigned char byte) { return byte >= 0x80 && byte <= 0xFD; }

// The two-byte code at text, 0 when there is none.
int WideCode(const char* text, const char* end) {
  if (end - text < 2) return 0;
  const auto lead = static_cast<unsigned char>(text[0]);
  if (!IsLead(lead)) return 0;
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

// Characters that may not begin a line: closing punctuation, prolonged sound marks and small
// kana, in their half-width and full-width forms.
constexpr int kNoLineStartOneByte[] = {0xDE, 0xDF, 0xA1, 0xA4, 0x21, 0x3F, 0x3A, 0x3B, 0xA3, 0x29,
                                       0x5D, 0x3E, 0x7D, 0x22, 0x27, 0xB0, 0xA5, 0x2E, 0x2C, 0xA7,
                                       0xA8, 0xA9, 0xAA, 0xAB, 0xAF, 0xAC, 0xAD, 0xAE};
constexpr int kNoLineStartTwoByte[] = {
    0x8142, 0x8141, 0x8149, 0x8148, 0x8146, 0x8147, 0x8176, 0x8178, 0x816A, 0x817A, 0x8170, 0x816E,
    0x8172, 0x8174, 0x8168, 0x8166, 0x8781, 0x8160, 0x815B, 0x8163, 0x8164, 0x8145, 0x8144, 0x8143,
    0x829F, 0x82A1, 0x82A3, 0x82A5, 0x82A7, 0x82C1, 0x82E1, 0x82E3, 0x82E5, 0x82EC, 0x8340, 0x8342,
    0x8344, 0x8346, 0x8362, 0x8348, 0x8383, 0x8385, 0x8387, 0x838E, 0x8395, 0x8396};

}  // namespace

int IsLineStartProhibited(int code, int oneByte) {
  const bool listed =
      oneByte != 0 ? Contains(kNoLineStartOneByte, code) : Contains(kNoLineStartTwoByte, code);
  return listed ? 1 : 0;
}

bool IsOpeningBracket(int code) { return Contains(kOpeningBrackets, code); }
bool IsClosingBracket(int code) { return Contains(kClosingBrackets, code); }
bool IsNameOpen(int code) { return code == kCodeNameOpen || code == 0xA1BE; }
bool IsNameClose(int code) { return code == kCodeNameClose || code == 0xA1BF; }

int IsPictoEscape(const char* text, const char* end) {
  if (WideCode(text, end) != kCodeSharp) return 0;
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
    picto->number = 10 * (picto->codes[2] - kCodeDigit0) + picto->codes[3] - kCodeDigit0;
    *isPicto = 1;
    return picto->codes[0];
  }
  const int code = WideCode(text, end);
  return code != 0 ? code : static_cast<unsigned char>(text[0]);
}

int CountTextBytes(const char* text) {
  if (text == nullptr) return 0;
  const char* end = text + std::strlen(text);
  int count = 0;
  while (text < end) {
    if (IsPictoEscape(text, end) != 0) {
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
