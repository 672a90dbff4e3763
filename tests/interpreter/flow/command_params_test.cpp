/*
 * Feeds hand-built parameter lists to the reader and checks both the values in the slots and the
 * place where the cursor stops. A signature letter fills the next slot in order, and "@" ends the
 * read so that a second call can go on from there. String parameters own memory blocks, so every
 * test ends by freeing the slots and comparing the number of live blocks with the one at its
 * start. Skipping a list by count and the check for a string variable work on the same bytes
 * without a signature.
 */
#include "interpreter/flow/command_params.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/memory.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/vars/int_var_banks.h"
#include "interpreter/vars/str_var_banks.h"
#include "platform/headless/headless.h"
#include "platform/text_encoding.h"
#include "support/scene_builder.h"

namespace sf {
namespace {

using namespace test;

class CommandParamsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearSaveStateBlock(LiveStateBlock);
    platform::headless::Reset();
    // Taken at the start, so blocks that were already live before the test do not count against
    // it.
    liveBlocks_ = MemReadStats().liveCount;
  }
  void TearDown() override {
    FreeCommandParams(kCommandParamCount, CommandParams);
    EXPECT_EQ(MemReadStats().liveCount, liveBlocks_);  // every string block was freed
    // Values, banks and indexes are wiped as well, so the next test cannot pass on leftovers.
    for (CommandParam& slot : CommandParams) slot = CommandParam{};
    DebugModeFlag = 0;
    VarReportCount = 0;
  }

  // Reads bytes with the signature; returns the offset the cursor ended at.
  long Read(const std::string& bytes, const char* signature) {
    // The cursor holds raw pointers, so the bytes are kept in a member that outlives the call.
    code_.assign(bytes.begin(), bytes.end());
    CodeCursor at{code_.data(), code_.data() + code_.size()};
    ReadCommandParams(CommandParams, at, signature);
    return at.pos - code_.data();
  }

  std::vector<uint8_t> code_;
  int liveBlocks_ = 0;
};

TEST_F(CommandParamsTest, IntegersWithAnySeparators) {
  // Commas, spaces with doubled commas, and nothing at all between the literals give the same two
  // values.
  for (const std::string& list :
       {"(" + Lit(5) + "," + Lit(6) + ")", "(" + Lit(5) + " ,, " + Lit(6) + ")",
        "(" + Lit(5) + Lit(6) + ")"}) {
    EXPECT_EQ(Read(list, "$$"), static_cast<long>(list.size()));
    EXPECT_EQ(CommandParams[0].value, 5);
    EXPECT_EQ(CommandParams[1].value, 6);
  }
}

TEST_F(CommandParamsTest, EveryLetter) {
  LiveLocalVars().intBanks[kBankB][4] = 77;
  WriteStrVar(9, "str", kBankS);
  const std::string list = ParamList({Lit(1) + Op(op::kAdd) + Lit(2), Lit(-3), Var(kBankB, Lit(4)),
                                      Var(kBankS, Lit(9)), "\x82\xA0XY_9?", Quoted("q"), Lit(8)});
  // Seven items serve eight letters, because "x" uses up a slot but no bytes; the final 8
  // therefore lands in slot 7.
  EXPECT_EQ(Read(list, "N$%&SSx$"), static_cast<long>(list.size()));
  EXPECT_EQ(CommandParams[0].value, 3);
  EXPECT_EQ(CommandParams[1].value, -3);
  EXPECT_EQ(CommandParams[2].bank, kBankB);
  EXPECT_EQ(CommandParams[2].index, 4);
  EXPECT_EQ(CommandParams[2].value, 77);
  EXPECT_EQ(CommandParams[3].bank, kBankS);
  EXPECT_EQ(CommandParams[3].index, 9);
  EXPECT_STREQ(CommandParams[3].Text(), "str");
  EXPECT_STREQ(CommandParams[4].Text(), "\x82\xA0XY_9?");
  EXPECT_STREQ(CommandParams[5].Text(), "q");
  EXPECT_EQ(CommandParams[7].value, 8);  // "x" read nothing and took slot 6
  // TearDown does not empty bank S, so the string is dropped here, before the live blocks are
  // counted.
  WriteStrVar(9, nullptr, kBankS);
}

TEST_F(CommandParamsTest, SkippingStepsOverEveryKindByCount) {
  const std::string list =
      ParamList({Group(Lit(1) + Op(op::kAdd) + Lit(2)), Lit(-3), Var(kBankB, Lit(4)),
                 Var(kBankS, Lit(9)), "\x82\xA0XY_9?", Quoted("a,b)")});
  // The quoted "a,b)" must not end its item or the list early. The extra "#" shows that the skip
  // stops behind the closing parenthesis and not merely at the end of the bytes.
  for (const std::string& bytes : {list, list + "#"}) {
    code_.assign(bytes.begin(), bytes.end());
    CodeCursor at{code_.data(), code_.data() + code_.size()};
    SkipCommandParams(at, 6);
    EXPECT_EQ(at.pos - code_.data(), static_cast<long>(list.size()));
  }
  code_.assign(list.begin(), list.end());
  CodeCursor at{code_.data(), code_.data() + code_.size()};
  SkipCommandParams(at, 0);  // a command without a list
  EXPECT_EQ(at.pos, code_.data());
}

