/*
 * Runs three text parsers over tables of input, result code, stored value and stopping point.
 * Stopping points are byte offsets from the start of the input, so a double-byte character counts
 * as two. The table tests fill the outputs with odd values before each call, so a parser that
 * leaves one unwritten is caught.
 */
#include "base/value_parse.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace sf {
namespace {

TEST(ParseIntToken, SignsSeparatorsWrapAndBadInput) {
  struct Case {
    const char* text;
    int result;
    int value;
    int endOffset;  // -1: end is left alone
  };
  // In the first row the two minus signs cancel and reading stops at the x, byte 8. Overflow wraps
  // to 32 bits: 99999999999 minus 23 times 4294967296 is 1215752191. A sign must touch its digits,
  // so "- 5" fails.
  const Case cases[] = {
      {" ,\t-+-12x", 0, 12, 8},
      {"-5", 0, -5, 2},
      {"--5", 0, 5, 3},
      {"+-+7,", 0, -7, 4},
      {"12\x82\xA0", 0, 12, 2},
      {"2147483648", 0, INT_MIN, 10},
      {"-2147483648", 0, INT_MIN, 11},
      {"99999999999", 0, 1215752191, 11},
      {"abc", 1, 0, -1},
      {"-", 1, 0, -1},
      {"- 5", 1, 0, -1},
      {"", 1, 0, -1},
      {"\x82\x4F", 1, 0, -1},
      {nullptr, 1, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "(null)");
    int value = 99;
    const char* end = nullptr;
    EXPECT_EQ(ParseIntToken(c.text, &value, &end), c.result);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(end, c.endOffset < 0 ? nullptr : c.text + c.endOffset);
  }
}

TEST(ParseIntList, ReadsUntilNoNumberAndClearsTheNextSlot) {
  struct Case {
    const char* text;
    int result;
    std::vector<int> values;
    int endOffset;
  };
  // The end stays right behind the last number read, not behind separators tried after it: "1,a,2"
  // stops at 1, before the comma. Null gives 1, text without a number gives 2.
  const Case cases[] = {
      {"1,,2, 3", 0, {1, 2, 3}, 7},
      {"1,a,2", 0, {1}, 1},
      {"-4 , +5;6", 0, {-4, 5}, 7},
      {"", 2, {}, -1},
      {"x", 2, {}, -1},
      {nullptr, 1, {}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "(null)");
    std::array<int, kIntListCapacity> values;
    values.fill(0x55);
    int count = -1;
    const char* end = nullptr;
    EXPECT_EQ(ParseIntList(values, &count, c.text, &end), c.result);
    ASSERT_EQ(count, static_cast<int>(c.values.size()));
    for (int i = 0; i < count; ++i) EXPECT_EQ(values[i], c.values[i]);
    // Null text gives a count of 0 too, but the array is not checked then.
    if (c.text != nullptr) {
      EXPECT_EQ(values[count], 0);
    }
    EXPECT_EQ(end, c.endOffset < 0 ? nullptr : c.text + c.endOffset);
  }
}

TEST(ParseIntList, StopsAtCapacity) {
  std::string text;
  // Writes 0 to 1024, one number more than fits, so the last must stay unread at the end pointer.
  for (int i = 0; i < kIntListCapacity + 1; ++i) text += std::to_string(i) + ",";
  std::array<int, kIntListCapacity> values;
  int count = 0;
  const char* end = nullptr;
  EXPECT_EQ(ParseIntList(values, &count, text.c_str(), &end), 0);
  EXPECT_EQ(count, kIntListCapacity);
  EXPECT_EQ(values[kIntListCapacity - 1], kIntListCapacity - 1);
  EXPECT_STREQ(end, ",1024,");
}

TEST(ParseQuotedString, FitsTerminatesAndRejects) {
  struct Case {
    const char* text;
    int capacity;
    int result;
    const char* expected;
    int endOffset;
  };
  // The capacity includes the terminator. A double-byte character is stored whole or not at all:
  // behind "ab" it would fill all 4 bytes and leave no room for the zero.
  const Case cases[] = {
      {"abc\"rest", 4, 0, "abc", 4},
      {"\"", 4, 0, "", 1},
      {"abcd\"", 4, 1, "abc", -1},
      {"ab\x82\xA0\"", 4, 1, "ab", -1},
      {"a\x82\xA0\"", 4, 0, "a\x82\xA0", 4},
      // A trail byte 0x22 does not close the value.
      {"a\x82\x22\"", 8, 0, "a\x82\x22", 4},
      {"abc", 8, 1, "abc", -1},
      {"ab\x82", 8, 1, "ab", -1},
      {nullptr, 8, 1, "", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "(null)");
    char destination[8];
    std::memset(destination, 'X', sizeof destination);
    const char* end = nullptr;
    EXPECT_EQ(ParseQuotedString(c.text, destination, c.capacity, &end), c.result);
    EXPECT_STREQ(destination, c.expected);
    EXPECT_EQ(end, c.endOffset < 0 ? nullptr : c.text + c.endOffset);
  }
  // With capacity 0 not even a terminator may be written.
  char untouched = 'X';
  EXPECT_EQ(ParseQuotedString("a\"", &untouched, 0), 1);
  EXPECT_EQ(untouched, 'X');
}

}  // namespace
}  // namespace sf
