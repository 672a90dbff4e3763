// Number and quoted-text parsing used for every configuration value.
#pragma once

#include <span>

namespace sf {

// Reads one integer: leading spaces, commas and control bytes are skipped, then any mix of "-"
// (each one flips the sign) and "+" directly before the digits. The digits accumulate in 32 bits
// and wrap on overflow. Returns 0 and stores the position after the last digit into end (when
// given); returns 1 with value 0 when no number starts there or text is null.
int ParseIntToken(const char* text, int* value, const char** end = nullptr);

// Most values ParseIntList reads; its array always has this many slots.
constexpr int kIntListCapacity = 1024;

// Reads numbers by the rules of ParseIntToken until none can be read or the array is full.
// Empty items between commas are skipped. The slot after the last number is set to 0.
// Returns 0 with end after the last number, 1 for a null text, 2 when no number was read.
int ParseIntList(std::span<int, kIntListCapacity> values, int* count, const char* text,
                 const char** end = nullptr);

// Copies the text after an opening double quote up to the closing one into destination
// (capacity bytes, always terminated). Returns 0 with end after the closing quote; 1 when text
// is null, the closing quote is missing or the value does not fit (what fitted is kept).
int ParseQuotedString(const char* text, char* destination, int capacity,
                      const char** end = nullptr);

}  // namespace sf
