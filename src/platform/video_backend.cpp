/*
 * Chooses SDL or headless anew at each call, and supplies the default, sleeping wait.
 */
#include "platform/video_backend.h"

#include "platform/backend.h"
#include "platform/clock.h"

namespace sf::platform {

void VideoBackend::WaitForEvents(uint32_t ms) { Sleep(ms); }

VideoBackend& ActiveVideo() {
  return ActiveBackend() == Backend::kSdl ? SdlVideo() : HeadlessVideo();
}

}  // namespace sf::platform
