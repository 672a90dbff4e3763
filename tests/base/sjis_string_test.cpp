/*
 * Checks string helpers for Shift-JIS text, where a character takes one or two bytes and a trail
 * byte may equal a letter, a dot or a backslash. Each helper has to step over pairs as units, so
 * trail bytes are not folded, matched or cut off from their lead bytes. Returned sizes include the
 * terminator, and results for null arguments are fixed per function. Some tests write the global
 * program name and the shared text buffer, so each sets them first.
 */
#include "base/sjis_string.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/format.h"

namespace sf {
namespace {

TEST(SjisString, GetStrSizeCountsTheTerminator) {
  EXPECT_EQ(GetStrSize(nullptr), 0);
  EXPECT_EQ(GetStrSize(""), 1);
  EXPECT_EQ(GetStrSize("a\x82\xA0"), 4);
}

// The results are 0 for equal, -2 or 2 when one string is a prefix of the other, and -1 or 1 when
// a character decides.
struct CompareCase {
  const char* a;
  const char* b;
  int plain;
  int noCase;
};

TEST(SjisString, CompareOrdersPrefixesPairsAndBytes) {
  // The row with "[" (0x5B) and "a" (0x61) shows that folding goes to upper case: plain order puts
  // "[" first, but "A" (0x41) comes before it. Null sorts below any text, and two nulls give -1,
  // not 0.
  const CompareCase cases[] = {
      {"AB", "ABC", -2, -2},
      {"ABC", "AB", 2, 2},
      {"", "", 0, 0},
      {"", "A", -2, -2},
      {"ABC", "ABC", 0, 0},
      // A pair sorts before any single byte at the same place, 0xFE and 0xFF are singles.
      {"\x82\xA0", "A", -1, -1},
      {"A", "\x82\xA0", 1, 1},
      {"\xFE", "A", 1, 1},
      {"\xFE", "\x82\xA0", 1, 1},
      // Half-width katakana count as lead bytes too.
      {"\xB1", "A", -1, -1},
      // Equal lead bytes: the trail bytes decide; trail letters are never folded.
      {"\x82\xA0", "\x82\xA1", -1, -1},
      {"\x83\x40", "\x82\xFF", 1, 1},
      {"\x82"
       "a",
       "\x82"
       "A",
       1, 1},
      {"abc", "ABC", 1, 0},
      {"abd", "ABC", 1, 1},
      {"ab", "ABC", 1, -2},
      {"[", "a", -1, 1},
      // A lone lead byte before the terminator stops the walk.
      {"A\x82", "A\x82\xA0", -1, -1},
      {"A\x82", "A\x82", 0, 0},
      {nullptr, "A", -1, -1},
      {"A", nullptr, 1, 1},
      {nullptr, nullptr, -1, -1},
  };
  for (const CompareCase& c : cases) {
    SCOPED_TRACE(std::string(c.a ? c.a : "(null)") + " vs " + (c.b ? c.b : "(null)"));
    EXPECT_EQ(StrCompare(c.a, c.b), c.plain);
    EXPECT_EQ(StrCompareNoCase(c.a, c.b), c.noCase);
  }
}

// The count n is in bytes, so 2 covers exactly one pair. The result is 0 for equal and 1 for
// different.
TEST(SjisString, DiffersNCountsWholeCharacters) {
  struct Case {
    const char* a;
    const char* b;
    int n;
    int expected;
  };
  const Case cases[] = {
      {"ABCD", "ABXY", 2, 0},
      {"ABCD", "ABXY", 3, 1},
      {"\x82\xA0X", "\x82\xA0Y", 2, 0},
      {"\x82\xA0X", "\x82\xA1X", 2, 1},
      // n inside a pair, or 0 and less, compares the whole strings.
      {"\x82\xA0X", "\x82\xA0Y", 1, 1},
      {"\x82\xA0", "\x82\xA0", 1, 0},
      {"AB", "AB", 0, 0},
      {"AB", "ABC", 0, 1},
      {"AB", "ABC", 5, 1},
      {"ABC", "AB", 5, 1},
      {nullptr, "A", 1, 1},
  };
  for (const Case& c : cases) {
    // Only a is guarded against null here, so a new case needs a real string in b.
    SCOPED_TRACE(std::string(c.a ? c.a : "(null)") + " / " + c.b + " n=" + std::to_string(c.n));
    EXPECT_EQ(StrDiffersN(c.a, c.b, c.n), c.expected);
  }
}

// With 6 bytes of room, "0123" and a pair would need 7 with the terminator. The whole pair is
// dropped, and the result is 5. Both functions must agree although they take source and
// destination in opposite order.
TEST(SjisString, BoundedCopiesCutOnCharacterBoundaries) {
  struct Case {
    const char* source;
    int capacity;
    const char* expected;
    int result;
  };
  const Case cases[] = {
      {"0123456789", 6, "01234", 6},
      {"0123\x82\xA0"
       "6789",
       6, "0123", 5},
      {"012\x82\xA0"
       "56789",
       6, "012\x82\xA0", 6},
      {"abc", 6, "abc", 4},
      {"abcde", 6, "abcde", 6},
      {"abc", 1, "", 1},
      {"ab\x82", 10, "ab\x82", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    char bounded[16];
    char copy[16];
    std::memset(bounded, 'X', sizeof bounded);
    std::memset(copy, 'X', sizeof copy);
    EXPECT_EQ(StrCopyBounded(c.source, bounded, c.capacity), c.result);
    EXPECT_EQ(StrCopy(copy, c.source, c.capacity), c.result);
    EXPECT_STREQ(bounded, c.expected);
    EXPECT_STREQ(copy, c.expected);
    // The byte just past the capacity must keep its fill. The capacity of a case must therefore
    // stay below the 16 bytes of the buffer.
    EXPECT_EQ(bounded[c.capacity], 'X');
  }
}

TEST(SjisString, CopyNullAndEmptyCapacityRules) {
  char buffer[4] = {'X', 'X', 'X', 'X'};
  EXPECT_EQ(StrCopyBounded("abc", buffer, 0), 0);
  EXPECT_EQ(StrCopy(buffer, "abc", 0), 0);
  EXPECT_EQ(StrCopy(buffer, nullptr, 4), 0);
  EXPECT_EQ(StrCopy(nullptr, "abc", 4), 0);
  EXPECT_EQ(buffer[0], 'X');
  // A null source empties the target here, while StrCopy leaves the target as it was; both return
  // 0.
  EXPECT_EQ(StrCopyBounded(nullptr, buffer, 4), 0);
  EXPECT_EQ(buffer[0], '\0');
}

TEST(SjisString, ChangeCaseLeavesPairsAlone) {
  // The pair's trail byte 0x61 is also the code of "a" and must survive the change to upper case.
  char upper[] = "ab\x82\x61z\xFE";
  StrChangeCase(upper, true);
  EXPECT_STREQ(upper, "AB\x82\x61Z\xFE");
  char lower[] = "AB\x82\x41Z";
  StrChangeCase(lower, false);
  EXPECT_STREQ(lower, "ab\x82\x41z");
  StrChangeCase(nullptr, true);
}

TEST(SjisString, FindLastCharSkipsTrailBytes) {
  // 0x95 0x5C is a character whose trail byte is a backslash.
  EXPECT_EQ(StrFindLastChar('\\', "data\\\x95\x5C\\x.g00"), 7);
  EXPECT_EQ(StrFindLastChar('\\', "data\\\x95\x5C"), 4);
  EXPECT_EQ(StrFindLastChar('\\', "\x95\x5C"), -1);
  EXPECT_EQ(StrFindLastChar('A', "\x82\x41"), -1);
  EXPECT_EQ(StrFindLastChar('\\', nullptr), -1);
}

TEST(SjisString, ProgramNameFindDotSkipsTrailBytes) {
  // The first dot byte, at index 1, is a trail byte, so the answer is the real dot at index 4 and
  // not the later one at 6. The literal is split because the "a" and "b" after \x2E would be read
  // as hex digits.
  StrCopy(ProgramName,
          "\x81\x2E"
          "ab.c.d",
          kProgramNameSize);
  EXPECT_EQ(ProgramNameFindDot(), 4);
  StrCopy(ProgramName, "game", kProgramNameSize);
  EXPECT_EQ(ProgramNameFindDot(), -1);
}

TEST(SjisString, UnescapeToTextBuffer) {
  const struct {
    const char* source;
    const char* expected;
  } cases[] = {
      {"a\\nb\\Nc", "a\nb\nc"},
      {"\\\\n", "\\n"},
      {"\\t", "\\t"},
      // A pair whose trail byte is a backslash is no escape.
      {"\x95\x5Cn", "\x95\x5Cn"},
      {"ab\\", "ab\\"},
      {"x\x82", "x\x82"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(UnescapeToTextBuffer(c.source), GetStrSize(c.expected));
    EXPECT_STREQ(SharedTextBuffer, c.expected);
  }
  SharedTextBuffer[0] = 'K';
  // A null source must leave the buffer's old text in place, which the planted letter shows.
  EXPECT_EQ(UnescapeToTextBuffer(nullptr), 0);
  EXPECT_EQ(SharedTextBuffer[0], 'K');

  // Too long for the buffer: cut before the pair that would not leave room for the NUL.
  const int capacity = static_cast<int>(kSharedTextBufferSize);
  EXPECT_EQ(UnescapeToTextBuffer(std::string(capacity + 10, 'a').c_str()), capacity);
  EXPECT_EQ(GetStrSize(SharedTextBuffer), capacity);
  // The letters and the pair fill the buffer exactly and leave no byte for the terminator.
  // Dropping only the trail byte would leave half a character, so the pair goes as a whole and the
  // size is capacity - 1.
  const std::string pairAtEnd = std::string(capacity - 2, 'a') + "\x82\xA0";
  EXPECT_EQ(UnescapeToTextBuffer(pairAtEnd.c_str()), capacity - 1);
  EXPECT_EQ(SharedTextBuffer[capacity - 2], '\0');
}

}  // namespace
}  // namespace sf
