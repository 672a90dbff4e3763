#include "platform/video_backend.h"

#include "platform/backend.h"

namespace sf::platform {

VideoBackend& ActiveVideo() {
  return ActiveBackend() == Backend::kSdl ? SdlVideo() : HeadlessVideo();
}

}  // namespace sf::platform
