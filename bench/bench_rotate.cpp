// The rotate blit beside pixman's transformed OVER composite of the same image and transform,
// the two called in turn in one program over the same screens: a 640 x 480 image turned 30
// degrees at 1:1, zoomed 2x without turning and turned 30 degrees at 1.5x, each nearest and
// smooth (pixman's bilinear filter), at each vector level. pixman composites only the rectangle
// the image covers. vs_pixman is the ratio of the two median call times; the rate counts the
// covered pixels.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "graphics/rotate_blit.h"
#include "kernels/blend_tables.h"
#include "kernels/blend_vector.h"
#include "paired_timing.h"

namespace {

constexpr int kSrcW = 640, kSrcH = 480, kDstW = 1400, kDstH = 1000;

struct Case {
  int angle;  // tenths of a degree
  int zoom;   // thousandths
};
constexpr Case kCases[] = {{300, 1000}, {0, 2000}, {300, 1500}};

struct Images {
  std::vector<uint32_t> src, dst;
};

Images MakeImages() {
  std::mt19937 rng(30);
  Images images{std::vector<uint32_t>(kSrcW * kSrcH), std::vector<uint32_t>(kDstW * kDstH)};
  // Opaque pixels with a few transparent ones, as a sprite with holes would have.
  for (uint32_t& p : images.src) {
    p = static_cast<uint32_t>(rng()) | 0xFF000000u;
    if (rng() % 16 == 0) p = 0;
  }
  for (uint32_t& p : images.dst) p = static_cast<uint32_t>(rng());
  return images;
}

// Arguments: case, smooth, vector level.
void BM_Rotate(benchmark::State& state) {
  static const bool tablesBuilt = (sf::BuildBlendTables(), true);
  (void)tablesBuilt;
  const auto level = static_cast<sf::BlendVectorLevel>(state.range(2));
  if (level > sf::BestBlendVectorLevel()) {
    state.SkipWithError("this processor lacks the vector level");
    return;
  }
  sf::SetBlendVectorLevel(level);
  const Case c = kCases[state.range(0)];
  const bool smooth = state.range(1) != 0;
  Images images = MakeImages();
  sf::RotateBlitRecord r{};
  r.srcPixels = images.src.data();
  r.srcWidth = kSrcW;
  r.srcHeight = kSrcH;
  r.srcX1 = r.srcY1 = r.srcX2 = r.srcY2 = -1;
  r.centreX = kSrcW / 2;
  r.centreY = kSrcH / 2;
  r.dstPixels = images.dst.data();
  r.dstWidth = kDstW;
  r.dstHeight = kDstH;
  r.posX = kDstW / 2;
  r.posY = kDstH / 2;
  r.clipX1 = r.clipY1 = r.clipX2 = r.clipY2 = -1;
  r.angle = c.angle;
  r.zoomX = r.zoomY = c.zoom;
  r.alpha = 255;
  r.smooth = smooth ? 1 : 0;
  int32_t x1, y1, x2, y2;
  r.outX1 = &x1;
  r.outY1 = &y1;
  r.outX2 = &x2;
  r.outY2 = &y2;
  r.computeOnly = 1;
  sf::RotateBlit(r);
  r.computeOnly = 0;
  r.outX1 = r.outY1 = r.outX2 = r.outY2 = nullptr;

  pixman_image_t* src =
      pixman_image_create_bits(PIXMAN_a8r8g8b8, kSrcW, kSrcH, images.src.data(), kSrcW * 4);
  pixman_image_t* dst =
      pixman_image_create_bits(PIXMAN_a8r8g8b8, kDstW, kDstH, images.dst.data(), kDstW * 4);
  // Destination to source: about the destination's centre, back by the angle, down by the
  // zoom, onto the source's centre.
  const double radians = c.angle / 10.0 * M_PI / 180.0;
  const double scale = 1000.0 / c.zoom;
  pixman_f_transform inverse;
  pixman_f_transform_init_translate(&inverse, -kDstW / 2.0, -kDstH / 2.0);
  pixman_f_transform_rotate(&inverse, nullptr, std::cos(-radians), std::sin(-radians));
  pixman_f_transform_scale(&inverse, nullptr, scale, scale);
  pixman_f_transform_translate(&inverse, nullptr, kSrcW / 2.0, kSrcH / 2.0);
  pixman_transform transform;
  pixman_transform_from_pixman_f_transform(&transform, &inverse);
  pixman_image_set_transform(src, &transform);
  pixman_image_set_filter(src, smooth ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST, nullptr, 0);

  const auto blit = [&] { sf::RotateBlit(r); };
  const auto reference = [&] {
    pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, x1, y1, 0, 0, x1, y1, x2 - x1 + 1,
                             y2 - y1 + 1);
  };
  const double vsPixman = bench::TimeBesideReference(state, blit, reference);
  state.counters["pixels_per_s"] = benchmark::Counter(
      static_cast<double>(x2 - x1 + 1) * (y2 - y1 + 1) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate);
  state.counters["vs_pixman"] = vsPixman;
  pixman_image_unref(src);
  pixman_image_unref(dst);
  sf::SetBlendVectorLevel(sf::BestBlendVectorLevel());
}

void Levels(benchmark::internal::Benchmark* b, int c, int smooth) {
  for (const auto level :
       {sf::BlendVectorLevel::kSse2, sf::BlendVectorLevel::kAvx2, sf::BlendVectorLevel::kAvx512}) {
    b->Args({c, smooth, static_cast<int>(level)});
  }
  b->ArgNames({"case", "smooth", "level"});
  b->UseManualTime();
}

BENCHMARK(BM_Rotate)->Name("Rotate/Nearest/30deg")->Apply([](auto* b) { Levels(b, 0, 0); });
BENCHMARK(BM_Rotate)->Name("Rotate/Bilinear/30deg")->Apply([](auto* b) { Levels(b, 0, 1); });
BENCHMARK(BM_Rotate)->Name("Rotate/Nearest/zoom2x")->Apply([](auto* b) { Levels(b, 1, 0); });
BENCHMARK(BM_Rotate)->Name("Rotate/Bilinear/zoom2x")->Apply([](auto* b) { Levels(b, 1, 1); });
BENCHMARK(BM_Rotate)->Name("Rotate/Nearest/30deg_zoom1.5x")->Apply([](auto* b) {
  Levels(b, 2, 0);
});
BENCHMARK(BM_Rotate)->Name("Rotate/Bilinear/30deg_zoom1.5x")->Apply([](auto* b) {
  Levels(b, 2, 1);
});

}  // namespace
