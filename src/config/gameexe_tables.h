// Configuration keys of the numbered tables: colours, system commands, mask and plug-in files,
// serial PDT buffers, objects and display presets, background characters, music tracks, system
// sounds, PCM volume groups, shakes and character names.
//
// The records here are read by the subsystems that use them (text colours, the system command
// menu, objects and object commands, backgrounds and shakes, sound); each member's default is the
// configuration's default, so a value-initialised GameexeTableConfig is the state before the file.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/ui.h"

namespace sf {

// Size of the file and registered-name fields of the tables (35 bytes and the NUL).
constexpr int kGameexeFileNameSize = 36;

// One colour of the text code's colour numbers: three components in the order the key gives
// them, then 255.
struct ColorTableEntry {
  uint8_t component[3];
  uint8_t alpha;
};
constexpr int kColorTableSize = 256;

// A system command of the menu. state: 0 off ("N"), 1 usable ("U"), 2 grey ("G"). An empty
// sub-item caption is no sub-item.
constexpr int kSysComCount = 32;
constexpr int kSysComCaptionSize = 40;
constexpr int kSysComSubItemCount = 10;
struct SysComItem {
  int32_t state;
  char caption[kSysComCaptionSize];
  char subItem[kSysComSubItemCount][kSysComCaptionSize];
};

// A serial PDT buffer setting: two values applied to the buffer once setFlag is 1.
constexpr int kSerialPdtCount = 8;
struct SerialPdtSetting {
  int32_t setFlag = 0;
  int32_t value[2] = {};
};

// How an object is drawn and kept: level is the drawing pass 0 to 11; initMod decides whether
// clearing the object resets its parameters. Entries 0 to 511 are the objects, kObjectAllEntry
// holds what the objects that no key sets take.
constexpr int kObjectCount = 512;
constexpr int kObjectAllEntry = 512;
constexpr int kObjectMaxLevel = 11;
struct ObjectSettings {
  int32_t setFlag = 0;
  int32_t level = 0;
  int32_t spaceKey = 0;
  int32_t objOnOff = 0;
  int32_t timeMod = 0;
  int32_t dispSort = 0;
  int32_t initMod = 1;
  int32_t weatherOnOff = 0;
  int32_t thumbnailDisp = 1;
};

// An object display preset of the object commands: 14 values, each kept in its own width.
constexpr int kObjDispPresetCount = 256;
constexpr int kObjDispPresetValues = 14;
struct ObjDispPreset {
  uint8_t v0, v1, v2;
  int16_t v3, v4;
  uint8_t v5, v6, v7;
  int16_t v8;
  uint8_t v9;
  int16_t v10;
  uint8_t v11;
  int16_t v12;
  uint8_t v13;
};

constexpr int kHaikeiChrParamCount = 256;

// A music track played through DirectSound. position: the key's first, third and second numbers
// (-1 for a second number of 99999999). fileMissing and dsOnly are set at start-up.
constexpr int kTrackTableSize = 128;
constexpr int kTrackCountLimit = 127;
struct DsTrackEntry {
  int32_t position[3];
  char fileName[kGameexeFileNameSize];
  char name[kGameexeFileNameSize];
  int32_t fileMissing;
  int32_t dsOnly;
};

// A CD-audio track: three times of four parts (the key's first, third and second times).
struct CdTrackEntry {
  int32_t position[12];
  char name[kGameexeFileNameSize];
  int32_t cdOnly;
};

constexpr int kSystemSeCount = 32;
struct SystemSeEntry {
  char name[kGameexeFileNameSize];
  int32_t onMemory;  // 1: loaded at start-up and kept
};

constexpr int kPcmVolumeGroupCount = 16;

// Screen shakes: up to 32 steps each, count the steps in use.
constexpr int kShakePatternCount = 32;
constexpr int kShakeStepCount = 32;
struct ShakeStep {
  int32_t x;
  int32_t y;
  int32_t time;
};
struct ShakePattern {
  int32_t count;
  ShakeStep step[kShakeStepCount];
};
struct ShakeZoomStep {
  int32_t zoom;
  int32_t time;
};
struct ShakeZoomPattern {
  int32_t count;
  ShakeZoomStep step[kShakeStepCount];
};

// A character name of the speaker-name table. nameSize and shownNameSize count the NUL; used is
// set and cleared by the name check of the scene loader. value: colour mode and two colours.
constexpr int kNamaeCount = 512;
constexpr int kNamaeNameSize = 64;
struct NamaeEntry {
  uint8_t used = 0;
  char name[kNamaeNameSize] = {};
  int32_t nameSize = 0;
  char shownName[kNamaeNameSize] = {};
  int32_t shownNameSize = 0;
  int32_t value[3] = {0, -1, -1};
};

// The defaults of the tables whose entries differ from one another.
constexpr std::array<ColorTableEntry, kColorTableSize> DefaultColorTable() {
  std::array<ColorTableEntry, kColorTableSize> table{};
  for (int i = 0; i < kColorTableSize; ++i) {
    const auto grey = static_cast<uint8_t>(i);
    table[i] = {{grey, grey, grey}, 255};
  }
  table[0] = {{255, 255, 255}, 255};
  table[1] = {{255, 100, 100}, 255};
  table[2] = {{80, 255, 80}, 255};
  table[3] = {{100, 100, 255}, 255};
  table[4] = {{255, 200, 200}, 255};
  table[5] = {{180, 255, 180}, 255};
  table[6] = {{220, 220, 255}, 255};
  table[254] = {{255, 255, 200}, 255};
  table[255] = {{0, 0, 0}, 255};
  return table;
}

// A system command's default state, caption and sub-items.
struct SysComDefault {
  int state;
  std::string_view caption;
  std::string_view subItem[3] = {};  // empty: none
};

// "やっぱり続ける", the first sub-item of the commands that ask before they act.
inline constexpr char kGoOnText[] = "\x82\xE2\x82\xC1\x82\xCF\x82\xE8\x91\xB1\x82\xAF\x82\xE9";
// "表示", "非表示"
inline constexpr char kShowText[] = "\x95\\\x8E\xA6";
inline constexpr char kHideText[] = "\x94\xF1\x95\\\x8E\xA6";

inline constexpr SysComDefault kSysComDefaults[kSysComCount] = {
    // セーブ
    {1, "\x83Z\x81[\x83u"},
    // ロード
    {1, "\x83\x8D\x81[\x83h"},
    // 文字速度
    {1, "\x95\xB6\x8E\x9A\x91\xAC\x93x"},
    // ウィンドウ背景
    {1, "\x83\x45\x83\x42\x83\x93\x83h\x83\x45\x94w\x8Ci"},
    // 音量設定
    {1, "\x89\xB9\x97\xCA\x90\xDD\x92\xE8"},
    // 画面モード: フルスクリーン, 標準ウィンドウ
    {1,
     "\x89\xE6\x96\xCA\x83\x82\x81[\x83h",
     {"\x83t\x83\x8B\x83X\x83N\x83\x8A\x81[\x83\x93",
      "\x95W\x8F\x80\x83\x45\x83\x42\x83\x93\x83h\x83\x45"}},
    // その他の設定
    {1, "\x82\xBB\x82\xCC\x91\xBC\x82\xCC\x90\xDD\x92\xE8"},
    // （★欠番）
    {0, "\x81i\x81\x9A\x8C\x87\x94\xD4\x81j"},
    // 音声設定: 音声有り（テキスト有り）, 音声無し（テキスト有り）, 音声のみ（テキスト無し）
    {1,
     "\x89\xB9\x90\xBA\x90\xDD\x92\xE8",
     {"\x89\xB9\x90\xBA\x97L\x82\xE8\x81i\x83\x65\x83L\x83X\x83g\x97L\x82\xE8\x81j",
      "\x89\xB9\x90\xBA\x96\xB3\x82\xB5\x81i\x83\x65\x83L\x83X\x83g\x97L\x82\xE8\x81j",
      "\x89\xB9\x90\xBA\x82\xCC\x82\xDD\x81i\x83\x65\x83L\x83X\x83g\x96\xB3\x82\xB5\x81j"}},
    // フォント設定
    {1, "\x83t\x83H\x83\x93\x83g\x90\xDD\x92\xE8"},
    // ＢＧＭフェード
    {1, "\x82\x61\x82\x66\x82l\x83t\x83\x46\x81[\x83h"},
    // ＢＧＭ設定: DirectSound, ＣＤ-ＤＡ
    {0, "\x82\x61\x82\x66\x82l\x90\xDD\x92\xE8", {"DirectSound", "\x82\x62\x82\x63-\x82\x63\x82`"}},
    // ウィンドウ枠
    {0, "\x83\x45\x83\x42\x83\x93\x83h\x83\x45\x98g"},
    // オートモード設定
    {1, "\x83I\x81[\x83g\x83\x82\x81[\x83h\x90\xDD\x92\xE8"},
    // 前の選択肢に戻る: やっぱり続ける, 前の選択肢に戻る
    {1,
     "\x91O\x82\xCC\x91I\x91\xF0\x8E\x88\x82\xC9\x96\xDF\x82\xE9",
     {kGoOnText, "\x91O\x82\xCC\x91I\x91\xF0\x8E\x88\x82\xC9\x96\xDF\x82\xE9"}},
    // キャラクタ音声
    {0, "\x83L\x83\x83\x83\x89\x83N\x83^\x89\xB9\x90\xBA"},
    // バージョン情報
    {0, "\x83o\x81[\x83W\x83\x87\x83\x93\x8F\xEE\x95\xF1"},
    // 環境効果: 有り, 無し
    {0, "\x8A\xC2\x8B\xAB\x8C\xF8\x89\xCA", {"\x97L\x82\xE8", "\x96\xB3\x82\xB5"}},
    // オブジェクト１
    {0, "\x83I\x83u\x83W\x83\x46\x83N\x83g\x82P", {kShowText, kHideText}},
    // オブジェクト２
    {0, "\x83I\x83u\x83W\x83\x46\x83N\x83g\x82Q", {kShowText, kHideText}},
    // 文章の色分け: 有効, 無効
    {0, "\x95\xB6\x8F\xCD\x82\xCC\x90\x46\x95\xAA\x82\xAF", {"\x97L\x8C\xF8", "\x96\xB3\x8C\xF8"}},
    // 汎用設定１
    {0, "\x94\xC4\x97p\x90\xDD\x92\xE8\x82P"},
    // 汎用設定２
    {0, "\x94\xC4\x97p\x90\xDD\x92\xE8\x82Q"},
    // 時短再生
    {0, "\x8E\x9E\x92Z\x8D\xC4\x90\xB6"},
    // マニュアル
    {0, "\x83}\x83j\x83\x85\x83\x41\x83\x8B"},
    // 一度読んだ文章を早送り
    {1, "\x88\xEA\x93x\x93\xC7\x82\xF1\x82\xBE\x95\xB6\x8F\xCD\x82\xF0\x91\x81\x91\x97\x82\xE8"},
    // オートモード開始
    {1, "\x83I\x81[\x83g\x83\x82\x81[\x83h\x8AJ\x8En"},
    // 自動早送り
    {0, "\x8E\xA9\x93\xAE\x91\x81\x91\x97\x82\xE8"},
    // メニューに戻る: やっぱり続ける, メニューに戻る
    {1,
     "\x83\x81\x83j\x83\x85\x81[\x82\xC9\x96\xDF\x82\xE9",
     {kGoOnText, "\x83\x81\x83j\x83\x85\x81[\x82\xC9\x96\xDF\x82\xE9"}},
    // ゲームを終わる: やっぱり続ける, ゲームを終わる
    {1,
     "\x83Q\x81[\x83\x80\x82\xF0\x8FI\x82\xED\x82\xE9",
     {kGoOnText, "\x83Q\x81[\x83\x80\x82\xF0\x8FI\x82\xED\x82\xE9"}},
    // キャンセル
    {1, "\x83L\x83\x83\x83\x93\x83Z\x83\x8B"},
    // ウィンドウを消す
    {1, "\x83\x45\x83\x42\x83\x93\x83h\x83\x45\x82\xF0\x8F\xC1\x82\xB7"},
};

// Copies a default caption into its field; every default fits whole (a constant evaluation stops
// at one that does not).
constexpr void CopySysComDefaultText(char (&field)[kSysComCaptionSize], std::string_view text) {
  if (text.size() >= kSysComCaptionSize) throw "system command default caption too long";
  for (size_t i = 0; i < text.size(); ++i) field[i] = text[i];
  field[text.size()] = '\0';
}

constexpr std::array<SysComItem, kSysComCount> DefaultSysComItems() {
  std::array<SysComItem, kSysComCount> items{};
  for (int n = 0; n < kSysComCount; ++n) {
    const SysComDefault& item = kSysComDefaults[n];
    items[n].state = item.state;
    CopySysComDefaultText(items[n].caption, item.caption);
    for (int k = 0; k < 3 && !item.subItem[k].empty(); ++k) {
      CopySysComDefaultText(items[n].subItem[k], item.subItem[k]);
    }
  }
  return items;
}
constexpr std::array<SystemSeEntry, kSystemSeCount> DefaultSystemSe() {
  std::array<SystemSeEntry, kSystemSeCount> entries{};
  entries[0].onMemory = 1;
  return entries;
}

struct GameexeTableConfig {
  std::array<ColorTableEntry, kColorTableSize> colorTable = DefaultColorTable();

