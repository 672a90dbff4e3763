// The scene source compiler of scene_pack: each statement's bytecode, label targets and entry
// points in the pack, and the first error with its line.
#include "support/scene_source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scene_builder.h"
#include "support/seen_files.h"

namespace sf::test {
namespace {

// The pack of one scene with the bytecode and entry points given.
std::vector<uint8_t> PackOf(int scene, const std::string& code,
                            std::vector<std::pair<int, int>> entries = {}) {
  // The expected pack comes from the tests' own builder, not from the compiler, so the comparison
  // is between two separate encoders. Each entry pair is the entry number and its byte offset in
  // the bytecode.
  SeenFileBuilder file;
  file.Bytecode(code);
  for (const auto& [entry, offset] : entries) file.Entry(entry, offset);
  return SeenPackWriter().Add(scene, file.Build()).Build();
}

// Each statement is compiled alone in a scene of its own, so a case lists just the bytes of its
// command and a failure points to one statement.
TEST(SceneSource, EachStatementCompilesToItsCommand) {
  struct Case {
    const char* statement;
    std::string bytes;
  };
  // The last two numbers of Cmd8 are the argument count and the overload, the reverse of their
  // order in a cmd header. "cmd 1:33:73:2" with three arguments gives 3, 2: the count is taken
  // from the arguments. "cmd 1:34:2101:0:1" gives 1, 0 although three arguments follow, because a
  // written count wins. A compound assignment is 20 plus its plain operator, so "-=" is 20 + kSub,
  // while "=" is kSet itself.
  const Case cases[] = {
      {"set A[3] = 7", Assign(Var(kBankA, Lit(3)), op::kSet, Lit(7))},
      {"set Z[0] -= -2", Assign(Var(kBankZ, Lit(0)), 20 + op::kSub, Lit(-2))},
      {"set B[1] %= A[2]", Assign(Var(kBankB, Lit(1)), 20 + op::kMod, Var(kBankA, Lit(2)))},
      {"return", Cmd8(0, 6, 10, 0, 0)},
      {"wait 250", Cmd8(1, 4, 100, 1, 0) + ParamList({Lit(250)})},
      {"keywait", Cmd8(1, 4, 106, 0, 0)},
      {"title \"a \\\"b\\\" \\\\\"", Cmd8(1, 4, 0, 1, 0) + ParamList({Quoted("a \"b\" \\")})},
      // UTF-8 in the source, Shift-JIS in the pack (あ is 82 A0).
      {"title \"\xE3\x81\x82\"", Cmd8(1, 4, 0, 1, 0) + ParamList({Quoted("\x82\xA0")})},
      {"cmd 1:33:73:2 0 \"BG\" A[1]  # a comment",
       Cmd8(1, 33, 73, 3, 2) + ParamList({Lit(0), Quoted("BG"), Var(kBankA, Lit(1))})},
      {"cmd 1:4:106", Cmd8(1, 4, 106, 0, 0)},
      // A header count given for commands that count groups of arguments, not arguments.
      {"cmd 1:34:2101:0:1 0 \"a\" 30",
       Cmd8(1, 34, 2101, 1, 0) + ParamList({Lit(0), Quoted("a"), Lit(30)})},
      // Two-byte characters and the speaker name (【あ】 is 81 79 82 A0 81 7A) as they stand,
      // one-byte runs quoted so that "#" or "@" cannot start a command or a marker.
      {"text \"\xE3\x80\x90\xE3\x81\x82\xE3\x80\x91#1 \xE3\x81\x82@\\\"\"",
       "\x81\x79\x82\xA0\x81\x7A" + Quoted("#1 ") + "\x82\xA0" + Quoted("@\"")},
      // ASCII inside the name is read by the name's parser, so it is not quoted either.
      {"text \"\xE3\x80\x90"
       "Ann\xE3\x80\x91"
       "hi\"",
       "\x81\x79"
       "Ann\x81\x7A" +
           Quoted("hi")},
      {"br", Cmd8(0, 3, 3, 0, 0)},
      {"pause", Cmd8(0, 3, 207, 0, 0)},
  };
  for (const Case& c : cases) {
    const SceneSourceResult result = CompileSceneSource(std::string("scene 5\n") + c.statement);
    EXPECT_EQ(result.error, "") << c.statement;
    EXPECT_EQ(result.pack, PackOf(5, Line(2) + c.bytes)) << c.statement;
  }
}

// Both scenes have a label "top", which is allowed because labels belong to their scene. "goto
// end" comes before its label, so its target can be filled in only once the label's place is
// known.
TEST(SceneSource, LabelsAndEntriesArePlacesInTheirScene) {
  const SceneSourceResult result = CompileSceneSource(
      "# two scenes\n"
      "scene 2\n"
      "\n"
      "label top\n"
      "  goto end\n"
      "entry 3\n"
      "label end\n"
      "  gosub top\n"
      "scene 1\n"
      "label top\n"
      "  keywait\n");
  ASSERT_EQ(result.error, "");
  const std::string gotoEnd = Line(5) + Cmd8(0, 6, 1, 0, 0);
  const int end = static_cast<int>(gotoEnd.size() + 4);
  const std::string scene2 = gotoEnd + Target(end) + Line(8) + Cmd8(0, 6, 5, 0, 0) + Target(0);
  const std::vector<uint8_t> expected =
      SeenPackWriter()
          .Add(1, SeenFileBuilder().Bytecode(Line(11) + Cmd8(1, 4, 106, 0, 0)).Build())
          .Add(2, SeenFileBuilder().Bytecode(scene2).Entry(3, end).Build())
          .Build();
  EXPECT_EQ(result.pack, expected);
}

TEST(SceneSource, AnIfJumpsToItsLabelWhenTheComparisonHolds) {
  const SceneSourceResult result = CompileSceneSource(
      "scene 4\n"
      "label top\n"
      "if G[0] >= A[1] goto top\n"
      "if A[2] != -3 goto top\n");
  ASSERT_EQ(result.error, "");
  // The bracketed condition stands between the command header and the target, and is not counted
  // as an argument. The target is 0 in both cases because "label top" comes before the first line
  // marker.
  auto ifGoto = [](const std::string& condition) {
    return Cmd8(0, 6, 0, 0, 0) + "(" + condition + ")" + Target(0);
  };
  EXPECT_EQ(result.pack,
            PackOf(4, Line(3) + ifGoto(Var(kBankG, Lit(0)) + Op(op::kGe) + Var(kBankA, Lit(1))) +
                          Line(4) + ifGoto(Var(kBankA, Lit(2)) + Op(op::kNe) + Lit(-3))));
}

TEST(SceneSource, AChoiceBlockStoresTheChosenItemsNumber) {
  const SceneSourceResult result = CompileSceneSource(
      "scene 3\n"
      "choice B[2]   # where to go\n"
      "  \"the sea\"\n"
      "\n"
      "  \"\xE3\x81\x82 (town)\"\n"
      "end\n"
      "keywait\n");
  ASSERT_EQ(result.error, "");
  // Each item is quoted, so a bracket or a brace in its text is only text.
  const std::string block = SelBlock({{Quoted("the sea"), 3}, {Quoted("\x82\xA0 (town)"), 5}});
  EXPECT_EQ(result.pack, PackOf(3, Line(2) + Cmd8(0, 2, 0, 0, 0) + block +
                                       Assign(Var(kBankB, Lit(2)), op::kSet, Var(kBankRegister)) +
                                       Line(7) + Cmd8(1, 4, 106, 0, 0)));
  // The button form names its "#SELBTN." set in the command's prefix.
  const SceneSourceResult buttons =
      CompileSceneSource("scene 3\nchoice A[0] button 2\n  \"yes\"\nend\n");
  ASSERT_EQ(buttons.error, "");
  // The button form uses opcode 2 instead of 0 and puts the set number in brackets before the
  // block. The items and the closing assignment stay the same.
  EXPECT_EQ(buttons.pack, PackOf(3, Line(2) + Cmd8(0, 2, 2, 0, 0) + "(" + Lit(2) + ")" +
                                        SelBlock({{Quoted("yes"), 3}}) +
                                        Assign(Var(kBankA, Lit(0)), op::kSet, Var(kBankRegister))));
}

TEST(SceneSource, TheFirstErrorNamesItsLine) {
  struct Case {
    const char* source;
    int line;
    const char* error;
  };
  // An error names the line that shows it, which is not always the last one read. A missing label
  // is reported at its goto, even when another scene has a label of that name, and a choice still
  // open at the end of the source at the choice itself. A choice without items is reported at its
  // "end". An empty source has no line to name and gives 0. 4294967296 is 2 to the power 32 and is
  // refused, not wrapped to 0.
  const Case cases[] = {
      {"", 0, "no scene"},
      {"# only a comment\nset A[0] = 1", 2, "a statement before the first scene"},
      {"scene 10000", 1, "scene takes a number 0 to 9999"},
      {"scene 1\nscene 1", 2, "scene given twice"},
      {"scene 1\n  jump 3", 2, "unknown statement: jump"},
      {"scene 1\nset a[0] = 1", 2, "not a variable: a[0]"},
      {"scene 1\nset A[0] == 1", 2, "not an assignment: =="},
      {"scene 1\nset A[0] = 1x", 2, "not an integer or a variable: 1x"},
      {"scene 1\nset A[0] = 4294967296", 2, "not an integer or a variable: 4294967296"},
      {"scene 1\nset A[0] =", 2, "set takes VAR OP VALUE"},
      {"scene 1\ntitle \"open", 2, "a quoted text without its closing quote"},
      {"scene 1\ntitle plain", 2, "title takes a \"TEXT\""},
      {"scene 1\ncmd 3:4:0", 2, "not a command header T:M:OP[:OVERLOAD[:COUNT]]: 3:4:0"},
      {"scene 1\ncmd 1:4", 2, "not a command header T:M:OP[:OVERLOAD[:COUNT]]: 1:4"},
      {"scene 1\ncmd 1:4:0:0:0:0", 2,
       "not a command header T:M:OP[:OVERLOAD[:COUNT]]: 1:4:0:0:0:0"},
      {"scene 1\ncmd 1:4:0 B", 2, "not an argument: B"},
      {"scene 1\nentry 100", 2, "not an entry point 0 to 99: 100"},
      {"scene 1\nentry 0\nentry 0", 3, "entry point given twice"},
      {"scene 1\nlabel x\nlabel x", 3, "label given twice or quoted: x"},
      {"scene 1\n\ngoto nowhere\nscene 2\nlabel nowhere", 3, "no such label: nowhere"},
      {"scene 1\ntext plain", 2, "text takes a \"TEXT\""},
      {"scene 1\ntext \"\xE3\x80\x90name\"", 2, "a speaker name without its closing bracket"},
      {"scene 1\ntext \"\xEF\xBD\xB1\"", 2, "a character the text cannot hold (half-width kana)"},
      {"scene 1\npause 2", 2, "pause takes nothing"},
      {"scene 1\nchoice", 2, "choice takes the VAR its result goes to"},
      {"scene 1\nchoice A[0] button 32", 2, "choice takes the VAR its result goes to"},
      {"scene 1\nchoice A[0]\n\"a\"\nkeywait\nend", 4, "a choice holds quoted items up to its end"},
      {"scene 1\nchoice A[0]\n\"a\" \"b\"\nend", 3, "a choice holds quoted items up to its end"},
      {"scene 1\nchoice A[0]\nend", 3, "a choice without items"},
      {"scene 1\nchoice A[0]\n\"a\"\n", 2, "a choice without its end"},
      {"scene 1\nend", 2, "end without a choice"},
      {"scene 1\nif A[0] == 1 jump x", 2, "if takes VAR OP VALUE goto LABEL"},
      {"scene 1\nif A[0] = 1 goto x", 2, "not a comparison: ="},
      {"scene 1\nif 1 == A[0] goto x", 2, "not a variable: 1"},
      {"scene 1\nif A[0] == 1 goto x", 2, "no such label: x"},
  };
  for (const Case& c : cases) {
    const SceneSourceResult result = CompileSceneSource(c.source);
    EXPECT_EQ(result.errorLine, c.line) << c.source;
    EXPECT_EQ(result.error, c.error) << c.source;
    // An error leaves no partial pack, even when earlier statements compiled well.
    EXPECT_TRUE(result.pack.empty()) << c.source;
  }
}

}  // namespace
}  // namespace sf::test
