#include "config/gameexe_program.h"

#include <algorithm>
#include <span>

#include "base/debug_mode.h"
#include "base/sjis_string.h"
#include "base/value_parse.h"
#include "config/gameexe_config.h"
#include "config/gameexe_reader.h"

namespace sf {
namespace {

using Owner = platform::MessageBoxOwner;

// "修正警告"
constexpr char kKoeFormCaption[] = "\x8F\x43\x90\xB3\x8C\x78\x8D\x90";
// The voice-switch keys gained their control numbers; an old file writes them without.
constexpr char kKoeFormText[] =
    "Gameexe.ini \x82\xCC\x90\xDD\x92\xE8\x82\xAA\x95\xCF\x8D\x58\x82\xC9\x82\xC8\x82\xE8\x82\xDC"
    "\x82\xB5\x82\xBD\x81\x42\n"
    "\x90\xBA\x82\x6E\x82\x6D\x81\x5E\x82\x6E\x82\x65\x82\x65\x82\xCC\x81\x75\x96\xBC\x91\x4F\x93"
    "\x6F\x98\x5E\x81\x76\x82\xCC\x90\xDD\x92\xE8\n\n"
    "\x81\x40\x81\x40#KOEONOFF.000.xxx.ON=\"\x8E\xE5\x90\x6C\x8C\xF6\"\x81\x40\x81\x40\x81\xA9"
    "(.xxx)\x82\xAA\x92\xC7\x89\xC1\x82\xB3\x82\xEA\x82\xDC\x82\xB5\x82\xBD\x81\x42\n"
    "\x81\x40\x81\x40\x92\xC7\x89\xC1\x82\xB3\x82\xEA\x82\xBD\x82\xCC\x82\xCD\x90\xA7\x8C\xE4\x94"
    "\xD4\x8D\x86\x82\xC5\x82\xB7\x81\x42\n\n"
    "\x81\x69\x81\xA6\x88\xEA\x93\x78\x81\x41\x8D\xC5\x90\x56\x83\x6F\x81\x5B\x83\x57\x83\x87\x83"
    "\x93\x82\xCC Gameexe.ini \x82\xF0\x82\xB2\x8A\x6D\x94\x46\x82\xAD\x82\xBE\x82\xB3\x82\xA2\x81"
    "\x42\x81\x6A";

// The data kinds of the folder keys, in the order of the folder table.
constexpr const char* kFoldNameKinds[kFoldNameEntries] = {
    "TXT", "DAT", "ANM", "ARD", "HIK", "GAN", "PDT",
    "G00", "IMG", "M00", "WAV", "BGM", "KOE", "MOV",
};

constexpr int kMaxSaveSlots = 256;
constexpr int kMsgWindows = 64;

GameexeProgramConfig& Program() { return Gameexe.program; }

// The text behind a matched key, read part by part. A read that finds its part moves on and
// returns true; one that does not leaves the position and every output as they were.
class KeyText {
 public:
  explicit KeyText(const char* at) : at_(at) {}
  const char* At() const { return at_; }

  bool Take(const char* literal) { return GameexeMatchKey(literal, at_, &at_) == 0; }

  bool Int(int* value) {
    int read = 0;
    const char* end = nullptr;
    if (ParseIntToken(at_, &read, &end)) return false;
    *value = read;
    at_ = end;
    return true;
  }

  bool Index(int minimum, int maximum, int* index) {
    return GameexeReadIndex(at_, minimum, maximum, index, &at_) == 0;
  }

  // A record number n of 0 to count - 1 and the dot behind it.
  bool Record(int count, int* n) { return Index(0, count - 1, n) && Take("."); }

  // Fills field from the front and zero-fills the rest; *count gets the values in the list.
  bool List(std::span<int> field, int* count = nullptr) {
    int read = 0;
    const char* end = nullptr;
    if (GameexeReadIntList(at_, field, &read, &end)) return false;
    if (count) *count = read;
    at_ = end;
    return true;
  }

  // A scene and an entry; an entry left out is 0.
  bool Call(int* scene, int* entry) {
    int values[2] = {};
    if (!List(values)) return false;
    *scene = values[0];
    *entry = values[1];
    return true;
  }

