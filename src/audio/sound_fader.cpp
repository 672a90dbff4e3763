/*
 * Runs the periodic sound work: the stream pass, the monitor pass and one step of the fades.
 * RunSoundThread does it on its own thread in steps of a fixed length, while RunSoundBackEndsOnce
 * does one round on the caller's thread when no sound thread runs. The start, the stop and the
 * loop share the one fader record.
 */
#include "audio/sound_fader.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include "audio/cd_audio.h"
#include "audio/ds_channels.h"
#include "audio/dshow_channels.h"
#include "audio/sound_locks.h"
#include "audio/wave_out.h"
#include "platform/clock.h"

namespace sf {

namespace {

struct FaderState {
  std::jthread thread;
  std::atomic<uint32_t> lastReading{0};
  std::atomic<SoundThreadWait> wait{nullptr};
};
FaderState fader;

// Nothing notifies the local condition variable: the wait ends at the time limit or when stop is
// requested. The signed difference keeps until valid across a wrap of the counter.
bool WaitOnTheClock(uint32_t until, std::stop_token stop) {
  std::mutex waitLock;
  std::condition_variable_any wake;
  std::unique_lock hold(waitLock);
  const auto left = static_cast<int32_t>(until - platform::TimeGetTime());
  if (left > 0) wake.wait_for(hold, stop, std::chrono::milliseconds(left), [] { return false; });
  return !stop.stop_requested();
}

// The steps until a pass's next run.
int64_t StepsAfter(bool busy) { return busy ? kSoundPassBusySteps : kSoundPassIdleSteps; }

}  // namespace

void SoundFaderStep() {
  {
    std::lock_guard hold(FadeLock);
    StepWaveOutFades();
    StepCdFades();
    StepDsFades();
    StepDshowFades();
  }
  const uint32_t now = platform::TimeGetTime();
  // The exchange leaves the new reading for the next step, and the unsigned difference stays right
  // when the counter wraps.
  const uint32_t last = fader.lastReading.exchange(now);
  FaderClock.fetch_add(static_cast<int32_t>(now - last), std::memory_order_relaxed);
}

void StartSoundFaderThread() {
  StopSoundFaderThread();
  FaderClock = 0;
  // Set before the thread starts, so that its first step adds only the time since this moment.
  fader.lastReading = platform::TimeGetTime();
  if (SoundThreadsRun()) fader.thread = std::jthread(RunSoundThread);
}

void StopSoundFaderThread() {
  if (!fader.thread.joinable()) return;
  fader.thread.request_stop();
  fader.thread.join();
}

bool SoundFaderThreadRunning() { return fader.thread.joinable(); }

void SetSoundThreadWait(SoundThreadWait wait) { fader.wait = wait; }

void RunSoundThread(std::stop_token stop) {
  // Both passes run at step 0. A busy one is due again at step 2, 100 ms later, an idle one at
  // step 6.
  int64_t streamDue = 0, monitorDue = 0;
  uint32_t next = platform::TimeGetTime();
  for (int64_t step = 0;; ++step) {
    if (step >= streamDue) streamDue = step + StepsAfter(DsStreamPass());
    if (step >= monitorDue) monitorDue = step + StepsAfter(DshowMonitorPass());
    SoundFaderStep();
    // The steps keep their times; one that ran late (a suspended machine) starts them anew.
    next += kSoundThreadStepMs;
    if (static_cast<int32_t>(next - platform::TimeGetTime()) < 0) {
      next = platform::TimeGetTime() + kSoundThreadStepMs;
    }
    const SoundThreadWait wait = fader.wait.load();
    if (!(wait != nullptr ? wait : WaitOnTheClock)(next, stop)) return;
  }
}

void RunSoundBackEndsOnce() {
  if (SoundThreadsRun()) return;
  DsStreamPass();
  DshowMonitorPass();
  SoundFaderStep();
}

}  // namespace sf
