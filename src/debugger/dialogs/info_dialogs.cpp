/*
 * Shows three read-only information dialogs: the G00 files currently referenced, the registered
 * names compared with the declared ones, and the BGM status. The first two fill their list once,
 * at kInitDialog, from global tables, so later changes to those tables do not appear while the
 * dialog is open. Each procedure then passes its event to one shared handler, which sets the
 * minimum size and ends the dialog on OK. The name dialog also needs a temporary table, built
 * before it opens and freed after it closes.
 */
#include <string>
#include <vector>

#include "base/format.h"
#include "base/memory.h"
#include "config/gameexe_config.h"
#include "debugger/dialogs/debug_dialogs.h"
#include "debugger/host/debug_host.h"
#include "graphics/g00_fs.h"
#include "interpreter/flow/scene_files.h"

namespace sf {

namespace {

using platform::DialogSpec;

constexpr int kOkId = 20303;
constexpr int kListId = 20274;
constexpr int kTotalId = 20493;

// " 総ファイル数 = %d"
constexpr char kTotalFormat[] =
    " \x91\x8d\x83t\x83@\x83"
    "C\x83\x8b\x90\x94 = %d";
// "──────────────────"
constexpr char kSeparatorRow[] =
    "\x84\x9f\x84\x9f\x84\x9f\x84\x9f\x84\x9f\x84\x9f\x84\x9f\x84\x9f\x84\x9f\x84\x9f\x84\x9f\x84"
    "\x9f\x84\x9f\x84\x9f\x84\x9f\x84\x9f\x84\x9f\x84\x9f";
// "■以下の【名前】は登録されています。"
constexpr char kRegisteredHeading[] =
    "\x81\xa1\x88\xc8\x89\xba\x82\xcc\x81y\x96\xbc\x91O\x81z\x82\xcd\x93o\x98^\x82\xb3\x82\xea\x82"
    "\xc4\x82\xa2\x82\xdc\x82\xb7\x81"
    "B";
// "■以下の【名前】は登録されていません。"
constexpr char kUnregisteredHeading[] =
    "\x81\xa1\x88\xc8\x89\xba\x82\xcc\x81y\x96\xbc\x91O\x81z\x82\xcd\x93o\x98^\x82\xb3\x82\xea\x82"
    "\xc4\x82\xa2\x82\xdc\x82\xb9\x82\xf1\x81"
    "B";
// "■以下の【名前】の登録はＯＲＧ中に見つかりません。"
constexpr char kUnusedHeading[] =
    "\x81\xa1\x88\xc8\x89\xba\x82\xcc\x81y\x96\xbc\x91O\x81z\x82\xcc\x93o\x98^"
    "\x82\xcd\x82n\x82q\x82"
    "f\x92\x86\x82\xc9\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x81"
    "B";

// Null when the template has no such list; the callers then skip the filling and still handle OK.
platform::ListViewData* List(DialogSpec& dialog) {
  platform::DialogControl* list = platform::FindDialogControl(dialog, kListId);
  return list != nullptr ? &list->listView : nullptr;
}

// Takes the rows by value so that a caller can move them in; the count is read from the list
// afterwards, since the argument is empty by then.
void SetRows(platform::ListViewData& list, std::vector<std::vector<std::string>> rows) {
  list.rows = std::move(rows);
  list.rowCount = static_cast<int>(list.rows.size());
  list.rowStates.assign(list.rows.size(), 0);
}

// The common steps of the three: OK ends the dialog, which keeps at least its opening size.
int InfoDialogMessage(DialogSpec& dialog, const DebugWindowEvent& event) {
  if (event.message == DebugWindowMsg::kInitDialog) {
    dialog.minWidth = dialog.rect.width;
    dialog.minHeight = dialog.rect.height;
  }
  if (event.message == DebugWindowMsg::kCommand && event.control == kOkId &&
      event.code == kBnClicked) {
    platform::EndDialog(dialog, platform::kIdOk);
  }
  return 0;
}

int G00ListDlgProc(DialogSpec& dialog, const DebugWindowEvent& event) {
  if (event.message == DebugWindowMsg::kInitDialog) {
    if (platform::ListViewData* list = List(dialog)) {
      list->columns = {{"\xcc\xa7\xb2\xd9\xc8\xb0\xd1", 180}, {"\xdb\xb0\xc4\xde", 40}};
      std::vector<std::vector<std::string>> rows;
      for (const G00FsEntry& slot : G00FsTable) {
        // A slot with no references is left out, so the rows and the total count only files in
        // use, not the size of the table.
        if (slot.refCount >= 1) rows.push_back({slot.name, std::to_string(slot.refCount)});
      }
      char total[64];
      // The total has to be taken before the rows are moved into the list below.
      FormatString(total, kTotalFormat, static_cast<int>(rows.size()));
      if (platform::DialogControl* text = platform::FindDialogControl(dialog, kTotalId)) {
        text->textSjis = total;
      }
      SetRows(*list, std::move(rows));
    }
  }
  return InfoDialogMessage(dialog, event);
}

std::vector<std::string> RegistryRow(const NamaeEntry& entry) {
  char numbers[48];
  // Values 0, 5 and 12 give "0:005(012)", in the order named by the third column's heading.
  FormatString(numbers, "%d:%03d(%03d)", entry.value[0], entry.value[1], entry.value[2]);
  return {entry.name, entry.shownName, numbers};
}

// Registered and used; used but not registered; registered but never used.
std::vector<std::vector<std::string>> NameRegistryRows() {
  std::vector<std::vector<std::string>> rows;
  const auto& registered = Gameexe.tables.namae;
  const int registeredCount = Gameexe.tables.namaeCount;
  // This block exists only between the build and the free in NameRegistryDlgShow. If it has no
  // data the count is taken as 0, which leaves the second group out.
  const auto* declared = NamaeControl.As<const NamaeEntry>();
  const int declaredCount = declared != nullptr ? NamaeControlCount : 0;
  // The separator goes in only when rows stand above it, so the first group shown has none,
  // whichever of the three it is.
  const auto heading = [&rows](const char* text) {
    if (!rows.empty()) rows.push_back({kSeparatorRow, "", ""});
    rows.push_back({text, "", ""});
  };
  bool any = false;
  // Each group is searched before it is written, so that a heading never stands over an empty
  // group.
  for (int i = 0; i < registeredCount; ++i) any = any || registered[i].used != 0;
  if (any) {
    heading(kRegisteredHeading);
    for (int i = 0; i < registeredCount; ++i) {
      if (registered[i].used != 0) rows.push_back(RegistryRow(registered[i]));
    }
  }
  any = false;
  for (int i = 0; i < declaredCount; ++i) any = any || declared[i].used == 0;
  if (any) {
    heading(kUnregisteredHeading);
    for (int i = 0; i < declaredCount; ++i) {
      // There is no registration to take a shown name or numbers from, so the name stands in both
      // columns and the third stays empty.
      if (declared[i].used == 0) rows.push_back({declared[i].name, declared[i].name, ""});
    }
  }
  any = false;
  for (int i = 0; i < registeredCount; ++i) any = any || registered[i].used == 0;
  if (any) {
    heading(kUnusedHeading);
    for (int i = 0; i < registeredCount; ++i) {
      if (registered[i].used == 0) rows.push_back(RegistryRow(registered[i]));
    }
  }
  return rows;
}

int NameRegistryDlgProc(DialogSpec& dialog, const DebugWindowEvent& event) {
  if (event.message == DebugWindowMsg::kInitDialog) {
    if (platform::ListViewData* list = List(dialog)) {
      list->columns = {
          {"\x96\xbc\x91O", 240}, {"\x95\xcf\x8a\xb7\x96\xbc", 160}, {"Mod:Col(Kage)", 90}};
      SetRows(*list, NameRegistryRows());
    }
  }
  return InfoDialogMessage(dialog, event);
}

// Adds nothing of its own; the shared handler does all that happens here.
int BgmStatusDlgProc(DialogSpec& dialog, const DebugWindowEvent& event) {
  return InfoDialogMessage(dialog, event);
}

}  // namespace

void G00ListDlgShow() { RunDebugDialog(310, G00ListDlgProc); }

void NameRegistryDlgShow() {
  // Must come before the dialog runs, because the rows are built from this table at kInitDialog.
  // The list holds its own strings, and the table can be freed once the dialog has returned.
  BuildNamaeControl();
  RunDebugDialog(312, NameRegistryDlgProc);
  MemFree(NamaeControl);
  // Zeroed together with the free, so the count does not describe a block that is gone.
  NamaeControlCount = 0;
}

void BgmStatusDlgShow() { RunDebugDialog(307, BgmStatusDlgProc); }

}  // namespace sf
