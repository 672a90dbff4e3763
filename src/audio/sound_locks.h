// The sound back end's locks and their order. Whoever needs more than one takes FadeLock first,
// then one back-end lock (DsLock), then VorbisLock; a thread that takes them the other way round
// can deadlock against the fader thread. In a debug build every thread keeps the ranks it holds
// and an inversion aborts, so a test that plants one fails.
#pragma once

#include <mutex>

namespace sf {

enum SoundLockRank : int {
  kFadeLockRank = 1,
  kBackEndLockRank = 2,
};

// A mutex with its place in the order.
class RankedMutex {
 public:
  explicit constexpr RankedMutex(int rank) : rank_(rank) {}
  void lock();
  void unlock();
  bool try_lock();

 private:
  std::mutex mutex_;
  int rank_;
};

// Guards the fades of every back end; the fader thread holds it during each step.
extern RankedMutex FadeLock;
// Guards the 64 DirectSound channels, their streams and their ring buffers.
extern RankedMutex DsLock;

// The ranks the calling thread holds, innermost last (debug builds; empty otherwise).
int HeldSoundLockCount();

}  // namespace sf
