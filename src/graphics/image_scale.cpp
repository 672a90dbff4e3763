/*
 * Makes reduced or equal-sized copies of 32-bit images and packs an image into a 24-bit BMP held
 * in memory before writing it. ScaleImageToSize picks the path: a plain copy, up to three halvings
 * followed by one sharpening, or StretchBlit. Halving and blurring both rest on BoxAverage, and
 * sharpening compares an image with its own blur. Work blocks are freed here, while the block in
 * out passes to the caller. A failed allocation shows as an out block that was not filled, since
 * these functions return no status.
 */
#include "graphics/image_scale.h"

#include <algorithm>
#include <cstring>

#include "base/file_access.h"
#include "base/folders.h"
#include "base/sjis_string.h"
#include "graphics/stretch_blit.h"

namespace sf {

namespace {

constexpr int kBmpHeadSize = 54;

// Per-channel sums of pixels, divided with truncation.
struct ChannelSum {
  // 32 bits are ample for the boxes used here: nine pixels of 255 add up to 2295 per channel.
  uint32_t c[4] = {};
  void Add(uint32_t pixel) {
    for (int i = 0; i < 4; ++i) c[i] += (pixel >> (8 * i)) & 0xFF;
  }
  uint32_t Average(uint32_t count) const {
    uint32_t pixel = 0;
    for (int i = 0; i < 4; ++i) pixel |= (c[i] / count) << (8 * i);
    return pixel;
  }
};

// The average of the source pixels in columns x1..x2 and rows y1..y2.
uint32_t BoxAverage(const uint32_t* pixels, int width, int x1, int x2, int y1, int y2) {
  // Both ends of each range are inclusive and nothing is checked against the image, so callers
  // must pass a non-empty box that lies inside it.
  ChannelSum sum;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) sum.Add(pixels[static_cast<size_t>(y) * width + x]);
  }
  return sum.Average(static_cast<uint32_t>((x2 - x1 + 1) * (y2 - y1 + 1)));
}

bool AllocImage(MemBlock& out, int width, int height, const char* tag) {
  // The product is taken in 64 bits so that a large image cannot wrap round before the comparison.
  // MemAlloc takes its size as an int, hence the INT32_MAX limit. A refused size leaves out
  // untouched.
  const int64_t bytes = static_cast<int64_t>(width) * height * 4;
  if (width <= 0 || height <= 0 || bytes > INT32_MAX) return false;
  MemAlloc(out, static_cast<int>(bytes), tag);
  return out.handle != 0;
}

// Lowest byte first, one byte at a time, so the target needs no alignment; the BMP fields at
// offsets 2 and 10 are not on 4-byte boundaries.
void PutInt(uint8_t* at, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

// Halves times times, then sharpens; the blocks between are freed.
void HalveAndSharpen(const uint32_t* pixels, int width, int height, int times, MemBlock& out,
                     const char* tag) {
  MemBlock current;
  const uint32_t* source = pixels;
  for (int i = 0; i < times; ++i) {
    MemBlock half;
    // width and height go in by value and come back halved through the pointers, ready for the
    // next round. The result needs a block of its own because source may still point into current,
    // which can be freed only after this call.
    HalveImage(source, width, height, half, &width, &height, tag);
    MemFree(current);
    current = half;
    source = current.As<const uint32_t>();
    if (source == nullptr) return;
  }
  SharpenImage(source, width, height, out, tag);
  MemFree(current);
}

}  // namespace

void HalveImage(const uint32_t* pixels, int width, int height, MemBlock& out, int* outWidth,
                int* outHeight, const char* tag) {
  // Odd sizes round down, so 5 x 5 gives 2 x 2. The size is reported even when no image can be
  // made.
  const int halfWidth = width / 2;
  const int halfHeight = height / 2;
  if (outWidth != nullptr) *outWidth = halfWidth;
  if (outHeight != nullptr) *outHeight = halfHeight;
  if (pixels == nullptr || !AllocImage(out, halfWidth, halfHeight, tag)) return;
  uint32_t* result = out.As<uint32_t>();
  for (int y = 0; y < halfHeight; ++y) {
    // The box around row 2y spans three rows, but row 0 has no row above it and averages two.
    // Output row 1 reads source rows 1 to 3, so neighbouring boxes share a row.
    const int y1 = std::max(2 * y - 1, 0);
    const int y2 = std::min(2 * y + 1, height - 1);
    for (int x = 0; x < halfWidth; ++x) {
      const int x1 = std::max(2 * x - 1, 0);
      const int x2 = std::min(2 * x + 1, width - 1);
      result[static_cast<size_t>(y) * halfWidth + x] = BoxAverage(pixels, width, x1, x2, y1, y2);
    }
  }
}

