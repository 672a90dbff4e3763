// Image decoding at game picture sizes: g00 type 0 (pixel LZSS), g00 type 2 (parts decoded and
// composed into one picture) and PDT10 with a mask, each beside libpng decoding a PNG of the
// same picture, the format a user would otherwise pick. Throughput is bytes of 32-bit output.
#include <benchmark/benchmark.h>
#include <png.h>

#include <cstring>
#include <random>
#include <vector>

#include "base/image_decoders.h"
#include "base/memory.h"
#include "support/image_writers.h"

namespace {

using sf::test::Bytes;

// A picture with the regions a game image has: gradients, flat fills, a noisy photo-like area,
// and a soft-edged figure whose alpha fades out.
std::vector<uint32_t> GamePicture(int width, int height) {
  // The fixed seed gives every decoder the same noise, so all of them work on an identical picture
  // at a given size.
  std::mt19937 rng(7);
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint32_t p;
      if (y < height / 3) {
        p = static_cast<uint32_t>(x * 255 / width) << 16 | static_cast<uint32_t>(y % 256) << 8;
      } else if (x < width / 2) {
        // Squares of 40 pixels in two flat colours, which give long runs and easy matches.
        p = (x / 40 + y / 40) % 2 ? 0x203040 : 0xE0D0C0;
      } else {
        // Grey with noise in the low four bits of each channel; the sum reaches at most 0x8F8F8F,
        // so no channel carries into the next.
        p = (0x808080 + (rng() & 0x0F0F0F)) & 0xFFFFFF;
      }
      const int dx = x - width / 2;
      const int dy = y - height / 2;
      const int d = dx * dx + dy * dy;
      const int r = height * height / 9;
      // d and r are squared distances. At height 720, r is 57,600, so the figure is opaque within
      // 240 pixels of the centre and fades out by about 339. At d = 86,400 the alpha is 255 - 127
      // = 128.
      const uint32_t alpha = d < r ? 255 : d < 2 * r ? 255 - 255 * (d - r) / r : 0;
      pixels[static_cast<size_t>(y) * width + x] = alpha << 24 | p;
    }
  }
  return pixels;
}

// Type 2 as games store their pictures: one region of the whole picture whose part holds the
// picture in chunks of 32 rows.
Bytes G00Type2Picture(const std::vector<uint32_t>& picture, int width, int height) {
  std::vector<sf::test::ChipChunkSpec> chunks;
  for (int y = 0; y < height; y += 32) {
    // The last chunk takes what is left: 600 rows make 18 chunks of 32 and one of 24.
    const int rows = std::min(32, height - y);
    sf::test::ChipChunkSpec chunk{0, y, 1, width, rows, {}};
    // Chunks span the full width, so their rows are contiguous in the picture and one range copy
    // is enough.
    chunk.pixels.assign(picture.begin() + static_cast<ptrdiff_t>(y) * width,
                        picture.begin() + static_cast<ptrdiff_t>(y + rows) * width);
    chunks.push_back(std::move(chunk));
  }
  const Bytes table = sf::test::OffsetTableBytes({sf::test::ChipPartBytes(chunks)});
  // The region's far corner is inclusive, hence the minus one.
  const sf::G00Region region{0, 0, width - 1, height - 1, 0, 0};
  return sf::test::G00Type2File(width, height, {&region, 1}, table);
}

// PDT10 stores each colour premultiplied by its mask level.
Bytes Pdt10Picture(const std::vector<uint32_t>& picture, int width, int height) {
  std::vector<uint32_t> stored;
  std::vector<uint8_t> levels;
  for (uint32_t p : picture) {
    const uint32_t a = p >> 24;
    uint32_t q = 0;
    // Scales the three colour bytes and leaves the top byte zero, since the alpha goes into its
    // own stream. A channel of 200 at alpha 128 is stored as 200 * 128 / 255 = 100; at alpha 0 the
    // colour is lost.
    for (int shift = 0; shift < 24; shift += 8) q |= ((p >> shift & 255) * a / 255) << shift;
    stored.push_back(q);
    levels.push_back(static_cast<uint8_t>(a));
  }
  return sf::test::Pdt10File(width, height, sf::test::Pdt10PixelStream(stored),
                             sf::test::Pdt10LevelStream(levels));
}

// BGRA byte order matches 0xAARRGGBB words on a little-endian machine, so the pixels pass through
// without conversion.
Bytes PngPicture(const std::vector<uint32_t>& picture, int width, int height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_BGRA;
  png_alloc_size_t size = 0;
  // With a null buffer libpng only reports the size needed. The second call writes the file, and
  // the resize trims the buffer to the bytes really written.
  png_image_write_to_memory(&image, nullptr, &size, 0, picture.data(), 0, nullptr);
  Bytes png(size);
  png_image_write_to_memory(&image, png.data(), &size, 0, picture.data(), 0, nullptr);
  png.resize(size);
  return png;
}

