// The two background slots and the 32 hik preload buffers, whose settings and names the save
// state block keeps. Not built yet: every function here is a stand-in.
#pragma once

#include "graphics/g00_image.h"

namespace sf {

// The two background slots reset, and their copies kept across special calls emptied; at the
// release their images freed, and the copies freed (withImages also releases the copies' images).
void HaikeiInitSlots();
void HaikeiInitExcallCopies();
void HaikeiFreeSlots();
void HaikeiFreeExcallCopies(int withImages);
// The same for the 32 hik preload buffers (withData also frees the copies' data).
void HaikeiBufInitAll();
void HaikeiBufInitExcallCopies();
void HaikeiBufFreeAll();
void HaikeiBufFreeExcallCopies(int withData);
// 1 while the background slot (0, 1) runs its animation or effect.
int HaikeiSlotRunning(int slot);
// At a transition's finish the next background slot (1) becomes the shown one (0).
void HaikeiCommitNext();
// After a load: both background slots reloaded from their restored settings.
void HaikeiRestoreAfterLoad();
// The g00 image of the background slot (0, 1) when it holds a loaded one (not a hik), else null.
const G00Image* HaikeiSlotG00Image(int slot);
// After a load: every hik preload buffer reloaded by its restored name.
void HaikeiBufReloadAll();

}  // namespace sf
