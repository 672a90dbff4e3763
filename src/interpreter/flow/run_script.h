// The bytecode main loop. Once per frame in state EVENT (and once more for an interrupt call) it
// runs the current scene step by step until something ends the run: a wait state, a frame that
// must be shown, animating windows, an error, or the step budget. Each step reads one top-level
// element: a line marker, a read marker, a command, an assignment, a quote, a separator or one
// message character. Nothing inside a step waits.
#pragma once

#include <cstdint>

#include "interpreter/flow/call_stack.h"

namespace sf {

struct SceneRecord;

// Why the last run ended (Gvyk_event_loop_out_mod).
enum ScriptExitCode : int {
  kExitNotRun = 10000,        // stopped scene or no scene image
  kExitBadMsgWindow = 10001,  // current message window outside 0..63
  kExitAssignFailed = 10002,  // a malformed assignment
  kExitUnhandled = 10003,     // a command without a handler
  kExitStopped = 10004,       // the stop flag was set during the step
  kExitQuit = 10005,          // the program is quitting
  kExitStateChanged = 10006,  // a wait, DISP or another state was set
  kExitStopRequest = 10007,   // ScriptStopRequest (the interrupt return)
  kExitMsgWinAnimating = 10009,
  kExitBudget = 10010,  // 10,000 steps and a second used up; the state became NOP
};
extern int Gvyk_event_loop_out_mod;

// End this run after the current step (set by the interrupt return).
extern int ScriptStopRequest;
// The program is quitting; written by the shell's game control.
extern int QuitRequestFlag;
// The display command asked for state NOP; the EVENT step reads it.
extern int NopRequestFlag;
// Nothing has run since the scene started, or since a loaded game came back from its fade-in.
extern int SceneTopFlag;
// Consecutive runs slower than 100 ms, 0..3.
extern int SlowRunCount;
// ShowFatalScriptError has shown its box since the last game initialisation.
extern int FatalErrorShown;

// The start-up warning images: stage 0..4 and whether the sequence is done (once per process).
struct WarningImageSequenceRecord {
  int stage;
  int done;
};
extern WarningImageSequenceRecord WarningImageSequence;

// Runs the scene from the context's offset; the position is written back at every exit.
void RunScript(InterpContext& ctx, SceneRecord& rec);

// What a text preparation is for: a message character or quote of the bytecode, PRINT, or another
// text-printing command. Each takes a message save point of its own kind.
enum TextPrepareKind : int {
  kTextPrepareMessage = 3,
  kTextPreparePrint = 4,
  kTextPrepareCommand = 5,
};
// "■ＥＲＲ：メッセージウィンドウの番号が異常です。": the current window is not 0..63.
extern const char kBadMsgWindowText[];

// Prepares the current window for text: a new page, the show requests, and a message save point
// with the position as it stands when one applies.
void PrepareTextOutput(InterpContext& ctx, SceneRecord& rec, int kind);

// The bytecode ends inside the element at the position: reported, and the scene stops.
void StopAtSceneEnd(SceneRecord& rec);

// Debug-mode bookkeeping after each step.
void AfterScriptStep();
// Debug-mode hook at each line marker; sets held when the source debugger held the interpreter.
void ScriptLineHook(int* held);
// Shows, once per game initialisation in debug mode, that the scene cannot go on.
void ShowFatalScriptError();

// A saved position is recognised again after the scene changed by the kPosMarkerSize bytecode
// bytes at it. Copies the marker at source + offset; bytes past size are zero.
void CopyPosMarker(const uint8_t* source, int size, int offset, uint8_t* destination);
// Zeroes the operands of line and read markers inside a marker, so that renumbered lines and
// read flags do not take part in a comparison.
void BlankMarkerOperands(uint8_t* marker);

}  // namespace sf
