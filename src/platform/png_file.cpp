/*
 * Converts between 32-bit frames in memory and PNG files through libpng's simplified API. Writing
 * checks the frame, packs its rows without the fourth byte and hands them to libpng in one call.
 * Reading takes the header first, checks the claimed size, and only then allocates and decodes.
 */
#include "platform/png_file.h"

#include <png.h>

#include <cstdio>
#include <utility>

namespace sf::platform {
namespace {

// Larger pictures are refused rather than allocated (a damaged header can claim anything).
constexpr std::uint64_t kMaxPixels = std::uint64_t{16384} * 16384;

}  // namespace

bool WritePngFile(const std::string& path, const FrameView& frame) {
  if (frame.pixels == nullptr || frame.width <= 0 || frame.height <= 0 ||
      frame.pitch < frame.width * 4) {
    return false;
  }
  // The simplified writer takes tightly packed 3-byte pixels.
  std::vector<std::uint8_t> rows(static_cast<size_t>(frame.width) * frame.height * 3);
  std::uint8_t* out = rows.data();
  for (int y = 0; y < frame.height; ++y) {
    // Rows start pitch bytes apart, which may be more than width * 4, so each row's start is
    // computed afresh.
    const std::uint8_t* in = frame.pixels + static_cast<size_t>(y) * frame.pitch;
    for (int x = 0; x < frame.width; ++x, in += 4, out += 3) {
      out[0] = in[0];
      out[1] = in[1];
      out[2] = in[2];
    }
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(frame.width);
  image.height = static_cast<png_uint_32>(frame.height);
  image.format = PNG_FORMAT_BGR;
  // The zero row stride tells libpng that the rows are tightly packed.
  bool ok = png_image_write_to_file(&image, path.c_str(), 0, rows.data(), 0, nullptr) != 0;
  if (!ok) std::fprintf(stderr, "sunfable: cannot write %s: %s\n", path.c_str(), image.message);
  png_image_free(&image);
  return ok;
}

bool ReadPngFile(const std::string& path, PngPicture* picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return false;
  if (std::uint64_t{image.width} * image.height > kMaxPixels) {
    png_image_free(&image);
    return false;
  }
  image.format = PNG_FORMAT_BGRA;
  // The size macro depends on the format, so the format is set first. At the pixel limit it gives
  // 16384 * 16384 * 4 = 2^30 bytes, which still fits 32 bits.
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) {
    png_image_free(&image);
    return false;
  }
  // The caller's picture is touched only from here, so a failed read leaves it as it was.
  picture->width = static_cast<int>(image.width);
  picture->height = static_cast<int>(image.height);
  picture->pixels = std::move(pixels);
  return true;
}

}  // namespace sf::platform
