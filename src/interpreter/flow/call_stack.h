// The interpreter's position and its stack of calls. Both live in the save state block, so a save
// keeps the whole stack with the locals that each caller had at its call. A saved position also
// keeps the 32 bytecode bytes found at it (its marker), by which it is found again after the
// scene file was recompiled.
#pragma once

#include <cstddef>
#include <cstdint>

#include "interpreter/vars/int_var_banks.h"

namespace sf {

constexpr int kCallStackSize = 64;
constexpr int kPosMarkerSize = 32;
constexpr int kBankKSize = 16;
constexpr int kBankKCellSize = 64;

// Call kinds of a frame.
enum CallKind : int32_t { kCallGosub = 0, kCallFar = 1, kCallDummy = -1 };

struct CallStackFrame {
  int32_t callerScene;
  int32_t callerEntry;
  int32_t callerOffset;  // return point in the caller's bytecode
  int32_t callerKind;    // the caller's own call kind
  int32_t callerType;    // the caller's own far-call type
  int32_t callerLine;
  uint8_t marker[kPosMarkerSize];  // the caller's marker at the return point
  int32_t calleeScene;
  int32_t calleeEntry;
  int32_t calleeOffset;
  int32_t calleeKind;  // CallKind of this frame
  int32_t calleeType;  // far-call type of this frame
  int32_t savedL[kBankLSize];
  char savedK[kBankKSize][kBankKCellSize];
};
static_assert(offsetof(CallStackFrame, marker) == 24);
static_assert(offsetof(CallStackFrame, calleeScene) == 56);
static_assert(offsetof(CallStackFrame, savedL) == 76);
static_assert(offsetof(CallStackFrame, savedK) == 236);
static_assert(sizeof(CallStackFrame) == 1260);

struct InterpContext {
  int32_t scene;     // -1 before the first load
  int32_t entry;     // 0 to 99, or the special entries -1 and -2
  int32_t offset;    // from the start of the scene's bytecode
  int32_t callKind;  // CallKind of the call the current frame answers
  int32_t farCallType;
  uint8_t marker[kPosMarkerSize];  // bytecode at the position when it was stored
  int32_t loadedScene;             // scene whose image the scene record holds, -1 none
  int32_t depth;                   // frames in use, 0 to 64
  // Frame 0 is the bottom. The slot at depth, one above the top, also notes the current
  // position for the call-stack window.
  CallStackFrame frames[kCallStackSize];
  int32_t msgWindow;  // current message window, 0 to 63
  int32_t line;       // current source line, shown with every debug message
};
static_assert(offsetof(InterpContext, marker) == 20);
static_assert(offsetof(InterpContext, depth) == 56);
static_assert(offsetof(InterpContext, frames) == 60);
static_assert(offsetof(InterpContext, msgWindow) == 80700);
static_assert(sizeof(InterpContext) == 80708);

// One end of a call as a frame records it.
struct CallPosition {
  int32_t scene = 0;
  int32_t entry = 0;
  int32_t offset = 0;
  int32_t kind = 0;  // CallKind
  int32_t type = 0;  // far-call type
};

// Depth warnings already given (0 none, 1 at 8 calls, 2 at 16, 3 at 32); outside the saved state.
extern int CallDepthWarningLevel;

// Pushes a frame with the caller's end, its marker and line, the callee's end and the caller's
// L and K, which the callee then finds cleared. 0 when the stack is full (reported).
int PushCallFrame(InterpContext& ctx, const CallPosition& caller, const uint8_t* marker, int line,
                  const CallPosition& callee);
// Pops the top frame: L and K come back and the caller's end, marker and line are given out.
// 0 when the stack is empty.
int PopCallFrame(InterpContext& ctx, CallPosition* caller, uint8_t* marker, int* line);
// Empties the stack and re-arms the depth warnings; L and K stay as they are.
void ClearCallStack(InterpContext& ctx);
// Notes the current position in the slot above the top, for the call-stack window.
void NoteCurrentPosition(InterpContext& ctx, int scene, int entry);
// The call-stack commands: dummy frames at the current position, popping frames without
// returning, cutting the stack to a depth. Position, L and K are not brought back by the last two.
int PushDummyFrames(InterpContext& ctx, int count);
int PopFrames(InterpContext& ctx, int count);
void TruncateCallStack(InterpContext& ctx, int newDepth);

// Finds a saved position again in a scene that may have been recompiled: the marker is searched
// up to 1023 bytes forward and back from offset. 1 and offset moved (a warning when it moved),
// or 0 with offset unchanged (reported).
int CorrectSavedPosition(int32_t* offset, int size, const uint8_t* bytecode, const uint8_t* marker);

// Empty position and stack of the live context, an empty scene cache and scene record, at every
// game-system initialisation (the release has freed what they held).
void InitInterpContext();

}  // namespace sf
