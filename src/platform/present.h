// Presenting the composed frame in the main window.
#pragma once

#include <cstdint>
#include <span>

namespace sf::platform {

// A rectangle in pixels: left, top, width and height.
struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  bool Empty() const { return width <= 0 || height <= 0; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// A 32-bit frame, 4 bytes per pixel in the order blue, green, red, unused; rows `pitch` bytes
// apart, top row first.
struct FrameView {
  const std::uint8_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int pitch = 0;
};

// Shows the frame scaled into the main window's client area with black borders. Only the
// `dirty` rectangles are taken from the frame; the rest of the picture is what earlier calls
// presented. A frame whose size differs from the previous one is taken whole. Returns false
// when there is no window or the frame is not valid.
bool PresentFrame(const FrameView& frame, std::span<const Rect> dirty);

// As PresentFrame, but shows the `source` part of the frame stretched over `target` (client
// coordinates, may reach past the client area); the rest of the client area is black. A source
// reaching past the frame is cut to it and the target loses the same share; an empty source or
// target leaves the whole client area black.
bool PresentFrameAt(const FrameView& frame, std::span<const Rect> dirty, const Rect& source,
                    const Rect& target);

// Where a frame of frameW x frameH goes in a client area of clientW x clientH: as large as fits
// with the frame's aspect ratio kept, centred (halves truncate toward zero). Empty when either
// size is not positive.
Rect LetterboxRect(int clientW, int clientH, int frameW, int frameH);

// The part of a frame of width x height that a source rectangle shows and where it lands: the
// source is cut to the frame and the target loses the same share on each side. False (both
// empty) when nothing of the source lies in the frame or the target is empty.
bool FitSourceToFrame(int width, int height, const Rect& source, const Rect& target, Rect* cut,
                      Rect* placed);

// True when the frame has pixels, a positive size and rows at least width * 4 bytes apart.
bool FrameIsValid(const FrameView& frame);

// `rect` cut to the frame bounds (0, 0, width, height); empty when nothing is left.
Rect ClipToFrame(const Rect& rect, int width, int height);

}  // namespace sf::platform