// The rate counts decoded output, not file bytes, so formats that compress differently stay
// comparable. A file_ratio of 0.25 means the file is a quarter of the raw pixels.
void Report(benchmark::State& state, int width, int height, size_t fileBytes) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * width * height * 4);
  state.counters["file_ratio"] = static_cast<double>(fileBytes) / (width * height * 4.0);
}

void DecodeG00Type0(benchmark::State& state, int width, int height) {
  const Bytes file = sf::test::G00Type0File(width, height, GamePicture(width, height));
  std::vector<uint32_t> out(static_cast<size_t>(width) * height);
  // Wraps the vector's memory as the decoder's target. The vector stays the owner, so this block
  // must not go to MemFree.
  sf::MemBlock target{1, out.data()};
  for (auto _ : state) {
    int error = 0;
    benchmark::DoNotOptimize(
        sf::DecodeG00Type0(file, target, out.size() * 4, "bench", nullptr, &error));
    if (error) state.SkipWithError("decode failed");
    benchmark::ClobberMemory();
  }
  Report(state, width, height, file.size());
}

// Times two stages, because the decoder yields parts and regions rather than a picture. Composing
// them is included so that the result equals what the other decoders deliver.
void DecodeG00Type2(benchmark::State& state, int width, int height) {
  const Bytes file = G00Type2Picture(GamePicture(width, height), width, height);
  std::vector<uint32_t> out(static_cast<size_t>(width) * height);
  for (auto _ : state) {
    sf::MemBlock parts;
    sf::MemBlock regions;
    int count = 0;
    int error = 0;
    const int size = sf::DecodeG00Type2(file, parts, "bench", nullptr, &regions, &count, &error);
    sf::ComposeG00Parts({parts.As<uint8_t>(), static_cast<size_t>(size)},
                        {regions.As<sf::G00Region>(), static_cast<size_t>(count)}, out.data(),
                        width, height);
    if (error) state.SkipWithError("decode failed");
    // The decoder hands back new blocks in every pass, so they are freed inside the loop and their
    // cost is part of the time.
    sf::MemFree(parts);
    sf::MemFree(regions);
    benchmark::ClobberMemory();
  }
  Report(state, width, height, file.size());
}

void DecodePdt10Masked(benchmark::State& state, int width, int height) {
  const Bytes file = Pdt10Picture(GamePicture(width, height), width, height);
  std::vector<uint32_t> out(static_cast<size_t>(width) * height);
  sf::MemBlock target{1, out.data()};
  for (auto _ : state) {
    int w = 0, h = 0, mask = 0;
    // Failure shows as a zero return here, not through an error variable as with the g00 decoders.
    if (sf::DecodePdtImage(file, target, out.size() * 4, &mask, false, &w, &h) == 0) {
      state.SkipWithError("decode failed");
    }
    benchmark::ClobberMemory();
  }
  Report(state, width, height, file.size());
}

void PngDecode(benchmark::State& state, int width, int height) {
  const Bytes file = PngPicture(GamePicture(width, height), width, height);
  std::vector<uint32_t> out(static_cast<size_t>(width) * height);
  for (auto _ : state) {
    // The control structure is set up anew for each pass, because finishing a read releases its
    // internal state.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    png_image_begin_read_from_memory(&image, file.data(), file.size());
    // Must follow the begin call, which fills in the format found in the file; setting it here
    // asks for 32-bit output whatever the PNG holds.
    image.format = PNG_FORMAT_BGRA;
    if (!png_image_finish_read(&image, nullptr, out.data(), 0, nullptr)) {
      state.SkipWithError("png decode failed");
    }
    benchmark::ClobberMemory();
  }
  Report(state, width, height, file.size());
}

// Each decoder runs at the same two sizes, so its rate can be set against PngDecode at the
// matching size.
BENCHMARK_CAPTURE(DecodeG00Type0, 800x600, 800, 600)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DecodeG00Type0, 1280x720, 1280, 720)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DecodeG00Type2, 800x600, 800, 600)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DecodeG00Type2, 1280x720, 1280, 720)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DecodePdt10Masked, 800x600, 800, 600)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DecodePdt10Masked, 1280x720, 1280, 720)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PngDecode, 800x600, 800, 600)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PngDecode, 1280x720, 1280, 720)->Unit(benchmark::kMillisecond);

}  // namespace
