#include "config/gameexe_tables.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "base/debug_mode.h"
#include "base/format.h"
#include "base/sjis_string.h"
#include "config/gameexe_config.h"
#include "config/gameexe_reader.h"

namespace sf {

namespace {

using platform::MessageBoxOwner;

// "修正警告": caption of the boxes that point at keys whose form has changed.
constexpr char kCorrectionCaption[] = "\x8F\x43\x90\xB3\x8Cx\x8D\x90";
// Points out serial PDT buffer numbers above 7: the table shrank from 32 buffers to 8, numbers
// 000 to 007 are valid and 999 sets all buffers.
constexpr char kSerialPdtCorrectionText[] =
    "Gameexe.ini \x82\xCC\x90\xDD\x92\xE8\x82\xAA\x95\xCF\x8DX\x82\xC9\x82\xC8\x82\xE8\x82\xDC\x82"
    "\xB5\x82\xBD\x81\x42\n\x83V\x83\x8A\x83\x41\x83\x8B\x82o\x82\x63\x82s\x82\xCC\x83o\x83\x62\x83"
    "t\x83@"
    "\x90\x94\x82\xAA\x82R\x82Q\x8C\xC2\x82\xA9\x82\xE7\x82W\x8C\xC2\x82\xC9\x8F\x43\x90\xB3\x82"
    "\xB3\x82\xEA\x82\xBD\x88\xD7\x81\x41\n\x82\xBB\x82\xEA\x82\xF0\x92\xB4\x82\xA6"
    "\x82\xE9\x83o\x83\x62\x83t\x83@\x94\xD4\x8D\x86\x82\xCC\x8Ew\x92\xE8\x82\xAA\x8C\xA9\x82\xC2"
    "\x82\xA9\x82\xC1\x82\xBD\x8F\xEA\x8D\x87\x81\x41\x82\xB1\x82\xCC\x83G\x83\x89\x81[\x82\xAA"
    "\x95\\\x8E\xA6\x82\xB3\x82\xEA\x82\xDC\x82\xB7\x81\x42\n\n#SERIALPDT.??? = 0, 0\n"
    "#SERIALPDT.???:??? = 0, 0\n\n??? \x82\xCC\x92l\x82\xCD 000 - 007 \x82\xF0\x8Ew\x92\xE8\x82"
    "\xB5\x82\xC4\x89\xBA\x82\xB3\x82\xA2\x81\x42\x81i\x81\xA6 999 "
    "\x82\xCD\x91S\x83o\x83\x62\x83t\x83@"
    "\x82\xCC\x8F\x89\x8A\xFA\x89\xBB\x97p\x82\xC5\x82\xB7\x81j\n\n\x81i\x81\xA6\x88"
    "\xEA\x93x\x81\x41\x8D\xC5\x90V\x83o\x81[\x83W\x83\x87\x83\x93\x82\xCC Gameexe.ini \x82\xF0"
    "\x82\xB2\x8Am\x94\x46\x82\xAD\x82\xBE\x82\xB3\x82\xA2\x81\x42\x81j";
// Points out a "#SE." key without its on-memory flag, the form "#SE.??? = "WaveName" = (flag)".
constexpr char kSeCorrectionText[] =
    "Gameexe.ini \x82\xCC\x90\xDD\x92\xE8\x82\xAA\x95\xCF\x8DX\x82\xC9\x82\xC8\x82\xE8\x82\xDC\x82"
    "\xB5\x82\xBD\x81\x42\n\x82r\x82\x64\x81i\x83V\x83X\x83\x65\x83\x80\x8C\xF8\x89\xCA\x89\xB9"
    "\x81j\x82\xCC\x93o\x98^\n\n#SE.??? = \"WaveName\" = (\xB5\xDD\xD2\xD3\xD8)\t\t\x81\xA9("
    "\xB5\xDD\xD2\xD3\xD8)\x82\xCC\x90\xDD\x92\xE8\x82\xAA\x92\xC7\x89\xC1\x82\xB3\x82\xEA\x82"
    "\xDC\x82\xB5\x82\xBD\x81\x42\n\n\x81i\x81\xA6\x88\xEA\x93x\x81\x41\x8D\xC5\x90V\x83o\x81[\x83W"
    "\x83\x87\x83\x93\x82\xCC Gameexe.ini \x82\xF0\x82\xB2\x8Am\x94\x46\x82\xAD\x82\xBE\x82\xB3"
    "\x82\xA2\x81\x42\x81j";

// "Gameexe.ini ＥＲＲ": caption of the boxes of bad values.
constexpr char kErrorCaption[] = "Gameexe.ini \x82\x64\x82q\x82q";
// What the boxes of bad buffer keys say behind "SERIALPDT." or "OBJECT." and the numbers:
// "\n　パラメータの数が違います。\n" and "\n　バッファ番号は 0 ～ 511 / 999 です。\n".
constexpr char kCountText[] =
    "\n\x81@\x83p\x83\x89\x83\x81\x81[\x83^\x82\xCC\x90\x94\x82\xAA\x88\xE1\x82\xA2\x82\xDC\x82"
    "\xB7\x81\x42\n";
constexpr char kObjectNumberText[] =
    "\n\x81@\x83o\x83\x62\x83t\x83@\x94\xD4\x8D\x86\x82\xCD 0 \x81` 511 / 999 "
    "\x82\xC5\x82\xB7\x81\x42\n";

constexpr int kAllBuffers = 999;

GameexeTableConfig& Tables() { return Gameexe.tables; }

// ---- Value pieces: each reads at p and moves p behind what it read; false for a bad value ----

bool ReadIndex(const char*& p, int maximum, int& index) {
  return GameexeReadIndex(p, 0, maximum, &index, &p) == 0;
}

// A quoted value whose opening quote follows the literal lead.
bool ReadQuoted(const char*& p, const char* lead, char* field, int fieldSize) {
  return GameexeNextLiteral(p, lead) && GameexeNextQuoted(p, field, fieldSize);
}

// Shows the text formatted into the SharedTextBuffer when there is a window to own the box.
void ShowBox(MessageBoxOwner owner, const char* caption) {
  if (owner != MessageBoxOwner::kNone) {
    platform::ShowMessageBox(owner, SharedTextBuffer, caption, platform::MessageBoxKind::kOk);
  }
}

// The boxes of bad values appear in debug mode only.
template <typename... Args>
void ShowErrorBox(MessageBoxOwner owner, const char* format, const Args&... args) {
  if (!DebugModeFlag || owner == MessageBoxOwner::kNone) return;
  FormatString(SharedTextBuffer, format, args...);
  ShowBox(owner, kErrorCaption);
}

void ShowCorrectionBox(MessageBoxOwner owner, const char* text) {
  if (owner == MessageBoxOwner::kNone) return;
  StrCopy(SharedTextBuffer, text, kSharedTextBufferSize);
  ShowBox(owner, kCorrectionCaption);
}

// ---- The keys; each is called behind its key literal ----

bool ParseColorTable(const char*& p, MessageBoxOwner) {
  int n = 0;
  int values[3] = {};
  int count = 0;
  if (!ReadIndex(p, kColorTableSize - 1, n) || !GameexeNextLiteral(p, "=") ||
      !GameexeNextIntList(p, values, count)) {
    return false;
  }
  ColorTableEntry& entry = Tables().colorTable[n];
  for (int i = 0; i < 3; ++i) entry.component[i] = static_cast<uint8_t>(values[i]);
  entry.alpha = 255;
  return true;
}

// "=" state letter ":" caption, "." sub-setting, or "." sub-item "=" caption.
bool ParseSysCom(const char*& p, MessageBoxOwner) {
  GameexeTableConfig& tables = Tables();
  int n = 0;
  if (!ReadIndex(p, kSysComCount - 1, n)) return false;
  SysComItem& item = tables.sysComItem[n];
  if (GameexeNextLiteral(p, "=")) {
    constexpr char kStateLetters[] = "NUG";
    const char* letter = *p != '\0' ? std::strchr(kStateLetters, *p) : nullptr;
    if (letter == nullptr) return false;
    item.state = static_cast<int32_t>(letter - kStateLetters);
    ++p;
    return ReadQuoted(p, ":\"", item.caption, kSysComCaptionSize);
  }
  if (!GameexeNextLiteral(p, ".")) return false;
  struct SubSetting {
    const char* key;
    int command;
    int* field;
  };
  const SubSetting subSettings[] = {
      {"BGM=", 4, &tables.sysComBgm},   {"KOE=", 4, &tables.sysComKoe},
      {"PCM=", 4, &tables.sysComPcm},   {"SE=", 4, &tables.sysComSe},
      {"PAGE=", 2, &tables.sysComPage}, {"MSGBK=", 23, &tables.sysComMsgBk},
  };
  for (const SubSetting& sub : subSettings) {
    if (GameexeNextLiteral(p, sub.key)) return sub.command == n && GameexeNextInt(p, *sub.field);
  }
  int k = 0;
  return ReadIndex(p, kSysComSubItemCount - 1, k) &&
         ReadQuoted(p, "=\"", item.subItem[k], kSysComCaptionSize);
}

template <size_t kCount>
bool ParseFileName(const char*& p, char (&names)[kCount][kGameexeFileNameSize]) {
  int n = 0;
  return ReadIndex(p, kCount - 1, n) && ReadQuoted(p, "=\"", names[n], kGameexeFileNameSize);
}

bool ParseMask(const char*& p, MessageBoxOwner) { return ParseFileName(p, Tables().maskFileNames); }

bool ParsePlugin(const char*& p, MessageBoxOwner) {
  return ParseFileName(p, Tables().pluginFileNames);
}

bool InRange(int value, int maximum) { return value >= 0 && value <= maximum; }

// The buffer part of "#SERIALPDT." and "#OBJECT." keys: n alone, or the range n ":" m.
struct BufferNumbers {
  int n = 0;
  int m = 0;
  bool range = false;
};

// Reads the numbers and the "=" behind them.
bool ReadBufferNumbers(const char*& p, BufferNumbers& numbers) {
  if (!GameexeNextInt(p, numbers.n)) return false;
  numbers.m = numbers.n;
  numbers.range = GameexeNextLiteral(p, ":");
  if (numbers.range && !GameexeNextInt(p, numbers.m)) return false;
  return GameexeNextLiteral(p, "=");
}

// Whether the numbers name buffers 0 to last, or the all-entry alone.
bool NamesBuffers(const BufferNumbers& numbers, int last) {
  if (numbers.range) return InRange(numbers.n, last) && InRange(numbers.m, last);
  return numbers.n == kAllBuffers || InRange(numbers.n, last);
}

void ShowBufferErrorBox(MessageBoxOwner owner, const char* family, const BufferNumbers& numbers,
                        const char* text) {
  if (numbers.range) {
    ShowErrorBox(owner, "%s.%03d:%03d%s", family, numbers.n, numbers.m, text);
  } else {
    ShowErrorBox(owner, "%s.%03d%s", family, numbers.n, text);
  }
}

bool ParseSerialPdt(const char*& p, MessageBoxOwner owner) {
  // The table once had 32 buffers; numbers 8 to 31 are still accepted and only pointed out.
  constexpr int kOldLastBuffer = 31;
  BufferNumbers numbers;
  if (!ReadBufferNumbers(p, numbers) || !NamesBuffers(numbers, kOldLastBuffer)) return false;
  int values[2] = {};
  int count = 0;
  GameexeNextIntList(p, values, count);
  const int first = std::min(numbers.n, numbers.m);
  const int last = std::max(numbers.n, numbers.m);
  if (numbers.n != kAllBuffers && last >= kSerialPdtCount) {
    ShowCorrectionBox(owner, kSerialPdtCorrectionText);
    return true;
  }
  if (count != 2) {
    ShowBufferErrorBox(owner, "SERIALPDT", numbers, kCountText);
    return false;
  }
  GameexeTableConfig& tables = Tables();
  const SerialPdtSetting setting{1, {values[0], values[1]}};
  if (numbers.n == kAllBuffers) {
    tables.serialPdtAll = setting;
  } else {
    std::fill(tables.serialPdt.begin() + first, tables.serialPdt.begin() + last + 1, setting);
  }
  return true;
}

void StoreObjectSettings(ObjectSettings& entry, std::span<const int> values, int count) {
  entry.setFlag = 1;
  entry.level = std::clamp(values[0], 0, kObjectMaxLevel);
  entry.spaceKey = values[1];
  entry.objOnOff = values[2];
  entry.timeMod = values[3];
  // A list longer than the record gives its first four values only.
  if (count > 8) return;
  int32_t* optional[] = {&entry.dispSort, &entry.initMod, &entry.weatherOnOff,
                         &entry.thumbnailDisp};
  for (int i = 4; i < count; ++i) *optional[i - 4] = values[i];
}

bool ParseObject(const char*& p, MessageBoxOwner owner) {
  BufferNumbers numbers;
  if (!ReadBufferNumbers(p, numbers)) return false;
  if (!NamesBuffers(numbers, kObjectCount - 1)) {
    ShowBufferErrorBox(owner, "OBJECT", numbers, kObjectNumberText);
    return false;
  }
  int values[8] = {};
  int count = 0;
  GameexeNextIntList(p, values, count);
  if (count < 4) {
    ShowBufferErrorBox(owner, "OBJECT", numbers, kCountText);
    return false;
  }
  auto& settings = Tables().objectSettings;
  if (numbers.n == kAllBuffers) {
    StoreObjectSettings(settings[kObjectAllEntry], values, count);
  } else {
    for (int i = std::min(numbers.n, numbers.m); i <= std::max(numbers.n, numbers.m); ++i) {
      StoreObjectSettings(settings[i], values, count);
    }
  }
  return true;
}

bool ParseObjDisp(const char*& p, MessageBoxOwner) {
  int n = 0;
  int v[kObjDispPresetValues] = {};
  int count = 0;
  if (!ReadIndex(p, kObjDispPresetCount - 1, n) || !GameexeNextLiteral(p, "=") ||
      !GameexeNextIntList(p, v, count)) {
    return false;
  }
  auto byte = [](int value) { return static_cast<uint8_t>(value); };
  auto word = [](int value) { return static_cast<int16_t>(value); };
  Tables().objDispPreset[n] = {byte(v[0]),  byte(v[1]),  byte(v[2]),  word(v[3]), word(v[4]),
                               byte(v[5]),  byte(v[6]),  byte(v[7]),  word(v[8]), byte(v[9]),
                               word(v[10]), byte(v[11]), word(v[12]), byte(v[13])};
  return true;
}

bool ParseHaikeiChr(const char*& p, MessageBoxOwner) {
  GameexeTableConfig& tables = Tables();
  int count = 0;
  if (GameexeNextLiteral(p, "BUFNO=")) {
    int value = 0;
    if (!GameexeNextInt(p, value)) return false;
    tables.haikeiChrBufNo = std::clamp(value, 0, 502);
    return true;
  }
  if (GameexeNextLiteral(p, "LAYER=")) return GameexeNextIntList(p, tables.haikeiChrLayer, count);
  int n = 0;
  return GameexeNextLiteral(p, "PARAM.") && ReadIndex(p, kHaikeiChrParamCount - 1, n) &&
         GameexeNextLiteral(p, "=") && GameexeNextIntList(p, tables.haikeiChrParam[n], count);
}

// A quoted track name: cut to the field, upper-cased.
bool ReadTrackName(const char*& p, char* field) {
  if (!ReadQuoted(p, "=\"", field, kGameexeFileNameSize)) return false;
  StrChangeCase(field, true);
  return true;
}

// Tracks are stored at the count, which stops growing at the last entry: further keys overwrite
// that entry.
void CountTrack(int& count) {
  if (count < kTrackCountLimit) ++count;
}

bool ParseDsTrack(const char*& p, MessageBoxOwner) {
  constexpr int kNoEnd = 99999999;
  GameexeTableConfig& tables = Tables();
  DsTrackEntry entry{};
  int a = 0;
  int b = 0;
  int c = 0;
  if (!GameexeNextInt(p, a) || !GameexeNextLiteral(p, "-") || !GameexeNextInt(p, b) ||
      !GameexeNextLiteral(p, "-") || !GameexeNextInt(p, c) || !ReadTrackName(p, entry.fileName) ||
      !ReadTrackName(p, entry.name)) {
    return false;
  }
  entry.position[0] = a;
  entry.position[1] = c;
  entry.position[2] = b == kNoEnd ? -1 : b;
  tables.dsTrackTable[tables.dsTrackCount] = entry;
  CountTrack(tables.dsTrackCount);
  return true;
}

// One time of a CD track: four parts separated by ":".
bool ReadCdTime(const char*& p, int32_t* parts) {
  for (int i = 0; i < 4; ++i) {
    if ((i > 0 && !GameexeNextLiteral(p, ":")) || !GameexeNextInt(p, parts[i])) return false;
  }
  return true;
}

bool ParseCdTrack(const char*& p, MessageBoxOwner) {
  GameexeTableConfig& tables = Tables();
  CdTrackEntry entry{};
  // The file gives start, end and loop; the table keeps start, loop and end.
  if (!ReadCdTime(p, &entry.position[0]) || !GameexeNextLiteral(p, "-") ||
      !ReadCdTime(p, &entry.position[8]) || !GameexeNextLiteral(p, "-") ||
      !ReadCdTime(p, &entry.position[4]) || !ReadTrackName(p, entry.name)) {
    return false;
  }
  tables.cdTrackTable[tables.cdTrackCount] = entry;
  CountTrack(tables.cdTrackCount);
  return true;
}

bool ParseSystemSe(const char*& p, MessageBoxOwner owner) {
  int n = 0;
  if (!ReadIndex(p, kSystemSeCount - 1, n)) return false;
  SystemSeEntry& entry = Tables().systemSe[n];
  if (!ReadQuoted(p, "=\"", entry.name, kGameexeFileNameSize)) return false;
  if (GameexeNextLiteral(p, "=")) return GameexeNextInt(p, entry.onMemory);
  // The older form without the on-memory flag is still taken.
  if (DebugModeFlag) ShowCorrectionBox(owner, kSeCorrectionText);
  return true;
}

bool ParsePcmVolMod(const char*& p, MessageBoxOwner) {
  int n = 0;
  int group = 0;
  if (!ReadIndex(p, kPcmVolumeGroupCount - 1, n) || !GameexeNextLiteral(p, "=") ||
      !GameexeNextInt(p, group)) {
    return false;
  }
  if (InRange(group, 3)) Tables().pcmVolumeGroup[n] = static_cast<uint8_t>(group);
  return true;
}

// n "=" and steps "(" values ")" one behind the other, for the shake patterns (steps x, y, time)
// and the zoom-shake patterns (steps zoom, time). The first 32 steps are kept, later ones read and
// dropped. A pattern is replaced only when all its steps were read.
static_assert(sizeof(ShakeStep) == 3 * sizeof(int32_t) &&
              sizeof(ShakeZoomStep) == 2 * sizeof(int32_t));
template <typename Pattern>
bool ParseStepPattern(const char*& p, std::array<Pattern, kShakePatternCount>& patterns) {
  constexpr int kValuesPerStep = sizeof(Pattern::step[0]) / sizeof(int32_t);
  int n = 0;
  if (!ReadIndex(p, kShakePatternCount - 1, n) || !GameexeNextLiteral(p, "=")) return false;
  Pattern pattern{};
  while (GameexeNextLiteral(p, "(")) {
    int values[kValuesPerStep] = {};
    int given = 0;
    if (!GameexeNextIntList(p, values, given) || !GameexeNextLiteral(p, ")")) return false;
    if (pattern.count < kShakeStepCount) {
      std::memcpy(&pattern.step[pattern.count++], values, sizeof values);
    }
  }
  patterns[n] = pattern;
  return true;
}

bool ParseShake(const char*& p, MessageBoxOwner) {
  return ParseStepPattern(p, Tables().shakePattern);
}

bool ParseShakeZoom(const char*& p, MessageBoxOwner) {
  return ParseStepPattern(p, Tables().shakeZoomPattern);
}

// "name" "=" "shown name" "=(" values ")". The entry at the count is filled as far as the key
// goes; only a complete key counts it, so a key without its shown name is overwritten by the next.
bool ParseNamae(const char*& p, MessageBoxOwner) {
  GameexeTableConfig& tables = Tables();
  if (tables.namaeCount >= kNamaeCount) return true;
  NamaeEntry& entry = tables.namae[tables.namaeCount];
  if (!ReadQuoted(p, "\"", entry.name, kNamaeNameSize)) return false;
  entry.nameSize = GetStrSize(entry.name);
  if (!GameexeNextLiteral(p, "=")) return true;
  if (!ReadQuoted(p, "\"", entry.shownName, kNamaeNameSize)) return false;
  entry.shownNameSize = GetStrSize(entry.shownName);
  int count = 0;
  if (!GameexeNextLiteral(p, "=(") || !GameexeNextIntList(p, entry.value, count) ||
      !GameexeNextLiteral(p, ")"))
    return false;
  ++tables.namaeCount;
  return true;
}

using KeyHandler = bool (*)(const char*& p, MessageBoxOwner owner);
struct TableKey {
  const char* key;
  KeyHandler handler;
};

// In the order they are tried; the integer keys between them are read first, they share no
// beginning with these.
constexpr TableKey kTableKeys[] = {
    {"#COLOR_TABLE.", ParseColorTable},
    {"#SYSCOM.", ParseSysCom},
    {"#MASK.", ParseMask},
    {"#DLL.", ParsePlugin},
    {"#SERIALPDT.", ParseSerialPdt},
    {"#OBJECT.", ParseObject},
    {"#OBJDISP.", ParseObjDisp},
    {"#HAIKEICHR_", ParseHaikeiChr},
    {"#DSTRACK=", ParseDsTrack},
    {"#CDTRACK=", ParseCdTrack},
    {"#SE.", ParseSystemSe},
    {"#PCM_VOLMOD.", ParsePcmVolMod},
    {"#SHAKE.", ParseShake},
    {"#SHAKEZOOM.", ParseShakeZoom},
    {"#NAMAE=", ParseNamae},
};

}  // namespace

int GameexeParseTableKeys(const char* position, MessageBoxOwner owner, int* errorFlag,
                          const char** outPosition) {
  GameexeTableConfig& tables = Tables();
  static const GameexeIntKey intKeys[] = {
      {"#SYSCOM_USE=", &tables.sysComUse},
      {"#SYSCOM_MOD=", &tables.sysComMod},
      {"#SYSCOM_MOD2=", &tables.sysComMod2},
      {"#OBJECT_MAX=", &tables.objectMax, 1, kObjectCount},
  };
  static const GameexeKeyIndex kIntIndex{std::span<const GameexeIntKey>(intKeys)};
  if (GameexeParseIntKeys(intKeys, position, errorFlag, outPosition, &kIntIndex) == 0) return 0;
  // Only the keys that share the position's second and third bytes are tried.
  static const GameexeKeyIndex kIndex{std::span<const TableKey>(kTableKeys)};
  return GameexeTryKeys(std::size(kTableKeys), &kIndex, position, [&](size_t i) {
    const TableKey& key = kTableKeys[i];
    const char* p = nullptr;
    if (GameexeMatchKey(key.key, position, &p)) return false;
    if (!key.handler(p, owner)) *errorFlag = 1;
    *outPosition = p;
    return true;
  });
}

}  // namespace sf
