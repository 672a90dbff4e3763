// The interpreter's state machine. The interpreter never blocks inside a frame: at any time it is
// in one ProcState, and every state but EVENT (which runs the bytecode) is a wait or a
// multi-frame operation whose step runs once per frame until it returns to the state it came
// from. The PROC stack remembers where to return; the current state, its parameter words and
// the stack live in the save state block, so a save point taken in a wait restores that wait.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sf {

enum ProcState : int32_t {
  kProcNone = 0,
  kProcNop = 1,
  kProcNopStartTime = 2,
  kProcNopMessWaitStartTime = 3,
  kProcEvent = 4,
  kProcDisp = 5,
  kProcTimeWait = 6,
  kProcDontJumpTimeWait = 7,
  kProcCountTimeWait = 8,
  kProcExCountTimeWait = 9,
  kProcTimeWaitKey = 10,
  kProcDontJumpTimeWaitKey = 11,
  kProcCountTimeWaitKey = 12,
  kProcExCountTimeWaitKey = 13,
  kProcMouseWait = 14,
  kProcMouseWaitTime = 15,
  kProcCursorAreaWait = 16,
  kProcMsgKeyWait = 17,
  kProcMsgDispWait = 18,
  kProcSel = 19,
  kProcSelFlush = 20,
  kProcSelBtnObj = 21,
  kProcLoad = 22,
  kProcSeenStart = 23,
  kProcReturnMenu = 24,
  kProcReturnSelPoint = 25,
  kProcFadeIn = 26,
  kProcFadeOut = 27,
  kProcWaipReady = 28,
  kProcWaipDisp = 29,
  kProcWaipStart = 30,
  kProcWaip = 31,
  kProcMessWindMove = 32,
  kProcMessWindErase = 33,
  kProcMessWindMsgBk = 34,
  kProcMessWindMsgBkMove = 35,
  kProcFullScreenMsgBk = 36,
  kProcMessWindAnm = 37,
  kProcBtnSelDesideAnm = 38,
  kProcExCallPushStep1 = 39,
  kProcExCallPushStep2 = 40,
  kProcExCallPushStep3 = 41,
  kProcExCallPopStep1 = 42,
  kProcExCallPopStep2 = 43,
  kProcExCallPopStep3 = 44,
  kProcMovPlayReady = 45,
  kProcGrpStretchMove = 46,
  kProcGrpFade = 47,
  kProcGrpFlushOld = 48,
  kProcGrpBlinkOld = 49,
  kProcGrpScroll = 50,
  kProcGrpShift = 51,
  kProcGrpSlide = 52,
  kProcGrpShake = 53,
  kProcEffectFlush = 54,
  kProcHikScroll = 55,
  kProcQuakeWait = 56,
  kProcFullQuakeWait = 57,
  kProcMPlayWait = 58,
  kProcMFadeWait = 59,
  kProcPcmPlayWait = 60,
  kProcPcmFadeWait = 61,
  kProcSePlayWait = 62,
  kProcSeFadeWait = 63,
  kProcKoePlayWait = 64,
  kProcKoeFadeWait = 65,
  kProcMovPlayWait = 66,
  kProcPcmEventWait = 67,
  kProcObjAnmWait = 68,
  kProcObjChildAnmWait = 69,
  kProcObjEveWait = 70,
  kProcObjChildEveWait = 71,
  kProcSerialPdtAnmWait = 72,
  kProcHaikeiAnmWait = 73,
};
constexpr int kProcStateCount = 74;

// One row of ProcStateTable. The debug windows show the names; only the number is saved.
struct ProcStateInfo {
  const char* name;
  int popupBlocked;     // 1: the right-click system popup is not opened in this state
  int specialCallMode;  // a cancel or system call starts: 0 at once, 1 when the wait ends,
                        // 2 only in EVENT
  int inputPollMode;    // PollWaitInput after the step: 0 always, 2 unless the step polled, 1 never
};
// kProcStateCount rows in state order, then the end row {"", -1, -1, -1} of state 100.
extern const ProcStateInfo ProcStateTable[kProcStateCount + 1];
constexpr int kProcStateTableEnd = 100;

