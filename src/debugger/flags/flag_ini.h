// The developer's flag names file "flag.ini", read once at start-up in debug mode: names and
// comments of single variables, each given to one of the twenty flag windows, and the windows'
// titles; and the label of a variable as the flag windows and the flag status dialog show it.
#pragma once

#include <cstdint>
#include <string>

#include "base/memory.h"

namespace sf {

constexpr int kFlagWindowCount = 20;
// The banks of the name entries.
constexpr int kFlagBankGlobalName = -99;
constexpr int kFlagBankLocalName = -98;

// One named variable. The flag windows keep their display state in it.
struct FlagIniEntry {
  int32_t dirty;  // 1: the flag windows write the row again
  int32_t bank;   // a VarBankId, or one of the name banks
  int32_t index;
  int32_t window;      // not checked: a window above 19 only names the variable
  int32_t lastValue;   // the integer last shown, -99999 after "?"
  MemBlock valueText;  // the string last shown
  int32_t comment;     // offset in the string memory, -1 none
};

// Texts live in one string memory and are named by their offsets.
struct FlagIniTableRecord {
  MemBlock strings;  // tag "VYK_FLAG_INI_STR_MEMORY"
  int32_t capacity;
  int32_t used;
  int32_t entryCount;
  MemBlock entries;  // entryCount FlagIniEntry records in file order; tag "VYK_FLAG_INI"
  int32_t titles[kFlagWindowCount];  // offsets, -1 none

  FlagIniEntry* Entries() const { return entries.As<FlagIniEntry>(); }
};
extern FlagIniTableRecord FlagIniTable;

// Empties the table without freeing (start-up, every mode).
void ResetFlagIni();
// Debug mode: the default titles, then "flag.ini" from the debug-log base folder or else the
// program folder. An unclosed "/*" makes the file count as absent (a warning in the log names
// its line). Returns 0.
int LoadFlagIni();
// Frees every block and empties the table (shutdown).
void FreeFlagIni();
// Every entry of the window forgets what was shown and is written again.
void ForgetFlagWindowValues(int window);
// The entries of H, I and J (and their views) are written again: their banks changed size.
void MarkFlagIniAllocBanksDirty();
// The title of flag window n (0 to 19), and an entry's comment; null without one.
const char* FlagWindowTitle(int window);
const char* FlagIniComment(const FlagIniEntry& entry);

// The label of a variable (out holds at least kFlagNameSize bytes); 0 and out untouched for a
// bank without a label or a name index of 702 or more.
constexpr int kFlagNameSize = 32;
int FormatFlagName(int bank, int index, char* out);

// The steps of the reading, for tests: the text cleaned of comments, spaces and tabs (false for
// an unclosed "/*", *line its line), and the count of accepted entry lines, stored when asked.
bool CleanFlagIniText(const char* text, int size, std::string* out, int* line);
int ParseFlagIniLines(const std::string& text, bool store);

}  // namespace sf
