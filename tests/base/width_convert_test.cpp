/*
 * Checks the conversion of Shift-JIS text between half-width and full-width forms byte for byte.
 * Both converters fill a MemBlock that the caller frees, and return its text size with the
 * terminator, or 0 and no block when the source is null or the allocation fails. Small tables pin
 * single cases, then the round trips send whole ranges through both directions.
 */
#include "base/width_convert.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "base/sjis_string.h"

namespace sf {
namespace {

// Runs one converter and copies its text into a std::string, so the block can be freed before
// returning. It expects a block, so null sources and failed allocations are tested without it.
std::string Convert(int (*convert)(const char*, MemBlock&), const std::string& source,
                    int* size = nullptr) {
  MemBlock block;
  const int result = convert(source.c_str(), block);
  if (size != nullptr) *size = result;
  EXPECT_NE(block.handle, 0u);
  EXPECT_EQ(result, GetStrSize(block.As<char>()));
  std::string out = block.As<char>();
  MemFree(block);
  return out;
}

struct Case {
  const char* source;
  const char* expected;
};

TEST(WidthConvert, HanToZen) {
  const Case cases[] = {
      // ka + voiced mark and the digit 1: ga and the full-width 1.
      {"\xB6\xDE"
       "1",
       "\x83\x4B\x82\x50"},
      {"a&b", "\x82\x81&\x82\x82"},
      {"\xB3\xDE", "\x83\x94"},
      {"\xCA\xDF\xCA\xDE\xCA", "\x83\x70\x83\x6F\x83\x6E"},
      // Marks after letters without such a form stay marks of their own.
      {"\xC5\xDE\xB6\xDF", "\x83\x69\x81\x4A\x83\x4A\x81\x4B"},
      {"[\\]~ \"", "\x81\x79\x81\x8F\x81\x7A\x81\x60\x81\x40\x81\x68"},
      {"\x01(),=^`|\x7F\xFE\xFF", "\x01(),=^`|\x7F\xFE\xFF"},
      {"\x82\xA0\xE0\x40\xA0\x41", "\x82\xA0\xE0\x40\xA0\x41"},
      {"Z\x81", "\x82\x79\x81"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(Convert(ConvertHanToZen, c.source), c.expected);
  }
  int size = 0;
  Convert(ConvertHanToZen,
          "\xB6\xDE"
          "1",
          &size);
  // Two double-byte characters and the terminator: 2 + 2 + 1.
  EXPECT_EQ(size, 5);
}

// The formatter's full-width digits come from FullWidthCode: it must give what the conversion
// writes, byte for byte, and 0 where the conversion copies the byte.
TEST(WidthConvert, FullWidthCodeIsTheConversionOfOneAsciiByte) {
  // Starts at 1 because the source is passed as a C string, where a 0 byte would mean empty text.
  for (int c = 0x01; c <= 0x7F; ++c) {
    SCOPED_TRACE(c);
    const std::string half(1, static_cast<char>(c));
    // The lead byte is the high half: "1" gives 0x8250, written as 82 and then 50.
    const std::uint16_t code = FullWidthCode(half[0]);
    const std::string expected =
        code == 0 ? half
                  : std::string{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
    EXPECT_EQ(Convert(ConvertHanToZen, half), expected);
  }
  // The conversion does widen this letter, but FullWidthCode answers for ASCII only.
  EXPECT_EQ(FullWidthCode('\xB6'), 0);
}

TEST(WidthConvert, ZenToHan) {
  const Case cases[] = {
      {"\x83\x4B\x82\x50",
       "\xB6\xDE"
       "1"},
      {"\x83\x94\x83\x70", "\xB3\xDE\xCA\xDF"},
      {"\x81\x41\x81\x42\x81\x45\x81\x4A\x81\x4B\x81\x5B\x81\x75\x81\x76",
       "\xA4\xA1\xA5\xDE\xDF\xB0\xA2\xA3"},
      // Small wa, wi, we, small ka and ke have no half-width form.
      {"\x83\x8E\x83\x90\x83\x91\x83\x95\x83\x96", "\x83\x8E\x83\x90\x83\x91\x83\x95\x83\x96"},
      {"\x82\xA0"
       "abc\xB1\xB2",
       "\x82\xA0"
       "abc\xB1\xB2"},
      {"\x81\x8F\x81", "\\\x81"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(Convert(ConvertZenToHan, c.source), c.expected);
  }
  int size = 0;
  Convert(ConvertZenToHan, "\x83\x4B\x82\x50", &size);
  // The voiced letter splits into letter and mark: 2 + 1 + 1 for the terminator.
  EXPECT_EQ(size, 4);
}

TEST(WidthConvert, RoundTrips) {
  std::string half;
  for (int c = 0x20; c <= 0x7E; ++c) half += static_cast<char>(c);
  for (int c = 0xA1; c <= 0xDF; ++c) half += static_cast<char>(c);
  // Each letter and mark pair must merge into one character and split again on the way back.
  for (int c = 0xB6; c <= 0xC4; ++c) half += std::string{static_cast<char>(c), '\xDE'};
  for (int c = 0xCA; c <= 0xCE; ++c)
    half += std::string{static_cast<char>(c), '\xDE', static_cast<char>(c), '\xDF'};
  half += "\xB3\xDE";
  EXPECT_EQ(Convert(ConvertZenToHan, Convert(ConvertHanToZen, half)), half);

  std::string full;
  // The range takes in 0x7F, which is no valid trail byte, and the letters without a half-width
  // form; these must come through unchanged.
  for (int t = 0x40; t <= 0x96; ++t) full += std::string{'\x83', static_cast<char>(t)};
  EXPECT_EQ(Convert(ConvertHanToZen, Convert(ConvertZenToHan, full)), full);
}

TEST(WidthConvert, NullAndFailedAllocation) {
  MemBlock block;
  // Null gives no block at all, while the empty string above still gets one.
  EXPECT_EQ(ConvertHanToZen(nullptr, block), 0);
  EXPECT_EQ(ConvertZenToHan(nullptr, block), 0);
  EXPECT_EQ(block.handle, 0u);
  // After a failed allocation the handle must still be 0, so the caller has nothing to free. The
  // error itself waits for MemTakeError.
  MemInjectFailures(3);
  EXPECT_EQ(ConvertHanToZen("abc", block), 0);
  EXPECT_EQ(block.handle, 0u);
  MemInjectFailures(0);
  char text[kMemErrorTextSize];
  char caption[kMemErrorCaptionSize];
  EXPECT_EQ(MemTakeError(text, caption), 1);
}

}  // namespace
}  // namespace sf
