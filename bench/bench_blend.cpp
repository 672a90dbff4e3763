// The full-feature blit's row loops over whole screens, scalar and vector, and the in-place
// reverse filter, each beside a memcpy of the same image bytes timed in the same run
// (vs_memcpy = pixels/s over memcpy pixels/s).
#include <benchmark/benchmark.h>

#include <chrono>
#include <initializer_list>
#include <random>
#include <vector>

#include "graphics/filter_rect.h"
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

// Times draw() over a width x height screen at a vector level, beside a memcpy of its bytes.
template <typename Draw>
void TimeScreens(benchmark::State& state, int width, int height, BlendVectorLevel level,
                 Draw&& draw) {
  static const bool tablesBuilt = (sf::BuildBlendTables(), true);
  (void)tablesBuilt;
  if (level > sf::BestBlendVectorLevel()) {
    state.SkipWithError("this processor lacks the vector level");
    return;
  }
  sf::SetBlendVectorLevel(level);
  Screens screens = MakeScreens(width * height);
  const double memcpyNs =
      MemcpyNanoseconds(screens.src.data(), screens.dst.data(), screens.src.size() * 4);

  const Clock::time_point start = Clock::now();
  for (auto _ : state) {
    draw(screens);
    benchmark::ClobberMemory();
  }
  const double drawNs =
      std::chrono::duration<double, std::nano>(Clock::now() - start).count() / state.iterations();
  const double pixels = static_cast<double>(width) * height;
  state.counters["pixels_per_s"] = benchmark::Counter(
      pixels * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["vs_memcpy"] = memcpyNs / drawNs;
  sf::SetBlendVectorLevel(sf::BestBlendVectorLevel());
}

// Arguments: width, height, blend mode, source alpha (0/1), constant alpha, vector level.
void BM_FullBlit(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  TimeScreens(state, width, height, static_cast<BlendVectorLevel>(state.range(5)),
              [&](Screens& screens) {
                sf::FullBlitRecord r{};
                r.dstPixels = screens.dst.data();
                r.dstWidth = r.srcWidth = width;
                r.dstHeight = r.srcHeight = height;
                r.srcPixels = screens.src.data();
                r.clipX1 = r.clipY1 = r.clipX2 = r.clipY2 = -1;
                r.blendMode = static_cast<int32_t>(state.range(2));
                r.useSrcAlpha = static_cast<int32_t>(state.range(3));
                r.alpha = static_cast<int32_t>(state.range(4));
                sf::FullBlit(0, r);
              });
}

// Arguments: width, height, reverse amount, alpha, vector level. The screen is reversed in place
// on every run, so its pixels alternate between two states.
void BM_ReverseFilter(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  TimeScreens(state, width, height, static_cast<BlendVectorLevel>(state.range(4)),
              [&](Screens& screens) {
                sf::FilterRectRecord r{};
                r.pixels = screens.dst.data();
                r.width = width;
                r.height = height;
                r.y2 = height - 1;
                r.clipX1 = r.clipY1 = r.clipX2 = r.clipY2 = -1;
                r.reverse = static_cast<int32_t>(state.range(2));
                r.alpha = static_cast<int32_t>(state.range(3));
                sf::FilterRectInPlace(width - 1, r);
              });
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
BENCHMARK(BM_FullBlit)->Name("ScreenTone/SourceAlpha")->Apply([](auto* b) {
  Sizes(b, 4, 1, 255, {kScalar, kSse2, kAvx2});
});
BENCHMARK(BM_FullBlit)->Name("ScreenTone/ConstantAlpha")->Apply([](auto* b) {
  Sizes(b, 4, 0, 128, {kScalar, kSse2, kAvx2});
});
BENCHMARK(BM_ReverseFilter)->Name("Filter/Reverse")->Apply([](auto* b) {
  for (BlendVectorLevel level : {kScalar, kSse2, kAvx2}) {
    b->Args({1280, 720, 255, 255, static_cast<int>(level)});
    b->Args({1280, 720, 128, 192, static_cast<int>(level)});
  }
  b->ArgNames({"w", "h", "reverse", "alpha", "level"});
});

}  // namespace
