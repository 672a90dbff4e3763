/*
 * Checks that FontListFind gives a whole name's zero-based place in VerticalFontList, -1 when it
 * is not listed, and 0 for an empty or null name.
 */
#include "text/font_list.h"

#include <gtest/gtest.h>

namespace sf {
namespace {

TEST(FontList, FontListFind) {
  EXPECT_EQ(FontListFind("@Gothic"), -1);
  StrListAppend(VerticalFontList, "@Mincho");
  StrListAppend(VerticalFontList, "@Gothic");
  EXPECT_EQ(FontListFind("@Gothic"), 1);
  EXPECT_EQ(FontListFind("@Goth"), -1);
  EXPECT_EQ(FontListFind("Gothic"), -1);
  EXPECT_EQ(FontListFind(""), 0);
  EXPECT_EQ(FontListFind(nullptr), 0);
  StrListFree(VerticalFontList);
}

}  // namespace
}  // namespace sf
