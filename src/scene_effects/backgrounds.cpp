#include "scene_effects/backgrounds.h"

namespace sf {

void HaikeiInitSlots() {}                                    // Stand-in: background slots
void HaikeiInitExcallCopies() {}                             // Stand-in: background slots
void HaikeiFreeSlots() {}                                    // Stand-in: background slots
void HaikeiFreeExcallCopies(int) {}                          // Stand-in: background slots
void HaikeiBufInitAll() {}                                   // Stand-in: hik preload buffers
void HaikeiBufInitExcallCopies() {}                          // Stand-in: hik preload buffers
void HaikeiBufFreeAll() {}                                   // Stand-in: hik preload buffers
void HaikeiBufFreeExcallCopies(int) {}                       // Stand-in: hik preload buffers
int HaikeiSlotRunning(int) { return 0; }                     // Stand-in: background slots
void HaikeiRestoreAfterLoad() {}                             // Stand-in: background slots
void HaikeiCommitNext() {}                                   // Stand-in: background slots
void HaikeiBufReloadAll() {}                                 // Stand-in: hik preload buffers
const G00Image* HaikeiSlotG00Image(int) { return nullptr; }  // Stand-in: background slots

}  // namespace sf
