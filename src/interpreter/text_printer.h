// The scene's queued text, the multi-message record and the choice heads. Not built yet: the
// multi-message record and the choice heads are stand-ins.
#pragma once

#include <cstdint>

#include "base/memory.h"

namespace sf {

struct InterpContext;
struct SceneRecord;

// Puts text into the scene's queued text block (the old block freed), which RunScript prints
// before the bytecode goes on; a null or empty text queues nothing.
void QueueSceneText(SceneRecord& rec, const char* text);
// Queues a text block (taken over, the old queued block freed); an empty block queues nothing.
void QueueSceneTextBlock(SceneRecord& rec, MemBlock block);

// The multi-message record of MULTI_MESSAGE; its preparation takes the position after the header.
int IsMultiMsgActive();
void PrepareMultiMsg(const uint8_t* pos, InterpContext& ctx, SceneRecord& rec);
// One step; 0 when finished.
int StepMultiMsg(SceneRecord& rec);
void FreeMultiMsg();
// The live record and the copy kept across special calls reset at the game's start; the copy
// freed at its release.
void InitMultiMsg();
void InitMultiMsgSaved();
// A special call keeps the live record aside (the old kept one freed, the live one cleared) and
// puts it back (the call's own freed).
void SetAsideMultiMsg();
void PutBackMultiMsg();
void FreeMultiMsgSaved();

// The choice heads of module 0:2 (opcodes 0/10 A, 1/11 B, 2/3/12/13 C, 4/14 D): what the opcode
// carries before its parameters; each returns the position after it.
const uint8_t* ReadSelHeadA(InterpContext& ctx, const uint8_t* pos, SceneRecord& rec);
const uint8_t* ReadSelHeadB(InterpContext& ctx, const uint8_t* pos, SceneRecord& rec);
const uint8_t* ReadSelHeadC(InterpContext& ctx, const uint8_t* pos, SceneRecord& rec);
const uint8_t* ReadSelHeadD(InterpContext& ctx, const uint8_t* pos, SceneRecord& rec);

}  // namespace sf
