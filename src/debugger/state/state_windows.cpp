/*
 * Fills four debugger list windows: general system figures, the system command menu, tone curve
 * assignments and mouse positions. Each has an Init function that opens its rows and fills a shown
 * copy with a byte pattern, and a Refresh function that reads the live state and rewrites just the
 * cells whose values differ from that copy. A refresh does nothing while its slot in
 * DebugWindowTable is 0, and full == 1 refills the copy so that the cells are written again. The
 * system window splits the work in two: ReadSystemRow reduces a row to a few integers, and
 * FormatSystemRow makes text from them only after a change. Its frame row is separate and counts
 * the refreshes themselves.
 */
#include "debugger/state/state_windows.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "audio/pcm_buffers.h"
#include "base/format.h"
#include "base/memory.h"
#include "config/gameexe_config.h"
#include "debugger/host/debugger_shell.h"
#include "debugger/host/list_windows.h"
#include "debugger/state/game_info.h"
#include "graphics/g00_buf.h"
#include "graphics/g00_fs.h"
#include "graphics/gan_files.h"
#include "graphics/image_banks.h"
#include "graphics/tone_curve.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/vars/alloc_banks.h"
#include "objects/anm_anime.h"
#include "objects/obj_records.h"
#include "platform/clock.h"
#include "render/render_frame.h"
#include "scene_effects/backgrounds/backgrounds.h"
#include "scene_effects/frame_anims/frame_anims.h"
#include "sysmenu/sys_com.h"

