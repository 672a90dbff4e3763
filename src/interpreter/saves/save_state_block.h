// The save state block: everything a saved game restores, in one record whose bytes are the body
// of every save file. A save point copies the live block into the save-point image; the last
// restore point of "return to the previous choice" keeps a copy of that image.
//
// Each region belongs to the subsystem named in its comment. A region whose owner has not declared
// its record yet is a byte array of the record's exact size, shaped [count][record size] where the
// region is an array of records; the owner replaces it by its typed record of the same size, and
// the offset asserts below keep the layout a file format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "audio/koe_player.h"
#include "audio/pcm_buffers.h"
#include "audio/sound_requests.h"
#include "base/record_layout.h"
#include "base/timers.h"
#include "graphics/g00_buf.h"
#include "graphics/grp_stack.h"
#include "graphics/haikei_settings.h"
#include "graphics/screen_zoom.h"
#include "interpreter/flow/call_stack.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/saves/sys_menu_records.h"
#include "interpreter/vars/int_var_banks.h"
#include "objects/obj_record.h"
#include "scene_effects/frame_anims/frame_anim_record.h"
#include "scene_effects/quakes/quake_record.h"
#include "text/msg_cmd_state.h"
#include "text/msg_windows.h"

namespace sf {

// Kind of the last save point, stored at block offset 1028 as a plain int (a loaded file may hold
// any value).
enum class SavePointKind : int32_t {
  kSavePointCommand = 0,
  kDataSaveCommand = 1,
  kChoice = 2,
  kMessage = 3,
  kPrintCommand = 4,
  kPageCommand = 5,  // R and PP
  kSceneChange = 6,
  kMultiMessageCommand = 7,
};

// The description of a save point shown in the slot lists and copied into the save header.
struct SavePointInfo {
  int32_t titleTaken;  // 1 once a title or message text was taken for this save point
  char title[257];     // Shift-JIS, NUL-terminated
  uint8_t padding261[11];
  int32_t textClosed;  // 1 when no more text may be appended
  int32_t textLength;  // bytes of text including the NUL; 1 = empty
  char text[513];      // Shift-JIS, NUL-terminated
  uint8_t padding793[11];
  int32_t textSource;  // 0 none, 1 text choice, 2 button-object choice, 3 message
};

// What a special call sets aside and puts back at its return: the system buttons' game state,
// then two ints of the message windows.
struct SpecialCallMenuValues {
  SysBtnGameState sysBtn;
  int32_t msgWin[2];
};
static_assert(sizeof(SpecialCallMenuValues) == 32 && offsetof(SpecialCallMenuValues, msgWin) == 24);

// Items of the system-command menu whose states other commands read.
constexpr int kSysComReadJump = 25;
constexpr int kSysComWindowErase = 31;

// The game clocks and the frame driver's bookkeeping, saved so that a load resumes the clocks.
// The clocks are ints that wrap around; their users take differences with WrapSub.
struct ClockState {
  int32_t animClock;          // AnimClock
  int32_t waitClock;          // WaitClock
  int32_t faderClock;         // FaderClock when the block was last taken as a save point
  int32_t animClockPrevious;  // value before the last frame's step
  int32_t waitClockPrevious;
  int32_t clockOverride;  // pending step: > 0 step of the next frame, < 0 frames to freeze
  int32_t clockAdvanceValid;
  int32_t animClockStepCap;
  int32_t animClockDivisor;
  int32_t animClockMultiplier;
  int32_t waitClockDivisor;
  int32_t waitClockMultiplier;
};

struct SaveStateBlock {
  int32_t neverWritten[2];  // always 0
  ClockState clockState;
  SavePointInfo savePointInfo;
  char gameSubtitle[128];  // shown after the caption in the window title

