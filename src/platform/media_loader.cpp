// The media player of the program: the calls of media.h handed to the media module, which is
// opened when media is first opened (see media_module.h). Until then no player exists, so every
// other call gives what it gives without players. A module that is missing or cannot be loaded
// is said once on stderr, and every open then fails as for a file that cannot be played.
#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>

#include "platform/audio_mixer.h"
#include "platform/media_module.h"
#include "platform/process.h"

namespace sf::platform {

namespace {

std::atomic<const MediaModule*> loaded{nullptr};

const MediaModule* OpenModule() {
  const std::string folder = ProgramFolder();
  std::string error = "the program's folder cannot be read";
  // Beside the program (where the build puts it), else in lib/sunfable of an installation.
  for (const std::string& place : {folder, folder + "../lib/sunfable/"}) {
    if (folder.empty()) break;
    const std::string path = place + kMediaModuleFile;
    if (access(path.c_str(), F_OK) != 0) {
      error = std::string(kMediaModuleFile) + " is not beside the program nor in " + folder +
              "../lib/sunfable";
      continue;
    }
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
      const char* why = dlerror();
      error = why != nullptr ? why : "cannot load " + path;
      break;
    }
    const auto entry = reinterpret_cast<MediaModuleEntry>(dlsym(module, kMediaModuleEntry));
    const MediaModule* table = entry != nullptr ? entry() : nullptr;
    if (table != nullptr && table->version == kMediaModuleVersion &&
        table->size == static_cast<int>(sizeof(MediaModule))) {
      // Never closed: its sound sources stay in the mixer and its players run threads.
      return table;
    }
    dlclose(module);
    error = path + " is not this program's media module";
    break;
  }
  std::fprintf(stderr, "sunfable: movies and mp3 files cannot be played: %s\n", error.c_str());
  return nullptr;
}

// The module, opened at the first call.
const MediaModule* Module() {
  static std::once_flag once;
  std::call_once(once, [] { loaded.store(OpenModule(), std::memory_order_release); });
  return loaded.load(std::memory_order_acquire);
}

// The module when it is open; null before the first media open (or when it failed).
const MediaModule* Loaded() { return loaded.load(std::memory_order_acquire); }

}  // namespace

MediaPlayer MediaOpen(std::string_view path) {
  const MediaModule* m = Module();
  return m != nullptr ? m->open(path) : 0;
}

void MediaClose(MediaPlayer player) {
  if (const MediaModule* m = Loaded()) m->close(player);
}

void MediaCloseAll() {
  if (const MediaModule* m = Loaded()) m->closeAll();
}

double MediaDuration(MediaPlayer player) {
  const MediaModule* m = Loaded();
  return m != nullptr ? m->duration(player) : 0;
}

bool MediaHasVideo(MediaPlayer player) {
  const MediaModule* m = Loaded();
  return m != nullptr && m->hasVideo(player);
}

bool MediaHasAudio(MediaPlayer player) {
  const MediaModule* m = Loaded();
  return m != nullptr && m->hasAudio(player);
}

bool MediaSeek(MediaPlayer player, double sec) {
  const MediaModule* m = Loaded();
  return m != nullptr && m->seek(player, sec);
}

bool MediaRun(MediaPlayer player) {
  const MediaModule* m = Loaded();
  return m != nullptr && m->run(player);
}

void MediaStop(MediaPlayer player) {
  if (const MediaModule* m = Loaded()) m->stop(player);
}

bool MediaIsRunning(MediaPlayer player) {
  const MediaModule* m = Loaded();
  return m != nullptr && m->isRunning(player);
}

double MediaPosition(MediaPlayer player) {
  const MediaModule* m = Loaded();
  return m != nullptr ? m->position(player) : -1;
}

MediaEvent MediaPollEvent(MediaPlayer player) {
  const MediaModule* m = Loaded();
  return m != nullptr ? m->pollEvent(player) : MediaEvent::kNone;
}

void MediaSetVolume(MediaPlayer player, int hundredthsDb) {
  if (const MediaModule* m = Loaded()) m->setVolume(player, hundredthsDb);
}

void MediaSetVideoRect(MediaPlayer player, const Rect& rect) {
  if (const MediaModule* m = Loaded()) m->setVideoRect(player, rect);
}

Rect MediaVideoRect(MediaPlayer player) {
  const MediaModule* m = Loaded();
  return m != nullptr ? m->videoRect(player) : Rect{};
}

int MediaNextVideoFrameMs() {
  const MediaModule* m = Loaded();
  return m != nullptr ? m->nextVideoFrameMs() : -1;
}

bool MediaTakeVideoFrame(MediaPlayer player, const MutableFrameView& into) {
  const MediaModule* m = Loaded();
  return m != nullptr && m->takeVideoFrame(player, into);
}

void DrawMediaVideo(const MutableFrameView& picture) {
  if (const MediaModule* m = Loaded()) m->drawVideo(picture);
}

bool MediaVideoShown() {
  const MediaModule* m = Loaded();
  return m != nullptr && m->videoShown();
}

void FillMediaForMix(int frames) {
  if (const MediaModule* m = Loaded()) m->fillForMix(frames);
}

}  // namespace sf::platform
