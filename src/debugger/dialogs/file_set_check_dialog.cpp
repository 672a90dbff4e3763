/*
 * Lists the registered file sets in a dialog and, on request, tests whether the files they name
 * can be found. Opening the dialog builds one row per set from its description; the check button
 * then walks the same sets again and writes its verdict into those rows. Row number and set number
 * are the same, which is how a result finds its row. The check reads names from the file-set table
 * and not from the row's text, so it can be run again after it has overwritten that text.
 */
#include <string>
#include <vector>

#include "base/format.h"
#include "debugger/dialogs/debug_dialogs.h"
#include "debugger/host/debug_host.h"
#include "graphics/file_set.h"
#include "objects/obj_loading.h"
#include "scene_effects/backgrounds/backgrounds.h"

namespace sf {

namespace {

using platform::DialogSpec;

constexpr int kCheckId = 20077;
constexpr int kEndId = 20245;
constexpr int kListId = 20274;
// Both are indexes into a row, so they must match the order of the cells in RowOf and of the
// columns in Fill.
constexpr int kResultColumn = 0;
constexpr int kFilesColumn = 6;

constexpr char kOk[] = "OK";
constexpr char kError[] =
    "\x81\x9a"
    "ERR";  // ★ERR
// "ファイルが見つかりません："
constexpr char kMissingHead[] =
    "\x83t\x83@\x83"
    "C\x83\x8b\x82\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1"
    "\x81"
    "F";
// "未定義のファイルタイプです。"
constexpr char kUnknownType[] =
    "\x96\xa2\x92\xe8\x8b`\x82\xcc\x83t\x83@\x83"
    "C\x83\x8b\x83^\x83"
    "C\x83v\x82\xc5\x82\xb7"
    "\x81"
    "B";
// A placeholder name: in an OBJ set it passes the check without a file, in a HIK set it is looked
// up like other names.
constexpr char kNoFile[] = "?";

platform::ListViewData* List(DialogSpec& dialog) {
  platform::DialogControl* list = platform::FindDialogControl(dialog, kListId);
  return list != nullptr ? &list->listView : nullptr;
}

// The names a list shows, each with " , " after it; grown as long as the names need.
std::string NameList(const std::vector<const char*>& names) {
  std::string text;
  for (const char* name : names) {
    text += name;
    text += " , ";
  }
  return text;
}

// The pointers are those FileSetFileName returned, not copies of the names. Fewer than count may
// come back: with a count of 5 and a null for the third entry, the list holds two names.
std::vector<const char*> FilesOf(int set, int count) {
  std::vector<const char*> files;
  for (int i = 0; i < count; ++i) {
    // The table ends where its entries leave the loaded block.
    const char* name = FileSetFileName(set, i);
    if (name == nullptr) break;
    files.push_back(name);
  }
  return files;
}

std::vector<std::string> RowOf(int set) {
  FileSetInfo info;
  FileSetDescribe(set, &info);
  const char* type = info.loadType == kFileSetObject       ? "OBJ"
                     : info.loadType == kFileSetBackground ? "HIK"
                                                           : "???";
  char mode[8], selector[24];
  // Mode 0 is shown as A, mode 2 as C.
  FormatString(mode, "%c", 'A' + info.definitionMode);
  // A bank from 0 to 25 is a letter with its index: bank 2 with index 15 gives "C[0015]". Outside
  // that range there is no letter for it, and the cell shows 0 for bank -1 and 1 for other values.
  if (info.selectorBank >= 0 && info.selectorBank <= 25) {
    FormatString(selector, "%c[%04d]", 'A' + info.selectorBank, info.selectorIndex);
  } else {
    FormatString(selector, "%s", info.selectorBank == -1 ? "0" : "1");
  }
  // The first cell stays empty until Check fills it, so an unchecked set can be told from one that
  // passed. A set without a name gets an empty cell, as a string cannot be built from null.
  return {"",
          info.name != nullptr ? info.name : "",
          type,
          mode,
          selector,
          std::to_string(info.fileCount),
          NameList(FilesOf(set, info.fileCount))};
}

void Fill(DialogSpec& dialog) {
  platform::ListViewData* list = List(dialog);
  if (list == nullptr) return;
  list->columns = {{"\x8c\x8b\x89\xca", 50},                  // 結果
                   {"\x93o\x98^\x96\xbc", 120},               // 登録名
                   {"\xdb\xb0\xc4\xde\xc0\xb2\xcc\xdf", 60},  // ﾛｰﾄﾞﾀｲﾌﾟ
                   {"\x92\xe8\x8b`\xd3\xb0\xc4\xde", 60},     // 定義ﾓｰﾄﾞ
                   {"\x90\xa7\x8c\xe4\xcc\xd7\xb8\xde", 60},  // 制御ﾌﾗｸﾞ
                   {"\xcc\xa7\xb2\xd9\x90\x94", 55},          // ﾌｧｲﾙ数
                   {"\xcc\xa7\xb2\xd9\xd8\xbd\xc4", 800}};    // ﾌｧｲﾙﾘｽﾄ
  list->gridLines = true;
  list->multiSelect = true;
  list->rows.clear();
  for (int set = 0; set < FileSetCount(); ++set) list->rows.push_back(RowOf(set));
  // The count and the states are derived from the rows after the last one is added, so that the
  // three agree.
  list->rowCount = static_cast<int>(list->rows.size());
  list->rowStates.assign(list->rows.size(), 0);
}

void Check(DialogSpec& dialog) {
  platform::ListViewData* list = List(dialog);
  if (list == nullptr) return;
  // Bounded by the rows as well as by the sets, since the rows date from the opening of the dialog
  // and writing past them must not happen.
  for (int set = 0; set < FileSetCount() && set < static_cast<int>(list->rows.size()); ++set) {
    std::vector<std::string>& row = list->rows[static_cast<std::size_t>(set)];
    FileSetInfo info;
    FileSetDescribe(set, &info);
    // The load type decides which lookup applies, so for a set with another type no file is tested
    // and the message takes the place of its names.
    if (info.loadType != kFileSetObject && info.loadType != kFileSetBackground) {
      row[kFilesColumn] = kUnknownType;
      row[kResultColumn] = kError;
      continue;
    }
    std::vector<const char*> missing;
    for (const char* name : FilesOf(set, info.fileCount)) {
      const bool found = info.loadType == kFileSetObject
                             ? std::string(name) == kNoFile || CheckObjImageFile(name) != 0
                             : HaikeiFileExists(name) != 0;
      if (!found) missing.push_back(name);
    }
    // A set that names no files has nothing missing and therefore counts as OK.
    if (missing.empty()) {
      row[kResultColumn] = kOk;
    } else {
      row[kFilesColumn] = kMissingHead + NameList(missing);
      row[kResultColumn] = kError;
    }
  }
}

int FileSetCheckDlgProc(DialogSpec& dialog, const DebugWindowEvent& event) {
  if (event.message == DebugWindowMsg::kInitDialog) {
    Fill(dialog);
    // The size the dialog opens with becomes the smallest it can be given.
    dialog.minWidth = dialog.rect.width;
    dialog.minHeight = dialog.rect.height;
    return 1;
  }
  if (event.message == DebugWindowMsg::kCommand && event.code == kBnClicked) {
    if (event.control == kCheckId) Check(dialog);
    if (event.control == kEndId) platform::EndDialog(dialog, platform::kIdOk);
  }
  return 0;
}

}  // namespace

void FileSetCheckDlgShow() { RunDebugDialog(308, FileSetCheckDlgProc); }

}  // namespace sf
