// The engine's formatted printing beside snprintf on the kinds of text it builds every frame.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "base/format.h"

namespace {

void BM_FormatString(benchmark::State& state) {
  char out[256];
  int n = 0;
  for (auto _ : state) {
    // Takes the same five values in the same order as the snprintf call below; change both
    // together, or the two times no longer compare.
    sf::FormatString(out, "%s\\SEEN%04d.TXT line %$d: %-8s|%x", "C:\\GAME\\DATA", n, -n, "NAME", n);
    benchmark::DoNotOptimize(out);
    ++n;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormatString);

void BM_SnprintfReference(benchmark::State& state) {
  char out[256];
  int n = 0;
  for (auto _ : state) {
    // For n = 26 the text ends in SEEN0026.TXT line -26, then NAME padded to eight columns, then
    // 1A; the cast is needed because %X expects an unsigned int.
    std::snprintf(out, sizeof out, "%s\\SEEN%04d.TXT line %d: %-8s|%X", "C:\\GAME\\DATA", n, -n,
                  "NAME", static_cast<unsigned>(n));
    benchmark::DoNotOptimize(out);
    ++n;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SnprintfReference);

}  // namespace
