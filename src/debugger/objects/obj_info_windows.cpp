/*
 * Runs the two debug list windows for object information: one lists the objects' front and back
 * sides, the other the children of the side chosen in the first. A refresh first builds a row
 * table naming what each row shows, resizes the list to it, then rewrites the cells of rows whose
 * identity or watch count has changed. The shared state is the static lists record and the
 * settings in the system save. A filter or column change resets the tracking before rebuilding,
 * which forces one full rewrite. Choosing a row only stores the parent and sets the caption; the
 * child window notices the new parent at its next refresh.
 */
#include "debugger/objects/obj_info_windows.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "base/clocks.h"
#include "base/dialog_utils.h"
#include "base/format.h"
#include "base/system_save_record.h"
#include "config/gameexe_config.h"
#include "debugger/host/debug_host.h"
#include "debugger/objects/obj_info_columns.h"
#include "objects/obj_records.h"
#include "objects/obj_wipe.h"

namespace sf {

// Object, side and child of the selected row; the child is -1 for an object side, and an object of
// -1 means nothing is selected.
DebugObjectSelectionRecord DebugObjectSelection = {-1, -1, -1};

namespace {

constexpr int kObjSlot = kDebugWindowSlotObjects;
constexpr int kChildSlot = kDebugWindowSlotObjChildren;
constexpr int kObjRowMax = kObjMaxCount * 2;
// The state table holds children 0 to 999, as many as the watch compares.
constexpr int kChildRowMax = kObjWatchChildMax * 2;
constexpr std::uint32_t kUnusedDelayMs = 2000;
// Resets fill the states with this byte, so the remembered watch count does not start at 0, which
// a real count could equal.
constexpr std::uint8_t kFillByte = 0xA5;

// The side filters have consecutive ids, and the filter is the distance from this one: 20277 gives
// 0 for both sides, 20278 gives 1 for fronts, 20279 gives 2 for backs.
constexpr int kFilterBothId = 20277;
constexpr int kShowUnusedId = 20301;
// Five consecutive ids, one for each column set: 20176 chooses set 2.
constexpr int kFirstSetId = 20174;
constexpr int kColumnsId = 20391;
constexpr int kChildWindowId = 20179;
constexpr int kClearSelectionId = 20506;
constexpr int kOutlineId = 20385;

// The switches keep their left and bottom distances, the column sets their right and bottom ones.
constexpr DebugDialogAnchor kAnchored[] = {
    {20277, 1}, {20278, 1}, {20279, 1}, {20301, 1}, {20179, 1}, {20385, 1}, {20506, 1},
    {20174, 0}, {20175, 0}, {20176, 0}, {20177, 0}, {20178, 0}, {20391, 0},
};

// States are indexed by item * 2 + side and stay with their object or child, while rows are
// indexed by list position and may name another item after each build. Object 5 owns states 10 and
// 11 wherever its rows stand.
struct ObjInfoLists {
  ObjInfoRowState objStates[kObjRowMax];
  ObjInfoRowState childStates[kChildRowMax];
  ObjInfoRow objRows[kObjRowMax];
  ObjInfoRow childRows[kChildRowMax];
  int objRowCount = 0;
  int childRowCount = 0;
  // Set by a tracking reset and cleared after the next refresh, so one pass writes every row
  // regardless of its watch count.
  int objForce = 0;
  int childForce = 0;
  int objectCount = 0;  // read when the object window opens
  int childCount = 0;   // the parent's children the window lists
  int seenParentObject = -1;
  int seenParentSide = -1;
  ControlAnchor anchors[std::size(kAnchored)] = {};
};
ObjInfoLists lists;

ObjInfoSettings& Settings() { return SystemSave.objInfoSettings; }

platform::DialogControl* Control(int slot, int id) {
  platform::DialogSpec* spec = DebugWindowSpec(slot);
  return spec != nullptr ? platform::FindDialogControl(*spec, id) : nullptr;
}

int ReadCheck(int id) {
  const platform::DialogControl* box = Control(kObjSlot, id);
  return box != nullptr ? box->value & 1 : 0;
}

void SetCheck(int id, int on) {
  if (platform::DialogControl* box = Control(kObjSlot, id)) box->value = on != 0 ? 1 : 0;
}

bool IsOpen(int slot) { return DebugWindowTable[slot] != 0; }

void ClearListSelection(int slot) {
  platform::ListViewData* list = DebugWindowList(slot, kDebugListId);
  // With a row state source set, rowStates is left alone and the selection stays as it is.
  if (list == nullptr || list->rowStateSource) return;
  for (std::uint32_t& state : list->rowStates) state &= ~platform::kRowSelected;
}

int SelectedRow(int slot) {
  const platform::ListViewData* list = DebugWindowList(slot, kDebugListId);
  return list != nullptr ? FirstSelectedRow(*list) : -1;
}

// Clears both the stored placement and the live selection, as a row number means nothing once the
// rows name other items.
void ForgetListPosition(int slot) {
  DebugWindowPlacement& placement = DebugPlacementOf(slot);
  placement.topRow = 0;
  placement.selectedRow = -1;
  ClearListSelection(slot);
}

// The use of a record as the build follows it: out of use it waits two seconds before it goes.
void TrackUse(ObjInfoRowState& state, bool inUse) {
  // The stages are 0 in use, 1 waiting and 2 gone; renewed use returns to 0 from either of the
  // others. An idle item already at 2 stays there, so after ResetStates it is left out at once,
  // without the wait.
  if (inUse) {
    state.unused = 0;
  } else if (state.unused == 0) {
    state.unused = 1;
    state.unusedSince = WaitClock;
  } else if (state.unused == 1 &&
             static_cast<std::uint32_t>(WaitClock - state.unusedSince) >= kUnusedDelayMs) {
    // The elapsed time is compared as unsigned: with a start of 1000, a clock of 2999 still waits
    // and 3000 arrives here.
    state.unused = 2;
  }
}

// An item in its two-second wait is still listed; only stage 2 depends on the show-unused switch.
bool Listed(const ObjInfoRowState& state) {
  return Settings().showUnused != 0 || state.unused == 0 || state.unused == 1;
}

void ResetStates(ObjInfoRowState* states, int count) {
  std::memset(states, kFillByte, sizeof(ObjInfoRowState) * static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) states[i].unused = 2;
}

// The entries from n on name nothing.
void ClearRowsFrom(ObjInfoRow* rows, int n, int max) {
  // All six fields become -1, the remembered ones too. A row that comes back later therefore
  // differs from what it last showed and gets written, and a lookup past the end yields no parent.
  std::fill(rows + n, rows + max, ObjInfoRow{-1, -1, -1, -1, -1, -1});
}

// The last shown object, side and child are left untouched, because RefreshObjInfoRows compares
// them with these new values to find rows that changed identity.
void SetRow(ObjInfoRow& row, int object, int side, int child) {
  row.object = object;
  row.side = side;
  row.child = child;
}

// A row count the list does not have yet: the list follows, its place and selection forgotten.
void TakeRowCount(int slot, int n, int& rowCount) {
  // An equal count keeps the position and selection even if the rows now name other items; a
  // caller that minds must call ForgetListPosition itself, as SetObjInfoFilter does.
  if (n == rowCount) return;
  ResizeObjInfoRows(n, rowCount, slot);
  rowCount = n;
  ForgetListPosition(slot);
}

// The chosen parent's children; null for a parent outside the objects or without an array.
ObjChildRecord* ParentChildren(int* count) {
  // The count is written only when an array is returned. A non-null result also means the side is
  // 0 or 1, which BuildChildInfoRows needs for its state index, and the clamp keeps that index
  // within childStates.
  const int object = Settings().parentObject, side = Settings().parentSide;
  if (object < 0 || object >= lists.objectCount || side < 0 || side > 1) return nullptr;
  const ObjectWork* work = GetObjWork(object, side);
  ObjChildRecord* children = work != nullptr ? ObjChildren(work->children) : nullptr;
  if (children == nullptr) return nullptr;
  *count = std::clamp(work->children.count, 0, kObjWatchChildMax);
  return children;
}

void WriteObjectRow(int slot, int n, const ObjInfoRow& row) {
  const ObjectRecord* record = GetObjRecord(row.object, row.side);
  const ObjectWork* work = GetObjWork(row.object, row.side);
  if (record == nullptr || work == nullptr) return;
  FormatObjInfoRow(row.object, row.side, slot, n, -1, *record, work->ganSlot, work->bustShotRecord,
                   work->text, &work->children, Gameexe.tables.objectSettings[row.object]);
}

void WriteChildRow(int slot, int n, const ObjInfoRow& row) {
  const ObjectWork* work = GetObjWork(row.object, row.side);
  const ObjChildRecord* children = work != nullptr ? ObjChildren(work->children) : nullptr;
  // The child is checked against the parent's current count before the array is indexed.
  if (children == nullptr || row.child >= work->children.count) return;
  const ObjChildRecord& child = children[row.child];
  FormatObjInfoRow(row.object, row.side, slot, n, row.child, child.record, child.ganSlot, 0,
                   child.text, nullptr, Gameexe.tables.objectSettings[row.object]);
}

void RefreshObjectList() {
  RefreshObjInfoRows(kObjSlot, lists.objRows, lists.objStates, ObjWatchCounts.objects,
                     lists.objRowCount, lists.objForce, lists.objectCount);
  // Cleared only after the pass, so a reset made earlier holds until the rows have been written.
  lists.objForce = 0;
}

void ShowFilterAndSet() {
  // All buttons of both groups are cleared first, so exactly one in each group ends up set; the
  // clamps keep that true for a stored value out of range.
  for (int filter = 0; filter < 3; ++filter) SetCheck(kFilterBothId + filter, 0);
  for (int set = 0; set < kObjColumnSetCount; ++set) SetCheck(kFirstSetId + set, 0);
  SetCheck(kFilterBothId + std::clamp(Settings().sideFilter, 0, 2), 1);
  SetCheck(kFirstSetId + std::clamp(Settings().columnSet, 0, kObjColumnSetCount - 1), 1);
}

void SaveBothColumnWidths() {
  // A closed window adds nothing here, so its stored widths stay as they are.
  SaveObjInfoColumnWidths(kObjSlot, SystemSave.objColumnWidths);
  SaveObjInfoColumnWidths(kChildSlot, SystemSave.objChildColumnWidths);
}

void ChooseColumnSet(int set) {
  Settings().columnSet = set;
  // The widths must be taken while the old columns are still in the lists; ApplyObjColumnSet
  // rebuilds the columns from the tables, and widths not yet saved would be lost.
  SaveBothColumnWidths();
  ApplyObjColumnSet();
}

void EditColumnSets() {
  // Only the column dialog can be running while the window hears a command: it takes the focus.
  if (DebugDialogRunning() != 0) {
    ObjInfoColumnsDlgShow();
    return;
  }
  SaveBothColumnWidths();
  ObjInfoColumnsCurrentSet = std::clamp(Settings().columnSet, 0, kObjColumnSetCount - 1);
  ObjInfoColumnsDlgShow();
  // Compares the stored set with the current flags, so a cancelled dialog, or edits to other sets
  // only, leaves the lists untouched.
  ApplyObjColumnSet();
}

void OnObjInfoCommand(int id) {
  if (id >= kFilterBothId && id < kFilterBothId + 3) {
    SetObjInfoFilter(id - kFilterBothId, 1, 1);
    ShowFilterAndSet();
  } else if (id == kShowUnusedId) {
    Settings().showUnused = ReadCheck(kShowUnusedId);
    // Setting the same filter again resets the tracking and rebuilds, which drops or adds the
    // unused rows at once.
    SetObjInfoFilter(Settings().sideFilter, 1, 1);
  } else if (id == kOutlineId) {
    Settings().selectionOutline = ReadCheck(kOutlineId);
  } else if (id == kChildWindowId) {
    Settings().childWindow = ReadCheck(kChildWindowId);
    if (Settings().childWindow != 0) {
      OpenChildInfoWindow();
    } else {
      CloseChildInfoWindow();
    }
  } else if (id >= kFirstSetId && id < kFirstSetId + kObjColumnSetCount) {
    ChooseColumnSet(id - kFirstSetId);
    ShowFilterAndSet();
  } else if (id == kColumnsId) {
    EditColumnSets();
  } else if (id == kClearSelectionId) {
    ClearListSelection(kObjSlot);
    if (IsOpen(kChildSlot)) ClearListSelection(kChildSlot);
  }
}

void OnObjListNotify(const DebugWindowEvent& event) {
  if (event.control != kDebugListId) return;
  if (event.code == kLvnItemChanged && (event.newState & platform::kRowSelected) != 0) {
    SelectObjInfoParent(event.row);
  } else if (event.code == kNmClick) {
    // A click that leaves no row selected passes -1, which clears the parent; the item change
    // above covers only rows becoming selected.
    SelectObjInfoParent(SelectedRow(kObjSlot));
  }
}

void InitObjInfoWindow(int slot) {
  RegisterDebugWindow(DebugWindowSlot[slot].title, slot, DebugWindowTable[slot]);
  DialogModel* model = DebugWindowModel(slot);
  for (std::size_t i = 0; i < std::size(kAnchored); ++i) {
    ControlAnchorInit(model, &lists.anchors[i], kAnchored[i].id, 1, kAnchored[i].type);
  }
  // The two radio groups choose apart.
  for (int set = 0; set < kObjColumnSetCount; ++set) {
    if (platform::DialogControl* radio = Control(slot, kFirstSetId + set)) radio->group = 1;
  }
  if (platform::ListViewData* list = DebugWindowList(slot, kDebugListId)) list->gridLines = true;
  // Must come before the builds and before the child window opens: the row build, the parent check
  // and the caption all compare against this count.
  lists.objectCount = ObjCount();
  DebugWindowPlacement& placement = DebugPlacementOf(slot);
  const bool stored = placement.notStored == 0;
  // Read before the build, since a changed row count makes TakeRowCount overwrite both fields with
  // 0 and -1.
  const int storedRow = placement.selectedRow, storedTop = placement.topRow;
  if (!stored) ApplyObjInfoSettingsDefaults();
  // With the count at 0 and the list emptied, the build below treats any rows it finds as new and
  // creates them.
  lists.objRowCount = 0;
  if (platform::ListViewData* list = DebugWindowList(slot, kDebugListId)) {
    list->rows.clear();
    list->rowStates.clear();
  }
  // The flags are loaded before the columns are made from them, and the columns before the rows,
  // because ResizeObjInfoRows gives each new row one cell per column.
  LoadObjColumnSet();
  SetObjInfoColumns(slot, placement, SystemSave.objColumnWidths);
  ResetObjInfoTracking();
  BuildObjInfoRows();
  if (stored) SetDebugListPosition(slot, storedRow, storedTop);
  ShowFilterAndSet();
  // Cleared only after SetObjInfoColumns, which uses it to decide whether the default widths
  // apply.
  placement.notStored = 0;
  SetCheck(kShowUnusedId, Settings().showUnused);
  SetCheck(kChildWindowId, Settings().childWindow);
  SetCheck(kOutlineId, Settings().selectionOutline);
  // Comes last, as the child window uses the settings and object count established above.
  if (Settings().childWindow != 0 && !IsOpen(kChildSlot)) OpenChildInfoWindow();
}

void InitChildInfoWindow(int slot) {
  RegisterDebugWindow(nullptr, slot, DebugWindowTable[slot]);
  if (platform::ListViewData* list = DebugWindowList(slot, kDebugListId)) list->gridLines = true;
  DebugWindowPlacement& placement = DebugPlacementOf(slot);
  const bool stored = placement.notStored == 0;
  const int storedRow = placement.selectedRow, storedTop = placement.topRow;
  // Without a stored placement the earlier parent is dropped, so the window starts with the
  // caption asking for one.
  if (!stored) {
    Settings().parentObject = -1;
    Settings().parentSide = -1;
  }
  SetChildInfoCaption();
  // No parent counts as seen yet, so the first refresh with a chosen parent takes it as new and
  // resets the tracking.
  lists.seenParentObject = -1;
  lists.seenParentSide = -1;
  lists.childRowCount = 0;
  SetObjInfoColumns(slot, placement, SystemSave.objChildColumnWidths);
  ResetChildInfoTracking();
  BuildChildInfoRows();
  if (stored) SetDebugListPosition(slot, storedRow, storedTop);
  placement.notStored = 0;
}

// The caption's texts: "子供オブジェクト情報 （" and the parent's side or the request to choose
// one.
constexpr char kCaptionHead[] =
    "\x8e\x71\x8b\x9f\x83\x49\x83\x75\x83\x57\x83\x46\x83\x4e\x83\x67\x8f\xee\x95\xf1 \x81\x69";
constexpr char kCaptionNoParent[] =
    "\x8e\x71\x8b\x9f\x82\xf0\x8e\x9d\x82\xc2\x90\x65\x83\x49\x83\x75\x83\x57\x83\x46\x83\x4e\x83"
    "\x67\x82\xf0\x91\x49\x91\xf0\x82\xb5\x82\xc4\x89\xba\x82\xb3\x82\xa2\x81\x6a";  // 子供を持つ…
// Both formats take the caption head first and then the object number.
constexpr char kCaptionFront[] = "%s%!03d \x91\x4f\x81\x6a";                         // 前）
constexpr char kCaptionBack[] = "%s%!03d \x8c\xe3\x81\x6a";                          // 後）

}  // namespace

int ObjInfoWindowProc(int slot, const DebugWindowEvent& event) {
  switch (event.message) {
    case DebugWindowMsg::kInitDialog:
      InitObjInfoWindow(slot);
      return 0;
    case DebugWindowMsg::kCommand:
      if (event.code == kBnClicked) OnObjInfoCommand(event.control);
      return 0;
    case DebugWindowMsg::kNotify:
      OnObjListNotify(event);
      return 0;
    case DebugWindowMsg::kSize:
      // The controls are moved to the new size first, then the message still goes to the common
      // handler.
      for (const ControlAnchor& anchor : lists.anchors) {
        ControlAnchorApply(anchor, event.width, event.height);
      }
      return DebugWindowMessage(slot, event);
    default:
      return DebugWindowMessage(slot, event);
  }
}

int ChildInfoWindowProc(int slot, const DebugWindowEvent& event) {
  switch (event.message) {
    case DebugWindowMsg::kInitDialog:
      InitChildInfoWindow(slot);
      return 0;
    case DebugWindowMsg::kClose:
      // Closed by its own box, the window is no longer wanted.
      CloseDebugWindow(slot, 0);
      // Clearing the wish here keeps the window from reopening with the object window. Closing
      // through CloseObjInfoWindow leaves the setting alone, so the child window then returns with
      // its parent window.
      Settings().childWindow = 0;
      SetCheck(kChildWindowId, 0);
      return 1;
    default:
      return DebugWindowMessage(slot, event);
  }
}

void RefreshObjInfoWindow(int slot, int full) {
  if (!IsOpen(slot)) return;
  // The reset must precede the build: it puts every state at 2, and the build brings back those in
  // use.
  if (full == 1) ResetObjInfoTracking();
  BuildObjInfoRows();
  RefreshObjectList();
}

void RefreshChildInfoWindow(int, int full) { RefreshChildInfoRows(full); }

void CloseObjInfoWindow(int) { CloseChildInfoWindow(); }

// Works in two passes, first bringing both states of each object up to date, then writing the
// listed sides in object order, front before back. It only names the rows; RefreshObjInfoRows
// writes their cells.
void BuildObjInfoRows() {
  const int count = std::min(lists.objectCount, kObjMaxCount);
  for (int i = 0; i < count; ++i) {
    const ObjectRecord* front = GetObjRecord(i, 0);
    const ObjectRecord* back = GetObjRecord(i, 1);
    // Use on either side counts for both, so an object present only on the front still has its
    // back row listed.
    const bool inUse = (front != nullptr && front->type != kObjNone) ||
                       (back != nullptr && back->type != kObjNone);
    TrackUse(lists.objStates[i * 2], inUse);
    TrackUse(lists.objStates[i * 2 + 1], inUse);
  }
  const int filter = Settings().sideFilter;
  // Filter 0 passes both tests, 1 leaves only fronts and 2 only backs; other values act like 0.
  const bool fronts = filter != 2, backs = filter != 1;
  int n = 0;
  for (int i = 0; i < count; ++i) {
    if (fronts && Listed(lists.objStates[i * 2])) SetRow(lists.objRows[n++], i, 0, -1);
    if (backs && Listed(lists.objStates[i * 2 + 1])) SetRow(lists.objRows[n++], i, 1, -1);
  }
  ClearRowsFrom(lists.objRows, n, kObjRowMax);
  TakeRowCount(kObjSlot, n, lists.objRowCount);
}

void BuildChildInfoRows() {
  const int side = Settings().parentSide;
  int count = 0;
  ObjChildRecord* children = ParentChildren(&count);
  if (children == nullptr) {
    lists.childCount = 0;
    // With no children the states are reset, so children that appear later start afresh. The side
    // may be -1 here, but with a child count of 0 the loop below never uses it.
    ResetStates(lists.childStates, kChildRowMax);
  } else {
    lists.childCount = count;
    for (int k = 0; k < count; ++k) {
      // Only the states of the parent's own side are followed: child 3 of a back side uses state
      // 7.
      TrackUse(lists.childStates[k * 2 + side], children[k].record.type != kObjNone);
    }
  }
  int n = 0;
  for (int k = 0; k < lists.childCount; ++k) {
    if (Listed(lists.childStates[k * 2 + side])) {
      SetRow(lists.childRows[n++], Settings().parentObject, side, k);
    }
  }
  ClearRowsFrom(lists.childRows, n, kChildRowMax);
  TakeRowCount(kChildSlot, n, lists.childRowCount);
}

// Rows go from the end and come at the end, empty; the rows before keep their cells.
void ResizeObjInfoRows(int newCount, int, int slot) {
  platform::ListViewData* list = DebugWindowList(slot, kDebugListId);
  if (list == nullptr) return;
  const std::size_t size = static_cast<std::size_t>(std::max(newCount, 0));
  // At least one cell per row, even while the list has no columns.
  const std::size_t columns = std::max<std::size_t>(list->columns.size(), 1);
  list->rows.resize(size, std::vector<std::string>(columns));
  list->rowStates.resize(size, 0);
  list->rowCount = static_cast<int>(size);
  // A focus on a row that has just been removed is dropped.
  if (list->focused >= list->rowCount) list->focused = -1;
}

void ResetObjInfoTracking() {
  lists.objForce = 1;
  ResetStates(lists.objStates, kObjRowMax);
}

void ResetChildInfoTracking() {
  lists.childForce = 1;
  ResetStates(lists.childStates, kChildRowMax);
  // The child rows are about to stand for another parent or a fresh listing, so the old selection
  // would point at the wrong child.
  ClearListSelection(kChildSlot);
}

// Serves both windows: a child of -1 marks an object row, and the item number then indexes states
// and changes by object instead of by child. A row is written when forced, when it names something
// other than it last showed, or when the item's watch count differs from the one last shown.
void RefreshObjInfoRows(int slot, ObjInfoRow* rows, ObjInfoRowState* states,
                        const std::uint32_t (*changes)[2], int rowCount, int force, int count) {
  for (int n = 0; n < rowCount; ++n) {
    ObjInfoRow& row = rows[n];
    const bool childRow = row.child != -1;
    const int item = childRow ? row.child : row.object;
    // Rows that name nothing, or an item beyond the count, are passed over before any array is
    // indexed.
    if (item < 0 || item >= count || row.side < 0 || row.side > 1) continue;
    ObjInfoRowState& state = states[item * 2 + row.side];
    const std::uint32_t change = changes[item][row.side];
    if (force != 0 || row.object != row.lastObject || row.side != row.lastSide ||
        row.child != row.lastChild || change != state.shown) {
      if (childRow) {
        WriteChildRow(slot, n, row);
      } else {
        WriteObjectRow(slot, n, row);
      }
    }
    // Remembered after the write; SelectObjInfoParent also reads these to learn what the row on
    // screen shows.
    row.lastObject = row.object;
    row.lastSide = row.side;
    row.lastChild = row.child;
    state.shown = change;
  }
}

void RefreshChildInfoRows(int full) {
  if (!IsOpen(kChildSlot)) return;
  const int object = Settings().parentObject, side = Settings().parentSide;
  // This is where a choice made in the object window takes effect. A new parent must reset the
  // tracking, since the states and counts are indexed by child number and would otherwise carry
  // over from the old parent.
  if (object != lists.seenParentObject || side != lists.seenParentSide) {
    lists.seenParentObject = object;
    lists.seenParentSide = side;
    ResetChildInfoTracking();
  } else if (full != 0) {
    ResetChildInfoTracking();
  }
  BuildChildInfoRows();
  RefreshObjInfoRows(kChildSlot, lists.childRows, lists.childStates, ObjWatchCounts.children,
                     lists.childRowCount, lists.childForce, lists.childCount);
  lists.childForce = 0;
}

void SetObjInfoFilter(int filter, int clearSelection, int refresh) {
  if (!IsOpen(kObjSlot)) return;
  Settings().sideFilter = filter;
  ResetObjInfoTracking();
  BuildObjInfoRows();
  // Needed even when the build keeps the row count: going from fronts to backs with 10 objects in
  // use gives 10 rows both times, and the old selection would silently pass to the other side.
  if (clearSelection != 0) ForgetListPosition(kObjSlot);
  if (refresh != 0) {
    BuildObjInfoRows();
    RefreshObjectList();
  }
}

void ApplyObjColumnSet() {
  // Returns when the chosen set already matches the flags, which spares both lists a rebuild.
  if (LoadObjColumnSet() == 0) return;
  SetObjInfoColumns(kObjSlot, DebugPlacementOf(kObjSlot), SystemSave.objColumnWidths);
  if (IsOpen(kObjSlot)) {
    // New columns leave the existing cells out of step, so the reset forces every row to be
    // rewritten even where no watch count changed.
    ResetObjInfoTracking();
    BuildObjInfoRows();
    BuildObjInfoRows();
    RefreshObjectList();
  }
  SetObjInfoColumns(kChildSlot, DebugPlacementOf(kChildSlot), SystemSave.objChildColumnWidths);
  if (IsOpen(kChildSlot)) {
    ResetChildInfoTracking();
    BuildChildInfoRows();
    // The 0 asks for no further reset; the force flag set just above still makes this pass write
    // every row.
    RefreshChildInfoRows(0);
  }
}

void SelectObjInfoParent(int row) {
  ObjInfoSettings& settings = Settings();
  if (row >= 0 && row < kObjRowMax) {
    // Takes what the row last displayed rather than what the latest build assigned to it, so the
    // parent is the one seen on screen. A row not yet written, or past the end, gives -1.
    settings.parentObject = lists.objRows[row].lastObject;
    settings.parentSide = lists.objRows[row].lastSide;
  } else {
    settings.parentObject = -1;
    settings.parentSide = -1;
  }
  SetChildInfoCaption();
}

void SetChildInfoCaption() {
  platform::DialogSpec* spec = DebugWindowSpec(kChildSlot);
  if (spec == nullptr) return;
  const int object = Settings().parentObject, side = Settings().parentSide;
  char caption[128];
  // The same bounds as in ParentChildren, so the caption asks for a parent whenever the stored one
  // is out of range.
  if (object < 0 || object >= lists.objectCount || side < 0 || side > 1) {
    FormatString(caption, "%s%s", kCaptionHead, kCaptionNoParent);
  } else {
    FormatString(caption, side == 0 ? kCaptionFront : kCaptionBack, kCaptionHead, object);
  }
  spec->captionSjis = caption;
}

void OpenChildInfoWindow() {
  if (!IsOpen(kChildSlot)) DebugWindowTable[kChildSlot] = CreateDebugWindow(kChildSlot);
}

void CloseChildInfoWindow() {
  if (IsOpen(kChildSlot)) CloseDebugWindow(kChildSlot, 0);
}

void UpdateDebugObjectSelection() {
  DebugObjectSelection = {-1, -1, -1};
  // Copies a window's selected row if it is open and the row lies within the built table;
  // otherwise the selection found so far stands.
  auto take = [](int slot, const ObjInfoRow* rows, int rowCount) {
    if (!IsOpen(slot)) return;
    const int row = SelectedRow(slot);
    if (row < 0 || row >= rowCount) return;
    DebugObjectSelection = {rows[row].object, rows[row].side, rows[row].child};
  };
  take(kObjSlot, lists.objRows, lists.objRowCount);
  // Taken second, so a selected child wins over the selected object.
  take(kChildSlot, lists.childRows, lists.childRowCount);
}

int WatchedObjChildParent(int* object, int* side) {
  const int o = Settings().parentObject, s = Settings().parentSide;
  // On 0 the outputs are left unwritten. The limit is the live ObjCount, not the count kept when
  // the object window opened.
  if (!IsOpen(kChildSlot) || o < 0 || o >= ObjCount() || s < 0 || s > 1) return 0;
  *object = o;
  *side = s;
  return 1;
}

int OutlinedDebugObjectSelection(int* object, int* child) {
  // Returns 0 and leaves the outputs alone when the outline is switched off or nothing is
  // selected; a child of -1 in the result means the object itself.
  if (Settings().selectionOutline == 0 || DebugObjectSelection.object < 0) return 0;
  *object = DebugObjectSelection.object;
  *child = DebugObjectSelection.child;
  return 1;
}

}  // namespace sf
