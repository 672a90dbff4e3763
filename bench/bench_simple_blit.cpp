// The simple blit through the source alpha and the opaque rectangle fill over a whole 1280 x 720
// screen, each beside a memcpy of the same bytes timed in the same run (vs_memcpy = pixels/s of
// the drawer over pixels/s of memcpy). The source-alpha blit runs the same loop as the
// full-feature blit's normal mode with source alpha (bench_blend's Normal/SourceAlpha).
#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <vector>

#include "graphics/fill_rect.h"
#include "graphics/simple_blit.h"
#include "kernels/blend_tables.h"
#include "kernels/blend_vector.h"
#include "memcpy_reference.h"

namespace {

using sf::BlendVectorLevel;
using Clock = std::chrono::steady_clock;
constexpr int kWidth = 1280, kHeight = 720;

// Picks the vector level of the run; false (and the run skipped) when the processor lacks it.
bool UseLevel(benchmark::State& state, int64_t arg) {
  static const bool tablesBuilt = (sf::BuildBlendTables(), true);
  (void)tablesBuilt;
  const auto level = static_cast<BlendVectorLevel>(arg);
  if (level > sf::BestBlendVectorLevel()) {
    state.SkipWithError("this processor lacks the vector level");
    return false;
  }
  sf::SetBlendVectorLevel(level);
  return true;
}

// Times `draw` over the run and reports pixels/s and the ratio to memcpy of the same bytes.
template <typename DrawFn>
void TimeScreens(benchmark::State& state, const std::vector<uint32_t>& src,
                 std::vector<uint32_t>& dst, DrawFn&& draw) {
  const double memcpyNs = MemcpyNanoseconds(src.data(), dst.data(), src.size() * 4);
  const Clock::time_point start = Clock::now();
  for (auto _ : state) {
    draw();
    benchmark::ClobberMemory();
  }
  const double drawNs =
      std::chrono::duration<double, std::nano>(Clock::now() - start).count() / state.iterations();
  state.counters["pixels_per_s"] = benchmark::Counter(
      static_cast<double>(kWidth) * kHeight * state.iterations(), benchmark::Counter::kIsRate);
  state.counters["vs_memcpy"] = memcpyNs / drawNs;
  sf::SetBlendVectorLevel(sf::BestBlendVectorLevel());
}

std::vector<uint32_t> RandomScreen(uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<uint32_t> pixels(kWidth * kHeight);
  for (uint32_t& p : pixels) p = static_cast<uint32_t>(rng());  // alpha uniform over 0..255
  return pixels;
}

void BM_SimpleBlit(benchmark::State& state) {
  if (!UseLevel(state, state.range(0))) return;
  const std::vector<uint32_t> src = RandomScreen(5);
  std::vector<uint32_t> dst = RandomScreen(6);
  const sf::SimpleBlitRecord r{dst.data(), kWidth, kHeight, src.data(), kWidth, kHeight, 0,  0,
                               1,          0,      -1,      -1,         -1,     -1,      255};
  TimeScreens(state, src, dst, [&] { sf::SimpleBlit(0, r); });
}

void BM_OpaqueFill(benchmark::State& state) {
  if (!UseLevel(state, state.range(0))) return;
  const std::vector<uint32_t> src = RandomScreen(5);
  std::vector<uint32_t> dst = RandomScreen(6);
  sf::FillRectRecord r{};
  r.pixels = dst.data();
  r.width = kWidth;
  r.height = kHeight;
  r.x2 = kWidth - 1;
  r.y2 = kHeight - 1;
  r.red = 200;
  r.green = 100;
  r.blue = 50;
  r.clipX1 = r.clipY1 = r.clipX2 = r.clipY2 = -1;
  r.alpha = 255;
  TimeScreens(state, src, dst, [&] { sf::FillRectColor(r); });
}

void Levels(benchmark::internal::Benchmark* b) {
  for (BlendVectorLevel level : {BlendVectorLevel::kScalar, BlendVectorLevel::kSse2,
                                 BlendVectorLevel::kAvx2, BlendVectorLevel::kAvx512}) {
    b->Arg(static_cast<int>(level));
  }
  b->ArgName("level");
}

BENCHMARK(BM_SimpleBlit)->Name("SimpleBlit/SourceAlpha/1280x720")->Apply(Levels);
BENCHMARK(BM_OpaqueFill)->Name("FillRectColor/Opaque/1280x720")->Apply(Levels);

}  // namespace