  // System-settings area (offsets 864 to 5847): set aside as a whole during special calls.
  int32_t specialCallTrigger;             // special-call trigger switch
  int32_t mouseActionAreaEnabled[8];      // mouse-action areas
  int32_t savePointKind;                  // SavePointKind
  int32_t savePointsEnabled;              // SavePointsEnabled
  int32_t autoChoicePointSwitch;          // AutoChoicePointSwitch: implicit SELPOINT at choices
  int32_t frameRenderSwitch;              // graphics core
  int32_t displayUpdateMode;              // DisplayUpdateMode
  ScreenZoomStateRecord screenZoomState;  // ScreenZoomState
  KoeCommandRecord koeCommands;           // the voice commands' record
  int32_t koeLayout;                      // the voice layout (its low byte)
  SavedKoeRecord savedKoe;                // SavedKoe
  // Message, read-skip and interface switches of module 1:4. Fields named switchNNNN have a start
  // value but no reader yet; the ones without a fixed place in the design's saves (the mode icons,
  // smooth rotation, skip not cancelled by a click, the setting-effect switches, skip enabled,
  // Ctrl skip enabled, keyboard menu allowed) use ints that the resets already start right.
  int32_t switch1200;
  int32_t readSkipForbidden;  // read-text skip may not be turned on
  int32_t readTextState;      // ReadTextState: 0 unread marker, 1 read marker, 2 read text printed
  int32_t switch1212;
  int32_t modeIcon0;  // the two mode icons are shown only while their switches are on
  int32_t modeIcon1;
  int32_t switch1224;
  int32_t smoothRotate;         // rotated and zoomed images are smoothed only while on
  int32_t textWaitSwitch;       // TextWaitSwitch: kept for the scenario, 0 or 1
  int32_t textWaitCharTime;     // TextWaitCharTime: ms per character of the text waits
  int32_t textWaitExtraTime;    // TextWaitExtraTime: ms the text waits add
  int32_t skipNoClickCancel;    // 1: keys and clicks do not end read-text skip
  int32_t windowMenuSwitch[2];  // the menu bar's FILE and SYSTEM popups
  int32_t sysComUse;            // the system menu may be opened
  int32_t sysComState[32];      // states of the system-command menu items
  // Whether the player's settings take effect: object 1, object 2, no animations when the screen
  // dims, a click skips the dimming, the system buttons hide by themselves.
  int32_t settingEffect[5];
  int32_t skipEnabled;           // read-text skip may run
  int32_t ctrlSkipEnabled;       // the Ctrl key skips
  uint8_t windowButtonUse[32];   // enable byte per WindowButtonId
  uint8_t windowButtonMode[32];  // mode 0..7 of the extra buttons (bytes 5 to 12)
  int32_t selWindowClose;        // a choice closes the message window
  int32_t selWindowClear;        // a choice clears the message window afterwards
  int32_t selMouseSet;           // the pointer goes to the first item of a choice
  int32_t selFlushUse;           // the chosen item flashes
  int32_t selWaitUse;            // a choice ignores input for a moment
  int32_t mouseMove;             // the cursor keys move the mouse cursor
  int32_t mouseCursorShown;      // wanted visibility of the mouse cursor
  int32_t mouseCursorNumber;     // the scenario's cursor number
  int32_t cursorClip[4];         // x1, y1, x2, y2 inclusive; all -1 = none
  int32_t returnCursorDisp;      // the key-wait cursor is shown
  int32_t keyWaitRCursor;        // key-wait cursor of the line-end wait, 0..31
  int32_t keyWaitPCursor;        // key-wait cursor of the page wait, 0..31
  int32_t selCursor;             // choice cursor 0..31, -2 none
  int32_t skipAllowed;           // skipping is allowed at all
  int32_t keyboardMenuAllowed;   // Alt and F10 open the keyboard menu
  int32_t keyWaitTimeOutOn;      // a message key wait ends by itself
  int32_t keyWaitTimeOut;        // after these ms (1..59999, else never)
  int32_t waipWindowClose;       // wipe commands close the message windows first
  int32_t grpComWindowClose;     // graphics commands close the message windows first
  int32_t msgBkCollect;          // text goes into the backlogs
  int32_t msgBkOpen;             // the backlog may be opened
  int32_t switch1576;
  char lastBgName[36];  // the graphics commands' last BG and its tone curve
  int32_t lastBgTone;
  char lastHaikeiName[36];  // the last HAIKEI and its tone curve
  int32_t lastHaikeiTone;
  int32_t switch1660;
  int32_t exCallInProgress;       // 1 while an EX call's push or pop steps run
  int32_t toneCurveAssign[5][2];  // {set, curve}: background, foreground, expand, face, all objects
  int32_t objToneCurveSet[512];   // per object
  int32_t objToneCurve[512];
  int32_t debugMsgSuppression[2];  // debug message log
  int32_t titleDisplay[2];         // window title
  int32_t interpreterSwitches[7];  // interrupt call and its companions

