#include "sysmenu/name_entry_dialog.h"

#include "base/sjis_string.h"

namespace sf {

namespace {

constexpr int kNameEntryTextSize = 33;

struct NameEntryRow {
  char label[kNameEntryTextSize];
  char name[kNameEntryTextSize];
  char edited[kNameEntryTextSize];
  char initial[kNameEntryTextSize];
};
NameEntryRow rows[kNameEntryRows];

bool IsRow(int row) { return row >= 0 && row < kNameEntryRows; }

}  // namespace

void NameEntryDlgSetEntry(int row, const char* name, const char* label, const char* initial) {
  if (!IsRow(row)) return;
  NameEntryRow& r = rows[row];
  StrCopyBounded(label, r.label, kNameEntryTextSize);
  StrCopyBounded(name, r.name, kNameEntryTextSize);
  StrCopyBounded(name, r.edited, kNameEntryTextSize);
  StrCopyBounded(initial, r.initial, kNameEntryTextSize);
}

void NameEntryDlgShow(int, int) {}  // Stand-in: the name-entry dialog

const char* NameEntryDlgGetResult(int row) { return IsRow(row) ? rows[row].edited : ""; }

}  // namespace sf
