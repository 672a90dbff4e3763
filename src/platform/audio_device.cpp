#include "platform/audio_device.h"

#include <atomic>
#include <mutex>

#include "platform/audio_mixer.h"
#include "platform/backend.h"

namespace sf::platform {

namespace {

// The device calls come from the user-interface thread and the sound threads; the device lock
// orders them. The mix callback never takes it, so holding it while a back end closes its device
// cannot wait on the mix.
struct DeviceState {
  std::mutex lock;
  AudioBackend* backend = nullptr;
  std::atomic<bool> open{false};
  bool paused = false;
};

DeviceState& Device() {
  static DeviceState device;
  return device;
}

// Forgets the device once its back end has let it go: every buffer is freed.
void DropLocked(DeviceState& device) {
  device.backend = nullptr;
  device.open = false;
  device.paused = false;
  Mixer().FreeAll();
}

void CloseLocked(DeviceState& device) {
  if (device.backend == nullptr) return;
  device.backend->Close();
  DropLocked(device);
}

}  // namespace

bool AudioOpen(const AudioFormat& format) {
  DeviceState& device = Device();
  std::lock_guard hold(device.lock);
  CloseLocked(device);
  if (!IsValidAudioFormat(format)) return false;
  AudioBackend& backend = ActiveBackend() == Backend::kSdl ? SdlAudio() : HeadlessAudio();
  Mixer().SetDeviceFormat(format);
  if (!backend.Open(format)) return false;
  device.backend = &backend;
  device.open = true;
  return true;
}

bool AudioSetFormat(const AudioFormat& format) {
  DeviceState& device = Device();
  std::lock_guard hold(device.lock);
  if (device.backend == nullptr || !IsValidAudioFormat(format)) return false;
  if (Mixer().DeviceFormat() == format) return true;
  // The back end's device is closed before the mixer changes, so no mix runs half in the old
  // format; the buffers stay in the mixer.
  device.backend->Close();
  Mixer().SetDeviceFormat(format);
  if (!device.backend->Open(format)) {
    DropLocked(device);
    return false;
  }
  if (device.paused) device.backend->Pause(true);
  return true;
}

void AudioPause(bool paused) {
  DeviceState& device = Device();
  std::lock_guard hold(device.lock);
  if (device.backend == nullptr || device.paused == paused) return;
  device.paused = paused;
  if (!device.backend->Pause(paused)) {
    device.backend->Close();
    DropLocked(device);
  }
}

bool AudioIsPaused() {
  DeviceState& device = Device();
  std::lock_guard hold(device.lock);
  return device.paused;
}

void AudioClose() {
  DeviceState& device = Device();
  std::lock_guard hold(device.lock);
  CloseLocked(device);
}

bool AudioIsOpen() { return Device().open; }

AudioFormat AudioDeviceFormat() { return Mixer().DeviceFormat(); }

AudioBuffer AudioBufferCreate(const AudioFormat& format, int ringBytes) {
  if (!AudioIsOpen()) return 0;
  return Mixer().Create(format, ringBytes);
}

AudioBuffer AudioBufferCreateForCd(const AudioFormat& format, int ringBytes) {
  if (!AudioIsOpen()) return 0;
  return Mixer().Create(format, ringBytes, true);
}

bool AudioBufferWrite(AudioBuffer buffer, int offset, const void* bytes, int count) {
  bool written = false;
  Mixer().WithRing(buffer, [&](RingSource& ring) { written = ring.Write(offset, bytes, count); });
  return written;
}

bool AudioBufferIsSilent(AudioBuffer buffer, int from, int to) {
  bool silent = false;
  Mixer().WithRing(buffer, [&](RingSource& ring) { silent = ring.IsSilent(from, to); });
  return silent;
}

bool AudioBufferPlay(AudioBuffer buffer, bool loop) {
  return Mixer().WithRing(buffer, [&](RingSource& ring) { ring.Play(loop); });
}

bool AudioBufferSetLooping(AudioBuffer buffer, bool loop) {
  return Mixer().WithRing(buffer, [&](RingSource& ring) { ring.SetLooping(loop); });
}

void AudioBufferStop(AudioBuffer buffer) {
  Mixer().WithRing(buffer, [](RingSource& ring) { ring.Stop(); });
}

bool AudioBufferIsPlaying(AudioBuffer buffer) {
  bool playing = false;
  Mixer().WithRing(buffer, [&](RingSource& ring) { playing = ring.IsPlaying(); });
  return playing;
}

int AudioBufferPosition(AudioBuffer buffer) {
  int position = -1;
  Mixer().WithRing(buffer, [&](RingSource& ring) { position = ring.Position(); });
  return position;
}

bool AudioBufferSetVolume(AudioBuffer buffer, int hundredthsDb) {
  return Mixer().WithRing(buffer, [&](RingSource& ring) { ring.SetVolume(hundredthsDb); });
}

void AudioBufferFree(AudioBuffer buffer) { Mixer().Free(buffer); }

}  // namespace sf::platform
