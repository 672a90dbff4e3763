/*
 * Fills a debugger list with one row per message window and keeps its cells current while the game
 * runs. A column table assigns each column to one of five views or to all of them, and a column's
 * index in that table selects what ReadCell gathers and how FormatCell words it. RefreshMsgWinInfo
 * compares the gathered ints with a cache and writes the text of cells whose ints differ. Changing
 * the view or the show-unused flag goes through Rebuild, which blanks the rows and invalidates the
 * cache, so the next refresh must run before text appears. View, flag and column widths live in
 * the system save and outlast the window.
 */
#include "debugger/state/msg_win_info.h"

#include <algorithm>
#include <cstring>

#include "base/format.h"
#include "base/system_save_record.h"
#include "config/gameexe_config.h"
#include "debugger/host/debug_host.h"
#include "debugger/host/list_windows.h"
#include "text/msg_windows.h"

namespace sf {

// Caption, default width and view of each column, -1 meaning all views. The index is the def
// number used by the switches in ReadCell and FormatCell and by the saved widths, so inserting an
// entry means renumbering those cases. Captions are Shift-JIS bytes; a hex escape takes in any hex
// digit that follows it, so a caption must not put 0-9 or a-f straight after one.
const MsgWinInfoColumnDef MsgWinInfoColumnDefs[kMsgWinInfoColumnDefCount] = {
    {"No", 30, -1},
    {"\x8f\xf3\x91\xd4", 50, -1},                             // 状態
    {"\xc0\xb2\xcc\xdf", 70, -1},                             // ﾀｲﾌﾟ
    {"\x95\xb6\x8e\x9a\x90\x94", 60, 0},                      // 文字数
    {"\x95\xb6\x8e\x9a\xbb\xb2\xbd\xde", 40, 0},              // 文字ｻｲｽﾞ
    {"\x95\xb6\x8e\x9a\x90\x46", 60, 0},                      // 文字色
    {"\x8d\xc0\x95\x57 ( Base : X, Y )", 140, 0},             // 座標 ( Base : X, Y )
    {"\x94\x77\x8c\x69 ( Use : R, G, B, Tr, Mod )", 200, 0},  // 背景 ( Use : R, G, B, Tr, Mod )
    {"\x98\x67 ( Use : No )", 110, 0},                        // 枠 ( Use : No )
    {"\x8c\xbb\x8d\xdd\x82\xcc\x95\xb6\x8e\x9a\x90\x94", 60, 1},          // 現在の文字数
    {"\x8c\xbb\x8d\xdd\x82\xcc\x95\xb6\x8e\x9a\xbb\xb2\xbd\xde", 40, 1},  // 現在の文字ｻｲｽﾞ
    {"\x8c\xbb\x8d\xdd\x82\xcc\x95\xb6\x8e\x9a\x90\x46", 60, 1},          // 現在の文字色
    {"Gameexe.ini \x82\xcc\x95\xb6\x8e\x9a\x90\x94", 60, 1},          // Gameexe.ini の文字数
    {"Gameexe.ini \x82\xcc\x95\xb6\x8e\x9a\xbb\xb2\xbd\xde", 40, 1},  // Gameexe.ini の文字ｻｲｽﾞ
    {"Gameexe.ini \x82\xcc\x95\xb6\x8e\x9a\x90\x46", 60, 1},          // Gameexe.ini の文字色
    {"\x8c\xbb\x8d\xdd\x82\xcc\x8d\xc0\x95\x57 ( Base : X, Y )", 140,
     2},  // 現在の座標 ( Base : X, Y )
    {"\x8c\xbb\x8d\xdd\x82\xcc\x8f\x89\x8a\xfa\x89\xbb\x8d\xc0\x95\x57", 140,
     2},  // 現在の初期化座標
    {"Gameexe.ini \x82\xcc\x8f\x89\x8a\xfa\x89\xbb\x8d\xc0\x95\x57", 140,
     2},  // Gameexe.ini の初期化座標
    {"\x8c\xbb\x8d\xdd\x82\xcc\x94\x77\x8c\x69\x90\xa7\x8c\xe4", 80, 3},  // 現在の背景制御
    {"\x8c\xbb\x8d\xdd\x82\xcc\x94\x77\x8c\x69\x90\x46 ( R, G, B, Tr, Mod )", 130,
     3},  // 現在の背景色 ( R, G, B, Tr, Mod )
    {"\x8c\xbb\x8d\xdd\x82\xcc\xb5\xb0\xc5\xb0\x90\xa7\x8c\xe4\x82\xcc\x94\x77\x8c\x69\x90\x46",
     130, 3},  // 現在のｵｰﾅｰ制御の背景色
    {"Gameexe.ini \x82\xcc\x94\x77\x8c\x69\x90\xa7\x8c\xe4", 80, 3},  // Gameexe.ini の背景制御
    {"Gameexe.ini \x82\xcc\xb5\xb0\xc5\xb0\x90\xa7\x8c\xe4\x82\xcc\x94\x77\x8c\x69\x90\x46", 130,
     3},  // Gameexe.ini のｵｰﾅｰ制御の背景色
    {"\x8c\xbb\x8d\xdd\x82\xcc\x98\x67\x90\xa7\x8c\xe4", 80, 4},  // 現在の枠制御
    {"\x8c\xbb\x8d\xdd\x82\xcc\x98\x67\x94\xd4\x8d\x86", 40, 4},  // 現在の枠番号
    {"\x8c\xbb\x8d\xdd\x82\xcc\xb5\xb0\xc5\xb0\x90\xa7\x8c\xe4\x82\xcc\x98\x67\x94\xd4\x8d\x86", 40,
     4},  // 現在のｵｰﾅｰ制御の枠番号
    {"Gameexe.ini \x82\xcc\x98\x67\x90\xa7\x8c\xe4", 80, 4},  // Gameexe.ini の枠制御
    {"Gameexe.ini \x82\xcc\xb5\xb0\xc5\xb0\x90\xa7\x8c\xe4\x82\xcc\x98\x67\x94\xd4\x8d\x86", 40,
     4},  // Gameexe.ini のｵｰﾅｰ制御の枠番号
};

// The ints last written, indexed by window number, not by row. A window's visible cells are packed
// one after another, so the layout depends on the view. The longest is view 3 with 20 ints: 3 for
// the common columns, then 1 + 5 + 5 + 1 + 5.
std::int32_t MsgWinInfoCache[64][kMsgWinInfoCacheInts];

namespace {

constexpr int kSlot = kDebugWindowSlotMsgWinInfo;
// Control id of the radio button for view 0; the other views follow consecutively, so view 2 is
// 20183.
constexpr int kFirstViewId = 20181;
// Set by the widest cell, the background of view 0: one control flag and five colour values.
constexpr int kCellInts = 6;

constexpr char kOwner[] = "\xb5\xb0\xc5\xb0\x90\xa7\x8c\xe4";     // ｵｰﾅｰ制御
constexpr char kUser[] = "\xd5\xb0\xbb\xde\xb0\x90\xa7\x8c\xe4";  // ﾕｰｻﾞｰ制御
// Indexed by the anchor bits AddPosition packs: bit 0 picks right over left, bit 1 lower over
// upper.
constexpr const char* kBaseNames[] = {
    "\x8d\xb6\x8f\xe3\x8a\xee\x8f\x80", "\x89\x45\x8f\xe3\x8a\xee\x8f\x80",
    "\x8d\xb6\x89\xba\x8a\xee\x8f\x80",
    "\x89\x45\x89\xba\x8a\xee\x8f\x80"};  // 左上基準 右上基準 左下基準 右下基準
constexpr char kColourFormat[] = "%d, %d, %d,  %d,  %d";

MsgWinInfoSettings& Settings() { return SystemSave.msgWinInfoSettings; }
DebugWindowPlacement& Placement() { return DebugPlacementOf(kSlot); }

bool InView(int def, int view) {
  const int v = MsgWinInfoColumnDefs[def].view;
  return v == -1 || v == view;
}

// Sets each cached int to 0xA5A5A5A5, a large negative number that the displayed values are not
// expected to take, so the next refresh finds the cells changed and writes them. Zero would not
// do, since many cells really hold 0 and would stay blank.
void FillCache() { std::memset(MsgWinInfoCache, 0xA5, sizeof MsgWinInfoCache); }

// The window's state: -1 unused (its configured use value 0 or 2), 1 drawn this frame, else 0.
int WindowState(int window) { return IsMsgWinVisible(window, 1); }

// Used both for counting rows and for filling them, so that the two agree on which windows have a
// row.
bool Listed(int window, int showUnused) { return showUnused != 0 || WindowState(window) != -1; }

// One cell's values, the ints its text is made of.
struct Cell {
  std::int32_t v[kCellInts] = {};
  int count = 0;
  // Does not test the bound: a case in ReadCell may add at most kCellInts values.
  void Add(std::int32_t value) { v[count++] = value; }
};

// Packs the two anchors into an index from 0 to 3, taking any nonzero anchor as set. An x anchor
// of 0 with a y anchor of 1 gives 2, the lower-left name in kBaseNames.
void AddPosition(Cell& c, int xAnchor, int yAnchor, int x, int y) {
  c.Add((xAnchor != 0 ? 1 : 0) | (yAnchor != 0 ? 2 : 0));
  c.Add(x);
  c.Add(y);
}

// Four components and the mode make the five values kColourFormat prints.
void AddColour(Cell& c, const std::uint8_t (&rgba)[4], int mod) {
  for (std::uint8_t component : rgba) c.Add(component);
  c.Add(mod);
}

// Reads five consecutive ints, so the array passed must hold at least that many.
void AddColour(Cell& c, const int* values) {
  for (int i = 0; i < 5; ++i) c.Add(values[i]);
}

// The background in force: the state's owner colour under owner control, else the player's.
void AddBackgroundInForce(Cell& c, const MsgWinState& state) {
  if (state.attrMod != 0) {
    AddColour(c, state.attr, state.attrMode);
  } else {
    AddColour(c, SystemSave.windowAttr);
  }
}

// Same choice for the frame as for the background: the window's own number under owner control,
// else the player's setting.
int FrameInForce(const MsgWinState& state) {
  return state.wakuMod != 0 ? state.wakuNo : SystemSave.windowFrameType;
}

// Gathers the raw values of one cell. The number of ints added must depend on def alone, never on
// the state, because RefreshMsgWinInfo places the following cells by it. FormatCell reads the
// values back by position, so a change of order here needs the same change there.
void ReadCell(int def, int window, int row, Cell& c) {
  const MsgWinState& state = MsgWinStates[window];
  const MsgWinWork& work = MsgWinWorks[window];
  const MsgWinSettings& config = Gameexe.windows.msgWin[window];
  switch (def) {
    case 0:
      // The row is cached instead of the window number, which never changes for a given cache
      // line; a window that moves to another row thus gets its number written there.
      c.Add(row);
      return;
    case 1:
      c.Add(WindowState(window));
      return;
    case 2:
      c.Add(config.wakuSetNo == -1 ? 1 : 0);
      return;
    // The overview column of view 0 and the detailed column of another view show the same values,
    // hence the paired cases here and below.
    case 3:
    case 9:
      c.Add(work.layout.cols);
      c.Add(work.layout.rows);
      return;
    case 4:
    case 10:
      c.Add(state.mojiSize);
      return;
    case 5:
    case 11:
      c.Add(state.mojiColor);
      c.Add(state.shadowColor);
      return;
    case 6:
    case 15:
      AddPosition(c, state.curXAnchor, state.curYAnchor, state.curX, state.curY);
      return;
    case 7:
      // The flag is cached along with the colour, so a switch between owner and user control is
      // noticed even when both colours are equal.
      c.Add(state.attrMod != 0 ? 1 : 0);
      AddBackgroundInForce(c, state);
      return;
    case 8:
      c.Add(state.wakuMod != 0 ? 1 : 0);
      c.Add(FrameInForce(state));
      return;
    case 12:
      c.Add(config.mojiCnt[0]);
      c.Add(config.mojiCnt[1]);
      return;
    case 13:
      c.Add(config.mojiSize);
      return;
    case 14:
      c.Add(config.colorIndices[0]);
      c.Add(config.colorIndices[1]);
      return;
    case 16:
      AddPosition(c, state.baseXAnchor, state.baseYAnchor, state.baseX, state.baseY);
      return;
    case 17:
      AddPosition(c, config.anchor[0], config.anchor[1], config.pos[0], config.pos[1]);
      return;
    case 18:
      c.Add(state.attrMod != 0 ? 1 : 0);
      return;
    case 19:
      AddBackgroundInForce(c, state);
      return;
    case 20:
      AddColour(c, state.attr, state.attrMode);
      return;
    case 21:
      c.Add(config.attrMod != 0 ? 1 : 0);
      return;
    case 22:
      AddColour(c, config.attr.data());
      return;
    case 23:
      c.Add(state.wakuMod != 0 ? 1 : 0);
      return;
    case 24:
      c.Add(FrameInForce(state));
      return;
    case 25:
      c.Add(state.wakuNo);
      return;
    case 26:
      c.Add(config.wakuMod != 0 ? 1 : 0);
      return;
    // Def 27, the last column of the table, ends up here.
    default:
      c.Add(config.wakuNo);
      return;
  }
}

const char* ControlText(int owner) { return owner != 0 ? kOwner : kUser; }

// The cell's text; the number column shows the window, though it follows the row.
void FormatCell(int def, int window, const Cell& c, char (&out)[128]) {
  const std::int32_t* v = c.v;
  switch (def) {
    case 0:
      FormatString(out, "%03d", window);
      return;
    case 1:
      FormatString(out, "%s",
                   v[0] == -1  ? "\x96\xa2\x8e\x67\x97\x70"
                   : v[0] == 0 ? "\x81\x9b\x8f\xc1\x8b\x8e"
                               : "\x81\x9c\x95\x5c\x8e\xa6");  // 未使用 ○消去 ●表示
      return;
    case 2:
      FormatString(out, "%s",
                   v[0] != 0 ? "\xcc\xd9\xbd\xb8\xd8\xb0\xdd"
                             : "\xb3\xa8\xdd\xc4\xde\xb3");  // ﾌﾙｽｸﾘｰﾝ ｳｨﾝﾄﾞｳ
      return;
    case 3:
    case 9:
    case 12:
      FormatString(out, "%d x %d", v[0], v[1]);
      return;
    case 4:
    case 10:
    case 13:
      FormatString(out, "%d", v[0]);
      return;
    case 5:
    case 11:
    case 14:
      FormatString(out, "%03d, %03d", v[0], v[1]);
      return;
    case 6:
    case 15:
    case 16:
    case 17:
      // v[0] comes from AddPosition and so stays within the four names. Values 3, 10, 20 print as
      // 3, the lower-right name, then 10, 20.
      FormatString(out, "%d (%s) \x81\x46 %d, %d", v[0], kBaseNames[v[0]], v[1],
                   v[2]);  // %d (%s) ： %d, %d
      return;
    case 7:
      FormatString(
          out,
          v[0] != 0
              ? "\xb5\xb0\xc5\xb0\x90\xa7\x8c\xe4 \x81\x46 %d, %d, %d,  %d,  %d"  // ｵｰﾅｰ制御 ： %d,
                                                                                  // %d, %d,  %d, %d
              : "\xd5\xb0\xbb\xde\xb0\x90\xa7\x8c\xe4 \x81\x46 %d, %d, %d,  %d,  %d",  // ﾕｰｻﾞｰ制御
                                                                                       // ： %d, %d,
                                                                                       // %d,  %d,
                                                                                       // %d
          v[1], v[2], v[3], v[4], v[5]);
      return;
    case 8:
      FormatString(out,
                   v[0] != 0 ? "\xb5\xb0\xc5\xb0\x90\xa7\x8c\xe4 \x81\x46 %03d"
                             : "\xd5\xb0\xbb\xde\xb0\x90\xa7\x8c\xe4 \x81\x46 %03d",
                   v[1]);  // ｵｰﾅｰ制御 ： %03d ﾕｰｻﾞｰ制御 ： %03d
      return;
    case 18:
    case 21:
    case 23:
    case 26:
      FormatString(out, "%s", ControlText(v[0]));
      return;
    case 19:
    case 20:
    case 22:
      FormatString(out, kColourFormat, v[0], v[1], v[2], v[3], v[4]);
      return;
    // Defs 24, 25 and 27, the plain frame numbers.
    default:
      FormatString(out, "%03d", v[0]);
      return;
  }
}

platform::DialogControl* Control(int id) {
  platform::DialogSpec* spec = DebugWindowSpec(kSlot);
  return spec != nullptr ? platform::FindDialogControl(*spec, id) : nullptr;
}

int ListTopRow() {
  const platform::DialogControl* list = Control(kDebugListId);
  return list != nullptr ? list->topIndex : 0;
}

int ListSelectedRow() {
  const platform::ListViewData* list = DebugWindowList(kSlot, kDebugListId);
  return list != nullptr ? FirstSelectedRow(*list) : -1;
}

// The view and the show-unused flag as the system save holds them; a damaged one shows view 0.
int CurrentView() {
  const int view = Settings().view;
  return view >= 0 && view < kMsgWinInfoViews ? view : 0;
}

// Rebuilds the rows (and, with columns, the view's columns) keeping the selection and top row.
void Rebuild(bool columns, int oldView) {
  // Taken before the rows are replaced, which clears their states. Both are row indexes, so after
  // a change of the show-unused flag the same index may stand for another window.
  const int top = ListTopRow();
  const int selected = ListSelectedRow();
  if (columns) {
    // Must come before SetMsgWinInfoColumns, which clears the columns that carry the widths the
    // user dragged.
    SaveMsgWinInfoColumnWidths(kSlot, oldView);
    SetMsgWinInfoColumns(kSlot, CurrentView());
  }
  // Follows the column change because each row gets as many cells as the list has columns.
  BuildMsgWinInfoRows(kSlot, Settings().showUnused);
  // The new rows are blank; with the old cache kept, cells whose values had not changed would stay
  // empty.
  FillCache();
  SetDebugListPosition(kSlot, selected, top);
}

void InitMsgWinInfoWindow(int slot) {
  RegisterDebugWindow(DebugWindowSlot[slot].title, slot, DebugWindowTable[slot]);
  DebugWindowPlacement& placement = Placement();
  const bool stored = placement.notStored == 0;
  // Without a stored placement the window opens on view 0 with unused windows hidden.
  if (!stored) Settings() = {0, 0};
  if (platform::ListViewData* list = DebugWindowList(slot, kDebugListId)) list->gridLines = true;
  const int view = CurrentView();
  for (int i = 0; i < kMsgWinInfoViews; ++i) {
    if (platform::DialogControl* radio = Control(kFirstViewId + i)) radio->value = i == view;
  }
  if (platform::DialogControl* check = Control(kMsgWinInfoShowUnusedId)) {
    check->value = Settings().showUnused != 0 ? 1 : 0;
  }
  // Has to run while notStored still has its old value, since that is what makes it load the
  // default widths.
  SetMsgWinInfoColumns(slot, view);
  BuildMsgWinInfoRows(slot, Settings().showUnused);
  FillCache();
  if (stored) RestoreDebugListPosition(slot);
  // The widths just set are the ones the next opening takes.
  placement.notStored = 0;
}

}  // namespace

int MsgWinInfoWindowProc(int slot, const DebugWindowEvent& event) {
  switch (event.message) {
    case DebugWindowMsg::kInitDialog:
      InitMsgWinInfoWindow(slot);
      return 0;
    case DebugWindowMsg::kCommand:
      if (event.control >= kFirstViewId && event.control < kFirstViewId + kMsgWinInfoViews) {
        SetMsgWinInfoView(event.control - kFirstViewId);
      } else if (event.control == kMsgWinInfoShowUnusedId) {
        const platform::DialogControl* check = Control(kMsgWinInfoShowUnusedId);
        // Takes the state from the check box itself, so the box must already have toggled when the
        // command arrives.
        SetMsgWinInfoShowUnused(check != nullptr ? check->value & 1 : 0);
      }
      return 0;
    default:
      return DebugWindowMessage(slot, event);
  }
}

// Makes blank rows for the listed windows and drops selection and focus. It leaves the cache
// alone, so a caller must also call FillCache to have the cells written again.
void BuildMsgWinInfoRows(int slot, int showUnused) {
  platform::ListViewData* list = DebugWindowList(slot, kDebugListId);
  if (list == nullptr) return;
  int count = 0;
  for (int window = 0; window < kMsgWinCount; ++window) count += Listed(window, showUnused);
  // A list that has no columns yet still gets one cell per row.
  const std::size_t columns = std::max<std::size_t>(list->columns.size(), 1);
  list->rows.assign(static_cast<std::size_t>(count), std::vector<std::string>(columns));
  list->rowCount = count;
  list->rowStates.assign(static_cast<std::size_t>(count), 0);
  list->focused = -1;
}

void SetMsgWinInfoColumns(int slot, int view) {
  DebugWindowPlacement& placement = DebugPlacementOf(slot);
  // Loads the defaults for all columns, not just those of this view, so that a later switch finds
  // a width for each of them.
  if (placement.notStored != 0) {
    for (int def = 0; def < kMsgWinInfoColumnDefCount; ++def) {
      placement.columnWidths[def] = MsgWinInfoColumnDefs[def].width;
    }
  }
  platform::ListViewData* list = DebugWindowList(slot, kDebugListId);
  if (list == nullptr) return;
  list->columns.clear();
  for (int def = 0; def < kMsgWinInfoColumnDefCount; ++def) {
    if (InView(def, view)) {
      list->columns.push_back({MsgWinInfoColumnDefs[def].caption, placement.columnWidths[def]});
    }
  }
  // Existing rows are resized to the new column count and emptied, since their old texts belong to
  // other columns.
  for (std::vector<std::string>& cells : list->rows) cells.assign(list->columns.size(), "");
}

// Walks the table in the order SetMsgWinInfoColumns added the columns, so the nth match is the nth
// list column: in view 2, list column 3 is def 15. The three common columns share one width across
// views. The view given must be the one the list currently shows.
void SaveMsgWinInfoColumnWidths(int slot, int view) {
  const platform::ListViewData* list = DebugWindowList(slot, kDebugListId);
  if (list == nullptr) return;
  DebugWindowPlacement& placement = DebugPlacementOf(slot);
  std::size_t column = 0;
  for (int def = 0; def < kMsgWinInfoColumnDefCount; ++def) {
    if (!InView(def, view) || column >= list->columns.size()) continue;
    placement.columnWidths[def] = ClampColumnWidth(list->columns[column++].width);
  }
}

void SetMsgWinInfoView(int view) {
  // A zero table entry means the window is not open; the request is then dropped and the setting
  // stays as it was.
  if (DebugWindowTable[kSlot] == 0 || view < 0 || view >= kMsgWinInfoViews) return;
  // Read before the setting is overwritten, as Rebuild needs it to file the widths under the right
  // columns.
  const int oldView = CurrentView();
  Settings().view = view;
  Rebuild(true, oldView);
}

void SetMsgWinInfoShowUnused(int flag) {
  if (DebugWindowTable[kSlot] == 0) return;
  Settings().showUnused = flag != 0 ? 1 : 0;
  Rebuild(false, CurrentView());
}

// Rewrites the cells whose values changed since the last call. Only a full of exactly 1 discards
// the cache first; other values give an ordinary refresh.
void RefreshMsgWinInfo(int full) {
  if (DebugWindowTable[kSlot] == 0) return;
  if (full == 1) FillCache();
  const int view = CurrentView();
  const int showUnused = Settings().showUnused;
  int row = 0;
  for (int window = 0; window < kMsgWinCount; ++window) {
    // Skipped windows do not advance the row: with windows 0 and 2 listed, window 2 is row 1, yet
    // its cache line is still 2.
    if (!Listed(window, showUnused)) continue;
    std::int32_t* cache = MsgWinInfoCache[window];
    int at = 0;  // the cell's place in the window's cache
    int column = 0;
    for (int def = 0; def < kMsgWinInfoColumnDefCount; ++def) {
      if (!InView(def, view)) continue;
      Cell cell;
      ReadCell(def, window, row, cell);
      const std::size_t bytes = static_cast<std::size_t>(cell.count) * sizeof cell.v[0];
      // Compares just the ints this cell uses. In view 1 the common columns take places 0 to 2,
      // the character count 3 and 4, and the size 5.
      if (std::memcmp(cache + at, cell.v, bytes) != 0) {
        std::memcpy(cache + at, cell.v, bytes);
        char text[128];
        FormatCell(def, window, cell, text);
        SetDebugListCell(kSlot, row, column, text);
      }
      // Advances for unchanged cells too, or the next cell would be compared with the wrong ints.
      at += cell.count;
      ++column;
    }
    ++row;
  }
}

}  // namespace sf
