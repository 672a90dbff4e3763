// The GPU presenter: the frame kept in a streaming texture of the window's renderer, updated from
// the changed rectangles only and scaled into the client area on the GPU, with smooth filtering
// unless the scale is a whole number. It stands beside the plain presentation of present.h and
// keeps a picture of its own.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/present.h"

namespace sf::platform {

enum class GpuFilter { kNearest, kLinear };

// What one draw takes: the frame, the rectangles of it that changed since the last draw (or the
// whole frame), and the part of the frame to show over which part of the client area.
struct GpuDrawRecord {
  FrameView frame;
  std::span<const Rect> dirty;
  bool wholeFrame = false;
  Rect source;  // may reach past the frame: it is cut to it as PresentFrameAt cuts it
  Rect target;  // client coordinates
};

// Results of GpuPresenterDraw and GpuPresenterPresent.
constexpr int kGpuOk = 0;
constexpr int kGpuDeviceRestored = 2;  // draw: the device was reset and the frame taken whole
constexpr int kGpuDeviceLost = 2;      // present: the device was reset since the last draw

// Makes the presenter for frames of width x height; false with the reason in *error when the
// window or its renderer cannot hold the texture.
bool GpuPresenterCreate(int width, int height, std::string* error);

// Takes the changed rectangles into the texture and places the picture for the next present.
// After a device reset the whole frame is taken and the result is kGpuDeviceRestored.
int GpuPresenterDraw(const GpuDrawRecord& record);

// Shows the picture as the last draw placed it, black around it.
int GpuPresenterPresent();

// Releases the texture; the next use needs GpuPresenterCreate again.
void GpuPresenterFree();

// Nearest when the picture is scaled by whole numbers on both axes (1:1 included), else linear.
GpuFilter GpuScaleFilter(const Rect& source, const Rect& target);

// Test tool: reads back the client area as the next present shows it (rows top-down, 4 bytes
// per pixel B, G, R, A); false when the back end keeps no picture to read.
bool ReadBackClient(std::vector<std::uint8_t>* pixels, int* width, int* height);

}  // namespace sf::platform
