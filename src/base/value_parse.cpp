/*
 * Scans text from left to right and hands back the position where it stopped, so that reads can be
 * chained. ParseIntList does this by feeding the end of one ParseIntToken call into the next. On
 * failure the caller's end pointer is left unwritten.
 */
#include "base/value_parse.h"

#include <cstdint>

#include "base/sjis_string.h"

namespace sf {

namespace {

// NUL is not a separator, which is what stops the skipping loop at the end of the text.
bool IsSeparator(char c) { return c == ' ' || c == ',' || (c >= 0x01 && c <= 0x1F); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

int ParseIntToken(const char* text, int* value, const char** end) {
  *value = 0;
  if (text == nullptr) return 1;
  const char* p = text;
  while (IsSeparator(*p)) ++p;
  bool negative = false;
  // "--5" reads as 5, while "- 5" fails at the space. NUL also ends up in the failing branch.
  for (; !IsDigit(*p); ++p) {
    if (*p == '-') {
      negative = !negative;
    } else if (*p != '+') {
      return 1;
    }
  }
  // Unsigned arithmetic gives the 32-bit wrap of an overlong number without undefined behaviour.
  std::uint32_t number = 0;
  for (; IsDigit(*p); ++p) number = number * 10 + static_cast<std::uint32_t>(*p - '0');
  if (negative) number = 0u - number;
  *value = static_cast<int>(number);
  if (end != nullptr) *end = p;
  return 0;
}

int ParseIntList(std::span<int, kIntListCapacity> values, int* count, const char* text,
                 const char** end) {
  *count = 0;
  if (text == nullptr) return 1;
  const char* p = text;
  while (*count < kIntListCapacity) {
    const char* after = nullptr;
    // The failing read is what zeroes the slot after the last number; a full array gets no such 0.
    if (ParseIntToken(p, &values[*count], &after) != 0) break;
    p = after;
    ++*count;
  }
  if (*count == 0) return 2;
  if (end != nullptr) *end = p;
  return 0;
}

int ParseQuotedString(const char* text, char* destination, int capacity, const char** end) {
  if (capacity <= 0) return 1;
  int written = 0;
  int result = 1;
  for (const char* p = text; p != nullptr && *p != '\0';) {
    if (*p == '"') {
      if (end != nullptr) *end = p + 1;
      result = 0;
      break;
    }
    // A lead byte directly before the NUL is a missing closing quote, not a character.
    if (IsStrLeadByte(static_cast<unsigned char>(*p)) && p[1] == '\0') break;
    const int bytes = StrCharBytes(p);
    // One byte stays reserved for the NUL, and a character is stored whole or not at all.
    if (written + bytes > capacity - 1) break;
    for (int i = 0; i < bytes; ++i) destination[written++] = *p++;
  }
  destination[written] = '\0';
  return result;
}

}  // namespace sf
