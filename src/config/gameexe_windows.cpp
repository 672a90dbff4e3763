/*
 * Reads the message window, window frame and system button keys of Gameexe.ini into
 * Gameexe.windows, and puts those settings back to their defaults. A family parser checks the
 * key's prefix, picks a record by the range-checked number behind it and hands the rest of the key
 * to helpers, which try tables of plain keys first and then the keys with a form of their own.
 * Matchers and readers return 0 for success, so a condition with "!" is the one that matched. A
 * parser's 1 means the key is not one of its own. GameexeResetWindows has to run before parsing,
 * since it overwrites what the keys have set.
 */
#include "config/gameexe_windows.h"

#include <algorithm>
#include <climits>
#include <span>
#include <string>

#include "base/debug_mode.h"
#include "base/value_parse.h"
#include "config/gameexe_config.h"
#include "config/gameexe_coords.h"
#include "config/gameexe_reader.h"

namespace sf {

namespace {

// The texts of the correction boxes, which tell the game's author that an old key changed.
constexpr char kCorrectionCaption[] =
    "\x8F"
    "C\x90\xB3\x8Cx\x8D\x90";  // "修正警告"
// "Gameexe.ini の設定が変更になりました。\n"
constexpr char kChangedHead[] =
    "Gameexe.ini \x82\xCC\x90\xDD\x92\xE8\x82\xAA\x95\xCF\x8DX\x82\xC9\x82\xC8\x82\xE8\x82\xDC"
    "\x82\xB5\x82\xBD\x81"
    "B\n";
// "メッセージウィンドウの「キー待ちカーソルの表示位置モード」の設定\n\n"
// "　　WINDOW.000.KEYCUR_MOD=0:0,0　　←(:x,y)が追加されました。\n"
constexpr char kKeyCurChanged[] =
    "\x83\x81\x83"
    "b\x83Z\x81[\x83W\x83"
    "E\x83"
    "B\x83\x93\x83h\x83"
    "E\x82\xCC\x81u\x83L\x81[\x91\xD2\x82\xBF\x83J\x81[\x83\\\x83\x8B\x82\xCC\x95\\\x8E\xA6\x88"
    "\xCA\x92u\x83\x82\x81[\x83h\x81v\x82\xCC\x90\xDD\x92\xE8\n\n\x81@\x81@WINDOW.000.KEYCUR_MOD="
    "0:0,0\x81@\x81@\x81\xA9(:x,y)\x82\xAA\x92\xC7\x89\xC1\x82\xB3\x82\xEA\x82\xDC\x82\xB5\x82\xBD"
    "\x81"
    "B\n";
// "メッセージウィンドウのＯＰＥＮ／ＣＬＯＳＥアニメの設定\n\n"
// "　ＯＰＥＮ／ＣＬＯＳＥそれぞれ個別に設定する事になりました。\n　　WINDOW.???.OPEN_ANM_"
constexpr char kAnmChanged[] =
    "\x83\x81\x83"
    "b\x83Z\x81[\x83W\x83"
    "E\x83"
    "B\x83\x93\x83h\x83"
    "E\x82\xCC\x82n\x82o\x82"
    "d\x82m\x81^\x82"
    "b\x82k\x82n\x82r\x82"
    "d\x83"
    "A\x83j\x83\x81\x82\xCC\x90\xDD\x92\xE8\n\n\x81@\x82n\x82o\x82"
    "d\x82m\x81^\x82"
    "b\x82k\x82n\x82r\x82"
    "d\x82\xBB\x82\xEA\x82\xBC\x82\xEA\x8C\xC2\x95\xCA\x82\xC9\x90\xDD\x92\xE8\x82\xB7\x82\xE9\x8E"
    "\x96\x82\xC9\x82\xC8\x82\xE8\x82\xDC\x82\xB5\x82\xBD\x81"
    "B\n\x81@\x81@WINDOW.???.OPEN_ANM_";
constexpr char kAnmChangedClose[] = "\n\x81@\x81@WINDOW.???.CLOSE_ANM_";
// "\n（※一度、最新バージョンの Gameexe.ini をご確認ください。）"
constexpr char kChangedTail[] =
    "\n\x81i\x81\xA6\x88\xEA\x93x\x81"
    "A\x8D\xC5\x90V\x83o\x81[\x83W\x83\x87\x83\x93\x82\xCC Gameexe.ini \x82\xF0\x82\xB2\x8Am\x94"
    "F\x82\xAD\x82\xBE\x82\xB3\x82\xA2\x81"
    "B\x81j";

// Wraps the change text in the shared opening and closing sentences. With kNone as owner no box
// appears; the callers still hand the key to GameexeTakeKey afterwards, so the parse goes on the
// same way with or without a box.
void ShowCorrectionBox(platform::MessageBoxOwner owner, const std::string& change) {
  if (owner == platform::MessageBoxOwner::kNone) return;
  const std::string text = kChangedHead + change + kChangedTail;
  platform::ShowMessageBox(owner, text, kCorrectionCaption, platform::MessageBoxKind::kOk);
}

// The older shared animation keys, replaced by separate open and close keys.
void ShowAnmChangedBox(platform::MessageBoxOwner owner, const char* item) {
  ShowCorrectionBox(owner, std::string(kAnmChanged) + item + kAnmChangedClose + item + "\n");
}

// The head of a box or place value: an integer in frames, "U" (1) or "N" (0) in system-button
// sets. 0 with *head and *end behind it, 1 for anything else.
using HeadReader = int (*)(const char* position, int* head, const char** end);

int ReadIntHead(const char* position, int* head, const char** end) {
  return ParseIntToken(position, head, end);
}

// Looks at one character and leaves what follows to the colon check in ReadHeadedList: "U:" gives
// head 1 with *end on the colon, while "UX:" passes here and then ends as kNoColon. On any other
// letter *head and *end stay unwritten.
int ReadUseLetter(const char* position, int* head, const char** end) {
  if (*position != 'U' && *position != 'N') return 1;
  *head = *position == 'U';
  *end = position + 1;
  return 0;
}

// kBad is an unreadable head or list; kNoColon is a good head with no ":" behind it. They are told
// apart because a KEYCUR_MOD without the colon is the older form of that key and gets a correction
// box.
enum class HeadedList { kRead, kBad, kNoColon };

// The form head ":" list, of which the first values go into values (the rest of values 0).
HeadedList ReadHeadedList(const char* position, HeadReader readHead, int* head,
                          std::span<int> values, const char** end) {
  // The head waits here until the list has been read, so a key that fails leaves the caller's
  // *head as it was.
  int value = 0;
  const char* p = position;
  // A bad head returns before *end is written. Callers pass the address of their own p, which then
  // still points just behind the key's name.
  if (readHead(p, &value, &p)) return HeadedList::kBad;
  *end = p;
  // *end has been set behind the head by now, so after kNoColon the caller goes on from there
  // instead of from the start of the value.
  if (GameexeMatchKey(":", p, &p)) return HeadedList::kNoColon;
  // The count is needed for the call but not looked at, so the number of values in the list is not
  // checked here.
  int count = 0;
  if (GameexeReadIntList(p, values, &count, end)) return HeadedList::kBad;
  *head = value;
  return HeadedList::kRead;
}

// There is no upper bound, hence INT_MAX; 0 and negative numbers become 1.
void AtLeastOne(std::span<int> values) { GameexeClampValues<1, INT_MAX>(values); }
void MojiSize(std::span<int> values) {
  GameexeClampValues<kMsgWinMinMojiSize, kMsgWinMaxMojiSize>(values);
}
// Unlike a size, this value may be negative, down to minus the largest character size.
void MojiRep(std::span<int> values) {
  GameexeClampValues<-kMsgWinMaxMojiSize, kMsgWinMaxMojiSize>(values);
}
void MojiCnt(std::span<int> values) { GameexeClampValues<1, kMsgWinMaxMojiCnt>(values); }
void MojiPos(std::span<int> values) { GameexeClampValues<0, kMsgWinMaxMojiPos>(values); }
// A number outside the frame sets becomes -1, which stands for no frame set, so a value that is
// not negative can be used as an index into the sets.
void FrameSetOrNone(std::span<int> values) {
  if (values[0] < 0 || values[0] >= kWakuSetCount) values[0] = -1;
}
// A frame number beyond the set (negative ones too) falls back to the first frame.
void FrameNumber(std::span<int> values) {
  if (values[0] < 0 || values[0] >= kWakuFrameCount) values[0] = 0;
}
void AnimTime(std::span<int> values) { values[0] = GameexeAnimTime(values[0]); }
// 0 and anything below it give 0, and this has to be tested before the clamp, which would raise 0
// to the smallest size. So -3 gives 0, while 5 gives 8.
void RubySize(std::span<int> values) {
  constexpr int kSmallestRuby = 8;
  values[0] = values[0] <= 0 ? 0 : std::clamp(values[0], kSmallestRuby, kMsgWinMaxMojiSize);
}
// Any number other than 0 counts as on, negative ones included, and is stored as 1.
void Switch(std::span<int> values) { values[0] = values[0] != 0; }
// Two modes, then the place the window choice moves the window to.
void SelComSetPos(std::span<int> values) { GameexeCoords(values.subspan(2)); }

// Handles the keys whose value is a plain list of integers. Returns 1 when none of them starts at
// position, which sends the caller on to ParseMsgWinSpecialKeys.
int ParseMsgWinValueKeys(MsgWinSettings& w, const char* position, int* errorFlag,
                         const char** outPosition) {
  // Each row pairs a key with its destination and, where needed, a number of values and a function
  // that corrects them. The destinations point into the window passed in, so the table is built on
  // each call and must not be made static. The names include their "=", which keeps "ATTR=" from
  // matching the text "ATTR_MOD=", whatever the order of the rows.
  const GameexeListKey keys[] = {
      {"MOJI_SIZE=", &w.mojiSize, 1, MojiSize},
      {"MOJI_REP=", w.mojiRep, 2, MojiRep},
      {"MOJI_CNT=", w.mojiCnt, 2, MojiCnt},
      {"MOJI_MIN=", w.mojiMin, 2, AtLeastOne},
      {"MOJI_POS=", w.mojiPos, 4, MojiPos},
      {"MOJI_SHADOW=", &w.mojiShadow, 1, Switch},
      {"R_COMMAND_MOD=", &w.rCommandMod},
      {"NAME_MOD=", &w.nameMod},
      {"NAME_RETURN=", &w.nameReturn},
      {"NAME_CENTERING=", &w.nameCentering},
      {"NAME_POS=", w.namePos, 2, GameexeCoords},
      {"NAME_MOJI_SIZE=", &w.nameMojiSize, 1, MojiSize},
      {"NAME_MOJI_REP=", &w.nameMojiRep, 1, MojiRep},
      {"NAME_MOJI_MIN=", &w.nameMojiMin, 1, MojiCnt},
      {"NAME_MOJI_POS=", w.nameMojiPos, 2, MojiPos},
      {"NAME_WAKU_DIR=", &w.nameWakuDir},
      {"NAME_WAKU_SETNO=", &w.nameWakuSetNo, 1, FrameSetOrNone},
      {"OPEN_ANM_MOD=", &w.openAnmMod},
      {"OPEN_ANM_TIME=", &w.openAnmTime, 1, AnimTime},
      {"CLOSE_ANM_MOD=", &w.closeAnmMod},
      {"CLOSE_ANM_TIME=", &w.closeAnmTime, 1, AnimTime},
      {"WAKU_SETNO=", &w.wakuSetNo, 1, FrameSetOrNone},
      {"WAKU_NO=", &w.wakuNo, 1, FrameNumber},
      {"WAKU_MOD=", &w.wakuMod},
      {"NOVELBACK=", w.novelBack, 4, GameexeCoords},
      {"ATTR_MOD=", &w.attrMod},
      {"ATTR=", w.attr.data(), 5},
      {"MSGBK_BACKUP=", &w.msgBkBackup},
      {"MESSAGE_MOD=", &w.messageMod},
      {"SELCOM_USE=", &w.selComUse},
      {"SELCOM_SETPOS=", w.selComSetPos, 4, SelComSetPos},
      {"SELCOM_MOJIPOS=", &w.selComMojiPos},
      {"SELCOM_CURSORSELECT=", &w.selComCursorSelect},
      {"SELCOM_CURSORNO=", &w.selComCursorNo},
      {"SELCOM_MOJIDARK=", &w.selComMojiDark, 1, GameexeClampValues<0, 255>},
      {"SELCOM_MOUSESET=", &w.selComMouseSet},
      {"LUBY_SIZE=", &w.lubySize, 1, RubySize},
      {"INDENT_USE=", &w.indentUse, 1, Switch},
      {"KINSOKU_USE=", &w.kinsokuUse, 1, Switch},
      {"MSGBK_MOJI_COLOR=", w.msgBkMojiColor, 2},
  };
  return GameexeParseListKeys(keys, position, errorFlag, outPosition);
}

// The keys of a message window beyond its plain values. Returns 1 when none starts at position.
int ParseMsgWinSpecialKeys(MsgWinSettings& w, const char* position, platform::MessageBoxOwner owner,
                           int* errorFlag, const char** outPosition) {
  const char* p = position;
  int button = 0;
  // Covers the named buttons and the extra ones, for example "MOVE_USE=1". The button number that
  // comes back is the index into buttonUse.
  if (!GameexeMatchButtonKey(position, "_USE=", true, &button, &p)) {
    int value = 0;
    const bool good = !ParseIntToken(p, &value, &p);
    if (good) w.buttonUse[button] = static_cast<std::uint8_t>(value);
    return GameexeTakeKey(good, p, errorFlag, outPosition);
  }
  // This test and those below start again from position, so it does not matter where an earlier
  // attempt left p.
  if (!GameexeMatchKey("FACE.", position, &p)) {
    int face = 0;
    int count = 0;
    // The order of the chain matters: the face number must have passed its check for 0 to 7 before
    // w.face is indexed with it. At the first step that fails the rest is skipped and the key is
    // taken as bad.
    const bool good = !GameexeReadIndex(p, 0, 7, &face, &p) && !GameexeMatchKey("=", p, &p) &&
                      !GameexeReadIntList(p, w.face[face].values, &count, &p);
    // The face's place is added to the window's each frame.
    GameexeCoords(std::span<int>(w.face[face].values, 2));
    return GameexeTakeKey(good, p, errorFlag, outPosition);
  }
  if (!GameexeMatchKey("KEYCUR_MOD=", position, &p)) {
    const HeadedList read = ReadHeadedList(p, ReadIntHead, &w.keyCurMod, w.keyCurPos, &p);
    // The cursor's place is added to the text's origin each frame.
    GameexeCoords(w.keyCurPos);
    // The box needs debug mode as well as an owner, while the boxes for the old animation keys
    // below need just the owner. The old form "KEYCUR_MOD=0" is still taken as a bad key after the
    // box.
    if (read == HeadedList::kNoColon && DebugModeFlag) ShowCorrectionBox(owner, kKeyCurChanged);
    return GameexeTakeKey(read == HeadedList::kRead, p, errorFlag, outPosition);
  }
  if (!GameexeMatchKey("POS=", position, &p)) {
    int mode = 0;
    const bool good = ReadHeadedList(p, ReadIntHead, &mode, w.pos, &p) == HeadedList::kRead;
    if (good) {
      // The mode is split into one flag for each axis: 0 gives 0,0; 1 gives 1,0; 2 gives 0,1; and
      // any other number gives 1,1. A key that could not be read leaves both flags alone.
      w.anchor[0] = mode != 0 && mode != 2;
      w.anchor[1] = mode != 0 && mode != 1;
    }
    return GameexeTakeKey(good, p, errorFlag, outPosition);
  }
  if (!GameexeMatchKey("ANM_MOD=", position, &p)) {
    // The value of the old key is not read or carried over to the new ones: p stays behind the "="
    // and the key is taken as bad. ANM_TIME below is treated the same way.
    ShowAnmChangedBox(owner, "MOD");
    return GameexeTakeKey(false, p, errorFlag, outPosition);
  }
  if (!GameexeMatchKey("ANM_TIME=", position, &p)) {
    ShowAnmChangedBox(owner, "TIME");
    return GameexeTakeKey(false, p, errorFlag, outPosition);
  }
  return 1;
}

// Box, place and image keys of the buttons of a frame or system-button set.
int ParseButtonKeys(WindowButtonSet& set, HeadReader readHead, const char* position, int* errorFlag,
                    const char** outPosition) {
  // Shared by frames and system-button sets, which differ in the reader of the value's head:
  // "MOVE_BOX=1:" followed by the list for a frame, "MOVE_BOX=U:" for a system-button set. Returns
  // 1 when no button key starts at position.
  const char* p = position;
  int button = 0;
  if (!GameexeMatchButtonKey(position, "_BOX=", true, &button, &p)) {
    ButtonBox& box = set.boxes[button];
    const bool good = ReadHeadedList(p, readHead, &box.mode, box.rect, &p) == HeadedList::kRead;
    // The drawing and the hit tests add the box and the place to the panel's or frame's place.
    GameexeCoords(box.rect);
    return GameexeTakeKey(good, p, errorFlag, outPosition);
  }
  // The place is written like the box, a head and then a list, and goes into the record of the
  // same button number in places.
  if (!GameexeMatchButtonKey(position, "_POS=", true, &button, &p)) {
    ButtonPlace& place = set.places[button];
    const bool good = ReadHeadedList(p, readHead, &place.mode, place.pos, &p) == HeadedList::kRead;
    GameexeCoords(place.pos);
    return GameexeTakeKey(good, p, errorFlag, outPosition);
  }
  // The position of a name here is its index in set.images, so "MSGBK_BTN" fills images[2]; a new
  // name or a change of order must be matched by the code that reads the images. The opening quote
  // is part of the key, so the file name starts right behind the match.
  static constexpr const char* kImageKeys[kButtonImageCount] = {
      "MOVE_BTN=\"",        "CLEAR_BTN=\"",        "MSGBK_BTN=\"",       "MSGBKLEFT_BTN=\"",
      "MSGBKRIGHT_BTN=\"",  "READJUMP_OFF_BTN=\"", "READJUMP_ON_BTN=\"", "AUTOMODE_OFF_BTN=\"",
      "AUTOMODE_ON_BTN=\"", "KOEPLAY_BTN=\"",
  };
  for (int i = 0; i < kButtonImageCount; ++i) {
    // A table of one row for each name; the first that matches ends the search, and the others
    // fall through to the next pass.
    const GameexeTextKey key[] = {{kImageKeys[i], set.images[i], kImageNameSize}};
    if (!GameexeParseQuotedKeys(key, position, errorFlag, outPosition)) return 0;
  }
  // The box and place keys of the extra buttons have been taken above, so what is left with this
  // prefix has to be an image key, an extra button number, "_BTN.", an image number and a quoted
  // name. Anything else is taken as a bad key here instead of being returned as unknown.
  if (!GameexeMatchKey("EXBTN_", position, &p)) {
    int extra = 0;
    int image = 0;
    // Both numbers are limited to their array sizes before they index extraImages below; the first
    // step that fails ends the chain with p at the last point reached.
    if (GameexeReadIndex(p, 0, kWindowButtonExtraCount - 1, &extra, &p) ||
        GameexeMatchKey("_BTN.", p, &p) ||
        GameexeReadIndex(p, 0, kExtraButtonImageCount - 1, &image, &p) ||
        GameexeMatchKey("=\"", p, &p)) {
      return GameexeTakeKey(false, p, errorFlag, outPosition);
    }
    const bool good = !GameexeReadQuoted(p, set.extraImages[extra][image], kImageNameSize, &p);
    return GameexeTakeKey(good, p, errorFlag, outPosition);
  }
  return 1;
}

// Keys of one frame of a set. The button keys come last, so their 1 for an unknown key is also the
// result of this function.
int ParseWakuFrameKeys(WakuConfig& frame, const char* position, int* errorFlag,
                       const char** outPosition) {
  const GameexeTextKey names[] = {
      {"NAME=\"", frame.name, kImageNameSize},
      {"BACK=\"", frame.back, kImageNameSize},
      {"BTN=\"", frame.btn, kImageNameSize},
  };
  if (!GameexeParseQuotedKeys(names, position, errorFlag, outPosition)) return 0;
  const char* p = position;
  if (!GameexeMatchKey("AREA=", position, &p)) {
    // Read into a local array first, because the values are stored in another order and a bad list
    // must leave the frame's area unchanged.
    int values[4] = {};
    int count = 0;
    const bool good = !GameexeReadIntList(p, values, &count, &p);
    // The frame's layout adds the area to the window's place and size.
    GameexeCoords(values);
    if (good) {
      // The two pairs change places: a key with the numbers a,b,c,d is stored as c,d,a,b.
      frame.area[0] = values[2];
      frame.area[1] = values[3];
      frame.area[2] = values[0];
      frame.area[3] = values[1];
    }
    return GameexeTakeKey(good, p, errorFlag, outPosition);
  }
  const GameexeListKey values[] = {{"REP_MOJI_POS=", frame.repMojiPos, 2, GameexeCoords}};
  if (!GameexeParseListKeys(values, position, errorFlag, outPosition)) return 0;
  if (!GameexeMatchKey("KOEREPLAYICON_POS=", position, &p)) {
    // The three integers hold the head and then the place: "KOEREPLAYICON_POS=1:20,30" is read as
    // 1, 20, 30. Just the last two are coordinates, so the head is kept out of GameexeCoords.
    int* icon = frame.koeReplayIconPos;
    const bool good = ReadHeadedList(p, ReadIntHead, &icon[0], std::span<int>(icon + 1, 2), &p) ==
                      HeadedList::kRead;
    GameexeCoords(std::span<int>(icon + 1, 2));
    return GameexeTakeKey(good, p, errorFlag, outPosition);
  }
  return ParseButtonKeys(frame.buttons, ReadIntHead, position, errorFlag, outPosition);
}

int ParseSysBtnSetKeys(SysBtnSetConfig& set, const char* position, int* errorFlag,
                       const char** outPosition) {
  const GameexeTextKey names[] = {
      {"NAME=\"", set.name, kImageNameSize},
      {"BTN=\"", set.btn, kImageNameSize},
  };
  if (!GameexeParseQuotedKeys(names, position, errorFlag, outPosition)) return 0;
  const char* p = position;
  if (!GameexeMatchKey("POS=", position, &p)) {
    // As with the replay icon, the head goes into pos[0] and the two numbers of the place into
    // pos[1] and pos[2].
    const bool good = ReadHeadedList(p, ReadIntHead, &set.pos[0], std::span<int>(set.pos + 1, 2),
                                     &p) == HeadedList::kRead;
    return GameexeTakeKey(good, p, errorFlag, outPosition);
  }
  if (!GameexeMatchKey("HIDE_PARAM=", position, &p)) {
    // One list feeds two fields: "HIDE_PARAM=1,2,3,200" puts 1, 2, 3 into hideParam and 200 into
    // hideAlpha. Nothing is stored when the list is bad.
    int values[4] = {};
    int count = 0;
    const bool good = !GameexeReadIntList(p, values, &count, &p);
    if (good) {
      std::copy_n(values, 3, set.hideParam);
      set.hideAlpha = static_cast<std::uint8_t>(values[3]);
    }
    return GameexeTakeKey(good, p, errorFlag, outPosition);
  }
  // Here the head of a box or place is the letter "U" or "N", so a number in its place makes the
  // key bad.
  return ParseButtonKeys(set.buttons, ReadUseLetter, position, errorFlag, outPosition);
}

}  // namespace

// Restores the whole window configuration, including each window's configured mark. The screen
// size is needed because two of a window's defaults depend on it.
void GameexeResetWindows(int screenWidth, int screenHeight) {
  GameexeWindowConfig& config = Gameexe.windows;
  // Record by record, each written only where it differs from its default: the configuration
  // (2 MB, nearly all frame sets) starts as the program's initial image of these defaults, and
  // writing the same values again copied every page of that image at each start.
  static_assert(sizeof(GameexeWindowConfig) ==
                    sizeof config.msgWin + sizeof config.waku + sizeof config.wakuType +
                        sizeof config.sysBtn + 3 * sizeof(int) + sizeof config.sysBtnHideStr + 1,
                "a field added to the window configuration needs its default here");
  MsgWinSettings window;
  // Both dimensions must reach the limit: 800 by 600 gives 30, while 800 by 480 and 640 by 480
  // give 24.
  window.mojiSize = screenWidth >= 800 && screenHeight >= 600 ? 30 : 24;
  // The far corner is the last pixel inside the screen, so 800 by 600 gives 799 and 599.
  window.novelBack[2] = screenWidth - 1;
  window.novelBack[3] = screenHeight - 1;
  for (MsgWinSettings& w : config.msgWin) AssignIfChanged(w, window);
  const WakuConfig frame;
  for (auto& set : config.waku) {
    for (WakuConfig& f : set) AssignIfChanged(f, frame);
  }
  // These few integers are written without a comparison; the saving described above comes from the
  // large frame records.
  std::fill(std::begin(config.wakuType), std::end(config.wakuType), 0);
  const SysBtnSetConfig buttons;
  for (SysBtnSetConfig& set : config.sysBtn) AssignIfChanged(set, buttons);
  config.sysBtnPatMod = 0;
  config.sysBtnPatNo = 0;
  config.sysBtnHideUse = 0;
  AssignIfChanged(config.sysBtnHideStr, DefaultSysBtnHideStr());
}

// Matches a button's name followed directly by suffix and returns 0 with the button number in
// *button, or 1 when no button fits. With extras false the eight named buttons are the only ones
// accepted.
int GameexeMatchButtonKey(const char* position, const char* suffix, bool extras, int* button,
                          const char** end) {
  struct Named {
    const char* name;
    int button;
  };
  static constexpr Named kNamed[] = {
      {"MOVE", kWindowButtonMove},
      {"CLEAR", kWindowButtonClear},
      {"MSGBK", kWindowButtonBacklog},
      {"MSGBKLEFT", kWindowButtonBacklogLeft},
      {"MSGBKRIGHT", kWindowButtonBacklogRight},
      {"READJUMP", kWindowButtonReadJump},
      {"AUTOMODE", kWindowButtonAutoMode},
      {"KOEPLAY", kWindowButtonVoiceReplay},
  };
  const char* p = position;
  for (const Named& named : kNamed) {
    // Name and suffix must both match, and each name is tried from position again. That lets
    // "MSGBK" stand before the longer names that begin with it: for "MSGBKLEFT_BOX=" the name
    // MSGBK matches, the suffix then meets "LEFT" and fails, and the next row finds the right
    // button.
    if (!GameexeMatchKey(named.name, position, &p) && !GameexeMatchKey(suffix, p, end)) {
      *button = named.button;
      return 0;
    }
  }
  int extra = 0;
  // Extra buttons follow on from kWindowButtonExtra0, so number 2 becomes kWindowButtonExtra0 + 2.
  // A number outside the range is no match, not an error; the caller decides what to make of the
  // text.
  if (extras && !GameexeMatchKey("EXBTN_", position, &p) &&
      !GameexeReadIndex(p, 0, kWindowButtonExtraCount - 1, &extra, &p) &&
      !GameexeMatchKey(suffix, p, end)) {
    *button = kWindowButtonExtra0 + extra;
    return 0;
  }
  return 1;
}

// Returns 1 just for text without the "#WINDOW." prefix. Once that prefix has matched, the key
// belongs to this family, and whatever cannot be read is passed to GameexeTakeKey as bad.
int GameexeParseMsgWinKeys(const char* position, platform::MessageBoxOwner owner, int* errorFlag,
                           const char** outPosition) {
  const char* p = position;
  if (GameexeMatchKey("#WINDOW.", position, &p)) return 1;
  int window = 0;
  if (GameexeReadIndex(p, 0, kMsgWinCount - 1, &window, &p)) {
    return GameexeTakeKey(false, p, errorFlag, outPosition);
  }
  // A window named by any key counts as configured, even when the rest of the key is bad.
  MsgWinSettings& w = Gameexe.windows.msgWin[window];
  w.configured = 1;
  if (GameexeMatchKey(".", p, &p)) return GameexeTakeKey(false, p, errorFlag, outPosition);
  // The helpers move copies of p, so when neither knows the key, p still stands behind the dot
  // after the window number for the call below.
  if (!ParseMsgWinValueKeys(w, p, errorFlag, outPosition) ||
      !ParseMsgWinSpecialKeys(w, p, owner, errorFlag, outPosition)) {
    return 0;
  }
  return GameexeTakeKey(false, p, errorFlag, outPosition);
}

int GameexeParseWakuKeys(const char* position, platform::MessageBoxOwner, int* errorFlag,
                         const char** outPosition) {
  const char* p = position;
  if (GameexeMatchKey("#WAKU.", position, &p)) return 1;
  int set = 0;
  if (GameexeReadIndex(p, 0, kWakuSetCount - 1, &set, &p) || GameexeMatchKey(".", p, &p)) {
    return GameexeTakeKey(false, p, errorFlag, outPosition);
  }
  // TYPE belongs to the whole set and stands where other keys have their frame number, so it is
  // tried before that number is read.
  if (!GameexeMatchKey("TYPE=", p, &p)) {
    int type = 0;
    const bool good = !ParseIntToken(p, &type, &p);
    // A type outside the known range is stored as 0 and the key still counts as good; a value that
    // is no integer leaves the old type.
    if (good) Gameexe.windows.wakuType[set] = type >= 0 && type < kWakuSetTypeCount ? type : 0;
    return GameexeTakeKey(good, p, errorFlag, outPosition);
  }
  int frame = 0;
  // The frame number is checked before it indexes the set, and a key that ParseWakuFrameKeys does
  // not know ends as a bad key too, since both prefixes have already matched.
  if (GameexeReadIndex(p, 0, kWakuFrameCount - 1, &frame, &p) || GameexeMatchKey(".", p, &p) ||
      ParseWakuFrameKeys(Gameexe.windows.waku[set][frame], p, errorFlag, outPosition)) {
    return GameexeTakeKey(false, p, errorFlag, outPosition);
  }
  return 0;
}

int GameexeParseSysBtnKeys(const char* position, platform::MessageBoxOwner, int* errorFlag,
                           const char** outPosition) {
  GameexeWindowConfig& config = Gameexe.windows;
  // The switches are written without "#"; one in front is passed over as unrecognised text.
  static const GameexeIntKey switches[] = {
      {"SYSBTN_PAT_MOD=", &config.sysBtnPatMod},
      {"SYSBTN_PAT_NO=", &config.sysBtnPatNo},
      {"SYSBTN_HIDE_USE=", &config.sysBtnHideUse},
  };
  // The switches and the caption do not begin with "#SYSBTN.", so they must be tried before the
  // prefix test below, which returns 1 for them.
  if (!GameexeParseIntKeys(switches, position, errorFlag, outPosition)) return 0;
  // The tables here can be static because they point into the one global configuration, not into a
  // record chosen by the key.
  static const GameexeTextKey caption[] = {
      {"SYSBTN_HIDE_STR=\"", config.sysBtnHideStr.data(), sizeof config.sysBtnHideStr}};
  if (!GameexeParseQuotedKeys(caption, position, errorFlag, outPosition)) return 0;

  const char* p = position;
  if (GameexeMatchKey("#SYSBTN.", position, &p)) return 1;
  int set = 0;
  // The set number is checked first, so config.sysBtn is indexed within its bounds; an unknown key
  // of a valid set is taken as bad.
  if (GameexeReadIndex(p, 0, kSysBtnSetCount - 1, &set, &p) || GameexeMatchKey(".", p, &p) ||
      ParseSysBtnSetKeys(config.sysBtn[set], p, errorFlag, outPosition)) {
    return GameexeTakeKey(false, p, errorFlag, outPosition);
  }
  return 0;
}

}  // namespace sf
