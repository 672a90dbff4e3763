// Command module 1:4, the scenario's system commands. DispatchCommand hands a command to the
// handler of its opcode's hundred (of its thousand from 2000). A handler reads its parameters from
// the scene's position, leaves its result in the StoreRegister and raises UnhandledCommandFlag for
// an opcode or overload that it does not list. A parameter outside its range makes the command
// do nothing; range tests are unsigned, so negative numbers fail them too.
#pragma once

#include <cstdint>
#include <span>

#include "interpreter/flow/dispatch.h"

namespace sf {

struct InterpContext;
struct SceneRecord;
struct SaveStateBlock;

// The handler of an opcode of module 1:4: null for 900-999 and 1900-1999, which have none; the
// opcodes from 4000 up pass without effect.
CommandHandler FindSysCmdHandler(int opcode);

// The handlers by range. 0-99: window subtitle and frame sleep; 100-199: time, timer and text
// waits, input and mouse waits; 500-599 and 600-699: frame counters; 800-899: time tables and
// keyframes; 1000-1099: maths; 1400-1499: save information: a slot's time, texts, titles, user
// values and saved variables, the newest slots and the save configuration; 3000-3621: scenario
// saves and loads, save points and the banks H, I and J.
void ExecSysCmd0(InterpContext& ctx, SceneRecord& rec, int side);
void ExecSysCmd100(InterpContext& ctx, SceneRecord& rec, int side);
void ExecSysCmd500(InterpContext& ctx, SceneRecord& rec, int side);
void ExecSysCmd600(InterpContext& ctx, SceneRecord& rec, int side);
void ExecSysCmd800(InterpContext& ctx, SceneRecord& rec, int side);
void ExecSysCmd1000(InterpContext& ctx, SceneRecord& rec, int side);
void ExecSysCmd1400(InterpContext& ctx, SceneRecord& rec, int side);
void ExecSysCmd3000(InterpContext& ctx, SceneRecord& rec, int side);
// 700-799: the tone-curve assignments (700-713, 745) and the window-erase, backlog and
// voice-record rows (746-797, ExecWindowEraseCmd); 1100-1199: the local time, the scene and
// line, and the substitute names of the background commands.
void ExecSysCmd700(InterpContext& ctx, SceneRecord& rec, int side);
void ExecWindowEraseCmd(SceneRecord& rec, int opcode);
void ExecSysCmd1100(InterpContext& ctx, SceneRecord& rec, int side);
// 1200-1299: ending the game, the returns to the menu and the previous choice, the system menu's
// items, the settings dialogs, the choice point and the menu bar's popups.
void ExecSysCmd1200(InterpContext& ctx, SceneRecord& rec, int side);
// 1300-1399: the global and local names, their initial values and the name-entry dialog over one
// name or a list of them.
void ExecSysCmd1300(InterpContext& ctx, SceneRecord& rec, int side);
// 200-299: the mouse cursor and the choice switches; 300-399: game-function switches.
void ExecSysCmd200(InterpContext& ctx, SceneRecord& rec, int side);
void ExecSysCmd300(InterpContext& ctx, SceneRecord& rec, int side);
// 1500-1599 and 1800-1899: the CG table's counts, seen flags, names, codes and groups by name,
// index, flag number or group path, and the switch of automatic CG marking.
void ExecSysCmd1500(InterpContext& ctx, SceneRecord& rec, int side);
void ExecSysCmd1800(InterpContext& ctx, SceneRecord& rec, int side);
// 1600-1699: the cursor-area map: load, free, switch, queries and the cursor-area wait.
void ExecSysCmd1600(InterpContext& ctx, SceneRecord& rec, int side);
// 2000-2999: the player's settings, their configured start values and the switches that let
// them take effect.
void ExecSysCmd2000(InterpContext& ctx, SceneRecord& rec, int side);
// 400-499: the message windows' positions, frames, attributes, animations and display
// switches, the system frame type and attribute, the window buttons' enable and mode tables.
void ExecSysCmd400(InterpContext& ctx, SceneRecord& rec, int side);
// 1700-1799: the text input boxes: made, destroyed, focused, their texts and event markers.
void ExecSysCmd1700(InterpContext& ctx, SceneRecord& rec, int side);

// The on, off, set (to n != 0) and get (into the StoreRegister) opcodes of a switch of the
// system-settings area; -1 where a switch has no such opcode.
struct SysCmdSwitch {
  int on, off, set, get;
  int32_t SaveStateBlock::*field;
};
// Runs opcode when it is one of the switches'; false when none lists it.
bool RunSysCmdSwitch(SceneRecord& rec, int opcode, std::span<const SysCmdSwitch> switches);

// Opcodes 130 to 171: input, mouse waits, key lists, cursor confinement, the keyboard menu.
void ExecInputCmd(SceneRecord& rec, int opcode);

// Reads the command's parameters by signature into CommandParams and moves the scene's position
// after them.
void ReadSysCmdParams(SceneRecord& rec, const char* signature);

// A command that yields a frame: the run ends and the next frame continues after the command.
// NOP is not entered during an interrupt call (the interrupt scene runs on); DISP, a frame that
// must be shown, is; NOP_STARTTIME is the timer commands' yield.
void YieldSysCmdFrame(int state);

// The text-wait settings' steps: ms per character to 10 ms steps within 0..500, the extra time
// to 100 ms steps within 0..10000.
int QuantizeCharTime(int n);
int QuantizeExtraTime(int n);
// The player's auto-mode times in the system save, in the same steps.
void SetAutoModeCharTime(int ms);
void SetAutoModeBaseTime(int ms);

// 1 from a NOP_STARTTIME frame until a frame in a state other than EVENT or a NOP state; written
// by the system step. While it (or InterruptCallActive) is set the timer and counter commands act
// at once; otherwise they mark the timer or counter for the next frame step and yield a frame in
// NOP_STARTTIME, so that it starts at a frame boundary.
extern int TimerStartSyncFlag;

// Opcodes 110 to 126: the timers of both sets.
void ExecTimerCmd(SceneRecord& rec, int opcode);

// The value at time t of a list of timed segments after the fixed parameters (800 and 801: t,
// base, start value; 810 and 811: t, base, start time, start value). With relativeEnds each
// segment's end is given from its start. The scene's position ends after the list.
std::int32_t EvalTimeTable(SceneRecord& rec, bool relativeEnds);
std::int32_t EvalKeyframes(SceneRecord& rec, bool relativeEnds);

}  // namespace sf
