// The engine's own formatted printing and the shared text buffer that messages are built in.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

namespace sf {

// One 32-bit argument of FormatString: a number for %c %d %x or a string for %s.
class FormatArg {
 public:
  template <typename T>
  requires std::is_integral_v<T> || std::is_enum_v<T> FormatArg(T value)
      : value_(static_cast<uint32_t>(value)) {}
  FormatArg(const char* text) : text_(text) {}
  FormatArg(char* text) : text_(text) {}
  FormatArg(const unsigned char* text) : text_(reinterpret_cast<const char*>(text)) {}
  FormatArg(unsigned char* text) : text_(reinterpret_cast<const char*>(text)) {}

  uint32_t Value() const { return value_; }
  // Null for a number argument; %s prints nothing for it.
  const char* Text() const { return text_; }

 private:
  uint32_t value_ = 0;
  const char* text_ = nullptr;
};

// Formats into destination, which holds capacity bytes, and always terminates it (unless
// capacity is 0). Conversions: %c, %d, %x (upper case), %s; flags "!" full-width digits, "$"
// signed, "-" left-aligned, a width (a leading "0" zero-pads). "^" copies the next byte as it
// is. Numbers print unsigned unless "$" is given; a number wider than its width prints as "?"
// (or full-width minus signs) in every column. A %s width is a maximum as well as a minimum.
// Output that does not fit is cut on a character boundary. Missing arguments read as 0 / "".
void FormatStringArgs(char* destination, size_t capacity, const char* format,
                      std::span<const FormatArg> args);

template <typename... Args>
void FormatString(char* destination, size_t capacity, const char* format, const Args&... args) {
  const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
  FormatStringArgs(destination, capacity, format, list);
}

template <size_t N, typename... Args>
void FormatString(char (&destination)[N], const char* format, const Args&... args) {
  FormatString(static_cast<char*>(destination), N, format, args...);
}

// Byte length of a string in which 0x80-0x9F and 0xE0-0xFF begin a two-byte character. A lead
// byte directly before the terminator is not counted.
int FormatStrByteLength(const char* text);

// The one text buffer without an owner: a caller formats a message into it and hands it on at
// once (debug log, file-error box, message box). Nothing in it outlives that call.
constexpr size_t kSharedTextBufferSize = 2048;
extern char SharedTextBuffer[kSharedTextBufferSize];

}  // namespace sf
