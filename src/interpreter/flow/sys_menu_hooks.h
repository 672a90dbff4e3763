// What the interpreter and the command modules ask of the system menu above them: its popups,
// the system commands, the settings and name-entry dialogs, the text input boxes and the system
// buttons. Start-up installs the entries; an empty one answers as a game without that part: no
// popup or dialog shows (a dialog answers as cancelled), no box is open, no button is shown.
#pragma once

#include <cstdint>

namespace sf {

struct InterpreterSysMenuHooks {
  // The right-click popup (settingsOnly: the settings alone), and the scenario's quick slot
  // choice: the slot, or -1 when none was chosen.
  int (*sysComShowPopup)(int settingsOnly);
  int (*saveSlotPopup)(int load);
  // Refill the menu bar's game popup and settings popup.
  void (*sysComFillWindowMenu)();
  void (*sysComFillWindowSettingsMenu)();
  // The scenario's entry to system command n, the command's state (0 not shown, 1 usable,
  // 2 greyed) and its value (-1 when it has none), and command 12, the window frame.
  void (*sysComExecute)(int n, int value, int onlySelectable);
  int (*sysComGetState)(int n);
  int (*sysComGetValue)(int n);
  void (*sysComSetWindowFrame)(int type);
  // The screen-mode dialog, the MMX and movie-method dialogs (askMode 1: cancel answers 1), and
  // the window-background dialog's sample of the screen (made before the EX call, freed after).
  void (*resolutionDlgOpen)();
  int (*mmxDlgShow)();
  int (*movieMethodDlgShow)(int askMode);
  void (*windowBackSampleMake)(const uint32_t* pixels, int width, int height);
  void (*windowBackSampleFree)();
  // The name-entry dialog: its rows filled, run, and each row's edited name.
  void (*nameEntryDlgSetEntry)(int row, const char* name, const char* label, const char* initial);
  void (*nameEntryDlgShow)(int count, int maxChars);
  const char* (*nameEntryDlgGetResult)(int row);
  // The scenario's text input boxes; their texts stored at a save point and the boxes made again
  // when the fade-in after a load starts.
  void (*editBoxCreate)(int box, int x, int y, int width, int height, int fontSize, int textRed,
                        int textGreen, int textBlue, int backRed, int backGreen, int backBlue);
  void (*editBoxDestroy)(int box, int imeOff);
  void (*editBoxDestroyAll)();
  void (*editBoxSetFocus)(int box);
  void (*editBoxSetText)(int box, const char* text);
  void (*editBoxGetText)(int box, char* buffer, int size);
  void (*editBoxStoreTexts)();
  void (*editBoxRecreateAll)();
  int (*isAnyEditBoxOpen)();
  // The system buttons: the scenario's fade of the panel, whether it is shown, its current set
  // (-1 none) and whether the mouse is on a button.
  void (*windowExBtnStartOpenClose)(int direction, int mode, int duration);
  int (*isSysBtnShown)();
  int (*sysBtnCurrentSet)();
  int (*sysBtnHitTest)(int id);
  // Every tone-curve assignment back to none, as at a game start.
  void (*toneCurveResetAssignments)();
};
extern InterpreterSysMenuHooks InterpreterSysMenu;

// The calls through the record, each with the neutral answer of an empty entry.
int SysComShowPopupFromInterpreter(int settingsOnly);
int SaveSlotPopupFromInterpreter(int load);
void SysComFillWindowMenuFromInterpreter();
void SysComFillWindowSettingsMenuFromInterpreter();
void SysComExecuteFromInterpreter(int n, int value, int onlySelectable);
int SysComGetStateFromInterpreter(int n);
int SysComGetValueFromInterpreter(int n);
void SysComSetWindowFrameFromInterpreter(int type);
void ResolutionDlgOpenFromInterpreter();
int MmxDlgShowFromInterpreter();
int MovieMethodDlgShowFromInterpreter(int askMode);
void WindowBackSampleMakeFromInterpreter(const uint32_t* pixels, int width, int height);
void WindowBackSampleFreeFromInterpreter();
void NameEntryDlgSetEntryFromInterpreter(int row, const char* name, const char* label,
                                         const char* initial);
// false when no dialog ran: the names stay as they are.
bool NameEntryDlgShowFromInterpreter(int count, int maxChars);
const char* NameEntryDlgGetResultFromInterpreter(int row);
void EditBoxCreateFromInterpreter(int box, int x, int y, int width, int height, int fontSize,
                                  int textRed, int textGreen, int textBlue, int backRed,
                                  int backGreen, int backBlue);
void EditBoxDestroyFromInterpreter(int box, int imeOff);
void EditBoxDestroyAllFromInterpreter();
void EditBoxSetFocusFromInterpreter(int box);
void EditBoxSetTextFromInterpreter(int box, const char* text);
// Without the boxes the buffer is left empty.
void EditBoxGetTextFromInterpreter(int box, char* buffer, int size);
void EditBoxStoreTextsFromInterpreter();
void EditBoxRecreateAllFromInterpreter();
int IsAnyEditBoxOpenFromInterpreter();
void WindowExBtnStartOpenCloseFromInterpreter(int direction, int mode, int duration);
int IsSysBtnShownFromInterpreter();
int SysBtnCurrentSetFromInterpreter();
int SysBtnHitTestFromInterpreter(int id);
void ToneCurveResetAssignmentsFromInterpreter();

// The flags the system menu and the interpreter share.
// 1 while the player may open the system menu; the warning images close it for their time.
extern int SystemMenuSwitch;
// The system menu asked to hide the message windows; the key wait takes the request.
extern int SysComHideWinRequest;
// The window-background dialog's flag, cleared when the EX call that showed the dialog ends.
extern int WindowBackDialogFlag;

// The rows of the name-entry dialog.
constexpr int kNameEntryRows = 16;

// The box (0..15, -1 none) in which Enter, Escape, a focus gain and a focus loss last happened;
// the boxes write them, the scenario reads them.
struct EditBoxEventMarkers {
  int enter = -1;
  int escape = -1;
  int focusGained = -1;
  int focusLost = -1;
};
extern EditBoxEventMarkers EditBoxMarkers;
// The markers become -1 (none), as at every key reset.
void ResetEditBoxEventMarkers();

}  // namespace sf
