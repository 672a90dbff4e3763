// The full-feature blit's row loops of modes 0 to 2 over whole screens, scalar and vector, each
// beside a memcpy of the same image bytes timed in the same run (vs_memcpy = blend pixels/s over
// memcpy pixels/s).
#include <benchmark/benchmark.h>

#include <chrono>
#include <initializer_list>
#include <random>
#include <vector>

#include "graphics/full_blit.h"
#include "kernels/blend_tables.h"
#include "kernels/blend_vector.h"
#include "memcpy_reference.h"

namespace {

using sf::BlendVectorLevel;
using Clock = std::chrono::steady_clock;

struct Screens {
  std::vector<uint32_t> src, dst;
};

Screens MakeScreens(int pixels) {
  std::mt19937 rng(5);
  Screens s{std::vector<uint32_t>(pixels), std::vector<uint32_t>(pixels)};
  for (uint32_t& p : s.src) p = static_cast<uint32_t>(rng());  // alpha uniform over 0..255
  for (uint32_t& p : s.dst) p = static_cast<uint32_t>(rng());
  return s;
}

// Arguments: width, height, blend mode, source alpha (0/1), constant alpha, vector level.
void BM_FullBlit(benchmark::State& state) {
  static const bool tablesBuilt = (sf::BuildBlendTables(), true);
  (void)tablesBuilt;
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  const auto level = static_cast<BlendVectorLevel>(state.range(5));
  if (level > sf::BestBlendVectorLevel()) {
    state.SkipWithError("this processor lacks the vector level");
    return;
  }
  sf::SetBlendVectorLevel(level);
  Screens screens = MakeScreens(width * height);
  const double memcpyNs =
      MemcpyNanoseconds(screens.src.data(), screens.dst.data(), screens.src.size() * 4);

  sf::FullBlitRecord r{};
  r.dstPixels = screens.dst.data();
  r.dstWidth = r.srcWidth = width;
  r.dstHeight = r.srcHeight = height;
  r.srcPixels = screens.src.data();
  r.clipX1 = r.clipY1 = r.clipX2 = r.clipY2 = -1;
  r.blendMode = static_cast<int32_t>(state.range(2));
  r.useSrcAlpha = static_cast<int32_t>(state.range(3));
  r.alpha = static_cast<int32_t>(state.range(4));

  const Clock::time_point start = Clock::now();
  for (auto _ : state) {
    sf::FullBlit(0, r);
    benchmark::ClobberMemory();
  }
  const double blitNs =
      std::chrono::duration<double, std::nano>(Clock::now() - start).count() / state.iterations();
  const double pixels = static_cast<double>(width) * height;
  state.counters["pixels_per_s"] = benchmark::Counter(
      pixels * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["vs_memcpy"] = memcpyNs / blitNs;
  sf::SetBlendVectorLevel(sf::BestBlendVectorLevel());
}

void Sizes(benchmark::internal::Benchmark* b, int mode, int srcAlpha, int alpha,
           std::initializer_list<BlendVectorLevel> levels) {
  const int sizes[3][2] = {{640, 480}, {800, 600}, {1280, 720}};
  for (const auto& size : sizes) {
    for (BlendVectorLevel level : levels) {
      b->Args({size[0], size[1], mode, srcAlpha, alpha, static_cast<int>(level)});
    }
  }
  b->ArgNames({"w", "h", "mode", "srcAlpha", "alpha", "level"});
}

constexpr auto kScalar = BlendVectorLevel::kScalar;
constexpr auto kSse2 = BlendVectorLevel::kSse2;
constexpr auto kAvx2 = BlendVectorLevel::kAvx2;

BENCHMARK(BM_FullBlit)->Name("Normal/SourceAlpha")->Apply([](auto* b) {
  Sizes(b, 0, 1, 255, {kScalar, kSse2, kAvx2});
});
BENCHMARK(BM_FullBlit)->Name("Normal/ConstantAlpha")->Apply([](auto* b) {
  Sizes(b, 0, 0, 128, {kScalar, kSse2, kAvx2});
});
BENCHMARK(BM_FullBlit)->Name("Normal/PlainCopy")->Apply([](auto* b) {
  Sizes(b, 0, 0, 255, {kScalar});
});
BENCHMARK(BM_FullBlit)->Name("Additive/SourceAlpha")->Apply([](auto* b) {
  Sizes(b, 1, 1, 255, {kScalar});
});
BENCHMARK(BM_FullBlit)->Name("Subtractive/SourceAlpha")->Apply([](auto* b) {
  Sizes(b, 2, 1, 255, {kScalar});
});

}  // namespace
