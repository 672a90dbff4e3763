// The interpreter's position and its stack of calls. Both live in the save state block, so a save
// keeps the whole stack with the locals that each caller had at its call. A saved position also
// keeps the 32 bytecode bytes found at it (its marker), by which it is found again after the
// scene file was recompiled.
#pragma once

#include <cstddef>
#include <cstdint>

#include "interpreter/int_var_banks.h"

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

// Notes the current position in the slot above the top frame, for the call-stack window. Not
// built yet.
void NoteCurrentPosition(InterpContext& ctx, int scene, int entry);

}  // namespace sf
