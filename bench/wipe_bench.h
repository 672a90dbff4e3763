// The harness of the transition benchmarks: a screen of two random pictures in banks 26 and 27
// with the frame placed away from both, the references every transition frame is reported
// against in the same run (a FullBlit of the screen at a constant alpha, the kernel the frames
// ride on, and a vector loop over three streams of the frame's size: two pictures read and a
// third written, the memory traffic a frame cannot go below), the three called in turn, and the
// counters pixels_per_s, vs_full_blit and vs_three_stream.
#pragma once

#include <benchmark/benchmark.h>
#include <immintrin.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "base/anim_value.h"
#include "base/memory.h"
#include "graphics/draw_surface.h"
#include "graphics/full_blit.h"
#include "graphics/image_banks.h"
#include "kernels/blend_tables.h"
#include "paired_timing.h"
#include "render/render_hooks.h"
#include "scene_effects/wipes/wipe.h"

namespace wipe_bench {

inline void FillRandom(std::uint32_t* pixels, int count, std::uint32_t seed) {
  std::mt19937 rng(seed);
  for (int i = 0; i < count; ++i) pixels[i] = static_cast<std::uint32_t>(rng()) | 0xFF000000u;
}

// A full-screen blit at constant alpha 128, the frames' own kernel, onto dst.
inline sf::FullBlitRecord FullBlitOf(const std::uint32_t* src, std::uint32_t* dst, int width,
                                     int height) {
  sf::FullBlitRecord r{};
  r.dstPixels = dst;
  r.dstWidth = width;
  r.dstHeight = height;
  r.srcPixels = src;
  r.srcWidth = width;
  r.srcHeight = height;
  r.clipX1 = r.clipY1 = r.clipX2 = r.clipY2 = -1;
  r.alpha = 128;
  return r;
}

// The frame's pixels within storage, placed in a 4 KB page as far as they can be from both
// pictures'. A store and a later load 4 KB apart look alike to the processor until their whole
// addresses are compared, so a frame that by chance lay a few bytes from a picture made the blit
// or the frame wait on that in some runs and not in others.
inline std::uint32_t* PlaceFrame(std::vector<std::uint32_t>& storage, size_t pixels, const void* a,
                                 const void* b) {
  constexpr std::uintptr_t kPage = 4096, kLine = 64;
  storage.assign(pixels + (kPage + kLine) / 4, 0);
  const auto start = reinterpret_cast<std::uintptr_t>(storage.data());
  const std::uintptr_t aligned = (start + kLine - 1) & ~(kLine - 1);
  const auto distance = [&](std::uintptr_t at, const void* picture) {
    const std::uintptr_t d = (at - reinterpret_cast<std::uintptr_t>(picture)) % kPage;
    return std::min(d, kPage - d);
  };
  std::uintptr_t best = aligned, bestDistance = 0;
  for (std::uintptr_t at = aligned; at < aligned + kPage; at += kLine) {
    const std::uintptr_t d = std::min(distance(at, a), distance(at, b));
    if (d > bestDistance) best = at, bestDistance = d;
  }
  return storage.data() + (best - start) / 4;
}

// Two pictures read and a third written, 32 bytes at a time: as fast as the memory lets a frame
// be made from the two. The plain loop compiles to 16-byte steps and reads at half that.
__attribute__((target("avx2"))) inline void ThreeStreamAvx2(const std::uint32_t* a,
                                                            const std::uint32_t* b,
                                                            std::uint32_t* out, size_t pixels) {
  size_t i = 0;
  for (; i + 16 <= pixels; i += 16) {
    const auto* va = reinterpret_cast<const __m256i*>(a + i);
    const auto* vb = reinterpret_cast<const __m256i*>(b + i);
    auto* vo = reinterpret_cast<__m256i*>(out + i);
    const __m256i x0 = _mm256_xor_si256(_mm256_loadu_si256(va), _mm256_loadu_si256(vb));
    const __m256i x1 = _mm256_xor_si256(_mm256_loadu_si256(va + 1), _mm256_loadu_si256(vb + 1));
    _mm256_storeu_si256(vo, x0);
    _mm256_storeu_si256(vo + 1, x1);
  }
  for (; i < pixels; ++i) out[i] = a[i] ^ b[i];
}

inline void ThreeStream(const std::uint32_t* a, const std::uint32_t* b, std::uint32_t* out,
                        size_t pixels) {
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2) return ThreeStreamAvx2(a, b, out, pixels);
  for (size_t i = 0; i < pixels; ++i) out[i] = a[i] ^ b[i];
}

