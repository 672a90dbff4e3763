/*
 * Looks a face up in the shared vertical list, first match winning.
 */
#include "text/font_list.h"

#include "base/sjis_string.h"

namespace sf {

StrList VerticalFontList;

int FontListFind(const char* name) {
  // Holds for an empty list too, so 0 may index nothing.
  if (name == nullptr || name[0] == '\0') return 0;
  for (int i = 0; i < VerticalFontList.count; ++i) {
    if (StrCompare(VerticalFontList[i].text.As<char>(), name) == 0) return i;
  }
  return -1;
}

}  // namespace sf