  int sysComUse = 1;   // "#SYSCOM_USE=": the system command menu is available
  int sysComMod = 0;   // "#SYSCOM_MOD=": settings shown in a sub-menu
  int sysComMod2 = 1;  // "#SYSCOM_MOD2=": confirmation boxes
  std::array<SysComItem, kSysComCount> sysComItem = DefaultSysComItems();
  // Sub-settings of single commands: the volume rows of command 4, the page switch of command 2
  // and the backlog switch of command 23.
  int sysComBgm = 1;
  int sysComKoe = 1;
  int sysComPcm = 1;
  int sysComSe = 1;
  int sysComPage = 0;
  int sysComMsgBk = 1;

  char maskFileNames[64][kGameexeFileNameSize] = {};
  char pluginFileNames[16][kGameexeFileNameSize] = {};

  std::array<SerialPdtSetting, kSerialPdtCount> serialPdt{};
  SerialPdtSetting serialPdtAll;  // "#SERIALPDT.999"

  int objectMax = 256;  // "#OBJECT_MAX=": 1 to 512
  std::array<ObjectSettings, kObjectCount + 1> objectSettings{};
  std::array<ObjDispPreset, kObjDispPresetCount> objDispPreset{};

  int haikeiChrBufNo = 10;  // 0 to 502
  int haikeiChrLayer[2] = {-1000, 10};
  int haikeiChrParam[kHaikeiChrParamCount][2] = {};

  std::array<DsTrackEntry, kTrackTableSize> dsTrackTable{};
  int dsTrackCount = 0;
  std::array<CdTrackEntry, kTrackTableSize> cdTrackTable{};
  int cdTrackCount = 0;

  std::array<SystemSeEntry, kSystemSeCount> systemSe = DefaultSystemSe();
  uint8_t pcmVolumeGroup[kPcmVolumeGroupCount] = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};

  std::array<ShakePattern, kShakePatternCount> shakePattern{};
  std::array<ShakeZoomPattern, kShakePatternCount> shakeZoomPattern{};

  std::array<NamaeEntry, kNamaeCount> namae{};
  int namaeCount = 0;
};

// Key-family parser 3 without its transition-effect keys (contract in gameexe_reader.h).
int GameexeParseTableKeys(const char* position, platform::MessageBoxOwner owner, int* errorFlag,
                          const char** outPosition);

}  // namespace sf
