#include "base/format.h"

#include <cstdint>

#include "base/width_convert.h"

namespace sf {

char SharedTextBuffer[kSharedTextBufferSize];

namespace {

// Formatted printing keeps to Shift-JIS proper: half-width katakana (0xA0-0xDF) are single
// bytes here, unlike the string routines.
bool IsFormatLeadByte(unsigned char byte) { return (byte >= 0x80 && byte <= 0x9F) || byte >= 0xE0; }

// Bytes of the character at text; a lead byte before the terminator counts as none, so a
// broken string is never read past its NUL.
int FormatCharBytes(const char* text) {
  if (!IsFormatLeadByte(static_cast<unsigned char>(text[0]))) return 1;
  return text[1] != '\0' ? 2 : 0;
}

// Half-width forms of the digits 0-F, the minus sign and the pad space; their full-width forms
// are the Shift-JIS ones of the width conversion ("０" is 82 4F: the EUC bytes A3 B0 would read
// as two half-width katakana here).
constexpr int kMinusForm = 16;
constexpr int kSpaceForm = 17;
constexpr char kHalfForms[] = "0123456789ABCDEF- ";

// Writes into the destination; once a character does not fit, nothing more is written, so the
// output is always a prefix of the full result cut on a character boundary.
class Output {
 public:
  Output(char* destination, size_t capacity)
      : cursor_(destination), room_(capacity > 0 ? capacity - 1 : 0), open_(capacity > 0) {}

  bool Full() const { return !open_ || room_ == 0; }

  void Put(const char* bytes, size_t count) {
    if (!open_) return;
    if (count > room_) {
      open_ = false;
      return;
    }
    for (size_t i = 0; i < count; ++i) *cursor_++ = bytes[i];
    room_ -= count;
  }
  void Put(char byte) { Put(&byte, 1); }

  // Digit-table entry in the half- or full-width form.
  void PutForm(int index, bool fullWidth) {
    if (fullWidth) {
      const std::uint16_t code = FullWidthCode(kHalfForms[index]);
      const char bytes[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
      Put(bytes, 2);
    } else {
      Put(kHalfForms[index]);
    }
  }

  void Repeat(char byte, int count) {
    for (int i = 0; i < count && !Full(); ++i) Put(byte);
  }
  void RepeatForm(int index, bool fullWidth, int count) {
    for (int i = 0; i < count && !Full(); ++i) PutForm(index, fullWidth);
  }

  void Terminate(bool hasRoom) {
    if (hasRoom) *cursor_ = '\0';
  }

 private:
  char* cursor_;
  size_t room_;
  bool open_;
};

struct Conversion {
  bool fullWidth = false;
  bool leftAligned = false;
  bool isSigned = false;
  bool zeroPad = false;
  bool hasWidth = false;
  int width = 0;
};

// Widths beyond this are kept as they are; no output gets that long.
constexpr int kWidthCeiling = 100000000;

void EmitString(Output& out, const char* text, const Conversion& conv) {
  if (text == nullptr) text = "";
  const int length = FormatStrByteLength(text);
  const int width = conv.hasWidth ? conv.width : 0;
  int written = 0;
  if (!conv.leftAligned && length < width) {
    out.Repeat(' ', width - length);
    written = width - length;
  }
  while (*text != '\0' && !(width > 0 && written >= width)) {
    const int bytes = FormatCharBytes(text);
    if (bytes == 0) break;
    out.Put(text, static_cast<size_t>(bytes));
    text += bytes;
    written += bytes;
  }
  if (conv.leftAligned && length < width) out.Repeat(' ', width - length);
}

void EmitNumber(Output& out, uint32_t value, unsigned base, const Conversion& conv) {
  bool negative = false;
  if (conv.isSigned && static_cast<int32_t>(value) < 0) {
    negative = true;
    value = 0u - value;
  }
  int digits[32];
  int count = 0;
  do {
    digits[count++] = static_cast<int>(value % base);
    value /= base;
  } while (value != 0);

  if (conv.hasWidth && count > conv.width) {
    if (conv.fullWidth) {
      out.RepeatForm(kMinusForm, true, conv.width);
    } else {
      out.Repeat('?', conv.width);
    }
    return;
  }
  const int pad = conv.hasWidth ? conv.width - count : 0;
  if (negative) out.PutForm(kMinusForm, conv.fullWidth);
  if (!conv.leftAligned && pad > 0) {
    out.RepeatForm(conv.zeroPad ? 0 : kSpaceForm, conv.fullWidth, pad);
  }
  while (count > 0) out.PutForm(digits[--count], conv.fullWidth);
  // Left-aligned full-width numbers fill their columns with half-width spaces.
  if (conv.leftAligned && pad > 0) out.Repeat(' ', conv.fullWidth ? 2 * pad : pad);
}

}  // namespace

int FormatStrByteLength(const char* text) {
  int length = 0;
  while (*text != '\0') {
    const int bytes = FormatCharBytes(text);
    if (bytes == 0) break;
    text += bytes;
    length += bytes;
  }
  return length;
}

void FormatStringArgs(char* destination, size_t capacity, const char* format,
                      std::span<const FormatArg> args) {
  Output out(destination, capacity);
  size_t nextArg = 0;
  auto takeArg = [&]() -> FormatArg { return nextArg < args.size() ? args[nextArg++] : 0; };

  const char* p = format;
  while (*p != '\0' && !out.Full()) {
    if (*p == '^') {
      if (p[1] == '\0') break;
      out.Put(p[1]);
      p += 2;
      continue;
    }
    if (*p != '%') {
      const int bytes = FormatCharBytes(p);
      if (bytes == 0) break;
      out.Put(p, static_cast<size_t>(bytes));
      p += bytes;
      continue;
    }

    Conversion conv;
    bool inWidth = false;
    ++p;
    for (; *p != '\0'; ++p) {
      unsigned char byte = static_cast<unsigned char>(*p);
      if (byte > 0x60) byte -= 0x20;
      if (byte >= '0' && byte <= '9') {
        if (!inWidth) {
          inWidth = true;
          conv.hasWidth = true;
          conv.width = 0;
          if (byte == '0') conv.zeroPad = true;
        }
        if (conv.width < kWidthCeiling) conv.width = conv.width * 10 + (byte - '0');
        continue;
      }
      inWidth = false;
      if (byte == '!') {
        conv.fullWidth = true;
      } else if (byte == '-') {
        conv.leftAligned = true;
      } else if (byte == '$') {
        conv.isSigned = true;
      } else if (byte == 'C') {
        out.Put(static_cast<char>(takeArg().Value() & 0xFF));
        break;
      } else if (byte == 'S') {
        EmitString(out, takeArg().Text(), conv);
        break;
      } else if (byte == 'D') {
        EmitNumber(out, takeArg().Value(), 10, conv);
        break;
      } else if (byte == 'X') {
        EmitNumber(out, takeArg().Value(), 16, conv);
        break;
      }
    }
    if (*p == '\0') break;
    ++p;
  }
  out.Terminate(capacity > 0);
}

}  // namespace sf
