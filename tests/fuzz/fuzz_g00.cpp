// The g00 decoders on arbitrary file bytes: every type, into new blocks and into a small caller
// block, and the parts of a type-2 file composed onto a small image; then the graphics core's
// path: size check, grid layout of the region table, decoding into an image and its tone pass,
// drawing its patterns into a buffer, merging their chunks and flattening it.
#include <cstdint>
#include <span>
#include <vector>

#include "base/image_decoders.h"
#include "base/memory.h"
#include "graphics/g00_draw.h"
#include "graphics/g00_image.h"
#include "kernels/blend_tables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The tone pass reads the blend tables, which the program builds at start-up.
  static const bool tablesBuilt = [] {
    sf::BuildBlendTables();
    return true;
  }();
  (void)tablesBuilt;
  const std::span<const uint8_t> file(data, size);
  int error = 0;
  int bytes = 0;
  sf::MemBlock out;
  sf::DecodeG00Type0(file, out, 0, "fuzz", nullptr, &error);
  sf::MemFree(out);
  sf::DecodeG00Type1(file, true, out, 0, &bytes, "fuzz", nullptr, &error);
  sf::MemFree(out);
  sf::DecodeG00Type1(file, false, out, 0, &bytes, "fuzz", nullptr, &error);
  sf::MemFree(out);

  std::vector<uint32_t> small(64 * 64);
  sf::MemBlock caller{1, small.data()};
  sf::DecodeG00Type0(file, caller, small.size() * 4, "fuzz", nullptr, &error);
  sf::DecodeG00Type1(file, false, caller, small.size() * 4, &bytes, "fuzz", nullptr, &error);

  sf::MemBlock regions;
  int count = 0;
  const int partsSize = sf::DecodeG00Type2(file, out, "fuzz", nullptr, &regions, &count, &error);
  if (partsSize > 0) {
    sf::ComposeG00Parts({out.As<uint8_t>(), static_cast<size_t>(partsSize)},
                        {regions.As<sf::G00Region>(), static_cast<size_t>(count)}, small.data(), 64,
                        64);
  }
  sf::MemFree(regions);
  sf::MemFree(out);

  std::vector<uint8_t> copy(data, data + size);
  sf::G00CheckFileSize(copy, nullptr);
  sf::G00PrepareRegionTable(copy);
  sf::G00Image image;
  sf::G00DecodeToImage(copy, size % 2 == 0, "fuzz", &image, nullptr);
  sf::G00ApplyToneCurve(&image, nullptr, nullptr, nullptr, 255, 255, 0);
  // The drawers and conversions walk the decoded parts as plain copies.
  sf::DisplayParams at{};
  at.x = 3;
  at.y = -2;
  at.alpha = 255;
  at.show = 1;
  at.clipX1 = at.clipY1 = at.clipX2 = at.clipY2 = -1;
  for (int pattern = 0; pattern < 3; ++pattern) {
    sf::G00DrawToBuffer(&image, &at, small.data(), 64, 64, pattern, 1);
    sf::G00CopyPattern(&image, pattern, small.data(), 64, 64);
  }
  sf::G00MergeChunks(&image);
  sf::G00DrawToBuffer(&image, &at, small.data(), 64, 64, 0, 1);
  if (int64_t{image.width} * image.height <= 4096 * 4096) sf::G00Flatten(&image);
  sf::MemFree(image.block);
  sf::MemBlock buffer;
  int width = 0, height = 0, type = 0;
  sf::G00DecodeToBuffer(copy, buffer, 0, 0, &width, &height, &type, "fuzz", false, nullptr);
  sf::MemFree(buffer);
  return 0;
}
