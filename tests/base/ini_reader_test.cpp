#include "base/ini_reader.h"

#include <gtest/gtest.h>

namespace sf {
namespace {

TEST(IniReader, ReadsIntegersOfItsSectionOnly) {
  const char kText[] =
      "; set-up\r\n"
      "[Other]\r\n"
      "SUPPORT_MMX_USE=7\r\n"
      " [ support ] \r\n"
      "support_mmx_use = 0\r\n"
      ";SUPPORT_D3D_USE=5\r\n"
      "SUPPORT_CDDA_VOL_FADE=-1\r\n"
      "SUPPORT_MOVIE_PLAY_TYPE=abc\r\n"
      "SUPPORT_CDDA_DEVICE_TYPE=12x\r\n"
      "SUPPORT_MMX_USE=9\r\n"
      "[Next]\r\n"
      "SUPPORT_D3D_USE=3";
  const struct {
    const char* key;
    int value;
  } cases[] = {
      {"SUPPORT_MMX_USE", 0},            // the first of the section, names in any case
      {"SUPPORT_D3D_USE", -9},           // commented out here, and in another section
      {"SUPPORT_CDDA_VOL_FADE", -1},     // a value of -1 is a value
      {"SUPPORT_MOVIE_PLAY_TYPE", 0},    // not a number
      {"SUPPORT_CDDA_DEVICE_TYPE", 12},  // the number at its start
      {"MISSING", -9},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadIniInt(kText, "Support", c.key, -9), c.value) << c.key;
  EXPECT_EQ(ReadIniInt(kText, "Next", "SUPPORT_D3D_USE", -9), 3);
  EXPECT_EQ(ReadIniInt("", "Support", "SUPPORT_MMX_USE", -9), -9);
}

}  // namespace
}  // namespace sf
