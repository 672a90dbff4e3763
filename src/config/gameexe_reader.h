// The "gameexe.ini" reader: loads the file and strips its comments and blanks, walks the cleaned
// text offering every position to the key-family parsers, and reads the few keys needed before
// the main window exists. Keys go straight into their fields of GameexeConfig (gameexe_config.h).
//
// The file is Shift-JIS: any byte 0x80-0xFD starts a two-byte character whose second byte is
// never taken as a quote, comment, line break or key character. Lines end in CR LF or a lone LF.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <span>

#include "base/memory.h"
#include "platform/ui.h"

namespace sf {

// ---- Loading ----

// Cleans size bytes of file text (a NUL, or the end, ends it): comments (";" and "//" to the end
// of the line, "/*" to "*/") and every space and tab outside double quotes are removed, all
// else stays byte for byte, line breaks included, so a position keeps its line number. The
// result goes into text (tag "GAMEEXEINI_ERASE_COMMENT", NUL-terminated) and *textSize counts
// the NUL. Returns 1; 0 with no block and size 0 when a quoted string is not closed on its line
// or a block comment is not closed, with the message (line number in full-width digits) in the
// SharedTextBuffer.
int GameexeCleanText(const char* file, int size, MemBlock* text, int* textSize);

// Reads "gameexe.ini" of base folder 0 and cleans it. Returns 1 with the cleaned text; 0 with
// no block and size 0 when the file is missing or cannot be cleaned. The failure is shown in a
// message box only when owner is not kNone. The caller frees the text.
int GameexeLoadText(int* textSize, MemBlock* text, platform::MessageBoxOwner owner);

// ---- Walking the cleaned text ----

// 0 when the text at position begins with key (byte for byte, case-sensitive; an empty key
// matches at once), with *end behind the key. 1 otherwise, *end unchanged. Inline, as every key
// table walk calls it for each of its keys.
inline int GameexeMatchKey(const char* key, const char* position, const char** end) {
  // Keys are ASCII, so a byte-for-byte prefix test is the character test; it stops at the
  // first differing byte (most tries fail within two bytes) and needs no key length. position
  // is read only while it matches the key, never past its NUL.
  size_t i = 0;
  for (; key[i] != '\0'; ++i) {
    if (key[i] != position[i]) return 1;
  }
  *end = position + i;
  return 0;
}

// The contract of every key-family parser: called with the current position in the cleaned
// text, the owner of any message box, the run's error flag and an out-position. Returns 1 when
// no key of its family starts at position (nothing changed). Returns 0 when it took a key:
// *outPosition then lies behind what it consumed (always past position), and *errorFlag is set
// when the key's value was bad. A parser never stops the run itself.
using GameexeKeyParser = int (*)(const char* position, platform::MessageBoxOwner owner,
                                 int* errorFlag, const char** outPosition);

// A key-family parser with the bytes its keys may begin with: those that may follow "#", and the
// first bytes of its keys written without "#". A key beginning otherwise must be added to its
// entry, or the parser is never offered it.
struct GameexeParserEntry {
  GameexeKeyParser parser;
  const char* afterHash;
  const char* withoutHash;
};

// For each first byte of a key, the entries of a parser table (bit i: entry i) whose keys may
// begin so: one lookup instead of offering every position to every parser in turn.
class GameexeParserLookup {
 public:
  static constexpr size_t kMaxEntries = 32;

  // Built in constant evaluation, where a table of more entries than bits stops the build.
  constexpr explicit GameexeParserLookup(std::span<const GameexeParserEntry> entries) {
    if (entries.size() > kMaxEntries) throw "parser table larger than the lookup";
    for (size_t i = 0; i < entries.size(); ++i) {
      const uint32_t bit = uint32_t{1} << i;
      for (const char* b = entries[i].afterHash; *b != '\0'; ++b) {
        afterHash_[static_cast<unsigned char>(*b)] |= bit;
      }
      for (const char* b = entries[i].withoutHash; *b != '\0'; ++b) {
        withoutHash_[static_cast<unsigned char>(*b)] |= bit;
      }
    }
  }

  // The entries whose keys may begin at position.
  uint32_t At(const char* position) const {
    if (position[0] == '#') return afterHash_[static_cast<unsigned char>(position[1])];
    return withoutHash_[static_cast<unsigned char>(position[0])];
  }

