#include "platform/present.h"

#include <algorithm>
#include <cstdint>

#include "platform/video_backend.h"

namespace sf::platform {

bool PresentFrame(const FrameView& frame, std::span<const Rect> dirty) {
  if (frame.pixels == nullptr || frame.width <= 0 || frame.height <= 0 ||
      frame.pitch < frame.width * 4) {
    return false;
  }
  VideoBackend& video = ActiveVideo();
  return video.WindowExists() && video.Present(frame, dirty);
}

Rect LetterboxRect(int clientW, int clientH, int frameW, int frameH) {
  if (clientW <= 0 || clientH <= 0 || frameW <= 0 || frameH <= 0) return {};
  // Fit to the width first; when that is too tall, fit to the height.
  std::int64_t width = clientW;
  std::int64_t height = std::int64_t{frameH} * clientW / frameW;
  if (height > clientH) {
    width = std::int64_t{frameW} * clientH / frameH;
    height = clientH;
  }
  Rect rect;
  rect.width = static_cast<int>(width);
  rect.height = static_cast<int>(height);
  rect.x = (clientW - rect.width) / 2;
  rect.y = (clientH - rect.height) / 2;
  return rect;
}

Rect ClipToFrame(const Rect& rect, int width, int height) {
  std::int64_t left = std::max<std::int64_t>(rect.x, 0);
  std::int64_t top = std::max<std::int64_t>(rect.y, 0);
  std::int64_t right = std::min<std::int64_t>(std::int64_t{rect.x} + rect.width, width);
  std::int64_t bottom = std::min<std::int64_t>(std::int64_t{rect.y} + rect.height, height);
  if (right <= left || bottom <= top) return {};
  return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
          static_cast<int>(bottom - top)};
}

}  // namespace sf::platform
