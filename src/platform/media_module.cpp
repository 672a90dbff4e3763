// The entry point of the media module (built only into sunfable_media.so; see media_module.h).
#include "platform/media_module.h"

#include "platform/audio_mixer.h"

namespace sf::platform {
namespace {

// Constant-initialised, so the table is complete as soon as the module is loaded. The loader
// compares version and size with its own before it calls through any pointer.
constexpr MediaModule kTable = {
    .version = kMediaModuleVersion,
    .size = sizeof(MediaModule),
    .open = MediaOpen,
    .close = MediaClose,
    .closeAll = MediaCloseAll,
    .duration = MediaDuration,
    .hasVideo = MediaHasVideo,
    .hasAudio = MediaHasAudio,
    .seek = MediaSeek,
    .run = MediaRun,
    .stop = MediaStop,
    .isRunning = MediaIsRunning,
    .position = MediaPosition,
    .pollEvent = MediaPollEvent,
    .setVolume = MediaSetVolume,
    .setVideoRect = MediaSetVideoRect,
    .videoRect = MediaVideoRect,
    .nextVideoFrameMs = MediaNextVideoFrameMs,
    .takeVideoFrame = MediaTakeVideoFrame,
    .drawVideo = DrawMediaVideo,
    .videoShown = MediaVideoShown,
    .fillForMix = FillMediaForMix,
};

}  // namespace
}  // namespace sf::platform

// C linkage keeps the name unmangled, so dlsym finds it by the spelling in kMediaModuleEntry.
extern "C" __attribute__((visibility("default"))) const sf::platform::MediaModule*
sunfable_media_module() {
  // The table has static storage, so the pointer holds for as long as the module stays loaded.
  return &sf::platform::kTable;
}
