// Font face lists filled by the font enumeration of the font dialogs.
#pragma once

#include "base/str_block.h"

namespace sf {

// Faces whose names begin with "@" (vertical writing) of the Shift-JIS TrueType fonts; written
// by the font enumeration, read by FontListFind.
extern StrList VerticalFontList;

}  // namespace sf