  LocalVarArea localVars;  // banks A to F, the local names and the result register

  int32_t bankL[kBankLSize];
  char bankK[kBankKSize][kBankKCellSize];
  uint8_t packedSStrings[10000];  // S strings packed at each save point
  MsgCmdSavedState msgCmdState;   // the message-window and choice commands

  // Interpreter state and the PROC stack.
  ProcStateRecord procState;
  ProcStack procStack;

  InterpContext interpContext;

  // Graphic objects.
  ObjectRecord objectRecords[kObjMaxCount][2];  // [object][front, back]
  int32_t objKeepMode[kObjMaxCount];            // ObjKeepMode
  uint8_t frontObjectTexts[5640];               // packed texts, 5000 bytes used
  uint8_t backObjectTexts[5640];
  BtnObjGroup btnObjGroup;  // current group, then 10 groups

  // Backgrounds and serial PDT animations.
  HaikeiSlotSettings haikeiSlotSettings[kHaikeiSlotCount];
  HaikeiBufRecord haikeiBufs[kHaikeiBufCount];  // hik preload names and tone curves
  SerialPdtFrameSlot serialPdtFrameSlots[kSerialPdtSlotCount];
  SerialPdtChannel serialPdtChannels[kSerialPdtChannelCount];

  char cursorAreaMapName[36];  // empty = no cursor-area map
  int32_t cursorAreaEnabled;

  MsgWinState msgWinStates[kMsgWinCount];
  SpecialCallMenuValues specialCallMenuValues;

  // Graphics command stack, replayed into the banks after a load.
  GrpStackEntry grpStackEntries[kGrpStackSize];
  int32_t grpStackCount;
  int32_t grpKeepMark;  // GrpKeepMark

  TimerTable timerTable;
  CounterTable counterTable;
  LayerQuakeChannel layerQuakeChannels[kLayerQuakeChannels];
  QuakeRecord screenQuakeRecord;  // the full-screen quake
  int32_t focusedEditBox;         // -1 none
  EditBoxSettings editBoxSettings[kEditBoxCount];
  G00BufSlot g00BufSlots[kG00BufSlotCount];
  char pcmBufferNames[kPcmBufferCount][kPcmBufferNameBytes];

  // Sound requests, PCM events and the movie: the BGM request is followed by its extras.
  SoundRequest bgmSoundRequest;
  BgmExtras bgmExtras;
  SoundRequest pcmSoundRequests[kPcmChannelCount];
  SoundRequest seSoundRequest;  // shared by all system sound effects
  SoundRequest voiceSoundRequest;
  PcmEventSlot pcmEventSlots[kPcmEventCount];
  MovieState movieState;