void BlurImage3x3(const uint32_t* pixels, int width, int height, MemBlock& out, const char* tag) {
  if (pixels == nullptr || !AllocImage(out, width, height, tag)) return;
  uint32_t* result = out.As<uint32_t>();
  // The full copy supplies the corners that are not averaged, and is the whole result for an image
  // under 2 pixels wide or high. All averages read pixels, not result, so one blurred pixel does
  // not feed into the next.
  std::memcpy(result, pixels, static_cast<size_t>(width) * height * 4);
  if (width < 2 || height < 2) return;
  const auto at = [&](int x, int y) -> uint32_t& {
    return result[static_cast<size_t>(y) * width + x];
  };
  at(0, 0) = BoxAverage(pixels, width, 0, 1, 0, 1);
  // Edge pixels average the six of their own line and the inner neighbour line; the corners
  // other than the first keep their values.
  for (int x = 1; x < width - 1; ++x) {
    at(x, 0) = BoxAverage(pixels, width, x - 1, x + 1, 0, 1);
    at(x, height - 1) = BoxAverage(pixels, width, x - 1, x + 1, height - 2, height - 1);
  }
  for (int y = 1; y < height - 1; ++y) {
    at(0, y) = BoxAverage(pixels, width, 0, 1, y - 1, y + 1);
    at(width - 1, y) = BoxAverage(pixels, width, width - 2, width - 1, y - 1, y + 1);
    for (int x = 1; x < width - 1; ++x) {
      at(x, y) = BoxAverage(pixels, width, x - 1, x + 1, y - 1, y + 1);
    }
  }
}

void SharpenImage(const uint32_t* pixels, int width, int height, MemBlock& out, const char* tag) {
  MemBlock blurred;
  BlurImage3x3(pixels, width, height, blurred, tag);
  // MemFree runs on this path too, because the blur may exist when the second allocation fails.
  if (blurred.handle == 0 || !AllocImage(out, width, height, tag)) {
    MemFree(blurred);
    return;
  }
  const size_t bytes = static_cast<size_t>(width) * height * 4;
  const auto* source = reinterpret_cast<const uint8_t*>(pixels);
  const auto* blur = blurred.As<const uint8_t>();
  auto* result = out.As<uint8_t>();
  for (size_t i = 0; i < bytes; ++i) {
    const int o = source[i];
    // Works on each byte separately, alpha included. With a source byte of 100 and a blur of 60
    // the difference is -40 and the result 100 + 20 = 120; with 200 and 230 it is 30 and the
    // result 185. Differences up to 15 either way leave the byte alone, which keeps faint noise
    // from being amplified.
    const int difference = blur[i] - o;
    result[i] = difference >= -15 && difference <= 15
                    ? static_cast<uint8_t>(o)
                    : static_cast<uint8_t>(std::clamp(o - (difference >> 1), 0, 255));
  }
  MemFree(blurred);
}

void ClearLowColourBits(uint32_t* pixels, int width, int height) {
  if (pixels == nullptr || width <= 0 || height <= 0) return;
  const size_t count = static_cast<size_t>(width) * height;
  // The mask leaves alpha whole and rounds each colour down to a multiple of 4, so 0x7F becomes
  // 0x7C.
  for (size_t i = 0; i < count; ++i) pixels[i] &= 0xFFFCFCFCu;
}

