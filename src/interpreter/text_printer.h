// The scene's queued text and the multi-message record. Not built yet: the multi-message record
// is a stand-in.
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
// Module 0:3's opcode 112: the live record built from the command's lines at rec's position for
// the current window. Not built yet.
void BuildMultiMsg(InterpContext& ctx, SceneRecord& rec);

}  // namespace sf
