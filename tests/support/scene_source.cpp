/*
 * Compiles a line-based scene text into a pack of scene files. CompileSceneSource splits each line
 * with Tokenize, handles scenes, places and choices itself and passes other statements to
 * CompileStatement, which appends to the current scene's code. A jump to a label is written with a
 * zero target and noted in the scene's uses; the targets are filled in after the last line, so a
 * jump may go forward. Errors come back as text, "" meaning success, and the first one ends the
 * compilation with its line.
 */
#include "support/scene_source.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>

#include "platform/text_encoding.h"
#include "support/scene_builder.h"
#include "support/seen_files.h"

namespace sf::test {

namespace {

constexpr int kLastScene = 9999;
constexpr int kLastEntry = 99;

// Command headers of the statements with a name of their own.
constexpr int kJumpModule = 6, kGotoIfOpcode = 0, kGotoOpcode = 1, kGosubOpcode = 5,
              kReturnOpcode = 10;
constexpr int kSysModule = 4, kSubtitleOpcode = 0, kTimeWaitOpcode = 100, kKeyWaitOpcode = 106;
constexpr int kMsgModule = 3, kLineBreakOpcode = 3, kPageWaitOpcode = 207;
constexpr int kSelModule = 2, kSelWindowOpcode = 0, kSelButtonOpcode = 2, kSelBtnSetLast = 31;
// 【 and 】 in Shift-JIS: a speaker name between them is read as it stands, so it stays unquoted.
constexpr std::string_view kNameOpen = "\x81\x79", kNameClose = "\x81\x7a";

// The text is kept without its quotes and escapes, so quoted is what tells the text "5" from the
// number 5.
struct Token {
  std::string text;
  bool quoted = false;
};

// One use of a label by a jump; its line is kept so that an unknown name can be reported where it
// was used.
struct Label {
  std::string name;
  size_t at;  // where the 4-byte target goes
  int line;
};

// Entries and labels map to byte offsets in code. These stay right because code only grows at its
// end and filling in a target replaces four bytes with four.
struct Scene {
  std::string code;
  std::map<int, int> entries;
  std::map<std::string, int> labels;
  std::vector<Label> uses;
};

// A source line's words and quoted texts, up to a comment; "" on success, else what is wrong.
std::string Tokenize(std::string_view line, std::vector<Token>& tokens) {
  size_t i = 0;
  while (true) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    // A "#" starts a comment only where a new token could begin, so a#b is one word.
    if (i == line.size() || line[i] == '#') return "";
    Token token;
    if (line[i] == '"') {
      token.quoted = true;
      for (++i; i < line.size() && line[i] != '"'; ++i) {
        if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
          ++i;
        }
        token.text += line[i];
      }
      if (i == line.size()) return "a quoted text without its closing quote";
      ++i;
    } else {
      // A quote inside a word is an ordinary character, as only a token's first character makes it
      // quoted.
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
        token.text += line[i++];
      }
    }
    tokens.push_back(std::move(token));
  }
}

std::optional<int32_t> ParseInt(const Token& token, int32_t least, int32_t most) {
  if (token.quoted) return std::nullopt;
  const char* first = token.text.data();
  const char* last = first + token.text.size();
  // from_chars does not accept a leading plus sign, so it is skipped here.
  if (first != last && *first == '+') ++first;
  int32_t value = 0;
  const auto [end, error] = std::from_chars(first, last, value);
  // Text left over after the number, as in 12x, is refused, and so is a number too large for 32
  // bits.
  if (error != std::errc() || end != last || value < least || value > most) return std::nullopt;
  return value;
}

// "A[3]": the bytecode of an integer variable.
std::optional<std::string> ParseVar(const Token& token) {
  const std::string& text = token.text;
  // The shortest form, A[3], has four characters.
  if (token.quoted || text.size() < 4 || text[0] < 'A' || text[0] > 'Z' || text[1] != '[' ||
      text.back() != ']') {
    return std::nullopt;
  }
  const std::optional<int32_t> index =
      ParseInt(Token{text.substr(2, text.size() - 3)}, 0, INT32_MAX);
  if (!index) return std::nullopt;
  return Var(kBankA + (text[0] - 'A'), Lit(*index));
}

