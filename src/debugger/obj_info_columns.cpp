/*
 * Keeps which columns the object information windows show and how wide they are, and runs the
 * dialog that edits the five column sets. The dialog works on a private copy of the sets and
 * writes it to the system save only on OK. LoadObjColumnSet copies the set named by the saved
 * settings into ObjInfoColumnFlags, and SetObjInfoColumns and SaveObjInfoColumnWidths read those
 * flags to match list columns to definitions. So widths must be saved before new flags are loaded,
 * and the columns rebuilt after. The last functions fill in and check the saved settings.
 */
#include "debugger/obj_info_columns.h"

#include <algorithm>
#include <cstring>

#include "base/system_save_record.h"
#include "debugger/debug_host.h"
#include "objects/obj_records.h"

namespace sf {

// The position in this table is the definition number that the flags, the widths, kColumnBoxes and
// kGroups all use, so moving an entry changes what a stored set means. The blank entries fill the
// table up to 64.
const ObjInfoColumnDef ObjInfoColumnDefs[kObjInfoColumnCount] = {
    {"Buf", 60},
    {"Type", 80},
    {"FileName[GAN]", 100},
    {"Status/Anime", 160},
    {"Button", 160},
    {"WaipCopy", 50},
    {"SaveChild", 50},
    {"PatNo[Rep](Set,Pat)", 50},
    {"Disp", 50},
    {"Level", 50},
    {"Order", 50},
    {"Layer", 50},
    {"Depth", 50},
    {"QView", 50},
    {"TotalPos", 80},
    {"Pos", 80},
    {"Height", 80},
    {"GanPos", 50},
    {"RepPos(Total)", 80},
    {"RepPos0", 80},
    {"RepPos1", 80},
    {"RepPos2", 80},
    {"RepPos3", 80},
    {"RepPos4", 80},
    {"RepPos5", 80},
    {"RepPos6", 80},
    {"RepPos7", 80},
    {"TotalTr", 50},
    {"Tr", 50},
    {"GanTr", 50},
    {"RepTr(Total)", 50},
    {"RepTr0", 50},
    {"RepTr1", 50},
    {"RepTr2", 50},
    {"RepTr3", 50},
    {"RepTr4", 50},
    {"RepTr5", 50},
    {"RepTr6", 50},
    {"RepTr7", 50},
    {"DispMod", 60},
    {"Mono", 50},
    {"Reverse", 50},
    {"Bright", 50},
    {"Pal RGB", 100},
    {"Col RGB:Rate", 120},
    {"CenterPos", 80},
    {"CenterRep", 80},
    {"Scale", 80},
    {"Rotate", 50},
    {"ScrollRate", 80},
    {"DispArea", 160},
    {"SpaceKey", 60},
    {"ObjOnOff", 60},
    {"TimeMod", 60},
    {"DispSort", 60},
    {"InitMod", 60},
    {"WeatherOnOff", 60},
    {"ThumbnailDisp", 60},
    {"", 0},
    {"", 0},
    {"", 0},
    {"", 0},
    {"", 0},
    {"", 0},
};

// A reference to the save record's own array: a write here changes the record directly, with no
// copy to flush.
int32_t (&ObjColumnSets)[kObjColumnSetCount][kObjInfoColumnCount] = SystemSave.objColumnSets;
int ObjInfoColumnsCurrentSet = 0;
// The set in use by the windows. It starts as all 0, which shows no column until LoadObjColumnSet
// has copied a set in.
int32_t ObjInfoColumnFlags[kObjInfoColumnCount] = {};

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

// A run of neighbouring columns, first to last inclusive, with the ids of its two buttons.
struct ColumnGroup {
  int first;
  int last;
  int selectId;
  int clearId;
};
// The runs join up without gap or overlap from 1 to 57, the same range as the boxes.
constexpr ColumnGroup kGroups[] = {
    {1, 8, 20374, 20508},   {9, 13, 20377, 20511},  {14, 18, 20375, 20509}, {19, 26, 20376, 20510},
    {27, 30, 20382, 20516}, {31, 38, 20381, 20515}, {39, 44, 20378, 20512}, {45, 48, 20383, 20517},
    {49, 50, 20379, 20513}, {51, 57, 20380, 20514},
};

// The dialog's state: work holds the edits to all five sets until OK, and dialog is null until
// kInitDialog has arrived.
struct ColumnsDlgState {
  bool open = false;
  platform::DialogSpec* dialog = nullptr;
  int32_t work[kObjColumnSetCount][kObjInfoColumnCount] = {};
};
ColumnsDlgState columns;

// The clamp keeps the index inside work whatever value the global holds.
int CurrentSet() { return std::clamp(ObjInfoColumnsCurrentSet, 0, kObjColumnSetCount - 1); }

// The definitions a window shows as columns, in order.
bool ShownColumn(int def) {
  // The caption test matters because the defaults set all 64 flags, and the blank definitions
  // would otherwise become empty columns.
  return ObjInfoColumnFlags[def] != 0 && ObjInfoColumnDefs[def].caption[0] != '\0';
}

// Redraws the boxes and set buttons from work; a control that the dialog lacks is passed over.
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
  // The set buttons have consecutive ids, so 20331 gives set 2. Switching loses no edits, since
  // each set has its own row in work.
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
    // The box's own value is read after the click rather than flipped here, so work follows what
    // the box shows.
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
      // Copies all 64 columns of each set, so every opening starts from the stored sets and drops
      // edits that were cancelled.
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
  // A second request returns 0 at once and only moves the focus. The pointer is tested because the
  // dialog can be marked open before its procedure has received kInitDialog.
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

void FormatObjInfoRow(int, int, int, int, int, const ObjectRecord&, int, int, const ObjTextWork&,
                      const ObjChildTable*, const ObjectSettings&) {
  // Stand-in: the cells of a row, built with the object windows' columns
}

// Returns 1 only when the flags really changed, and 0 when the chosen set equals the one in use.
int LoadObjColumnSet() {
  const int set = std::clamp(SystemSave.objInfoSettings.columnSet, 0, kObjColumnSetCount - 1);
  if (std::memcmp(ObjInfoColumnFlags, ObjColumnSets[set], sizeof ObjInfoColumnFlags) == 0) return 0;
  std::memcpy(ObjInfoColumnFlags, ObjColumnSets[set], sizeof ObjInfoColumnFlags);
  return 1;
}

void SetObjInfoColumns(int slot, const DebugWindowPlacement& placement, int32_t (&widths)[64]) {
  platform::ListViewData* list =
      DebugWindowTable[slot] != 0 ? DebugWindowList(slot, kDebugListId) : nullptr;
  if (list == nullptr) return;
  list->columns.clear();
  // Without a stored placement every definition gets its default width, hidden ones too, so a
  // column shown later has a width ready.
  if (placement.notStored != 0) {
    for (int def = 0; def < kObjInfoColumnCount; ++def) widths[def] = ObjInfoColumnDefs[def].width;
  }
  for (int def = 0; def < kObjInfoColumnCount; ++def) {
    if (ShownColumn(def)) list->columns.push_back({ObjInfoColumnDefs[def].caption, widths[def]});
  }
  // The old texts belonged to the old columns, so each row is blanked to the new count and its
  // cells must be written again.
  for (std::vector<std::string>& cells : list->rows) cells.assign(list->columns.size(), "");
}

// Walks the definitions with the current flags to find which one each list column stands for, so
// it must run before the flags change. Hidden columns keep their width.
void SaveObjInfoColumnWidths(int slot, int32_t (&widths)[64]) {
  const platform::ListViewData* list =
      DebugWindowTable[slot] != 0 ? DebugWindowList(slot, kDebugListId) : nullptr;
  if (list == nullptr) return;
  std::size_t column = 0;
  for (int def = 0; def < kObjInfoColumnCount && column < list->columns.size(); ++def) {
    if (ShownColumn(def)) widths[def] = ClampColumnWidth(list->columns[column++].width);
  }
}

void ApplyObjInfoSettingsDefaults() {
  // Turns on all 64 flags, including column 0, which has no box in the dialog.
  for (auto& set : ObjColumnSets) std::fill(std::begin(set), std::end(set), 1);
  ObjInfoSettings& settings = SystemSave.objInfoSettings;
  settings.sideFilter = 1;
  settings.columnSet = 0;
  settings.showUnused = 0;
  settings.childWindow = 0;
  settings.selectionOutline = 1;
}

void SanitizeObjInfoSettings(ObjInfoSettings& settings) {
  if (settings.sideFilter < 0 || settings.sideFilter > 2) settings.sideFilter = 1;
  if (settings.columnSet < 0 || settings.columnSet >= kObjColumnSetCount) settings.columnSet = 0;
  // A pair of -1 means no parent. A half-set pair such as (-1, 0) fails the range test and is
  // reset to that form.
  const bool none = settings.parentObject == -1 && settings.parentSide == -1;
  if (!none && (settings.parentObject < 0 || settings.parentObject >= ObjCount() ||
                settings.parentSide < 0 || settings.parentSide > 1)) {
    settings.parentObject = -1;
    settings.parentSide = -1;
  }
}

}  // namespace sf
