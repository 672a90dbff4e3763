/*
 * Replaces the scene's queued text, copied from a string or taken over as a block, and sets the
 * read position to its start.
 */
#include "interpreter/flow/text_printer.h"

#include "base/str_block.h"
#include "interpreter/flow/scene_files.h"

namespace sf {

namespace {

constexpr char kQueuedTextTag[] = "QUEUED_TEXT";

}  // namespace

void QueueSceneText(SceneRecord& rec, const char* text) {
  FreeQueuedText(rec);
  if (text == nullptr || text[0] == '\0') return;
  if (StrDupToBlock(rec.queuedText, text, kQueuedTextTag) <= 0) return;
  rec.queuedTextPos = rec.queuedText.As<const char>();
}

void QueueSceneTextBlock(SceneRecord& rec, MemBlock block) {
  FreeQueuedText(rec);
  if (block.data == nullptr || block.As<const char>()[0] == '\0') {
    // The block belongs to this function from the call on, so one that is not queued is freed
    // here.
    MemFree(block);
    return;
  }
  rec.queuedText = block;
  rec.queuedTextPos = rec.queuedText.As<const char>();
}

}  // namespace sf
