/*
 * Passes frames to the active video backend, refusing to create a presenter without pixels or a
 * main window, cutting each draw's source to its frame and choosing the filter from the scale.
 */
#include "platform/gpu_present.h"

#include "platform/video_backend.h"

namespace sf::platform {

bool GpuPresenterCreate(int width, int height, std::string* error) {
  VideoBackend& video = ActiveVideo();
  if (width <= 0 || height <= 0) {
    *error = "the frame has no pixels";
    return false;
  }
  if (!video.WindowExists()) {
    *error = "there is no main window";
    return false;
  }
  return video.GpuCreate(width, height, error);
}

int GpuPresenterDraw(const GpuDrawRecord& record) {
  if (!FrameIsValid(record.frame)) return kGpuOk;
  // The cut goes into a copy, so the caller's rectangles stay as they were and the filter is
  // chosen from the cut ones.
  GpuDrawRecord fitted = record;
  FitSourceToFrame(record.frame.width, record.frame.height, record.source, record.target,
                   &fitted.source, &fitted.target);
  return ActiveVideo().GpuDraw(fitted, GpuScaleFilter(fitted.source, fitted.target));
}

int GpuPresenterPresent() {
  const int result = ActiveVideo().GpuPresent();
  if (result == kGpuOk) NoteFrameShown();
  return result;
}

void GpuPresenterFree() { ActiveVideo().GpuFree(); }

GpuFilter GpuScaleFilter(const Rect& source, const Rect& target) {
  if (source.Empty() || target.Empty()) return GpuFilter::kNearest;
  // From 640x480 to 1280x960 both remainders are 0, so nearest; to 960x720, 960 % 640 leaves 320,
  // so linear.
  const bool whole = target.width % source.width == 0 && target.height % source.height == 0;
  return whole ? GpuFilter::kNearest : GpuFilter::kLinear;
}

bool ReadBackClient(std::vector<std::uint8_t>* pixels, int* width, int* height) {
  return ActiveVideo().ReadBackClient(pixels, width, height);
}

}  // namespace sf::platform
