/*
 * Forwards the interpreter's calls to the system menu through one shared record of function
 * pointers, InterpreterSysMenu. The wrappers pass their arguments on unchanged and test the entry
 * at the moment of the call, so entries may be installed or removed between calls. Entries that
 * return a value go through Ask with a neutral answer, and the void ones through Tell, which does
 * nothing while the entry is null. Opening the name-entry dialog and reading a box's text handle
 * an empty entry themselves. The flags and edit box markers shared by both sides are defined here
 * too.
 */
#include "interpreter/flow/sys_menu_hooks.h"

namespace sf {

// The empty braces set every entry to null, so a call made before start-up has installed anything
// gets the neutral answer.
InterpreterSysMenuHooks InterpreterSysMenu = {};

int SystemMenuSwitch = 1;
int SysComHideWinRequest = 0;
int WindowBackDialogFlag = 0;
EditBoxEventMarkers EditBoxMarkers;

// The assignment builds a fresh record from the member initialisers, so the markers become -1;
// zeroing the memory instead would name box 0.
void ResetEditBoxEventMarkers() { EditBoxMarkers = {}; }

namespace {

// The entry's answer, or the neutral one while it is empty.
template <typename Result, typename... Params, typename... Args>
Result Ask(Result (*entry)(Params...), Result neutral, Args... args) {
  // The neutral value must have the entry's own return type, because Result is deduced from both.
  // The arguments are deduced apart from Params, so they may still convert to the entry's
  // parameter types.
  return entry != nullptr ? entry(args...) : neutral;
}

template <typename... Params, typename... Args>
void Tell(void (*entry)(Params...), Args... args) {
  if (entry != nullptr) entry(args...);
}

}  // namespace

int SysComShowPopupFromInterpreter(int settingsOnly) {
  return Ask(InterpreterSysMenu.sysComShowPopup, -1, settingsOnly);
}
// -1 is also the entry's answer when no slot was chosen, so a caller handles a missing menu and a
// cancelled choice alike.
int SaveSlotPopupFromInterpreter(int load) {
  return Ask(InterpreterSysMenu.saveSlotPopup, -1, load);
}
void SysComFillWindowMenuFromInterpreter() { Tell(InterpreterSysMenu.sysComFillWindowMenu); }
void SysComFillWindowSettingsMenuFromInterpreter() {
  Tell(InterpreterSysMenu.sysComFillWindowSettingsMenu);
}
void SysComExecuteFromInterpreter(int n, int value, int onlySelectable) {
  Tell(InterpreterSysMenu.sysComExecute, n, value, onlySelectable);
}
// State 0 means not shown, so without a menu a command looks neither usable nor greyed.
int SysComGetStateFromInterpreter(int n) { return Ask(InterpreterSysMenu.sysComGetState, 0, n); }
int SysComGetValueFromInterpreter(int n) { return Ask(InterpreterSysMenu.sysComGetValue, -1, n); }
void SysComSetWindowFrameFromInterpreter(int type) {
  Tell(InterpreterSysMenu.sysComSetWindowFrame, type);
}
void ResolutionDlgOpenFromInterpreter() { Tell(InterpreterSysMenu.resolutionDlgOpen); }
int MmxDlgShowFromInterpreter() { return Ask(InterpreterSysMenu.mmxDlgShow, 0); }
int MovieMethodDlgShowFromInterpreter(int askMode) {
  // The neutral answer has to match what cancelling gives in the same mode: askMode 0 answers 0,
  // and any other askMode answers 1.
  return Ask(InterpreterSysMenu.movieMethodDlgShow, askMode != 0 ? 1 : 0, askMode);
}
void WindowBackSampleMakeFromInterpreter(const uint32_t* pixels, int width, int height) {
  Tell(InterpreterSysMenu.windowBackSampleMake, pixels, width, height);
}
void WindowBackSampleFreeFromInterpreter() { Tell(InterpreterSysMenu.windowBackSampleFree); }
void NameEntryDlgSetEntryFromInterpreter(int row, const char* name, const char* label,
                                         const char* initial) {
  Tell(InterpreterSysMenu.nameEntryDlgSetEntry, row, name, label, initial);
}
bool NameEntryDlgShowFromInterpreter(int count, int maxChars) {
  const InterpreterSysMenuHooks& menu = InterpreterSysMenu;
  // Both entries are required before the dialog opens. With only the show entry installed, the
  // caller would get true and then read an empty name for every row.
  if (menu.nameEntryDlgShow == nullptr || menu.nameEntryDlgGetResult == nullptr) return false;
  menu.nameEntryDlgShow(count, maxChars);
  return true;
}
const char* NameEntryDlgGetResultFromInterpreter(int row) {
  // Without the entry the answer is an empty string and not null, so it can be read as text
  // straight away.
  return Ask(InterpreterSysMenu.nameEntryDlgGetResult, "", row);
}
void EditBoxCreateFromInterpreter(int box, int x, int y, int width, int height, int fontSize,
                                  int textRed, int textGreen, int textBlue, int backRed,
                                  int backGreen, int backBlue) {
  Tell(InterpreterSysMenu.editBoxCreate, box, x, y, width, height, fontSize, textRed, textGreen,
       textBlue, backRed, backGreen, backBlue);
}
void EditBoxDestroyFromInterpreter(int box, int imeOff) {
  Tell(InterpreterSysMenu.editBoxDestroy, box, imeOff);
}
void EditBoxDestroyAllFromInterpreter() { Tell(InterpreterSysMenu.editBoxDestroyAll); }
void EditBoxSetFocusFromInterpreter(int box) { Tell(InterpreterSysMenu.editBoxSetFocus, box); }
void EditBoxSetTextFromInterpreter(int box, const char* text) {
  Tell(InterpreterSysMenu.editBoxSetText, box, text);
}
void EditBoxGetTextFromInterpreter(int box, char* buffer, int size) {
  if (InterpreterSysMenu.editBoxGetText != nullptr) {
    InterpreterSysMenu.editBoxGetText(box, buffer, size);
  } else if (size > 0) {
    // The fallback has to write to the buffer, which Ask and Tell cannot do. A size of 0 or less
    // leaves no room for the terminator, so the buffer is then not touched.
    buffer[0] = '\0';
  }
}
void EditBoxStoreTextsFromInterpreter() { Tell(InterpreterSysMenu.editBoxStoreTexts); }
void EditBoxRecreateAllFromInterpreter() { Tell(InterpreterSysMenu.editBoxRecreateAll); }
int IsAnyEditBoxOpenFromInterpreter() { return Ask(InterpreterSysMenu.isAnyEditBoxOpen, 0); }
void WindowExBtnStartOpenCloseFromInterpreter(int direction, int mode, int duration) {
  Tell(InterpreterSysMenu.windowExBtnStartOpenClose, direction, mode, duration);
}
int IsSysBtnShownFromInterpreter() { return Ask(InterpreterSysMenu.isSysBtnShown, 0); }
int SysBtnCurrentSetFromInterpreter() { return Ask(InterpreterSysMenu.sysBtnCurrentSet, -1); }
int SysBtnHitTestFromInterpreter(int id) { return Ask(InterpreterSysMenu.sysBtnHitTest, 0, id); }
void ToneCurveResetAssignmentsFromInterpreter() {
  Tell(InterpreterSysMenu.toneCurveResetAssignments);
}

}  // namespace sf