TEST_F(CommandParamsTest, QuotedLiteralEscapes) {
  // a\"b  c\nd  e\\f  and a pair whose second byte is a backslash
  const std::string list = "(\"a\\\"b\",\"c\\nd\",\"e\\\\f\",\"\x95\\\")";
  // In Shift-JIS 0x95 is a lead byte, so the backslash after it is the second half of a character;
  // taken as an escape it would swallow the closing quote. Of the real escapes, the quote and the
  // backslash are resolved, while \n stays two characters.
  EXPECT_EQ(Read(list, "SSSS"), static_cast<long>(list.size()));
  EXPECT_STREQ(CommandParams[0].Text(), "a\"b");
  EXPECT_STREQ(CommandParams[1].Text(), "c\\nd");
  EXPECT_STREQ(CommandParams[2].Text(), "e\\f");
  EXPECT_STREQ(CommandParams[3].Text(), "\x95\\");
}

TEST_F(CommandParamsTest, BareLowerCaseTokenIsEmptyAndStays) {
  const std::string list = "(abc)";
  code_.assign(list.begin(), list.end());
  CodeCursor at{code_.data(), code_.data() + code_.size()};
  ReadCommandParams(CommandParams, at, "S@");
  EXPECT_STREQ(CommandParams[0].Text(), "");
  // The cursor has passed the parenthesis only and still stands on "a".
  EXPECT_EQ(at.pos, code_.data() + 1);
}

TEST_F(CommandParamsTest, StopLetterAndReadingOn) {
  const std::string list = ParamList({Lit(12), Quoted("NEXT")});
  code_.assign(list.begin(), list.end());
  CodeCursor at{code_.data(), code_.data() + code_.size()};
  ReadCommandParams(CommandParams, at, "$@");
  EXPECT_EQ(CommandParams[0].value, 12);
  // One byte for the parenthesis, six for the literal and one for the comma.
  EXPECT_EQ(at.pos, code_.data() + 8);  // after "(", the literal and ","
  // The subspan starts at slot 1, which keeps the 12 already read into slot 0.
  ReadMoreCommandParams(std::span(CommandParams).subspan(1), at, "S");
  EXPECT_STREQ(CommandParams[1].Text(), "NEXT");
  EXPECT_TRUE(at.AtEnd());
}

TEST_F(CommandParamsTest, FailedExpressionReadsZeroInPlace) {
  const std::string list = ParamList({Quoted("T"), Lit(4)});
  // The first "$" meets a quoted text, gives 0 and leaves the cursor there, so "S" reads that same
  // text. Three letters thus serve two items.
  Read(list, "$S$");
  EXPECT_EQ(CommandParams[0].value, 0);
  EXPECT_STREQ(CommandParams[1].Text(), "T");
  EXPECT_EQ(CommandParams[2].value, 4);
}

TEST_F(CommandParamsTest, BadVariableReadsZeroWithItsReport) {
  DebugModeFlag = 1;
  DebugMsgRingInit();
  // With 9 in A[0], falling back to the first element would show as 9 instead of 0.
  LiveLocalVars().intBanks[kBankA][0] = 9;
  Read(ParamList({Var(kBankA, Lit(2000))}), "%");
  EXPECT_EQ(CommandParams[0].value, 0);
  EXPECT_EQ(CommandParams[0].index, 2000);
  ASSERT_EQ(platform::headless::MessageBoxes().size(), 1u);
  EXPECT_EQ(platform::headless::MessageBoxes()[0].textSjis,
            platform::Utf8ToSjis("A[2000] を参照しました。"));
  DebugMsgRingFree();
}

TEST_F(CommandParamsTest, ReadsStayInsideTheBytecode) {
  // Truncated lists: nothing is read past the end, whatever the signature asks.
  const std::string cut[] = {"(", "(\"open", "(" + Lit(1).substr(0, 3), "(\x82"};
  // The cuts fall after the parenthesis, inside a quoted text, three bytes into a literal, and
  // between the two bytes of a character.
  for (const std::string& bytes : cut) {
    const long end = Read(bytes, "$SS%&N");
    EXPECT_LE(end, static_cast<long>(bytes.size()));
    FreeCommandParams(kCommandParamCount, CommandParams);
  }
  // An unclosed quote gives the text up to the end of the bytes.
  EXPECT_STREQ((Read("(\"open", "S"), CommandParams[0].Text()), "open");
}

TEST_F(CommandParamsTest, ExtraLettersBeyondTheSlotsAreDropped) {
  CommandParam two[2];
  const std::string list = ParamList({Lit(1), Lit(2), Quoted("dropped"), Lit(4)});
  code_.assign(list.begin(), list.end());
  CodeCursor at{code_.data(), code_.data() + code_.size()};
  // Letters without a slot still move the cursor over their items, so it ends behind the whole
  // list.
  ReadCommandParams(two, at, "$$S$");
  EXPECT_EQ(two[0].value, 1);
  EXPECT_EQ(two[1].value, 2);
  EXPECT_TRUE(at.AtEnd());
}

TEST_F(CommandParamsTest, StringVariableCheck) {
  auto check = [](const std::string& bytes) {
    std::vector<uint8_t> code(bytes.begin(), bytes.end());
    return CheckStrVarParam({code.data(), code.data() + code.size()});
  };
  // 0 means that the first parameter is a string variable. Leading spaces and commas are passed
  // over, and an integer variable, a literal or an empty list gives 1.
  EXPECT_EQ(check(ParamList({Var(kBankM, Lit(3))})), 0);
  EXPECT_EQ(check("( ," + Var(kBankK, Lit(0)) + ")"), 0);
  EXPECT_EQ(check(ParamList({Var(kBankA, Lit(3))})), 1);
  EXPECT_EQ(check(ParamList({Quoted("x")})), 1);
  EXPECT_EQ(check("("), 1);
}

}  // namespace
}  // namespace sf
