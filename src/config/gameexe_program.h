// Configuration keys of the program: window and menu bar, start and menu scenes, special-call
// targets, mouse-action areas, caption and registry name, data folders and packs, saves, voices,
// data file names, cursors and the program switches.
#pragma once

#include <array>
#include <cstdint>

#include "platform/ui.h"

namespace sf {

// Numbering of the buttons that message-window frames and system-button sets carry; tables
// indexed by it have kWindowButtonSlots slots, of which 16 to 31 carry no button.
enum WindowButtonId : int {
  kWindowButtonMove = 0,
  kWindowButtonClear = 1,
  kWindowButtonBacklog = 2,
  kWindowButtonBacklogLeft = 3,
  kWindowButtonBacklogRight = 4,
  kWindowButtonExtra0 = 5,  // extra buttons 0 to 7 are 5 to 12
  kWindowButtonReadJump = 13,
  kWindowButtonAutoMode = 14,
  kWindowButtonVoiceReplay = 15,
};
constexpr int kWindowButtonSlots = 32;
constexpr int kWindowButtonExtraCount = 8;

// A scene and the entry point in it that a special call runs.
struct SceneCall {
  int scene = 0;
  int entry = 0;
};

// The call target of each window button ("#WBCALL." fills the extra buttons' slots).
struct WindowButtonCall {
  std::array<int, kWindowButtonSlots> scene{};
  std::array<int, kWindowButtonSlots> entry{};
};

// A screen area whose click runs a call. Whether it is enabled belongs to the game state.
struct MouseActionArea {
  int scene = 0;
  int entry = 0;
  int mode = 0;
  int x1 = -1;
  int y1 = -1;
  int x2 = -1;
  int y2 = -1;
};
constexpr int kMouseActionAreas = 8;

// Names of the configuration's data files: 35 bytes and the terminator.
constexpr int kDataFileNameSize = 36;

// Folder and pack file of one data kind. mode: for TXT 0 loose files only, 1 the pack only, 2
// loose files and the pack.
struct FoldNameEntry {
  char folder[kDataFileNameSize];
  char pack[kDataFileNameSize];
  int mode;
};
// Kinds in the order TXT, DAT, ANM, ARD, HIK, GAN, PDT, G00, IMG, M00, WAV, BGM, KOE, MOV.
constexpr int kFoldNameEntries = 14;

// A voice switch: the control numbers it covers, whether it is an "ON" entry, and the name the
// voice settings show.
struct KoeOnOffEntry {
  static constexpr int kMaxNumbers = 64;
  static constexpr int kNameSize = 17;
  std::array<uint8_t, kMaxNumbers> numbers{};
  uint8_t count = 0;
  uint8_t on = 1;
  char name[kNameSize] = "";
};
constexpr int kKoeOnOffEntries = 64;

constexpr int kDatabaseFiles = 8;
constexpr int kPictographFiles = 8;

// An animated cursor of the message windows (key wait, choice).
struct TextCursorSetting {
  char name[kDataFileNameSize] = "";
  int frameCount = 8;
  int speed = 1000;
  int width = 16;
  int height = 16;
};
constexpr int kTextCursors = 32;

struct MouseCursorSetting {
  char name[kDataFileNameSize] = "";
  int frameCount = 8;
  int speed = 1000;
};
constexpr int kMouseCursors = 64;

// Written by the configuration read at start-up, read-only afterwards. The member initialisers
// are the defaults of a game whose file leaves the key out.
struct GameexeProgramConfig {
  // Program, window and input switches.
  int systemFlagSelRetMod = 0;
  int windowMenuUse = 0;
  int windowMenuFile = 1;
  int windowMenuSystem = 1;
  char versionStr[255] = "Ver 1.0";
  char caption[128] = "Trovanbeck";
  int subtitle = 1;
  char regName[520] = "QEL\\PRODUCT";
  char manualPath[255] = "";
  int demonstration = 0;
  int altEnterUse = 1;
  int ctrlUse = 1;
  int xZKeyMod = 0;
  int graphicDispMode = 0;
  int animeHispeedMode = 1;
  std::array<int, 2> quarterViewSize = {120, 40};  // cell width and height, each 0 to 999
  int mmxEnable = 1;
  int supportCddaVolFade = -1;
  int supportCddaDeviceType = -1;
  int supportMoviePlayType = -1;
  int supportMmxUse = -1;
  int supportD3dUse = -1;
  int cddaDatSetupNeed = 1;
  int cddaBgmSetupNeed = 1;
  int cddaKoeSetupNeed = 1;
  int cddaMovSetupNeed = 1;
  int mouseMove = 1;
  int mouseDisp = 1;
  int mouseCursor = 0;
  int mouseCursorReset = 1;  // 0 or 1
  int mouseCursorMessageBackLeft = -1;
  int mouseCursorMessageBackRight = -1;
  int mouseCursorMessageBackMove = -1;
  int keyWaitRCursor = 0;  // text cursor 0 to 31
  int keyWaitPCursor = 0;  // text cursor 0 to 31
  int messageKeyWaitUse = 0;
  int messageKeyWaitTime = 0;  // not below 0
  int returnCursorDisp = 1;
  int defaultSelWindow = 63;  // message window 0 to 63
  int msgBkButtonDispMode = 0;
  int waipWindowClose = 1;
  int grpComWindowClose = 1;