  // The value behind an opening quote already taken, cut to the field.
  bool Quoted(char* field, int fieldSize) {
    const char* end = nullptr;
    if (GameexeReadQuoted(at_, field, fieldSize, &end)) return false;
    at_ = end;
    return true;
  }

  // Ends a taken key: the walk goes on behind what was read, and a bad value stops it.
  int Finish(bool good, int* errorFlag, const char** outPosition) const {
    return GameexeTakeKey(good, at_, errorFlag, outPosition);
  }

 private:
  const char* at_;
};

// An integer key whose value is brought into its field by a rule of its own.
struct RuledIntKey {
  const char* key;
  int* field;
  int (*rule)(int value, int current);
};

struct CallKey {
  const char* key;
  SceneCall* field;
};

int ParseIntegerKeys(const char* position, Owner, int* errorFlag, const char** outPosition) {
  GameexeProgramConfig& p = Program();
  static const GameexeIntKey kKeys[] = {
      {"#SYSTEM_FLAG_SEL_RET_MOD=", &p.systemFlagSelRetMod},
      {"#WINDOWMENU_USE=", &p.windowMenuUse},
      {"#SUBTITLE=", &p.subtitle},
      {"#DEMONSTRATION=", &p.demonstration},
      {"#ALT_ENTER_USE=", &p.altEnterUse},
      {"#CTRL_USE=", &p.ctrlUse},
      {"#X_Z_KEY_MOD=", &p.xZKeyMod},
      {"#GRAPHIC_DISP_MODE=", &p.graphicDispMode},
      {"#ANIME_HISPEED_MODE=", &p.animeHispeedMode},
      {"#MMX_ENABLE=", &p.mmxEnable},
      {"#SUPPORT_CDDA_VOL_FADE=", &p.supportCddaVolFade},
      {"#SUPPORT_CDDA_DEVICE_TYPE=", &p.supportCddaDeviceType},
      {"#SUPPORT_MOVIE_PLAY_TYPE=", &p.supportMoviePlayType},
      {"#SUPPORT_MMX_USE=", &p.supportMmxUse},
      {"#SUPPORT_D3D_USE=", &p.supportD3dUse},
      {"#CDDA_DAT_SETUP_NEED=", &p.cddaDatSetupNeed},
      {"#CDDA_BGM_SETUP_NEED=", &p.cddaBgmSetupNeed},
      {"#CDDA_KOE_SETUP_NEED=", &p.cddaKoeSetupNeed},
      {"#CDDA_MOV_SETUP_NEED=", &p.cddaMovSetupNeed},
      {"#MOUSE_MOVE=", &p.mouseMove},
      {"#MOUSE_DISP=", &p.mouseDisp},
      {"#MOUSE_CURSOR=", &p.mouseCursor},
      {"#MESSAGE_KEY_WAIT_USE=", &p.messageKeyWaitUse},
      {"#MESSAGE_KEY_WAIT_TIME=", &p.messageKeyWaitTime, 0},
      {"#RETURN_CURSOR_DISP=", &p.returnCursorDisp},
      {"#MSGBK_BUTTON_DISP_MODE=", &p.msgBkButtonDispMode},
      {"#WAIP_WINDOWCLOSE=", &p.waipWindowClose},
      {"#GRPCOM_WINDOWCLOSE=", &p.grpComWindowClose},
      {"#CANCELCALL_MOD=", &p.cancelCallMod},
      {"#SYSTEMCALL_LOAD_MOD=", &p.systemCallLoadMod},
      {"#SYSTEMCALL_SAVE_MOD=", &p.systemCallSaveMod},
      {"#SYSTEMCALL_SYSTEM_MOD=", &p.systemCallSystemMod},
      {"#LOADCALL_MOD=", &p.loadCallMod},
      {"#EXAFTERCALL_MOD=", &p.exAfterCallMod},
      {"#INIT_SELPOINT_USE=", &p.initSelPointUse},
      {"#READJUMP_SYSTEM_USE=", &p.readJumpSystemUse},
      {"#SAVEPOINT_MESSAGE=", &p.savePointMessage},
      {"#SAVEPOINT_SELCOM=", &p.savePointSelCom},
      {"#SAVEPOINT_SEENTOP=", &p.savePointSeenTop},
      {"#KOEWAIT_TIME=", &p.koeWaitTime},
      {"#KOEONOFF_MENU_MOD=", &p.koeOnOffMenuMod},
      {"#BGM_KOEFADE_USE=", &p.bgmKoeFadeUse},
      {"#BGM_KOEFADE_VOL=", &p.bgmKoeFadeVol, 0, 255},
      {"#SOUND_DEFAULT=", &p.soundDefault},
      {"#INIT_WEATHER_ONOFF_MOD=", &p.initWeatherOnOffMod},
      {"#INIT_OBJECT1_ONOFF_MOD=", &p.initObject1OnOffMod},
      {"#INIT_OBJECT2_ONOFF_MOD=", &p.initObject2OnOffMod},
      {"#INIT_EXCOLOR_ONOFF_MOD=", &p.initExColorOnOffMod},
      {"#INIT_ORIGINALSETING1_MOD=", &p.initOriginalSeting1Mod},
      {"#INIT_ORIGINALSETING2_MOD=", &p.initOriginalSeting2Mod},
      {"#CGTABLE_MOD=", &p.cgTableMod},
      {"#E_MOJI_KINSOKU=", &p.eMojiKinsoku},
      {"#E_MOJI_MSGBK_MOD=", &p.eMojiMsgBkMod},
  };
  static const GameexeKeyIndex kIndex{std::span<const GameexeIntKey>(kKeys)};
  return GameexeParseIntKeys(kKeys, position, errorFlag, outPosition, &kIndex);
}

int ParseRuledIntKeys(const char* position, Owner, int* errorFlag, const char** outPosition) {
  GameexeProgramConfig& p = Program();
  static const RuledIntKey kKeys[] = {
      {"#MOUSE_CURSOR_RESET=", &p.mouseCursorReset,
       [](int value, int) { return value != 0 ? 1 : 0; }},
      {"#KEYWAIT_R_CURSOR=", &p.keyWaitRCursor,
       [](int value, int) { return value >= 0 && value < kTextCursors ? value : 0; }},
      {"#KEYWAIT_P_CURSOR=", &p.keyWaitPCursor,
       [](int value, int) { return value >= 0 && value < kTextCursors ? value : 0; }},
      {"#DEFAULT_SEL_WINDOW=", &p.defaultSelWindow,
       [](int value, int current) { return value >= 0 && value < kMsgWindows ? value : current; }},
      {"#KOEFILE_MOD=", &p.koeFileMod, [](int value, int) { return value & 0xFF; }},
  };
  for (const RuledIntKey& key : kKeys) {
    KeyText text(position);
    if (!text.Take(key.key)) continue;
    int value = 0;
    const bool good = text.Int(&value);
    if (good) *key.field = key.rule(value, *key.field);
    return text.Finish(good, errorFlag, outPosition);
  }
  return 1;
}

int ParseStringKeys(const char* position, Owner, int* errorFlag, const char** outPosition) {
  GameexeProgramConfig& p = Program();
  static const GameexeTextKey kKeys[] = {
      {"#VERSION_STR=\"", p.versionStr, sizeof p.versionStr},
      {"#CAPTION=\"", p.caption, sizeof p.caption},
      {"#REGNAME=\"", p.regName, sizeof p.regName},
      {"#MANUAL_PATH=\"", p.manualPath, sizeof p.manualPath},
      {"#KOESYNC_FILENAME=\"", p.koeSyncFileName, kDataFileNameSize},
      {"#CGTABLE_FILENAME=\"", p.cgTableFileName, kDataFileNameSize},
      {"#THUMBNAILTABLE_FILENAME=\"", p.thumbnailTableFileName, kDataFileNameSize},
      {"#FILESET_FILENAME=\"", p.fileSetFileName, kDataFileNameSize},
      {"#TONECURVE_FILENAME=\"", p.toneCurveFileName, kDataFileNameSize},
      {"#BUSTSHOT_FILENAME=\"", p.bustShotFileName, kDataFileNameSize},
  };
  static const GameexeKeyIndex kIndex{std::span<const GameexeTextKey>(kKeys)};
  return GameexeParseQuotedKeys(kKeys, position, errorFlag, outPosition, &kIndex);
}

// Lists that are checked but kept nowhere: the screen size belongs to the early read, and the
// music's lowering times around a voice are fixed.
int ParseUnkeptListKeys(const char* position, Owner, int* errorFlag, const char** outPosition) {
  static const GameexeListKey kKeys[] = {
      {"#SCREENSIZE_MOD=", nullptr, 0},
      {"#BGM_KOEFADE_TIME=", nullptr, 0},
  };
  return GameexeParseListKeys(kKeys, position, errorFlag, outPosition);
}

int ParseQuarterViewKey(const char* position, Owner, int* errorFlag, const char** outPosition) {
  KeyText text(position);
  if (!text.Take("#QUARTERVIEW_SIZE=")) return 1;
  int size[2] = {};
  const bool good = text.List(size) && std::all_of(std::begin(size), std::end(size),
                                                   [](int v) { return v >= 0 && v <= 999; });
  if (good) std::copy(std::begin(size), std::end(size), Program().quarterViewSize.begin());
  return text.Finish(good, errorFlag, outPosition);
}

int ParseCallKeys(const char* position, Owner, int* errorFlag, const char** outPosition) {
  GameexeProgramConfig& p = Program();
  static const CallKey kKeys[] = {
      {"#CANCELCALL=", &p.cancelCall},
      {"#SYSTEMCALL_LOAD=", &p.systemCallLoad},
      {"#SYSTEMCALL_SAVE=", &p.systemCallSave},
      {"#SYSTEMCALL_SYSTEM=", &p.systemCallSystem},
      {"#LOADCALL=", &p.loadCall},
      {"#EXAFTERCALL=", &p.exAfterCall},
  };
  for (const CallKey& key : kKeys) {
    KeyText text(position);
    if (!text.Take(key.key)) continue;
    return text.Finish(text.Call(&key.field->scene, &key.field->entry), errorFlag, outPosition);
  }
  return 1;
}

// A prefix followed by one of its integer keys; any other text behind the prefix is a bad value.
int ParseIntFamily(const char* prefix, std::span<const GameexeIntKey> keys, const char* position,
                   int* errorFlag, const char** outPosition) {
  KeyText text(position);
  if (!text.Take(prefix)) return 1;
  if (GameexeParseIntKeys(keys, text.At(), errorFlag, outPosition) == 0) return 0;
  return text.Finish(false, errorFlag, outPosition);
}

int ParseSeenKeys(const char* position, Owner, int* errorFlag, const char** outPosition) {
  GameexeProgramConfig& p = Program();
  static const GameexeIntKey kKeys[] = {
      {"START=", &p.seenStart},
      {"MENU=", &p.seenMenu},
      {"TEXT_CURENT=", &p.seenTextCurent},
  };
  return ParseIntFamily("#SEEN_", kKeys, position, errorFlag, outPosition);
}

int ParseWindowMenuKeys(const char* position, Owner, int* errorFlag, const char** outPosition) {
  GameexeProgramConfig& p = Program();
  static const GameexeIntKey kKeys[] = {
      {"FILE=", &p.windowMenuFile},
      {"SYSTEM=", &p.windowMenuSystem},
  };
  return ParseIntFamily("#WINDOWMENU.", kKeys, position, errorFlag, outPosition);
}

// "#SAVE_" alone is taken as well, setting nothing: the walk goes on behind it.
int ParseSaveKeys(const char* position, Owner, int* errorFlag, const char** outPosition) {
  GameexeProgramConfig& p = Program();
  KeyText text(position);
  if (!text.Take("#SAVE_")) return 1;
  static const GameexeIntKey kIntKeys[] = {
      {"USE=", &p.saveUse},
      {"FORMAT=", &p.saveFormat, 0, 3},
      {"INDEX=", &p.saveIndex},
  };
  static const GameexeTextKey kQuotedKeys[] = {
      {"TITLE=\"", p.saveTitle, sizeof p.saveTitle},
      {"NODATA=\"", p.saveNoData, sizeof p.saveNoData},
  };
  static const GameexeListKey kListKeys[] = {
      {"THUMBNAIL=", p.saveThumbnail.data(), static_cast<int>(p.saveThumbnail.size())},
  };
  if (GameexeParseIntKeys(kIntKeys, text.At(), errorFlag, outPosition) == 0 ||
      GameexeParseQuotedKeys(kQuotedKeys, text.At(), errorFlag, outPosition) == 0 ||
      GameexeParseListKeys(kListKeys, text.At(), errorFlag, outPosition) == 0) {
    return 0;
  }
  if (text.Take("CNT=")) {
    // A negative count gives one slot; 0 stays.
    int count = 0;
    const bool good = text.Int(&count);
    if (good) p.saveCnt = p.quickSaveSlot = count < 0 ? 1 : std::min(count, kMaxSaveSlots);
    return text.Finish(good, errorFlag, outPosition);
  }
  return text.Finish(true, errorFlag, outPosition);
}

// "#MOUSE_CURSOR_MESSAGEBACK_" alone is taken as well, setting nothing.
int ParseMessageBackCursorKeys(const char* position, Owner, int* errorFlag,
                               const char** outPosition) {
  GameexeProgramConfig& p = Program();
  KeyText text(position);
  if (!text.Take("#MOUSE_CURSOR_MESSAGEBACK_")) return 1;
  static const GameexeIntKey kKeys[] = {
      {"LEFT=", &p.mouseCursorMessageBackLeft},
      {"RIGHT=", &p.mouseCursorMessageBackRight},
      {"MOVE=", &p.mouseCursorMessageBackMove},
  };
  if (GameexeParseIntKeys(kKeys, text.At(), errorFlag, outPosition) == 0) return 0;
  return text.Finish(true, errorFlag, outPosition);
}

// "#WBCALL." n "=": the call of extra window button n.
int ParseWindowButtonCallKey(const char* position, Owner, int* errorFlag,
                             const char** outPosition) {
  KeyText text(position);
  if (!text.Take("#WBCALL.")) return 1;
  int n = 0;
  WindowButtonCall& calls = Program().windowButtonCall;
  const bool good =
      text.Index(0, kWindowButtonExtraCount - 1, &n) && text.Take("=") &&
      text.Call(&calls.scene[kWindowButtonExtra0 + n], &calls.entry[kWindowButtonExtra0 + n]);
  return text.Finish(good, errorFlag, outPosition);
}

// "#MOUSEACTIONCALL." n "." and one of MOD=, SEEN=, AREA=.
int ParseMouseActionKey(const char* position, Owner, int* errorFlag, const char** outPosition) {
  KeyText text(position);
  if (!text.Take("#MOUSEACTIONCALL.")) return 1;
  int n = 0;
  if (!text.Record(kMouseActionAreas, &n)) return text.Finish(false, errorFlag, outPosition);
  MouseActionArea& area = Program().mouseActionAreas[n];
  const GameexeIntKey modeKey[] = {{"MOD=", &area.mode}};
  if (GameexeParseIntKeys(modeKey, text.At(), errorFlag, outPosition) == 0) return 0;
  bool good = false;
  if (text.Take("SEEN=")) {
    good = text.Call(&area.scene, &area.entry);
  } else if (text.Take("AREA=")) {
    int corners[4] = {};
    good = text.List(corners);
    if (good) {
      area.x1 = corners[0];
      area.y1 = corners[1];
      area.x2 = corners[2];
      area.y2 = corners[3];
    }
  }
  return text.Finish(good, errorFlag, outPosition);
}

// "#DATABASE_FILENAME." n "=": n is brought into 0 to 7, and a name longer than its field is a
// bad value.
int ParseDatabaseKey(const char* position, Owner, int* errorFlag, const char** outPosition) {
  KeyText text(position);
  if (!text.Take("#DATABASE_FILENAME.")) return 1;
  int n = 0;
  char name[kGameexeQuotedMax + 1];
  const bool good = text.Int(&n) && text.Take("=\"") && text.Quoted(name, sizeof name) &&
                    GetStrSize(name) <= kDataFileNameSize;
  if (good) {
    StrCopy(Program().databaseFileNames[std::clamp(n, 0, kDatabaseFiles - 1)], name,
            kDataFileNameSize);
  }
  return text.Finish(good, errorFlag, outPosition);
}

// "#E_MOJI." n "=": the pictograph image n.
int ParsePictographKey(const char* position, Owner, int* errorFlag, const char** outPosition) {
  KeyText text(position);
  if (!text.Take("#E_MOJI.")) return 1;
  int n = 0;
  const bool good = text.Index(0, kPictographFiles - 1, &n) && text.Take("=\"") &&
                    text.Quoted(Program().pictographFileNames[n], kDataFileNameSize);
  return text.Finish(good, errorFlag, outPosition);
}

// "FOLDNAME." kind "=" folder "=" mode ":" pack, taken whole or not at all. An empty name keeps
// the one there was.
int ParseFoldNameKey(const char* position, Owner, int* errorFlag, const char** outPosition) {
  KeyText text(position);
  if (!text.Take("FOLDNAME.")) return 1;
  const auto kind = std::find_if(std::begin(kFoldNameKinds), std::end(kFoldNameKinds),
                                 [&text](const char* name) { return text.Take(name); });
  FoldNameEntry read{};
  const bool good = kind != std::end(kFoldNameKinds) && text.Take("=\"") &&
                    text.Quoted(read.folder, sizeof read.folder) && text.Take("=") &&
                    text.Int(&read.mode) && text.Take(":\"") &&
                    text.Quoted(read.pack, sizeof read.pack);
  if (good) {
    FoldNameEntry& entry = Program().foldNameTable[kind - std::begin(kFoldNameKinds)];
    if (read.folder[0] != '\0') StrCopy(entry.folder, read.folder, sizeof entry.folder);
    if (read.pack[0] != '\0') StrCopy(entry.pack, read.pack, sizeof entry.pack);
    entry.mode = read.mode;
  }
  return text.Finish(good, errorFlag, outPosition);
}

// The keys both kinds of cursor have: NAME=, SPEED= (not below 0) and CONT= (1 to 32 frames).
// 0 when one of them was taken.
template <typename Cursor>
int ParseCursorKeys(const KeyText& text, Cursor& cursor, int* errorFlag, const char** outPosition) {
  const GameexeIntKey keys[] = {
      {"SPEED=", &cursor.speed, 0},
      {"CONT=", &cursor.frameCount, 1, 32},
  };
  if (GameexeParseIntKeys(keys, text.At(), errorFlag, outPosition) == 0) return 0;
  const GameexeTextKey name[] = {{"NAME=\"", cursor.name, sizeof cursor.name}};
  return GameexeParseQuotedKeys(name, text.At(), errorFlag, outPosition);
}

// "#CURSOR." n "." and one of NAME=, SPEED=, CONT=, SIZE=.
int ParseTextCursorKey(const char* position, Owner, int* errorFlag, const char** outPosition) {
  KeyText text(position);
  if (!text.Take("#CURSOR.")) return 1;
  int n = 0;
  if (!text.Record(kTextCursors, &n)) return text.Finish(false, errorFlag, outPosition);
  TextCursorSetting& cursor = Program().textCursors[n];
  if (ParseCursorKeys(text, cursor, errorFlag, outPosition) == 0) return 0;
  int size[2] = {};
  const bool good = text.Take("SIZE=") && text.List(size);
  if (good) {
    // At least one pixel, at most the screen.
    cursor.width = size[0] < 1 ? 1 : std::min(size[0], Gameexe.early.screenWidth);
    cursor.height = size[1] < 1 ? 1 : std::min(size[1], Gameexe.early.screenHeight);
  }
  return text.Finish(good, errorFlag, outPosition);
}

// "#MOUSE_CURSOR." n "." and one of NAME=, SPEED=, CONT=.
int ParseMouseCursorKey(const char* position, Owner, int* errorFlag, const char** outPosition) {
  KeyText text(position);
  if (!text.Take("#MOUSE_CURSOR.")) return 1;
  int n = 0;
  if (text.Record(kMouseCursors, &n) &&
      ParseCursorKeys(text, Program().mouseCursors[n], errorFlag, outPosition) == 0) {
    return 0;
  }
  return text.Finish(false, errorFlag, outPosition);
}

// Stores the first control numbers read into the entry, each as a byte; returns how many.
int StoreKoeNumbers(KoeOnOffEntry& entry, std::span<const int> numbers, int count) {
  const int kept = std::min(count, KoeOnOffEntry::kMaxNumbers);
  std::transform(numbers.begin(), numbers.begin() + kept, entry.numbers.begin(),
                 [](int number) { return static_cast<uint8_t>(number); });
  return kept;
}

// "#KOEONOFF." n "." numbers "." ON or OFF "=" name, where numbers is one integer or a list in
// parentheses. The numbers are stored as soon as they are read; the count, the switch and the
// name only when the whole key was read.
int ParseKoeOnOffKey(const char* position, Owner owner, int* errorFlag, const char** outPosition) {
  KeyText text(position);
  if (!text.Take("#KOEONOFF.")) return 1;
  int n = 0;
  if (!text.Record(kKoeOnOffEntries, &n)) return text.Finish(false, errorFlag, outPosition);
  KoeOnOffEntry& entry = Program().koeOnOff[n];
  int numbers[KoeOnOffEntry::kMaxNumbers] = {};
  int count = 1;
  bool numbersRead = false;
  if (text.Take("(")) {
    numbersRead = text.List(numbers, &count);
    if (numbersRead) count = StoreKoeNumbers(entry, numbers, count);
    numbersRead = numbersRead && text.Take(")");
  } else {
    numbersRead = text.Int(&numbers[0]);
    if (numbersRead) count = StoreKoeNumbers(entry, numbers, 1);
  }
  if (!numbersRead) {
    // Older files write the key without its numbers.
    if (DebugModeFlag && owner != Owner::kNone) {
      platform::ShowMessageBox(owner, kKoeFormText, kKoeFormCaption, platform::MessageBoxKind::kOk);
    }
    return text.Finish(false, errorFlag, outPosition);
  }
  int on = 0;
  if (text.Take(".ON=\"")) {
    on = 1;
  } else if (!text.Take(".OFF=\"")) {
    return text.Finish(false, errorFlag, outPosition);
  }
  char name[kGameexeQuotedMax + 1];
  if (!text.Quoted(name, sizeof name) || GetStrSize(name) > KoeOnOffEntry::kNameSize) {
    return text.Finish(false, errorFlag, outPosition);
  }
  StrCopy(entry.name, name, sizeof entry.name);
  entry.on = static_cast<uint8_t>(on);
  entry.count = static_cast<uint8_t>(count);
  return text.Finish(true, errorFlag, outPosition);
}

// Each parser with the bytes its keys may begin with. No two of them take keys that begin
// alike, so their order changes nothing.
constexpr GameexeParserEntry kParsers[] = {
    {ParseIntegerKeys, "ABCDEGIKLMRSWX", ""},
    {ParseRuledIntKeys, "DKM", ""},
    {ParseStringKeys, "BCFKMRTV", ""},
    {ParseUnkeptListKeys, "BS", ""},
    {ParseQuarterViewKey, "Q", ""},
    {ParseCallKeys, "CELS", ""},
    {ParseSeenKeys, "S", ""},
    {ParseWindowMenuKeys, "W", ""},
    {ParseSaveKeys, "S", ""},
    {ParseMessageBackCursorKeys, "M", ""},
    {ParseWindowButtonCallKey, "W", ""},
    {ParseMouseActionKey, "M", ""},
    {ParseDatabaseKey, "D", ""},
    {ParsePictographKey, "E", ""},
    {ParseFoldNameKey, "", "F"},
    {ParseTextCursorKey, "C", ""},
    {ParseMouseCursorKey, "M", ""},
    {ParseKoeOnOffKey, "K", ""},
};
constexpr GameexeParserLookup kLookup{kParsers};

}  // namespace

int GameexeParseProgramKeys(const char* position, platform::MessageBoxOwner owner, int* errorFlag,
                            const char** outPosition) {
  return GameexeOfferToParsers(kParsers, kLookup.At(position), position, owner, errorFlag,
                               outPosition);
}

}  // namespace sf
