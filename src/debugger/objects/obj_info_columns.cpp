/*
 * Formats the cells of an object row in the object information windows, and keeps the column sets,
 * widths and dialog that decide which cells are shown. FormatObjInfoRow packs its arguments into a
 * RowSource and sends each flagged definition through FormatCell, which picks a table entry, a
 * correction slot or a special formatter. The flags come from LoadObjColumnSet, and
 * SetObjInfoColumns builds the list's columns from the same flags, so rows must be written after
 * both. The dialog edits a private copy of the sets that reaches the system save only on OK.
 */
#include "debugger/objects/obj_info_columns.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "base/format.h"
#include "base/system_save_record.h"
#include "config/gameexe_tables.h"
#include "debugger/host/debug_host.h"
#include "debugger/host/list_windows.h"
#include "graphics/tone_curve.h"
#include "objects/bust_shots.h"
#include "objects/obj_effects.h"
#include "objects/obj_records.h"

namespace sf {

// The position here is the definition number used by the flags, the stored widths, kColumnBoxes,
// kValueCells and the case labels of the formatters. A moved entry must be moved in all of them,
// and it changes the meaning of sets already saved.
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

// Bound to the array inside the save record, so the dialog's OK and the defaults write straight
// into it.
int32_t (&ObjColumnSets)[kObjColumnSetCount][kObjInfoColumnCount] = SystemSave.objColumnSets;
// Independent of the saved objInfoSettings.columnSet: this one picks the set being edited, that
// one the set the windows use.
int ObjInfoColumnsCurrentSet = 0;
// A copy of the set in use, so edits stored by the dialog do not reach the windows until
// LoadObjColumnSet runs again.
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
// Indexed by definition number; the 0 at the front only keeps the index aligned, as loops start at
// kFirstBoxColumn.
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

// One block of the dialog: its columns from first to last inclusive, and the buttons that set or
// clear them together.
struct ColumnGroup {
  int first;
  int last;
  int selectId;
  int clearId;
};
// Follows the rows of kColumnBoxes, with a basic block of 1 to 8 because column 0 has no box. The
// button ids do not rise with the columns, so each pair is listed.
constexpr ColumnGroup kGroups[] = {
    {1, 8, 20374, 20508},   {9, 13, 20377, 20511},  {14, 18, 20375, 20509}, {19, 26, 20376, 20510},
    {27, 30, 20382, 20516}, {31, 38, 20381, 20515}, {39, 44, 20378, 20512}, {45, 48, 20383, 20517},
    {49, 50, 20379, 20513}, {51, 57, 20380, 20514},
};

// Lives across openings, but work is reloaded at each kInitDialog, so only open and dialog carry
// meaning between calls.
struct ColumnsDlgState {
  bool open = false;
  platform::DialogSpec* dialog = nullptr;
  int32_t work[kObjColumnSetCount][kObjInfoColumnCount] = {};
};
ColumnsDlgState columns;

// Every access to work goes through this clamp, so a bad global value selects the nearest valid
// set instead of reading outside the array.
int CurrentSet() { return std::clamp(ObjInfoColumnsCurrentSet, 0, kObjColumnSetCount - 1); }

// The definitions a window shows as columns, in order.
bool ShownColumn(int def) {
  // SetObjInfoColumns and SaveObjInfoColumnWidths both count columns with this test; they would
  // pair widths with the wrong definitions if one of them used another.
  return ObjInfoColumnFlags[def] != 0 && ObjInfoColumnDefs[def].caption[0] != '\0';
}

void ShowCurrentSet(platform::DialogSpec& dialog) {
  const int set = CurrentSet();
  for (int column = kFirstBoxColumn; column <= kLastBoxColumn; ++column) {
    if (platform::DialogControl* box = platform::FindDialogControl(dialog, kColumnBoxes[column])) {
      // Any non-zero stored int shows as a ticked box.
      box->value = columns.work[set][column] != 0 ? 1 : 0;
    }
  }
  for (int set2 = 0; set2 < kObjColumnSetCount; ++set2) {
    if (platform::DialogControl* radio = platform::FindDialogControl(dialog, kFirstSetId + set2)) {
      radio->value = set2 == set ? 1 : 0;
    }
  }
}

// Changes work first and then redraws, so the boxes agree with the data after a button that
// touched many columns.
void SetColumns(platform::DialogSpec& dialog, int first, int last, int value) {
  for (int column = first; column <= last; ++column) columns.work[CurrentSet()][column] = value;
  ShowCurrentSet(dialog);
}

// A column's box, a group's or every column's select and clear, or a set's button.
void OnColumnCommand(platform::DialogSpec& dialog, int id) {
  if (id >= kFirstSetId && id < kFirstSetId + kObjColumnSetCount) {
    // Takes effect immediately and is not undone by cancel, unlike the edits in work.
    ObjInfoColumnsCurrentSet = id - kFirstSetId;
    ShowCurrentSet(dialog);
    return;
  }
  if (id == kSelectAllId || id == kClearAllId) {
    SetColumns(dialog, kFirstBoxColumn, kLastBoxColumn, id == kSelectAllId ? 1 : 0);
    return;
  }
  // For example 20377 sets columns 9 to 13 to 1, and 20511 sets the same five to 0.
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
  // Writes all five sets, not just the visible one, because the user may have edited several
  // before pressing OK.
  for (int set = 0; set < kObjColumnSetCount; ++set) {
    for (int column = kFirstBoxColumn; column <= kLastBoxColumn; ++column) {
      ObjColumnSets[set][column] = columns.work[set][column];
    }
  }
}

// OK must store before it ends the dialog; cancel simply leaves work behind. Clicks on other
// controls change work alone.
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

// The cells of a row.
constexpr std::size_t kCellSize = 512;
using Cell = char[kCellSize];

// Indexed by the record's type, so the order must follow the object type values. The texts are
// Shift-JIS bytes. A hex escape takes in all hex digits after it, so a following 0-9 or a-f needs
// a separate literal.
constexpr const char* kTypeNames[] = {
    "\x96\xa2\x8e\x67\x97\x70",          // 未使用
    "G00/PDT",                           //
    "ANM",                               //
    "\xcc\xa8\xd9\xc0\xb0",              // ﾌｨﾙﾀｰ
    "\x95\xb6\x8e\x9a",                  // 文字
    "\x8a\xc2\x8b\xab",                  // 環境
    "\x90\x94\x92\x6c",                  // 数値
    "\xca\xde\xbd\xc4\xbc\xae\xaf\xc4",  // ﾊﾞｽﾄｼｮｯﾄ
    "\x8e\x71\x8e\x9d\x82\xbf",          // 子持ち
    "\xbb\xd1\xc8\xb2\xd9",              // ｻﾑﾈｲﾙ
};
// Indexed directly by animeMode, with the blank first entry holding the place of the mode that
// FormatAnimeStatus reports as owner control.
constexpr const char* kAnimeModeNames[] = {
    "",
    "\x83\x47\x83\x89\x81\x5b",                          // エラー
    "\x92\xe2\x8e\x7e",                                  // 停止
    "\x83\x49\x81\x5b\x83\x69\x81\x5b\x90\xa7\x8c\xe4",  // オーナー制御
    "\x83\x8f\x83\x93\x83\x56\x83\x87\x83\x62\x83\x67",  // ワンショット
    "\x83\x8b\x81\x5b\x83\x76",                          // ループ
    "\xdc\xdd\xbc\xae\xaf\xc4\xd8\xcb\xdf\xb0\xc4",      // ﾜﾝｼｮｯﾄﾘﾋﾟｰﾄ
    "\x83\x8a\x83\x73\x81\x5b\x83\x67",                  // リピート
    "\xdc\xdd\xbc\xae\xaf\xc4\x8a\x4a\x95\xfa",          // ﾜﾝｼｮｯﾄ開放
    "\x96\xda\x83\x70\x83\x60",                          // 目パチ
    "\x8c\xfb\x83\x70\x83\x4e",                          // 口パク
};
constexpr const char* kDispModNames[] = {
    "\x92\xca\x8f\xed",  // 通常
    "\x89\xc1\x8e\x5a",  // 加算
    "\x8c\xb8\x8e\x5a",  // 減算
};
constexpr char kUndefined[] = "\x96\xa2\x92\xe8\x8b\x60";  // 未定義
constexpr char kUnknown[] = "\x95\x73\x96\xbe";            // 不明
constexpr char kButtonMark[] = " (\xce\xde\xc0\xdd)";      // (ﾎﾞﾀﾝ)
constexpr char kOwnerControl[] =
    "\x83\x49\x81\x5b\x83\x69\x81\x5b\x90\xa7\x8c\xe4";  // オーナー制御
constexpr char kShown[] = "\x95\x5c\x8e\xa6";            // 表示
constexpr char kHidden[] = "\x94\xf1\x95\x5c\x8e\xa6";   // 非表示

// The weather words the status shows: the particle count, the pattern and the area.
constexpr int kWeatherCountWord = 1;
constexpr int kWeatherPatternWord = 4;
constexpr int kWeatherAreaWord = 10;

// Each starts a run of kObjRepSlots definitions, one for each correction slot; FormatCell
// subtracts it to get the slot number.
constexpr int kFirstRepPosColumn = 19;
constexpr int kFirstRepTrColumn = 31;

// A name field of a record: a save may leave it unterminated.
template <std::size_t N>
struct FieldText {
  // strnlen stops at N when the field has no terminator, and the extra byte in text leaves room
  // for one even then.
  explicit FieldText(const char (&field)[N]) {
    const std::size_t length = strnlen(field, N);
    std::memcpy(text, field, length);
    text[length] = '\0';
  }
  char text[N + 1];
};

// Bundles what the formatters need for one row. It holds references, not copies, so it must not
// outlive the FormatObjInfoRow call that fills it. The initializer there goes by position, so the
// member order matters.
struct RowSource {
  int object;
  int side;
  int child;
  const ObjectRecord& record;
  bool gan;  // a GAN is attached
  int bustShot;
  const ObjTextWork& text;
  const ObjChildTable* children;
  const ObjectSettings& settings;
};

// Sums wrap as the 32-bit values they are.
uint32_t Sum(const int32_t* values, int count) {
  uint32_t sum = 0;
  for (int i = 0; i < count; ++i) sum += static_cast<uint32_t>(values[i]);
  return sum;
}

// A child row shows just its child number. Otherwise the label is the object number with a front
// or back mark, except that a back row shows only the mark when sideFilter is 0.
void FormatRowLabel(Cell& cell, const RowSource& row) {
  if (row.child >= 0) {
    FormatString(cell, "%03d", row.child);
  } else if (row.side != 0 && SystemSave.objInfoSettings.sideFilter == 0) {
    FormatString(cell, "    (\x8c\xe3)");  // (後), under its front
  } else {
    FormatString(cell, row.side == 0 ? "%03d \x91\x4f" : "%03d \x8c\xe3", row.object);  // 前 後
  }
}

void FormatTypeName(Cell& cell, const RowSource& row) {
  const int type = row.record.type;
  const char* name = kUndefined;
  // Tested before the table, as an image with a GAN attached would otherwise be named like a plain
  // image. A type outside the table keeps the undefined text.
  if (type == kObjImage && row.gan) {
    name = "GAN";
  } else if (type >= 0 && type < static_cast<int>(std::size(kTypeNames))) {
    name = kTypeNames[type];
  }
  // An act of 0 already counts as a button; only negative values mean there is none.
  FormatString(cell, "%s%s", name,
               type != kObjNone && row.record.button.act >= 0 ? kButtonMark : "");
}

// Puts together up to three parts: the file, the tone curve label in round brackets when toneCurve
// is 0 or more, and the GAN file in square brackets for images with a GAN.
void FormatFileLabel(Cell& cell, const RowSource& row) {
  if (row.record.type == kObjNone) {
    cell[0] = '\0';
    return;
  }
  const FieldText file(row.record.fileName);
  const FieldText gan(row.record.ganFileName);
  const bool tone = row.record.toneCurve >= 0;
  const bool showGan = row.record.type == kObjImage && row.gan;
  char label[32] = "";
  if (tone) ToneCurveFormatLabel(row.record.toneCurve, label, sizeof label);
  if (tone && showGan) {
    FormatString(cell, "%s (%s)  [%s]", file.text, label, gan.text);
  } else if (tone) {
    FormatString(cell, "%s (%s)", file.text, label);
  } else if (showGan) {
    FormatString(cell, "%s  [%s]", file.text, gan.text);
  } else {
    FormatString(cell, "%s", file.text);
  }
}

// Images and ANM objects: an error, owner control or a named mode.
void FormatAnimeStatus(Cell& cell, const RowSource& row) {
  const ObjAnimeState& anime = row.record.anime;
  const int mode = anime.animeMode;
  const bool image = row.record.type == kObjImage;
  // The range test comes first because the later branches index the name table with mode.
  if (mode < 0 || mode >= static_cast<int>(std::size(kAnimeModeNames))) {
    FormatString(cell, "%s", kUndefined);
  } else if (mode == kAnimeError) {
    FormatString(cell, "%s", kAnimeModeNames[mode]);
  } else if (mode == kAnimeNone || mode == kAnimeOwnerControl || (image && mode == kAnimeStopped)) {
    // A stopped image counts as owner controlled, but a stopped ANM object goes on to the last
    // branch and shows its set number and mode name.
    FormatString(cell, "%s", kOwnerControl);
  } else if (image && !row.gan) {
    // An image that animates without a GAN has no set number, so its wait value is shown instead.
    FormatString(cell, "\x8a\xc8\x88\xd5 : %s (Wait=%d)", kAnimeModeNames[mode],  // 簡易
                 anime.waitSpeed);
  } else {
    FormatString(cell, "%03d : %s", image ? anime.ganSet : anime.anmSet, kAnimeModeNames[mode]);
  }
}

void FormatStatus(Cell& cell, const RowSource& row) {
  const ObjectRecord& r = row.record;
  // Leaves an empty cell for types without a case below, which matters because the caller reuses
  // one buffer for the whole row.
  cell[0] = '\0';
  switch (r.type) {
    case kObjImage:
    case kObjAnm:
      FormatAnimeStatus(cell, row);
      break;
    case kObjFilter:
      FormatString(cell, "%$d, %$d, %$d, %$d", r.filterRect[0], r.filterRect[1], r.filterRect[2],
                   r.filterRect[3]);
      break;
    case kObjText: {
      const char* text = row.text.text.As<const char>();
      // The text pointer can be null, in which case only the size and colour are written.
      if (text != nullptr) {
        FormatString(cell, "Size=%$d  Col=%$d  %s", r.textFormat.size, r.textFormat.color, text);
      } else {
        FormatString(cell, "Size=%$d  Col=%$d", r.textFormat.size, r.textFormat.color);
      }
      break;
    }
    case kObjWeather: {
      const int32_t* w = r.weatherParams;
      // The area takes four words from kWeatherAreaWord on, 10 to 13.
      const int32_t* area = w + kWeatherAreaWord;
      FormatString(cell, "Cnt=%$d  Pat=%$d  Eria=%$d,%$d,%$d,%$d", w[kWeatherCountWord],
                   w[kWeatherPatternWord], area[0], area[1], area[2], area[3]);
      break;
    }
    case kObjNumber: {
      const ObjNumberFormat& n = r.numberFormat;
      FormatString(cell, "%$d  %!d\x8c\x85%s%s%s Xrep=%$d", n.numValue, n.numWidth,  // 桁
                   n.numZeroPad != 0 ? " \x97\xeb" : " ",                            // 零
                   n.numSignMode != 0 ? " \x95\x84" : " ",                           // 符
                   n.numSignAdjacent != 0 ? " \x8b\x6c" : " ",                       // 詰
                   n.numSpacing);
      break;
    }
    case kObjBustShot: {
      // Both the table and the index are checked before the lookup; a missing table, a negative
      // index or one at or past count shows as not registered.
      if (BustShotTable.records == nullptr || row.bustShot < 0 ||
          row.bustShot >= BustShotTable.count) {
        FormatString(cell, "\x96\xa2\x93\x6f\x98\x5e");  // 未登録
        break;
      }
      const BustShotRecord& shot = BustShotTable.records[row.bustShot];
      const FieldText base(shot.baseName);
      const FieldText eye(shot.eyeName);
      const FieldText mouth(shot.mouthName);
      FormatString(cell, "%s,  %s,  %s", base.text, eye.text, mouth.text);
      break;
    }
    case kObjParent:
      // Three cases: no table was passed for the row, a table whose child array is gone, and a
      // usable table, whose count is shown.
      if (row.children == nullptr) {
        FormatString(cell, "\x81\x9a\x91\xb7\x81\x48");  // ★孫？
      } else if (ObjChildren(*row.children) != nullptr) {
        FormatString(cell, "Cnt=%d", row.children->count);
      } else {
        FormatString(cell, "\x81\x9a\x83\x8d\x83\x58\x83\x67");  // ★ロスト
      }
      break;
    case kObjThumbnail:
      FormatString(cell, "\xbb\xd1\xc8\xb2\xd9=%03d", r.thumbnailNo);  // ｻﾑﾈｲﾙ
      break;
    default:
      break;
  }
}

// ANM objects show their frame, and objects without a GAN the pattern number alone. With a GAN
// attached, the brackets add its set and pattern, and a non-zero repPatNo goes in square brackets
// before them.
void FormatPattern(Cell& cell, const RowSource& row) {
  const ObjectRecord& r = row.record;
  const int patNo = r.params.patNo;
  if (r.type == kObjAnm) {
    FormatString(cell, "%03d", r.anime.anmFrame);
  } else if (r.type != kObjImage || !row.gan) {
    // Comes before the -1 case, so -1 is shown as hidden only for an image with a GAN.
    FormatString(cell, "%03d", patNo);
  } else if (patNo == -1) {
    FormatString(cell, "\x94\xf1\x95\x5c\x8e\xa6 (%03d, %03d)", r.anime.ganSet,  // 非表示
                 r.anime.ganPattern);
  } else if (r.repPatNo == 0) {
    FormatString(cell, "%03d (%03d, %03d)", patNo, r.anime.ganSet, r.anime.ganPattern);
  } else {
    // The plus is written by hand for positive corrections; a negative one brings its own sign.
    FormatString(cell, r.repPatNo > 0 ? "%03d [+%$d] (%03d, %03d)" : "%03d [%$d] (%03d, %03d)",
                 patNo, r.repPatNo, r.anime.ganSet, r.anime.ganPattern);
  }
}

// The cells of one value or one pair: signed words "%$d", bytes and settings "%d".
using CellValue = uint32_t (*)(const RowSource&);
// A null x marks a definition that the table does not handle, and a null y a cell with a single
// value.
struct ValueCell {
  const char* format = nullptr;
  CellValue x = nullptr;
  CellValue y = nullptr;
};
// Built at compile time by a lambda that is called on the spot, so an index outside the array
// stops the build. Definitions not named here keep a null x and fall through to the other branches
// of FormatCell.
constexpr std::array<ValueCell, kObjInfoShownColumnCount> kValueCells = [] {
  std::array<ValueCell, kObjInfoShownColumnCount> cells{};
  auto one = [&cells](int def, const char* format, CellValue value) {
    cells[def] = {format, value, nullptr};
  };
  // Every getter returns uint32_t so that one pointer type serves all fields. A negative field
  // converts to its 32-bit pattern, which the signed format turns back.
  auto pair = [&cells](int def, CellValue x, CellValue y) { cells[def] = {"%$d, %$d", x, y}; };
  using S = const RowSource&;
  one(9, "%$d", [](S s) -> uint32_t { return s.settings.level; });
  one(10, "%$d", [](S s) -> uint32_t { return s.record.params.order; });
  one(11, "%$d", [](S s) -> uint32_t { return s.record.params.layer; });
  one(12, "%$d", [](S s) -> uint32_t { return s.record.params.depth; });
  one(13, "%$d", [](S s) -> uint32_t { return s.record.params.qView; });
  pair(
      15, [](S s) -> uint32_t { return s.record.params.posX; },
      [](S s) -> uint32_t { return s.record.params.posY; });
  one(16, "%$d", [](S s) -> uint32_t { return s.record.params.height; });
  one(28, "%d", [](S s) -> uint32_t { return s.record.params.tr; });
  one(40, "%d", [](S s) -> uint32_t { return s.record.params.mono; });
  one(41, "%d", [](S s) -> uint32_t { return s.record.params.reverse; });
  one(42, "%$d", [](S s) -> uint32_t { return s.record.params.bright; });
  pair(
      45, [](S s) -> uint32_t { return s.record.params.centerPosX; },
      [](S s) -> uint32_t { return s.record.params.centerPosY; });
  pair(
      46, [](S s) -> uint32_t { return s.record.params.centerRepX; },
      [](S s) -> uint32_t { return s.record.params.centerRepY; });
  pair(
      47, [](S s) -> uint32_t { return s.record.params.scaleX; },
      [](S s) -> uint32_t { return s.record.params.scaleY; });
  one(48, "%$d", [](S s) -> uint32_t { return s.record.params.rotate; });
  pair(
      49, [](S s) -> uint32_t { return s.record.params.scrollRateX; },
      [](S s) -> uint32_t { return s.record.params.scrollRateY; });
  one(51, "%d", [](S s) -> uint32_t { return s.settings.spaceKey; });
  one(52, "%d", [](S s) -> uint32_t { return s.settings.objOnOff; });
  one(53, "%d", [](S s) -> uint32_t { return s.settings.timeMod; });
  one(54, "%d", [](S s) -> uint32_t { return s.settings.dispSort; });
  one(55, "%d", [](S s) -> uint32_t { return s.settings.initMod; });
  one(56, "%d", [](S s) -> uint32_t { return s.settings.weatherOnOff; });
  one(57, "%d", [](S s) -> uint32_t { return s.settings.thumbnailDisp; });
  return cells;
}();

// The cells of sums and products: the positions with their corrections, the alphas.
void FormatTotalCell(Cell& cell, int def, const RowSource& row) {
  const ObjectRecord& r = row.record;
  const ObjParamBlock& p = r.params;
  // The live GAN offset and the one saved with the frame are added as unsigned words, so overflow
  // wraps here as it does in Sum.
  const uint32_t ganX = static_cast<uint32_t>(r.ganPosX) + static_cast<uint32_t>(r.savedGanFrame.x);
  const uint32_t ganY = static_cast<uint32_t>(r.ganPosY) + static_cast<uint32_t>(r.savedGanFrame.y);
  const uint32_t repX = Sum(p.repPosX, kObjRepSlots);
  const uint32_t repY = Sum(p.repPosY, kObjRepSlots);
  uint8_t alpha = 0;
  switch (def) {
    case 14:
      // Height counts only towards y. With posY 100, corrections of 5 in total, a GAN offset of -3
      // and height 20, the second number is 122.
      FormatString(cell, "%$d, %$d", p.posX + repX + ganX,
                   p.posY + repY + ganY + static_cast<uint32_t>(p.height));
      break;
    case 17:
      FormatString(cell, "%$d, %$d", ganX, ganY);
      break;
    case 18:
      FormatString(cell, "%$d, %$d", repX, repY);
      break;
    case 27:
      // The cell prints the returned total; alpha is only there to receive the call's output
      // argument.
      FormatString(cell, "%d", CalcObjTotalTr(&alpha, r, nullptr, 0));
      break;
    case 29: {
      const int second = r.savedGanFrame.alpha;
      // Scales ganTr by the frame's alpha out of 255, rounding down: 200 with alpha 128 gives
      // 25600 / 255 = 100. An alpha of 255 skips the division and leaves ganTr as it is until the
      // clamp.
      const int ganTr = second == 255 ? r.ganTr : r.ganTr * second / 255;
      FormatString(cell, "%d", std::clamp(ganTr, 0, 255));
      break;
    }
    case 30:
      FormatString(cell, "%d", CalcObjRepTrTotal(p, &alpha));
      break;
    default:
      cell[0] = '\0';
      break;
  }
}

// The cells of the look: the drawing mode, the colours and the shown area.
void FormatLookCell(Cell& cell, int def, const ObjParamBlock& p) {
  // FormatCell sends only 39, 43, 44 and 50 here, so the last two branches both belong to 50, the
  // shown area.
  if (def == 39) {
    const bool named = p.dispMod >= 0 && p.dispMod < static_cast<int>(std::size(kDispModNames));
    FormatString(cell, "%s", named ? kDispModNames[p.dispMod] : kUnknown);
  } else if (def == 43) {
    FormatString(cell, "%$d, %$d, %$d", p.palR, p.palG, p.palB);
  } else if (def == 44) {
    FormatString(cell, "%d, %d, %d : %d", p.colR, p.colG, p.colB, p.colRate);
  } else if (std::all_of(std::begin(p.dispArea), std::end(p.dispArea),
                         [](int32_t v) { return v == -1; })) {
    // Only four -1 values together mean that no area is set; if any of them differs, all four
    // numbers are printed.
    FormatString(cell, "\x8e\x77\x92\xe8\x82\xc8\x82\xb5");  // 指定なし
  } else {
    FormatString(cell, "%$d, %$d, %$d, %$d", p.dispArea[0], p.dispArea[1], p.dispArea[2],
                 p.dispArea[3]);
  }
}

// Tries the value table first, then the two runs of correction slots, then the single cases. What
// is left goes to FormatTotalCell, which blanks the cell for a number it does not know.
void FormatCell(Cell& cell, int def, const RowSource& row) {
  const ObjectRecord& r = row.record;
  const ObjParamBlock& p = r.params;
  if (const ValueCell& value = kValueCells[def]; value.x != nullptr) {
    // The 0 passed for a missing y is never printed, since the one-value formats have a single
    // placeholder.
    FormatString(cell, value.format, value.x(row), value.y != nullptr ? value.y(row) : 0);
    return;
  }
  if (def >= kFirstRepPosColumn && def < kFirstRepPosColumn + kObjRepSlots) {
    // For example definition 22 is slot 3, and below definition 33 is transparency slot 2.
    const int n = def - kFirstRepPosColumn;
    FormatString(cell, "%$d, %$d", p.repPosX[n], p.repPosY[n]);
    return;
  }
  if (def >= kFirstRepTrColumn && def < kFirstRepTrColumn + kObjRepSlots) {
    FormatString(cell, "%d", p.repTr[def - kFirstRepTrColumn]);
    return;
  }
  switch (def) {
    case 0:
      return FormatRowLabel(cell, row);
    case 1:
      return FormatTypeName(cell, row);
    case 2:
      return FormatFileLabel(cell, row);
    case 3:
      return FormatStatus(cell, row);
    case 4:
      // A negative act means the object is no button, so the cell is cleared and the other button
      // fields are not shown.
      if (r.button.act < 0) {
        cell[0] = '\0';
        return;
      }
      return FormatString(cell, "Act=%$d  SE=%$d  GpNo=%$d  BtnNo=%$d", r.button.act, r.button.se,
                          r.button.gpNo, r.button.btnNo);
    case 5:
      return FormatString(cell, r.waipCopy != 0 ? "ON" : "OFF");
    case 6:
      return FormatString(cell, r.saveChild != 0 ? "ON" : "OFF");
    case 7:
      return FormatPattern(cell, row);
    case 8:
      return FormatString(cell, "%s", p.disp != 0 ? kShown : kHidden);
    case 39:
    case 43:
    case 44:
    case 50:
      return FormatLookCell(cell, def, p);
    default:
      return FormatTotalCell(cell, def, row);
  }
}
}  // namespace

