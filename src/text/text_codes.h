// The character codes the printer and the other text readers compare (a two-byte character's code
// is lead byte x 256 + trail byte), and the pictograph reference "＃" "Ａ"/"Ｂ" d1 d2.
#pragma once

#include <cstdint>

namespace sf {

constexpr int kCodeOpenParen = 0x8169;   // （
constexpr int kCodeCloseParen = 0x816A;  // ）
constexpr int kCodeSharp = 0x8194;       // ＃
constexpr int kCodeLetterA = 0x8260;     // Ａ
constexpr int kCodeLetterB = 0x8261;     // Ｂ
constexpr int kCodeLetterZ = 0x8279;     // Ｚ
constexpr int kCodeDigit0 = 0x824F;      // ０
constexpr int kCodeDigit9 = 0x8258;      // ９
constexpr int kCodeAsterisk = 0x8196;    // ＊ global name
constexpr int kCodePercent = 0x8193;     // ％ local name
constexpr int kCodeWideSpace = 0x8140;
// 「」『』【】: each has a second code, which Shift-JIS text never holds, beside the Shift-JIS
// code that games store; both are accepted.
constexpr int kCodeNameOpen = 0x8179;      // 【
constexpr int kCodeNameClose = 0x817A;     // 】
constexpr int kCodeNameOpenAlt = 0xA1BE;   // 【, its second code
constexpr int kCodeNameCloseAlt = 0xA1BF;  // 】, its second code

// Opening and closing brackets: （「『 and ）」』.
bool IsOpeningBracket(int code);
bool IsClosingBracket(int code);
// 【 and 】.
bool IsNameOpen(int code);
bool IsNameClose(int code);

// A pictograph reference's kind (0 own colours, 1 text colour), number 0..99 and its four codes.
struct PictoEscape {
  int kind;
  int number;
  int codes[4];
};
// 1 when text holds a whole pictograph reference (8 bytes) before end.
int IsPictoEscape(const char* text, const char* end);
// The code of the character at text (0 at end); with a pictograph reference, fills picto and
// answers its lead code. *isPicto says which it was.
int ParsePictoEscape(const char* text, const char* end, PictoEscape* picto, int* isPicto);
// Bytes of visible text: a pictograph reference counts as one two-byte character; 0 for null.
int CountTextBytes(const char* text);

}  // namespace sf
