/*
 * Compares a frame pixel by pixel with a stored PNG and, on a mismatch, leaves the frame on disk
 * to look at. An update run writes the PNG first and then goes through the same comparison, so the
 * new file must also read back with the same colours.
 */
#include "support/golden_picture.h"

#include <algorithm>
#include <cstdlib>

#include "platform/png_file.h"

namespace sf::test {

::testing::AssertionResult MatchesGoldenPicture(const std::string& name,
                                                const std::uint32_t* pixels, int width,
                                                int height) {
  const platform::FrameView frame{reinterpret_cast<const std::uint8_t*>(pixels), width, height,
                                  width * 4};
  const std::string golden =
      std::string(SUNFABLE_SOURCE_DIR) + "/tests/data/golden/" + name + ".png";
  const char* update = std::getenv("SUNFABLE_UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") platform::WritePngFile(golden, frame);
  platform::PngPicture expected;
  // A row by row index: 650 in a frame 640 wide is x 10, y 1.
  int firstDiff = -1;
  if (platform::ReadPngFile(golden, &expected) && expected.width == width &&
      expected.height == height) {
    for (int i = 0; i < width * height && firstDiff < 0; ++i) {
      if ((pixels[i] & 0xFFFFFFu) !=
          (reinterpret_cast<const std::uint32_t*>(expected.pixels.data())[i] & 0xFFFFFFu)) {
        firstDiff = i;
      }
    }
    // Tested inside the size check, because -1 also stands for a PNG that could not be read.
    if (firstDiff < 0) return ::testing::AssertionSuccess();
  }
  // A name in a folder of the goldens gives a flat file name here.
  std::string actual = name + ".actual.png";
  std::replace(actual.begin(), actual.end(), '/', '_');
  platform::WritePngFile(actual, frame);
  return ::testing::AssertionFailure()
         << name << " differs from " << golden << " at pixel " << firstDiff
         << " (-1: missing or of another size); the frame is in " << actual;
}

}  // namespace sf::test
