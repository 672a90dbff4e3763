/*
 * Encodes string commands as bytecode, runs them and checks the text left in the S variables and
 * the number left in the store register. Str builds a command from operands, Exec runs it, and
 * TextS and Sr read the outcome. Most tests walk a table whose rows share variables, so a row must
 * overwrite or reset what the one before it left. The last test instead installs a scene and lets
 * the main loop print queued text over several steps.
 */
#include "interpreter/vars/str_cmd.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "base/format.h"
#include "interpreter/command_fixture.h"
#include "interpreter/flow/dispatch.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/flow/run_script.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/vars/str_var_banks.h"
#include "interpreter/waits/waits.h"
#include "support/msg_win_frames.h"
#include "support/scene_builder.h"
#include "support/scene_image.h"

namespace sf {
namespace {

using test::BankA;
using test::Lit;
using test::Quoted;
using test::Sr;

using StrCmdTest = test::CommandTest;

// Operand builders for the tables below: L encodes a literal, and S, K and M a variable of their
// bank at a literal index.
std::string L(int value) { return Lit(value); }
std::string S(int index) { return test::Var(test::kBankS, L(index)); }
std::string K(int index) { return test::Var(test::kBankK, L(index)); }
std::string M(int index) { return test::Var(test::kBankM, L(index)); }

// The overload tells apart parameter lists of one opcode: 5 with three parameters is overload 0,
// and with a fourth, the count, it is overload 1.
std::string Str(int opcode, std::initializer_list<std::string_view> params, int overload = 0) {
  return test::Command(1, 10, opcode, params, overload);
}

// The text of S[index]; "" when empty.
std::string TextS(int index) {
  // An empty variable has no block, so the handle must be tested before the text is read.
  return SStrVars[index].handle != 0 ? SStrVars[index].As<const char>() : "";
}

void SetS(int index, const std::string& text) { WriteStrVar(index, text.c_str(), kVarBankS); }

// あいうえお: five two-byte characters.
const std::string kAiueo = "\x82\xa0\x82\xa2\x82\xa4\x82\xa6\x82\xa8";
// Takes a position and a count in characters and doubles both into bytes: Kana(1, 2) is bytes 2 to
// 5.
std::string Kana(int from, int count) { return kAiueo.substr(2 * from, 2 * count); }

TEST_F(StrCmdTest, LengthsCountBytesAndCharacters) {
  struct Case {
    std::string text;
    int32_t bytes;
    int32_t chars;
  };
  // Opcode 3 gives bytes and 7 characters: "ab" and one pair are 2 + 2 = 4 bytes but 3 characters.
  const Case cases[] = {{Kana(0, 3), 6, 3}, {"ab" + Kana(0, 1), 4, 3}, {"", 0, 0}};
  for (const Case& c : cases) {
    SetS(0, c.text);
    Exec(Str(3, {S(0)}));
    EXPECT_EQ(Sr(), c.bytes);
    Exec(Str(7, {S(0)}));
    EXPECT_EQ(Sr(), c.chars);
  }
}

TEST_F(StrCmdTest, SubstringsAndPrefixesCutOnCharacters) {
  SetS(1, kAiueo);
  const std::string a = "a";
  struct Case {
    std::string command;
    std::string result;
  };
  // Opcode 5 starts at an index, 6 starts that many characters from the end, 0 keeps leading
  // characters and 40 leading bytes. So 6 with 3 and 1 starts at index 2 of five and takes one
  // character. Starts before the text are moved to its beginning.
  const Case cases[] = {
      {Str(5, {S(0), S(1), L(1), L(2)}, 1), Kana(1, 2)},
      {Str(5, {S(0), S(1), L(3)}), Kana(3, 2)},
      {Str(5, {S(0), S(1), L(-4)}), kAiueo},
      {Str(5, {S(0), S(1), L(2), L(-1)}, 1), Kana(2, 3)},  // a negative count takes the rest
      {Str(6, {S(0), S(1), L(2)}), Kana(3, 2)},
      {Str(6, {S(0), S(1), L(9)}), kAiueo},
      {Str(6, {S(0), S(1), L(3), L(1)}, 1), Kana(2, 1)},
      {Str(0, {S(0), S(1), L(2)}, 1), Kana(0, 2)},
      {Str(0, {S(0), S(1)}), kAiueo},
      {Str(40, {S(0), Quoted(a + Kana(0, 1)), L(2)}), a},  // the pair does not fit in 2 bytes
      {Str(40, {S(0), Quoted(a + Kana(0, 1)), L(3)}), a + Kana(0, 1)},
      {Str(40, {S(0), S(1), L(0)}), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    // Old text makes a command that writes nothing fail, also where the expected result is empty.
    SetS(0, "old");
    Exec(c.command);
    EXPECT_EQ(TextS(0), c.result);
  }

  // 8 and 41 cut the variable's own text.
  SetS(2, kAiueo);
  // These steps build on each other: -1 leaves all five characters, 4 leaves eight bytes, and a
  // limit of 5 bytes then keeps two pairs, since the third would need a sixth byte.
  Exec(Str(8, {S(2), L(-1)}));
  EXPECT_EQ(TextS(2), kAiueo);
  Exec(Str(8, {S(2), L(4)}));
  EXPECT_EQ(TextS(2), Kana(0, 4));
  Exec(Str(41, {S(2), L(5)}));
  EXPECT_EQ(TextS(2), Kana(0, 2));
  Exec(Str(8, {S(2), L(0)}));
  EXPECT_EQ(TextS(2), "");
}

TEST_F(StrCmdTest, LongStringsAreCutToTheWorkBufferOnACharacter) {
  // 300 pairs after one single byte: 601 bytes, more than the 512-byte work buffer holds.
  std::string longText = "x";
  for (int i = 0; i < 300; ++i) longText += Kana(i % 5, 1);
  SetS(1, longText);
  // The limits asked for exceed the 601 bytes, so the buffer alone decides where the text ends.
  for (const std::string& command :
       {Str(0, {S(0), S(1), L(1000)}, 1), Str(5, {S(0), S(1), L(0), L(1000)}, 1),
        Str(6, {S(0), S(1), L(1000), L(1000)}, 1), Str(40, {S(0), S(1), L(100000)})}) {
    Exec(command);
    EXPECT_EQ(TextS(0), longText.substr(0, 511));  // 1 + 255 pairs: the next pair would not fit
  }
  SetS(2, longText);
  // The limit itself cuts here: 511 bytes are whole characters and the next pair would end at byte
  // 513.
  Exec(Str(41, {S(2), L(512)}));
  EXPECT_EQ(TextS(2).size(), 511u);
  // The forms without the buffer copy the whole text.
  Exec(Str(5, {S(0), S(1), L(1)}));
  // Index 1 is also byte 1, because the first character is a single byte; the remaining 600 bytes
  // are more than the buffer holds.
  EXPECT_EQ(TextS(0), longText.substr(1));
}

TEST_F(StrCmdTest, ComparisonPutsMissingTextFirst) {
  struct Case {
    std::string a, b;
    int32_t sr;
  };
  SetS(1, "abc");
  SetS(2, "abd");
  // An empty variable counts as missing text, which differs from a quoted "". The first operand
  // decides before the second is looked at, so two missing texts give -1 in either order and not
  // 0.
  const Case cases[] = {
      {S(1), S(2), -1},
      {S(2), S(1), 1},
      {S(1), Quoted("abc"), 0},
      {S(5), S(6), -1},  // two empty variables: the first has no text
      {Quoted(""), Quoted(""), 0},
      {S(1), S(6), 1},
      {S(6), Quoted(""), -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    Exec(Str(4, {c.a, c.b}));
    EXPECT_EQ(Sr(), c.sr);
  }
}

TEST_F(StrCmdTest, NumbersIntoTextAndBack) {
  struct Case {
    int opcode;
    int overload;
    int n;
    int width;
    std::string text;
  };
  // The full-width forms are the formatter's own: each case names the format it must use.
  auto formatted = [](const char* format, int n) {
    char text[64];
    FormatString(text, format, n);
    return std::string(text);
  };
  // Opcode 15 pads with spaces and 17 with zeros; 14 and 16 are their full-width counterparts. A
  // width is a minimum: 1234 in width 3 keeps its four digits, hence the expected format with
  // width 4.
  const Case cases[] = {
      {15, 0, -42, 0, "-42"},
      {15, 1, 5, 3, "  5"},
      {15, 1, 12345, 3, "12345"},
      {17, 1, 7, 3, "007"},
      {17, 1, -7, 3, "-007"},  // the sign is not counted in the width
      {14, 0, -12, 0, formatted("%$!d", -12)},
      {14, 1, 2, 2, formatted("%$!2d", 2)},
      {16, 1, 10, 3, formatted("%$!03d", 10)},
      {16, 1, 1234, 3, formatted("%$!04d", 1234)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    // The forms without a width take two parameters; the table's 0 is not passed.
    if (c.overload == 0) {
      Exec(Str(c.opcode, {L(c.n), S(0)}));
    } else {
      Exec(Str(c.opcode, {L(c.n), S(0), L(c.width)}, 1));
    }
    EXPECT_EQ(TextS(0), c.text);
  }

  Exec(Str(18, {Quoted("\x82P\x82Q3")}));  // full-width 1 and 2, then 3
  EXPECT_EQ(Sr(), 123);
  Exec(Str(18, {Quoted("none")}));
  EXPECT_EQ(Sr(), 0);

  // The sign is not counted as a digit, while zero counts as one.
  Exec(Str(19, {L(-1205)}));
  EXPECT_EQ(Sr(), 4);
  Exec(Str(19, {L(0)}));
  EXPECT_EQ(Sr(), 1);

  // The nines show both that unused leading elements are zeroed and that nothing is written past
  // the sixth.
  for (int i = 0; i < 8; ++i) LiveStateBlock.localVars.intBanks[0][i] = 9;
  Exec(Str(20, {L(1205), test::Var(test::kBankA, L(0)), L(6)}));
  EXPECT_EQ(Sr(), 4);
  const int32_t expected[] = {0, 0, 1, 2, 0, 5, 9};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(BankA(i), expected[i]) << i;
  // Two elements take 6 and 5, but the store register still reports all five digits.
  Exec(Str(20, {L(98765), test::Var(test::kBankA, L(0)), L(2)}));  // the lowest digits that fit
  EXPECT_EQ(BankA(0), 6);
  EXPECT_EQ(BankA(1), 5);
  EXPECT_EQ(Sr(), 5);
}

TEST_F(StrCmdTest, SearchesInTextAndOverVariables) {
  struct Case {
    int opcode;
    std::string s, t;
    int32_t sr;
  };
  // Opcode 30 finds the first occurrence and 31 the last. An empty search text is never found.
  const Case cases[] = {
      {30, "abcabc", "bc", 1},
      {31, "abcabc", "bc", 4},
      {30, Kana(0, 3) + "bc", "bc", 3},  // an index counts characters
      {30, "abc", "", -1},
      {30, "", "a", -1},
      {31, "abc", "abcd", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    Exec(Str(c.opcode, {Quoted(c.s), Quoted(c.t)}));
    EXPECT_EQ(Sr(), c.sr);
  }

  SetS(10, "Apple");
  SetS(11, "apple");
  SetS(12, "pear");
  // 33 respects case, so it passes over "Apple"; the result is the variable's index, not its place
  // in the range.
  Exec(Str(33, {Quoted("apple"), S(12), S(10)}));  // the range in either order
  EXPECT_EQ(Sr(), 11);
  // 32 ignores case, so "Apple" in S[10] already matches.
  Exec(Str(32, {Quoted("APPLE"), S(10), S(12)}));
  EXPECT_EQ(Sr(), 10);
  Exec(Str(33, {Quoted("plum"), S(10), S(12)}));
  EXPECT_EQ(Sr(), -1);
  Exec(Str(33, {Quoted("apple"), S(10), M(12)}));  // different banks
  EXPECT_EQ(Sr(), -1);
}

TEST_F(StrCmdTest, ClearAppendConvertAndTest) {
  SetS(3, "a");
  SetS(4, "b");
  SetS(5, "c");
  // The range form clears both ends and what lies between, with the ends in descending order here.
  Exec(Str(1, {S(5), S(3)}, 1));
  EXPECT_EQ(TextS(3) + TextS(4) + TextS(5), "");
  SetS(3, "keep");
  Exec(Str(1, {S(3), K(4)}, 1));  // different banks: nothing
  EXPECT_EQ(TextS(3), "keep");
  // 200 gives 1 for a variable with text and 0 once it has been cleared.
  Exec(Str(200, {S(3)}));
  EXPECT_EQ(Sr(), 1);
  Exec(Str(1, {S(3)}));
  Exec(Str(200, {S(3)}));
  EXPECT_EQ(Sr(), 0);

  // The first append finds no text and creates it; the second extends it.
  Exec(Str(2, {S(6), Quoted("ab")}));
  Exec(Str(2, {S(6), Quoted("Cd")}));
  EXPECT_EQ(TextS(6), "abCd");
  Exec(Str(12, {S(6)}));
  EXPECT_EQ(TextS(6), "ABCD");
  // The form with a destination writes to S[7] and changes letters only; the two-byte character
  // passes through.
  Exec(Str(13, {Quoted("X" + Kana(0, 1)), S(7)}, 1));
  EXPECT_EQ(TextS(7), "x" + Kana(0, 1));
  Exec(Str(10, {Quoted("1"), S(8)}, 1));
  EXPECT_EQ(TextS(8), "\x82P");
  Exec(Str(11, {S(8)}));
  EXPECT_EQ(TextS(8), "1");

  // An overload an opcode does not have does nothing and is not unhandled; 201 is.
  Exec(Str(2, {S(6), Quoted("zz")}, 1));
  EXPECT_EQ(TextS(6), "ABCD");
  EXPECT_EQ(UnhandledCommandFlag, 0);
  Exec(Str(201, {}));
  EXPECT_EQ(UnhandledCommandFlag, 1);
}

TEST_F(StrCmdTest, QueuedTextPrintsThroughTheMainLoop) {
  SetS(0, "ab");
  const std::string printS = Str(100, {S(0)});
  const std::string printNumber = Str(100, {test::Var(test::kBankA, L(5))}, 1);
  // This assignment stands behind both prints, so A[9] becomes 1 only if the script got past them.
  const std::string done = test::Assign(test::Var(test::kBankA, L(9)), test::op::kSet, L(1));
  LiveStateBlock.localVars.intBanks[0][5] = -17;
  test::InstallSceneImage(1, printS + printNumber + done);
  LiveStateBlock.procState.state = kProcEvent;
  LiveSceneRecord.cur = LiveSceneRecord.bytecode;

  // The first command queues "ab"; each step after it prints one queued character, here without
  // the window's open wait and the text speed.
  MsgNoWaitHold = 1;
  UpdateSkipFlags();
  test::RunScriptOpeningWindows(LiveStateBlock.interpContext, LiveSceneRecord);
  MsgNoWaitHold = 0;
  UpdateSkipFlags();
  EXPECT_EQ(BankA(9), 1);  // the queue was printed, then the number's, then the bytecode went on
  EXPECT_EQ(LiveSceneRecord.queuedText.handle, 0u);

  // The number queues in half-width digits.
  test::InstallSceneImage(1, printNumber);
  LiveSceneRecord.cur = LiveSceneRecord.bytecode;
  // A single dispatch only queues the text, so the position still points at its first character.
  // A[5] keeps the -17 set above.
  DispatchCommand(LiveStateBlock.interpContext, LiveSceneRecord);
  ASSERT_NE(LiveSceneRecord.queuedText.handle, 0u);
  EXPECT_STREQ(LiveSceneRecord.queuedTextPos, "-17");
}

}  // namespace
}  // namespace sf