int ObjInfoColumnsDlgShow() {
  // The open flag stops a second dialog from sharing the same work array; the request turns into a
  // focus change and returns 0.
  if (columns.open) {
    if (columns.dialog != nullptr) columns.dialog->focusRequest = kOkId;
    return 0;
  }
  columns.open = true;
  const int result = RunDebugDialog(kColumnsDialog, ColumnsProc);
  columns.open = false;
  // Cleared once the dialog has ended, so a later request cannot reach the old dialog through the
  // pointer.
  columns.dialog = nullptr;
  return result;
}

void FormatObjInfoRow(int object, int side, int slot, int row, int child,
                      const ObjectRecord& record, int ganSlot, int bustShot,
                      const ObjTextWork& text, const ObjChildTable* children,
                      const ObjectSettings& settings) {
  // A ganSlot of -1 means no GAN is attached; any other value sets the flag.
  const RowSource source{object,   side, child,    record,  ganSlot != -1,
                         bustShot, text, children, settings};
  // One uninitialised buffer serves all cells of the row, so each formatter has to write or clear
  // it on every path, or the previous cell's text would show again.
  Cell cell;
  int column = 0;
  for (int def = 0; def < kObjInfoShownColumnCount; ++def) {
    if (ObjInfoColumnFlags[def] == 0) continue;
    FormatCell(cell, def, source);
    // column counts shown cells, not definitions. With flags set for 0, 2 and 5 only, their texts
    // go to list columns 0, 1 and 2.
    SetDebugListCell(slot, row, column++, cell);
  }
}

