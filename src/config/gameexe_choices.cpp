/*
 * Turns the text of gameexe.ini, one key at a time, into fields of the global Gameexe.choices. The
 * three exported parsers compare the text at a position with their key prefixes and hand the rest
 * to helpers, whose tables pair a sub-key with a field, a value count and sometimes a fix that
 * bounds the values. Results read inverted: the match and read helpers give 0 on success, and a
 * parser's 1 means that no key of its family starts there. GameexeResetChoices must run before any
 * parsing, because it overwrites the whole record; after that a key changes just the fields it
 * names.
 */
#include "config/gameexe_choices.h"

#include <algorithm>
#include <span>

#include "base/value_parse.h"
#include "config/gameexe_config.h"
#include "config/gameexe_coords.h"
#include "config/gameexe_reader.h"

namespace sf {

namespace {

// A quoted or integer key of a table; 1 when none starts at position.
int ParseFieldKeys(std::span<const GameexeTextKey> texts, std::span<const GameexeListKey> lists,
                   const char* position, int* errorFlag, const char** outPosition) {
  // A 0 means the key was taken, so the list keys are tried only after every quoted key has been
  // ruled out.
  if (!GameexeParseQuotedKeys(texts, position, errorFlag, outPosition)) return 0;
  return GameexeParseListKeys(lists, position, errorFlag, outPosition);
}

// An integer at position whose low byte goes into *field.
int TakeByteValue(std::uint8_t* field, const char* position, int* errorFlag,
                  const char** outPosition) {
  int value = 0;
  const bool good = !ParseIntToken(position, &value, &position);
  // The cast wraps instead of clamping: -1 is stored as 255, the value the cursor table starts
  // with, and 256 becomes 0. An unreadable number leaves the field as it was.
  if (good) *field = static_cast<std::uint8_t>(value);
  return GameexeTakeKey(good, position, errorFlag, outPosition);
}

// Fixes of the button-choice lists.
constexpr int kSelBtnMaxSpacing = 256;  // a caption's character and line spacing
// Indexes four places without a length check, so it may only be paired with a table row of at
// least four values. The same holds for the fixes below, which need five, three and two.
void SelBtnMojiSize(std::span<int> values) {
  values[0] = std::clamp(values[0], 8, 64);
  values[1] = std::clamp(values[1], -kSelBtnMaxSpacing, kSelBtnMaxSpacing);
  values[2] = std::clamp(values[2], -kSelBtnMaxSpacing, kSelBtnMaxSpacing);
  values[3] = std::clamp(values[3], 0, 100);
}
// The pattern in values[0] passes unchanged. The offsets are held to 1048576 either way, alpha to
// 0 to 255 and brightness to -255 to 255, so 0,5,5,300,-400 becomes 0,5,5,255,-255.
void SelBtnStateRange(std::span<int> values) {
  GameexeCoords(values.subspan(1, 2));
  values[3] = std::clamp(values[3], 0, 255);
  values[4] = std::clamp(values[4], -255, 255);
}
// Bounds just the two offsets behind the cursor number, so the -1 of the default and any other
// number stay as given.
void SelBtnCursor(std::span<int> values) { GameexeCoords(values.subspan(1, 2)); }
void SelBtnAnimTime(std::span<int> values) { values[1] = GameexeAnimTime(values[1]); }

// Fills one design from the sub-key behind "#SELBTN." n "."; a 1 tells GameexeParseButtonKeys that
// the sub-key is unknown.
int ParseSelBtnKeys(SelBtnConfig& s, const char* position, int* errorFlag,
                    const char** outPosition) {
  const GameexeTextKey texts[] = {
      {"NAME=\"", s.name, kImageNameSize},
      {"BACK=\"", s.back, kImageNameSize},
  };
  // Built anew on each call because the rows point into the design passed as s. A static table
  // would keep the addresses of the first design parsed and send the keys of all later ones there.
  const GameexeListKey lists[] = {
      {"BASEPOS=", s.basePos, 2, GameexeCoords},
      {"REPPOS=", s.repPos, 2, GameexeCoords},
      {"CENTERING=", s.centering, 2},
      {"MOJISIZE=", s.mojiSize, 4, SelBtnMojiSize},
      {"MOJIPOSREP=", s.mojiPosRep, 2, GameexeCoords},
      {"MOJIPOSMOD=", &s.mojiPosMod},
      {"MOJIDEFAULTCOL=", &s.mojiDefaultCol, 1, GameexeClampValues<0, 255>},
      {"MOJISELECTCOL=", &s.mojiSelectCol, 1, GameexeClampValues<-1, 255>},
      {"MOJIDARK=", &s.mojiDark, 1, GameexeClampValues<0, 255>},
      {"MOJISHADOW=", &s.mojiShadow},
      {"SELECTCURSORNO=", s.selectCursorNo, 3, SelBtnCursor},
      {"MOUSECURSORNO=", &s.mouseCursorNo},
      {"MOUSESET=", &s.mouseSet},
      {"NORMAL=", s.states[0].values, 5, SelBtnStateRange},
      {"SELECT=", s.states[1].values, 5, SelBtnStateRange},
      {"PUSH=", s.states[2].values, 5, SelBtnStateRange},
      {"DONTSEL=", s.states[3].values, 5, SelBtnStateRange},
      {"OPEN_ANM=", s.anims[0].values, 2, SelBtnAnimTime},
      {"SELECT_ANM=", s.anims[1].values, 2, SelBtnAnimTime},
      {"CLOSE_ANM=", s.anims[2].values, 2, SelBtnAnimTime},
  };
  return ParseFieldKeys(texts, lists, position, errorFlag, outPosition);
}

// Returns 1 for an unknown sub-key and leaves it to GameexeParseButtonKeys to close the key as not
// good.
int ParseBacklogWindowKeys(BacklogWindowConfig& b, const char* position, int* errorFlag,
                           const char** outPosition) {
  const GameexeTextKey texts[] = {{"NAME=\"", b.name, kImageNameSize}};
  // One fix serves places, sizes and boxes alike: it caps each number at 1048576 either way and
  // does not compare the numbers with one another.
  const GameexeListKey lists[] = {
      {"POS=", b.pos, 2, GameexeCoords},
      {"SIZE=", b.size, 2, GameexeCoords},
      {"KAGE_POS=", b.kagePos, 2, GameexeCoords},
      {"LEFT_POS=", b.leftPos, 2, GameexeCoords},
      {"RIGHT_POS=", b.rightPos, 2, GameexeCoords},
      {"MOVE_BOX=", b.moveBox, 4, GameexeCoords},
      {"LEFT_BOX=", b.leftBox, 4, GameexeCoords},
      {"RIGHT_BOX=", b.rightBox, 4, GameexeCoords},
  };
  return ParseFieldKeys(texts, lists, position, errorFlag, outPosition);
}

int ParseKoeReplayIconKeys(KoeReplayIconConfig& k, const char* position, int* errorFlag,
                           const char** outPosition) {
  const GameexeTextKey texts[] = {{"NAME=\"", k.name, kImageNameSize}};
  const GameexeListKey lists[] = {
      {"MOUSECURSORNO=", &k.mouseCursorNo},
      {"REPPOS=", k.repPos, 2, GameexeCoords},
      {"SIZE=", k.size, 2, GameexeCoords},
  };
  return ParseFieldKeys(texts, lists, position, errorFlag, outPosition);
}

// A sub-key of a full-screen backlog design; 1 when none starts at position.
int ParseFsMsgBkDesignKeys(FsMsgBkConfig& d, const char* position, int* errorFlag,
                           const char** outPosition) {
  const GameexeTextKey texts[] = {{"KOEICON=\"", d.koeIcon, kImageNameSize}};
  const GameexeListKey lists[] = {
      {"MSG_AREA_WIDTH=", &d.msgAreaWidth, 1, GameexeCoords},
      {"MSG_AREA_X=", &d.msgAreaX, 1, GameexeCoords},
      {"BACKGROUND_COLOR_MOD=", &d.backgroundColorMod},
      {"BACKGROUND_ATTR=", d.backgroundAttr.data(), 5},
      {"MOJI_COLOR=", &d.mojiColor},
      {"MOJI_SHADOW=", &d.mojiShadow},
      {"KOE_MOJI_COLOR=", &d.koeMojiColor},
      {"KOE_MOJI_SHADOW=", &d.koeMojiShadow},
      {"HIT_KOE_MOJI_COLOR=", &d.hitKoeMojiColor},
      {"HIT_KOE_MOJI_SHADOW=", &d.hitKoeMojiShadow},
  };
  // Plain sub-keys come first; what is left can only be one of the "ITEM." keys, which have a
  // second name level.
  if (!ParseFieldKeys(texts, lists, position, errorFlag, outPosition)) return 0;
  const char* p = position;
  if (GameexeMatchKey("ITEM.", position, &p)) return 1;

  // The row number is the index into FsMsgBkConfig::items, so this table, the one below and the
  // order of the items must change together. A row left out at the end would be a null pointer
  // that the loop passes on as a key.
  static constexpr const char* kItemNames[kFsMsgBkItemCount] = {
      "SLIDER_BASE.FILENAME=\"",    "SLIDER_BTN.FILENAME=\"",   "BTN_CLOSE.FILENAME=\"",
      "BTN_MSG_UP.FILENAME=\"",     "BTN_MSG_DOWN.FILENAME=\"", "BTN_MOJI_LARGE.FILENAME=\"",
      "BTN_MOJI_SMALL.FILENAME=\"", "BTN_NAME_MOD.FILENAME=\"",
  };
  static constexpr const char* kItemPositions[kFsMsgBkItemCount] = {
      "SLIDER_BASE.POS=",  "SLIDER_BTN.TOP_POS=", "BTN_CLOSE.POS=",      "BTN_MSG_UP.POS=",
      "BTN_MSG_DOWN.POS=", "BTN_MOJI_LARGE.POS=", "BTN_MOJI_SMALL.POS=", "BTN_NAME_MOD.POS=",
  };
  // Tries the image key and the position key of each item in turn. For "ITEM.BTN_CLOSE.POS=600,10"
  // rows 0 and 1 do not match and row 2 writes 600 and 10 to items[2].pos.
  for (int i = 0; i < kFsMsgBkItemCount; ++i) {
    FsMsgBkItem& item = d.items[i];
    const GameexeTextKey name[] = {{kItemNames[i], item.name, kImageNameSize}};
    const GameexeListKey pos[] = {{kItemPositions[i], item.pos, 2, GameexeCoords}};
    if (!ParseFieldKeys(name, pos, p, errorFlag, outPosition)) return 0;
  }
  // Must stay the row of "SLIDER_BTN" in the tables above; it is the one item with a key for its
  // second position, pos2.
  constexpr int kSliderButton = 1;
  const GameexeListKey bottom[] = {
      {"SLIDER_BTN.BOTTOM_POS=", d.items[kSliderButton].pos2, 2, GameexeCoords}};
  if (!GameexeParseListKeys(bottom, p, errorFlag, outPosition)) return 0;
  return GameexeTakeKey(false, p, errorFlag, outPosition);
}

// Behind "#FULLSCREEN_MSGBK": "_" and a common setting (or a sub-key of design 0), or "." n "."
// and a sub-key of design n.
int ParseFsMsgBkKeys(const char* position, int* errorFlag, const char** outPosition) {
  GameexeChoiceConfig& config = Gameexe.choices;
  const char* p = position;
  int design = 0;
  if (!GameexeMatchKey("_", position, &p)) {
    FsMsgBkSettings& s = config.fsMsgBk;
    // The table may be static because it points into the one global record. The numbers are stored
    // unbounded, since the limits depend on one another: bounded here, an initial size of 40 read
    // before a maximum of 48 would be cut to the default maximum of 32. GameexeLoad bounds them
    // once all lines are read.
    static const GameexeIntKey keys[] = {
        {"PAT_MOD=", &s.patMod},
        {"PAT_NO=", &s.patNo},
        {"INITIAL_MOJI_SIZE=", &s.initialMojiSize},
        {"MIN_MOJI_SIZE=", &s.minMojiSize},
        {"MAX_MOJI_SIZE=", &s.maxMojiSize},
        {"INITIAL_NAME_MOD=", &s.initialNameMod},
        {"INDENT_NAME_MOJI_CNT=", &s.indentNameMojiCnt},
        {"RETURN_NAME_MOJI_CNT=", &s.returnNameMojiCnt},
        {"TOGAKI_TOP_SPACE_MOD=", &s.togakiTopSpaceMod},
        {"SERIFU_INDENT_USE=", &s.serifuIndentUse},
    };
    if (!GameexeParseIntKeys(keys, p, errorFlag, outPosition)) return 0;
  } else if (GameexeMatchKey(".", position, &p) ||
             GameexeReadIndex(p, 0, kFsMsgBkDesignCount - 1, &design, &p) ||
             GameexeMatchKey(".", p, &p)) {
    // A missing "." or a design number outside 0 to 7 ends here, before the number is used as an
    // array index.
    return GameexeTakeKey(false, p, errorFlag, outPosition);
  }
  // The "_" form arrives with design still 0, so "_MOJI_COLOR=" and ".0.MOJI_COLOR=" write the
  // same field and the later one wins.
  if (!ParseFsMsgBkDesignKeys(config.fsMsgBkDesign[design], p, errorFlag, outPosition)) return 0;
  return GameexeTakeKey(false, p, errorFlag, outPosition);
}

// "#WINDOW_" "PROCESS_MOD=": its fixed value leaves the second debug lock as it is; 0 and an
// unreadable value set it.
int ParseProcessMod(const char* position, int* errorFlag, const char** outPosition) {
  constexpr int kKeepLock = 861;
  int value = 0;
  const bool good = !ParseIntToken(position, &value, &position);
  // GameexeSetDefaults clears the lock to 0 before the file is read, so a configured 0 is stored
  // as 1 to differ from a key never given. Other numbers are stored as they are: 5 gives 5, while
  // 861 keeps whatever the lock holds.
  if (!good || value == 0) {
    ProcessModDebugLock = 1;
  } else if (value != kKeepLock) {
    ProcessModDebugLock = value;
  }
  return GameexeTakeKey(good, position, errorFlag, outPosition);
}

// Behind "#WINDOW_": the common window and window-button settings.
int ParseCommonWindowKeys(const char* position, int* errorFlag, const char** outPosition) {
  GameexeChoiceConfig& config = Gameexe.choices;
  static const GameexeListKey keys[] = {
      {"ATTR=", config.windowAttr.data(), 5},
      {"BOX_HIT_MODE=", &config.boxHitMode},
      {"MOVE_MODE=", &config.moveMode},
  };
  if (!GameexeParseListKeys(keys, position, errorFlag, outPosition)) return 0;
  const char* p = position;
  if (!GameexeMatchKey("PROCESS_MOD=", position, &p)) {
    return ParseProcessMod(p, errorFlag, outPosition);
  }
  if (!GameexeMatchKey("MSGBK_BACKUP=", position, &p)) {
    int value = 0;
    const bool good = !ParseIntToken(p, &value, &p);
    if (good) {
      // Spreads one number over two flags: 0 gives {0, 0}, 1 gives {1, 0}, which is also the
      // default, and 2 gives {1, 1}. Any other nonzero number counts as 1.
      config.msgBkBackup[0] = value != 0;
      config.msgBkBackup[1] = value == 2;
    }
    return GameexeTakeKey(good, p, errorFlag, outPosition);
  }
  if (!GameexeMatchKey("EXBTN_USE=", position, &p)) {
    int value = 0;
    const bool good = !ParseIntToken(p, &value, &p);
    if (good) {
      // One key sets the flags of all the extra buttons, by the low byte of the value, and
      // replaces what earlier keys gave them.
      std::fill_n(config.windowButtonUse.begin() + kWindowButtonExtra0, kWindowButtonExtraCount,
                  static_cast<std::uint8_t>(value));
    }
    return GameexeTakeKey(good, p, errorFlag, outPosition);
  }
  int button = 0;
  if (!GameexeMatchButtonKey(position, "_USE=", false, &button, &p)) {
    return TakeByteValue(&config.windowButtonUse[button], p, errorFlag, outPosition);
  }
  // An unknown name behind "#WINDOW_" is closed here as not good instead of being answered with 1.
  return GameexeTakeKey(false, p, errorFlag, outPosition);
}

// The text cursor of choices: 0 to 31, or none (-1).
void SelCursor(std::span<int> values) {
  // A number out of range turns the cursor off and is not moved to the nearest one: 32 becomes -1,
  // not 31.
  if (values[0] < 0 || values[0] > 31) values[0] = -1;
}

}  // namespace

void GameexeResetChoices(int screenWidth, int screenHeight) {
  GameexeChoiceConfig& config = Gameexe.choices;
  // Must come before the loop, because it puts every effect back to the 640 by 480 rectangle of
  // the defaults.
  GameexeRestoreDefaults(config);
  // Written only where they differ, like the defaults above.
  for (WipeEffectEntry& effect : config.wipe) {
    // On a 640 by 480 screen nothing is written, and the pages of the thousand entries stay
    // untouched.
    if (effect.rect[2] != screenWidth) effect.rect[2] = screenWidth;
    if (effect.rect[3] != screenHeight) effect.rect[3] = screenHeight;
  }
}

int GameexeParseButtonKeys(const char* position, platform::MessageBoxOwner, int* errorFlag,
                           const char** outPosition) {
  GameexeChoiceConfig& config = Gameexe.choices;
  const char* p = position;
  if (!GameexeMatchKey("#MOUSE_CURSOR_WINDOWBUTTON_", position, &p)) {
    int button = 0;
    if (GameexeMatchButtonKey(p, "=", true, &button, &p)) {
      return GameexeTakeKey(false, p, errorFlag, outPosition);
    }
    return TakeByteValue(&config.windowButtonCursor[button], p, errorFlag, outPosition);
  }
  if (!GameexeMatchKey("#SELBTN.", position, &p)) {
    int design = 0;
    // The checks run left to right and stop at the first failure, so the "." is looked for only
    // behind a number from 0 to 31.
    if (GameexeReadIndex(p, 0, kSelBtnCount - 1, &design, &p) || GameexeMatchKey(".", p, &p)) {
      return GameexeTakeKey(false, p, errorFlag, outPosition);
    }
    // A sub-key the designs do not know is passed over; the walk goes on behind the ".".
    if (ParseSelBtnKeys(config.selBtn[design], p, errorFlag, outPosition)) *outPosition = p;
    return 0;
  }
  if (!GameexeMatchKey("#MSGBK_WINDOW.", position, &p)) {
    if (!ParseBacklogWindowKeys(config.backlogWindow, p, errorFlag, outPosition)) return 0;
    return GameexeTakeKey(false, p, errorFlag, outPosition);
  }
  if (!GameexeMatchKey("#KOEREPLAYICON.", position, &p)) {
    // Reached with 1 only for a sub-key the icon does not know, which is then closed as not good.
    if (!ParseKoeReplayIconKeys(config.koeReplayIcon, p, errorFlag, outPosition)) return 0;
    return GameexeTakeKey(false, p, errorFlag, outPosition);
  }
  return 1;
}

int GameexeParseWipeKeys(const char* position, platform::MessageBoxOwner, int* errorFlag,
                         const char** outPosition) {
  const char* p = position;
  int form = 0;
  // The "." and "R." behind "#SEL" keep the two forms apart, and also from "#SELBTN." and the
  // "#SEL_" settings, which belong to other parsers.
  if (!GameexeMatchKey("#SEL.", position, &p)) {
    form = 0;
  } else if (!GameexeMatchKey("#SELR.", position, &p)) {
    form = 1;
  } else {
    return 1;
  }
  int number = 0;
  // Zeroed so that places a short list does not fill count as 0; count itself is not looked at
  // afterwards.
  int v[16] = {};
  int count = 0;
  // The entry is written only after number, "=" and list have all been read, so a line that fails
  // leaves the effect as it was.
  if (GameexeReadIndex(p, 0, kWipeEffectCount - 1, &number, &p) || GameexeMatchKey("=", p, &p) ||
      GameexeReadIntList(p, v, &count, &p)) {
    return GameexeTakeKey(false, p, errorFlag, outPosition);
  }
  WipeEffectEntry& e = Gameexe.choices.wipe[number];
  // Covers the rectangle and the two deltas, and must precede the far-corner sums below: with both
  // terms at most 1048576 a sum reaches at most 2097151, where raw values could overflow an int.
  for (int i = 0; i < 6; ++i) v[i] = std::clamp(v[i], -kWipeCoordLimit, kWipeCoordLimit);
  e.rect[0] = v[0];
  e.rect[1] = v[1];
  if (form == 0) {
    e.rect[2] = v[2];
    e.rect[3] = v[3];
    e.last = std::clamp(v[15], -1, 11);
  } else {
    // The far corner of a rectangle given by its size.
    e.rect[2] = v[0] + v[2] - 1;
    // The corner is the last pixel inside, hence the -1: position 100,50 with size 200,100 gives
    // 100,50,299,149, the same as those four numbers in the "#SEL." form.
    e.rect[3] = v[1] + v[3] - 1;
    e.last = v[15];
  }
  e.delta[0] = v[4];
  e.delta[1] = v[5];
  // A negative time becomes 0.
  e.time = std::max(v[6], 0);
  e.displayNo = v[7];
  // The list has its own order, unlike the struct: 0 to 3 rectangle, 4 and 5 deltas, 6 time, 7
  // displayNo, 8 to 13 effect, 14 alpha, 15 last.
  std::copy_n(v + 8, 6, e.effect);
  // Everything outside 1 to 255 means opaque, including 0: 128 stays 128, while 0, -5 and 300 all
  // become 255.
  e.alpha = v[14] > 0 && v[14] <= 255 ? v[14] : 255;
  e.form = form;
  return GameexeTakeKey(true, p, errorFlag, outPosition);
}

int GameexeParseChoiceKeys(const char* position, platform::MessageBoxOwner, int* errorFlag,
                           const char** outPosition) {
  GameexeChoiceConfig& config = Gameexe.choices;
  static const GameexeListKey keys[] = {
      {"#SEL_MOUSESET=", &config.selMouseSet},
      {"#SEL_WINDOWCLOSE=", &config.selWindowClose},
      {"#SEL_WINDOWCLEAR=", &config.selWindowClear},
      {"#SEL_FLUSH_USE=", &config.selFlushUse},
      {"#SEL_FLUSH_CNT=", &config.selFlushCnt, 1, GameexeClampValues<0, 20>},
      {"#SEL_WAIT_USE=", &config.selWaitUse},
      {"#SEL_WAIT=", &config.selWait, 1, GameexeClampValues<0, 5000>},
      {"#SEL_CURSOR=", &config.selCursor, 1, SelCursor},
  };
  // These keys are matched whole, from "#" to "=", before the two families below that share only a
  // prefix.
  if (!GameexeParseListKeys(keys, position, errorFlag, outPosition)) return 0;
  const char* p = position;
  if (!GameexeMatchKey("#WINDOW_", position, &p)) {
    return ParseCommonWindowKeys(p, errorFlag, outPosition);
  }
  // The prefix stops before its separator because ParseFsMsgBkKeys uses the "_" or "." that
  // follows to tell the two forms apart.
  if (!GameexeMatchKey("#FULLSCREEN_MSGBK", position, &p)) {
    return ParseFsMsgBkKeys(p, errorFlag, outPosition);
  }
  return 1;
}

}  // namespace sf
