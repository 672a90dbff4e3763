// Stretching 640x480 source-alpha images to twice and half their size, beside pixman's scaled
// OVER with nearest filtering of the same images in the same run. Throughput is output pixels
// per second (pixels_per_s).
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <random>
#include <vector>

#include "graphics/stretch_blit.h"
#include "kernels/blend_tables.h"
#include "kernels/blend_vector.h"

namespace {

constexpr int kSrcWidth = 640;
constexpr int kSrcHeight = 480;

// Alphas uniform over 0..255, as in the blend benchmarks.
std::vector<uint32_t> RandomImage(int pixels, unsigned seed) {
  // The seed fixes the image: both benchmarks use 5 for the source and 6 for the destination, so
  // they start from the same random pixels.
  std::mt19937 rng(seed);
  std::vector<uint32_t> image(pixels);
  for (uint32_t& p : image) p = static_cast<uint32_t>(rng());
  return image;
}

// kIsRate only divides by the elapsed time, so the total must already include the iterations.
// Enlarging counts 1280 x 960 = 1,228,800 pixels per iteration.
void Report(benchmark::State& state, int dstWidth, int dstHeight) {
  state.counters["pixels_per_s"] = benchmark::Counter(
      static_cast<double>(dstWidth) * dstHeight * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate);
}

// Arguments: destination width, height, vector level.
void BM_Stretch(benchmark::State& state) {
  // The static initialiser builds the tables once per process, however many argument sets call
  // this function.
  static const bool tablesBuilt = (sf::BuildBlendTables(), true);
  (void)tablesBuilt;
  const int dstWidth = static_cast<int>(state.range(0));
  const int dstHeight = static_cast<int>(state.range(1));
  const auto level = static_cast<sf::BlendVectorLevel>(state.range(2));
  // The comparison relies on the enumerators rising with capability. A level above the best one is
  // skipped, since running it would use instructions the processor does not have.
  if (level > sf::BestBlendVectorLevel()) {
    state.SkipWithError("this processor lacks the vector level");
    return;
  }
  // The level is a global setting and not part of the record, so it has to be set before the blit
  // and put back to the best level at the end for later benchmarks.
  sf::SetBlendVectorLevel(level);
  const std::vector<uint32_t> src = RandomImage(kSrcWidth * kSrcHeight, 5);
  std::vector<uint32_t> dst = RandomImage(dstWidth * dstHeight, 6);
  // Value initialisation zeroes every field that is not assigned below.
  sf::StretchBlitRecord r{};
  r.dstPixels = dst.data();
  r.dstWidth = dstWidth;
  r.dstHeight = dstHeight;
  // The corners are inclusive, so a width of 1280 ends at 1279.
  r.dstX2 = dstWidth - 1;
  r.dstY2 = dstHeight - 1;
  r.srcPixels = src.data();
  r.srcWidth = r.areaWidth = kSrcWidth;
  r.srcHeight = r.areaHeight = kSrcHeight;
  r.srcX2 = kSrcWidth - 1;
  r.srcY2 = kSrcHeight - 1;
  r.clipX1 = r.clipY1 = r.clipX2 = r.clipY2 = -1;
  r.useSrcAlpha = 1;
  r.alpha = 255;
  // The destination is not refilled between iterations; each pass blends over the result of the
  // previous one.
  for (auto _ : state) {
    sf::StretchBlit(r);
    benchmark::ClobberMemory();
  }
  Report(state, dstWidth, dstHeight);
  sf::SetBlendVectorLevel(sf::BestBlendVectorLevel());
}

// Arguments: destination width, height. pixman works on premultiplied pixels, so its source
// holds the same image premultiplied.
void BM_PixmanScaled(benchmark::State& state) {
  const int dstWidth = static_cast<int>(state.range(0));
  const int dstHeight = static_cast<int>(state.range(1));
  std::vector<uint32_t> src = RandomImage(kSrcWidth * kSrcHeight, 5);
  for (uint32_t& p : src) {
    const uint32_t a = p >> 24;
    uint32_t out = a << 24;
    // Scales each colour channel by alpha, rounding down: channel 200 at alpha 128 becomes 25600 /
    // 255 = 100.
    for (int shift = 0; shift < 24; shift += 8) out |= ((p >> shift & 0xFF) * a / 255) << shift;
    p = out;
  }
  std::vector<uint32_t> dst = RandomImage(dstWidth * dstHeight, 6);
  // pixman uses the vectors' memory directly and takes the stride in bytes, hence the 4. The
  // vectors must outlive the images, which are released at the end of the function.
  pixman_image_t* srcImage =
      pixman_image_create_bits(PIXMAN_a8r8g8b8, kSrcWidth, kSrcHeight, src.data(), kSrcWidth * 4);
  pixman_image_t* dstImage =
      pixman_image_create_bits(PIXMAN_a8r8g8b8, dstWidth, dstHeight, dst.data(), dstWidth * 4);
  pixman_transform_t scale;
  // The transform maps destination positions back to source positions, so the factor is source
  // over destination: 640 / 1280 = 0.5 enlarges and 640 / 320 = 2 reduces.
  pixman_transform_init_scale(&scale, pixman_double_to_fixed(double{kSrcWidth} / dstWidth),
                              pixman_double_to_fixed(double{kSrcHeight} / dstHeight));
  pixman_image_set_transform(srcImage, &scale);
  pixman_image_set_filter(srcImage, PIXMAN_FILTER_NEAREST, nullptr, 0);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_OVER, srcImage, nullptr, dstImage, 0, 0, 0, 0, 0, 0,
                             dstWidth, dstHeight);
    benchmark::ClobberMemory();
  }
  Report(state, dstWidth, dstHeight);
  pixman_image_unref(srcImage);
  pixman_image_unref(dstImage);
}

// Args takes integers, and a scoped enum does not convert to one implicitly.
constexpr int kScalar = static_cast<int>(sf::BlendVectorLevel::kScalar);
constexpr int kSse2 = static_cast<int>(sf::BlendVectorLevel::kSse2);
constexpr int kAvx2 = static_cast<int>(sf::BlendVectorLevel::kAvx2);
constexpr int kAvx512 = static_cast<int>(sf::BlendVectorLevel::kAvx512);

BENCHMARK(BM_Stretch)
    ->Name("StretchEnlarge2x/SourceAlpha")
    ->ArgNames({"w", "h", "level"})
    ->Args({1280, 960, kScalar})
    ->Args({1280, 960, kSse2})
    ->Args({1280, 960, kAvx2})
    ->Args({1280, 960, kAvx512});
BENCHMARK(BM_PixmanScaled)
    ->Name("PixmanScaledEnlarge2x/Over")
    ->ArgNames({"w", "h"})
    ->Args({1280, 960});
// The same function as for enlarging; only the destination size in the arguments makes it a
// reduction.
BENCHMARK(BM_Stretch)
    ->Name("StretchReduceHalf/SourceAlpha")
    ->ArgNames({"w", "h", "level"})
    ->Args({320, 240, kScalar})
    ->Args({320, 240, kSse2})
    ->Args({320, 240, kAvx2})
    ->Args({320, 240, kAvx512});
BENCHMARK(BM_PixmanScaled)
    ->Name("PixmanScaledReduceHalf/Over")
    ->ArgNames({"w", "h"})
    ->Args({320, 240});

}  // namespace