int LoadObjColumnSet() {
  // The saved set number is clamped because it indexes the sets directly.
  const int set = std::clamp(SystemSave.objInfoSettings.columnSet, 0, kObjColumnSetCount - 1);
  // Equal flags return 0 and leave everything alone; a 1 tells the caller that the columns no
  // longer match the flags.
  if (std::memcmp(ObjInfoColumnFlags, ObjColumnSets[set], sizeof ObjInfoColumnFlags) == 0) return 0;
  std::memcpy(ObjInfoColumnFlags, ObjColumnSets[set], sizeof ObjInfoColumnFlags);
  return 1;
}

void SetObjInfoColumns(int slot, const DebugWindowPlacement& placement, int32_t (&widths)[64]) {
  // The slot's table entry is tested before the list is looked up, and without a list nothing
  // changes, not even widths.
  platform::ListViewData* list =
      DebugWindowTable[slot] != 0 ? DebugWindowList(slot, kDebugListId) : nullptr;
  if (list == nullptr) return;
  list->columns.clear();
  if (placement.notStored != 0) {
    for (int def = 0; def < kObjInfoColumnCount; ++def) widths[def] = ObjInfoColumnDefs[def].width;
  }
  for (int def = 0; def < kObjInfoColumnCount; ++def) {
    // widths is indexed by definition, not by list position, so a column keeps its width when
    // others before it are hidden or shown.
    if (ShownColumn(def)) list->columns.push_back({ObjInfoColumnDefs[def].caption, widths[def]});
  }
  // Resizes every row to the new column count with empty texts; FormatObjInfoRow has to fill them
  // again.
  for (std::vector<std::string>& cells : list->rows) cells.assign(list->columns.size(), "");
}

