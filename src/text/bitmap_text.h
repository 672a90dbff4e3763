// Companions of the text laid out into bitmaps: stripping the # control codes, measuring a string
// (its visible bytes are CountTextBytes of text/text_codes.h), numbers as digit cells, and the
// characters that may not begin a line.
#pragma once

#include <cstdint>

namespace sf {

// How one string is laid out: the character size, extra pixels after each full-width character
// and between lines, characters per line (0 or less: no limit of its own) and the ColorTable
// entries of the text and of its shadow or outline.
struct TextStyle {
  int size = 0;
  int spacing = 0;
  int lineSpacing = 0;
  int charsPerLine = 0;
  int colour = 0;
  int shadowColour = 0;
};

// One string laid out into one or two 32-bit BGRA planes (either may be null; with both null only
// the extent is measured). The text may hold # codes: ## nothing, #D a new line, #C n the colour
// of entry n (the style's without a number), #S n the size (16 outside 0..64, the style's without
// a number), #X n / #Y n a position and #Xr n / #Yr n a move; any other # is an ordinary byte.
struct TextBitmapCall {
  TextStyle style;
  const char* text = nullptr;
  std::uint32_t* plane1 = nullptr;
  std::uint32_t* plane2 = nullptr;
  int planeWidth = 0;
  int planeHeight = 0;
  int extentWidth = 0;  // out: the pixels the text covers, with a margin of 3
  int extentHeight = 0;
  int forceQuality = 0;  // best antialiasing whatever the player chose or skipping
  int shadowMode = -1;   // 0 none, 1 shadow, 2 outline; -1 the player's setting
  int split = 0;         // plane1 takes only the text, plane2 only its shadow or outline
};
void DrawTextToBitmap(TextBitmapCall& call);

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
