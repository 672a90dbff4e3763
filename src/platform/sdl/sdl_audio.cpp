#include <SDL.h>

#include <cstring>

#include "platform/audio_mixer.h"
#include "platform/sdl/sdl_start.h"

namespace sf::platform {

namespace {

// One SDL device opened in the asked format with no changes allowed, so that SDL converts to the
// hardware and our mixer always writes the format it was given.
class SdlAudioBackend final : public AudioBackend {
 public:
  bool Open(const AudioFormat& format) override {
    if (!held_) {
      [[maybe_unused]] SdlLeakCheckPause pause;
      if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
      held_ = true;
    }
    format_ = format;
    suspended_ = false;
    // Without a device SDL's audio stays started until the video stops (ReleaseIdle): stopping
    // it waits for its device-watch thread, up to a tenth of a second at every start of a
    // machine without sound.
    return OpenDevice();
  }

  void Close() override {
    if (device_ == 0 && !suspended_) return;
    CloseDevice();
    suspended_ = false;
    Stop();
  }

  // SDL keeps a paused device's thread running, waking many times a second to write silence:
  // a pause closes the device instead, keeping SDL's audio started so that the resume is quick.
  bool Pause(bool paused) override {
    if (paused) {
      if (device_ == 0) return true;
      CloseDevice();
      suspended_ = true;
      return true;
    }
    if (!suspended_) return true;
    suspended_ = false;
    return OpenDevice();
  }

  // Stops SDL's audio when it was left started without a device.
  void ReleaseIdle() {
    if (held_ && device_ == 0 && !suspended_) Stop();
  }

 private:
  bool OpenDevice() {
    SDL_AudioSpec want{};
    want.freq = format_.rate;
    want.format = format_.bits == 8 ? AUDIO_U8 : AUDIO_S16LSB;
    want.channels = static_cast<Uint8>(format_.channels);
    // About 46 ms at 44.1 kHz: the device's thread wakes once a buffer, and a sound started or
    // a volume changed is still heard within a few frames.
    want.samples = format_.rate >= 32000 ? 2048 : 1024;
    want.callback = &SdlAudioBackend::Callback;
    want.userdata = this;
    frameBytes_ = format_.FrameBytes();
    silence_ = format_.SilenceByte();
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) return false;
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

  void CloseDevice() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    device_ = 0;
  }

  static void Callback(void* user, Uint8* stream, int length) {
    auto* self = static_cast<SdlAudioBackend*>(user);
    const int frames = length / self->frameBytes_;
    Mixer().Mix(stream, frames);
    const int mixed = frames * self->frameBytes_;
    std::memset(stream + mixed, self->silence_, static_cast<size_t>(length - mixed));
  }

  // Stops SDL's audio, and SDL itself when nothing else of it runs.
  void Stop() {
    [[maybe_unused]] SdlLeakCheckPause pause;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    held_ = false;
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
  }

  bool held_ = false;  // this holds SDL's audio started
  SDL_AudioDeviceID device_ = 0;
  bool suspended_ = false;  // the device was let go by a pause
  AudioFormat format_;
  int frameBytes_ = 4;
  std::uint8_t silence_ = 0;
};

SdlAudioBackend& TheBackend() {
  static SdlAudioBackend backend;
  return backend;
}

}  // namespace

AudioBackend& SdlAudio() { return TheBackend(); }

void ReleaseIdleSdlAudio() { TheBackend().ReleaseIdle(); }

}  // namespace sf::platform
