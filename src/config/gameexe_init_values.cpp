/*
 * Reads the start-up settings of the configuration text into Gameexe.init, the one state its
 * functions share. Two entry points each get a position in the text and try the key families they
 * know; small helpers then read the rest of the key, moving a cursor p that is passed by
 * reference. A taken key returns 0 with the position behind what was read, even when its value was
 * bad, which shows only in the error flag; an unknown key returns 1 so that another parser can try
 * it. Values go straight into the live configuration, so a later line overrides an earlier one and
 * defaults must be in place before reading starts.
 */
#include "config/gameexe_init_values.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "base/str_block.h"
#include "config/gameexe_config.h"
#include "config/gameexe_reader.h"

namespace sf {

namespace {

using platform::MessageBoxOwner;

GameexeInitConfig& Init() { return Gameexe.init; }

bool InRange(int value, int minimum, int maximum) { return value >= minimum && value <= maximum; }

// ---- Initial values (parser 6) ----

// The element counts of a bank seen whole (bits 32) or through its 1-, 2-, 4- and 8-bit views.
int ViewSize(int bits) { return kInitBankSize * (32 / bits); }

// Writes the low bits of value into element i of the bits-wide view of bank; the rest of the
// word stays.
void WriteBankElement(int32_t* bank, int bits, int i, int value) {
  // The whole word is handled apart because shifting 1u by 32 in the mask below would be
  // undefined.
  if (bits == 32) {
    bank[i] = value;
    return;
  }
  const int perWord = 32 / bits;
  const int shift = (i % perWord) * bits;
  // With bits 4 and i 9, a word holds 8 elements, so the target is word 1 at shift 4 and the mask
  // is 0xF0.
  const uint32_t mask = ((1u << bits) - 1) << shift;
  uint32_t& word = reinterpret_cast<uint32_t&>(bank[i / perWord]);
  // Bits of value above the view's width are cut off by the mask: 0x1F written to a 4-bit element
  // stores 0xF and leaves its neighbours alone. The unsigned cast keeps the shift defined for
  // negative values.
  word = (word & ~mask) | ((static_cast<uint32_t>(value) << shift) & mask);
}

// "#" bank letter, the view ("" whole, "B" 1 bit, "2B", "4B", "8B") and "["; the bank's index
// and the view's width, or false when no such key starts at p.
bool MatchIntBankKey(const char*& p, int& bank, int& bits) {
  // The NUL test is needed because strchr also finds the terminator of the letter list, which
  // would count as a ninth bank.
  if (p[0] != '#' || p[1] == '\0') return false;
  const char* letter = std::strchr(kInitIntBankLetters, p[1]);
  if (letter == nullptr) return false;
  struct View {
    const char* key;
    int bits;
  };
  // Each key includes its bracket, so at most one view can match and the order of the table does
  // not matter. "#A8B[" gives bank 0 and 8 bits.
  constexpr View kViews[] = {{"[", 32}, {"B[", 1}, {"2B[", 2}, {"4B[", 4}, {"8B[", 8}};
  for (const View& view : kViews) {
    const char* end = nullptr;
    if (GameexeMatchKey(view.key, p + 2, &end) == 0) {
      bank = static_cast<int>(letter - kInitIntBankLetters);
      bits = view.bits;
      // p moves only on a full match; after a failure the caller can try other keys at the same
      // place.
      p = end;
      return true;
    }
  }
  return false;
}

bool ParseIntBankValue(const char*& p, int bank, int bits) {
  int i = 0;
  int value = 0;
  if (!GameexeNextInt(p, i) || !GameexeNextLiteral(p, "]=") || !GameexeNextInt(p, value))
    return false;
  // An index outside the view is skipped without an error, and the key still counts as read. For
  // "#A8B[5]=200" the limit is 7999, and the value lands in bits 8 to 15 of word 1.
  if (InRange(i, 0, ViewSize(bits) - 1)) {
    WriteBankElement(Init().initVarValues[bank], bits, i, value);
  }
  return true;
}

// An initial text replaces the element's earlier block, so a repeated key leaks nothing.
bool ParseStrBankValue(const char*& p, int bank) {
  static constexpr const char* kTags[kInitStrBankCount] = {"INI_M", "INI_S"};
  char text[kGameexeQuotedMax + 1];
  int i = 0;
  if (!GameexeNextInt(p, i) || !GameexeNextLiteral(p, "]=\"") ||
      !GameexeNextQuoted(p, text, sizeof text))
    return false;
  // As with the integer banks, an index outside 0 to 1999 drops the text but does not fail the
  // key.
  if (InRange(i, 0, kInitBankSize - 1)) {
    MemBlock& block = Init().initStrValues[bank][i];
    if (block.handle != 0) MemFree(block);
    StrDupToBlock(block, text, kTags[bank]);
  }
  return true;
}

// ---- Parser 4 ----

// Name letters: one or two capitals followed by "="; the name's index.
bool ReadNameLetters(const char*& p, int& index) {
  // Only the ASCII capitals A to Z count.
  auto capital = [](char c) { return c >= 'A' && c <= 'Z'; };
  if (!capital(p[0])) return false;
  if (capital(p[1])) {
    // Two-letter names follow the 26 single ones: "AB" gives 26 + 0 + 1 = 27 and "ZZ" gives 26 +
    // 650 + 25 = 701, the last cell, so the index needs no range check.
    index = 26 + 26 * (p[0] - 'A') + (p[1] - 'A');
    p += 2;
  } else {
    index = p[0] - 'A';
    ++p;
  }
  return GameexeNextLiteral(p, "=\"");
}

bool ParseName(const char*& p, std::array<NameCell, kNameCount>& table) {
  int index = 0;
  // The size limit is the one in force when this line is read, so "#NAME_MAXLEN=" affects only the
  // names that come after it. Its largest value, 21 bytes, fits the 33-byte cell.
  return ReadNameLetters(p, index) && GameexeNextQuoted(p, table[index].data(), Init().nameMaxLen);
}

bool ParseModeIcon(const char*& p, ModeIconConfig& icon) {
  int count = 0;
  if (GameexeNextLiteral(p, "GANFILE=\""))
    return GameexeNextQuoted(p, icon.ganFile, kModeIconFileSize);
  if (GameexeNextLiteral(p, "G00FILE=\""))
    return GameexeNextQuoted(p, icon.g00File, kModeIconFileSize);
  if (GameexeNextLiteral(p, "POS=")) {
    // Read into a local first, so a bad list leaves the icon's old position whole.
    int position[2] = {};
    if (!GameexeNextIntList(p, position, count)) return false;
    icon.x = position[0];
    icon.y = position[1];
    return true;
  }
  if (GameexeNextLiteral(p, "SPEED=")) return GameexeNextInt(p, icon.speed);
  if (GameexeNextLiteral(p, "OPEN_ANIME_MOD=")) return GameexeNextIntList(p, icon.openAnime, count);
  if (GameexeNextLiteral(p, "CLOSE_ANIME_MOD="))
    return GameexeNextIntList(p, icon.closeAnime, count);
  return false;
}

bool ParseHint(const char*& p) {
  GameexeInitConfig& init = Init();
  if (GameexeNextLiteral(p, "AUTOMODE.")) return ParseModeIcon(p, init.modeIcon[kModeIconAutoMode]);
  if (GameexeNextLiteral(p, "READJUMP.")) return ParseModeIcon(p, init.modeIcon[kModeIconReadJump]);
  return false;
}

bool ReadBtnObjNumber(const char*& p, int& n) {
  return GameexeReadIndex(p, 0, kBtnObjCount - 1, &n, &p) == 0 && GameexeNextLiteral(p, ".");
}

bool ParseBtnObj(const char*& p) {
  GameexeInitConfig& init = Init();
  int n = 0;
  if (GameexeNextLiteral(p, "SE.")) {
    if (!ReadBtnObjNumber(p, n)) return false;
    // The order of these keys is the index into sound: "SE.5.PUSH=12" sets sound[1] of object 5.
    constexpr const char* kSoundKeys[kBtnObjSoundCount] = {"HIT=", "PUSH=", "DECIDE="};
    for (int k = 0; k < kBtnObjSoundCount; ++k) {
      if (GameexeNextLiteral(p, kSoundKeys[k])) return GameexeNextInt(p, init.btnObjSe[n].sound[k]);
    }
    return false;
  }
  if (!GameexeNextLiteral(p, "ACTION.") || !ReadBtnObjNumber(p, n)) return false;
  // In the order of the second index of btnObjAction, so "RPUSH=" is state 3.
  constexpr const char* kStateKeys[kBtnObjStateCount] = {
      "NORMAL=", "HIT=", "PUSH=", "RPUSH=", "STATE1=", "STATE2="};
  for (int k = 0; k < kBtnObjStateCount; ++k) {
    if (!GameexeNextLiteral(p, kStateKeys[k])) continue;
    int values[kBtnObjActionValues] = {};
    int count = 0;
    // All seven values are required. They are gathered in a local array, so a short list is an
    // error and changes nothing in the stored look.
    if (!GameexeNextIntList(p, values, count) || count < kBtnObjActionValues) return false;
    std::memcpy(init.btnObjAction[n][k].value, values, sizeof values);
    return true;
  }
  return false;
}

// An integer setting: within minimum to maximum it is taken; outside it is dropped, or replaces
// the setting by fallback when the key has one.
struct RangedKey {
  const char* key;
  int* field;
  int minimum;
  int maximum;
  bool hasFallback = false;
  int fallback = 0;
};

// A fallback is not a clamp: "#INIT_MESSAGE_SPEED=150" gives 10, not 100. Without a fallback, as
// for "#INIT_FONT_TYPE=7", the field keeps what it had.
void StoreRanged(const RangedKey& key, int value) {
  if (InRange(value, key.minimum, key.maximum)) {
    *key.field = value;
  } else if (key.hasFallback) {
    *key.field = key.fallback;
  }
}

// The name length in characters is kept as the byte size of a name of that many full-width
// characters with its NUL.
void StoreNameMaxLen(int length) {
  constexpr int kShortest = 4;
  constexpr int kLongest = 10;
  // Two bytes per character plus the NUL: 6 gives 13, the default, while 12 is first cut to 10 and
  // gives 21.
  Init().nameMaxLen = std::clamp(length, kShortest, kLongest) * 2 + 1;
}

bool ParseSaveLoadDlgWindowSize(const char*& p) {
  int size[2] = {};
  int count = 0;
  if (!GameexeNextIntList(p, size, count)) return false;
  for (int i = 0; i < 2; ++i) {
    // Each side is checked by itself, so "20,400" keeps the old width and sets the height to 400.
    if (InRange(size[i], 50, 999)) Init().saveLoadDlgWindowSize[i] = size[i];
  }
  return true;
}

// The settings whose values are checked against a range: 0 when one was taken at position (p
// behind it, ok false for a bad value), 1 when none starts there.
int ParseRangedKeys(const char* position, const char*& p, bool& ok) {
  GameexeInitConfig& init = Init();
  // The table is built on the first call and keeps pointers into the configuration, so
  // Gameexe.init must stay at the same address; resetting it has to assign in place.
  static const RangedKey keys[] = {
      {"#INIT_FONT_TYPE=", &init.initFontType, 0, 1},
      {"#INIT_FONT_QUALITY=", &init.initFontQuality, 0, 2},
      {"#INIT_FONT_WEIGHT=", &init.initFontWeight, 0, 1},
      {"#INIT_FONT_SHADOW=", &init.initFontShadow, 0, 2},
      {"#FONT_SHADOW_SETTING_MOD=", &init.fontShadowSettingMod, -1, 2},
      {"#INIT_MESSAGE_SPEED=", &init.initMessageSpeed, 10, 100, true, 10},
      {"#INIT_MESSAGE_SPEED_MOD=", &init.initMessageSpeedMod, 0, 2, true, 0},
      {"#INIT_SCREENMODE=", &init.initScreenMode, 0, 1, true, 0},
      {"#INIT_KOEMODE=", &init.initKoeMode, 0, 2, true, 0},
      {"#SAVELOADDLG_TITLE_COLUMN_SIZE=", &init.saveLoadDlgTitleColumnSize, 50, 999},
  };
  for (const RangedKey& key : keys) {
    // GameexeMatchKey returns 0 for a match, so a nonzero result means trying the next key.
    if (GameexeMatchKey(key.key, position, &p)) continue;
    int value = 0;
    ok = GameexeNextInt(p, value);
    // A number outside its range leaves ok true; only text that does not read as a number makes
    // the key bad.
    if (ok) StoreRanged(key, value);
    return 0;
  }
  if (!GameexeMatchKey("#NAME_MAXLEN=", position, &p)) {
    int length = 0;
    ok = GameexeNextInt(p, length);
    if (ok) StoreNameMaxLen(length);
    return 0;
  }
  if (!GameexeMatchKey("#SAVELOADDLG_WINDOW_SIZE=", position, &p)) {
    ok = ParseSaveLoadDlgWindowSize(p);
    return 0;
  }
  return 1;
}

// The plain integer settings and the system texts.
int ParseSettingKeys(const char* position, int* errorFlag, const char** outPosition) {
  GameexeInitConfig& init = Init();
  static const GameexeIntKey intKeys[] = {
      {"#BGM_MODE=", &init.bgmMode},
      {"#SAVELOADDLG_USE=", &init.saveLoadDlgUse},
      {"QUICK_SAVEDATA_USE=", &init.quickSaveDataUse},
  };
  if (GameexeParseIntKeys(intKeys, position, errorFlag, outPosition) == 0) return 0;
  GameexeSystemTexts& texts = init.texts;
  static const GameexeTextKey textKeys[] = {
      {"#SYSTEM_SAVELOADMESSAGE_STR=\"", texts.saveLoadMessage, kSystemTextSize},
      {"#SYSTEM_ANIME_STR=\"", texts.anime, kSystemTextSize},
      {"#SAVEMESSAGE_TITLE_STR=\"", texts.saveTitle, kSystemTextSize},
      {"#SAVEMESSAGE_MESS_STR=\"", texts.saveMess, kSystemTextSize},
      {"#SAVEMESSAGE_MESS2_STR=\"", texts.saveMess2, kSystemTextSize},
      {"#LOADMESSAGE_TITLE_STR=\"", texts.loadTitle, kSystemTextSize},
      {"#LOADMESSAGE_MESS_STR=\"", texts.loadMess, kSystemTextSize},
      {"#LOADMESSAGE_MESS2_STR=\"", texts.loadMess2, kSystemTextSize},
      {"#DLGSAVEMESSAGE_TITLE_STR=\"", texts.dlgSaveTitle, kSystemTextSize},
      {"#DLGSAVEMESSAGE_OK_BUTTON_STR=\"", texts.dlgSaveOkButton, kSystemTextSize},
      {"#DLGLOADMESSAGE_TITLE_STR=\"", texts.dlgLoadTitle, kSystemTextSize},
      {"#DLGLOADMESSAGE_OK_BUTTON_STR=\"", texts.dlgLoadOkButton, kSystemTextSize},
      {"#SELPOINT_RETURN_MESS_STR=\"", texts.selPointReturnMess, kSystemTextSize},
      {"#MENU_RETURN_MESS_STR=\"", texts.menuReturnMess, kSystemTextSize},
      {"#GAME_END_MESS_STR=\"", texts.gameEndMess, kSystemTextSize},
      {"UNREADJUMP_STR=\"", texts.unreadJump, kSystemTextSize},
  };
  // Built once over textKeys, which is static too and so outlives every use of the index.
  static const GameexeKeyIndex textIndex{std::span<const GameexeTextKey>(textKeys)};
  return GameexeParseQuotedKeys(textKeys, position, errorFlag, outPosition, &textIndex);
}

}  // namespace

// The families with a prefix come first, then the range-checked keys, then the plain ones. The dot
// in "#NAME." keeps "#NAME_MAXLEN=" from being taken for a name.
int GameexeParseTextKeys(const char* position, MessageBoxOwner, int* errorFlag,
                         const char** outPosition) {
  const char* p = nullptr;
  bool ok = true;
  if (!GameexeMatchKey("#NAME.", position, &p)) {
    ok = ParseName(p, Init().nameTable);
  } else if (!GameexeMatchKey("#LOCALNAME.", position, &p)) {
    ok = ParseName(p, Init().localNameTable);
  } else if (!GameexeMatchKey("#HINT.", position, &p)) {
    ok = ParseHint(p);
  } else if (!GameexeMatchKey("#BTNOBJ.", position, &p)) {
    ok = ParseBtnObj(p);
  } else if (ParseRangedKeys(position, p, ok) != 0) {
    // Returned directly because ParseSettingKeys reports through errorFlag and outPosition itself;
    // p and ok hold nothing for it.
    return ParseSettingKeys(position, errorFlag, outPosition);
  }
  // The flag is only raised here, not cleared, so setting it to 0 beforehand is up to the caller.
  if (!ok) *errorFlag = 1;
  *outPosition = p;
  return 0;
}

int GameexeParseInitValueKeys(const char* position, MessageBoxOwner, int* errorFlag,
                              const char** outPosition) {
  const char* p = position;
  int bank = 0;
  int bits = 0;
  bool ok = true;
  // Trying the integer banks first cannot hide the string banks, since M and S are not among the
  // integer bank letters.
  if (MatchIntBankKey(p, bank, bits)) {
    ok = ParseIntBankValue(p, bank, bits);
  } else if (!GameexeMatchKey("#M[", position, &p)) {
    ok = ParseStrBankValue(p, kInitStrBankM);
  } else if (!GameexeMatchKey("#S[", position, &p)) {
    ok = ParseStrBankValue(p, kInitStrBankS);
  } else {
    // Neither the error flag nor the position has been touched at this point.
    return 1;
  }
  if (!ok) *errorFlag = 1;
  *outPosition = p;
  return 0;
}

// The defaults come from the member initialisers of BtnObjAction and BtnObjSe, so changing them
// there changes this reset as well.
void ResetBtnObjTables() {
  GameexeInitConfig& init = Gameexe.init;
  for (auto& looks : init.btnObjAction) {
    for (BtnObjAction& look : looks) AssignIfChanged(look, BtnObjAction{});
  }
  for (BtnObjSe& sounds : init.btnObjSe) AssignIfChanged(sounds, BtnObjSe{});
}

}  // namespace sf
