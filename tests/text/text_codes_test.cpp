/*
 * Checks how Shift-JIS text is parsed, classified and logged. Parse hands a byte range to
 * ParsePictoEscape and returns its code together with the reference it may fill in. The bracket
 * checks are plain calls on character codes. The log test works on the global MsgTextLog, so it
 * empties the log first and again at the end.
 */
#include "text/text_codes.h"

#include <gtest/gtest.h>

#include <string>

#include "text/msg_store.h"

namespace sf {
namespace {

// ＃, Ａ, Ｂ, Ｃ, ０, ７ in Shift-JIS.
const std::string kSharp = "\x81\x94", kA = "\x82\x60", kB = "\x82\x61", kC = "\x82\x62";
const std::string k0 = "\x82\x4F", k7 = "\x82\x56";

struct Parsed {
  int code, isPicto;
  PictoEscape picto;
};
Parsed Parse(const std::string& text) {
  Parsed result = {};
  result.code =
      ParsePictoEscape(text.data(), text.data() + text.size(), &result.picto, &result.isPicto);
  return result;
}

TEST(TextCodes, PictographReferences) {
  const Parsed own = Parse(kSharp + kA + k0 + k7 + "x");
  EXPECT_EQ(own.isPicto, 1);
  EXPECT_EQ(own.code, kCodeSharp);
  EXPECT_EQ(own.picto.kind, 0);
  EXPECT_EQ(own.picto.number, 7);
  EXPECT_EQ(own.picto.codes[3], 0x8256);
  const Parsed tinted = Parse(kSharp + kB + k7 + k0);
  EXPECT_EQ(tinted.picto.kind, 1);
  // The digits are read as tens and units, so 7 and 0 give 70, and the second letter gives kind 1.
  EXPECT_EQ(tinted.picto.number, 70);
  // Not references: another letter, a digit missing, the text cut short; the lead prints alone.
  for (const std::string& text :
       {kSharp + kC + k0 + k7, kSharp + kA + k0 + "7x", kSharp + kA + k0}) {
    const Parsed plain = Parse(text);
    EXPECT_EQ(plain.isPicto, 0);
    EXPECT_EQ(plain.code, kCodeSharp);
  }
  EXPECT_EQ(Parse("a").code, 'a');
  EXPECT_EQ(Parse("\x82").code, 0x82);  // a lead byte at the end stands alone
  EXPECT_EQ(Parse("").code, 0);
}

TEST(TextCodes, BracketsUnderBothCodes) {
  for (int code : {0x8169, 0x8175, 0xA1B8, 0x8177, 0xA1BA}) EXPECT_TRUE(IsOpeningBracket(code));
  for (int code : {0x816A, 0x8176, 0xA1B9, 0x8178, 0xA1BB}) EXPECT_TRUE(IsClosingBracket(code));
  EXPECT_FALSE(IsOpeningBracket(0x8176));
  EXPECT_TRUE(IsNameOpen(0x8179));
  EXPECT_TRUE(IsNameOpen(0xA1BE));
  EXPECT_TRUE(IsNameClose(0x817A));
  EXPECT_FALSE(IsNameClose(0x8179));
}

TEST(TextCodes, TheTextLogKeepsItsNulAndDropsWhatNoLongerFits) {
  MsgTextLog.length = 1;
  MsgTextLog.text[0] = '\0';
  AppendTextLogString("a\x82\xa0");
  AppendTextLogNewline();
  EXPECT_STREQ(MsgTextLog.text, "a\x82\xa0\r\n");
  // The length counts the NUL: 1 + 2 + 2 + 1 = 6.
  EXPECT_EQ(MsgTextLog.length, 6);

  MsgTextLog.length = kMsgTextLogSize - 3;  // 102397 bytes held with the NUL
  // The two-byte character would raise the length from 102397 to 102399 and is refused whole. A
  // single byte makes 102398, the largest length accepted here, so the next byte is dropped as
  // well.
  AppendTextLogChar(0x82a0);
  EXPECT_EQ(MsgTextLog.length, kMsgTextLogSize - 3);
  AppendTextLogChar('b');
  EXPECT_EQ(MsgTextLog.length, kMsgTextLogSize - 2);
  EXPECT_EQ(MsgTextLog.text[kMsgTextLogSize - 4], 'b');
  EXPECT_EQ(MsgTextLog.text[kMsgTextLogSize - 3], '\0');
  AppendTextLogChar('c');
  EXPECT_EQ(MsgTextLog.length, kMsgTextLogSize - 2);
  MsgTextLog.length = 1;
  MsgTextLog.text[0] = '\0';
}

}  // namespace
}  // namespace sf
