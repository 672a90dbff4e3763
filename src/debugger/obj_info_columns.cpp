#include "debugger/obj_info_columns.h"

#include <algorithm>
#include <cstring>

#include "base/system_save_record.h"
#include "debugger/debug_host.h"

namespace sf {

int32_t (&ObjColumnSets)[kObjColumnSetCount][kObjInfoColumnCount] = SystemSave.objColumnSets;
int ObjInfoColumnsCurrentSet = 0;

namespace {

constexpr int kColumnsDialog = 305;
constexpr int kOkId = 20303;
constexpr int kCancelId = 20052;
constexpr int kSelectAllId = 20373;
constexpr int kClearAllId = 20507;
constexpr int kFirstSetId = 20329;

// The box of each column; column 0 (the object number) and 58 to 63 have none.
constexpr int kFirstBoxColumn = 1;
constexpr int kLastBoxColumn = 57;
constexpr int kColumnBoxes[kLastBoxColumn + 1] = {
    0,     20079, 20080, 20081, 20082, 20083, 20084, 20085, 20092,  // basic
    20102, 20103, 20104, 20105, 20106,                              // order
    20087, 20088, 20089, 20090, 20091,                              // position
    20093, 20094, 20095, 20096, 20097, 20098, 20099, 20100,         // position corrections
    20134, 20135, 20136, 20137,                                     // transparency
    20125, 20126, 20127, 20128, 20129, 20130, 20131, 20132,         // transparency corrections
    20108, 20109, 20110, 20111, 20112, 20113,                       // state
    20138, 20139, 20140, 20141,                                     // scale and rotation
    20115, 20116,                                                   // special
    20118, 20119, 20120, 20121, 20122, 20123, 20124,                // Gameexe.ini
};

struct ColumnGroup {
  int first;
  int last;
  int selectId;
  int clearId;
};
constexpr ColumnGroup kGroups[] = {
    {1, 8, 20374, 20508},   {9, 13, 20377, 20511},  {14, 18, 20375, 20509}, {19, 26, 20376, 20510},
    {27, 30, 20382, 20516}, {31, 38, 20381, 20515}, {39, 44, 20378, 20512}, {45, 48, 20383, 20517},
    {49, 50, 20379, 20513}, {51, 57, 20380, 20514},
};

struct ColumnsDlgState {
  bool open = false;
  platform::DialogSpec* dialog = nullptr;
  int32_t work[kObjColumnSetCount][kObjInfoColumnCount] = {};
};
ColumnsDlgState columns;

int CurrentSet() { return std::clamp(ObjInfoColumnsCurrentSet, 0, kObjColumnSetCount - 1); }

void ShowCurrentSet(platform::DialogSpec& dialog) {
  const int set = CurrentSet();
  for (int column = kFirstBoxColumn; column <= kLastBoxColumn; ++column) {
    if (platform::DialogControl* box = platform::FindDialogControl(dialog, kColumnBoxes[column])) {
      box->value = columns.work[set][column] != 0 ? 1 : 0;
    }
  }
  for (int set2 = 0; set2 < kObjColumnSetCount; ++set2) {
    if (platform::DialogControl* radio = platform::FindDialogControl(dialog, kFirstSetId + set2)) {
      radio->value = set2 == set ? 1 : 0;
    }
  }
}

void SetColumns(platform::DialogSpec& dialog, int first, int last, int value) {
  for (int column = first; column <= last; ++column) columns.work[CurrentSet()][column] = value;
  ShowCurrentSet(dialog);
}

// A column's box, a group's or every column's select and clear, or a set's button.
void OnColumnCommand(platform::DialogSpec& dialog, int id) {
  if (id >= kFirstSetId && id < kFirstSetId + kObjColumnSetCount) {
    ObjInfoColumnsCurrentSet = id - kFirstSetId;
    ShowCurrentSet(dialog);
    return;
  }
  if (id == kSelectAllId || id == kClearAllId) {
    SetColumns(dialog, kFirstBoxColumn, kLastBoxColumn, id == kSelectAllId ? 1 : 0);
    return;
  }
  for (const ColumnGroup& group : kGroups) {
    if (id == group.selectId || id == group.clearId) {
      SetColumns(dialog, group.first, group.last, id == group.selectId ? 1 : 0);
      return;
    }
  }
  for (int column = kFirstBoxColumn; column <= kLastBoxColumn; ++column) {
    if (kColumnBoxes[column] != id) continue;
    const platform::DialogControl* box = platform::FindDialogControl(dialog, id);
    columns.work[CurrentSet()][column] = box != nullptr && box->value != 0 ? 1 : 0;
    return;
  }
}

// Only the columns with a box go back; the others keep their stored values.
void StoreColumnSets() {
  for (int set = 0; set < kObjColumnSetCount; ++set) {
    for (int column = kFirstBoxColumn; column <= kLastBoxColumn; ++column) {
      ObjColumnSets[set][column] = columns.work[set][column];
    }
  }
}

int ColumnsProc(platform::DialogSpec& dialog, const DebugWindowEvent& event) {
  switch (event.message) {
    case DebugWindowMsg::kInitDialog:
      columns.dialog = &dialog;
      std::memcpy(columns.work, ObjColumnSets, sizeof columns.work);
      ShowCurrentSet(dialog);
      return 1;
    case DebugWindowMsg::kCommand:
      if (event.code != kBnClicked) return 0;
      if (event.control == kOkId) {
        StoreColumnSets();
        platform::EndDialog(dialog, platform::kIdOk);
      } else if (event.control == kCancelId) {
        platform::EndDialog(dialog, platform::kIdCancel);
      } else {
        OnColumnCommand(dialog, event.control);
      }
      return 0;
    default:
      return 0;
  }
}

}  // namespace

int ObjInfoColumnsDlgShow() {
  if (columns.open) {
    if (columns.dialog != nullptr) columns.dialog->focusRequest = kOkId;
    return 0;
  }
  columns.open = true;
  const int result = RunDebugDialog(kColumnsDialog, ColumnsProc);
  columns.open = false;
  columns.dialog = nullptr;
  return result;
}

}  // namespace sf
