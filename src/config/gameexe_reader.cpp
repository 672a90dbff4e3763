#include "config/gameexe_reader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string_view>

#include "base/debug_mode.h"
#include "base/file_access.h"
#include "base/format.h"
#include "base/sjis_string.h"
#include "base/value_parse.h"
#include "config/gameexe_config.h"
#include "config/gameexe_init_values.h"

namespace sf {

int DebugLock = 0;
int ProcessModDebugLock = 0;

namespace {

constexpr char kFileName[] = "gameexe.ini";
constexpr char kCleanTextTag[] = "GAMEEXEINI_ERASE_COMMENT";

// "[ %s ] ファイルが見つかりません。", captioned "INIﾌｧｲﾙｴﾗｰ".
constexpr char kMissingFileText[] =
    "[ %s ] \x83t\x83@\x83"
    "C\x83\x8B\x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81"
    "B";
constexpr char kMissingFileCaption[] = "INI\xCC\xA7\xB2\xD9\xB4\xD7\xB0";
// "%!d行目： \" ～ \" の半角コードが閉じられていません。"
constexpr char kUnclosedQuoteText[] =
    "%!d\x8Ds\x96\xDA\x81"
    "F \" \x81` \" \x82\xCC\x94\xBC\x8Ap\x83R\x81[\x83h\x82\xAA\x95\xC2\x82\xB6\x82\xE7\x82\xEA"
    "\x82\xC4\x82\xA2\x82\xDC\x82\xB9\x82\xF1\x81"
    "B";
// "%!d行目： \" ～ \" の半角コードの途中で改行を見つけました。"
constexpr char kBreakInQuoteText[] =
    "%!d\x8Ds\x96\xDA\x81"
    "F \" \x81` \" \x82\xCC\x94\xBC\x8Ap\x83R\x81[\x83h\x82\xCC\x93r\x92\x86\x82\xC5\x89\xFC\x8Ds"
    "\x82\xF0\x8C\xA9\x82\xC2\x82\xAF\x82\xDC\x82\xB5\x82\xBD\x81"
    "B";
// "%!d行目： /* ～ */ のコメントが閉じられていません。"
constexpr char kUnclosedCommentText[] =
    "%!d\x8Ds\x96\xDA\x81"
    "F /* \x81` */ \x82\xCC\x83R\x83\x81\x83\x93\x83g\x82\xAA\x95\xC2\x82\xB6\x82\xE7\x82\xEA\x82"
    "\xC4\x82\xA2\x82\xDC\x82\xB9\x82\xF1\x81"
    "B";
constexpr char kParseStopText[] = "Gameexe.ini Err ( %d )";
constexpr char kParseStopCaption[] = "Gameexe.ini Err";

bool IsLead(char byte) { return IsStrLeadByte(static_cast<unsigned char>(byte)); }

// Length of the line break at text: 2 for CR LF, 1 for LF, 0 for anything else (a lone CR
// included).
int LineBreakBytes(const char* text) {
  if (text[0] == '\n') return 1;
  return text[0] == '\r' && text[1] == '\n' ? 2 : 0;
}

// The cleaning walk over a bounded input: reading at or past the end gives a NUL.
class CleanWalk {
 public:
  CleanWalk(const char* file, int size, char* out) : file_(file), size_(size), out_(out) {}

  // Returns 1, or 0 with the failure's message in the SharedTextBuffer.
  int Run() {
    for (;;) {
      CopyPlainRun();
      switch (At(0)) {
        case '\0':
          out_[written_++] = '\0';
          return 1;
        case ' ':
        case '\t':
          ++read_;
          break;
        case '\n':
        case '\r':
          if (const int lineBreak = InputLineBreak()) {
            Copy(lineBreak);
            ++line_;
          } else {
            Copy(1);  // a lone CR is an ordinary byte
          }
          break;
        case '"':
          if (!CopyQuoted()) return 0;
          break;
        case ';':
          SkipToLineEnd();
          break;
        case '/':
          if (At(1) == '/') {
            SkipToLineEnd();
          } else if (At(1) == '*') {
            if (!SkipBlockComment()) return 0;
          } else {
            Copy(1);
          }
          break;
        default:  // a Shift-JIS character, or a byte 0xFE or 0xFF
          CopyCharacter();
          break;
      }
    }
  }

