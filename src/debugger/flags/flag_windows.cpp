/*
 * Opens the flag windows and keeps their value columns current. Opening a window collects its
 * entries from the flag table into rows; refreshing walks the same table and compares each live
 * variable with what its entry last showed, writing the cell only on a difference or when the
 * entry is marked dirty. Rows carry no key: the nth entry of a window is row n in both walks, so
 * the table's order must not change while a window is open.
 */
#include "debugger/flags/flag_windows.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/format.h"
#include "base/memory.h"
#include "base/str_block.h"
#include "debugger/flags/flag_ini.h"
#include "debugger/host/list_windows.h"
#include "interpreter/vars/global_vars.h"
#include "interpreter/vars/int_var_banks.h"
#include "interpreter/vars/str_var_banks.h"

namespace sf {

namespace {

constexpr int kFirstLowSlot = 1;
constexpr int kFirstHighSlot = 33;
constexpr int kLowWindows = 10;
constexpr int kValueColumn = 1;
constexpr int kCommentColumn = 2;
// What an entry last showed after "?".
constexpr int32_t kUnknownShown = -99999;

constexpr const char* kColumnTitles[] = {"Flag", "Status", "Comment"};
constexpr int kColumnWidths[] = {68, 100, 200};

bool IsAllocatableBank(int bank) {
  const int letter = bank % kVarBankLetterCount;
  return letter >= kVarBankH && letter <= kVarBankJ;
}

// Takes any bank other than M for S, so it suits only entries of these two. An index out of range
// or a slot without a block gives null, which is shown as empty text.
const char* LiveString(const FlagIniEntry& entry) {
  const MemBlock* bank = entry.bank == kVarBankM ? MStrVars : SStrVars;
  if (entry.index < 0 || entry.index >= kStrBankSize) return nullptr;
  return bank[entry.index].handle != 0 ? bank[entry.index].As<const char>() : nullptr;
}

// A name variable's text, read within its cell.
std::string LiveName(const FlagIniEntry& entry) {
  if (entry.index < 0 || entry.index >= kNameVarCount) return {};
  const char* cell = entry.bank == kFlagBankGlobalName ? LiveGlobalVars.names[entry.index]
                                                       : LiveLocalVars().names[entry.index];
  return std::string(cell, strnlen(cell, kNameVarCellSize));
}

// A string entry: the row is written when the entry is dirty or the text differs from the copy
// last shown; the copy follows the live text.
void RefreshText(int slot, int row, FlagIniEntry& entry, const char* live, const char* tag) {
  // Null and "" both count as empty, so a change from one to the other rewrites nothing. The
  // comparison below runs only when both texts are non-empty, hence never on null.
  const bool liveEmpty = live == nullptr || live[0] == '\0';
  const char* shown = entry.valueText.handle != 0 ? entry.valueText.As<const char>() : nullptr;
  const bool shownEmpty = shown == nullptr || shown[0] == '\0';
  if (entry.dirty == 0 && liveEmpty == shownEmpty && (liveEmpty || std::strcmp(live, shown) == 0)) {
    return;
  }
  entry.dirty = 0;
  // The old copy goes before the new one is made, so live must not point into valueText.
  if (entry.valueText.handle != 0) MemFree(entry.valueText);
  if (!liveEmpty) StrDupToBlock(entry.valueText, live, tag);
  SetDebugListCell(slot, row, kValueColumn, liveEmpty ? "" : live);
}

void RefreshInteger(int slot, int row, FlagIniEntry& entry) {
  if (IsAllocatableBank(entry.bank) && IsVarRefValid(entry.bank, entry.index) == 0) {
    if (entry.dirty == 0) return;
    entry.dirty = 0;
    // Once the element becomes readable, its first value, say 0, differs from this marker and
    // replaces the "?".
    entry.lastValue = kUnknownShown;
    SetDebugListCell(slot, row, kValueColumn, "?");
    return;
  }
  int32_t value = 0;
  ReadIntVar(LiveLocalVars(), entry.index, entry.bank, &value);
  // lastValue counts only while the entry is not dirty; a dirty entry is written even when the
  // numbers agree.
  if (entry.dirty == 0 && value == entry.lastValue) return;
  entry.dirty = 0;
  entry.lastValue = value;
  char text[16];
  FormatString(text, "%$d", value);
  SetDebugListCell(slot, row, kValueColumn, text);
}

// Picks the comparison by bank. An entry of an unknown bank leaves its cell untouched but still
// takes up its row.
void RefreshEntry(int slot, int row, FlagIniEntry& entry) {
  switch (entry.bank) {
    case kVarBankM:
      RefreshText(slot, row, entry, LiveString(entry), "FDSTR_M");
      return;
    case kVarBankS:
      RefreshText(slot, row, entry, LiveString(entry), "FDSTR_S");
      return;
    case kFlagBankGlobalName:
    case kFlagBankLocalName: {
      // A copy that lives through the call; RefreshText duplicates what it keeps.
      const std::string name = LiveName(entry);
      RefreshText(slot, row, entry, name.c_str(),
                  entry.bank == kFlagBankGlobalName ? "FDSTR_NAME" : "FDSTR_LNAME");
      return;
    }
    default:
      if (entry.bank >= 0 && entry.bank < kVarBankIdCount) RefreshInteger(slot, row, entry);
      return;
  }
}

}  // namespace

// Window 12 goes to slot 12 - 10 + 33 = 35, and FlagWindowOfSlot turns 35 back into 12.
int FlagWindowSlot(int window) {
  if (window < 0 || window >= kFlagWindowCount) return -1;
  return window < kLowWindows ? window + kFirstLowSlot : window - kLowWindows + kFirstHighSlot;
}

int FlagWindowOfSlot(int slot) {
  if (slot >= kFirstLowSlot && slot < kFirstLowSlot + kLowWindows) return slot - kFirstLowSlot;
  if (slot >= kFirstHighSlot && slot < kFirstHighSlot + kFlagWindowCount - kLowWindows) {
    return slot - kFirstHighSlot + kLowWindows;
  }
  return -1;
}

// Labels are gathered first because they create the rows on opening; comments can be set only once
// those rows exist.
void InitFlagWindow(int slot, int window) {
  const char* title = FlagWindowTitle(window);
  std::vector<std::string> labels;
  std::vector<const char*> comments;
  const FlagIniTableRecord& table = FlagIniTable;
  for (int i = 0; i < table.entryCount; ++i) {
    const FlagIniEntry& entry = table.Entries()[i];
    if (entry.window != window) continue;
    char label[kFlagNameSize] = "";
    FormatFlagName(entry.bank, entry.index, label);
    labels.emplace_back(label);
    comments.push_back(FlagIniComment(entry));
  }
  OpenDebugListWindowTitled(slot, title != nullptr ? title : "", 3, kColumnTitles, kColumnWidths,
                            labels);
  for (int row = 0; row < static_cast<int>(comments.size()); ++row) {
    if (comments[row] != nullptr) SetDebugListCell(slot, row, kCommentColumn, comments[row]);
  }
  // The new rows have no values yet. Forgetting the old ones makes the next refresh write them
  // all.
  ForgetFlagWindowValues(window);
  RestoreDebugListPosition(slot);
}

void RefreshFlagWindow(int window) {
  const int slot = FlagWindowSlot(window);
  // The slot is checked before it indexes the table; a closed window costs nothing more.
  if (slot < 0 || DebugWindowTable[slot] == 0) return;
  FlagIniTableRecord& table = FlagIniTable;
  int row = 0;
  for (int i = 0; i < table.entryCount; ++i) {
    FlagIniEntry& entry = table.Entries()[i];
    if (entry.window != window) continue;
    // The row advances for each entry of the window, whether or not its cell is rewritten.
    RefreshEntry(slot, row++, entry);
  }
}

void RefreshAllFlagWindows(int full) {
  for (int window = 0; window < kFlagWindowCount; ++window) {
    if (DebugWindowTable[FlagWindowSlot(window)] == 0) continue;
    if (full == 1) ForgetFlagWindowValues(window);
    RefreshFlagWindow(window);
  }
}

// Only the opening is handled here; other messages go to the handler shared by the debug windows.
int FlagWindowProc(int slot, const DebugWindowEvent& event) {
  if (event.message != DebugWindowMsg::kInitDialog) return DebugWindowMessage(slot, event);
  InitFlagWindow(slot, FlagWindowOfSlot(slot));
  return 0;
}

}  // namespace sf
