/*
 * Shows the state of the running game as a two-column list of 46 rows, from titles and save points
 * to tone curves and flag banks. For each row a refresh reads the raw values, compares them with
 * the copy behind the displayed text, and formats and writes the cell when they differ. The row
 * number ties the label table, the reader and the formatter together, so a row that is added or
 * moved must change in all of them. The text functions outside the unnamed namespace give other
 * code the same wording for save points, modes, banks and tone curves.
 */
#include "debugger/state/game_info.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "audio/movie.h"
#include "base/format.h"
#include "base/sjis_string.h"
#include "config/gameexe_config.h"
#include "debugger/host/list_windows.h"
#include "graphics/tone_curve.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/vars/alloc_banks.h"
#include "interpreter/waits/waits.h"
#include "objects/obj_sort.h"
#include "scene_effects/backgrounds/backgrounds.h"
#include "scene_effects/backgrounds/cg_table.h"

namespace sf {

namespace {

constexpr int kSlotGameInfo = 13;
// The label table is sized by this number. With too few labels it would still compile, but the
// last pointers would be null, and InitGameInfo builds a std::string from each.
constexpr int kGameInfoRows = 46;
// Eight is what the save-point mode row needs; the other rows use fewer.
constexpr int kValueInts = 8;
constexpr int kValueTextSize = 520;
// These two rows have names because the refresh links them: writing the first forces the second to
// be written.
constexpr int kRowSavePointMode = 4;
constexpr int kRowChoicePointMode = 5;

constexpr const char* kTitles[] = {"Column", "Status"};
constexpr int kWidths[] = {100, 300};

// The index is the row number. Some literals are split after a hex escape because the next letter
// is itself a hex digit: "\xde" directly followed by BACKGROUND would be read as one escape
// running through B, A and C. PDTEXPAND needs no split, since P is not a hex digit.
constexpr const char* kLabels[kGameInfoRows] = {
    "\xb9\xde\xb0\xd1\xc0\xb2\xc4\xd9",                      // ｹﾞｰﾑﾀｲﾄﾙ
    "\xbb\xcc\xde\xc0\xb2\xc4\xd9",                          // ｻﾌﾞﾀｲﾄﾙ
    "\x8e\xc0\x8d\x73\x88\xca\x92\x75",                      // 実行位置
    "\xbe\xb0\xcc\xde\xce\xdf\xb2\xdd\xc4",                  // ｾｰﾌﾞﾎﾟｲﾝﾄ
    "\xbe\xb0\xcc\xde\xce\xdf\xb2\xdd\xc4\xd3\xb0\xc4\xde",  // ｾｰﾌﾞﾎﾟｲﾝﾄﾓｰﾄﾞ
    "\x91\x49\x91\xf0\x8e\x88\xce\xdf\xb2\xdd\xc4\xd3\xb0\xc4\xde",  // 選択肢ﾎﾟｲﾝﾄﾓｰﾄﾞ
    "\x8a\xf9\x93\xc7\x8f\xf3\x91\xd4",                              // 既読状態
    "\x8a\xf9\x93\xc7\x8b\x40\x94\x5c",                              // 既読機能
    "CALL\xbd\xc0\xaf\xb8",                                          // CALLｽﾀｯｸ
    "GRP\xbd\xc0\xaf\xb8",                                           // GRPｽﾀｯｸ
    "\x8a\x84\x82\xe8\x8d\x9e\x82\xdd\x83\x52\x81\x5b\x83\x8b",  // 割り込みコール
    "\x95\x60\x89\xe6\x83\x82\x81\x5b\x83\x68",                  // 描画モード
    "\x94\x77\x8c\x69\x83\x82\x81\x5b\x83\x68",                  // 背景モード
    "\xd2\xaf\xbe\xb0\xbc\xde\xb3\xa8\xdd\xc4\xde\xb3",      // ﾒｯｾｰｼﾞｳｨﾝﾄﾞｳ
    "\xbc\xbd\xc3\xd1\xba\xcf\xdd\xc4\xde\xd2\xc6\xad\xb0",  // ｼｽﾃﾑｺﾏﾝﾄﾞﾒﾆｭｰ
    "\xd2\xaf\xbe\xb0\xbc\xde\xca\xde\xaf\xb8",              // ﾒｯｾｰｼﾞﾊﾞｯｸ
    "Ctrl\xb7\xb0",                                          // Ctrlｷｰ
    "Ctrl\xb7\xb0\x82\xb7\x82\xc1\x94\xf2\x82\xce\x82\xb5",  // Ctrlｷｰすっ飛ばし
    "\x82\xb7\x82\xc1\x94\xf2\x82\xce\x82\xb5",              // すっ飛ばし
    "\x82\xb7\x82\xc1\x94\xf2\x82\xce\x82\xb5\x83\x4c\x83\x83\x83\x93\x83\x5a\x83\x8b",  // すっ飛ばしキャンセル
    "CG\xc3\xb0\xcc\xde\xd9\xd3\xb0\xc4\xde",        // CGﾃｰﾌﾞﾙﾓｰﾄﾞ
    "\xcf\xb3\xbd\xb6\xb0\xbf\xd9\x8f\xf3\x91\xd4",  // ﾏｳｽｶｰｿﾙ状態
    "\xcf\xb3\xbd\xb6\xb0\xbf\xd9\x94\xd4\x8d\x86",  // ﾏｳｽｶｰｿﾙ番号
    "\xcf\xb3\xbd\xb6\xb0\xbf\xd9\x88\xda\x93\xae",  // ﾏｳｽｶｰｿﾙ移動
    "\xb6\xb0\xbf\xd9\xb4\xd8\xb1",                  // ｶｰｿﾙｴﾘｱ
    "\xce\xde\xc0\xdd\xb5\xcc\xde\xbc\xde\xaa\xb8\xc4\x91\x49\x91\xf0\x8e\x88",  // ﾎﾞﾀﾝｵﾌﾞｼﾞｪｸﾄ選択肢
    "BG\x96\xbd\x97\xdf ???",                                                    // BG命令 ???
    "BG\x93\xaf\x96\xbc\x94\xbb\x92\xe8",                                        // BG同名判定
    "\xb8\xde\xd7\xcc\xa8\xaf\xb8\x96\xbd\x97\xdf",      // ｸﾞﾗﾌｨｯｸ命令
    "\xdc\xb2\xcc\xdf\x96\xbd\x97\xdf",                  // ﾜｲﾌﾟ命令
    "\x94\x77\x8c\x69\x96\xbd\x97\xdf ???",              // 背景命令 ???
    "\x94\x77\x8c\x69\x93\xaf\x96\xbc\x94\xbb\x92\xe8",  // 背景同名判定
    "\x94\x77\x8c\x69\x91\x4f",                          // 背景前
    "\x94\x77\x8c\x69\x8c\xe3",                          // 背景後
    "MPLAY\x96\xbd\x97\xdf",                             // MPLAY命令
    "\x83\x80\x81\x5b\x83\x72\x81\x5b",                  // ムービー
    "\xb5\xcc\xde\xbc\xde\xaa\xb8\xc4\x91\x4f",          // ｵﾌﾞｼﾞｪｸﾄ前
    "\xb5\xcc\xde\xbc\xde\xaa\xb8\xc4\x8c\xe3",          // ｵﾌﾞｼﾞｪｸﾄ後
    "\xc4\xb0\xdd\xb6\xb0\xcc\xde"
    "BACKGROUND\x8c\xe3\x8c\x69",  // ﾄｰﾝｶｰﾌﾞBACKGROUND後景
    "\xc4\xb0\xdd\xb6\xb0\xcc\xde"
    "FOREGROUND\x91\x4f\x8c\x69",             // ﾄｰﾝｶｰﾌﾞFOREGROUND前景
    "\xc4\xb0\xdd\xb6\xb0\xcc\xdePDTEXPAND",  // ﾄｰﾝｶｰﾌﾞPDTEXPAND
    "\xc4\xb0\xdd\xb6\xb0\xcc\xde"
    "FACE",  // ﾄｰﾝｶｰﾌﾞFACE
    "\xc4\xb0\xdd\xb6\xb0\xcc\xde"
    "ALLOBJECT",                                                  // ﾄｰﾝｶｰﾌﾞALLOBJECT
    "\x83\x74\x83\x89\x83\x4f\x8a\x6d\x95\xdb\x90\x94 \x82\x67",  // フラグ確保数 Ｈ
    "\x83\x74\x83\x89\x83\x4f\x8a\x6d\x95\xdb\x90\x94 \x82\x68",  // フラグ確保数 Ｉ
    "\x83\x74\x83\x89\x83\x4f\x8a\x6d\x95\xdb\x90\x94 \x82\x69",  // フラグ確保数 Ｊ
};

constexpr char kUsable[] = "\x8e\x67\x97\x70\x89\xc2\x94\x5c";             // 使用可能
constexpr char kForbidden[] = "\x8b\xd6\x8e\x7e";                          // 禁止
constexpr char kOn[] = "\x97\x4c\x8c\xf8";                                 // 有効
constexpr char kOffForNow[] = "\x88\xea\x8e\x9e\x93\x49\x96\xb3\x8c\xf8";  // 一時的無効
constexpr char kAutoOff[] =
    "\x8e\xa9\x93\xae\x90\xdd\x92\xe8\x82\xb5\x82\xc8\x82\xa2";  // 自動設定しない
constexpr char kAutoOn[] = "\x8e\xa9\x93\xae\x90\xdd\x92\xe8\x82\xb7\x82\xe9";  // 自動設定する
constexpr char kMarkOn[] = "\x81\x5a";                                          // 〇
constexpr char kMarkOff[] = "\x81\x7e";                                         // ×

// The notes of the save-point kinds 0 to 7 ("%s" for a message: the text kept with it).
constexpr const char* kSavePointNotes[] = {
    "\x81\x9a SAVEPOINT \x96\xbd\x97\xdf",                // ★ SAVEPOINT 命令
    "\x81\x9a DATASAVE \x96\xbd\x97\xdf",                 // ★ DATASAVE 命令
    "\x81\x9a \x91\x49\x91\xf0\x8e\x88",                  // ★ 選択肢
    nullptr,                                              // the text
    "\x81\x9a PRINT \x96\xbd\x97\xdf",                    // ★ PRINT 命令
    "\x81\x9a R / PP \x96\xbd\x97\xdf",                   // ★ R / PP 命令
    "\x81\x9a \x83\x56\x81\x5b\x83\x93\x95\xcf\x8d\x58",  // ★ シーン変更
    "\x81\x9a MULTI_MESSAGE \x96\xbd\x97\xdf",            // ★ MULTI_MESSAGE 命令
};
// Shown for a kind outside 0 to 7, which has no entry in the table above.
constexpr char kUndefinedKind[] = "\x81\x9a \x96\xa2\x92\xe8\x8b\x60";  // ★ 未定義

// The suffixes of the four "???" and same-name rows (BG, BG, HAIKEI, HAIKEI).
constexpr const char* kNameRowSuffix[] = {
    // （BG命令のﾌｧｲﾙ名 " ??? " の場合）
    "\x81\x69"
    "BG\x96\xbd\x97\xdf\x82\xcc\xcc\xa7\xb2\xd9\x96\xbc \" ??? \" \x82\xcc\x8f\xea\x8d\x87\x81\x6a",
    // （同じﾌｧｲﾙ名でのBG命令は無視します）
    "\x81\x69\x93\xaf\x82\xb6\xcc\xa7\xb2\xd9\x96\xbc\x82\xc5\x82\xcc"
    "BG\x96\xbd\x97\xdf\x82\xcd\x96\xb3\x8e\x8b\x82\xb5\x82\xdc\x82\xb7\x81\x6a",
    // （HAIKEI命令のﾌｧｲﾙ名 " ??? " の場合）
    "\x81\x69HAIKEI\x96\xbd\x97\xdf\x82\xcc\xcc\xa7\xb2\xd9\x96\xbc \" ??? \" "
    "\x82\xcc\x8f\xea\x8d\x87\x81\x6a",
    // （同じﾌｧｲﾙ名でのHAIKEI命令は無視します）
    "\x81\x69\x93\xaf\x82\xb6\xcc\xa7\xb2\xd9\x96\xbc\x82\xc5\x82\xccHAIKEI\x96\xbd\x97\xdf\x82"
    "\xcd\x96\xb3\x8e\x8b\x82\xb5\x82\xdc\x82\xb7\x81\x6a",
};

// The values behind one row: what a refresh compares with the shown copy.
struct GameInfoValues {
  // What each int means depends on the row: ReadRow assigns the positions and FormatRow reads them
  // back. Positions a row does not use stay 0.
  std::int32_t ints[kValueInts];
  char texts[2][kValueTextSize];
};

// The shown copies outlive the window.
GameInfoValues shown[kGameInfoRows];

void FillShown() {
  // The pattern makes every row count as changed on the next refresh. ReadRow leaves the second
  // text empty, so it differs from the patterned copy even if a row's ints and first text should
  // happen to match.
  std::memset(shown, 0xA5, sizeof shown);
  // The pattern stays a string that ends inside its field.
  for (GameInfoValues& values : shown) {
    // StrCompare stops at a terminator, so both texts need one within their 520 bytes.
    for (char* text : {values.texts[0], values.texts[1]}) text[kValueTextSize - 1] = '\0';
  }
}

// A name or text field of the state block, which a save file may leave unterminated, taken
// within its field.
template <std::size_t N>
void TakeField(char* out, const char (&field)[N]) {
  // Strictly less, because the terminator goes to out[N], one past the copied field. The caller's
  // buffer must hold at least N + 1 bytes; a field that is already terminated simply ends earlier.
  static_assert(N < kValueTextSize);
  std::memcpy(out, field, N);
  out[N] = '\0';
}

bool SameValues(const GameInfoValues& a, const GameInfoValues& b) {
  // The ints are compared as raw bytes, the texts as strings, so bytes left behind a text's
  // terminator do not count as a change.
  return std::memcmp(a.ints, b.ints, sizeof a.ints) == 0 &&
         StrCompare(a.texts[0], b.texts[0]) == 0 && StrCompare(a.texts[1], b.texts[1]) == 0;
}

const char* Usable(int allowed) { return allowed != 0 ? kUsable : kForbidden; }
const char* OnOff(int on) { return on != 0 ? kOn : kOffForNow; }

// A scene's save-point switch against the configuration's default: on unless the scene turns it
// off (2) when the default is on, else only when the scene turns it on (1).
const char* SavePointMark(int sceneLoaded, int sceneSetting, int configured) {
  if (sceneLoaded == 0) return kMarkOff;
  // With the default on, scene settings 0 and 1 give on and 2 gives off; with the default off, 1
  // gives on and 0 and 2 give off. Setting 0 thus follows the configuration.
  const bool on = configured != 0 ? sceneSetting != 2 : sceneSetting == 1;
  return on ? kMarkOn : kMarkOff;
}

// Ints 2, 3 and 4 hold the scene's settings for message, choice and scene top, and ints 5, 6 and 7
// the configured defaults in the same order, so FormatRow pairs 2 with 5, 3 with 6 and 4 with 7.
// Without a scene header, int 1 is 0 and all three marks show as off.
void ReadSceneSavePoints(GameInfoValues& v) {
  const SeenHeader* header = LiveSceneRecord.header;
  const GameexeProgramConfig& program = Gameexe.program;
  v.ints[0] = LiveStateBlock.savePointsEnabled;
  v.ints[1] = header != nullptr ? 1 : 0;
  if (header != nullptr) {
    v.ints[2] = header->messageSavePoint;
    v.ints[3] = header->choiceSavePoint;
    v.ints[4] = header->sceneTopSavePoint;
  }
  v.ints[5] = program.savePointMessage;
  v.ints[6] = program.savePointSelCom;
  v.ints[7] = program.savePointSeenTop;
}

void ReadHik(int slot, GameInfoValues& v) {
  const HaikeiSlotWork& work = HaikeiWork[slot];
  // Leaving the zeros from ReadRow in place makes an inactive slot read "Step=000 CG=0 (0KB)".
  if (work.kind != kHaikeiHik || work.hik.state == 0) return;  // inactive: all zero
  v.ints[0] = work.hik.maxLastStep;
  v.ints[1] = work.hik.imageCount;
  v.ints[2] = work.hik.imageBytes;
}

// The rows whose value is one int of the live block.
struct BlockIntRow {
  // The row number as used by the label table and by FormatRow; the member pointer beside it lets
  // one loop in ReadRow serve all these rows.
  int row;
  std::int32_t SaveStateBlock::*field;
};
// ReadRow searches this table before its switch, so a row listed here never reaches a case there.
// A row that needs more than one int, a text or a source outside the block belongs in the switch.
constexpr BlockIntRow kBlockIntRows[] = {
    {6, &SaveStateBlock::readTextState},     {7, &SaveStateBlock::readSkipForbidden},
    {9, &SaveStateBlock::grpStackCount},     {11, &SaveStateBlock::displayUpdateMode},
    {14, &SaveStateBlock::sysComUse},        {15, &SaveStateBlock::msgBkOpen},
    {16, &SaveStateBlock::skipAllowed},      {17, &SaveStateBlock::ctrlSkipEnabled},
    {18, &SaveStateBlock::skipEnabled},      {19, &SaveStateBlock::skipNoClickCancel},
    {21, &SaveStateBlock::mouseCursorShown}, {22, &SaveStateBlock::mouseCursorNumber},
    {23, &SaveStateBlock::mouseMove},        {28, &SaveStateBlock::grpComWindowClose},
    {29, &SaveStateBlock::waipWindowClose},
};

void ReadRow(int row, GameInfoValues& v) {
  // Cleared first because one buffer serves all rows in turn: values left from the previous row
  // would otherwise make an unchanged row look different.
  std::memset(&v, 0, sizeof v);
  const SaveStateBlock& b = LiveStateBlock;
  std::int32_t* n = v.ints;
  for (const BlockIntRow& simple : kBlockIntRows) {
    if (simple.row != row) continue;
    n[0] = b.*simple.field;
    return;
  }
  switch (row) {
    case 0:
      StrCopy(v.texts[0], Gameexe.program.caption, kValueTextSize);
      return;
    case 1:
      TakeField(v.texts[0], b.gameSubtitle);
      return;
    case 2:
      n[0] = b.interpContext.scene;
      n[1] = b.interpContext.line;
      return;
    case 3: {
      // Taken from the stored save-point image, not from the live block, so the row shows where
      // the last save point was set while the game runs on.
      const SaveStateBlock& image = SavePointImage;
      n[0] = image.interpContext.scene;
      // The offset is not printed but takes part in the comparison, so a new save point on the
      // same line still rewrites the row.
      n[1] = image.interpContext.offset;
      n[2] = image.interpContext.line;
      n[3] = image.savePointKind;
      TakeField(v.texts[0], image.savePointInfo.text);
      return;
    }
    case kRowSavePointMode:
      ReadSceneSavePoints(v);
      return;
    case kRowChoicePointMode:
      n[0] = b.autoChoicePointSwitch;
      // Kept with this row because the formatter needs it to choose the warning text, and because
      // a change of the switch then makes the row differ.
      n[1] = b.savePointsEnabled;
      return;
    case 8:
      n[0] = b.interpContext.depth;
      return;
    case 10:
      // Copies three ints at once: whether a call is running, then the scene and the entry that
      // are printed as Seen and Z.
      std::memcpy(n, b.interpreterSwitches, 3 * sizeof n[0]);
      return;
    case 12:
      n[0] = b.haikeiSlotSettings[0].inUse;
      return;
    case 13:
      n[0] = b.interpContext.msgWindow;
      return;
    case 20:
      n[0] = CgAutoMarkSwitch;
      return;
    case 24:
      n[0] = CursorAreaAtMouse;
      return;
    case 25:
      n[0] = b.btnObjGroup.current;
      return;
    case 26:
    case 27:
      // Both rows read the same name and tone; they differ in the note that FormatRow appends.
      // Rows 30 and 31 work the same way.
      TakeField(v.texts[0], b.lastBgName);
      n[0] = b.lastBgTone;
      return;
    case 30:
    case 31:
      TakeField(v.texts[0], b.lastHaikeiName);
      n[0] = b.lastHaikeiTone;
      return;
    case 32:
    case 33:
      ReadHik(row - 32, v);
      return;
    case 34:
      TakeField(v.texts[0], b.bgmSoundRequest.current.name);
      // Reduced to 1 or 0, so a play count going from 3 to 2 does not rewrite the row.
      n[0] = b.bgmSoundRequest.current.playCount > 0 ? 1 : 0;
      return;
    case 35:
      TakeField(v.texts[0], b.movieState.name);
      n[0] = b.movieState.loop;
      // The name alone does not tell whether the movie runs, so the playing state is read with it
      // and the formatter checks both.
      n[1] = MovieRunState.playing;
      return;
    case 36:
    case 37:
      n[0] = ObjDispOrder[row - 36].usedCount;
      n[1] = ObjDispOrder[row - 36].shownCount;
      return;
    case 38:
    case 39:
    case 40:
    case 41:
    case 42:
      // Rows 38 to 42 map to assignments 0 to 4, each a pair of an on/off switch and a curve
      // number.
      n[0] = b.toneCurveAssign[row - 38][0];
      n[1] = b.toneCurveAssign[row - 38][1];
      return;
    default:
      // Rows 43 to 45 arrive here and read banks 0 to 2. The index holds for these rows alone, so
      // a new row needs its own case or an entry in kBlockIntRows.
      n[0] = AllocFlagBanks[row - 43].count;
      return;
  }
}

void ToneLabel(char (&label)[32], int tone) { ToneCurveFormatLabel(tone, label, sizeof label); }

// A "???" or same-name row: the name with its tone curve and the row's note.
void FormatNameRow(char* out, std::size_t capacity, const GameInfoValues& v, const char* suffix) {
  const char* name = v.texts[0];
  // An empty name shows the word for invalid before the note. Otherwise a tone of 0 or more adds
  // its label in brackets, and a negative tone means no curve, so the name stands alone.
  if (name[0] == '\0') {
    FormatString(out, capacity, "\x96\xb3\x8c\xf8\x81\x40%s", suffix);  // 無効　%s
  } else if (v.ints[0] >= 0) {
    char label[32];
    ToneLabel(label, v.ints[0]);
    FormatString(out, capacity, "%s (%s)\x81\x40%s", name, label, suffix);  // %s (%s)　%s
  } else {
    FormatString(out, capacity, "%s\x81\x40%s", name, suffix);  // %s　%s
  }
}

// Reads the ints at the positions ReadRow gave them for the same row, so the order must change in
// both functions together. Working from v rather than from the live state keeps the text in step
// with the values that were compared.
void FormatRow(int row, const GameInfoValues& v, char* out, std::size_t capacity) {
  const std::int32_t* n = v.ints;
  switch (row) {
    case 0:
    case 1:
      FormatString(out, capacity, "%s", v.texts[0]);
      return;
    case 2:
      FormatString(out, capacity, "Seen%04d (%05d)", n[0], n[1]);
      return;
    case 3:
      FormatSavePointPlace(out, capacity, n[3], n[0], n[2], v.texts[0]);
      return;
    case kRowSavePointMode:
      // For example the ints 1, 1, 0, 1, 2, 1, 0, 1 show automatic setting as on, messages marked
      // on because setting 0 follows the default 1, choices on because 1 overrides the default 0,
      // and JUMP/CALL off because 2 overrides the default 1.
      FormatString(
          out, capacity,
          "%s\x81\x40\x81\x69\xd2\xaf\xbe\xb0\xbc\xde "
          "%s\x81\x6a\x81\x40\x81\x69\x91\x49\x91\xf0\x8e\x88 %s\x81\x6a\x81\x40\x81\x69JUMP/CALL "
          "%s\x81\x6a",  // %s　（ﾒｯｾｰｼﾞ %s）　（選択肢 %s）　（JUMP/CALL %s）
          n[0] != 0 ? kAutoOn : kAutoOff, SavePointMark(n[1], n[2], n[5]),
          SavePointMark(n[1], n[3], n[6]), SavePointMark(n[1], n[4], n[7]));
      return;
    case kRowChoicePointMode:
      // A choice switch that is on has no effect while automatic save points are off, so the row
      // explains that instead of showing "on".
      if (n[0] != 0 && n[1] == 0) {
        FormatString(
            out, capacity,
            "\xbe\xb0\xcc\xde\xce\xdf\xb2\xdd\xc4\x82\xaa\x8e\xa9\x93\xae\x90\xdd\x92\x75\x82\xb5"
            "\x82\xc8\x82\xa2\x8f\xf3\x91\xd4\x82\xc5\x82\xcd\x81\x41\x91\x49\x91\xf0\x8e\x88\xce"
            "\xdf\xb2\xdd\xc4\x82\xe0\x8e\xa9\x93\xae\x90\xdd\x92\x75\x82\xb3\x82\xea\x82\xc8\x82"
            "\xa2");  // ｾｰﾌﾞﾎﾟｲﾝﾄが自動設置しない状態では、選択肢ﾎﾟｲﾝﾄも自動設置されない
      } else {
        FormatString(out, capacity, "%s", n[0] != 0 ? kAutoOn : kAutoOff);
      }
      return;
    case 6:
      // Just the value 2 counts as already read; any other value shows the text for unread.
      FormatString(out, capacity, "%s",
                   n[0] == 2
                       ? "\x82\xb7\x82\xc5\x82\xc9\x93\xc7\x82\xf1\x82\xc5\x82\xa2\x82\xdc\x82\xb7"
                       : "\x82\xdc\x82\xbe\x93\xc7\x82\xf1\x82\xc5\x82\xa2\x82\xdc\x82\xb9\x82"
                         "\xf1");  // すでに読んでいます まだ読んでいません
      return;
    case 7:
      // This field is a ban, so 0 means usable, the reverse of what Usable expects.
      FormatString(out, capacity, "%s", n[0] == 0 ? kUsable : kForbidden);
      return;
    case 8:
    case 9:
      FormatString(out, capacity, "%d", n[0]);
      return;
    case 10:
      // Both texts print the scene and entry, so the numbers stay visible when no call is running.
      FormatString(
          out, capacity,
          n[0] != 0
              ? "\x81\x9c\x81\x46\x83\x52\x81\x5b\x83\x8b\x82\xb5\x82\xc4\x82\xa2\x82\xdc\x82\xb7 "
                "( Seen%04d Z%02d )"  // ●：コールしています ( Seen%04d Z%02d )
              : "\x81\x7e\x81\x46\x83\x52\x81\x5b\x83\x8b\x82\xb5\x82\xc4\x82\xa2\x82\xdc\x82\xb9"
                "\x82\xf1 ( Seen%04d Z%02d )",  // ×：コールしていません ( Seen%04d Z%02d )
          n[1], n[2]);
      return;
    case 11:
      FormatString(out, capacity, "%s", DrawingModeText(n[0]));
      return;
    case 12:
      FormatString(out, capacity, "%s", BackgroundModeText(n[0]));
      return;
    case 13:
    case 22:
      FormatString(out, capacity, "%03d", n[0]);
      return;
    case 14:
    case 15:
    case 16:
      FormatString(out, capacity, "%s", Usable(n[0]));
      return;
    case 17:
    case 18:
      FormatString(out, capacity, "%s", OnOff(n[0]));
      return;
    case 19:
      // The field forbids cancelling, so 0 selects the text saying that a click on the screen
      // cancels.
      FormatString(
          out, capacity, "%s",
          n[0] == 0
              ? "\x89\xe6\x96\xca\x83\x4e\x83\x8a\x83\x62\x83\x4e\x82\xc5\x83\x4c\x83\x83"
                "\x83\x93\x83\x5a\x83\x8b\x82\xc5\x82\xab\x82\xe9"  // 画面クリックでキャンセルできる
              : "\x89\xe6\x96\xca\x83\x4e\x83\x8a\x83\x62\x83\x4e\x82\xb5\x82\xc4\x82\xe0"
                "\x83\x4c\x83\x83\x83\x93\x83\x5a\x83\x8b\x82\xb3\x82\xea\x82\xc8\x82"
                "\xa2");  // 画面クリックしてもキャンセルされない
      return;
    case 20:
      FormatString(
          out, capacity, "%s",
          n[0] != 0
              ? "\x82\x62\x82\x66\x8c\xa9\x82\xbd\x83\x74\x83\x89\x83\x4f\x82\xf0\x83\x5a\x83\x62"
                "\x83\x67\x82\xb5\x82\xdc\x82\xb7"
              : "\x83\x60\x83\x46\x83\x62\x83\x4e\x82\xb5\x82\xc8\x82\xa2");  // ＣＧ見たフラグをセットします
                                                                              // チェックしない
      return;
    case 21:
      FormatString(
          out, capacity, "%s",
          n[0] != 0
              ? "\x95\x5c\x8e\xa6"  // 表示
              : "\x94\xf1\x95\x5c\x8e\xa6\x81\x69\x81\xa6\x82\xbd\x82\xbe\x82\xb5\x81\x41\x83"
                "\x66\x83\x6f\x83\x62\x83\x4f\x8b\x40\x94\x5c\x82\xaa\x82\x6e\x82\x65\x82\x65"
                "\x82\xc5\x83\x45\x83\x42\x83\x93\x83\x68\x83\x45\x83\x82\x81\x5b\x83\x68\x82"
                "\xcc\x8f\xea\x8d\x87\x82\xcd\x8f\xc1\x82\xa6\x82\xdc\x82\xb9\x82\xf1\x81"
                "\x6a");  // 非表示（※ただし、デバッグ機能がＯＦＦでウィンドウモードの場合は消えません）
      return;
    case 23:
      FormatString(out, capacity, "%s",
                   n[0] != 0 ? "\x83\x4a\x81\x5b\x83\x5c\x83\x8b\x83\x4c\x81\x5b\x82\xc5\x88\xda"
                               "\x93\xae\x89\xc2\x94\x5c"
                             : kForbidden);  // カーソルキーで移動可能
      return;
    case 24:
      // The values -3, -2 and -1 are states with their own text: no data loaded, switched off, and
      // outside every area. Anything else is printed as an area number, so 7 shows as "007".
      switch (n[0]) {
        case -3:
          FormatString(
              out, capacity,
              "-3 \x81\x46 "
              "\x83\x66\x81\x5b\x83\x5e\x82\xcd\x93\xc7\x82\xdd\x8d\x9e\x82\xdc\x82\xea\x82\xc4\x82"
              "\xa2\x82\xdc\x82\xb9\x82\xf1");  // -3 ： データは読み込まれていません
          return;
        case -2:
          FormatString(
              out, capacity,
              "-2 \x81\x46 \x82\x6e\x82\x65\x82\x65\x8f\xf3\x91\xd4\x82\xc5\x82\xb7");  // -2 ：
                                                                                        // ＯＦＦ状態です
          return;
        case -1:
          FormatString(out, capacity,
                       "-1 \x81\x46 \x94\xcd\x88\xcd\x8a\x4f\x82\xc5\x82\xb7");  // -1 ： 範囲外です
          return;
        default:
          FormatString(out, capacity, "%03d", n[0]);
          return;
      }
    case 25:
      if (n[0] == -1) {
        FormatString(out, capacity,
                     "-1 \x81\x46 "
                     "\x91\x49\x91\xf0\x92\x86\x82\xc5\x82\xcd\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82"
                     "\xf1");  // -1 ： 選択中ではありません
      } else {
        FormatString(out, capacity,
                     "%!d\x94\xd4\x83\x4f\x83\x8b\x81\x5b\x83\x76\x82\xf0\x91\x49\x91\xf0\x92\x86",
                     n[0]);  // %!d番グループを選択中
      }
      return;
    case 26:
    case 27:
      // Rows 26 and 27 take suffixes 0 and 1. Rows 30 and 31 subtract 28 instead, because rows 28
      // and 29 lie between the pairs, and so take suffixes 2 and 3.
      FormatNameRow(out, capacity, v, kNameRowSuffix[row - 26]);
      return;
    case 30:
    case 31:
      FormatNameRow(out, capacity, v, kNameRowSuffix[row - 28]);
      return;
    case 28:
    case 29:
      FormatString(
          out, capacity, "%s",
          n[0] != 0
              ? "\x83\x45\x83\x42\x83\x93\x83\x68\x83\x45\x82\xf0\x95\xc2\x82\xb6\x82\xc4\x82\xa9"
                "\x82\xe7\x8f\x88\x97\x9d\x82\xb7\x82\xe9"
              : "\x83\x45\x83\x42\x83\x93\x83\x68\x83\x45\x82\xf0\x82\xbb\x82\xcc\x82\xdc\x82\xdc"
                "\x82\xc5\x8f\x88\x97\x9d\x82\xb7\x82\xe9");  // ウィンドウを閉じてから処理する
                                                              // ウィンドウをそのままで処理する
      return;
    case 32:
    case 33:
      // The integer division rounds down, so 1535 bytes show as 1KB and anything under 1024 as
      // 0KB.
      FormatString(out, capacity, "Step=%03d CG=%d (%dKB)", n[0], n[1], n[2] / 1024);
      return;
    case 34:
      // An empty name stands for music that has stopped or is fading out. With a name, the flag
      // picks one of two formats, each taking the name as its single argument.
      if (v.texts[0][0] == '\0') {
        FormatString(out, capacity,
                     "\x92\xe2\x8e\x7e\x81\x5e\x83\x74\x83\x46\x81\x5b\x83\x68\x83\x41\x83\x45\x83"
                     "\x67\x92\x86");  // 停止／フェードアウト中
      } else {
        FormatString(out, capacity,
                     n[0] != 0
                         ? "%s\x81\x40\x81\x69\x81\xa6\x83\x8f\x83\x93\x83\x56\x83\x87\x83\x62\x83"
                           "\x67\x8d\xc4\x90\xb6\x81\x6a"  // %s　（※ワンショット再生）
                         : "%s\x81\x40\x81\x69\x81\xa6\x93\xaf\x82\xb6\x8b\xc8\x96\xbc\x82\xc5\x82"
                           "\xccMPLAY\x96\xbd\x97\xdf\x82\xcd\x96\xb3\x8e\x8b\x82\xb5\x82\xdc\x82"
                           "\xb7\x81\x6a",  // %s　（※同じ曲名でのMPLAY命令は無視します）
                     v.texts[0]);
      }
      return;
    case 35:
      // Either an empty name or a movie that is not playing shows as stopped, so a name still kept
      // in the state block does not look like a running movie.
      if (v.texts[0][0] == '\0' || n[1] == 0) {
        FormatString(out, capacity, "\x92\xe2\x8e\x7e");  // 停止
      } else {
        FormatString(out, capacity,
                     n[0] != 0 ? "%s\x81\x40\x81\x69\x83\x8b\x81\x5b\x83\x76\x8d\xc4\x90\xb6\x81"
                                 "\x6a"
                               : "%s\x81\x40\x81\x69\xdc\xdd\xbc\xae\xaf\xc4\x8d\xc4\x90\xb6\x81"
                                 "\x6a",  // %s　（ループ再生） %s　（ﾜﾝｼｮｯﾄ再生）
                     v.texts[0]);
      }
      return;
    case 36:
    case 37:
      FormatString(out, capacity, "\x90\xdd\x92\xe8\x90\x94=%d  \x95\x5c\x8e\xa6\x90\x94=%d", n[0],
                   n[1]);  // 設定数=%d  表示数=%d
      return;
    case 38:
    case 39:
    case 40:
    case 41:
    case 42:
      FormatToneAssign(out, capacity, n[0], n[1]);
      return;
    default:
      FormatFlagBankSize(out, capacity, n[0]);
      return;
  }
}

}  // namespace

void FormatSavePointPlace(char* out, std::size_t capacity, int kind, int scene, int line,
                          const char* text) {
  // The range is checked before the table is indexed, since the kind comes from a state block and
  // may hold any int.
  const bool known = kind >= 0 && kind < static_cast<int>(std::size(kSavePointNotes));
  const char* note = known ? kSavePointNotes[kind] : kUndefinedKind;
  if (note == nullptr) note = text;
  FormatString(out, capacity, "Seen%04d (%05d) %s", scene, line, note);
}

// Describes the save point held in any given state block. The text is first copied into a local
// buffer, because the field itself may lack a terminator.
void FormatSavePointOf(char* out, std::size_t capacity, const SaveStateBlock& image) {
  char text[kValueTextSize];
  TakeField(text, image.savePointInfo.text);
  FormatSavePointPlace(out, capacity, image.savePointKind, image.interpContext.scene,
                       image.interpContext.line, text);
}

// The result is a string literal, so the caller can keep the pointer and must not free it. Modes
// outside 0 to 2 give the text for undefined.
const char* DrawingModeText(int mode) {
  switch (mode) {
    case 0:
      return "\x8e\xa9\x93\xae\x8a\xc7\x97\x9d";  // 自動管理
    case 1:
      return "\x83\x5a\x83\x7e\x83\x49\x81\x5b\x83\x67";  // セミオート
    case 2:
      return "\x83\x49\x81\x5b\x83\x69\x81\x5b\x8a\xc7\x97\x9d";  // オーナー管理
    default:
      return "\x96\xa2\x92\xe8\x8b\x60";  // 未定義
  }
}

const char* BackgroundModeText(int mode) {
  return mode == 0
             ? "\x83\x6f\x83\x93\x83\x4e\x83\x82\x81\x5b\x83\x68 ( BG / GRP / CHR / WAIP / "
               "\x81\x63 )"
             : "\x94\x77\x8c\x69\x83\x82\x81\x5b\x83\x68 ( HAIKEI )";  // バンクモード ( BG / GRP /
                                                                       // CHR / WAIP / … )
                                                                       // 背景モード ( HAIKEI )
}

void FormatFlagBankSize(char* out, std::size_t capacity, int count) {
  // Zero and negative counts both show as not allocated.
  if (count > 0) {
    FormatString(out, capacity, "%d", count);
  } else {
    FormatString(out, capacity, "\x96\xa2\x8a\x6d\x95\xdb");  // 未確保
  }
}

void FormatToneAssign(char* out, std::size_t capacity, int set, int curve) {
  char label[32];
  char inner[40];
  // A negative curve means none is assigned, so it gets a fixed text and the label function is not
  // called. Set 1 with curve -1 gives "ON (TC:-1)".
  if (curve < 0) {
    FormatString(inner, "(TC:-1)");
  } else {
    ToneLabel(label, curve);
    // A label of up to 31 characters, two brackets and the terminator need 34 bytes, which fit
    // into the 40.
    FormatString(inner, "(%s)", label);
  }
  FormatString(out, capacity, set != 0 ? "ON %s" : "OFF %s", inner);
}

void InitGameInfo(int slot) {
  std::vector<std::string> labels(std::begin(kLabels), std::end(kLabels));
  OpenDebugListWindowRows(slot, 2, kTitles, kWidths, labels);
  // The shown copies outlive the window. Without this pattern, values unchanged since the last
  // window closed would compare equal and their cells in the new list would stay empty.
  FillShown();
  RestoreDebugListPosition(slot);
}

// Does nothing while the window is closed, so the shown copies keep their old values until the
// window opens again. A full refresh patterns them first, and the loop then rewrites every row.
void RefreshGameInfo(int full) {
  if (DebugWindowTable[kSlotGameInfo] == 0) return;
  if (full == 1) FillShown();
  GameInfoValues live;
  // Room for a full text value plus 128 bytes for the wording around it; the size is passed on to
  // the formatter as its limit.
  char text[kValueTextSize + 128];
  bool modeRowWritten = false;
  for (int row = 0; row < kGameInfoRows; ++row) {
    ReadRow(row, live);
    // The warning of the choice-point mode depends on the save-point mode's row.
    const bool forced = row == kRowChoicePointMode && modeRowWritten;
    if (!forced && SameValues(live, shown[row])) continue;
    // The copy is taken together with the write, so it keeps describing what the cell displays.
    shown[row] = live;
    // This works because the save-point row comes before the choice-point row in the loop; if
    // their order were swapped, the flag would be set too late for the same pass.
    if (row == kRowSavePointMode) modeRowWritten = true;
    FormatRow(row, live, text, sizeof text);
    SetDebugListCell(kSlotGameInfo, row, 1, text);
  }
}

}  // namespace sf