  int Written() const { return written_; }

 private:
  // Bytes that need a look of their own: the end, line breaks, quotes, comment starts, blanks
  // and every byte from 0x80 (the Shift-JIS lead bytes among them). Most of a file lies between
  // them.
  static constexpr std::array<bool, 256> kStopBytes = [] {
    std::array<bool, 256> stop{};
    for (const unsigned char byte : {'\0', '\n', '\r', '"', ';', '/', ' ', '\t'}) stop[byte] = true;
    for (int byte = 0x80; byte <= 0xFF; ++byte) stop[byte] = true;
    return stop;
  }();

  // Copies the bytes up to the next one that needs a look, in one tight loop (the runs are short:
  // blanks and commas stand every few bytes).
  void CopyPlainRun() {
    // Locals, as every byte store through the char output could otherwise change the members.
    const char* from = file_ + read_;
    const char* const end = file_ + size_;
    char* to = out_ + written_;
    while (from < end && !kStopBytes[static_cast<unsigned char>(*from)]) *to++ = *from++;
    read_ = static_cast<int>(from - file_);
    written_ = static_cast<int>(to - out_);
  }

  char At(int offset) const { return read_ + offset < size_ ? file_[read_ + offset] : '\0'; }

  int InputLineBreak() const {
    if (At(0) == '\n') return 1;
    return At(0) == '\r' && At(1) == '\n' ? 2 : 0;
  }

  // A lead byte directly before the end is a character of its own.
  int CharacterBytes() const { return IsLead(At(0)) && At(1) != '\0' ? 2 : 1; }

  void Copy(int count) {
    for (int i = 0; i < count; ++i) out_[written_++] = file_[read_++];
  }
  void CopyCharacter() { Copy(CharacterBytes()); }

  // From the opening quote up to and including the closing one.
  bool CopyQuoted() {
    Copy(1);
    for (;;) {
      const char c = At(0);
      if (c == '\0') return Fail(kUnclosedQuoteText, line_);
      if (InputLineBreak()) return Fail(kBreakInQuoteText, line_);
      if (c == '"') {
        Copy(1);
        return true;
      }
      CopyCharacter();
    }
  }

  // The line break itself stays for the main walk to copy and count.
  void SkipToLineEnd() {
    while (At(0) != '\0' && !InputLineBreak()) read_ += CharacterBytes();
  }

  bool SkipBlockComment() {
    const int startLine = line_;
    read_ += 2;
    for (;;) {
      if (At(0) == '\0') return Fail(kUnclosedCommentText, startLine);
      if (At(0) == '*' && At(1) == '/') {
        read_ += 2;
        return true;
      }
      if (const int lineBreak = InputLineBreak()) {
        Copy(lineBreak);
        ++line_;
      } else {
        read_ += CharacterBytes();
      }
    }
  }

  bool Fail(const char* format, int line) {
    FormatString(SharedTextBuffer, format, line);
    return false;
  }

