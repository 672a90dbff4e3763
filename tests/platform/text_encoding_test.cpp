#include "platform/text_encoding.h"

#include <gtest/gtest.h>

namespace sf::platform {
namespace {

TEST(TextEncoding, JapaneseTextRoundTrips) {
  struct Case {
    const char* sjis;
    const char* utf8;
  };
  const Case cases[] = {
      {"\x82\xa0\x82\xa2\x82\xa4", "あいう"},
      {"\x8a\xbf\x8e\x9a\x83\x4a\x83\x69", "漢字カナ"},
      {"\x95\x5c\x8e\xa6\x5c", "表示\\"},  // 0x5C as the second byte of a pair, then alone
      {"\xb1\xb2\xb3", "ｱｲｳ"},             // half-width katakana
      {"\x81\x79\x96\xbc\x81\x7a\x82\x60", "【名】Ａ"},
      {"\x87\x40\x81\xe0", "①≒"},  // NEC row 13, and a sign it repeats
      {"Gameexe.ini", "Gameexe.ini"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SjisToUtf8(c.sjis), c.utf8) << c.utf8;
    EXPECT_EQ(Utf8ToSjis(c.utf8), c.sjis) << c.utf8;
  }
}

TEST(TextEncoding, SjisThatDoesNotConvertBecomesReplacementCharacters) {
  const std::string kReplacement = "\xEF\xBF\xBD";
  struct Case {
    std::string sjis;
    std::string utf8;
  };
  const Case cases[] = {
      {"a\x85\x40z", "a" + kReplacement + "z"},  // an unassigned pair is one character
      {"\x80\xa0\xfd", kReplacement + kReplacement + kReplacement},
      {"\x82\xa0\x82", "あ" + kReplacement},  // a lead byte cut off at the end
      {std::string("\x82\xa0\0b", 4), std::string("あ\0b", 5)},
  };
  for (const Case& c : cases) EXPECT_EQ(SjisToUtf8(c.sjis), c.utf8);
}

TEST(TextEncoding, Utf8WithoutShiftJisFormBecomesQuestionMarks) {
  struct Case {
    std::string utf8;
    std::string sjis;
  };
  const Case cases[] = {
      {"caf\xc3\xa9", "caf?"},                // é has no code-page-932 form
      {"\xf0\x9f\x98\x80!", "?!"},            // one four-byte character, one mark
      {"\xff\x82\xa0", "???"},                // stray bytes, each one mark
      {"\xe3\x81\x82\xe3\x81", "\x82\xa0?"},  // a character cut off at the end
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8ToSjis(c.utf8), c.sjis) << c.utf8;
}

TEST(TextEncoding, CompareIgnoringAsciiCaseOrdersFoldedBytes) {
  EXPECT_EQ(CompareIgnoringAsciiCase("Seen.TXT", "seen.txt"), 0);
  EXPECT_LT(CompareIgnoringAsciiCase("abc", "ABD"), 0);
  EXPECT_LT(CompareIgnoringAsciiCase("ab", "AB_"), 0);
  EXPECT_GT(CompareIgnoringAsciiCase("表", "ZZ"), 0);
  EXPECT_NE(CompareIgnoringAsciiCase("ä", "Ä"), 0);  // only ASCII letters fold
}

}  // namespace
}  // namespace sf::platform
