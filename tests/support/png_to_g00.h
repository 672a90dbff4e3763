// Turns a PNG into a g00 image for a game folder: type 0 when every pixel is opaque, type 2 with
// one region and one part covering the picture when any pixel has alpha. tools/png_g00.cpp is its
// command line; the demo's pictures go through it at build time.
#pragma once

#include <string>

#include "platform/png_file.h"
#include "support/image_writers.h"

namespace sf::test {

// The g00 file of the picture, which must be 1 to 65535 pixels each way.
Bytes G00FromPicture(const platform::PngPicture& picture);

// Reads the PNG at pngPath and writes its g00 to g00Path; "" when done, else what went wrong
// (nothing is written then).
std::string ConvertPngToG00(const std::string& pngPath, const std::string& g00Path);

}  // namespace sf::test
