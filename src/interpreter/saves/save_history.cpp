/*
 * Copies save-point images into a ring of entries in one memory block, overwriting the oldest once
 * it is full. AllocSaveHistory must come first: without its block, pushes do nothing and lookups
 * return null. An index names a slot in the ring, not an age.
 */
#include "interpreter/saves/save_history.h"

#include <cstring>

#include "interpreter/flow/debugger_hooks.h"

namespace sf {

SaveHistoryRing SaveHistory;
SaveStateBlock SaveHistoryLoadImage;
int SaveHistoryLoadReady = 0;
char SaveHistoryLoadHeadline[128] = {};

namespace {

constexpr char kSaveHistoryTag[] = "SaveHistory";
// Save points come at every message; the history keeps at most one per three seconds.
constexpr uint32_t kRecordInterval = 3000;

SaveHistoryEntry* Entries() { return SaveHistory.block.As<SaveHistoryEntry>(); }

}  // namespace

void AllocSaveHistory(int n) {
  ResetSaveHistory();
  if (n <= 0) return;
  MemAllocUntracked(SaveHistory.block, n * static_cast<int>(sizeof(SaveHistoryEntry)),
                    kSaveHistoryTag);
  if (SaveHistory.block.handle != 0) SaveHistory.capacity = n;
}

void ResetSaveHistory() {
  // Freed before the ring is overwritten, or the handle would be lost.
  MemFreeUntracked(SaveHistory.block);
  SaveHistory = {};
  SaveHistory.lastRecordTime = platform::TimeGetTime();
}

void PushSaveHistory(const SaveStateBlock* image) {
  SaveHistoryRing& ring = SaveHistory;
  if (ring.block.handle == 0 || ring.capacity <= 0) return;
  const uint32_t now = platform::TimeGetTime();
  // The unsigned difference stays right when the clock wraps; an empty ring skips the test.
  if (ring.filled > 0 && now - ring.lastRecordTime < kRecordInterval) return;
  SaveHistoryEntry& entry = Entries()[ring.next];
  entry.state = 0;
  entry.time = platform::GetLocalTime();
  std::memcpy(&entry.image, image, sizeof entry.image);
  ring.lastRecordTime = now;
  ring.next = (ring.next + 1) % ring.capacity;
  if (ring.filled < ring.capacity) {
    ++ring.filled;
  } else {
    // With capacity 3, the fourth push fills slot 0 and moves oldest to 1.
    ring.oldest = (ring.oldest + 1) % ring.capacity;
    ring.wrapped = 1;
  }
  TellDebugger(InterpreterDebugger.refreshSavePointHistory, 1);
}

SaveHistoryEntry* SaveHistoryEntryAt(int index) {
  if (SaveHistory.block.handle == 0 || index < 0 || index >= SaveHistory.filled) return nullptr;
  return &Entries()[index];
}

}  // namespace sf