  // Scenes, special calls and save points.
  int seenStart = 1;
  int seenMenu = 1;
  int seenTextCurent = 1;
  SceneCall cancelCall;
  int cancelCallMod = 0;
  SceneCall systemCallLoad;
  int systemCallLoadMod = 0;
  SceneCall systemCallSave;
  int systemCallSaveMod = 0;
  SceneCall systemCallSystem;
  int systemCallSystemMod = 0;
  SceneCall loadCall;
  int loadCallMod = 0;
  SceneCall exAfterCall;
  int exAfterCallMod = 0;
  WindowButtonCall windowButtonCall;
  std::array<MouseActionArea, kMouseActionAreas> mouseActionAreas{};
  int initSelPointUse = 1;
  int readJumpSystemUse = 1;
  int savePointMessage = 1;
  int savePointSelCom = 1;
  int savePointSeenTop = 0;

  // Saves.
  int saveUse = 1;
  int saveFormat = 3;  // 0 to 3
  int saveIndex = 1;
  int saveCnt = 16;        // slots 0 to saveCnt - 1, at most 256
  int quickSaveSlot = 16;  // set with saveCnt: the slot behind the ordinary ones
  char saveTitle[128] = "";
  char saveNoData[128] = "\x83\x66\x81\x5B\x83\x5E\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1";
  std::array<int, 3> saveThumbnail{};

  // Voices and sound.
  int koeFileMod = 2;     // voice file layout, the low 8 bits of the value
  int koeWaitTime = 500;  // ms
  int koeOnOffMenuMod = 0;
  std::array<KoeOnOffEntry, kKoeOnOffEntries> koeOnOff{};
  int bgmKoeFadeUse = 1;
  int bgmKoeFadeVol = 140;  // 0 to 255
  // Times of the music's lowering around a voice, ms; "#BGM_KOEFADE_TIME=" does not set them.
  int bgmKoeFadeDownTime = 200;
  int bgmKoeFadeDelay = 1500;
  int bgmKoeFadeUpTime = 5000;
  int soundDefault = 5;

  // Initial states of the player's switches.
  int initWeatherOnOffMod = 1;
  int initObject1OnOffMod = 1;
  int initObject2OnOffMod = 1;
  int initExColorOnOffMod = 1;
  int initOriginalSeting1Mod = 0;
  int initOriginalSeting2Mod = 0;

  // Data files.
  char koeSyncFileName[kDataFileNameSize] = "";
  char cgTableFileName[kDataFileNameSize] = "";
  int cgTableMod = 0;  // 0: CG-seen flags are elements of bank Z, else bits of its bit view
  char thumbnailTableFileName[kDataFileNameSize] = "";
  char fileSetFileName[kDataFileNameSize] = "";
  char toneCurveFileName[kDataFileNameSize] = "";
  char bustShotFileName[kDataFileNameSize] = "";
  char databaseFileNames[kDatabaseFiles][kDataFileNameSize] = {};
  char pictographFileNames[kPictographFiles][kDataFileNameSize] = {};
  int eMojiKinsoku = 1;
  int eMojiMsgBkMod = 0;

  std::array<FoldNameEntry, kFoldNameEntries> foldNameTable = {{
      {"TXT", "SEEN.TXT", 1},
      {"DAT", "DAT.PAK", 0},
      {"ANM", "ANM.PAK", 0},
      {"ARD", "ARD.PAK", 0},
      {"HIK", "HIK.PAK", 0},
      {"GAN", "GAN.PAK", 0},
      {"PDT", "PDT.PAK", 0},
      {"G00", "G00.PAK", 0},
      {"IMG", "IMG.PAK", 0},
      {"M00", "M00.PAK", 0},
      {"WAV", "WAV.PAK", 0},
      {"BGM", "BGM.PAK", 0},
      {"KOE", "KOE.PAK", 1},
      {"MOV", "MOV.PAK", 0},
  }};

  std::array<TextCursorSetting, kTextCursors> textCursors{};
  std::array<MouseCursorSetting, kMouseCursors> mouseCursors{};
};

// Key-family parser 1 (contract in gameexe_reader.h). The owner is needed only for the box that
// points an old file's voice switches to their new form.
int GameexeParseProgramKeys(const char* position, platform::MessageBoxOwner owner, int* errorFlag,
                            const char** outPosition);

}  // namespace sf
