/*
 * Checks reading and writing of registry values as text, with numbers stored in decimal. Each test
 * runs against a registry kept in a temporary folder, which the fixture sets before the test and
 * unsets afterwards. Calls return 0 on success and 1 on failure.
 */
#include "base/registry_values.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "platform/registry.h"
#include "support/game_folder.h"

namespace sf {
namespace {

const char kKey[] = "Software\\Maker\\Game";

class RegistryValues : public ::testing::Test {
 protected:
  void SetUp() override { platform::SetRegistryFolder(folder_.PathOf("config")); }
  void TearDown() override { platform::SetRegistryFolder(""); }

  test::GameFolder folder_;
};

TEST_F(RegistryValues, TextsAndSignedNumbersRoundTrip) {
  // The last two bytes are one Shift-JIS character whose trail byte equals a backslash, and they
  // must come back unchanged. The value is read under a name in another case.
  EXPECT_EQ(RegWriteString(kKey, "SAV_FOLDER", "C:\\\x95\x5c"), 0);
  EXPECT_EQ(RegWriteInt(kKey, "Minus", -5), 0);
  EXPECT_EQ(RegWriteInt(kKey, "Lowest", INT_MIN), 0);
  char buffer[32];
  EXPECT_EQ(RegReadString(kKey, "sav_folder", buffer, sizeof(buffer)), 0);
  EXPECT_STREQ(buffer, "C:\\\x95\x5c");
  EXPECT_EQ(RegReadString(kKey, "Minus", buffer, sizeof(buffer)), 0);
  EXPECT_STREQ(buffer, "-5");
  EXPECT_EQ(RegReadString(kKey, "Lowest", buffer, sizeof(buffer)), 0);
  EXPECT_STREQ(buffer, "-2147483648");
}

TEST_F(RegistryValues, ReadsAreBoundedAndFailuresLeaveAnEmptyText) {
  ASSERT_EQ(RegWriteString(kKey, "Name", "abcd"), 0);
  char buffer[8];
  EXPECT_EQ(RegReadString(kKey, "Name", buffer, 5), 0);  // exactly fits with its terminator
  EXPECT_STREQ(buffer, "abcd");
  std::memset(buffer, 'x', sizeof(buffer));
  // "abcd" needs 5 bytes with its terminator. At 4 the read fails and empties the text instead of
  // cutting it, and the byte past the given size stays untouched.
  EXPECT_EQ(RegReadString(kKey, "Name", buffer, 4), 1);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(buffer[4], 'x');
  std::strcpy(buffer, "old");
  EXPECT_EQ(RegReadString(kKey, "Missing", buffer, sizeof(buffer)), 1);
  EXPECT_STREQ(buffer, "");
  std::strcpy(buffer, "old");
  EXPECT_EQ(RegReadString("Software\\Other", "Name", buffer, sizeof(buffer)), 1);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(RegReadString("", "Name", buffer, sizeof(buffer)), 1);
  EXPECT_EQ(RegReadString(kKey, nullptr, buffer, sizeof(buffer)), 1);
  EXPECT_EQ(RegReadString(kKey, "Name", nullptr, 8), 1);
}

TEST_F(RegistryValues, WritesNeedAKeyAndAName) {
  EXPECT_EQ(RegWriteString("", "Name", "x"), 1);
  EXPECT_EQ(RegWriteString(nullptr, "Name", "x"), 1);
  EXPECT_EQ(RegWriteString(kKey, nullptr, "x"), 1);
  EXPECT_EQ(RegWriteInt("", "Name", 1), 1);
  // The refused writes must not create the key as a side effect either.
  EXPECT_FALSE(platform::RegistryKeyExists(kKey));
}

}  // namespace
}  // namespace sf