// Must run while the flags still describe the list on screen. After LoadObjColumnSet has changed
// them, the same walk would store widths under the wrong definitions.
void SaveObjInfoColumnWidths(int slot, int32_t (&widths)[64]) {
  const platform::ListViewData* list =
      DebugWindowTable[slot] != 0 ? DebugWindowList(slot, kDebugListId) : nullptr;
  if (list == nullptr) return;
  std::size_t column = 0;
  // Also stops at the end of the list's columns, so a list with fewer columns than the flags ask
  // for is not read past its end.
  for (int def = 0; def < kObjInfoColumnCount && column < list->columns.size(); ++def) {
    if (ShownColumn(def)) widths[def] = ClampColumnWidth(list->columns[column++].width);
  }
}

void ApplyObjInfoSettingsDefaults() {
  // Shows every column in all five sets; the blank definitions are set too, and ShownColumn
  // filters them out.
  for (auto& set : ObjColumnSets) std::fill(std::begin(set), std::end(set), 1);
  ObjInfoSettings& settings = SystemSave.objInfoSettings;
  settings.sideFilter = 1;
  settings.columnSet = 0;
  settings.showUnused = 0;
  settings.childWindow = 0;
  settings.selectionOutline = 1;
}

// Replaces out-of-range values from a stored record: sideFilter must be 0 to 2 and columnSet a
// valid set number.
void SanitizeObjInfoSettings(ObjInfoSettings& settings) {
  if (settings.sideFilter < 0 || settings.sideFilter > 2) settings.sideFilter = 1;
  if (settings.columnSet < 0 || settings.columnSet >= kObjColumnSetCount) settings.columnSet = 0;
  const bool none = settings.parentObject == -1 && settings.parentSide == -1;
  // The object and side are only valid as a pair, so one bad half resets both. With ObjCount() at
  // 100, parentObject 99 is kept and 100 is not.
  if (!none && (settings.parentObject < 0 || settings.parentObject >= ObjCount() ||
                settings.parentSide < 0 || settings.parentSide > 1)) {
    settings.parentObject = -1;
    settings.parentSide = -1;
  }
}

}  // namespace sf
