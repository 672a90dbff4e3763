// One frame of the generic transition blend (the old picture, then the new one over it at half
// alpha, plain or through an 8 x 8 tile mask with an offset and a shift) over a whole screen,
// beside a memcpy of the frame and the full-feature blit at a constant alpha of the same size,
// the kernel it rides on (vs_memcpy and vs_full_blit = pixels/s of the frame over pixels/s of the
// reference). The blit runs in turn with the frame, each call timed on its own (vs_full_blit is
// the ratio of the median times), so that both meet the same caches and the same machine load.
// traffic_bound is the vs_full_blit a frame bound only by its memory traffic would reach in the
// same run: the frame reads two pictures and writes a third, the blit reads one and rewrites the
// frame, and two plain passes that move those bytes without blending are timed in turn.
#include <benchmark/benchmark.h>
#include <emmintrin.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/memory.h"
#include "graphics/draw_surface.h"
#include "graphics/full_blit.h"
#include "graphics/image_banks.h"
#include "kernels/blend_tables.h"
#include "memcpy_reference.h"
#include "paired_timing.h"
#include "render/render_hooks.h"
#include "scene_effects/wipes/wipe.h"
#include "wipe_bench.h"

namespace {

using wipe_bench::FillRandom;
using wipe_bench::FullBlitOf;
using wipe_bench::PlaceFrame;

// Frame pass: out = a ^ b. Blit pass: out ^= a. A cache line a step on SSE2 vectors, which every
// x86-64 has, so that the passes wait on memory rather than on their own instructions.
void XorPass(const std::uint8_t* a, const std::uint8_t* b, std::uint8_t* out, size_t bytes) {
  for (size_t i = 0; i + 64 <= bytes; i += 64) {
    for (size_t k = i; k < i + 64; k += 16) {
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + k));
      const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + k));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), _mm_xor_si128(x, y));
    }
  }
}
void XorInto(const std::uint8_t* a, std::uint8_t* out, size_t bytes) {
  XorPass(a, out, out, bytes);
}

// The blit's pass time over the frame's pass time, their medians over runs in turn.
double TrafficBound(const std::uint32_t* oldPixels, const std::uint32_t* newPixels,
                    std::uint32_t* frame, size_t pixels) {
  using Clock = std::chrono::steady_clock;
  const auto* a = reinterpret_cast<const std::uint8_t*>(newPixels);
  const auto* b = reinterpret_cast<const std::uint8_t*>(oldPixels);
  auto* out = reinterpret_cast<std::uint8_t*>(frame);
  const size_t bytes = pixels * 4;
  std::vector<double> framePass, blitPass;
  for (int run = 0; run < 201; ++run) {
    Clock::time_point start = Clock::now();
    XorPass(a, b, out, bytes);
    benchmark::ClobberMemory();
    framePass.push_back(std::chrono::duration<double, std::nano>(Clock::now() - start).count());
    start = Clock::now();
    XorInto(a, out, bytes);
    benchmark::ClobberMemory();
    blitPass.push_back(std::chrono::duration<double, std::nano>(Clock::now() - start).count());
  }
  return bench::MedianNanoseconds(blitPass) / bench::MedianNanoseconds(framePass);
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
  const size_t pixels = static_cast<size_t>(width) * height;
  std::vector<std::uint32_t> frameStorage;
  std::uint32_t* frame =
      PlaceFrame(frameStorage, pixels, sf::ImageBank[26].Pixels(), sf::ImageBank[27].Pixels());
  sf::DrawSurface = {frame, width, height};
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

  const double memcpyNs = MemcpyNanoseconds(sf::ImageBank[27].Pixels(), frame, pixels * 4);
  const double trafficBound =
      TrafficBound(sf::ImageBank[26].Pixels(), sf::ImageBank[27].Pixels(), frame, pixels);
  const sf::FullBlitRecord blit = FullBlitOf(sf::ImageBank[27].Pixels(), frame, width, height);
  double frameNs = 0;
  const double vsFullBlit = bench::TimeBesideReference(
      state, [&] { sf::WipeDrawBlend(0, 0, width - 1, height - 1); },
      [&] { sf::FullBlit(0, blit); }, &frameNs);
  state.counters["vs_memcpy"] = memcpyNs / frameNs;
  state.counters["vs_full_blit"] = vsFullBlit;
  state.counters["traffic_bound"] = trafficBound;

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
