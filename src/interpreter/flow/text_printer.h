// The scene's queued text.
#pragma once

#include "base/memory.h"

namespace sf {

struct SceneRecord;

// Puts text into the scene's queued text block (the old block freed), which RunScript prints
// before the bytecode goes on; a null or empty text queues nothing.
void QueueSceneText(SceneRecord& rec, const char* text);
// Queues a text block (taken over, the old queued block freed); an empty block queues nothing.
void QueueSceneTextBlock(SceneRecord& rec, MemBlock block);

}  // namespace sf
