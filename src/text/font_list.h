// Font face lists filled by the font enumeration of the font dialogs.
#pragma once

#include "base/str_block.h"

namespace sf {

// Faces whose names begin with "@" (vertical writing) of the Shift-JIS TrueType fonts; written
// by the font enumeration, read by FontListFind.
extern StrList VerticalFontList;

// Index of name in VerticalFontList by StrCompare; 0 for a null or empty name, -1 when the list
// is empty or does not hold it.
int FontListFind(const char* name);

}  // namespace sf