std::optional<std::string> ParseValue(const Token& token) {
  if (std::optional<int32_t> value = ParseInt(token, INT32_MIN, INT32_MAX)) return Lit(*value);
  // The test for an unquoted word lets a quoted "RESULT" fall through to ParseVar, which refuses
  // it.
  if (!token.quoted && token.text == "RESULT") return Var(kBankRegister);
  return ParseVar(token);
}

std::optional<std::string> ParseArg(const Token& token) {
  // A quoted argument is accepted whatever it holds, so callers that have checked for the quotes
  // may use the result without testing it.
  if (token.quoted) return Quoted(platform::Utf8ToSjis(token.text));
  return ParseValue(token);
}

std::optional<int> AssignCode(std::string_view op) {
  // A compound assignment is 20 plus its operator's code: "-=" is 20 + 1 = 21 and "%=" is 20 + 4 =
  // 24.
  constexpr std::pair<std::string_view, int> kCodes[] = {
      {"=", op::kSet},       {"+=", 20 + op::kAdd}, {"-=", 20 + op::kSub},
      {"*=", 20 + op::kMul}, {"/=", 20 + op::kDiv}, {"%=", 20 + op::kMod}};
  for (const auto& [text, code] : kCodes) {
    if (op == text) return code;
  }
  return std::nullopt;
}

std::optional<int> CompareCode(std::string_view op) {
  constexpr std::pair<std::string_view, int> kCodes[] = {{"==", op::kEq}, {"!=", op::kNe},
                                                         {"<=", op::kLe}, {"<", op::kLt},
                                                         {">=", op::kGe}, {">", op::kGt}};
  for (const auto& [text, code] : kCodes) {
    if (op == text) return code;
  }
  return std::nullopt;
}

// "T:M:OP", "T:M:OP:OVERLOAD" or "T:M:OP:OVERLOAD:COUNT": the command header's fields, the
// count -1 when the header is to count the arguments.
std::optional<std::vector<int>> ParseHeader(const Token& token) {
  // The largest value of each field in order; the module and overload take one byte in the header,
  // the opcode and count two.
  constexpr int32_t kMost[] = {2, 255, 65535, 255, 65535};
  std::vector<int> fields;
  // A quoted token skips the loop and is refused at the end.
  for (size_t start = 0; !token.quoted && fields.size() < 5;) {
    // Without a further colon this is npos, and the length worked out from it below reaches past
    // the end, so substr takes the rest of the text.
    const size_t colon = token.text.find(':', start);
    const std::optional<int32_t> field =
        ParseInt(Token{token.text.substr(start, colon - start)}, 0, kMost[fields.size()]);
    if (!field) return std::nullopt;
    fields.push_back(*field);
    if (colon == std::string::npos) {
      // 1:4:100 becomes 1, 4, 100, 0, -1, and 1:4:100:2 becomes 1, 4, 100, 2, -1. The second test
      // also applies after the first has added its field.
      if (fields.size() < 3) return std::nullopt;
      if (fields.size() == 3) fields.push_back(0);
      if (fields.size() == 4) fields.push_back(-1);
      return fields;
    }
    start = colon + 1;
  }
  // Also reached when a colon follows the fifth field.
  return std::nullopt;
}

std::string Command(int type, int module, int opcode, int overload,
                    const std::vector<std::string>& args, int headerCount = -1) {
  // A count given in the source wins even when it differs from the number of arguments written
  // after the header.
  const int count = headerCount >= 0 ? headerCount : static_cast<int>(args.size());
  return Cmd8(type, module, opcode, count, overload) + (args.empty() ? "" : ParamList(args));
}

// A choice block being read: its statement's line, the variable the result goes to, its items.
struct OpenChoice {
  int line = 0;
  std::string target;
  int buttonSet = -1;  // a button choice's set, -1 a text choice
  std::vector<SelItemPiece> items;
};

