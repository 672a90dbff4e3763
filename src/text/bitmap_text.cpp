#include "text/bitmap_text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "base/value_parse.h"
#include "config/gameexe_config.h"
#include "graphics/grp_bank_ops.h"
#include "text/fonts.h"
#include "text/msg_win_hooks.h"
#include "text/pictographs.h"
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

// A ColorTable entry's three colour bytes; out-of-range indices take the fallback entry, or no
// colour when the fallback is -1.
const std::uint8_t* TableColour(int index, int fallback) {
  if (index < 0 || index >= kColorTableSize) index = fallback;
  return index < 0 ? nullptr : Gameexe.tables.colorTable[index].component;
}

// The number after a # code letter: true with value and the position after its digits.
bool CodeNumber(const char*& p, int* value) {
  const char* end = nullptr;
  if (ParseIntToken(p, value, &end) != 0) return false;
  p = end;
  return true;
}

// The farthest the walk places a character: its place, spacings and line limit stay within it,
// whatever an object's stored style or a #X code gives, so that the walk's sums stay in int.
constexpr int kPlaceLimit = 1 << 20;

int Bounded(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, -kPlaceLimit, kPlaceLimit));
}

// The walk of one DrawTextToBitmap call.
class TextBitmapLayout {
 public:
  explicit TextBitmapLayout(TextBitmapCall& call)
      : call_(call),
        style_(call.style),
        size_(style_.size),
        text_(TableColour(style_.colour, 0)),
        shadow_(TableColour(style_.shadowColour, 255)),
        skipping_(MsgWinEngine.textSkip() != 0),
        drawing_(call.plane1 != nullptr || call.plane2 != nullptr) {
    style_.spacing = Bounded(style_.spacing);
    style_.lineSpacing = Bounded(style_.lineSpacing);
    // The limit keeps to the starting size, whatever #S sets later.
    limit_ = style_.charsPerLine >= 1
                 ? Bounded(std::int64_t{style_.charsPerLine} * (style_.size + style_.spacing) +
                           style_.size / 4 + 2)
                 : 2 * Gameexe.early.screenWidth;
  }

  void Run() {
    for (const char* p = call_.text; *p != '\0';) {
      if (*p == '#' && ControlCode(p)) continue;
      if (IsPictographRef(p)) {
        PutWide(p, true);
        p += 8;
      } else if (CharLength(p) == 2) {
        PutWide(p, false);
        p += 2;
      } else {
        PutNarrow(static_cast<std::uint8_t>(*p));
        ++p;
      }
    }
    int w = width_ != 0 ? width_ + 3 : 0;
    int h = height_ != 0 ? height_ + 3 : 0;
    call_.extentWidth = std::min(w, 2 * Gameexe.early.screenWidth);
    call_.extentHeight = std::min(h, 2 * Gameexe.early.screenHeight);
  }

 private:
  // Reads the code at p (a #) and moves p past it; false when the # is an ordinary byte.
  bool ControlCode(const char*& p) {
    const char letter = static_cast<char>(p[1] & ~0x20);
    int n = 0;
    if (p[1] == '#') {
      p += 2;
    } else if (letter == 'D') {
      p += 2;
      NewLine();
    } else if (letter == 'C') {
      p += 2;
      text_ = CodeNumber(p, &n) ? TableColour(n, 0) : TableColour(style_.colour, 0);
      shadow_ = TableColour(style_.shadowColour, -1);
    } else if (letter == 'S') {
      p += 2;
      size_ = CodeNumber(p, &n) ? (n < 0 || n > 64 ? 16 : n) : style_.size;
    } else if (letter == 'X' || letter == 'Y') {
      int& at = letter == 'X' ? x_ : y_;
      p += 2;
      const bool relative = (*p & ~0x20) == 'R';
      if (relative) ++p;
      if (CodeNumber(p, &n)) at = Bounded(relative ? std::int64_t{at} + n : n);
    } else {
      return false;
    }
    return true;
  }

  void NewLine() {
    y_ = Bounded(std::int64_t{y_} + size_ + style_.lineSpacing);
    x_ = 0;
  }

  // The font each character is drawn in: the best quality when forced, plain while skipping,
  // else the player's with the call's shadow.
  void SelectFont() {
    if (call_.forceQuality != 0) {
      SetTextFont(-1, size_, call_.shadowMode, 2, 1);
    } else if (skipping_) {
      SetTextFont(0, size_, 0, 0, 1);
    } else {
      SetTextFont(-1, size_, call_.shadowMode, -1, 1);
    }
  }

  void PutNarrow(std::uint8_t byte) {
    const int advance = (size_ + style_.spacing) >> 1;
    if (x_ + advance > limit_) NewLine();
    if (drawing_) {
      SelectFont();
      DrawGlyph(call_.plane1, call_.plane2, call_.planeWidth, call_.planeHeight, byte, x_, y_,
                text_, shadow_, text_, shadow_, call_.split);
    }
    width_ = std::max(width_, x_ + size_);
    height_ = std::max(height_, y_ + size_);
    x_ = Bounded(std::int64_t{x_} + advance);
  }

