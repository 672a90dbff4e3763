// Turns a PNG into a g00 image for a game folder: type 0 when every pixel is opaque, type 2 with
// one region and one part covering the picture when any pixel has alpha, or, cut into cells, type
// 2 with one pattern per cell. tools/png_g00.cpp is its command line; the demo's pictures go
// through it at build time.
#pragma once

#include <string>

#include "platform/png_file.h"
#include "support/image_writers.h"

namespace sf::test {

// The g00 file of the picture, which must be 1 to 65535 pixels each way.
Bytes G00FromPicture(const platform::PngPicture& picture);

// The picture cut into cells of cellWidth x cellHeight, row by row from the top left, each cell
// one pattern; the picture must hold a whole number of cells.
Bytes G00CellsFromPicture(const platform::PngPicture& picture, int cellWidth, int cellHeight);

// Reads the PNG at pngPath and writes its g00 to g00Path, cut into cells when cellWidth and
// cellHeight are positive; "" when done, else what went wrong (nothing is written then).
std::string ConvertPngToG00(const std::string& pngPath, const std::string& g00Path,
                            int cellWidth = 0, int cellHeight = 0);

}  // namespace sf::test
