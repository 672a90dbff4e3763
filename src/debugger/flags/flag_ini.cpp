/*
 * Turns the developer's "flag.ini" into a table of named variables and window titles, and makes
 * the labels that show them. LoadFlagIni puts in default titles, reads the file, cleans it with
 * CleanFlagIniText, then runs ParseFlagIniLines twice: once to count the entries, once to store
 * them. The texts are appended to one growing string memory, and entries and titles hold offsets
 * into it. ResetFlagIni has to come before LoadFlagIni, because the appends rely on an empty
 * table, and FreeFlagIni gives the blocks back at the end.
 */
#include "debugger/flags/flag_ini.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/file_access.h"
#include "base/folders.h"
#include "base/format.h"
#include "interpreter/vars/int_var_banks.h"

namespace sf {

FlagIniTableRecord FlagIniTable;

namespace {

// Both the size of the first string block and the least room that growing leaves free after the
// new text.
constexpr int kStringMemoryStep = 10240;
constexpr int kNameLetters = 26;
constexpr int kProgramFolderSlot = 2;
constexpr char kFileName[] = "flag.ini";
// "%!d行目： /* ～ */ のコメントが閉じられていません。"
constexpr char kUnclosedComment[] =
    "%!d\x8d\x73\x96\xda\x81\x46 /* \x81\x60 */ \x82\xcc\x83\x52\x83\x81\x83\x93\x83\x67\x82\xaa"
    "\x95\xc2\x82\xb6\x82\xe7\x82\xea\x82\xc4\x82\xa2\x82\xdc\x82\xb9\x82\xf1\x81\x42";
// "フラグ" and the full-width digits of windows 0 to 9.
constexpr char kTitleHead[] = "\x83\x74\x83\x89\x83\x4f";
// "＊", "％"; the full-width capitals run from 0x82 0x60 ("Ａ") to 0x82 0x79 ("Ｚ").
constexpr unsigned char kGlobalMark[] = {0x81, 0x96};
constexpr unsigned char kLocalMark[] = {0x81, 0x93};
constexpr unsigned char kWideLead = 0x82;
constexpr unsigned char kWideCapitalA = 0x60;
constexpr unsigned char kWideDigitZero = 0x4f;

// Whether the memory manager tracked blocks when the table was filled.
int loadTracking = 0;

bool IsLead(unsigned char byte) { return byte >= 0x80 && byte <= 0xFD; }

// Returns the offset of the copied bytes, or -1 when there is nothing to copy or no memory.
// Callers keep offsets, not pointers, because growing the block may move it. A failed growth
// leaves the earlier texts and their offsets as they were.
int FlagIniAppendBytes(const char* bytes, int length) {
  FlagIniTableRecord& table = FlagIniTable;
  if (bytes == nullptr || length <= 0) return -1;
  if (table.strings.handle == 0) {
    MemAlloc(table.strings, kStringMemoryStep, "VYK_FLAG_INI_STR_MEMORY");
    if (table.strings.handle == 0) return -1;
    table.capacity = kStringMemoryStep;
    // The offset 0 belongs to the first text, which is why "none" is written as -1 throughout the
    // table.
    table.used = 0;
  } else if (table.used + length >= table.capacity) {
    // Doubling keeps a file of many comments from copying its texts over and over.
    const int64_t wanted = std::max<int64_t>(int64_t{table.capacity} * 2,
                                             int64_t{table.used} + length + kStringMemoryStep);
    if (wanted > INT_MAX) return -1;
    if (!MemRealloc(table.strings, static_cast<int>(wanted))) return -1;
    table.capacity = static_cast<int>(wanted);
  }
  std::memcpy(table.strings.As<char>() + table.used, bytes, static_cast<size_t>(length));
  const int offset = table.used;
  table.used += length;
  return offset;
}

// Stores the text with a terminator, because a string_view has none and readers get the text back
// as a C string.
int FlagIniAppendString(std::string_view text) {
  std::string bytes(text);
  bytes.push_back('\0');
  return FlagIniAppendBytes(bytes.data(), static_cast<int>(bytes.size()));
}

// The pointer holds until the next append, which may move the string memory. An offset of -1 gives
// null.
const char* TextAt(int offset) {
  const FlagIniTableRecord& table = FlagIniTable;
  if (offset < 0 || offset >= table.used || table.strings.handle == 0) return nullptr;
  return table.strings.As<const char>() + offset;
}

// A number by the configuration's rules (control bytes and commas before it, "-" flipping the
// sign, "+" ignored, at least one digit); false when none starts there or it does not fit an int.
bool ReadNumber(std::string_view line, size_t* at, int* value) {
  size_t p = *at;
  while (p < line.size() && (static_cast<unsigned char>(line[p]) < 0x20 || line[p] == ',')) ++p;
  // Each "-" flips the sign, so "--5" reads as 5 and "-+5" as -5.
  bool negative = false;
  while (p < line.size() && (line[p] == '-' || line[p] == '+')) negative ^= line[p++] == '-';
  const size_t first = p;
  long long number = 0;
  while (p < line.size() && line[p] >= '0' && line[p] <= '9') {
    number = number * 10 + (line[p++] - '0');
    // One more than INT_MAX is let through here because "-2147483648" fits an int; the test after
    // the sign is applied turns away the positive 2147483648. Stopping inside the loop also keeps
    // a long run of digits from overflowing the sum.
    if (number > static_cast<long long>(INT_MAX) + 1) return false;
  }
  if (p == first) return false;
  number = negative ? -number : number;
  if (number > INT_MAX) return false;
  *value = static_cast<int>(number);
  *at = p;
  return true;
}

bool At(std::string_view line, size_t at, char c) { return at < line.size() && line[at] == c; }

// ":" window ":" and the comment after it.
bool ReadWindowAndComment(std::string_view line, size_t at, int* window,
                          std::string_view* comment) {
  if (!At(line, at, ':')) return false;
  ++at;
  if (!ReadNumber(line, &at, window) || !At(line, at, ':')) return false;
  *comment = line.substr(at + 1);
  return true;
}

// The bank of a variable line's prefix and where its "[" stands; false for no bank.
bool ReadBankPrefix(std::string_view line, int* bank, size_t* at) {
  if (line.empty()) return false;
  // Clearing bit 0x20 folds a lower-case letter to its capital, so "a[" and "A[" name the same
  // bank.
  const char letter = static_cast<char>(line[0] & ~0x20);
  size_t p = 1;
  if (letter == 'M' || letter == 'S') {
    *bank = letter == 'M' ? kVarBankM : kVarBankS;
  } else if ((letter >= 'A' && letter <= 'J') || letter == 'Z') {
    *bank = letter - 'A';
    // A bank id is the letter's position plus the offset of its view: "A[" gives 0, and "A4b["
    // gives 0 plus kVarBank4BitView. A digit has to be followed by "b", while "b" alone means
    // single bits. M and S take no view, so "Mb[" fails at the bracket test.
    int view = 0;
    if (At(line, p, '2') || At(line, p, '4') || At(line, p, '8')) {
      view = line[p] == '2'   ? kVarBank2BitView
             : line[p] == '4' ? kVarBank4BitView
                              : kVarBank8BitView;
      ++p;
      if (!(At(line, p, 'B') || At(line, p, 'b'))) return false;
      ++p;
    } else if (At(line, p, 'B') || At(line, p, 'b')) {
      view = kVarBank1BitView;
      ++p;
    }
    *bank += view;
  } else {
    return false;
  }
  if (!At(line, p, '[')) return false;
  *at = p + 1;
  return true;
}

// Elements a bank or view holds; -1 for H, I and J, whose size changes at run time.
int BankLimit(int bank) {
  const int letter = bank % kVarBankLetterCount;
  if (letter >= kVarBankH && letter <= kVarBankJ) return -1;
  static constexpr int kBitsPerView[] = {32, 1, 2, 4, 8};
  return kIntBankSize * 32 / kBitsPerView[bank / kVarBankLetterCount];
}

// A full-width capital at p: its position 0 to 25, or -1.
int WideLetter(std::string_view line, size_t p) {
  if (p + 1 >= line.size() || static_cast<unsigned char>(line[p]) != kWideLead) return -1;
  const int letter = static_cast<unsigned char>(line[p + 1]) - kWideCapitalA;
  return letter >= 0 && letter < kNameLetters ? letter : -1;
}

bool StartsWith(std::string_view line, const unsigned char (&mark)[2]) {
  return line.size() >= 2 && static_cast<unsigned char>(line[0]) == mark[0] &&
         static_cast<unsigned char>(line[1]) == mark[1];
}

// The result of one entry line. The comment is a view into the parsed text, so it has to be copied
// before that text goes away, and the fields count only when ParseEntryLine returned true.
struct ParsedEntry {
  int bank;
  int index;
  int window;
  std::string_view comment;
};

// Accepts a name line, such as "＊ＡＢ:3:text", or a variable line, such as "A[5]:3:text". The window
// number is taken as it stands, without a range check.
bool ParseEntryLine(std::string_view line, ParsedEntry* entry) {
  if (StartsWith(line, kGlobalMark) || StartsWith(line, kLocalMark)) {
    entry->bank = StartsWith(line, kGlobalMark) ? kFlagBankGlobalName : kFlagBankLocalName;
    const int first = WideLetter(line, 2);
    if (first < 0) return false;
    const int second = WideLetter(line, 4);
    // One-letter names take 0 to 25 and two-letter names follow: "Ａ" is 0, "ＡＡ" is 26, "ＡＢ" is 26
    // + 0 + 1 = 27, and "ＺＺ" is 26 + 650 + 25 = 701. FormatFlagName undoes this sum, so the two
    // must change together.
    entry->index = second < 0 ? first : kNameLetters + kNameLetters * first + second;
    // The mark and each letter take two bytes, so the ":" stands at byte 4 after one letter and at
    // byte 6 after two.
    return ReadWindowAndComment(line, second < 0 ? 4 : 6, &entry->window, &entry->comment);
  }
  size_t at = 0;
  if (!ReadBankPrefix(line, &entry->bank, &at)) return false;
  if (!ReadNumber(line, &at, &entry->index) || entry->index < 0) return false;
  const int limit = BankLimit(entry->bank);
  if (limit >= 0 && entry->index >= limit) return false;
  if (!At(line, at, ']')) return false;
  return ReadWindowAndComment(line, at + 1, &entry->window, &entry->comment);
}

// "#TITLE_FLAG" n "=" title; false for any other line.
bool ParseTitleLine(std::string_view line, int* window, std::string_view* title) {
  constexpr std::string_view kKey = "#TITLE_FLAG";
  if (line.substr(0, kKey.size()) != kKey) return false;
  size_t at = kKey.size();
  if (!ReadNumber(line, &at, window)) return false;
  // As an unsigned number a negative window becomes huge, so one comparison turns away both ends
  // of the range.
  if (static_cast<unsigned>(*window) >= kFlagWindowCount || !At(line, at, '=')) return false;
  *title = line.substr(at + 1);
  return true;
}

// The length of the line at p: up to its break or the text's end; a pair is taken whole unless
// its second byte ends the line.
size_t FlagIniLineLength(std::string_view text, size_t p) {
  size_t q = p;
  while (q < text.size() && text[q] != '\r' && text[q] != '\n') {
    const bool pair = IsLead(static_cast<unsigned char>(text[q])) && q + 1 < text.size() &&
                      text[q + 1] != '\r' && text[q + 1] != '\n';
    q += pair ? 2 : 1;
  }
  return q - p;
}

// Windows 0 to 9 get one full-width digit, so window 3 ends in the bytes 0x82 0x52; from window 10
// on the number is written in plain digits.
void SetDefaultTitles() {
  for (int window = 0; window < kFlagWindowCount; ++window) {
    std::string title = kTitleHead;
    if (window < 10) {
      title.push_back(static_cast<char>(kWideLead));
      title.push_back(static_cast<char>(kWideDigitZero + window));
    } else {
      title += std::to_string(window);
    }
    FlagIniTable.titles[window] = FlagIniAppendString(title);
  }
}

// Reads the file from the debug-log base folder, else the program folder.
bool ReadFlagIniText(MemBlock& block, int* size) {
  *size = ReadWholeFile(kFileName, block, kBaseSlotDebugLog, -1, "VYK_FLAGINI");
  // An empty file in the first folder counts as missing, so the program folder is tried then too.
  // Its block is freed first, since the second read reuses the same variable. On true the caller
  // owns the block.
  if (*size <= 0 || block.handle == 0) {
    if (block.handle != 0) MemFree(block);
    *size = ReadWholeFile(kFileName, block, kProgramFolderSlot, -1, "VYK_FLAGINI");
  }
  if (*size > 0 && block.handle != 0) return true;
  if (block.handle != 0) MemFree(block);
  return false;
}

}  // namespace

void ResetFlagIni() {
  FlagIniTableRecord& table = FlagIniTable;
  table.strings = {};
  table.capacity = table.used = table.entryCount = 0;
  table.entries = {};
  // A title of 0 would be a valid offset into the string memory, so zeroing is not enough here.
  for (int32_t& title : table.titles) title = -1;
}

bool CleanFlagIniText(const char* text, int size, std::string* out, int* line) {
  out->clear();
  *line = 1;
  const std::string_view in(text, static_cast<size_t>(std::max(size, 0)));
  size_t p = 0;
  auto skipToBreak = [&] {
    while (p < in.size() && in[p] != '\r' && in[p] != '\n') ++p;
  };
  while (p < in.size()) {
    const char c = in[p];
    const char next = p + 1 < in.size() ? in[p + 1] : '\0';
    // The byte after a lead byte is copied along unexamined, so it can neither open a comment nor
    // be dropped as a blank.
    if (IsLead(static_cast<unsigned char>(c))) {
      out->append(in.substr(p, next != '\0' ? 2 : 1));
      p += next != '\0' ? 2 : 1;
    } else if (c == ';' || (c == '/' && next == '/')) {
      // Stops in front of the line break, which the next round copies and counts. A ";" inside a
      // title or an entry's comment cuts that text short too.
      skipToBreak();
    } else if (c == '/' && next == '*') {
      const int opened = *line;
      const size_t close = in.find("*/", p + 2);
      if (close == std::string_view::npos) {
        *line = opened;
        out->clear();
        return false;
      }
      // The comment's line breaks are kept, so that the lines after it stay lines.
      for (size_t q = p; q < close; ++q) {
        if (in[q] == '\n') {
          out->push_back('\n');
          ++*line;
        }
      }
      p = close + 2;
    } else if (c == ' ' || c == '\t') {
      // Blanks go everywhere, even inside titles and comments: "A[ 1 ] : 0 : my flag" becomes
      // "A[1]:0:myflag". The parsers rely on this, as they skip no spaces.
      ++p;
    } else {
      if (c == '\n') ++*line;
      out->push_back(c);
      ++p;
    }
  }
  return true;
}

// Both passes accept the same lines, so the count of the first is the number of rows the second
// fills. Without store nothing in the table changes. Lines that are neither title nor entry are
// passed over.
int ParseFlagIniLines(const std::string& text, bool store) {
  FlagIniTableRecord& table = FlagIniTable;
  int count = 0;
  size_t p = 0;
  while (p < text.size()) {
    const size_t length = FlagIniLineLength(text, p);
    const std::string_view line(text.data() + p, length);
    ParsedEntry entry;
    int window = 0;
    std::string_view title;
    if (ParseTitleLine(line, &window, &title)) {
      // An empty title keeps the default one. When a window is titled twice the later line wins,
      // and the earlier text merely stays unused in the string memory.
      if (store && !title.empty()) table.titles[window] = FlagIniAppendString(title);
    } else if (ParseEntryLine(line, &entry)) {
      // Rows past the allocated count are still counted but not written. Two lines naming the same
      // variable each get their own row.
      if (store && count < table.entryCount) {
        FlagIniEntry& stored = table.Entries()[count];
        stored = {};
        stored.bank = entry.bank;
        stored.index = entry.index;
        stored.window = entry.window;
        stored.comment = entry.comment.empty() ? -1 : FlagIniAppendString(entry.comment);
      }
      ++count;
    }
    p += length;
    // Takes "\r\n", a lone "\r" or a lone "\n" as one break.
    if (p < text.size() && text[p] == '\r') ++p;
    if (p < text.size() && text[p] == '\n') ++p;
  }
  return count;
}

int LoadFlagIni() {
  // FreeFlagIni needs this value later to release the blocks under the same tracking state.
  loadTracking = MemTracking;
  // Comes before the file is touched, so that each early return below still leaves every window
  // with a title, as far as memory allows.
  SetDefaultTitles();
  MemBlock file;
  int size = 0;
  if (!ReadFlagIniText(file, &size)) return 0;
  std::string text;
  int line = 0;
  const bool closed = CleanFlagIniText(file.As<const char>(), size, &text, &line);
  // The cleaned text is a copy of its own, so the file's block can go before the parsing starts.
  MemFree(file);
  if (!closed) {
    char warning[256];
    FormatString(warning, kUnclosedComment, line);
    DebugMsgReport(warning, kFileName, kDebugMsgWarning, kDebugMsgNoCategory);
    return 0;
  }
  const int count = ParseFlagIniLines(text, false);
  if (count <= 0) return 0;
  FlagIniTableRecord& table = FlagIniTable;
  MemAlloc(table.entries, count * static_cast<int>(sizeof(FlagIniEntry)), "VYK_FLAG_INI");
  if (table.entries.handle == 0) return 0;
  table.entryCount = count;
  // Gives each row an empty valueText and no comment before the storing pass, whatever the new
  // memory held.
  for (int i = 0; i < count; ++i) table.Entries()[i] = {0, 0, 0, 0, 0, {}, -1};
  ParseFlagIniLines(text, true);
  return 0;
}

void FreeFlagIni() {
  FlagIniTableRecord& table = FlagIniTable;
  for (int i = 0; i < table.entryCount; ++i) {
    // These strings are freed under the current tracking state, before it is switched for the two
    // blocks taken while loading.
    if (table.Entries()[i].valueText.handle != 0) MemFree(table.Entries()[i].valueText);
  }
  // The file is read before the memory manager tracks blocks: its blocks go back the way they
  // were taken, or the manager would not know them.
  const int tracking = MemTracking;
  MemTracking = loadTracking;
  if (table.entries.handle != 0) MemFree(table.entries);
  if (table.strings.handle != 0) MemFree(table.strings);
  MemTracking = tracking;
  ResetFlagIni();
}

void ForgetFlagWindowValues(int window) {
  FlagIniTableRecord& table = FlagIniTable;
  for (int i = 0; i < table.entryCount; ++i) {
    FlagIniEntry& entry = table.Entries()[i];
    if (entry.window != window) continue;
    if (entry.valueText.handle != 0) MemFree(entry.valueText);
    // lastValue keeps its old number; the dirty mark is what gets the row written again.
    entry.dirty = 1;
  }
}

void MarkFlagIniAllocBanksDirty() {
  FlagIniTableRecord& table = FlagIniTable;
  for (int i = 0; i < table.entryCount; ++i) {
    FlagIniEntry& entry = table.Entries()[i];
    // The remainder drops the view, so "H[", "Hb[" and "H8b[" entries all match. The range test
    // keeps out the negative ids of the name banks.
    const int letter = entry.bank % kVarBankLetterCount;
    if (entry.bank >= 0 && entry.bank < kVarBankIdCount && letter >= kVarBankH &&
        letter <= kVarBankJ) {
      entry.dirty = 1;
    }
  }
}

const char* FlagWindowTitle(int window) {
  if (window < 0 || window >= kFlagWindowCount) return nullptr;
  return TextAt(FlagIniTable.titles[window]);
}

const char* FlagIniComment(const FlagIniEntry& entry) { return TextAt(entry.comment); }

// Writes "A[0012]" or "A2b[00012]" for a variable, and the padded index with the bracketed name
// for a name bank. K, L and other letters without a bank give 0, as do views of M and S. The index
// of a variable is not checked against its bank.
int FormatFlagName(int bank, int index, char* out) {
  if (bank == kFlagBankGlobalName || bank == kFlagBankLocalName) {
    if (index < 0 || index >= kNameLetters + kNameLetters * kNameLetters) return 0;
    const char mark[3] = {
        static_cast<char>(bank == kFlagBankGlobalName ? kGlobalMark[0] : kLocalMark[0]),
        static_cast<char>(bank == kFlagBankGlobalName ? kGlobalMark[1] : kLocalMark[1]), '\0'};
    auto letter = [](int n) {
      return std::string{static_cast<char>(kWideLead), static_cast<char>(kWideCapitalA + n)};
    };
    // "%03d：【" mark letters " 】"
    std::string label = "%03d\x81\x46\x81\x79";
    // The label is used as a format string. This works because the full-width marks and letters
    // contain no plain "%" byte, which leaves "%03d" as its one conversion.
    label += mark;
    if (index < kNameLetters) {
      label += letter(index);
    } else {
      // Index 27 gives (27 - 26) / 26 = 0 and (27 - 26) % 26 = 1, the letters "ＡＢ".
      label += letter((index - kNameLetters) / kNameLetters);
      label += letter((index - kNameLetters) % kNameLetters);
    }
    label += " \x81\x7a";
    FormatString(out, kFlagNameSize, label.c_str(), index);
    return 1;
  }
  if (bank < 0 || bank >= kVarBankIdCount) return 0;
  const int letter = bank % kVarBankLetterCount;
  const int view = bank / kVarBankLetterCount;
  const bool allocatable = letter >= kVarBankH && letter <= kVarBankJ;
  const bool strings = letter == kVarBankM || letter == kVarBankS;
  if (!(letter <= kVarBankJ || letter == kVarBankZ || strings) || (strings && view != 0)) return 0;
  static constexpr const char* kViews[] = {"", "b", "2b", "4b", "8b"};
  static constexpr int kDigits[] = {4, 5, 5, 5, 4};
  const int digits = kDigits[view] + (allocatable ? 3 : 0);
  const std::string format =
      std::string("%c") + kViews[view] + "[%0" + std::to_string(digits) + "d]";
  FormatString(out, kFlagNameSize, format.c_str(), 'A' + letter, index);
  return 1;
}

}  // namespace sf
