/*
 * Keeps the table of preloaded images in step with the G00 file system: a slot's name and tone say
 * what was asked for, and G00BufIndex holds the reference that must be released once. Loading goes
 * through G00BufFree, so the name is cleared first and set again only on success. The image copy
 * at the end stands apart and uses none of the slots.
 */
#include "graphics/g00_buf.h"

#include <algorithm>
#include <cstring>

#include "base/byte_ops.h"
#include "base/debug_mode.h"
#include "base/sjis_string.h"
#include "base/str_block.h"
#include "graphics/g00_fs.h"

namespace sf {

int32_t G00BufIndex[kG00BufSlotCount];
int32_t G00BufChangeCounter[kG00BufSlotCount];

namespace {

constexpr char kCopyTag[] = "VYK_CAPTURE_MOUSE_CURSOR";

bool InRange(int slot) { return slot >= 0 && slot < kG00BufSlotCount; }

void CountChange(int slot) {
  if (DebugModeFlag != 0) ++G00BufChangeCounter[slot];
}

void ReleaseG00(int index) {
  if (index >= 0 && index < kG00FsSlotCount) G00FsRelease(index);
}

}  // namespace

void G00BufInit() {
  // The indices are overwritten without a release, so this is for slots that hold nothing yet;
  // G00BufFreeAll gives references back.
  for (int i = 0; i < kG00BufSlotCount; ++i) {
    G00BufSlots[i].name[0] = '\0';
    G00BufIndex[i] = -1;
    CountChange(i);
  }
}

void G00BufFree(int slot) {
  if (!InRange(slot)) return;
  G00BufSlots[slot].name[0] = '\0';
  ReleaseG00(G00BufIndex[slot]);
  G00BufIndex[slot] = -1;
  CountChange(slot);
}

void G00BufFreeAll() {
  for (int i = 0; i < kG00BufSlotCount; ++i) G00BufFree(i);
}

void G00BufLoad(int slot, const char* name, int tone) {
  if (!InRange(slot)) return;
  const int held = G00BufIndex[slot];
  // Hides the held index from G00BufFree, which then clears the name without releasing the image;
  // that waits until the new load is done.
  G00BufIndex[slot] = -1;
  G00BufFree(slot);
  if (name) {
    const int index = G00FsLoad(name, tone, 0, 1, 0, 0, 0);
    G00BufIndex[slot] = index;
    if (index >= 0) {
      StrCopyBounded(name, G00BufSlots[slot].name, kG00BufNameSize);
      G00BufSlots[slot].tone = tone;
    }
  }
  ReleaseG00(held);
}

void G00BufReloadAll() {
  for (int i = 0; i < kG00BufSlotCount; ++i) {
    // A name restored from a save may lack its terminator: it is read within its field.
    char name[kG00BufNameSize + 1] = {};
    // The copy is needed for a second reason: G00BufLoad empties the slot's own name before it
    // loads.
    std::memcpy(name, G00BufSlots[i].name, kG00BufNameSize);
    if (name[0] != '\0') G00BufLoad(i, name, G00BufSlots[i].tone);
  }
}

int G00BufCountUsed() {
  return static_cast<int>(std::count_if(std::begin(G00BufSlots), std::end(G00BufSlots),
                                        [](const G00BufSlot& s) { return s.name[0] != '\0'; }));
}

void G00ImageCopy(const G00Image* source, G00Image* destination) {
  if (!source || !destination) return;
  *destination = *source;
  // The assignment also copied the source's handle; dropping it keeps two images from owning one
  // block.
  destination->block = MemBlock{};
  if (source->block.handle == 0) return;
  int64_t bytes = 0;
  switch (source->type) {
    case kG00ImageOpaque:
    case kG00ImageAlpha:
      bytes = int64_t{source->width} * source->height * 4;
      break;
    case kG00ImageParts:
      // The table's whole block: an empty or shared last item would make it look shorter.
      bytes = source->size;
      break;
    case kG00ImagePalettised:
      // A 16-bit colour count, four bytes a colour and one byte a pixel: 256 colours at 10 x 10
      // make 2 + 1024 + 100 = 1126.
      bytes = source->size >= 2 ? 2 + int64_t{ReadU16(source->block.As<const uint8_t>())} * 4 +
                                      int64_t{source->width} * source->height
                                : 0;
      break;
    default:
      break;
  }
  // Never more than the source block holds.
  bytes = std::min<int64_t>(bytes, source->size);
  if (bytes <= 0) {
    destination->size = 0;
    return;
  }
  DupBytesToBlock(destination->block, source->block.data, static_cast<int>(bytes), kCopyTag);
  destination->size = destination->block.handle != 0 ? static_cast<int>(bytes) : 0;
}

}  // namespace sf
