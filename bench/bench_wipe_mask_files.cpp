// Frames of the mask-file transitions at 1280 x 720 with a 640 x 480 mask, each beside a FullBlit
// of the screen and the plain three-stream loop (bench/wipe_bench.h): 910's frame (the zoom mask
// cleared, the mask turned and zoomed into it, then the blend through it) for zoom-mask divisors
// 1 and 4, and 900's frame through the mask tiled with the reveal offset.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "base/memory.h"
#include "render/render_hooks.h"
#include "scene_effects/wipes/mask_shapes.h"
#include "scene_effects/wipes/masks.h"
#include "scene_effects/wipes/wipe.h"
#include "wipe_bench.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kMaskWidth = 640, kMaskHeight = 480;

// An artist's mask: a ramp across with a second ramp down mixed in.
void MakeMask(sf::MaskImage& mask) {
  sf::MaskImageAlloc(mask, kMaskWidth, kMaskHeight, "VYKMASK");
  auto* levels = mask.block.As<std::uint8_t>();
  for (int y = 0; y < kMaskHeight; ++y) {
    for (int x = 0; x < kMaskWidth; ++x) {
      levels[y * kMaskWidth + x] = static_cast<std::uint8_t>((x * 255 / kMaskWidth + y / 4) & 0xFF);
    }
  }
}

void BM_WipeMaskZoom(benchmark::State& state) {
  const wipe_bench::Screen screen(kWidth, kHeight);
  const int divisor = static_cast<int>(state.range(0));
  MakeMask(sf::WipeWork.mask);
  sf::WipeWork.maskMode = sf::kWipeMaskZoom;
  sf::WipeWork.maskInvert = 0;
  sf::WipeMaskZoomAlloc(sf::WipeWork.zoomMask, kWidth / divisor, kHeight / divisor);
  sf::WipeParams.type = 910;
  sf::WipeAnim[sf::kWipeAnimMaskZoom].anim.current = 1500;  // half time of a zoom to 200 per cent
  sf::WipeAnim[sf::kWipeAnimAngle].anim.current = 1800;
  screen.Measure(state, [&] {
    sf::WipePrepareFrame();
    sf::WipeDraw();
  });
}
BENCHMARK(BM_WipeMaskZoom)
    ->Name("WipeMaskZoom")
    ->ArgName("c")
    ->Arg(1)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

void BM_WipeMaskFile(benchmark::State& state) {
  const wipe_bench::Screen screen(kWidth, kHeight);
  MakeMask(sf::WipeWork.mask);
  sf::WipeWork.maskMode = sf::kWipeMaskTile;
  sf::WipeWork.softShift = 4;
  sf::WipeParams.type = 900;
  sf::WipeAnim[sf::kWipeAnimAlpha].anim.current = 255;
  sf::WipeAnim[sf::kWipeAnimMaskOffset].anim.current = -1000;
  screen.Measure(state, [] { sf::WipeDraw(); });
}
BENCHMARK(BM_WipeMaskFile)
    ->Name("WipeMaskFile/900")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

}  // namespace
