/*
 * Fills two debugger list windows with the CG table, one row per entry, and keeps each row's seen
 * mark current. Opening writes the names, codes and flag numbers and allocates one state byte per
 * row. A refresh compares the words of bank Z that the rows use with their last copy, and looks at
 * the rows themselves only after a difference or on demand. Both windows share this path and
 * differ in how a row leads to its flag number. Without the state block from opening, a refresh
 * does nothing.
 */
#include "debugger/pictures/cg_table_windows.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/format.h"
#include "base/memory.h"
#include "config/gameexe_config.h"
#include "debugger/host/list_windows.h"
#include "interpreter/vars/global_vars.h"
#include "interpreter/vars/int_var_banks.h"
#include "scene_effects/backgrounds/cg_table.h"

namespace sf {

namespace {

constexpr int kSlotTable = 29;
constexpr int kSlotGroups = 51;
constexpr int kLookColumn = 2;
// No LookState has this value, so the first refresh after opening finds each row different and
// writes its cell.
constexpr std::uint8_t kNothingShown = 255;

// The values index kLookTexts, so both must keep the same order.
enum LookState : std::uint8_t { kNotSeen = 0, kSeen = 1, kNoFlag = 2 };
constexpr const char* kLookTexts[] = {"\x81\x7e", "x", "\x81\x7c"};  // ×, x, －

constexpr const char* kTableTitles[2][9] = {
    {"Ind", "Name", "Look", "Z[xxxx]", "C0", "C1", "C2", "C3", "C4"},
    {"Ind", "Name", "Look", "Zb[xxxxx]", "C0", "C1", "C2", "C3", "C4"},
};
constexpr int kTableWidths[9] = {30, 100, 40, 60, 30, 30, 30, 30, 30};
constexpr const char* kGroupTitles[2][14] = {
    {"Ind (ListNo)", "Name", "Look", "G0", "G1", "G2", "G3", "G4", "Z[xxxx]", "C0", "C1", "C2",
     "C3", "C4"},
    {"Ind (ListNo)", "Name", "Look", "G0", "G1", "G2", "G3", "G4", "Zb[xxxxx]", "C0", "C1", "C2",
     "C3", "C4"},
};
constexpr int kGroupWidths[14] = {75, 100, 40, 30, 30, 30, 30, 30, 60, 30, 30, 30, 30, 30};

// One shown-state byte per row, while the window is open, and the flag bank Z as the rows last
// read it: a row's state follows from its flag alone, so an unchanged bank changes no row.
struct ShownStates {
  MemBlock block;
  int count = 0;
  // False from allocation to the first refresh, which then works out the word span and skips the
  // comparison with flags not yet copied.
  bool flagsRead = false;
  int firstWord = 0, endWord = 0;  // the words of Z that the rows' flags lie in
  // Indexed like the bank itself; only the words from firstWord up to, but not including, endWord
  // are kept current.
  std::int32_t flags[kIntBankSize] = {};
};
ShownStates tableShown;
ShownStates groupShown;

ShownStates& ShownOf(int slot) { return slot == kSlotGroups ? groupShown : tableShown; }

bool BitFlags() { return Gameexe.program.cgTableMod != 0; }

void FormatFlagNo(char (&out)[32], std::int32_t flagNo) {
  FormatString(out, BitFlags() ? "Zb[%05d]" : "Z[%04d]", flagNo);
}

void WriteNumber(int slot, int row, int column, std::int32_t value) {
  char text[32];
  FormatString(text, "%03d", value);
  SetDebugListCell(slot, row, column, text);
}

// Rows for the states: the block and its bytes (nothing shown yet).
bool AllocShown(int slot, int count, const char* tag) {
  ShownStates& shown = ShownOf(slot);
  // A block left from an earlier opening goes first; count stays 0 until the new bytes are set.
  if (shown.block.handle != 0) MemFree(shown.block);
  shown.count = 0;
  shown.flagsRead = false;
  MemAlloc(shown.block, count, tag);
  if (shown.block.handle == 0) return false;
  std::memset(shown.block.data, kNothingShown, static_cast<std::size_t>(count));
  shown.count = count;
  return true;
}

int FlagBank() { return BitFlags() ? kVarBank1BitView + kVarBankZ : kVarBankZ; }

// A flag number is checked against the bank before it is read: a table entry's number comes from
// a file, and a bad reference would be reported at every frame.
LookState LookOf(std::int32_t flagNo) {
  if (flagNo == -1) return kNoFlag;
  const int bank = FlagBank();
  std::int32_t value = 0;
  if (IsVarRefValid(bank, flagNo) == 0 || ReadIntVar(LiveLocalVars(), flagNo, bank, &value) == 0) {
    return kNoFlag;
  }
  return value != 0 ? kSeen : kNotSeen;
}

// The span of Z's words that the rows' valid flags lie in.
void FindFlagWords(ShownStates& shown, int rows, std::int32_t (*flagOfRow)(int row)) {
  // These starting values serve the case that no row has a valid flag: end stays 0 and the min
  // below makes the span 0 to 0, which is empty.
  int first = kIntBankSize, end = 0;
  for (int row = 0; row < rows; ++row) {
    const std::int32_t flagNo = flagOfRow(row);
    if (flagNo == -1 || IsVarRefValid(FlagBank(), flagNo) == 0) continue;
    // The bit view packs 32 flags into a word: flags 40 and 100 lie in words 1 and 3, which gives
    // the span 1 to 4.
    const int word = BitFlags() ? flagNo >> 5 : flagNo;
    first = std::min(first, word);
    end = std::max(end, word + 1);
  }
  shown.firstWord = std::min(first, end);
  shown.endWord = end;
}

void RefreshLook(int slot, int full, std::int32_t (*flagOfRow)(int row)) {
  ShownStates& shown = ShownOf(slot);
  if (DebugWindowTable[slot] == 0 || shown.block.handle == 0) return;
  if (CgTableCount() <= 0) return;
  const int rows = std::min(shown.count, CgTableCount());
  if (!shown.flagsRead) FindFlagWords(shown, rows, flagOfRow);
  const std::int32_t* words = LiveGlobalVars.bankZ + shown.firstWord;
  std::int32_t* seen = shown.flags + shown.firstWord;
  const std::size_t bytes = sizeof(std::int32_t) * (shown.endWord - shown.firstWord);
  // An empty span compares zero bytes and so counts as unchanged. A full value of 1 gets past both
  // this test and the one for each row.
  if (full != 1 && shown.flagsRead && std::memcmp(seen, words, bytes) == 0) return;
  std::memcpy(seen, words, bytes);
  shown.flagsRead = true;
  auto* states = static_cast<std::uint8_t*>(shown.block.data);
  for (int row = 0; row < rows; ++row) {
    const LookState look = LookOf(flagOfRow(row));
    if (full != 1 && states[row] == look) continue;
    states[row] = look;
    SetDebugListCell(slot, row, kLookColumn, kLookTexts[look]);
  }
}

std::int32_t FlagOfEntry(int row) { return CgTableEntryAt(row)->flagNo; }
// Reads the sort list without a test, so the caller must know that it exists. An index with no
// entry counts as having no flag.
std::int32_t FlagOfSorted(int row) {
  const CgTableEntry* entry = CgTableEntryAt(CgTableSortList()[row].index);
  return entry != nullptr ? entry->flagNo : -1;
}

}  // namespace

void InitCgTableInfo(int slot) {
  const int count = CgTableCount();
  OpenDebugListWindow(slot, 9, kTableTitles[BitFlags() ? 1 : 0], kTableWidths, count, "%03d");
  // If the block cannot be had, the window stays open with these cells unfilled. The Look column
  // is left to the first refresh.
  if (count > 0 && AllocShown(slot, count, "CGTableUpdataFlag")) {
    char text[32];
    for (int row = 0; row < count; ++row) {
      const CgTableEntry& entry = *CgTableEntryAt(row);
      SetDebugListCell(slot, row, 1, entry.name);
      FormatFlagNo(text, entry.flagNo);
      SetDebugListCell(slot, row, 3, text);
      for (int level = 0; level < kCgCodeLevels; ++level) {
        WriteNumber(slot, row, 4 + level, entry.code[level]);
      }
    }
  }
  RestoreDebugListPosition(slot);
}

void InitCgTableGroupInfo(int slot) {
  const CgTableSortRecord* sorted = CgTableSortList();
  // Without a sort list the window still opens, with no rows.
  const int count = sorted != nullptr ? CgTableCount() : 0;
  std::vector<std::string> labels(static_cast<std::size_t>(count));
  char text[32];
  for (int row = 0; row < count; ++row) {
    // Row 3, when it shows table entry 17, is labelled 003 (017).
    FormatString(text, "%03d (%03d)", row, sorted[row].index);
    labels[static_cast<std::size_t>(row)] = text;
  }
  OpenDebugListWindowRows(slot, 14, kGroupTitles[BitFlags() ? 1 : 0], kGroupWidths, labels);
  if (count > 0 && AllocShown(slot, count, "CGTableGroupeUpdataFlag")) {
    for (int row = 0; row < count; ++row) {
      const CgTableSortRecord& record = sorted[row];
      const CgTableEntry* entry = CgTableEntryAt(record.index);
      if (entry == nullptr) continue;
      SetDebugListCell(slot, row, 1, entry->name);
      for (int level = 0; level < kCgCodeLevels; ++level) {
        // The group codes start at column 3 and the entry's own codes at column 9; column 8
        // between them takes the flag number.
        WriteNumber(slot, row, 3 + level, record.group[level]);
        WriteNumber(slot, row, 9 + level, entry->code[level]);
      }
      FormatFlagNo(text, entry->flagNo);
      SetDebugListCell(slot, row, 8, text);
    }
  }
  RestoreDebugListPosition(slot);
}

void RefreshCgTableInfo(int full) { RefreshLook(kSlotTable, full, FlagOfEntry); }

void RefreshCgTableGroupInfo(int full) {
  if (CgTableSortList() == nullptr) return;
  RefreshLook(kSlotGroups, full, FlagOfSorted);
}

void CloseCgTableWindow(int slot) {
  ShownStates& shown = ShownOf(slot);
  if (shown.block.handle != 0) MemFree(shown.block);
  shown.count = 0;
  shown.flagsRead = false;
}

}  // namespace sf