// The first bytes of two-byte Shift-JIS characters; 0xA0 to 0xDF between the two ranges do not
// start a pair.
bool LeadsPair(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Message text in the bytecode: two-byte characters and speaker names as they stand, runs of
// one-byte characters quoted (unquoted, "#", "$", "@" and others would start a command or a
// marker). "" on success, else what is wrong.
std::string TextBytes(std::string_view sjis, std::string& code) {
  // Collects one-byte characters until something else comes. "Hi", a two-byte character and "!"
  // become a quoted Hi, the two bytes as they are and a quoted exclamation mark.
  std::string run;
  auto flush = [&] {
    if (!run.empty()) code += Quoted(run);
    run.clear();
  };
  for (size_t i = 0; i < sjis.size();) {
    const auto b = static_cast<uint8_t>(sjis[i]);
    // Tested before the pairs because the bracket is itself a pair. Otherwise the name would be
    // taken apart and its one-byte letters quoted.
    if (sjis.substr(i, 2) == kNameOpen) {
      const size_t close = sjis.find(kNameClose, i + 2);
      if (close == std::string_view::npos) return "a speaker name without its closing bracket";
      // The waiting run must be written before the name, or the text would change its order.
      flush();
      code += sjis.substr(i, close + 2 - i);
      i = close + 2;
    } else if (LeadsPair(b) && i + 1 < sjis.size()) {
      flush();
      code += sjis.substr(i, 2);
      i += 2;
    } else if (b >= 0x80) {
      // Single bytes above 0x7F end here, and so does a first byte with no second after it.
      return "a character the text cannot hold (half-width kana)";
    } else {
      run += sjis[i++];
    }
  }
  flush();
  return "";
}

// The bytecode of one statement (after the line marker) into scene; "" on success, else what is
// wrong.
std::string CompileStatement(const std::vector<Token>& tokens, int line, Scene& scene) {
  const std::string& word = tokens[0].text;
  const size_t argc = tokens.size() - 1;
  // Gives "" when the number of arguments fits, else the message to return.
  auto expects = [&](size_t count, const char* form) -> std::string {
    return argc == count ? "" : word + " takes " + form;
  };
  std::string& code = scene.code;
  if (word == "set") {
    if (std::string wrong = expects(3, "VAR OP VALUE"); !wrong.empty()) return wrong;
    const std::optional<std::string> target = ParseVar(tokens[1]);
    const std::optional<int> assign = AssignCode(tokens[2].text);
    const std::optional<std::string> value = ParseValue(tokens[3]);
    // The operands are parsed first and tested here, so code is extended only when all three are
    // good.
    if (!target) return "not a variable: " + tokens[1].text;
    if (!assign || tokens[2].quoted) return "not an assignment: " + tokens[2].text;
    if (!value) return "not an integer or a variable: " + tokens[3].text;
    code += Assign(*target, *assign, *value);
  } else if (word == "goto" || word == "gosub") {
    if (std::string wrong = expects(1, "a label"); !wrong.empty()) return wrong;
    code += Cmd8(0, kJumpModule, word == "goto" ? kGotoOpcode : kGosubOpcode, 0, 0);
    // The position is taken before the placeholder is added, so it names the first of its four
    // bytes. For a goto that opens a scene it is 11: 3 bytes of line marker and 8 of header.
    scene.uses.push_back({tokens[1].text, code.size(), line});
    code += Target(0);  // filled in once all of the scene's labels are known
  } else if (word == "if") {
    if (argc != 5 || tokens[4].text != "goto" || tokens[4].quoted) {
      return "if takes VAR OP VALUE goto LABEL";
    }
    const std::optional<std::string> left = ParseVar(tokens[1]);
    const std::optional<int> compare = CompareCode(tokens[2].text);
    const std::optional<std::string> right = ParseValue(tokens[3]);
    if (!left) return "not a variable: " + tokens[1].text;
    if (!compare || tokens[2].quoted) return "not a comparison: " + tokens[2].text;
    if (!right) return "not an integer or a variable: " + tokens[3].text;
    // The condition stands in brackets between the header and the target, so the target's position
    // is taken after it.
    code += Cmd8(0, kJumpModule, kGotoIfOpcode, 0, 0) + "(" + *left + Op(*compare) + *right + ")";
    scene.uses.push_back({tokens[5].text, code.size(), line});
    code += Target(0);
  } else if (word == "return") {
    if (std::string wrong = expects(0, "nothing"); !wrong.empty()) return wrong;
    code += Cmd8(0, kJumpModule, kReturnOpcode, 0, 0);
  } else if (word == "wait") {
    if (std::string wrong = expects(1, "MS"); !wrong.empty()) return wrong;
    const std::optional<std::string> ms = ParseValue(tokens[1]);
    if (!ms) return "not an integer or a variable: " + tokens[1].text;
    code += Command(1, kSysModule, kTimeWaitOpcode, 0, {*ms});
  } else if (word == "keywait") {
    if (std::string wrong = expects(0, "nothing"); !wrong.empty()) return wrong;
    code += Command(1, kSysModule, kKeyWaitOpcode, 0, {});
  } else if (word == "title") {
    if (argc != 1 || !tokens[1].quoted) return "title takes a \"TEXT\"";
    // The argument is known to be quoted, so ParseArg has a value to give.
    code += Command(1, kSysModule, kSubtitleOpcode, 0, {*ParseArg(tokens[1])});
  } else if (word == "text") {
    if (argc != 1 || !tokens[1].quoted) return "text takes a \"TEXT\"";
    return TextBytes(platform::Utf8ToSjis(tokens[1].text), code);
  } else if (word == "br" || word == "pause") {
    if (std::string wrong = expects(0, "nothing"); !wrong.empty()) return wrong;
    code += Cmd8(0, kMsgModule, word == "br" ? kLineBreakOpcode : kPageWaitOpcode, 0, 0);
  } else if (word == "cmd") {
    if (argc < 1) return "cmd takes T:M:OP[:OVERLOAD[:COUNT]] ARG...";
    const std::optional<std::vector<int>> header = ParseHeader(tokens[1]);
    if (!header) return "not a command header T:M:OP[:OVERLOAD[:COUNT]]: " + tokens[1].text;
    std::vector<std::string> args;
    for (size_t i = 2; i < tokens.size(); ++i) {
      const std::optional<std::string> arg = ParseArg(tokens[i]);
      if (!arg) return "not an argument: " + tokens[i].text;
      args.push_back(*arg);
    }
    // The last field is -1 when the source gave no count, and Command then counts the arguments.
    code += Command((*header)[0], (*header)[1], (*header)[2], (*header)[3], args, (*header)[4]);
  } else if (word == "end") {
    // An end that closes a choice is handled by CompileSceneSource and does not get here.
    return "end without a choice";
  } else {
    return "unknown statement: " + word;
  }
  return "";
}

// The statements that mark a place and write no bytecode; "" on success, else what is wrong.
std::string MarkPlace(const std::vector<Token>& tokens, Scene& scene) {
  const std::string& word = tokens[0].text;
  // The offset of whatever is written next. As a statement begins with its line marker, a jump to
  // this place lands on that marker.
  const int here = static_cast<int>(scene.code.size());
  if (tokens.size() != 2) return word + " takes one " + (word == "entry" ? "number" : "name");
  if (word == "entry") {
    const std::optional<int32_t> entry = ParseInt(tokens[1], 0, kLastEntry);
    if (!entry) return "not an entry point 0 to 99: " + tokens[1].text;
    // emplace leaves an existing entry as it was and reports false, which is how a repeat is
    // found.
    if (!scene.entries.emplace(*entry, here).second) return "entry point given twice";
    return "";
  }
  if (tokens[1].quoted || !scene.labels.emplace(tokens[1].text, here).second) {
    return "label given twice or quoted: " + tokens[1].text;
  }
  return "";
}

}  // namespace

