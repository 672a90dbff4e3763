// Conversion between half-width and full-width forms of Shift-JIS text.
#pragma once

#include <cstdint>

#include "base/memory.h"

namespace sf {

// Writes the full-width form of source into a new block tagged "Han to Zen": half-width
// katakana (a following voiced or semi-voiced mark joins its letter), ASCII letters, digits and
// most punctuation. Other bytes and pairs are copied. Returns the block's size including the NUL;
// 0 and nothing allocated for a null source.
int ConvertHanToZen(const char* source, MemBlock& block);

// The full-width Shift-JIS code (lead byte high) that ConvertHanToZen gives the printable ASCII
// byte half; 0 for a byte it copies.
std::uint16_t FullWidthCode(char half);

// The reverse into a new block tagged "Zen to Han": full-width forms that have a half-width one
// become it, voiced and semi-voiced katakana two bytes each. Returns the size as above.
int ConvertZenToHan(const char* source, MemBlock& block);

}  // namespace sf