  const char* file_;
  int size_;
  char* out_;
  int read_ = 0;
  int written_ = 0;
  int line_ = 1;
};

// Reads the file whole into a block with a NUL behind its bytes; an empty file gives a 1-byte
// block holding the NUL. Returns 1 with the block and the byte count, 0 when it is missing or
// unreadable.
int ReadGameexeFile(MemBlock* file, int* size) {
  *size = 0;
  if (FileExists(kFileName, 0, -1) != 1) return 0;
  const int read = ReadWholeFile(kFileName, *file, 0, -1, "GEI");
  if (read < 0) return 0;
  if (read == 0) MemAlloc(*file, 1, "NullGameexe.ini");
  *size = read;
  return file->handle != 0;
}

// Lines ended between from and to (a two-byte character's second byte is no line break).
int CountLines(const char* from, const char* to) {
  // Every line break holds an LF; most taken keys hold none, and a search finds that at once.
  if (std::memchr(from, '\n', static_cast<size_t>(to - from)) == nullptr) return 0;
  int lines = 0;
  while (from < to) {
    if (IsLead(*from)) {
      from += StrCharBytes(from);
    } else if (const int lineBreak = LineBreakBytes(from)) {
      from += lineBreak;
      ++lines;
    } else {
      ++from;
    }
  }
  return lines;
}

// "#MEMORY=": the command line's /DEBUGOFF and /DEBUGON win over the value.
int ParseMemoryKey(const char* position, platform::MessageBoxOwner, int* errorFlag,
                   const char** outPosition) {
  const char* end = nullptr;
  if (GameexeMatchKey("#MEMORY=", position, &end)) return 1;
  int value = 0;
  if (ParseIntToken(end, &value, &end)) {
    *errorFlag = 1;
  } else if (CommandLineDebugOff) {
    DebugModeFlag = 0;
  } else if (CommandLineDebugOn) {
    DebugModeFlag = 1;
  } else {
    DebugModeFlag = value;
  }
  *outPosition = end;
  return 0;
}

int ParseDebugKeys(const char* position, platform::MessageBoxOwner, int* errorFlag,
                   const char** outPosition) {
  GameexeDebugConfig& debug = Gameexe.debug;
  static const GameexeIntKey keys[] = {
      {"#DEBUG_MESSAGE_LOG=", &debug.messageLog},
      {"#DEBUG_GAMEEND_WARNING=", &debug.gameEndWarning},
      {"#DEBUG_WINDOW_CAPTION=", &debug.windowCaption},
      {"#DEBUG_SAVE_HISTORY_CNT=", &debug.saveHistoryCnt, 0, 100},
      {"#DEBUG_AUTO_READJUMP=", &debug.autoReadJump},
      {"#DEBUG_MEMORY_WARNING_SIZE=", &debug.memoryWarningSize, 64, 256},
  };
  return GameexeParseIntKeys(keys, position, errorFlag, outPosition);
}

// Every parser in the order the walk offers it a position, with the bytes that may follow "#" in
// its keys and the first bytes of its keys written without "#" ("FOLDNAME.", the "SYSBTN_"
// switches, "QUICK_SAVEDATA_USE=", "UNREADJUMP_STR="). The transition-effect keys and the other
// numbered tables together are key-family parser 3; their keys do not overlap, so their order
// between themselves changes nothing.
constexpr GameexeParserEntry kKeyFamilies[] = {
    {ParseMemoryKey, "M", ""},
    {ParseDebugKeys, "D", ""},
    {GameexeParseProgramKeys, "ABCDEFGIKLMQRSTVWX", "F"},  // 1
    {GameexeParseButtonKeys, "KMS", ""},                   // 2
    {GameexeParseTableKeys, "CDHMNOPS", ""},               // 3
    {GameexeParseWipeKeys, "S", ""},                       // 3
    {GameexeParseTextKeys, "BDFGHILMNS", "QU"},            // 4
    {GameexeParseChoiceKeys, "FSW", ""},                   // 5
    {GameexeParseInitValueKeys, "ABCDEFGMSZ", ""},         // 6: the bank letters, "M[", "S["
    {GameexeParseMsgWinKeys, "W", ""},                     // 7
    {GameexeParseWakuKeys, "W", ""},                       // 8
    {GameexeParseSysBtnKeys, "S", "S"},                    // 9
};

constexpr bool HoldsAll(std::string_view set, std::string_view bytes) {
  for (char byte : bytes) {
    if (set.find(byte) == std::string_view::npos) return false;
  }
  return true;
}
static_assert(HoldsAll(kKeyFamilies[8].afterHash, kInitIntBankLetters));

constexpr GameexeParserLookup kFamilyLookup{kKeyFamilies};

// Early read of "#MESSAGE_BUFFER_TYPE=": its fixed value keeps the lock as it is.
void ApplyMessageBufferType(int bad, int value) {
  constexpr int kKeepLock = 947;
  if (bad || value == 0) {
    DebugLock = 1;
  } else if (value != kKeepLock) {
    DebugLock = value;
  }
}

// One step of the early read at a key position: 1 when a key was read (*end behind it), 0 when
// none starts there, -1 when a bad value ends the read.
int ReadEarlyKey(const char* position, int* result, int* width, int* height, const char** end) {
  if (!GameexeMatchKey("#MESSAGE_BUFFER_TYPE=", position, end)) {
    int value = 0;
    const int bad = ParseIntToken(*end, &value, end);
    ApplyMessageBufferType(bad, value);
    return bad ? -1 : 1;
  }
  if (!GameexeMatchKey("#SCREENSIZE_MOD=", position, end)) {
    int values[3] = {};
    int count = 0;
    if (GameexeReadIntList(*end, values, &count, end)) return -1;
    *result = values[0];
    if (count >= 2) *width = values[1];
    if (count >= 3) *height = values[2];
    return 1;
  }
  if (!GameexeMatchKey("#CAPTION=\"", position, end)) {
    char caption[kGameexeQuotedMax + 1];
    return GameexeReadQuoted(*end, caption, sizeof caption, end) ? -1 : 1;
  }
  if (!GameexeMatchKey("#D3D_ENABLE=", position, end)) {
    return ParseIntToken(*end, &Gameexe.early.d3dEnable, end) ? -1 : 1;
  }
  return 0;
}

}  // namespace

int GameexeCleanText(const char* file, int size, MemBlock* text, int* textSize) {
  *textSize = 0;
  MemAlloc(*text, std::max(size, 0) + 1, kCleanTextTag);
  if (text->handle == 0) return 0;
  CleanWalk walk(file, size, text->As<char>());
  if (!walk.Run()) {
    MemFree(*text);
    return 0;
  }
  if (walk.Written() < size + 1) MemRealloc(*text, walk.Written());
  *textSize = walk.Written();
  return 1;
}

int GameexeLoadText(int* textSize, MemBlock* text, platform::MessageBoxOwner owner) {
  *textSize = 0;
  MemBlock file;
  int fileSize = 0;
  if (!ReadGameexeFile(&file, &fileSize)) {
    FormatString(SharedTextBuffer, kMissingFileText, kFileName);
    if (owner != platform::MessageBoxOwner::kNone) {
      platform::ShowMessageBox(owner, SharedTextBuffer, kMissingFileCaption,
                               platform::MessageBoxKind::kOk);
    }
    return 0;
  }
  const int cleaned = GameexeCleanText(file.As<const char>(), fileSize, text, textSize);
  MemFree(file);
  if (!cleaned && owner != platform::MessageBoxOwner::kNone) {
    platform::ShowMessageBox(owner, SharedTextBuffer, kFileName, platform::MessageBoxKind::kOk);
  }
  return cleaned;
}

int GameexeOfferToParsers(std::span<const GameexeParserEntry> entries, uint32_t allowed,
                          const char* position, platform::MessageBoxOwner owner, int* errorFlag,
                          const char** outPosition) {
  for (; allowed != 0; allowed &= allowed - 1) {
    const GameexeParserEntry& entry = entries[static_cast<size_t>(std::countr_zero(allowed))];
    if (entry.parser(position, owner, errorFlag, outPosition) == 0) return 0;
  }
  return 1;
}

int GameexeParseLines(const char* text, platform::MessageBoxOwner owner) {
  const char* position = text;
  int line = 1;
  int errorFlag = 0;
  while (*position != '\0') {
    if (IsLead(*position)) {
      position += StrCharBytes(position);
      continue;
    }
    const char* next = nullptr;
    const uint32_t families = kFamilyLookup.At(position);
    if (families != 0 &&
        GameexeOfferToParsers(kKeyFamilies, families, position, owner, &errorFlag, &next) == 0) {
      // Line breaks inside a taken value still count, so later stops name the right line.
      line += CountLines(position, next);
      position = next;
    } else if (const int lineBreak = LineBreakBytes(position)) {
      position += lineBreak;
      ++line;
    } else {
      ++position;
    }
    if (errorFlag) {
      if (DebugModeFlag) {
        FormatString(SharedTextBuffer, kParseStopText, line);
        if (owner != platform::MessageBoxOwner::kNone) {
          platform::ShowMessageBox(owner, SharedTextBuffer, kParseStopCaption,
                                   platform::MessageBoxKind::kOk);
        }
      }
      return 0;
    }
  }
  return 1;
}

int GameexeReadEarlyKeys(const char* text, int* width, int* height) {
  *width = 640;
  *height = 480;
  int result = 0;
  const char* position = text;
  while (*position != '\0') {
    if (IsLead(*position)) {
      position += StrCharBytes(position);
      continue;
    }
    const char* end = nullptr;
    const int read = ReadEarlyKey(position, &result, width, height, &end);
    if (read < 0) break;
    if (read > 0) {
      position = end;
    } else {
      position += std::max(LineBreakBytes(position), 1);
    }
  }
  Gameexe.early.screenSizeMode = result;
  return result;
}

int GameexeReadIndex(const char* position, int minimum, int maximum, int* index, const char** end) {
  int value = 0;
  const char* after = nullptr;
  if (ParseIntToken(position, &value, &after) || value < minimum || value > maximum) return 1;
  *index = value;
  *end = after;
  return 0;
}

int GameexeReadIntList(const char* position, std::span<int> field, int* count, const char** end) {
  // Only the values read are looked at, so the 4 KB list buffer is left unfilled.
  std::array<int, kIntListCapacity> values;
  int read = 0;
  const int bad = ParseIntList(values, &read, position, end);
  *count = read;
  if (bad) return 1;
  const size_t copied = std::min(field.size(), static_cast<size_t>(read));
  std::copy_n(values.begin(), copied, field.begin());
  std::fill(field.begin() + copied, field.end(), 0);
  return 0;
}

int GameexeTakeKey(bool good, const char* end, int* errorFlag, const char** outPosition) {
  if (!good) *errorFlag = 1;
  *outPosition = end;
  return 0;
}

int GameexeReadQuoted(const char* position, char* field, int fieldSize, const char** end) {
  char value[kGameexeQuotedMax + 1];
  if (ParseQuotedString(position, value, sizeof value, end)) return 1;
  StrCopyBounded(value, field, fieldSize);
  return 0;
}

bool GameexeNextLiteral(const char*& p, const char* literal) {
  return GameexeMatchKey(literal, p, &p) == 0;
}

bool GameexeNextInt(const char*& p, int& value) { return ParseIntToken(p, &value, &p) == 0; }

bool GameexeNextIntList(const char*& p, std::span<int> field, int& count) {
  return GameexeReadIntList(p, field, &count, &p) == 0;
}

bool GameexeNextQuoted(const char*& p, char* field, int fieldSize) {
  return GameexeReadQuoted(p, field, fieldSize, &p) == 0;
}

int GameexeParseIntKeys(std::span<const GameexeIntKey> keys, const char* position, int* errorFlag,
                        const char** outPosition, const GameexeKeyIndex* index) {
  return GameexeTryKeys(keys.size(), index, position, [&](size_t i) {
    const GameexeIntKey& key = keys[i];
    const char* end = nullptr;
    if (GameexeMatchKey(key.key, position, &end)) return false;
    int value = 0;
    if (ParseIntToken(end, &value, &end)) {
      *errorFlag = 1;
    } else {
      *key.field = std::clamp(value, key.minimum, key.maximum);
    }
    *outPosition = end;
    return true;
  });
}

int GameexeParseListKeys(std::span<const GameexeListKey> keys, const char* position, int* errorFlag,
                         const char** outPosition, const GameexeKeyIndex* index) {
  return GameexeTryKeys(keys.size(), index, position, [&](size_t i) {
    const GameexeListKey& key = keys[i];
    const char* end = nullptr;
    if (GameexeMatchKey(key.key, position, &end)) return false;
    const std::span<int> field(key.field, key.count);
    int bad = 0;
    if (key.count == 1) {
      int value = 0;
      bad = ParseIntToken(end, &value, &end);
      if (!bad) field[0] = value;
    } else {
      int count = 0;
      bad = GameexeReadIntList(end, field, &count, &end);
    }
    if (bad) {
      *errorFlag = 1;
    } else if (key.fix) {
      key.fix(field);
    }
    *outPosition = end;
    return true;
  });
}

int GameexeParseQuotedKeys(std::span<const GameexeTextKey> keys, const char* position,
                           int* errorFlag, const char** outPosition, const GameexeKeyIndex* index) {
  return GameexeTryKeys(keys.size(), index, position, [&](size_t i) {
    const GameexeTextKey& key = keys[i];
    const char* end = nullptr;
    if (GameexeMatchKey(key.key, position, &end)) return false;
    if (GameexeReadQuoted(end, key.field, key.size, &end)) *errorFlag = 1;
    *outPosition = end;
    return true;
  });
}

}  // namespace sf