// The row of a state, the end row for a number outside 0..73 (a loaded file may hold any).
const ProcStateInfo& ProcStateInfoOf(int state);

// The 16 parameter words of a state; each state defines the words it uses.
struct ProcParams {
  int32_t words[16];
};

// The current state inside the save state block.
struct ProcStateRecord {
  int32_t state;  // ProcState
  ProcParams params;
  int32_t subStep;  // 0 whenever a state is entered; multi-step handlers count in it
  int32_t graphicsValue;
};

constexpr int kProcStackSize = 32;

// The states to return to; the current state is not on it unless pushed.
struct ProcStack {
  int32_t count;  // 0..32
  int32_t states[kProcStackSize];
  ProcParams params[kProcStackSize];
};

static_assert(sizeof(ProcParams) == 64);
static_assert(offsetof(ProcStateRecord, params) == 4 && offsetof(ProcStateRecord, subStep) == 68);
static_assert(sizeof(ProcStateRecord) == 76);
static_assert(offsetof(ProcStack, states) == 4 && offsetof(ProcStack, params) == 132);
static_assert(sizeof(ProcStack) == 2180);

// The current state of the live block.
int CurrentProcState();
// One of the backlog's states: MESSWIND_MSGBK, MESSWIND_MSGBKMOVE, FULLSCREEN_MSGBK.
bool IsBacklogProcState(int state);

// Makes a state current with the block copied (none: only word 0 = 0); sub-step 0. The stack is
// not touched.
void SetProcState(int state, const ProcParams* params);
void SetProcState1(int value, int state);
void SetProcState2(int w0, int w1, int state);
void SetProcState4(int w0, int w1, int w2, int state, int w3);
void SetObjChildAnmWait(int w0, int w1, int w2);
void SetObjEveWait(int w0, int w1, int w2, int w3, int w4, int w5);
void SetObjChildEveWait(int w0, int w1, int w2, int w3, int w4, int w5, int w6);

// Makes the state current (block and sub-step unchanged) and, below 32 entries, pushes it with a
// copy of the block (none: word 0 = 0). A full stack reports the overflow in debug mode and
// pushes nothing.
void PushProcState(int state, const ProcParams* params);
// Remembers the current state with its block; it stays current.
void PushCurrentProcState();
// The top entry becomes current (EVENT with word 0 = 0 from an empty stack); sub-step 0.
void PopProcState();
// PopProcState that also releases a special call deferred to the end of the wait, and restarts
// the auto-mode timer when it returns to the message key wait.
void PopProcStateEx();

// The per-frame driver: the step of the current state, the input poll, the interrupt call, the
// frame render and the actions that follow the render.
void StepProcState();

// The EX-call steps of states 39 to 44; each pops first so that the next step becomes current.
void StepExCallPush1();
void StepExCallPush2();
void StepExCallPush3();
void StepExCallPop1();
void StepExCallPop2();
void StepExCallPop3();

// 1 while the interrupt scene runs: set when the state step starts the interrupt call, cleared
// by its interrupt return.
extern int InterruptCallActive;
// The engine's own switch of the interrupt call, beside the scenario's switch in the save state
// block: every game start and load turns it on, so a loaded game whose interrupt call was enabled
// runs it again at once.
extern int InterruptSwitch;
// A failed interrupt call has been reported; no interrupt call starts until the game restarts.
extern int InterruptErrorShown;
// What the state machine waited for when the interrupt call started: 1 message key, 2 choice,
// 3 button-object choice, 0 anything else.
extern int InterruptedWaitKind;
// The StoreRegister at the start of the interrupt call; the interrupt return puts it back.
extern int InterruptReturnValue;
// The auto-mode start time is taken again at the next message key wait step.
extern int AutoTimerRestart;

}  // namespace sf
