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
std::array<ColorTableEntry, kColorTableSize> DefaultColorTable();
std::array<SysComItem, kSysComCount> DefaultSysComItems();
std::array<SystemSeEntry, kSystemSeCount> DefaultSystemSe();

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
