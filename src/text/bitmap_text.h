// Companions of the text laid out into bitmaps: stripping the # control codes, measuring a string
// (its visible bytes are CountTextBytes of text/text_codes.h), numbers as digit cells, and the
// characters that may not begin a line.
#pragma once

#include <cstdint>

namespace sf {

// Copies text without its control codes into destination (when given), NUL-terminated: ## and #D
// vanish, #C, #S, #X, #Y (the last two with an optional r) vanish with their number, any other #
// stays, a pictograph reference is kept whole. The bytes written plus 1.
int StripTextControlCodes(const char* text, char* destination);
// Pixel width of one line at pitch per full-width character and half of it per one-byte one, the
// last character counted at its own width lastWidth (of a full-width cell); 0 for null or "".
int MeasureTextWidth(const char* text, int lastWidth, int pitch);

// The cells (0 to 9 digits, then kDigitMinus, kDigitPlus, kDigitZeroSign and kDigitBlank of
// graphics/grp_bank_ops.h) of a number at a minimum width: signMode 1
// a sign always, 2 a minus or a blank cell, any other a minus only when negative; without zero
// padding the leading zeros are blank and, with signBeside, the sign sits just before the first
// digit. 1 with count set; 0 (count 0) when the width is below 1 or reaches the capacity.
int ConvertNumberToDigits(int width, int value, int zeroPad, int signMode, int signBeside,
                          int* count, std::uint8_t* cells, int capacity);

// 1 when the character (a byte with oneByte set, else lead byte x 256 + trail byte) must not
// begin a line.
int IsLineStartProhibited(int code, int oneByte);

}  // namespace sf