void ScaleImageToSize(uint32_t* pixels, int width, int height, int targetWidth, int targetHeight,
                      MemBlock& out, const char* tag, bool forceOpaque, bool clearLowBits) {
  if (pixels == nullptr || width <= 0 || height <= 0) return;
  const size_t count = static_cast<size_t>(width) * height;
  // This writes into the caller's own image, and happens before any of the three paths reads it.
  if (forceOpaque) {
    for (size_t i = 0; i < count; ++i) pixels[i] |= 0xFF000000u;
  }
  // An equal size returns here, so clearLowBits has no effect on it.
  if (targetWidth == width && targetHeight == height) {
    if (AllocImage(out, width, height, tag)) std::memcpy(out.data, pixels, count * 4);
    return;
  }
  // Both sides must match the same shift: 800 x 600 to 200 x 150 gives 2, while 800 x 600 to 400 x
  // 150 gives 0 and is stretched. Shifting agrees with repeated halving for odd sizes as well, as
  // 5 >> 2 and 5 / 2 / 2 are both 1.
  int halvings = 0;
  for (int times = 1; times <= 3 && halvings == 0; ++times) {
    if (targetWidth == (width >> times) && targetHeight == (height >> times)) halvings = times;
  }
  if (halvings > 0) {
    HalveAndSharpen(pixels, width, height, halvings, out, tag);
  } else {
    if (!AllocImage(out, targetWidth, targetHeight, tag)) return;
    StretchBlitRecord r{};
    r.dstPixels = out.As<uint32_t>();
    r.dstWidth = targetWidth;
    r.dstHeight = targetHeight;
    // Corners are inclusive, so the far ones are size - 1; the near ones stay 0 from the
    // initialiser.
    r.dstX2 = targetWidth - 1;
    r.dstY2 = targetHeight - 1;
    r.srcPixels = pixels;
    r.srcWidth = width;
    r.srcHeight = height;
    r.srcX2 = width - 1;
    r.srcY2 = height - 1;
    r.areaWidth = width;
    r.areaHeight = height;
    r.clipX1 = r.clipY1 = r.clipX2 = r.clipY2 = -1;
    r.alpha = 255;
    StretchBlit(r);
  }
  if (clearLowBits) ClearLowColourBits(out.As<uint32_t>(), targetWidth, targetHeight);
}

int SaveBmp24(const char* path, const uint32_t* pixels, int width, int height) {
  if (path == nullptr || path[0] == '\0' || pixels == nullptr || width <= 0 || height <= 0) {
    return 0;
  }
  // Each row is padded with (width & 3) zero bytes, which makes it a multiple of 4 bytes.
  const int64_t rowBytes = static_cast<int64_t>(width) * 3 + (width & 3);
  // A width of 5 gives rows of 15 + 1 = 16 bytes, and a width of 6 gives 18 + 2 = 20.
  const int64_t imageSize = rowBytes * height;
  if (imageSize + kBmpHeadSize > INT32_MAX) return 0;
  const int fileSize = static_cast<int>(imageSize) + kBmpHeadSize;
  MemBlock file;
  MemAlloc(file, fileSize, "TRUE_SAVE_BMP");
  if (file.handle == 0) return 0;
  uint8_t* bytes = file.As<uint8_t>();
  bytes[0] = 'B';
  bytes[1] = 'M';
  PutInt(bytes + 2, static_cast<uint32_t>(fileSize), 4);
  PutInt(bytes + 10, kBmpHeadSize, 4);
  // From here on comes the 40-byte information header, after the 14-byte file header. A positive
  // height in it declares the rows bottom-up, which the row loop below must match.
  PutInt(bytes + 14, 40, 4);
  PutInt(bytes + 18, static_cast<uint32_t>(width), 4);
  PutInt(bytes + 22, static_cast<uint32_t>(height), 4);
  PutInt(bytes + 26, 1, 2);
  PutInt(bytes + 28, 24, 2);
  PutInt(bytes + 34, static_cast<uint32_t>(imageSize), 4);
  for (int y = 0; y < height; ++y) {
    const uint32_t* row = pixels + static_cast<size_t>(height - 1 - y) * width;
    uint8_t* to = bytes + kBmpHeadSize + rowBytes * y;
    // Three bytes of each pixel are written, blue, green and red; alpha is dropped.
    for (int x = 0; x < width; ++x) PutInt(to + 3 * x, row[x], 3);
  }
  char bmpPath[kPathSize];
  // The extension is changed in a local copy, so the caller's path stays as it was.
  StrCopy(bmpPath, path, kPathSize);
  const int written =
      SetPathExt(bmpPath, "bmp") == 1 ? WriteWholeFile(bmpPath, -1, -1, bytes, fileSize) : 0;
  MemFree(file);
  return written;
}

}  // namespace sf
