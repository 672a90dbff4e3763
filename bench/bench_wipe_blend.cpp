// One frame of the generic transition blend (the old picture, then the new one over it at half
// alpha, plain or through an 8 x 8 tile mask with an offset and a shift) over a whole screen,
// beside a memcpy of the frame and the full-feature blit at a constant alpha of the same size,
// the kernel it rides on (vs_memcpy and vs_full_blit = pixels/s of the frame over pixels/s of the
// reference). The blit runs in turn with the frame, each call timed on its own (vs_full_blit is
// the ratio of the median times), so that both meet the same caches and the same machine load.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "base/memory.h"
#include "graphics/draw_surface.h"
#include "graphics/full_blit.h"
#include "graphics/image_banks.h"
#include "kernels/blend_tables.h"
#include "memcpy_reference.h"
#include "paired_timing.h"
#include "render/render_hooks.h"
#include "scene_effects/wipe.h"

namespace {

void FillRandom(std::uint32_t* pixels, int count, std::uint32_t seed) {
  std::mt19937 rng(seed);
  for (int i = 0; i < count; ++i) pixels[i] = static_cast<std::uint32_t>(rng()) | 0xFF000000u;
}

// A full-screen blit at constant alpha 128, the frame's own kernel, onto dst.
sf::FullBlitRecord FullBlitOf(const std::uint32_t* src, std::vector<std::uint32_t>& dst, int width,
                              int height) {
  sf::FullBlitRecord r{};
  r.dstPixels = dst.data();
  r.dstWidth = width;
  r.dstHeight = height;
  r.srcPixels = src;
  r.srcWidth = width;
  r.srcHeight = height;
  r.clipX1 = r.clipY1 = r.clipX2 = r.clipY2 = -1;
  r.alpha = 128;
  return r;
}

void BM_WipeDrawBlend(benchmark::State& state) {
  static const bool ready = (sf::MemStartUp(), sf::BuildBlendTables(), true);
  (void)ready;
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  const bool masked = state.range(2) != 0;
  sf::BankEnsureSize(26, width, height);
  sf::BankEnsureSize(27, width, height);
  FillRandom(sf::ImageBank[26].Pixels(), width * height, 5);
  FillRandom(sf::ImageBank[27].Pixels(), width * height, 6);
  std::vector<std::uint32_t> frame(static_cast<size_t>(width) * height);
  sf::DrawSurface = {frame.data(), width, height};
  sf::WipeParamsRecord& p = sf::WipeParams;
  p.oldX1 = p.newX1 = p.oldY1 = p.newY1 = 0;
  p.oldX2 = p.newX2 = width - 1;
  p.oldY2 = p.newY2 = height - 1;
  sf::WipeAnim[sf::kWipeAnimAlpha].anim.current = 128;
  sf::WipeAnim[sf::kWipeAnimMaskOffset].anim.current = -64;
  if (masked) {
    sf::MemAlloc(sf::WipeWork.mask.block, 64, "VYK_MASK");
    for (int i = 0; i < 64; ++i) sf::WipeWork.mask.block.As<std::uint8_t>()[i] = i * 4;
    sf::WipeWork.mask.width = sf::WipeWork.mask.height = 8;
    sf::WipeWork.softShift = 1;
  }

  const double memcpyNs =
      MemcpyNanoseconds(sf::ImageBank[27].Pixels(), frame.data(), frame.size() * 4);
  const sf::FullBlitRecord blit = FullBlitOf(sf::ImageBank[27].Pixels(), frame, width, height);
  double frameNs = 0;
  const double vsFullBlit = bench::TimeBesideReference(
      state, [&] { sf::WipeDrawBlend(0, 0, width - 1, height - 1); },
      [&] { sf::FullBlit(0, blit); }, &frameNs);
  state.counters["vs_memcpy"] = memcpyNs / frameNs;
  state.counters["vs_full_blit"] = vsFullBlit;

  sf::WipeFreeWork();
  sf::BankFree(26);
  sf::BankFree(27);
  sf::DrawSurface = {};
}
BENCHMARK(BM_WipeDrawBlend)
    ->Name("WipeDrawBlend")
    ->ArgNames({"w", "h", "mask"})
    ->Args({1280, 720, 0})
    ->Args({1280, 720, 1})
    ->Args({1920, 1080, 0})
    ->Args({1920, 1080, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

}  // namespace
