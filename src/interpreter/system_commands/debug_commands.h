// The debug command module 1:255: the scenario's message boxes, debug messages and their
// suppression, input dialogs that fill variables, stopwatches, a fixed frame step, the hot-key
// lock and BMP dumps of the frame and the image banks. Almost all of it acts in debug mode only.
#pragma once

#include <cstdint>

#include "base/memory.h"

namespace sf {

struct InterpContext;
struct SceneRecord;

void ExecDebugCmd(InterpContext& ctx, SceneRecord& rec, int side);
// Opcode 32: a title and a list of up to sixteen numbers asked for in dialog 300.
void DebugInputNumbersCmd(InterpContext& ctx, SceneRecord& rec);

// Dialog 302: the text entered (at most 2,047 bytes) into a new block of *result (tag
// "DEBUG_STR_INPUT"); an empty entry leaves *result without a block. A null prompt asks with
// the default one.
void DebugStrInputDlgShow(const char* prompt, const char* initial, MemBlock* result);
// Dialog 301: *result is the number entered (0 when it is none), not yet limited to the range.
void DebugNumInputDlgShow(const char* prompt, int* result, int initial, int minimum, int maximum);
// The value limited to the maximum and then raised to the minimum: a minimum above the maximum
// wins.
int ClampToItemRange(int value, int minimum, int maximum);

// The debug hot-key lock: the state block's second title-display word. 0 lets every debug key
// work, 2 only the clock keys, 1 none.
std::int32_t& DebugHotKeyLock();
// The fixed frame step in ms, 0 for real time: in debug mode the wait clock then advances by
// exactly this much each frame. Not saved.
extern int FixedFrameStep;
// The stopwatches of opcodes 40 and 41, and the running number of opcode 101's dumps.
constexpr int kDebugStopwatches = 32;
extern std::uint32_t DebugStopwatch[kDebugStopwatches];
extern int DebugDumpCounter;

}  // namespace sf
