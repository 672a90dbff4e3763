// The quakes' cost in a 1280 x 720 frame.
// LayerQuakeFrame: RenderFrame of a full-screen bank 0 under four full-screen alpha layers with an
// endless background quake, every frame a full repaint, beside the same scene still with a full
// redraw each frame (vs_still_redraw = still frame time over shaken frame time: a quake costs its
// evaluation and the border fill); vs_full_blit = one constant-alpha blit of the frame over the
// shaken frame's time.
// QuakeStepAll: the evaluation of all 32 layer quakes (waves, alternating and pattern quakes, some
// fading) and the full-screen zoom quake, beside one constant-alpha blit of the frame
// (vs_full_blit = blit time over step time).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <vector>

#include "base/clocks.h"
#include "base/memory.h"
#include "config/gameexe_config.h"
#include "frame_screen.h"
#include "graphics/draw_surface.h"
#include "graphics/full_blit.h"
#include "graphics/image_banks.h"
#include "graphics/redraw_map.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/saves/save_state_block.h"
#include "kernels/blend_tables.h"
#include "paired_timing.h"
#include "render/render_frame.h"
#include "render/render_hooks.h"
#include "scene_effects/quakes/full_quake.h"
#include "scene_effects/quakes/shaking.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720, kLayers = 4;
constexpr int kFirstLayerBank = 2;
constexpr int kFrameMs = 16;

void DrawBank(const sf::ImageBankRecord& b, int useSrcAlpha, int alpha) {
  sf::FullBlitRecord blit{};
  blit.dstPixels = sf::DrawSurface.pixels;
  blit.dstWidth = sf::DrawSurface.width;
  blit.dstHeight = sf::DrawSurface.height;
  blit.srcPixels = b.Pixels();
  blit.srcWidth = b.width;
  blit.srcHeight = b.height;
  blit.useSrcAlpha = useSrcAlpha;
  blit.clipX1 = blit.clipY1 = blit.clipX2 = blit.clipY2 = -1;
  if (useSrcAlpha != 0) {
    blit.clipX1 = sf::DrawClip.x1;
    blit.clipY1 = sf::DrawClip.y1;
    blit.clipX2 = sf::DrawClip.x2;
    blit.clipY2 = sf::DrawClip.y2;
  }
  blit.alpha = alpha;
  sf::FullBlit(0, blit);
}

// An object level draws its bank over the clip with the bank's own alpha.
void DrawLayerBank(int, int level, int, int, int, int) {
  if (level < 0 || level >= kLayers) return;
  DrawBank(sf::ImageBank[kFirstLayerBank + level], 1, 255);
}

// The constant-alpha blit of a frame onto the frame buffer.
void BlitFrame() {
  sf::DrawSurface.pixels = reinterpret_cast<std::uint32_t*>(sf::FrameBuffer.Pixels());
  sf::DrawSurface.width = kWidth;
  sf::DrawSurface.height = kHeight;
  DrawBank(sf::ImageBank[kFirstLayerBank], 0, 128);
}

void StartScreen() {
  bench::StartFrameScreen(kWidth, kHeight);
  sf::ClearSaveStateBlock(sf::LiveStateBlock);
  sf::LiveStateBlock.procState.state = sf::kProcEvent;
  std::mt19937 rng(7);
  for (int i = 0; i <= kLayers; ++i) {
    const int bank = i == 0 ? 0 : kFirstLayerBank + i - 1;
    sf::BankEnsureSize(bank, kWidth, kHeight);
    for (int p = 0; p < kWidth * kHeight; ++p) sf::ImageBank[bank].Pixels()[p] = rng();
  }
  sf::AnimClock = 1000;
  sf::LayerShakeInitAll();
  sf::ScreenQuakeInit();
}

void StopScreen() {
  sf::LayerShakeFreeAll();
  sf::ScreenQuakeClear();
  bench::StopFrameScreen();
  sf::AnimClock = 0;
}

// The still scene's quake step: nothing shakes.
void RestingQuakes() {
  for (auto& side : sf::LayerQuakeModule.sums) {
    for (std::int32_t& v : side) v = 0;
  }
  sf::QuakeOffsets = {};
}

void BM_LayerQuakeFrame(benchmark::State& state) {
  StartScreen();
  sf::RenderEngine.drawObjSideLevel = DrawLayerBank;
  sf::RenderEngine.isAnyFrontObjShown = [] { return 1; };
  constexpr int kBackground[4] = {0, 0, 1, 0};
  sf::LayerQuakeSetWave(0, 0, 0, 0, 0, 2, 16, 120, 16, 120, kBackground);
  double frameNs = 0;
  const double vsStill = bench::TimeBesideReference(
      state,
      [] {
        sf::RenderEngine.layerQuakeStepAll = sf::LayerQuakeStepAll;
        sf::AnimClock += kFrameMs;
        sf::FullRedrawFlag = 1;
        sf::RenderFrame();
      },
      [] {
        sf::RenderEngine.layerQuakeStepAll = RestingQuakes;
        sf::FullRedrawFlag = 1;
        sf::RenderFrame();
      },
      &frameNs);
  std::vector<double> blitNs;
  for (int i = 0; i < 20; ++i) {
    const auto start = std::chrono::steady_clock::now();
    BlitFrame();
    benchmark::ClobberMemory();
    blitNs.push_back(
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["vs_still_redraw"] = vsStill;
  state.counters["vs_full_blit"] = bench::MedianNanoseconds(blitNs) / frameNs;
  state.counters["ms_per_frame"] = frameNs / 1e6;
  StopScreen();
}
BENCHMARK(BM_LayerQuakeFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_QuakeStepAll(benchmark::State& state) {
  StartScreen();
  sf::ShakePattern& pattern = sf::Gameexe.tables.shakePattern[0];
  pattern.count = 4;
  pattern.step[0] = {4, 0, 30};
  pattern.step[1] = {0, 4, 30};
  pattern.step[2] = {-4, 0, 30};
  pattern.step[3] = {0, -4, 30};
  // Per channel and side: a wave, an alternating quake, a pattern and a fading circle.
  const auto setUp = [] {
    for (int c = 0; c < 4; ++c) {
      for (int side = 0; side < 2; ++side) {
        const int targets[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
        sf::LayerQuakeSetWave(c, side, 0, 0, 0, 2, 16, 120, 12, 200, targets[0]);
        sf::LayerQuakeSetWave(c, side, 0, 0, 0, 0, 10, 60, 10, 60, targets[1]);
        sf::LayerQuakeSetPattern(c, side, 0, 0, 0, 0, targets[2]);
        sf::LayerQuakeSetWave(c, side, 0, 1000000, 2, 3, 20, 300, 20, 300, targets[3]);
      }
    }
    sf::FullQuakeSetZoom(128, 200, 0, 0, kWidth / 2, kHeight / 2);
  };
  setUp();
  const double vsBlit = bench::TimeBesideReference(
      state,
      [] {
        sf::AnimClock += kFrameMs;
        sf::LayerQuakeStepAll();
        sf::FullQuakeStep();
      },
      BlitFrame);
  state.counters["vs_full_blit"] = vsBlit;
  sf::Gameexe.tables.shakePattern = {};
  StopScreen();
}
BENCHMARK(BM_QuakeStepAll)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