 private:
  std::array<uint32_t, 256> afterHash_{};
  std::array<uint32_t, 256> withoutHash_{};
};

// Offers position to the parsers of the entries that allowed names (bit i: entries[i]), in table
// order. Returns 0 with *outPosition when one took a key, 1 when none did.
int GameexeOfferToParsers(std::span<const GameexeParserEntry> entries, uint32_t allowed,
                          const char* position, platform::MessageBoxOwner owner, int* errorFlag,
                          const char** outPosition);

// Walks the whole cleaned text: keys may stand anywhere, text that no parser takes is passed
// over byte by byte. A position is offered only to the parsers whose keys may begin with its
// first two bytes. Returns 1 at the end of the text; 0 when a bad value stopped the walk (keys
// read before the stop keep their values). In debug mode the stop is reported as
// "Gameexe.ini Err ( line )", in a box when owner is not kNone.
int GameexeParseLines(const char* text, platform::MessageBoxOwner owner);

// The early read before the main window exists: the screen size mode (also kept in
// Gameexe.early.screenSizeMode; 0 without "#SCREENSIZE_MOD=") is returned, with its width and
// height (640 x 480 unless given), the debug lock and the Direct3D switch. Silent.
int GameexeReadEarlyKeys(const char* text, int* width, int* height);

// Ends a key a parser took: a bad value sets *errorFlag, and the walk goes on at end. Returns 0,
// the parser's result for a taken key.
int GameexeTakeKey(bool good, const char* end, int* errorFlag, const char** outPosition);

// ---- Value forms shared by the key families ----

// The most bytes a quoted value may have (its work buffer holds one more for the NUL).
constexpr int kGameexeQuotedMax = 4095;

// Reads an integer index at position; 0 with *index and *end set when it lies in minimum to
// maximum, 1 for no integer or one out of range.
int GameexeReadIndex(const char* position, int minimum, int maximum, int* index, const char** end);

// Reads an integer list (at most 1024 values) at position. Its first values go into field, the
// rest of field is zero-filled; *count gets the number of values read, which may be more than
// field holds. Returns 0 with *end behind the list; 1 for an empty list.
int GameexeReadIntList(const char* position, std::span<int> field, int* count, const char** end);

// Reads a quoted value whose opening quote lies just before position into field (fieldSize
// bytes, cut on a character boundary, always terminated). Returns 0 with *end behind the closing
// quote; 1 when the closing quote is missing or the value has more than kGameexeQuotedMax bytes.
int GameexeReadQuoted(const char* position, char* field, int fieldSize, const char** end);

// The same forms for parsers that step a position p through a key: each reads at p and moves p
// behind what it read; false for a bad value.
bool GameexeNextLiteral(const char*& p, const char* literal);
bool GameexeNextInt(const char*& p, int& value);
bool GameexeNextIntList(const char*& p, std::span<int> field, int& count);
bool GameexeNextQuoted(const char*& p, char* field, int fieldSize);

// Which keys of a table may begin at a position, by the position's second and third bytes: built
// once per table, so that a position is matched only against the few keys that share both
// instead of every key in turn. The keys keep their table order. Tables of more than 64 keys are
// not narrowed.
class GameexeKeyIndex {
 public:
  template <class Key>
  explicit GameexeKeyIndex(std::span<const Key> keys) {
    if (keys.size() > 64) {
      whole_ = true;
      return;
    }
    for (size_t i = 0; i < keys.size(); ++i) {
      const char* key = keys[i].key;
      const uint64_t bit = uint64_t{1} << i;
      // A key of fewer than three bytes may match whatever follows its last byte.
      if (key[0] == '\0' || key[1] == '\0' || key[2] == '\0') {
        short_ |= bit;
      } else {
        second_[static_cast<unsigned char>(key[1])] |= bit;
        third_[static_cast<unsigned char>(key[2])] |= bit;
      }
    }
  }

  // Whether every key must be tried (a table too large to narrow).
  bool Whole() const { return whole_; }

  // The keys (bit i: entry i) that may begin at position. A byte is read only when the bytes
  // before it are not the terminating NUL.
  uint64_t At(const char* position) const {
    if (position[0] == '\0' || position[1] == '\0') return short_;
    return short_ | (second_[static_cast<unsigned char>(position[1])] &
                     third_[static_cast<unsigned char>(position[2])]);
  }