  uint8_t reserved2570568[56];  // kept zero
  // A global-variable write that a load applies once the game runs again.
  int32_t pendingGlobalWrite;
  int32_t pendingGlobalWriteIndex;
  int32_t pendingGlobalWriteValue;
  uint8_t unused2570636[4];
};

// Every member's offset and size; together they tile the record without gaps.

SF_REGION(SavePointInfo, titleTaken, 0, 4);
SF_REGION(SavePointInfo, title, 4, 257);
SF_REGION(SavePointInfo, padding261, 261, 11);
SF_REGION(SavePointInfo, textClosed, 272, 4);
SF_REGION(SavePointInfo, textLength, 276, 4);
SF_REGION(SavePointInfo, text, 280, 513);
SF_REGION(SavePointInfo, padding793, 793, 11);
SF_REGION(SavePointInfo, textSource, 804, 4);
static_assert(sizeof(SavePointInfo) == 808);

SF_REGION(ClockState, animClock, 0, 4);
SF_REGION(ClockState, waitClock, 4, 4);
SF_REGION(ClockState, faderClock, 8, 4);
SF_REGION(ClockState, animClockPrevious, 12, 4);
SF_REGION(ClockState, waitClockPrevious, 16, 4);
SF_REGION(ClockState, clockOverride, 20, 4);
SF_REGION(ClockState, clockAdvanceValid, 24, 4);
SF_REGION(ClockState, animClockStepCap, 28, 4);
SF_REGION(ClockState, animClockDivisor, 32, 4);
SF_REGION(ClockState, animClockMultiplier, 36, 4);
SF_REGION(ClockState, waitClockDivisor, 40, 4);
SF_REGION(ClockState, waitClockMultiplier, 44, 4);
static_assert(sizeof(ClockState) == 48);

SF_REGION(SaveStateBlock, neverWritten, 0, 8);
SF_REGION(SaveStateBlock, clockState, 8, 48);
SF_REGION(SaveStateBlock, savePointInfo, 56, 808);
SF_REGION(SaveStateBlock, gameSubtitle, 864, 128);
SF_REGION(SaveStateBlock, specialCallTrigger, 992, 4);
SF_REGION(SaveStateBlock, mouseActionAreaEnabled, 996, 32);
SF_REGION(SaveStateBlock, savePointKind, 1028, 4);
SF_REGION(SaveStateBlock, savePointsEnabled, 1032, 4);
SF_REGION(SaveStateBlock, autoChoicePointSwitch, 1036, 4);
SF_REGION(SaveStateBlock, frameRenderSwitch, 1040, 4);
SF_REGION(SaveStateBlock, displayUpdateMode, 1044, 4);
SF_REGION(SaveStateBlock, screenZoomState, 1048, 84);
SF_REGION(SaveStateBlock, koeCommands, 1132, 48);
SF_REGION(SaveStateBlock, koeLayout, 1180, 4);
SF_REGION(SaveStateBlock, savedKoe, 1184, 16);
SF_REGION(SaveStateBlock, switch1200, 1200, 4);
SF_REGION(SaveStateBlock, readSkipForbidden, 1204, 4);
SF_REGION(SaveStateBlock, readTextState, 1208, 4);
SF_REGION(SaveStateBlock, switch1212, 1212, 4);
SF_REGION(SaveStateBlock, modeIcon0, 1216, 4);
SF_REGION(SaveStateBlock, modeIcon1, 1220, 4);
SF_REGION(SaveStateBlock, switch1224, 1224, 4);
SF_REGION(SaveStateBlock, smoothRotate, 1228, 4);
SF_REGION(SaveStateBlock, textWaitSwitch, 1232, 4);
SF_REGION(SaveStateBlock, textWaitCharTime, 1236, 4);
SF_REGION(SaveStateBlock, textWaitExtraTime, 1240, 4);
SF_REGION(SaveStateBlock, skipNoClickCancel, 1244, 4);
SF_REGION(SaveStateBlock, windowMenuSwitch, 1248, 8);
SF_REGION(SaveStateBlock, sysComUse, 1256, 4);
SF_REGION(SaveStateBlock, sysComState, 1260, 128);
SF_REGION(SaveStateBlock, settingEffect, 1388, 20);
SF_REGION(SaveStateBlock, skipEnabled, 1408, 4);
SF_REGION(SaveStateBlock, ctrlSkipEnabled, 1412, 4);
SF_REGION(SaveStateBlock, windowButtonUse, 1416, 32);
SF_REGION(SaveStateBlock, windowButtonMode, 1448, 32);
SF_REGION(SaveStateBlock, selWindowClose, 1480, 4);
SF_REGION(SaveStateBlock, selWindowClear, 1484, 4);
SF_REGION(SaveStateBlock, selMouseSet, 1488, 4);
SF_REGION(SaveStateBlock, selFlushUse, 1492, 4);
SF_REGION(SaveStateBlock, selWaitUse, 1496, 4);
SF_REGION(SaveStateBlock, mouseMove, 1500, 4);
SF_REGION(SaveStateBlock, mouseCursorShown, 1504, 4);
SF_REGION(SaveStateBlock, mouseCursorNumber, 1508, 4);
SF_REGION(SaveStateBlock, cursorClip, 1512, 16);
SF_REGION(SaveStateBlock, returnCursorDisp, 1528, 4);
SF_REGION(SaveStateBlock, keyWaitRCursor, 1532, 4);
SF_REGION(SaveStateBlock, keyWaitPCursor, 1536, 4);
SF_REGION(SaveStateBlock, selCursor, 1540, 4);
SF_REGION(SaveStateBlock, skipAllowed, 1544, 4);
SF_REGION(SaveStateBlock, keyboardMenuAllowed, 1548, 4);
SF_REGION(SaveStateBlock, keyWaitTimeOutOn, 1552, 4);
SF_REGION(SaveStateBlock, keyWaitTimeOut, 1556, 4);
SF_REGION(SaveStateBlock, waipWindowClose, 1560, 4);
SF_REGION(SaveStateBlock, grpComWindowClose, 1564, 4);
SF_REGION(SaveStateBlock, msgBkCollect, 1568, 4);
SF_REGION(SaveStateBlock, msgBkOpen, 1572, 4);
SF_REGION(SaveStateBlock, switch1576, 1576, 4);
SF_REGION(SaveStateBlock, lastBgName, 1580, 36);
SF_REGION(SaveStateBlock, lastBgTone, 1616, 4);
SF_REGION(SaveStateBlock, lastHaikeiName, 1620, 36);
SF_REGION(SaveStateBlock, lastHaikeiTone, 1656, 4);
SF_REGION(SaveStateBlock, switch1660, 1660, 4);
SF_REGION(SaveStateBlock, exCallInProgress, 1664, 4);
SF_REGION(SaveStateBlock, toneCurveAssign, 1668, 40);
SF_REGION(SaveStateBlock, objToneCurveSet, 1708, 2048);
SF_REGION(SaveStateBlock, objToneCurve, 3756, 2048);
SF_REGION(SaveStateBlock, debugMsgSuppression, 5804, 8);
SF_REGION(SaveStateBlock, titleDisplay, 5812, 8);
SF_REGION(SaveStateBlock, interpreterSwitches, 5820, 28);
SF_REGION(SaveStateBlock, localVars, 5848, 71172);
SF_REGION(SaveStateBlock, bankL, 77020, 160);
SF_REGION(SaveStateBlock, bankK, 77180, 1024);
SF_REGION(SaveStateBlock, packedSStrings, 78204, 10000);
SF_REGION(SaveStateBlock, msgCmdState, 88204, 2128);
SF_REGION(SaveStateBlock, procState, 90332, 76);
SF_REGION(SaveStateBlock, procStack, 90408, 2180);
SF_REGION(SaveStateBlock, interpContext, 92588, 80708);
SF_REGION(SaveStateBlock, objectRecords, 173296, 1654784);
SF_REGION(SaveStateBlock, objKeepMode, 1828080, 2048);
SF_REGION(SaveStateBlock, frontObjectTexts, 1830128, 5640);
SF_REGION(SaveStateBlock, backObjectTexts, 1835768, 5640);
SF_REGION(SaveStateBlock, btnObjGroup, 1841408, 484);
SF_REGION(SaveStateBlock, haikeiSlotSettings, 1841892, 272);
SF_REGION(SaveStateBlock, haikeiBufs, 1842164, 1280);
SF_REGION(SaveStateBlock, serialPdtFrameSlots, 1843444, 45056);
SF_REGION(SaveStateBlock, serialPdtChannels, 1888500, 182272);
SF_REGION(SaveStateBlock, cursorAreaMapName, 2070772, 36);
SF_REGION(SaveStateBlock, cursorAreaEnabled, 2070808, 4);
SF_REGION(SaveStateBlock, msgWinStates, 2070812, 46080);
SF_REGION(SaveStateBlock, specialCallMenuValues, 2116892, 32);
SF_REGION(SaveStateBlock, grpStackEntries, 2116924, 92672);
SF_REGION(SaveStateBlock, grpStackCount, 2209596, 4);
SF_REGION(SaveStateBlock, grpKeepMark, 2209600, 4);
SF_REGION(SaveStateBlock, timerTable, 2209604, 4096);
SF_REGION(SaveStateBlock, counterTable, 2213700, 20480);
SF_REGION(SaveStateBlock, layerQuakeChannels, 2234180, 2336);
SF_REGION(SaveStateBlock, screenQuakeRecord, 2236516, 72);
SF_REGION(SaveStateBlock, focusedEditBox, 2236588, 4);
SF_REGION(SaveStateBlock, editBoxSettings, 2236592, 4928);
SF_REGION(SaveStateBlock, g00BufSlots, 2241520, 10240);
SF_REGION(SaveStateBlock, pcmBufferNames, 2251760, 9216);
SF_REGION(SaveStateBlock, bgmSoundRequest, 2260976, 1928);
SF_REGION(SaveStateBlock, bgmExtras, 2262904, 72);
SF_REGION(SaveStateBlock, pcmSoundRequests, 2262976, 30848);
SF_REGION(SaveStateBlock, seSoundRequest, 2293824, 1928);
SF_REGION(SaveStateBlock, voiceSoundRequest, 2295752, 1928);
SF_REGION(SaveStateBlock, pcmEventSlots, 2297680, 272832);
SF_REGION(SaveStateBlock, movieState, 2570512, 56);
static_assert(offsetof(SaveStateBlock, movieState) + sizeof(MovieState) -
                  offsetof(SaveStateBlock, bgmSoundRequest) ==
              309592);
SF_REGION(SaveStateBlock, reserved2570568, 2570568, 56);
SF_REGION(SaveStateBlock, pendingGlobalWrite, 2570624, 4);
SF_REGION(SaveStateBlock, pendingGlobalWriteIndex, 2570628, 4);
SF_REGION(SaveStateBlock, pendingGlobalWriteValue, 2570632, 4);
SF_REGION(SaveStateBlock, unused2570636, 2570636, 4);
static_assert(sizeof(SaveStateBlock) == 2570640);
static_assert(std::is_standard_layout_v<SaveStateBlock> &&
              std::is_trivially_copyable_v<SaveStateBlock>);

// The live state of the running game; zero at process start.
extern SaveStateBlock LiveStateBlock;
// The live block as it was at the last save point; saving a game writes this image.
extern SaveStateBlock SavePointImage;
// The save-point image kept by the last SELPOINT, the restore point of the previous choice.
extern SaveStateBlock ChoicePointImage;
// 1 once a save point was taken since the game system was initialised.
extern int SavePointExists;
// 1 while ChoicePointImage holds a restore point.
extern int ChoicePointExists;

// Zero-fills a block in place (a value-initialised temporary of this size would sit on the stack).
void ClearSaveStateBlock(SaveStateBlock& block);

// Repairs the sound records of a loaded block before the restore replays anything from them.
void RepairSoundRecords(SaveStateBlock& block);

}  // namespace sf