// A transition's screen: banks 26 (old) and 27 (new) of random pixels, the frame as the draw
// surface, the clip and the transition rectangle the whole screen. Freed when it goes.
class Screen {
 public:
  Screen(int width, int height) : width_(width), height_(height) {
    static const bool ready = (sf::MemStartUp(), sf::BuildBlendTables(), true);
    (void)ready;
    sf::BankEnsureSize(26, width, height);
    sf::BankEnsureSize(27, width, height);
    FillRandom(sf::ImageBank[26].Pixels(), width * height, 5);
    FillRandom(sf::ImageBank[27].Pixels(), width * height, 6);
    frame_ = PlaceFrame(storage_, Pixels(), sf::ImageBank[26].Pixels(), sf::ImageBank[27].Pixels());
    sf::DrawSurface = {frame_, width, height};
    sf::DrawClip = {0, 0, width - 1, height - 1};
    sf::WipeParamsRecord& p = sf::WipeParams;
    p = {};
    p.width = width;
    p.height = height;
    p.srcX2 = p.oldX2 = p.newX2 = width - 1;
    p.srcY2 = p.oldY2 = p.newY2 = height - 1;
  }
  ~Screen() {
    sf::WipeFreeWork();
    sf::BankFree(26);
    sf::BankFree(27);
    sf::DrawSurface = {};
  }
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  size_t Pixels() const { return static_cast<size_t>(width_) * height_; }
  // One pass of the three-stream loop over the two pictures into the frame.
  void StreamPass() const {
    ThreeStream(sf::ImageBank[26].Pixels(), sf::ImageBank[27].Pixels(), frame_, Pixels());
  }
  std::uint32_t* Frame() const { return frame_; }

  // Times the frame, the FullBlit of the screen and the three-stream loop in turn, call by call,
  // so all three meet the same load, and sets the counters.
  template <class DrawFrame>
  void Measure(benchmark::State& state, DrawFrame&& drawFrame) const {
    const sf::FullBlitRecord blit = FullBlitOf(sf::ImageBank[27].Pixels(), frame_, width_, height_);
    double frameNs = 0, streamNs = 0;
    const double vsFullBlit = bench::TimeBesideReference(
        state, drawFrame, [&] { sf::FullBlit(0, blit); }, &frameNs, [this] { StreamPass(); },
        &streamNs);
    if (frameNs <= 0) return;
    state.counters["pixels_per_s"] = static_cast<double>(Pixels()) * 1e9 / frameNs;
    state.counters["vs_full_blit"] = vsFullBlit;
    state.counters["vs_three_stream"] = streamNs / frameNs;
  }

  // The median time of 101 runs of call.
  template <class Call>
  static double MedianOf(Call&& call) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> ns;
    for (int run = 0; run < 101; ++run) {
      const Clock::time_point start = Clock::now();
      call();
      benchmark::ClobberMemory();
      ns.push_back(std::chrono::duration<double, std::nano>(Clock::now() - start).count());
    }
    return bench::MedianNanoseconds(ns);
  }

  // The style's set-up as WipeSetupByType runs it (slot 0 over the time, slot 2 opaque, slot 7
  // 0), its values started and evaluated at ms.
  static void SetUpAt(void (*setup)(), int time, int ms) {
    sf::WipeParams.time = time;
    sf::WipeAnimSetSlot(sf::kWipeAnimProgress, 0, time, time);
    sf::WipeAnimSetSlot(sf::kWipeAnimAlpha, 255, 255, 0);
    sf::WipeAnimSetSlot(sf::kWipeAnimMaskOffset, 0, 0, 0);
    setup();
    sf::WipeStartAnims();
    for (sf::WipeHalfRecord& half : sf::WipeHalf) sf::AnimValueEval(half.offset.anim, ms);
    for (sf::WipeAnimValue& v : sf::WipeAnim) sf::AnimValueEval(v.anim, ms);
  }

 private:
  int width_;
  int height_;
  std::vector<std::uint32_t> storage_;
  std::uint32_t* frame_ = nullptr;
};

}  // namespace wipe_bench
