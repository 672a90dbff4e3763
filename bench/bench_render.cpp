// One composed 800 x 600 frame: bank 0 as the base and 8 full-screen layers drawn with source
// alpha by stand-in objects of levels 0 to 7, the whole screen recomposed, beside 8 memcpys of
// the frame timed in the same run (vs_8_memcpy = time of the 8 memcpys over the frame's time).
#include <benchmark/benchmark.h>

#include <chrono>
#include <random>

#include "base/memory.h"
#include "config/gameexe_config.h"
#include "frame_screen.h"
#include "graphics/draw_surface.h"
#include "graphics/full_blit.h"
#include "graphics/image_banks.h"
#include "graphics/redraw_map.h"
#include "kernels/blend_tables.h"
#include "memcpy_reference.h"
#include "render/render_frame.h"
#include "render/render_hooks.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWidth = 800, kHeight = 600, kLayers = 8;
constexpr int kFirstLayerBank = 2;

// An object level draws its bank over the clip with the bank's own alpha.
void DrawLayerBank(int, int level, int, int, int, int) {
  if (level < 0 || level >= kLayers) return;
  const sf::ImageBankRecord& b = sf::ImageBank[kFirstLayerBank + level];
  sf::FullBlitRecord blit{};
  blit.dstPixels = sf::DrawSurface.pixels;
  blit.dstWidth = sf::DrawSurface.width;
  blit.dstHeight = sf::DrawSurface.height;
  blit.srcPixels = b.Pixels();
  blit.srcWidth = b.width;
  blit.srcHeight = b.height;
  blit.useSrcAlpha = 1;
  blit.clipX1 = sf::DrawClip.x1;
  blit.clipY1 = sf::DrawClip.y1;
  blit.clipX2 = sf::DrawClip.x2;
  blit.clipY2 = sf::DrawClip.y2;
  blit.alpha = 255;
  sf::FullBlit(0, blit);
}

void BM_RenderFrameEightAlphaLayers(benchmark::State& state) {
  bench::StartFrameScreen(kWidth, kHeight);
  std::mt19937 rng(7);
  for (int i = 0; i <= kLayers + 1; ++i) {
    const int bank = i == 0 ? 0 : kFirstLayerBank + i - 1;
    sf::BankEnsureSize(bank, kWidth, kHeight);
    for (int p = 0; p < kWidth * kHeight; ++p) sf::ImageBank[bank].Pixels()[p] = rng();
  }
  sf::RenderEngine.drawObjSideLevel = DrawLayerBank;
  sf::RenderEngine.isAnyFrontObjShown = [] { return 1; };

  const double memcpyNs =
      kLayers * MemcpyNanoseconds(sf::ImageBank[0].Pixels(), kWidth * kHeight * 4);
  const Clock::time_point start = Clock::now();
  for (auto _ : state) {
    sf::FullRedrawFlag = 1;
    sf::RenderFrame();
    benchmark::ClobberMemory();
  }
  const double frameNs =
      std::chrono::duration<double, std::nano>(Clock::now() - start).count() / state.iterations();
  state.counters["frames_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["ms_per_frame"] = frameNs / 1e6;
  state.counters["vs_8_memcpy"] = memcpyNs / frameNs;

  bench::StopFrameScreen();
}
BENCHMARK(BM_RenderFrameEightAlphaLayers)->Unit(benchmark::kMillisecond);

}  // namespace
