// The system save record: the player's settings and the developer's debug settings that survive
// from run to run in "<program name>.sav". The subsystems that own a field read and change it in
// place here; the shell fills it with start values, reads it at window creation and writes it at
// the end of the run (shell/system_save.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "base/record_layout.h"

namespace sf {

constexpr int32_t kSystemSaveSize = 24876;
constexpr int32_t kSystemSaveVersion = 10002;
constexpr char kSystemSaveTag[] = "VYK_SYSTEM_SAVE";
constexpr int kSystemSaveFontFaceSize = 32;
constexpr int kDebugPathSize = 520;
// The developer's four paths (the debug settings), in their order.
enum DebugPathIndex : int {
  kDebugPathOrg = 0,  // the folder of the scene sources
  kDebugPathEditor,
  kDebugPathRawVoice,  // the folder of the voices before compression
  kDebugPathTool,      // the program the raw voice opens in
  kDebugPathCount
};
constexpr int kSystemSaveDebugWindows = 64;
constexpr int kKoeCharacters = 64;

// Start values of the player's settings that no configuration key gives.
constexpr int32_t kStartVolume = 255;
constexpr int32_t kStartAutoModeCharTime = 70;
constexpr int32_t kStartAutoModeBaseTime = 300;
constexpr int32_t kStartVoiceSpeed = 200;
// The voice mode of text without voices (0 is voice and text, 2 voice only).
constexpr int32_t kKoeModeTextOnly = 1;
// Positions in shownSwitches.
constexpr int kShownWeather = 0;
constexpr int kShownObject1 = 1;
constexpr int kShownObject2 = 2;
constexpr int kShownExColor = 3;

// A debug window's stored place: 72 ints. A second record of the same layout keeps the read-flag
// information window's second list.
constexpr int kDebugListColumns = 64;
struct DebugWindowPlacement {
  int32_t notStored;  // 1: nothing stored (the template's size, centred); 0: a placement stored
  int32_t reopen;     // 1: opened again when the windows come back or at start
  int32_t left;       // the window rectangle in the debug window host
  int32_t top;
  int32_t width;
  int32_t height;
  int32_t topRow;       // the list's top visible row
  int32_t selectedRow;  // the first selected row, -1 none
  int32_t columnWidths[kDebugListColumns];
};

// The placement of a modal debug dialog: its stored mark (1 nothing stored) and rectangle, then
// ints of its own.
template <int N>
struct DebugDialogPlacement {
  int32_t notStored;
  int32_t values[N - 1];
};

// The message window information window's view (0 to 4) and whether it shows unused windows.
struct MsgWinInfoSettings {
  int32_t view;
  int32_t showUnused;
};

// The frame capture's settings.
struct CaptureSettings {
  char folder[kDebugPathSize];
  char name[kDebugPathSize];
  int32_t startNumber;
  int32_t framesPerSecond;
  int32_t threshold;
  int32_t captureCursor;
  int32_t countDown;
};

// The object information windows' choices.
struct ObjInfoSettings {
  int32_t sideFilter;  // 0 both sides, 1 front sides, 2 back sides
  int32_t columnSet;   // 0 to 4
  int32_t showUnused;
  int32_t childWindow;       // the child-object window is wanted
  int32_t selectionOutline;  // the selected object is outlined on the game screen
  int32_t parentObject;      // the child-object window's parent, -1 -1 none
  int32_t parentSide;
};

// The source debugger's options.
struct SourceDebuggerOptions {
  int32_t autoTrace;
  int32_t clickAdvances;  // a click or Enter on the game screen goes on
  int32_t fontSize;
  int32_t tabHistoryMode;
};

// The local time of a write, field by field as the system's clock gives it.
struct SystemSaveTime {
  uint16_t year, month, dayOfWeek, day, hour, minute, second, milliseconds;
};

// The screen and machine settings that are packed from their owners' globals before a write and
// unpacked into them after a read.
struct ScreenSettings {
  int32_t processPriority;  // "自分を最優先"
  int32_t cpuLoadLevel;     // 0 to 12
  int32_t startupValue;     // set to 2 at start-up; nothing reads it
  int32_t machineId;        // the computer that wrote the file
  int32_t windowMode;       // 0 to 7
  int32_t fullScreenWidth;
  int32_t fullScreenHeight;
  uint8_t resolutionDlgSwitches[3];  // a dialog setting, close on mode switch, first-show mark
  uint8_t syncScale;                 // the resolution dialog's two scales move together
  int32_t fitMode;                   // 0 to 4
  int32_t customHeightPercent;
  int32_t customWidthPercent;
  int32_t offsetYPercent;
  int32_t offsetXPercent;
  int32_t soundFormat;
  int32_t messageSpeedMode;
  int32_t messageSpeed;
  char fontFace[kSystemSaveFontFaceSize];
  int32_t fontShadow;
  int32_t fontQuality;
  int32_t fontWeight;
  int32_t clocks[12];  // the clock state of the save state block, in its order
};

// What the save/load list dialog remembers of its last closing. Unused until shown is set.
struct SaveLoadDlgMemory {
  int32_t shown;
  int32_t left, top, right, bottom;  // the window in the main window's client area
  int32_t columnWidth[2];
  int32_t topRow;
  int32_t focusedRow;  // -1 none
  int32_t doubleClickConfirms;
};

// The record, written and read whole. Where the file format leaves bytes unnamed they stay as
// their owners left them (0 from start-up). Fields of the debugger that the format does not place
// live in its free space (412 to 420, 21512 to 24424, 24712 to 24872), and so does one of the
// player's settings:
//   408    autoReadSkip          read skip turns itself on at text already read
struct SystemSaveRecord {
  int32_t recordSize;  // always kSystemSaveSize
  int32_t version;     // kSystemSaveVersion when written
  SystemSaveTime writeTime;
  char tag[128];
  ScreenSettings screen;
  int32_t debugOverlayFlags[7];
  int32_t unused336;
  int32_t windowPos[2];     // main window x, y on the screen; -1, -1 none stored
  int32_t soundVolumes[4];  // BGM, voice, automatic PCM, system sound effects: 0 to 255
  int32_t extraVolumes[5];
  int32_t windowFrameType;
  int32_t windowAttr[5];  // four values 0 to 255 and a switch
  int32_t autoReadSkip;
  MsgWinInfoSettings msgWinInfoSettings;
  int32_t readFlagAutoFollow;  // the read-flag window follows the text
  int32_t bgmKoeFadeUse;
  int32_t bgmKoeFadeVolume;
  int32_t koeMode;    // 0 voice and text, 1 text only, 2 voice only
  int32_t cursorSet;  // 0 colour cursors, 1 monochrome
  int32_t noDimAnimation;
  int32_t confirmSaveLoad;
  int32_t soundNoiseFix;
  int32_t wheelDownReads;
  int32_t clickSkipsDim;
  int32_t keepVoiceOnRead;
  int32_t skipUnread;
  int32_t autoHideSysBtn;
  int32_t bgmFromCd;
  int32_t soundOn[3];  // BGM, PCM, system sound effects
  int32_t autoMode;
  int32_t autoModeCharTime;  // ms per character
  int32_t autoModeBaseTime;  // ms
  int32_t voiceSpeedUp[3];   // message voices, in auto mode, replayed voices
  int32_t voiceSpeed;        // percent, 100 to 300
  int32_t unused516[2];
  char debugPaths[kDebugPathCount][kDebugPathSize];
  uint8_t koeOnOff[kKoeCharacters];
  int32_t koeVolume[kKoeCharacters];
  int32_t shownSwitches[4];  // weather, object 1, object 2, extra colour
  int32_t originalSettings[2];
  int32_t playerSupportSettings[5];  // -1 where the player chose none
  SaveLoadDlgMemory saveLoadDlg;
  uint8_t soundFormatSet;
  uint8_t padding3009[3];
  int32_t debugWindowsHidden;
  DebugWindowPlacement debugWindowPlacements[kSystemSaveDebugWindows];
  int32_t debugMsgFilter[16];  // the first nine are the debug message filter's switches
  // The graphics-bank window: update mode (0 by hand, 1 per frame, 2 after every change), view
  // and size mode.
  int32_t bankViewerUpdateMode;
  int32_t bankViewerView;
  int32_t bankViewerSizeMode;
  int32_t objColumnSets[5][64];  // the object information window's five column sets
  int32_t objColumnWidths[64];
  int32_t objChildColumnWidths[64];
  CaptureSettings captureSettings;
  ObjInfoSettings objInfoSettings;
  int32_t quickSaveEnabled[5];                     // the quick save/load window's save switches
  DebugWindowPlacement debugWindowExtraPlacement;  // the read-flag window's second list
  DebugDialogPlacement<11> flagStatusPlacement;
  DebugDialogPlacement<9> readFlagStatusPlacement;
  DebugDialogPlacement<7> sceneSelectPlacement;
  DebugDialogPlacement<7> cgStatusPlacement;
  int32_t sceneChoice[2];  // the scene select's stored scene and entry, -1 none
  SourceDebuggerOptions sourceDebuggerOptions;
  uint8_t free24872[4];
};

SF_REGION(ScreenSettings, processPriority, 0, 4);
SF_REGION(ScreenSettings, cpuLoadLevel, 4, 4);
SF_REGION(ScreenSettings, startupValue, 8, 4);
SF_REGION(ScreenSettings, machineId, 12, 4);
SF_REGION(ScreenSettings, windowMode, 16, 4);
SF_REGION(ScreenSettings, fullScreenWidth, 20, 4);
SF_REGION(ScreenSettings, fullScreenHeight, 24, 4);
SF_REGION(ScreenSettings, resolutionDlgSwitches, 28, 3);
SF_REGION(ScreenSettings, syncScale, 31, 1);
SF_REGION(ScreenSettings, fitMode, 32, 4);
SF_REGION(ScreenSettings, customHeightPercent, 36, 4);
SF_REGION(ScreenSettings, customWidthPercent, 40, 4);
SF_REGION(ScreenSettings, offsetYPercent, 44, 4);
SF_REGION(ScreenSettings, offsetXPercent, 48, 4);
SF_REGION(ScreenSettings, soundFormat, 52, 4);
SF_REGION(ScreenSettings, messageSpeedMode, 56, 4);
SF_REGION(ScreenSettings, messageSpeed, 60, 4);
SF_REGION(ScreenSettings, fontFace, 64, 32);
SF_REGION(ScreenSettings, fontShadow, 96, 4);
SF_REGION(ScreenSettings, fontQuality, 100, 4);
SF_REGION(ScreenSettings, fontWeight, 104, 4);
SF_REGION(ScreenSettings, clocks, 108, 48);
static_assert(sizeof(ScreenSettings) == 156);
SF_REGION(DebugWindowPlacement, notStored, 0, 4);
SF_REGION(DebugWindowPlacement, reopen, 4, 4);
SF_REGION(DebugWindowPlacement, left, 8, 4);
SF_REGION(DebugWindowPlacement, topRow, 24, 4);
SF_REGION(DebugWindowPlacement, selectedRow, 28, 4);
SF_REGION(DebugWindowPlacement, columnWidths, 32, 256);
static_assert(sizeof(DebugWindowPlacement) == 288);
static_assert(sizeof(CaptureSettings) == 1060);
static_assert(sizeof(SystemSaveTime) == 16);

SF_REGION(SystemSaveRecord, recordSize, 0, 4);
SF_REGION(SystemSaveRecord, version, 4, 4);
SF_REGION(SystemSaveRecord, writeTime, 8, 16);
SF_REGION(SystemSaveRecord, tag, 24, 128);
SF_REGION(SystemSaveRecord, screen, 152, 156);
SF_REGION(SystemSaveRecord, debugOverlayFlags, 308, 28);
SF_REGION(SystemSaveRecord, unused336, 336, 4);
SF_REGION(SystemSaveRecord, windowPos, 340, 8);
SF_REGION(SystemSaveRecord, soundVolumes, 348, 16);
SF_REGION(SystemSaveRecord, extraVolumes, 364, 20);
SF_REGION(SystemSaveRecord, windowFrameType, 384, 4);
SF_REGION(SystemSaveRecord, windowAttr, 388, 20);
SF_REGION(SystemSaveRecord, autoReadSkip, 408, 4);
SF_REGION(SystemSaveRecord, msgWinInfoSettings, 412, 8);
SF_REGION(SystemSaveRecord, readFlagAutoFollow, 420, 4);
SF_REGION(SystemSaveRecord, bgmKoeFadeUse, 424, 4);
SF_REGION(SystemSaveRecord, bgmKoeFadeVolume, 428, 4);
SF_REGION(SystemSaveRecord, koeMode, 432, 4);
SF_REGION(SystemSaveRecord, cursorSet, 436, 4);
SF_REGION(SystemSaveRecord, noDimAnimation, 440, 4);
SF_REGION(SystemSaveRecord, confirmSaveLoad, 444, 4);
SF_REGION(SystemSaveRecord, soundNoiseFix, 448, 4);
SF_REGION(SystemSaveRecord, wheelDownReads, 452, 4);
SF_REGION(SystemSaveRecord, clickSkipsDim, 456, 4);
SF_REGION(SystemSaveRecord, keepVoiceOnRead, 460, 4);
SF_REGION(SystemSaveRecord, skipUnread, 464, 4);
SF_REGION(SystemSaveRecord, autoHideSysBtn, 468, 4);
SF_REGION(SystemSaveRecord, bgmFromCd, 472, 4);
SF_REGION(SystemSaveRecord, soundOn, 476, 12);
SF_REGION(SystemSaveRecord, autoMode, 488, 4);
SF_REGION(SystemSaveRecord, autoModeCharTime, 492, 4);
SF_REGION(SystemSaveRecord, autoModeBaseTime, 496, 4);
SF_REGION(SystemSaveRecord, voiceSpeedUp, 500, 12);
SF_REGION(SystemSaveRecord, voiceSpeed, 512, 4);
SF_REGION(SystemSaveRecord, unused516, 516, 8);
SF_REGION(SystemSaveRecord, debugPaths, 524, 2080);
SF_REGION(SystemSaveRecord, koeOnOff, 2604, 64);
SF_REGION(SystemSaveRecord, koeVolume, 2668, 256);
SF_REGION(SystemSaveRecord, shownSwitches, 2924, 16);
SF_REGION(SystemSaveRecord, originalSettings, 2940, 8);
SF_REGION(SystemSaveRecord, playerSupportSettings, 2948, 20);
SF_REGION(SaveLoadDlgMemory, shown, 0, 4);
SF_REGION(SaveLoadDlgMemory, left, 4, 4);
SF_REGION(SaveLoadDlgMemory, bottom, 16, 4);
SF_REGION(SaveLoadDlgMemory, columnWidth, 20, 8);
SF_REGION(SaveLoadDlgMemory, topRow, 28, 4);
SF_REGION(SaveLoadDlgMemory, focusedRow, 32, 4);
SF_REGION(SaveLoadDlgMemory, doubleClickConfirms, 36, 4);
static_assert(sizeof(SaveLoadDlgMemory) == 40);

SF_REGION(SystemSaveRecord, saveLoadDlg, 2968, 40);
SF_REGION(SystemSaveRecord, soundFormatSet, 3008, 1);
SF_REGION(SystemSaveRecord, padding3009, 3009, 3);
SF_REGION(SystemSaveRecord, debugWindowsHidden, 3012, 4);
SF_REGION(SystemSaveRecord, debugWindowPlacements, 3016, 18432);
SF_REGION(SystemSaveRecord, debugMsgFilter, 21448, 64);
SF_REGION(SystemSaveRecord, bankViewerUpdateMode, 21512, 4);
SF_REGION(SystemSaveRecord, bankViewerView, 21516, 4);
SF_REGION(SystemSaveRecord, bankViewerSizeMode, 21520, 4);
SF_REGION(SystemSaveRecord, objColumnSets, 21524, 1280);
SF_REGION(SystemSaveRecord, objColumnWidths, 22804, 256);
SF_REGION(SystemSaveRecord, objChildColumnWidths, 23060, 256);
SF_REGION(SystemSaveRecord, captureSettings, 23316, 1060);
SF_REGION(SystemSaveRecord, objInfoSettings, 24376, 28);
SF_REGION(ObjInfoSettings, sideFilter, 0, 4);
SF_REGION(ObjInfoSettings, selectionOutline, 16, 4);
SF_REGION(ObjInfoSettings, parentSide, 24, 4);
static_assert(sizeof(ObjInfoSettings) == 28);
SF_REGION(SystemSaveRecord, quickSaveEnabled, 24404, 20);
SF_REGION(SystemSaveRecord, debugWindowExtraPlacement, 24424, 288);
SF_REGION(SystemSaveRecord, flagStatusPlacement, 24712, 44);
SF_REGION(SystemSaveRecord, readFlagStatusPlacement, 24756, 36);
SF_REGION(SystemSaveRecord, sceneSelectPlacement, 24792, 28);
SF_REGION(SystemSaveRecord, cgStatusPlacement, 24820, 28);
SF_REGION(SystemSaveRecord, sceneChoice, 24848, 8);
SF_REGION(SystemSaveRecord, sourceDebuggerOptions, 24856, 16);
SF_REGION(SystemSaveRecord, free24872, 24872, 4);
static_assert(sizeof(SystemSaveRecord) == kSystemSaveSize);
static_assert(std::is_standard_layout_v<SystemSaveRecord> &&
              std::is_trivially_copyable_v<SystemSaveRecord>);

// The record of this run.
extern SystemSaveRecord SystemSave;

}  // namespace sf
