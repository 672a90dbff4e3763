// Command module 0:4: the scenario's side of the special calls and of the EX call. It starts and
// ends the EX call (which also sets aside the whole screen), returns from every engine-started
// call with its typed far return, configures the interrupt call, switches the mouse-action areas,
// asks what kind of call runs, sets what happens after the return, writes setting changes through
// to the copies that the return and the saves bring back, and shows simple message boxes.
#pragma once

#include <cstdint>

namespace sf {

struct InterpContext;
struct SceneRecord;

// The module's handler: rec.cur is at the first operand byte, CommandHeader names the command.
void ExecSpecialCallCmd(InterpContext& ctx, SceneRecord& rec, int side);

// What a special call asks to happen after its return; cleared on entering a special call and
// set only while one runs.
struct SpecialCallRequestRecord {
  int eraseWindows;  // window erase after the return
  int openBacklog;   // the message backlog after the return
  int skipSwitch;    // 1 skip on, 2 off, 0 no request
};
extern SpecialCallRequestRecord SpecialCallRequests;

// What the game was doing when the special call began, as module 0:4 reads it during the call.
struct SpecialCallKeptRecord {
  int windowEraseMode;  // the window-erase mode of the system settings
  int readJumpMode;     // the read-jump mode of the system settings
  int backlogOpenable;  // the message backlog could be opened
  int skipSwitch;       // the player's skip switch; kSkipSwitchToggle turns it over at the return
  // The replay voice (SavedKoe's number, speaker and layout), which the call's voice replay uses.
  int koeNumber;
  int koeSpeaker;
  int koeLayout;
};
constexpr int kSkipSwitchToggle = 99;
extern SpecialCallKeptRecord SpecialCallKept;
// Entering a special call: the values the call's commands read of the game are kept.
void KeepSpecialCallValues();
// The window-erase mode as the player can use it now: 0 stays 0; another stays while something
// is on the screen that erasing would hide (a visible window, a button choice, an object that
// hides with the windows), else it becomes 2.
int WindowEraseModeNow(int mode);

// The call switches, cleared on entering a special call and set only while one runs: one per
// message window, one per object, four for the screen shake, and the single switches of the
// button choices, the second shake, the system buttons and the message windows.
constexpr int kCallObjectSwitches = 512;
struct CallSwitchRecord {
  uint8_t msgWin[64];
  uint8_t objects[kCallObjectSwitches];
  uint8_t shake[4];
  uint8_t selBtn;
  uint8_t shake2;
  uint8_t sysBtn;
  uint8_t msgWinAll;
};
extern CallSwitchRecord CallSwitches;
void ClearCallSwitches();

// Range setters of the call switches: from and to in either order; nothing unless both lie in
// the table.
void SetCallWindowSwitches(int from, int to, int value);
void SetCallObjectSwitches(int from, int to, int value);
void SetCallShakeSwitches(int from, int to, int value);

// Starts the cancel call at once from the running scene (no deferral), with value for the trigger.
void RequestCancelCall(int value);
// The value the cancel call requested by the scenario hands to the trigger.
extern int CancelCallValue;

// After every load, when enabled and the index lies in bank G: G[index] = value. Reset at the
// game-system initialisation.
struct LoadWriteRecord {
  int enabled;
  int index;
  int value;
};
extern LoadWriteRecord LoadWrite;

// 1 from the EX-call push until its pop ends.
extern int ExCallMark;

// 1 from the push of an EX call of the freezing kind until its return's last step, and cleared
// by the game reset: meanwhile no animation time passes for the objects.
extern int ExcallFreezeFlag;

// The EX-call push: sets the screen aside and enters the push steps. A freezing call also sets
// ExcallFreezeFlag. The scenario's push command starts the plain kind.
void ExCallPush(int animate, int freezing);

// Game-system initialisation: the load write, the requests and the switches cleared.
void InitSpecialCallCommands();

}  // namespace sf
