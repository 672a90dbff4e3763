/*
 * Works out which part of a frame is shown and where it lands in the window, then hands both to
 * the active video backend. The two present calls share the same path: check the frame, check that
 * a window exists, compute the rectangles, present, and note the frame as shown only if that
 * succeeded. The geometry functions keep no state and widen to 64 bits where sums or products
 * could overflow an int.
 */
#include "platform/present.h"

#include <algorithm>
#include <cstdint>

#include "platform/video_backend.h"

namespace sf::platform {

namespace {

// Moves one side of the target by the share of the source that was cut away on that side.
int CutShare(std::int64_t cut, std::int64_t sourceSize, std::int64_t targetSize) {
  // Truncation never takes more than the exact share, so a visible sliver keeps a pixel: 99 of 100
  // source pixels cut from a 10 pixel target removes 9.
  return static_cast<int>(cut * targetSize / sourceSize);
}

}  // namespace

bool PresentFrame(const FrameView& frame, std::span<const Rect> dirty) {
  if (!FrameIsValid(frame)) return false;
  VideoBackend& video = ActiveVideo();
  if (!video.WindowExists()) return false;
  const WindowSize client = video.ClientSize();
  if (!video.Present(frame, dirty, {0, 0, frame.width, frame.height},
                     LetterboxRect(client.width, client.height, frame.width, frame.height))) {
    return false;
  }
  NoteFrameShown();
  return true;
}

bool PresentFrameAt(const FrameView& frame, std::span<const Rect> dirty, const Rect& source,
                    const Rect& target) {
  if (!FrameIsValid(frame)) return false;
  VideoBackend& video = ActiveVideo();
  if (!video.WindowExists()) return false;
  Rect cut, placed;
  // The result is ignored on purpose: with both rectangles empty the backend is still called, so
  // the client area turns black.
  FitSourceToFrame(frame.width, frame.height, source, target, &cut, &placed);
  if (!video.Present(frame, dirty, cut, placed)) return false;
  NoteFrameShown();
  return true;
}

bool FitSourceToFrame(int width, int height, const Rect& source, const Rect& target, Rect* cut,
                      Rect* placed) {
  *cut = ClipToFrame(source, width, height);
  *placed = {};
  // A cut that is not empty also means the source size is positive, so the divisions in CutShare
  // are sound.
  if (cut->Empty() || target.Empty()) {
    *cut = {};
    return false;
  }
  const std::int64_t sourceRight = std::int64_t{source.x} + source.width;
  const std::int64_t sourceBottom = std::int64_t{source.y} + source.height;
  const std::int64_t targetRight =
      std::int64_t{target.x} + target.width -
      CutShare(sourceRight - (cut->x + cut->width), source.width, target.width);
  const std::int64_t targetBottom =
      std::int64_t{target.y} + target.height -
      CutShare(sourceBottom - (cut->y + cut->height), source.height, target.height);
  // A source at x -50, 100 wide, on a frame 100 wide with a target 200 wide at 0 is cut to 0..50.
  // The left loses 50 * 200 / 100 = 100 and the right nothing, so the picture lands at 100, 100
  // wide.
  placed->x = target.x + CutShare(cut->x - source.x, source.width, target.width);
  placed->y = target.y + CutShare(cut->y - source.y, source.height, target.height);
  placed->width = static_cast<int>(std::max<std::int64_t>(targetRight - placed->x, 0));
  placed->height = static_cast<int>(std::max<std::int64_t>(targetBottom - placed->y, 0));
  if (placed->Empty()) {
    *cut = {};
    *placed = {};
    return false;
  }
  return true;
}

bool FrameIsValid(const FrameView& frame) {
  return frame.pixels != nullptr && frame.width > 0 && frame.height > 0 &&
         frame.pitch >= frame.width * 4;
}

Rect LetterboxRect(int clientW, int clientH, int frameW, int frameH) {
  if (clientW <= 0 || clientH <= 0 || frameW <= 0 || frameH <= 0) return {};
  // Fit to the width first; when that is too tall, fit to the height.
  std::int64_t width = clientW;
  std::int64_t height = std::int64_t{frameH} * clientW / frameW;
  // An 800x600 frame in a 1000x500 client area would be 750 high, so it becomes 666x500 with its
  // left edge at 167.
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
  // Summed in 64 bits, so a rectangle near the int limit does not wrap. A negative width or height
  // ends up empty below.
  std::int64_t right = std::min<std::int64_t>(std::int64_t{rect.x} + rect.width, width);
  std::int64_t bottom = std::min<std::int64_t>(std::int64_t{rect.y} + rect.height, height);
  if (right <= left || bottom <= top) return {};
  return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
          static_cast<int>(bottom - top)};
}

}  // namespace sf::platform