  void PutWide(const char* p, bool pictograph) {
    if (x_ + style_.spacing + size_ > limit_) NewLine();
    if (drawing_) {
      SelectFont();
      if (pictograph) {
        DrawPictograph(p);
      } else {
        const int code = static_cast<std::uint8_t>(p[0]) << 8 | static_cast<std::uint8_t>(p[1]);
        DrawGlyph(call_.plane1, call_.plane2, call_.planeWidth, call_.planeHeight, code, x_, y_,
                  text_, shadow_, text_, shadow_, call_.split);
      }
    }
    width_ = std::max(width_, x_ + style_.spacing + size_);
    height_ = std::max(height_, y_ + style_.spacing + size_);
    x_ = Bounded(std::int64_t{x_} + size_ + style_.spacing);
  }

  void DrawPictograph(const char* p) {
    PictoEscape picto;
    int isPicto = 0;
    ParsePictoEscape(p, p + 8, &picto, &isPicto);
    // "＃Ｂ" takes the text colour, "＃Ａ" keeps its own; no shadow while skipping.
    const std::uint8_t* tint = picto.kind != 0 ? text_ : nullptr;
    const std::uint8_t* shadow = skipping_ && call_.forceQuality == 0 ? nullptr : shadow_;
    EmojiDrawRecord record =
        EmojiRecordForPlanes(call_.plane1, call_.plane2, call_.planeWidth, call_.planeHeight,
                             picto.number, size_, tint, shadow, call_.split, call_.shadowMode);
    DrawEmoji(-1, x_, y_, record);
  }

  TextBitmapCall& call_;
  TextStyle style_;  // the call's, its spacings bounded
  int size_;
  const std::uint8_t* text_;
  const std::uint8_t* shadow_;
  const bool skipping_;
  const bool drawing_;
  int limit_ = 0;
  int x_ = 0;
  int y_ = 0;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace

void DrawTextToBitmap(TextBitmapCall& call) {
  call.extentWidth = 0;
  call.extentHeight = 0;
  if (call.text == nullptr) return;
  TextBitmapLayout(call).Run();
}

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

namespace {

constexpr std::uint8_t kNoLineStartOneByte[] = {
    0xDE, 0xDF, 0xA1, 0xA4, 0x21, 0x3F, 0x3A, 0x3B, 0xA3, 0x29, 0x5D, 0x3E, 0x7D, 0x22,
    0x27, 0xB0, 0xA5, 0x2E, 0x2C, 0xA7, 0xA8, 0xA9, 0xAA, 0xAB, 0xAF, 0xAC, 0xAD, 0xAE};
constexpr std::uint16_t kNoLineStartTwoByte[] = {
    0x8142, 0x8141, 0x8149, 0x8148, 0x8146, 0x8147, 0x8176, 0x8178, 0x816A, 0x817A, 0x8170, 0x816E,
    0x8172, 0x8174, 0x8168, 0x8166, 0x8781, 0x8160, 0x815B, 0x8163, 0x8164, 0x8145, 0x8144, 0x8143,
    0x829F, 0x82A1, 0x82A3, 0x82A5, 0x82A7, 0x82C1, 0x82E1, 0x82E3, 0x82E5, 0x82EC, 0x8340, 0x8342,
    0x8344, 0x8346, 0x8362, 0x8348, 0x8383, 0x8385, 0x8387, 0x838E, 0x8395, 0x8396};

// Every printed character is looked up: the two-byte codes as bits over the span they lie in.
constexpr int kNoLineStartFirst = 0x8141;
constexpr int kNoLineStartLast = 0x8781;
struct NoLineStartBits {
  std::uint64_t words[(kNoLineStartLast - kNoLineStartFirst) / 64 + 1] = {};
};
constexpr NoLineStartBits kNoLineStartBits = [] {
  NoLineStartBits bits;
  for (const int code : kNoLineStartTwoByte) {
    const int bit = code - kNoLineStartFirst;
    bits.words[bit / 64] |= std::uint64_t{1} << (bit % 64);
  }
  return bits;
}();

}  // namespace

int IsLineStartProhibited(int code, int oneByte) {
  if (oneByte != 0) {
    return std::find(std::begin(kNoLineStartOneByte), std::end(kNoLineStartOneByte), code) !=
                   std::end(kNoLineStartOneByte)
               ? 1
               : 0;
  }
  if (code < kNoLineStartFirst || code > kNoLineStartLast) return 0;
  const int bit = code - kNoLineStartFirst;
  return static_cast<int>(kNoLineStartBits.words[bit / 64] >> (bit % 64) & 1);
}

}  // namespace sf
