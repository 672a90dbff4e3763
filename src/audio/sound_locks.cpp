/*
 * Wraps a mutex so that debug builds check the order of locking on each thread, using a
 * thread-local stack of ranks.
 */
#include "audio/sound_locks.h"

#include <cstdio>
#include <cstdlib>

namespace sf {

namespace {

#ifndef NDEBUG
constexpr int kMaxHeld = 8;
thread_local int heldRanks[kMaxHeld];
thread_local int heldCount = 0;

void NoteTaken(int rank) {
  // An equal rank aborts as well, so a thread cannot take the same lock twice.
  if (heldCount > 0 && heldRanks[heldCount - 1] >= rank) {
    std::fprintf(stderr, "sunfable: sound lock of rank %d taken while holding rank %d\n", rank,
                 heldRanks[heldCount - 1]);
    std::abort();
  }
  if (heldCount < kMaxHeld) heldRanks[heldCount] = rank;
  ++heldCount;
}

void NoteReleased() {
  if (heldCount > 0) --heldCount;
}
#else
// Release builds trust the order that the debug builds check.
void NoteTaken(int) {}
void NoteReleased() {}
#endif

}  // namespace

RankedMutex FadeLock{kFadeLockRank};
RankedMutex DsLock{kBackEndLockRank};

void RankedMutex::lock() {
  // Noted before the wait, so a wrong order aborts with a message instead of hanging.
  NoteTaken(rank_);
  mutex_.lock();
}

void RankedMutex::unlock() {
  mutex_.unlock();
  NoteReleased();
}

bool RankedMutex::try_lock() {
  if (!mutex_.try_lock()) return false;
  // Noted only after success, since a failed try holds nothing.
  NoteTaken(rank_);
  return true;
}

int HeldSoundLockCount() {
#ifndef NDEBUG
  return heldCount;
#else
  return 0;
#endif
}

}  // namespace sf
