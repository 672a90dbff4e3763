/*
 * Opens and closes the sound system on the headless device and drives it by hand in slices of up
 * to 100 ms. The thread mode is set before the devices open; stopping ends the fader before it
 * releases them.
 */
#include "support/sound_passes.h"

#include <algorithm>

#include "audio/ds_channels.h"
#include "audio/dshow_channels.h"
#include "audio/sound_fader.h"
#include "audio/sound_system.h"
#include "base/system_save_record.h"
#include "platform/backend.h"
#include "platform/headless/headless.h"

namespace sf::test {

void StartHeadlessSound() {
  platform::ForceBackend(platform::Backend::kHeadless);
  platform::headless::Reset();
  SetSoundThreadMode(SoundThreadMode::kPerFrame);
  SystemSave.soundNoiseFix = 0;
  SoundOutputFormat = 2048;
  InitDirectSound();
  InitDirectShow();
  StartSoundFaderThread();
}

void StopHeadlessSound() {
  StopSoundFaderThread();
  ReleaseDirectShow();
  ReleaseDirectSound();
  SoundOutputFormat = 128;
  SetSoundThreadMode(SoundThreadMode::kFollowBackend);
  platform::headless::Reset();
}

std::vector<int16_t> RunSoundPasses(VirtualClock& clock, int frames, int rate) {
  // The rate must be at least 10, or a pass would have 0 frames and the loop would not end.
  const int framesPerPass = rate / 10;  // the stream pass runs every 100 ms
  platform::headless::ClearAudioCapture();
  while (frames > 0) {
    const int now = std::min(frames, framesPerPass);
    platform::headless::MixAudioFrames(now);
    // 4410 frames at 44100 advance 100 ms; a rest of 1000 advances 22, rounded down.
    clock.Advance(static_cast<uint32_t>(now * 1000 / rate));
    DsStreamPass();
    DshowMonitorPass();
    SoundFaderStep();
    frames -= now;
  }
  return platform::headless::AudioCaptureSamples();
}

}  // namespace sf::test
