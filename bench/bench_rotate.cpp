// The rotate blit turning a 640 x 480 image by 30 degrees at 1:1, nearest and smooth, beside
// pixman's transformed OVER composite of the same image and turn in the same program. The rate
// counts output pixels: the area the turned image covers, 640 x 480.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <random>
#include <vector>

#include "graphics/rotate_blit.h"
#include "kernels/blend_tables.h"

namespace {

constexpr int kSrcW = 640, kSrcH = 480, kDst = 800;
constexpr double kAngleDegrees = 30.0;

struct Images {
  std::vector<uint32_t> src, dst;
};

Images MakeImages() {
  std::mt19937 rng(30);
  Images images{std::vector<uint32_t>(kSrcW * kSrcH), std::vector<uint32_t>(kDst * kDst)};
  // Opaque pixels with a few transparent ones, as a sprite with holes would have.
  for (uint32_t& p : images.src) {
    p = static_cast<uint32_t>(rng()) | 0xFF000000u;
    if (rng() % 16 == 0) p = 0;
  }
  for (uint32_t& p : images.dst) p = static_cast<uint32_t>(rng());
  return images;
}

void ReportOutputPixels(benchmark::State& state) {
  state.counters["pixels_per_s"] = benchmark::Counter(
      static_cast<double>(kSrcW) * kSrcH * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_Rotate(benchmark::State& state) {
  static const bool tablesBuilt = (sf::BuildBlendTables(), true);
  (void)tablesBuilt;
  Images images = MakeImages();
  sf::RotateBlitRecord r{};
  r.srcPixels = images.src.data();
  r.srcWidth = kSrcW;
  r.srcHeight = kSrcH;
  r.srcX1 = r.srcY1 = r.srcX2 = r.srcY2 = -1;
  r.centreX = kSrcW / 2;
  r.centreY = kSrcH / 2;
  r.dstPixels = images.dst.data();
  r.dstWidth = r.dstHeight = kDst;
  r.posX = r.posY = kDst / 2;
  r.clipX1 = r.clipY1 = r.clipX2 = r.clipY2 = -1;
  r.angle = static_cast<int32_t>(kAngleDegrees * 10);
  r.zoomX = r.zoomY = 1000;
  r.alpha = 255;
  r.smooth = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    sf::RotateBlit(r);
    benchmark::ClobberMemory();
  }
  ReportOutputPixels(state);
}

void BM_PixmanRotate(benchmark::State& state) {
  Images images = MakeImages();
  pixman_image_t* src =
      pixman_image_create_bits(PIXMAN_a8r8g8b8, kSrcW, kSrcH, images.src.data(), kSrcW * 4);
  pixman_image_t* dst =
      pixman_image_create_bits(PIXMAN_a8r8g8b8, kDst, kDst, images.dst.data(), kDst * 4);
  // Destination to source: about the destination's centre, back by the angle, onto the
  // source's centre.
  const double radians = kAngleDegrees * M_PI / 180.0;
  pixman_f_transform inverse;
  pixman_f_transform_init_translate(&inverse, -kDst / 2.0, -kDst / 2.0);
  pixman_f_transform_rotate(&inverse, nullptr, std::cos(-radians), std::sin(-radians));
  pixman_f_transform_translate(&inverse, nullptr, kSrcW / 2.0, kSrcH / 2.0);
  pixman_transform transform;
  pixman_transform_from_pixman_f_transform(&transform, &inverse);
  pixman_image_set_transform(src, &transform);
  pixman_image_set_filter(src, state.range(0) ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST,
                          nullptr, 0);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, 0, 0, 0, 0, 0, 0, kDst, kDst);
    benchmark::ClobberMemory();
  }
  ReportOutputPixels(state);
  pixman_image_unref(src);
  pixman_image_unref(dst);
}

BENCHMARK(BM_Rotate)->Name("Rotate/Nearest/640x480/30deg")->Arg(0);
BENCHMARK(BM_Rotate)->Name("Rotate/Bilinear/640x480/30deg")->Arg(1);
BENCHMARK(BM_PixmanRotate)->Name("PixmanRotate/Nearest/640x480/30deg")->Arg(0);
BENCHMARK(BM_PixmanRotate)->Name("PixmanRotate/Bilinear/640x480/30deg")->Arg(1);

}  // namespace
