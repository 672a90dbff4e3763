#include "text/font_list.h"

namespace sf {

StrList VerticalFontList;

}  // namespace sf
