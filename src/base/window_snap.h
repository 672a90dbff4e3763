// Window snapping: the drag record shared by every window that snaps to its neighbours.
#pragma once

#include <cstdint>

namespace sf {

struct WindowDragRecord {
  std::int32_t active;  // 0 idle, 2 while a drag is tracked
  std::int32_t mode;    // 1 move, 2 size
  std::uintptr_t window;
  std::int32_t offsetX;
  std::int32_t offsetY;
  std::int32_t width;
  std::int32_t height;
  std::int32_t rect[4];  // left, top, right, bottom in screen coordinates
};
extern WindowDragRecord WindowDragState;

}  // namespace sf
