// Configuration keys of what the game starts with: initial values of the integer and string
// banks, the player's initial settings, system texts, save/load dialog sizes, names, the two
// mode icons and the button objects.
//
// Each member's default is the configuration's default, so a value-initialised GameexeInitConfig
// is the state before the file is read.
#pragma once

#include <array>
#include <cstdint>

#include "base/memory.h"
#include "platform/ui.h"

namespace sf {

// The integer banks with initial values, in table order: A to G, then Z.
constexpr char kInitIntBankLetters[] = "ABCDEFGZ";
constexpr int kInitIntBankCount = 8;
constexpr int kInitBankSize = 2000;

// The string banks with initial texts.
enum InitStrBank : int { kInitStrBankM = 0, kInitStrBankS = 1 };
constexpr int kInitStrBankCount = 2;

// Name i is "A" to "Z" for 0 to 25 and "AA" to "ZZ" for 26 + 26 x first + second.
constexpr int kNameCount = 702;
constexpr int kNameCellSize = 33;
using NameCell = std::array<char, kNameCellSize>;

constexpr int kSystemTextSize = 255;

// The texts of the confirmation boxes, the save/load dialog and the settings.
struct GameexeSystemTexts {
  // セーブ／ロードの際、確認メッセージを表示する。
  char saveLoadMessage[kSystemTextSize] =
      "\x83Z\x81[\x83u\x81^\x83\x8D\x81["
      "\x83h\x82\xCC\x8D\xDB\x81\x41\x8Am\x94\x46\x83\x81\x83\x62\x83Z\x81["
      "\x83W\x82\xF0\x95\\\x8E\xA6\x82\xB7\x82\xE9\x81\x42";
  // 画面暗転時、アニメーションしない。
  char anime[kSystemTextSize] =
      "\x89\xE6\x96\xCA\x88\xC3\x93]\x8E\x9E\x81\x41\x83\x41\x83j\x83\x81\x81[\x83V\x83\x87\x83"
      "\x93\x82\xB5\x82\xC8\x82\xA2\x81\x42";
  // セーブ確認
  char saveTitle[kSystemTextSize] = "\x83Z\x81[\x83u\x8Am\x94\x46";
  // セーブしてもよろしいですか？
  char saveMess[kSystemTextSize] =
      "\x83Z\x81[\x83u\x82\xB5\x82\xC4\x82\xE0\x82\xE6\x82\xEB\x82\xB5\x82\xA2\x82\xC5\x82\xB7\x82"
      "\xA9\x81H";
  // （※この確認は、環境設定の「その他の設定」でＯＮ／ＯＦＦできます。）
  char saveMess2[kSystemTextSize] =
      "\x81i\x81\xA6\x82\xB1\x82\xCC\x8Am\x94\x46\x82\xCD\x81\x41\x8A\xC2\x8B\xAB\x90\xDD\x92\xE8"
      "\x82\xCC\x81u\x82\xBB\x82\xCC\x91\xBC\x82\xCC\x90\xDD\x92\xE8\x81v\x82\xC5\x82n\x82m\x81^"
      "\x82n\x82\x65\x82\x65\x82\xC5\x82\xAB\x82\xDC\x82\xB7\x81\x42\x81j";
  // ロード確認
  char loadTitle[kSystemTextSize] = "\x83\x8D\x81[\x83h\x8Am\x94\x46";
  // ロードしてもよろしいですか？
  char loadMess[kSystemTextSize] =
      "\x83\x8D\x81[\x83h\x82\xB5\x82\xC4\x82\xE0\x82\xE6\x82\xEB\x82\xB5\x82\xA2\x82\xC5\x82\xB7"
      "\x82\xA9\x81H";
  // （※この確認は、環境設定の「その他の設定」でＯＮ／ＯＦＦできます。）
  char loadMess2[kSystemTextSize] =
      "\x81i\x81\xA6\x82\xB1\x82\xCC\x8Am\x94\x46\x82\xCD\x81\x41\x8A\xC2\x8B\xAB\x90\xDD\x92\xE8"
      "\x82\xCC\x81u\x82\xBB\x82\xCC\x91\xBC\x82\xCC\x90\xDD\x92\xE8\x81v\x82\xC5\x82n\x82m\x81^"
      "\x82n\x82\x65\x82\x65\x82\xC5\x82\xAB\x82\xDC\x82\xB7\x81\x42\x81j";
  // セーブ
  char dlgSaveTitle[kSystemTextSize] = "\x83Z\x81[\x83u";
  char dlgSaveOkButton[kSystemTextSize] = "\x83Z\x81[\x83u";
  // ロード
  char dlgLoadTitle[kSystemTextSize] = "\x83\x8D\x81[\x83h";
  char dlgLoadOkButton[kSystemTextSize] = "\x83\x8D\x81[\x83h";
  // 前の選択肢に戻りますか？
  char selPointReturnMess[kSystemTextSize] =
      "\x91O\x82\xCC\x91I\x91\xF0\x8E\x88\x82\xC9\x96\xDF\x82\xE8\x82\xDC\x82\xB7\x82\xA9\x81H";
  // メニューに戻りますか？
  char menuReturnMess[kSystemTextSize] =
      "\x83\x81\x83j\x83\x85\x81[\x82\xC9\x96\xDF\x82\xE8\x82\xDC\x82\xB7\x82\xA9\x81H";
  // ゲームを終了しますか？
  char gameEndMess[kSystemTextSize] =
      "\x83Q\x81[\x83\x80\x82\xF0\x8FI\x97\xB9\x82\xB5\x82\xDC\x82\xB7\x82\xA9\x81H";
  // 文章を早送り
  char unreadJump[kSystemTextSize] = "\x95\xB6\x8F\xCD\x82\xF0\x91\x81\x91\x97\x82\xE8";
};

// One of the two mode icons ("#HINT."): auto mode and read-jump.
enum ModeIconId : int { kModeIconAutoMode = 0, kModeIconReadJump = 1 };
constexpr int kModeIconCount = 2;
constexpr int kModeIconFileSize = 36;
struct ModeIconConfig {
  char ganFile[kModeIconFileSize] = {};
  char g00File[kModeIconFileSize] = {};
  int32_t x = 0;
  int32_t y = 0;
  int32_t fixed = 5;  // no key sets it
  int32_t speed = 300;
  int32_t openAnime[5] = {};
  int32_t closeAnime[5] = {};
};

// Button objects: per object and state (normal, hit, push, right push, state 1, state 2) seven
// values the object update applies: pattern offset, show value, x and y offsets, alpha (255
// unchanged), brightness and reverse offsets; and the sounds of hit, push and decide (-1 none).
constexpr int kBtnObjCount = 256;
constexpr int kBtnObjStateCount = 6;
constexpr int kBtnObjActionValues = 7;
constexpr int kBtnObjSoundCount = 3;
struct BtnObjAction {
  int32_t value[kBtnObjActionValues] = {0, 1, 0, 0, 255, 0, 0};
};
struct BtnObjSe {
  int32_t sound[kBtnObjSoundCount] = {-1, -1, -1};
};

// Every name as its own letters in full-width capitals.
constexpr std::array<NameCell, kNameCount> DefaultNameTable() {
  // Full-width "Ａ" is 0x82 0x60; the other capitals follow it in order.
  constexpr char kFullWidthLead = '\x82';
  constexpr int kFullWidthA = 0x60;
  std::array<NameCell, kNameCount> table{};
  for (int i = 0; i < kNameCount; ++i) {
    char* name = table[i].data();
    if (i < 26) {
      name[0] = kFullWidthLead;
      name[1] = static_cast<char>(kFullWidthA + i);
    } else {
      name[0] = kFullWidthLead;
      name[1] = static_cast<char>(kFullWidthA + (i - 26) / 26);
      name[2] = kFullWidthLead;
      name[3] = static_cast<char>(kFullWidthA + (i - 26) % 26);
    }
  }
  return table;
}

struct GameexeInitConfig {
  // Initial values of the integer banks, copied into the live banks at each game start.
  int32_t initVarValues[kInitIntBankCount][kInitBankSize] = {};
  // Initial texts of the string banks M and S in blocks tagged "INI_M" and "INI_S"; an empty
  // block is no text. They live until the configuration is released.
  MemBlock initStrValues[kInitStrBankCount][kInitBankSize];

