// The save-point history that debug mode keeps: a ring of the last save-point images, each with
// the local time it was taken, from which the debugger's history window loads a chosen one.
#pragma once

#include <cstdint>

#include "base/memory.h"
#include "interpreter/saves/save_state_block.h"
#include "platform/clock.h"

namespace sf {

struct SaveHistoryEntry {
  int32_t state;  // 0 recorded; the debugger marks an entry it loaded with 2
  platform::LocalTime time;
  SaveStateBlock image;
};

struct SaveHistoryRing {
  MemBlock block;  // capacity entries, untracked
  int capacity = 0;
  int next = 0;    // the entry the next recording goes to
  int filled = 0;  // entries recorded, up to capacity
  int oldest = 0;  // the oldest entry once the ring is full
  int wrapped = 0;
  uint32_t lastRecordTime = 0;  // TimeGetTime of the last recording
};
extern SaveHistoryRing SaveHistory;

// Restore point 99998: the history entry that the history window copied out to be loaded, with
// the headline of its debug note. SaveHistoryLoadReady is 1 while the buffer holds an entry.
extern SaveStateBlock SaveHistoryLoadImage;
extern int SaveHistoryLoadReady;
extern char SaveHistoryLoadHeadline[128];

// Start-up in debug mode: an empty ring of n entries (none for n <= 0).
void AllocSaveHistory(int n);
// Frees the ring and starts the throttle anew (release of the start-up data).
void ResetSaveHistory();
// Records a save-point image unless the last recording is less than 3000 ms old.
void PushSaveHistory(const SaveStateBlock* image);
// The entry at a ring index, null outside the ring. The history window marks the entries it
// loaded.
SaveHistoryEntry* SaveHistoryEntryAt(int index);

}  // namespace sf