SceneSourceResult CompileSceneSource(std::string_view source) {
  SceneSourceResult result;
  std::map<int, Scene> scenes;
  Scene* scene = nullptr;
  std::optional<OpenChoice> choice;
  // Returns a copy of the result as it stands. The pack is assigned only at the very end, so a
  // failed result has none.
  auto fail = [&result](int line, std::string error) {
    result.errorLine = line;
    result.error = std::move(error);
    return result;
  };
  int line = 1;
  for (size_t start = 0; start < source.size(); ++line) {
    // The last line may lack its newline; the end is then the end of the source, and start moves
    // past it and stops the loop.
    const size_t end = std::min(source.find('\n', start), source.size());
    const std::string_view text = source.substr(start, end - start);
    start = end + 1;
    std::vector<Token> tokens;
    if (std::string error = Tokenize(text, tokens); !error.empty()) return fail(line, error);
    // Blank and comment lines still count, as the loop's own step advances the line number.
    if (tokens.empty()) continue;
    const std::string& word = tokens[0].text;
    std::string error;
    // While a choice is open its lines are taken here, before the ordinary statements are looked
    // at.
    if (choice) {
      // Tested before the end statement, so an item may have the quoted text "end".
      if (tokens.size() == 1 && tokens[0].quoted) {
        choice->items.push_back({Quoted(platform::Utf8ToSjis(tokens[0].text)), line});
      } else if (tokens.size() == 1 && word == "end") {
        if (choice->items.empty()) return fail(line, "a choice without items");
        // The choice opens in the game's choice window; the chosen item's number (from 0) comes
        // back in the result register.
        scene->code += Line(choice->line) +
                       (choice->buttonSet < 0 ? Cmd8(0, kSelModule, kSelWindowOpcode, 0, 0)
                                              : Cmd8(0, kSelModule, kSelButtonOpcode, 0, 0) + "(" +
                                                    Lit(choice->buttonSet) + ")") +
                       SelBlock(choice->items) +
                       Assign(choice->target, op::kSet, Var(kBankRegister));
        // Closing the choice sends the following lines back to the ordinary statements.
        choice.reset();
      } else {
        return fail(line, "a choice holds quoted items up to its end");
      }
      continue;
    }
    if (word == "scene") {
      const std::optional<int32_t> number =
          tokens.size() == 2 ? ParseInt(tokens[1], 0, kLastScene) : std::nullopt;
      if (!number) return fail(line, "scene takes a number 0 to 9999");
      if (scenes.contains(*number)) return fail(line, "scene given twice");
      // The pointer stays valid while more scenes are added, because a std::map does not move its
      // elements.
      scene = &scenes[*number];
    } else if (scene == nullptr) {
      error = "a statement before the first scene";
    } else if (word == "entry" || word == "label") {
      error = MarkPlace(tokens, *scene);
    } else if (word == "choice") {
      // Two forms are taken: choice VAR, and choice VAR button N with a set number from 0 to 31.
      const bool button = tokens.size() == 4 && tokens[2].text == "button" && !tokens[2].quoted;
      const std::optional<std::string> target =
          tokens.size() == 2 || button ? ParseVar(tokens[1]) : std::nullopt;
      // For a text choice -1 stands in, so set is empty only when a button choice's number is
      // wrong.
      const std::optional<int32_t> set =
          button ? ParseInt(tokens[3], 0, kSelBtnSetLast) : std::optional<int32_t>(-1);
      if (!target || !set) return fail(line, "choice takes the VAR its result goes to");
      // Nothing is written yet; the block's bytecode needs its items and follows at the end
      // statement.
      choice = OpenChoice{line, *target, *set, {}};
    } else {
      // The line marker goes in before the statement is known to be good, which does no harm as an
      // error ends the whole compilation.
      scene->code += Line(line);
      error = CompileStatement(tokens, line, *scene);
    }
    if (!error.empty()) return fail(line, error);
  }
  // The error is given at the line that opened the choice, not at the end of the source.
  if (choice) return fail(choice->line, "a choice without its end");
  if (scenes.empty()) return fail(0, "no scene");

  SeenPackWriter pack;
  // The map is ordered by number, so the pack and the list of scenes are filled in rising order,
  // whatever the order in the source.
  for (auto& [number, compiled] : scenes) {
    for (const Label& use : compiled.uses) {
      // Labels belong to their scene: a name defined in another scene is not found.
      const auto label = compiled.labels.find(use.name);
      if (label == compiled.labels.end()) return fail(use.line, "no such label: " + use.name);
      // A label at offset 300 is written as 2C 01 00 00 over the four zero bytes.
      compiled.code.replace(use.at, 4, Target(label->second));
    }
    SeenFileBuilder file;
    file.Bytecode(compiled.code);
    for (const auto& [entry, offset] : compiled.entries) file.Entry(entry, offset);
    pack.Add(number, file.Build());
    result.scenes.push_back(number);
  }
  result.pack = pack.Build();
  return result;
}

}  // namespace sf::test
