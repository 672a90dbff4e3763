// PNG files of 32-bit frames (screen captures and test pictures).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/present.h"

namespace sf::platform {

// Writes the frame as an 8-bit RGB PNG (the unused fourth byte is dropped). False on failure.
bool WritePngFile(const std::string& path, const FrameView& frame);

struct PngPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // blue, green, red, alpha; rows width * 4 bytes apart
};

// Reads any PNG into 32-bit pixels (alpha 255 where the file has none). False on failure.
bool ReadPngFile(const std::string& path, PngPicture* picture);

}  // namespace sf::platform
