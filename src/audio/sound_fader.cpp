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
};
FaderState fader;

void FaderThreadLoop(std::stop_token stop) {
  std::mutex waitLock;
  std::condition_variable_any wake;
  while (!stop.stop_requested()) {
    SoundFaderStep();
    std::unique_lock hold(waitLock);
    wake.wait_for(hold, stop, std::chrono::milliseconds(50), [] { return false; });
  }
}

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
  const uint32_t last = fader.lastReading.exchange(now);
  FaderClock.fetch_add(static_cast<int32_t>(now - last), std::memory_order_relaxed);
}

void StartSoundFaderThread() {
  StopSoundFaderThread();
  FaderClock = 0;
  fader.lastReading = platform::TimeGetTime();
  if (SoundThreadsRun()) fader.thread = std::jthread(FaderThreadLoop);
}

void StopSoundFaderThread() {
  if (!fader.thread.joinable()) return;
  fader.thread.request_stop();
  fader.thread.join();
}

bool SoundFaderThreadRunning() { return fader.thread.joinable(); }

void RunSoundBackEndsOnce() {
  if (SoundThreadsRun()) return;
  DsStreamPass();
  DshowMonitorPass();
  SoundFaderStep();
}

}  // namespace sf