 private:
  std::array<uint64_t, 256> second_{};
  std::array<uint64_t, 256> third_{};
  uint64_t short_ = 0;
  bool whole_ = false;
};

// Offers position to the keys of a table of count keys in table order, only those index allows
// when given, until take(i) takes entry i. Returns 0 when one did, 1 otherwise.
template <class Take>
int GameexeTryKeys(size_t count, const GameexeKeyIndex* index, const char* position, Take take) {
  if (index == nullptr || index->Whole()) {
    for (size_t i = 0; i < count; ++i) {
      if (take(i)) return 0;
    }
    return 1;
  }
  for (uint64_t allowed = index->At(position); allowed != 0; allowed &= allowed - 1) {
    if (take(static_cast<size_t>(std::countr_zero(allowed)))) return 0;
  }
  return 1;
}

// An integer key kept in field, brought into minimum to maximum.
struct GameexeIntKey {
  const char* key;
  int* field;
  int minimum = INT_MIN;
  int maximum = INT_MAX;
};

// A key-family parser over a table of integer keys, tried in order (only those index allows,
// when given).
int GameexeParseIntKeys(std::span<const GameexeIntKey> keys, const char* position, int* errorFlag,
                        const char** outPosition, const GameexeKeyIndex* index = nullptr);

// A key of count integers kept in field: one integer, or an integer list when count > 1 (values
// it lacks are 0). fix, when given, brings the stored values into their range.
struct GameexeListKey {
  const char* key;
  int* field;
  int count = 1;
  void (*fix)(std::span<int> values) = nullptr;
};

// A key-family parser over a table of integer and integer-list keys, tried in order (only those
// index allows, when given).
int GameexeParseListKeys(std::span<const GameexeListKey> keys, const char* position, int* errorFlag,
                         const char** outPosition, const GameexeKeyIndex* index = nullptr);

// A fix of GameexeListKey: every value brought into minimum to maximum.
template <int kMinimum, int kMaximum>
void GameexeClampValues(std::span<int> values) {
  for (int& value : values) value = std::clamp(value, kMinimum, kMaximum);
}

// A quoted key (its literal ends with the opening quote) kept in a text field of size bytes.
struct GameexeTextKey {
  const char* key;
  char* field;
  int size;
};

// A key-family parser over a table of quoted keys, tried in order (only those index allows, when
// given).
int GameexeParseQuotedKeys(std::span<const GameexeTextKey> keys, const char* position,
                           int* errorFlag, const char** outPosition,
                           const GameexeKeyIndex* index = nullptr);

// ---- The reader's own fields ----

// The debug keys of the full read.
struct GameexeDebugConfig {
  int messageLog = 0;          // "#DEBUG_MESSAGE_LOG=": debug log files kept
  int gameEndWarning = 1;      // "#DEBUG_GAMEEND_WARNING=": 0 ends at once on a close request
  int windowCaption = 1;       // "#DEBUG_WINDOW_CAPTION=": debug details in the window title
  int saveHistoryCnt = 20;     // "#DEBUG_SAVE_HISTORY_CNT=": 0 to 100
  int autoReadJump = 0;        // "#DEBUG_AUTO_READJUMP=": 999 switches automatic read-jump on
  int memoryWarningSize = 64;  // "#DEBUG_MEMORY_WARNING_SIZE=": MB, 64 to 256
};

// The early read's fields besides the debug lock.
struct GameexeEarlyConfig {
  int screenSizeMode = 0;  // 1: 800 x 600, 999: the given size, else 640 x 480
  int d3dEnable = 1;       // "#D3D_ENABLE=": the Direct3D drawing plug-in may be used
  // What start-up took from the early read: the screen size the frame buffer is made at, and
  // whether the drawing plug-in is asked for and present.
  int screenWidth = 640;
  int screenHeight = 480;
  int direct3dWanted = 0;
};

// Switches debug mode off after the full read when non-zero. Set by "#MESSAGE_BUFFER_TYPE=" in
// the early read: 1 for 0 or a bad value, unchanged for its own fixed value, else the value.
extern int DebugLock;

// The second debug lock, set by "#WINDOW_" "PROCESS_MOD=" in the full read and applied after
// the CD-audio steps of start-up.
extern int ProcessModDebugLock;

}  // namespace sf
