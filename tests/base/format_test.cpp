/*
 * Checks a formatter that resembles printf but has its own rules, by running tables of formats and
 * arguments and comparing the bytes written. Most cases go through the Format helper, which also
 * watches for writes past the capacity. Text is Shift-JIS, so several cases check that a two-byte
 * character is never split.
 */
#include "base/format.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace sf {
namespace {

struct FormatCase {
  const char* format;
  std::vector<FormatArg> args;
  std::string expected;
};

// Eight guard bytes follow the stated capacity and must keep their fill value. With capacity 0 not
// even a terminator is written, so the buffer is not read as a string.
std::string Format(const char* format, const std::vector<FormatArg>& args, size_t capacity) {
  std::vector<char> buffer(capacity + 8, '\x7F');
  FormatStringArgs(buffer.data(), capacity, format, args);
  for (size_t i = capacity; i < buffer.size(); ++i) {
    EXPECT_EQ(buffer[i], '\x7F') << "wrote past the capacity: " << format;
  }
  return capacity > 0 ? std::string(buffer.data()) : std::string();
}

TEST(FormatStringTest, ConversionsFlagsAndWidths) {
  // Plain %d prints the value as unsigned, and $ makes it signed. The sign stands outside the
  // width, so %$5d of -5 is a minus and five places. A number too long for its width is replaced
  // by a row of marks as wide as the field, not cut. The ! flag selects two-byte characters, so a
  // width of 3 then takes 6 bytes.
  const std::vector<FormatCase> cases = {
      {"%d", {-1}, "4294967295"},
      {"%$d", {-1}, "-1"},
      {"%$d", {INT_MIN}, "-2147483648"},
      {"%$5d", {-5}, "-    5"},
      {"%$05d", {-5}, "-00005"},
      {"%3d", {1234}, "???"},
      {"%!3d", {1234}, "\x81\x7C\x81\x7C\x81\x7C"},
      {"%$2d", {-123}, "??"},
      {"%0d", {7}, ""},
      {"%-4d", {7}, "7   "},
      {"%!-3d", {7}, "\x82\x56    "},
      {"%!02d", {5}, "\x82\x4F\x82\x54"},
      {"%!3d", {5}, "\x81\x40\x81\x40\x82\x54"},
      {"%!$d", {-10}, "\x81\x7C\x82\x50\x82\x4F"},
      {"%x", {255}, "FF"},
      {"%04X", {0xAB}, "00AB"},
      {"%!x", {10}, "\x82\x60"},
      {"%5s", {"abcdefgh"}, "abcde"},
      {"%-5s", {"ab"}, "ab   "},
      {"%5s", {"ab"}, "   ab"},
      {"%0s", {"abc"}, "abc"},
      // A pair that crosses the width is kept whole: one byte more than the width.
      {"%2s", {"a\x82\xA0\x82\xA2"}, "a\x82\xA0"},
      {"%3s", {"a\x82\xA0\x82\xA2"}, "a\x82\xA0"},
      // Half-width katakana are single bytes here.
      {"%2s", {"\xB1\xB2\xB3"}, "\xB1\xB2"},
      {"%ld", {3}, "3"},
      {"%%d", {3}, "3"},
      {"%5-2d", {7}, "7 "},
      {"%C", {65}, "A"},
      {"%c%c", {0x141, 'b'}, "Ab"},
      {"^^", {}, "^"},
      {"%d ^%", {50}, "50 %"},
      {"^%^$^!%d^d", {5}, "%$!5d"},
      // The trail byte 0x5E of a pair is not an escape.
      {"\x98^%d", {1}, "\x98^1"},
      {"%s/%s", {"a", "b"}, "a/b"},
      {"", {}, ""},
      // Missing arguments and a broken format end safely.
      {"%d|%s|", {}, "0||"},
      {"ab%", {}, "ab"},
      {"ab^", {}, "ab"},
      {"ab\x82", {}, "ab"},
      {"%s", {"ab\x82"}, "ab"},
  };
  for (const FormatCase& c : cases) {
    EXPECT_EQ(Format(c.format, c.args, kSharedTextBufferSize), c.expected) << c.format;
  }
}

TEST(FormatStringTest, OutputIsCutOnACharacterBoundaryAndTerminated) {
  struct CapacityCase {
    size_t capacity;
    const char* format;
    std::vector<FormatArg> args;
    std::string expected;
  };
  // The capacity includes the terminator. For %!d of 12 a capacity of 4 leaves 3 bytes, so the
  // first two-byte digit fits and the second is dropped whole.
  const std::vector<CapacityCase> cases = {
      {4, "%d", {123456}, "123"},
      {1, "%d", {5}, ""},
      {0, "%d", {5}, ""},
      {3, "a\x82\xA0", {}, "a"},
      // Nothing follows a character that did not fit.
      {2, "\x82\xA0z", {}, ""},
      {4, "%!d", {12}, "\x82\x50"},
      {5, "%s", {"ab\x82\xA0"}, "ab\x82\xA0"},
      {4, "%s", {"ab\x82\xA0"}, "ab"},
      {6, "%-9d", {1}, "1    "},
  };
  for (const CapacityCase& c : cases) {
    EXPECT_EQ(Format(c.format, c.args, c.capacity), c.expected)
        << c.format << " into " << c.capacity;
  }
}

TEST(FormatStringTest, ArrayDestinationUsesItsSize) {
  char small[4];
  FormatString(small, "%s", "abcdef");
  EXPECT_STREQ(small, "abc");
  FormatString(SharedTextBuffer, "%s:%$d", "n", -3);
  EXPECT_STREQ(SharedTextBuffer, "n:-3");
}

TEST(FormatStringTest, ByteLengthCountsPairsAndStopsAtTheTerminator) {
  EXPECT_EQ(FormatStrByteLength(""), 0);
  // One single byte, one pair and one half-width katakana make 1 + 2 + 1 = 4. In the next check, a
  // lead byte cut off by the terminator is not counted.
  EXPECT_EQ(FormatStrByteLength("a\x82\xA0\xB1"), 4);
  EXPECT_EQ(FormatStrByteLength("a\x82"), 1);
}

}  // namespace
}  // namespace sf