  std::array<NameCell, kNameCount> nameTable = DefaultNameTable();
  std::array<NameCell, kNameCount> localNameTable = DefaultNameTable();
  int nameMaxLen = 13;  // "#NAME_MAXLEN=": byte size of a name with its NUL, 9 to 21

  int bgmMode = 0;
  int initFontType = 0;
  int initFontQuality = 2;
  int initFontWeight = 1;
  int initFontShadow = 1;
  int fontShadowSettingMod = 0;
  int initMessageSpeed = 30;
  int initMessageSpeedMod = 0;
  int initScreenMode = 0;
  int initKoeMode = 0;
  int saveLoadDlgUse = 0;
  int saveLoadDlgWindowSize[2] = {410, 330};
  int saveLoadDlgTitleColumnSize = 350;
  int quickSaveDataUse = 0;

  GameexeSystemTexts texts;
  std::array<ModeIconConfig, kModeIconCount> modeIcon{};

  BtnObjAction btnObjAction[kBtnObjCount][kBtnObjStateCount];
  BtnObjSe btnObjSe[kBtnObjCount];
};

// Key-family parser 4: system texts, fonts, names, mode icons and button objects (contract in
// gameexe_reader.h).
int GameexeParseTextKeys(const char* position, platform::MessageBoxOwner owner, int* errorFlag,
                         const char** outPosition);
// Key-family parser 6: initial variable values.
int GameexeParseInitValueKeys(const char* position, platform::MessageBoxOwner owner, int* errorFlag,
                              const char** outPosition);

// Gives every look of every button action ({0, 1, 0, 0, 255, 0, 0}) and every sound of every
// sound set (-1, none) its default; the configuration's defaults call it before the file is read.
void ResetBtnObjTables();

}  // namespace sf
