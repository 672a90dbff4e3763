/*
 * Runs a modal dialog in which up to 16 names are edited at once, with a static table of rows
 * behind it. Callers fill the table row by row, then show the dialog, then read the results back
 * from the same table. The dialog is built afresh from the table at each showing, and its two
 * reset buttons change the text in the dialog alone. The edited texts go into the table after OK.
 */
#include "sysmenu/name_entry_dialog.h"

#include <algorithm>
#include <string>

#include "base/format.h"
#include "base/modal_box.h"
#include "base/sjis_string.h"
#include "platform/text_fields.h"
#include "platform/ui.h"
#include "sysmenu/settings_dialog.h"

namespace sf {

namespace {

using platform::DialogControl;
using platform::DialogControlKind;
using platform::DialogEvent;
using platform::DialogEventKind;
using platform::DialogSpec;

constexpr int kNameEntryTextSize = 33;

// Texts of one row, 32 bytes and a terminator each. name and initial are what the two reset
// buttons put back, so the dialog leaves them alone; edited is the result.
struct NameEntryRow {
  char label[kNameEntryTextSize];
  char name[kNameEntryTextSize];
  char edited[kNameEntryTextSize];
  char initial[kNameEntryTextSize];
};
NameEntryRow rows[kNameEntryRows];

// The first control of each row's column: row 0 has it, rows 1..8 follow 7 ids on, rows 9..15
// directly after it.
constexpr int kLabelId = 20475;
constexpr int kCurrentNameId = 20028;
constexpr int kEditId = 20001;
constexpr int kArrowId = 20541;
constexpr int kBeforeEditingId = 20505;
constexpr int kNoteId = 20282;
constexpr int kBeforeHeadingId = 20027;
constexpr int kAfterHeadingId = 20000;
// The widest column, in full-width characters.
constexpr int kFullColumnChars = 12;

// 名前設定, →, 編集前に戻す, 変更前, 変更後, ※全角で最大%!d文字まで入力できます。
constexpr char kNameEntryCaption[] = "\x96\xBC\x91O\x90\xDD\x92\xE8";
constexpr char kArrowText[] = "\x81\xA8";
constexpr char kBeforeEditingCaption[] = "\x95\xD2\x8FW\x91O\x82\xC9\x96\xDF\x82\xB7";
constexpr char kBeforeHeading[] = "\x95\xCF\x8DX\x91O";
constexpr char kAfterHeading[] = "\x95\xCF\x8DX\x8C\xE3";
constexpr char kLengthNote[] =
    "\x81\xA6\x91S\x8Ap\x82\xC5\x8D\xC5\x91\xE5%!d\x95\xB6\x8E\x9A\x82\xDC\x82\xC5\x93\xFC\x97\xCD"
    "\x82\xC5\x82\xAB\x82\xDC\x82\xB7\x81\x42";
constexpr char kOkCaption[] = "OK";

bool IsRow(int row) { return row >= 0 && row < kNameEntryRows; }

// Gives each row its own id in a column. For the edit column, where first is 20001, row 1 gets
// 20009, row 8 gets 20016, row 9 gets 20002 and row 15 gets 20008, so 20001..20016 are each used
// once.
int RowId(int first, int row) {
  if (row == 0) return first;
  return row <= 8 ? first + 7 + row : first + row - 8;
}

// A column for text of widest full-width characters: one more, at least 2, at most the full 12.
int ColumnChars(int widest) {
  // 11 gives 12, and anything above stays at 12; 0 gives 2, which keeps a column even when no row
  // has a label.
  if (widest >= kFullColumnChars) return kFullColumnChars;
  return widest <= 0 ? 2 : widest + 1;
}

DialogControl Column(int id, DialogControlKind kind, const std::string& text, int chars,
                     bool sameLine) {
  DialogControl control = SettingsControl(id, kind, text.c_str(), sameLine);
  control.widthChars = chars;
  return control;
}

DialogSpec BuildDialog(int count, int maxChars) {
  int widestLabel = 0;
  for (int row = 0; row < count; ++row) {
    // A label takes (bytes + 1) / 2 full-width characters.
    widestLabel = std::max(widestLabel, GetStrSize(rows[row].label) / 2);
  }
  const int labelChars = ColumnChars(widestLabel);
  const int nameChars = ColumnChars(maxChars);
  DialogSpec dialog = SettingsDialog(0);
  dialog.captionSjis = kNameEntryCaption;
  // Blank controls stand above the label and arrow columns, so the headings fall over the current
  // and the edited names.
  dialog.controls.push_back(Column(0, DialogControlKind::kStatic, "", labelChars, false));
  dialog.controls.push_back(
      Column(kBeforeHeadingId, DialogControlKind::kStatic, kBeforeHeading, nameChars, true));
  dialog.controls.push_back(Column(0, DialogControlKind::kStatic, "", 1, true));
  dialog.controls.push_back(
      Column(kAfterHeadingId, DialogControlKind::kStatic, kAfterHeading, nameChars, true));
  // All 16 rows are built and those from count on are hidden, because FillEdits and the copy after
  // OK look up every row's edit field.
  for (int row = 0; row < kNameEntryRows; ++row) {
    const NameEntryRow& r = rows[row];
    // One byte more than a table text, for the space put before the name.
    char current[kNameEntryTextSize + 1];
    FormatString(current, sizeof current, " %s", r.name);
    DialogControl columns[] = {
        Column(RowId(kLabelId, row), DialogControlKind::kStatic, r.label, labelChars, false),
        Column(RowId(kCurrentNameId, row), DialogControlKind::kStatic, current, nameChars, true),
        Column(RowId(kArrowId, row), DialogControlKind::kStatic, kArrowText, 1, true),
        Column(RowId(kEditId, row), DialogControlKind::kEdit, r.edited, nameChars, true)};
    columns[3].limit = kNameEntryTextSize - 1;
    for (DialogControl& control : columns) {
      control.visible = row < count;
      dialog.controls.push_back(std::move(control));
    }
  }
  char note[128];
  FormatString(note, sizeof note, kLengthNote, maxChars);
  dialog.controls.push_back(SettingsControl(kNoteId, DialogControlKind::kStatic, note));
  dialog.controls.push_back(SettingsControl(kSettingsDefaultsId, DialogControlKind::kPushButton,
                                            kSettingsDefaultsCaption));
  dialog.controls.push_back(SettingsControl(kBeforeEditingId, DialogControlKind::kPushButton,
                                            kBeforeEditingCaption, true));
  dialog.controls.push_back(
      SettingsControl(kSettingsOkId, DialogControlKind::kPushButton, kOkCaption, true));
  return dialog;
}

// Every edit field (all 16 rows) takes the text of its row that pick gives.
template <typename Pick>
void FillEdits(DialogSpec& dialog, Pick pick) {
  for (int row = 0; row < kNameEntryRows; ++row) {
    SettingsFind(dialog, RowId(kEditId, row)).textSjis = pick(rows[row]);
  }
}

void OnEvent(DialogSpec& dialog, const DialogEvent& event) {
  if (event.kind != DialogEventKind::kPressed) return;
  if (event.id == kSettingsDefaultsId) {
    // The pointer returned is into the table, as r is a reference, so it outlives the lambda.
    FillEdits(dialog, [](const NameEntryRow& r) { return r.initial; });
  } else if (event.id == kBeforeEditingId) {
    FillEdits(dialog, [](const NameEntryRow& r) { return r.name; });
  }
}

}  // namespace

void NameEntryDlgSetEntry(int row, const char* name, const char* label, const char* initial) {
  if (!IsRow(row)) return;
  NameEntryRow& r = rows[row];
  // StrCopyBounded takes the source first and the destination second; StrCopy further down takes
  // them the other way round.
  StrCopyBounded(label, r.label, kNameEntryTextSize);
  StrCopyBounded(name, r.name, kNameEntryTextSize);
  // edited starts as the current name, so that name is the result if the dialog is not shown or
  // ends without OK.
  StrCopyBounded(name, r.edited, kNameEntryTextSize);
  StrCopyBounded(initial, r.initial, kNameEntryTextSize);
}

void NameEntryDlgShow(int count, int maxChars) {
  count = std::clamp(count, 0, kNameEntryRows);
  platform::SetInputMethodOpen(true);
  DialogSpec dialog = BuildDialog(count, maxChars);
  if (ModalBoxFrame.begin != nullptr) ModalBoxFrame.begin();
  // Only OK ends it: the dialog is not closable and has no cancel.
  const bool ok = RunSettingsDialog(dialog, OnEvent);
  if (ModalBoxFrame.end != nullptr) ModalBoxFrame.end();
  platform::SetInputMethodOpen(false);
  // The frame's end and the closing of the input method come before this return, so they happen
  // whichever way the dialog ended.
  if (!ok) return;
  for (int row = 0; row < kNameEntryRows; ++row) {
    StrCopy(rows[row].edited, SettingsFind(dialog, RowId(kEditId, row)).textSjis.c_str(),
            kNameEntryTextSize);
  }
}

// The pointer is into the table, so a later NameEntryDlgSetEntry or an accepted dialog changes the
// text behind it.
const char* NameEntryDlgGetResult(int row) { return IsRow(row) ? rows[row].edited : ""; }

}  // namespace sf