namespace sf {

namespace {

// Over an int this gives 0xA5A5A5A5, a large negative number, so a filled copy differs from
// ordinary counts, flags and coordinates.
constexpr std::uint8_t kFillByte = 0xA5;
constexpr int kSlotSystemInfo = 0;
constexpr int kSlotSysComMenu = 18;
constexpr int kSlotMousePos = 19;
constexpr int kSlotToneCurves = 27;

// Taking the array by reference keeps its full size, so Fill(toneShown) covers all rows and not
// just a pointer.
template <typename T>
void Fill(T& shown) {
  std::memset(&shown, kFillByte, sizeof shown);
}

// ---- System information ----

constexpr int kSystemRows = 22;
// Set by the Direct3D row, which uses the indexes up to 5; the other rows need one or two.
constexpr int kSystemInts = 6;
// Written by StepFrameCount alone; ReadSystemRow has no case for it.
constexpr int kRowFrames = 0;
constexpr int kRowMmx = 20;
constexpr int kRowD3d = 21;
// Shared by the system, tone curve and mouse windows, which all have two columns.
constexpr const char* kTwoTitles[] = {"Column", "Status"};
constexpr int kSystemWidths[] = {80, 300};
// The position of a label is its row number, and the cases in ReadSystemRow and FormatSystemRow
// rely on it. Inserting a label means renumbering both switches and the kRow constants.
constexpr const char* kSystemLabels[kSystemRows] = {
    "\x83\x74\x83\x8c\x81\x5b\x83\x80",                          // フレーム
    "\x8d\xc5\x91\xe5\x83\x81\x83\x82\x83\x8a",                  // 最大メモリ
    "\x8c\xbb\x8d\xdd\x83\x81\x83\x82\x83\x8a",                  // 現在メモリ
    "\x95\x60\x89\xe6\x8f\x88\x97\x9d",                          // 描画処理
    "\x93\xe0\x95\x94\x83\x76\x83\x8d\x83\x5a\x83\x58",          // 内部プロセス
    "CALL\xbd\xc0\xaf\xb8",                                      // CALLｽﾀｯｸ
    "GRP\xbd\xc0\xaf\xb8",                                       // GRPｽﾀｯｸ
    "\x95\x60\x89\xe6\x83\x82\x81\x5b\x83\x68",                  // 描画モード
    "\x94\x77\x8c\x69\x83\x82\x81\x5b\x83\x68",                  // 背景モード
    "G00/PDT \xcc\xa7\xb2\xd9\x90\x94",                          // G00/PDT ﾌｧｲﾙ数
    "GAN \xcc\xa7\xb2\xd9\x90\x94",                              // GAN ﾌｧｲﾙ数
    "ANM \xcc\xa7\xb2\xd9\x90\x94",                              // ANM ﾌｧｲﾙ数
    "\x90\xe6\x93\xc7\x82\xdd\x89\xe6\x91\x9c\x90\x94",          // 先読み画像数
    "\x90\xe6\x93\xc7\x82\xdd\x94\x77\x8c\x69\x90\x94",          // 先読み背景数
    "\x90\xe6\x93\xc7\x82\xdd\x82\x6f\x82\x62\x82\x6c\x90\x94",  // 先読みＰＣＭ数
    "\xbc\xd8\xb1\xd9PDT \xca\xde\xaf\xcc\xa7\x90\x94(\xcc\xa7\xb2\xd9\x90\x94)",  // ｼﾘｱﾙPDT
                                                                                   // ﾊﾞｯﾌｧ数(ﾌｧｲﾙ数)
    "\x83\x6f\x83\x93\x83\x4e\x8a\x6d\x95\xdb\x90\x94",           // バンク確保数
    "\x83\x74\x83\x89\x83\x4f\x8a\x6d\x95\xdb\x90\x94 \x82\x67",  // フラグ確保数 Ｈ
    "\x83\x74\x83\x89\x83\x4f\x8a\x6d\x95\xdb\x90\x94 \x82\x68",  // フラグ確保数 Ｉ
    "\x83\x74\x83\x89\x83\x4f\x8a\x6d\x95\xdb\x90\x94 \x82\x69",  // フラグ確保数 Ｊ
    "MMX",
    "Direct3D",
};
constexpr char kUserSettingOff[] =
    "\x83\x86\x81\x5b\x83\x55\x81\x5b\x90\xdd\x92\xe8\x82\xaa\x96\xb3\x8c\xf8\x82\xc9\x82\xc8\x82"
    "\xc1\x82\xc4\x82\xa2\x82\xdc\x82\xb7";  // ユーザー設定が無効になっています
constexpr char kInUse[] =
    "\x8e\x67\x97\x70\x82\xb5\x82\xc4\x82\xa2\x82\xdc\x82\xb7";  // 使用しています

struct SystemInfoShown {
  // What each row's text was last made from. Row 0 stays unused here, as its value is kept in
  // frames.
  std::int32_t values[kSystemRows][kSystemInts];
  // The last count written to the cell, not the running one, which is frameCount.
  std::int32_t frames;
};
SystemInfoShown systemShown;
// The refreshes counted since frameStart (timeGetTime); a count of 0 starts the next second.
int frameCount = 0;
// Unsigned, so the elapsed time stays right when the millisecond counter wraps: from 0xFFFFFF00 to
// 0x000002E8 the difference is still 1000.
std::uint32_t frameStart = 0;

// Row 1 takes the peak figures, row 2 the current ones. Bytes are reduced to kilobytes plus one,
// so changes within the same kilobyte do not rewrite the cell: 5000 bytes give 5000 / 1024 + 1 =
// 5.
void ReadMemoryRow(int row, std::int32_t* v) {
  const MemStats stats = MemReadStats();
  // The row follows the kilobytes and the blocks.
  v[0] = static_cast<std::int32_t>((row == 1 ? stats.peakTotal : stats.currentTotal) / 1024 + 1);
  v[1] = row == 1 ? stats.peakCount : stats.liveCount;
}

// Sets only the integers its row uses. The caller must pass a zeroed array, because all six are
// compared and kept.
void ReadSystemRow(int row, std::int32_t* v) {
  const SaveStateBlock& b = LiveStateBlock;
  switch (row) {
    case 1:
    case 2:
      ReadMemoryRow(row, v);
      return;
    case 3:
      v[0] = ScreenTargetMode;
      return;
    case 4:
      v[0] = CurrentProcState();
      return;
    case 5:
      v[0] = b.interpContext.depth;
      return;
    case 6:
      v[0] = b.grpStackCount;
      return;
    case 7:
      v[0] = b.displayUpdateMode;
      return;
    case 8:
      v[0] = b.haikeiSlotSettings[0].inUse;
      return;
    case 9:
      v[0] = G00FsCountUsed();
      return;
    case 10:
      v[0] = GanFsCountUsed();
      return;
    case 11:
      v[0] = AnmCountUsed();
      return;
    case 12:
      v[0] = G00BufCountUsed();
      return;
    case 13:
      v[0] = HaikeiBufCount();
      return;
    case 14:
      v[0] = CountPcmBuffers();
      return;
    case 15:
      // The first number counts sides and the second slots; FormatSystemRow prints the second in
      // brackets.
      v[0] = SerialPdtCountUsedSides();
      v[1] = SerialPdtCountUsedSlots();
      return;
    case 16:
      v[0] = BankCountUsed();
      return;
    case 17:
    case 18:
    case 19:
      // Rows 17, 18 and 19 map to banks 0, 1 and 2.
      v[0] = AllocFlagBanks[row - 17].count;
      return;
    case kRowMmx:
      // The configuration switch and the user's setting are kept apart, so the text can tell which
      // of them turned the feature off.
      v[0] = Gameexe.program.mmxEnable;
      v[1] = DebuggerShell.mmxUse();
      return;
    case kRowD3d: {
      DebugD3dState d3d;
      // The shell fills this struct; its three flags become v[3] to v[5], in the order D3dText
      // tests them.
      DebuggerShell.d3dState(&d3d);
      // v[0], the plug-in file missing, never holds: the presenter is part of the program.
      v[1] = Gameexe.early.d3dEnable;
      v[2] = DebuggerShell.d3dUse();
      v[3] = d3d.loaded;
      v[4] = d3d.created;
      v[5] = d3d.drawing;
      return;
    }
    default:
      return;
  }
}

// Any value other than 0 and 1 is shown as a wipe.
const char* RenderPathText(int path) {
  switch (path) {
    case 0:
      return "\x92\xca\x8f\xed";  // 通常
    case 1:
      return "\x8d\x82\x91\xac";  // 高速
    default:
      return "\x83\x8f\x83\x43\x83\x76";  // ワイプ
  }
}

// The tests run from the most basic condition to the last one, and the first that fails decides
// the text. With v = {0, 1, 1, 1, 0, 0} the device was loaded but not created, so the text reports
// the failed initialisation and v[5] is not looked at.
const char* D3dText(const std::int32_t* v) {
  if (v[0] != 0)
    return "sf_d3d.dll \x82\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1";  // sf_d3d.dll
                                                                                           // が見つかりません
  if (v[1] == 0)
    return "\x8b\x40\x94\x5c\x82\xaa\x96\xb3\x8c\xf8\x82\xc5\x82\xb7\x81\x69Gameexe.ini "
           "#D3D_ENABLE=0\x81\x6a";  // 機能が無効です（Gameexe.ini #D3D_ENABLE=0）
  if (v[2] == 0) return kUserSettingOff;
  if (v[3] == 0)
    return "\x82\xdc\x82\xbe\x93\xc7\x82\xdd\x8d\x9e\x82\xdc\x82\xea\x82\xc4\x82\xa2\x82\xdc\x82"
           "\xb9\x82\xf1";  // まだ読み込まれていません
  if (v[4] == 0)
    return "\x8e\x67\x97\x70\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1\x81\x69\x8f\x89\x8a\xfa\x89"
           "\xbb\x82\xc9\x8e\xb8\x94\x73\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81\x6a";  // 使用できません（初期化に失敗しました）
  if (v[5] == 0)
    return "\x8e\x67\x97\x70\x82\xb5\x82\xc4\x82\xa2\x82\xdc\x82\xb9\x82\xf1";  // 使用していません
  return kInUse;
}

// Reads the integers in the meaning ReadSystemRow gave them, so a change to a row there needs the
// matching change here.
void FormatSystemRow(int row, const std::int32_t* v, char* out, std::size_t capacity) {
  switch (row) {
    case 1:
    case 2:
      // Takes back the one that ReadMemoryRow added, since FormatMemoryUse adds it again: a stored
      // 5 is passed as 4096 bytes and prints as 5KB.
      FormatMemoryUse(out, capacity, std::int64_t{v[0] - 1} * 1024, v[1]);
      return;
    case 3:
      FormatString(out, capacity, "%s", RenderPathText(v[0]));
      return;
    case 4:
      // The number is padded to five digits and followed by the state's name.
      FormatString(out, capacity, "%05d\x81\x46%s", v[0], ProcStateInfoOf(v[0]).name);  // %05d：%s
      return;
    case 7:
      FormatString(out, capacity, "%s", DrawingModeText(v[0]));
      return;
    case 8:
      FormatString(out, capacity, "%s", BackgroundModeText(v[0]));
      return;
    case 9:
      FormatString(out, capacity,
                   "%d   "
                   "\x81\x69\x81\xa6\x88\xea\x95\x94\x82\xccGameexe."
                   "ini\x93\x6f\x98\x5e\x82\xcc\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xe0\x8a\xdc\x82"
                   "\xdd\x82\xdc\x82\xb7\x81\x42\x81\x6a",
                   v[0]);  // %d   （※一部のGameexe.ini登録のファイルも含みます。）
      return;
    case 12:
      FormatString(out, capacity,
                   "%d    \x81\x69\x81\xa6\x83\x74\x83\x40\x83\x43\x83\x8b\x90\x94\x82\xcd G00/PDT "
                   "\x82\xc9\x89\xc1\x8e\x5a\x82\xb3\x82\xea\x82\xdc\x82\xb7\x81\x42G00BUF_"
                   "LOAD\x96\xbd\x97\xdf\x81\x6a",
                   v[0]);  // %d    （※ファイル数は G00/PDT に加算されます。G00BUF_LOAD命令）
      return;
    case 13:
      FormatString(out, capacity,
                   "%d    \x81\x69\x81\xa6\x83\x74\x83\x40\x83\x43\x83\x8b\x90\x94\x82\xcd G00/PDT "
                   "\x82\xc9\x89\xc1\x8e\x5a\x82\xb3\x82\xea\x82\xdc\x82\xb7\x81\x42HAIKEIBUF_"
                   "LOAD\x96\xbd\x97\xdf\x81\x6a",
                   v[0]);  // %d    （※ファイル数は G00/PDT に加算されます。HAIKEIBUF_LOAD命令）
      return;
    case 14:
      FormatString(out, capacity, "%d    \x81\x69\x81\xa6PCMBUF_LOAD\x96\xbd\x97\xdf\x81\x6a",
                   v[0]);  // %d    （※PCMBUF_LOAD命令）
      return;
    case 15:
      // With 3 sides in 2 slots the cell reads "3  ( 2 )".
      FormatString(out, capacity, "%d  ( %d )", v[0], v[1]);
      return;
    case 16:
      FormatString(out, capacity,
                   "%d    "
                   "\x81\x69\x81\xa6\x83\x6f\x83\x93\x83\x4e\x82\x4f\x82\xc6\x82\x50\x82\xcd\x83"
                   "\x66\x83\x74\x83\x48\x83\x8b\x83\x67\x82\xc5\x8a\x6d\x95\xdb\x82\xb3\x82\xea"
                   "\x82\xc4\x82\xa2\x82\xdc\x82\xb7\x81\x42\x81\x6a",
                   v[0]);  // %d    （※バンク０と１はデフォルトで確保されています。）
      return;
    case 17:
    case 18:
    case 19:
      FormatFlagBankSize(out, capacity, v[0]);
      return;
    case kRowMmx:
      // The configuration is tested before the user's setting, so a feature disabled there is
      // reported that way whatever the user chose.
      FormatString(out, capacity, "%s",
                   v[0] == 0
                       ? "\x8b\x40\x94\x5c\x82\xaa\x96\xb3\x8c\xf8\x82\xc5\x82\xb7\x81\x69Gameexe."
                         "ini #MMX_ENABLE=0\x81\x6a"  // 機能が無効です（Gameexe.ini #MMX_ENABLE=0）
                   : v[1] == 0 ? kUserSettingOff
                               : kInUse);
      return;
    case kRowD3d:
      FormatString(out, capacity, "%s", D3dText(v));
      return;
    default:
      // Rows 5, 6, 10 and 11 end here, with a plain number.
      FormatString(out, capacity, "%d", v[0]);
      return;
  }
}

// Clearing the count also starts a new measuring second, so after a full refresh the frame cell is
// written only once that second has passed.
void RestartSystemInfo() {
  Fill(systemShown);
  frameCount = 0;
}

// Counts the refreshes, one a frame; a second after the first, the count is shown.
void StepFrameCount() {
  // The first refresh of a second sets its start and is counted too. With refreshes 20 ms apart,
  // the one at 0 ms makes the count 1 and the one at 1000 ms makes it 51, which is then shown.
  if (frameCount == 0) frameStart = platform::TimeGetTime();
  ++frameCount;
  if (platform::TimeGetTime() - frameStart < 1000) return;
  // A steady rate gives the same count each second and leaves the cell untouched.
  if (systemShown.frames != frameCount) {
    systemShown.frames = frameCount;
    char text[16];
    FormatString(text, "%d", frameCount);
    SetDebugListCell(kSlotSystemInfo, kRowFrames, 1, text);
  }
  // Done whether or not the cell was written; the next call reads the clock afresh as the new
  // start.
  frameCount = 0;
}

// ---- System command menu information ----

constexpr int kRowHeader = -1;
// The negative markers stand for rows without a command: a heading and two kinds of separator.
// Negative values cannot clash with command numbers, which start at 0.
constexpr int kRowHeavy = -2;
constexpr int kRowLight = -3;
// The rows from top to bottom. A value of 0 or more is a command number, used as an index into the
// configuration's items and the saved states; the position in this list is the row in the window.
constexpr int kSysComRowList[] = {
    kRowHeader, kRowHeavy, 25, 27,        26, 31,        kRowLight, 0,         1,
    14,         kRowHeavy, 5,  kRowLight, 4,  10,        11,        8,         15,
    kRowLight,  3,         12, kRowLight, 9,  2,         13,        kRowLight, 20,
    17,         18,        19, 21,        22, kRowLight, 6,         16,        kRowHeavy,
    24,         kRowHeavy, 28, 29,        30,
};
constexpr int kSysComRows = static_cast<int>(std::size(kSysComRowList));
// Stops the build when an edit to the list adds or drops a row by accident.
static_assert(kSysComRows == 41);
constexpr const char* kSysComTitles[] = {"Column", "ini", "Status", "ON/OFF"};
constexpr int kSysComWidths[] = {180, 30, 90, 60};
// The three text tables are indexed directly by a value from 0 to 2, one table for each column
// after the caption.
constexpr const char* kIniTexts[] = {"N", "U", "G"};
constexpr const char* kStatusTexts[] = {
    "\x81\x7e \x91\x49\x91\xf0\x95\x73\x89\xc2", "\x81\x9b \x91\x49\x91\xf0\x89\xc2\x94\x5c",
    "\x81\x7e \x83\x4f\x83\x8c\x81\x5b\x95\x5c\x8e\xa6"};  // × 選択不可 ○ 選択可能 × グレー表示
constexpr const char* kLiveTexts[] = {"OFF", "ON", "GRAY"};

struct SysComShown {
  // The three values are the configured state, the state SysComGetState works out and the one held
  // in the save state, shown in columns 1 to 3.
  std::int32_t cells[kSysComRows][3];
  // Belongs to the menu as a whole and is shown in the heading row.
  std::int32_t menuUsable;
};
SysComShown sysComShown;

// ---- Tone curves ----

constexpr int kToneLayerRows = 5;
// Sized for the largest possible number of objects, as the array is fixed while the number of rows
// is known only when the window opens.
constexpr int kToneRowsMax = kToneLayerRows + kObjMaxCount;
constexpr int kToneWidths[] = {80, 100};
constexpr const char* kToneLayerLabels[kToneLayerRows] = {
    "BACKGROUND\x8c\xe3\x8c\x69 (BG / HAIKEI)",
    "FOREGROUND\x91\x4f\x8c\x69 (CHR)",
    "PDTEXPAND (PDTEXPANDCHR)",  // BACKGROUND後景 (BG / HAIKEI) FOREGROUND前景 (CHR)
    "FACE (SET_FACE)",
    "ALLOBJECT \x91\x53\x82\xc4\x82\xcc\x83\x49\x83\x75\x83\x57\x83\x46\x83\x4e\x83\x67",  // ALLOBJECT
                                                                                           // 全てのオブジェクト
};
// For each row whether a curve is set, then the curve number, in the order FormatToneAssign takes
// them.
std::int32_t toneShown[kToneRowsMax][2];
// The rows made at opening: the layers and the objects of "#OBJECT_MAX=" then.
int toneRows = 0;

// ---- Mouse position ----

constexpr int kMouseRows = 7;
constexpr int kMouseWidths[] = {100, 80};
constexpr const char* kMouseLabels[kMouseRows] = {
    "\x83\x7d\x83\x45\x83\x58\x8d\xc0\x95\x57",
    "\x89\x9f\x82\xb5\x82\xbd\x8d\xc0\x95\x57\x81\x69\x8d\xb6\x81\x6a",
    "\x95\xfa\x82\xb5\x82\xbd\x8d\xc0\x95\x57\x81\x69\x8d\xb6\x81\x6a",
    "\x8b\x97\x97\xa3\x81\x69\x8d\xb6\x81\x6a",  // マウス座標 押した座標（左） 放した座標（左）
                                                 // 距離（左）
    "\x89\x9f\x82\xb5\x82\xbd\x8d\xc0\x95\x57\x81\x69\x89\x45\x81\x6a",
    "\x95\xfa\x82\xb5\x82\xbd\x8d\xc0\x95\x57\x81\x69\x89\x45\x81\x6a",
    "\x8b\x97\x97\xa3\x81\x69\x89\x45\x81\x6a",  // 押した座標（右） 放した座標（右） 距離（右）
};
// One x, y pair for each label in kMouseLabels, in the same order.
std::int32_t mouseShown[kMouseRows][2];

// Fills all seven pairs, so the caller may pass an uninitialised array.
void MousePairs(std::int32_t (&pairs)[kMouseRows][2]) {
  DebugMouseButtons m;
  DebuggerShell.mouseButtons(&m);
  pairs[0][0] = m.mouseX;
  pairs[0][1] = m.mouseY;
  for (int b = 0; b < 2; ++b) {
    // Each button has three rows after the mouse position: button 0 starts at row 1 and button 1
    // at row 4, holding press, release and distance.
    std::int32_t(*p)[2] = pairs + 1 + 3 * b;
    p[0][0] = m.pressX[b];
    p[0][1] = m.pressY[b];
    p[1][0] = m.releaseX[b];
    p[1][1] = m.releaseY[b];
    // While held the distance follows the mouse; afterwards it stays at release minus press.
    const int endX = m.held[b] != 0 ? m.mouseX : m.releaseX[b];
    const int endY = m.held[b] != 0 ? m.mouseY : m.releaseY[b];
    // The distance is signed: pressed at (100, 50) and still held with the mouse at (130, 40), it
    // is (30, -10).
    p[2][0] = endX - m.pressX[b];
    p[2][1] = endY - m.pressY[b];
  }
}

std::vector<std::string> Labels(const char* const* labels, int count) {
  return std::vector<std::string>(labels, labels + count);
}

}  // namespace

// Both units are cut down and then raised by one, so neither is ever shown as 0. For 3000000 bytes
// kb is 2929 + 1 = 2930 and the megabytes are 2 + 1 = 3; 0 bytes give 1MB and 1KB.
void FormatMemoryUse(char* out, std::size_t capacity, std::int64_t bytes, int blocks) {
  const std::int64_t kb = bytes / 1024 + 1;
  // "%dMB ( %dKB )  確保個数：%d"
  FormatString(out, capacity, "%dMB ( %dKB )  \x8a\x6d\x95\xdb\x8c\xc2\x90\x94\x81\x46%d",
               static_cast<int>(kb / 1024 + 1), static_cast<int>(kb), blocks);
}

void InitSystemInfo(int slot) {
  OpenDebugListWindowRows(slot, 2, kTwoTitles, kSystemWidths, Labels(kSystemLabels, kSystemRows));
  // Also drops a count left from an earlier opening, so the first second is measured from the
  // first refresh.
  RestartSystemInfo();
  RestoreDebugListPosition(slot);
}

void RefreshSystemInfo(int full) {
  if (DebugWindowTable[kSlotSystemInfo] == 0) return;
  if (full == 1) RestartSystemInfo();
  // Has to run on each refresh, even when no other row changed, because the calls are what it
  // counts.
  StepFrameCount();
  char text[256];
  // Starts at 1 to leave the frame row to StepFrameCount.
  for (int row = 1; row < kSystemRows; ++row) {
    // The zeroes matter: integers a row does not set would otherwise hold stray values and make
    // the comparison fail.
    std::int32_t live[kSystemInts] = {};
    ReadSystemRow(row, live);
    if (std::memcmp(live, systemShown.values[row], sizeof live) == 0) continue;
    // Kept before formatting, so the copy holds exactly the integers the new text is made from.
    std::memcpy(systemShown.values[row], live, sizeof live);
    FormatSystemRow(row, live, text, sizeof text);
    SetDebugListCell(kSlotSystemInfo, row, 1, text);
  }
}

// The captions are read from the configuration once, on opening; the refresh leaves column 0
// alone.
void InitSysComMenuInfo(int slot) {
  std::vector<std::string> labels;
  char label[96];
  for (int n : kSysComRowList) {
    if (n == kRowHeader) {
      FormatString(label,
                   "\x83\x56\x83\x58\x83\x65\x83\x80\x83\x52\x83\x7d\x83\x93\x83\x68\x83\x81\x83"
                   "\x6a\x83\x85\x81\x5b");  // システムコマンドメニュー
    } else if (n == kRowHeavy) {
      FormatString(label,
                   "\x84\xaa\x84\xaa\x84\xaa\x84\xaa\x84\xaa\x84\xaa\x84\xaa\x84\xaa\x84\xaa\x84"
                   "\xaa\x84\xaa\x84\xaa");  // ━━━━━━━━━━━━
    } else if (n == kRowLight) {
      FormatString(label,
                   "\x84\x9f\x84\x9f\x84\x9f\x84\x9f\x84\x9f\x84\x9f\x84\x9f\x84\x9f\x84\x9f\x84"
                   "\x9f\x84\x9f\x84\x9f");  // ────────────
    } else {
      // Command 5 is labelled "005 : " and its caption.
      FormatString(label, "%03d : %s", n, Gameexe.tables.sysComItem[n].caption);
    }
    labels.emplace_back(label);
  }
  OpenDebugListWindowRows(slot, 4, kSysComTitles, kSysComWidths, labels);
  Fill(sysComShown);
  RestoreDebugListPosition(slot);
}

void RefreshSysComMenuInfo(int full) {
  if (DebugWindowTable[kSlotSysComMenu] == 0) return;
  if (full == 1) Fill(sysComShown);
  std::int32_t live[kSysComRows][3] = {};
  for (int row = 0; row < kSysComRows; ++row) {
    const int n = kSysComRowList[row];
    // Headings and separators have no state, and a negative n would index in front of the tables.
    if (n < 0) continue;
    live[row][0] = Gameexe.tables.sysComItem[n].state;
    live[row][1] = SysComGetState(n);
    live[row][2] = LiveStateBlock.sysComState[n];
  }
  const std::int32_t usable = LiveStateBlock.sysComUse;
  constexpr const char* const* kTexts[] = {kIniTexts, kStatusTexts, kLiveTexts};
  for (int row = 0; row < kSysComRows; ++row) {
    if (kSysComRowList[row] < 0) continue;
    for (int c = 0; c < 3; ++c) {
      const std::int32_t value = live[row][c];
      if (value == sysComShown.cells[row][c]) continue;
      sysComShown.cells[row][c] = value;
      // The check keeps the lookup inside the three texts of the column's table; the fill pattern
      // and other odd values never reach it as an index.
      if (value >= 0 && value <= 2) SetDebugListCell(kSlotSysComMenu, row, 1 + c, kTexts[c][value]);
    }
  }
  // Row 0 is the heading, the first entry of kSysComRowList. The loop above skips it, so its
  // status cell is written only here.
  if (usable != sysComShown.menuUsable) {
    sysComShown.menuUsable = usable;
    SetDebugListCell(kSlotSysComMenu, 0, 2,
                     usable != 0 ? "\x81\x9b\x81\x46\x8e\x67\x97\x70\x89\xc2\x94\x5c"
                                 : "\x81\x7e\x81\x46\x8b\xd6\x8e\x7e");  // ○：使用可能 ×：禁止
  }
}

void InitToneCurveInfo(int slot) {
  std::vector<std::string> labels = Labels(kToneLayerLabels, kToneLayerRows);
  // The object rows follow the layers, so object 0, "OBJ 000", is row 5.
  AppendDebugListLabels(labels, "OBJ %03d", ObjCount());
  // The refresh uses this number and does not ask ObjCount() again, so it stays within the rows
  // that were made. It must not exceed kToneRowsMax, the size of toneShown.
  toneRows = static_cast<int>(labels.size());
  OpenDebugListWindowRows(slot, 2, kTwoTitles, kToneWidths, labels);
  Fill(toneShown);
  RestoreDebugListPosition(slot);
}

void RefreshToneCurveInfo(int full) {
  if (DebugWindowTable[kSlotToneCurves] == 0) return;
  if (full == 1) Fill(toneShown);
  const SaveStateBlock& b = LiveStateBlock;
  for (int row = 0; row < toneRows; ++row) {
    // Negative for the layer rows, which picks the assignment table by row; from row 5 on it is
    // the object's index into the two object arrays.
    const int object = row - kToneLayerRows;
    const std::int32_t set = object < 0 ? b.toneCurveAssign[row][0] : b.objToneCurveSet[object];
    const std::int32_t curve = object < 0 ? b.toneCurveAssign[row][1] : b.objToneCurve[object];
    // Both values have to match, since a new curve number changes the text even when the set flag
    // stays.
    if (toneShown[row][0] == set && toneShown[row][1] == curve) continue;
    toneShown[row][0] = set;
    toneShown[row][1] = curve;
    char text[48];
    FormatToneAssign(text, sizeof text, set, curve);
    SetDebugListCell(kSlotToneCurves, row, 1, text);
  }
}

void InitMousePosWindow(int slot) {
  OpenDebugListWindowRows(slot, 2, kTwoTitles, kMouseWidths, Labels(kMouseLabels, kMouseRows));
  Fill(mouseShown);
  RestoreDebugListPosition(slot);
}

void RefreshMousePosWindow(int full) {
  if (DebugWindowTable[kSlotMousePos] == 0) return;
  if (full == 1) Fill(mouseShown);
  std::int32_t live[kMouseRows][2];
  MousePairs(live);
  for (int row = 0; row < kMouseRows; ++row) {
    // A pair shares one cell, so a change in either coordinate rewrites both.
    if (live[row][0] == mouseShown[row][0] && live[row][1] == mouseShown[row][1]) continue;
    mouseShown[row][0] = live[row][0];
    mouseShown[row][1] = live[row][1];
    char text[32];
    FormatString(text, "%$d, %$d", live[row][0], live[row][1]);
    SetDebugListCell(kSlotMousePos, row, 1, text);
  }
}

}  // namespace sf
