// Far calls and their returns, GOSUB returns, and the special calls started from menus, buttons
// and mouse areas. A far call runs another scene (or another entry of the same one) and comes back
// by a far return of the same FarCallType; the caller's scene waits in the scene cache.
#pragma once

#include "interpreter/flow/call_stack.h"
#include "interpreter/flow/scene_files.h"

namespace sf {

// The kinds of far call; each must be answered by the return of the same type.
enum FarCallType : int {
  kFarCallScenario = 0,  // FARCALL
  kFarCallWindowButton = 1,
  kFarCallCancel = 2,
  kFarCallSystem = 3,
  kFarCallInterrupt = 4,
  kFarCallAfterLoad = 5,
  kFarCallMouseAction = 6,
  kFarCallExAfter = 7,
  kFarCallUnknown = 8,  // any type above 7, as messages show it
};

// 1 from entering a special call until leaving it; special calls do not nest.
extern int SpecialCallActive;

// The kind of the running special call: 0 none, 1 window button, 2 cancel, 3 system, 4 mouse
// action.
extern int SpecialCallCode;
// Why the call after a special call was made (1 window button, 0 cancel, 4 system load, 3 system
// save, 5 system menu, 2 mouse action); -1 after its return.
extern int ExAfterReason;

// The names under which calls and returns are reported: the type's (8 for a type outside 0 to
// 7), or GOSUB and RETURN for kind 0.
const char* FarCallName(int type);
const char* FarReturnName(int type);

// Calls entry `entry` of scene `scene`: the return position is taken from rec.cur, the caller's
// image goes to the cache and the callee becomes current. savePointMode 1 with type 0 (the
// scenario's FARCALL) takes the scene-top save point. 1 done, 2 done without the save-point
// step (savePointMode 2), 0 refused (reported; rec.stop set; the caller stays current).
int FarCall(InterpContext& ctx, SceneRecord& rec, int scene, int entry, int savePointMode,
            int type);

// Pushes the caller's position and makes the callee the current one. The result of
// PushCallFrame: 0 when the stack is full, with nothing changed.
int PushFarCallFrame(InterpContext& ctx, SceneRecord& rec, int scene, int entry, int offset,
                     int kind, int type);

// Pops the top frame into ctx when it answers a call of this kind (0 GOSUB, 1 far call) and
// type; a dummy frame on top is popped by any return. 0 refused (reported; rec.stop set).
int ReturnFromCall(int kind, int type, InterpContext& ctx, SceneRecord& rec);

// Returns from a far call of this type to the caller's scene and finds the return position
// again by its marker. Non-zero when the caller's position was found; 0 refused or not found
// (reported; rec.stop set).
int FarReturn(int type, InterpContext& ctx, SceneRecord& rec);

// The typed far returns of the interrupt call, the call after a load and the call after a special
// call: each returns and puts back what its call set aside.
void ReturnFromInterruptCall(InterpContext& ctx, SceneRecord& rec);
void ReturnFromLoadCall(InterpContext& ctx, SceneRecord& rec);
void ReturnFromExAfterCall(InterpContext& ctx, SceneRecord& rec);

// Which cancel or system call the trigger starts: -1 none, 0 cancel, 1 system load, 2 system
// save, 3 system menu.
extern int PendingSpecialCall;

// Entering and leaving a special call: the message windows' state, the system settings (then
// reset to their start-of-game values), the local variables, the interpreter state and its stack,
// the wait timers, the cursor areas, the button-object groups, the system-button and
// message-window values and the choices are set aside, and come back on leaving, so that the
// game goes on as it was whatever the call's scene did. Leaving then carries out what the call
// asked for after it (window erase, the backlog) and the skip switch.
void EnterSpecialCall();
void LeaveSpecialCall();
// Each step of EnterSpecialCall and LeaveSpecialCall is reported by name, in order, to the
// observer (null: none).
using SpecialCallStepObserver = void (*)(const char* step);
void SetSpecialCallStepObserver(SpecialCallStepObserver observer);
// The player's skip switch after a call: the call's request (1 on, 2 off) wins, else the switch
// kept at its start comes back, where kSkipSwitchToggle (event_commands.h) turns it over; a
// switch left off also ends the automatic read skip.
void ApplySkipSwitchAfterCall();
// The special call's copy of the system-settings area, which its return puts back; commands
// write changes into it that must outlast the call.
uint8_t* SpecialCallBackupSettings();

// Starts a special call of the type with the code (SpecialCallCode) as a far call.
int StartSpecialCall(InterpContext& ctx, SceneRecord& rec, int scene, int entry, int type,
                     int code);
// The special calls of a window button, a mouse-action area and the cancel and system triggers
// (PendingSpecialCall). Refused while a special call runs.
void StartWindowButtonCall(int button, InterpContext& ctx, SceneRecord& rec);
void StartMouseActionCall(int area, InterpContext& ctx, SceneRecord& rec);
// The game mouse position when the last special call returned, (-1, -1) once the mouse has left
// it: a mouse-action area does not start again while the mouse stands where its call returned.
struct MousePosition {
  int x = -1;
  int y = -1;
};
extern MousePosition MouseActionReturnPos;
void StartCancelOrSystemCall(InterpContext& ctx, SceneRecord& rec);
// The far return of a special call of the type; with "#EXAFTERCALL_MOD=" set, the call after a
// special call follows at once.
void ReturnFromSpecialCall(int type, InterpContext& ctx, SceneRecord& rec);
// The special call stays entered after an EX call returns.
extern int SpecialCallKeepFlag;

// The scene-top save point of a scene entered by FARCALL or JUMP (the save-point gate decides).
void TakeSceneTopSavePoint(InterpContext& ctx, SceneRecord& rec);

// RETURN_L_FLAG_SET and RETURN_K_FLAG_SET: write into the L or K variables that the caller gets
// back on return (nothing at depth 0). An index outside the bank is reported. With refresh the
// call-stack window shows the new value.
void SetCallerLocalInt(InterpContext& ctx, int index, int value, bool refresh);
void SetCallerLocalStr(InterpContext& ctx, int index, const char* text, bool refresh);

}  // namespace sf
