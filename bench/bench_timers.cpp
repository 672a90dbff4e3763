// The per-frame step of the 512 timers and 512 counters, beside a plain loop that adds one
// frame's time to 512 ints.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "base/maths.h"
#include "base/timers.h"
#include "shell/frame_driver.h"

namespace {

void BM_StepTimersAndCounters(benchmark::State& state) {
  sf::ResetTimersAndCounters();
  for (auto _ : state) {
    sf::WaitClock = sf::WrapAdd(sf::WaitClock, 16);
    sf::AnimClock = sf::WrapAdd(sf::AnimClock, 16);
    sf::StepTimers();
    sf::StepCounters();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StepTimersAndCounters);

void BM_PlainTimerLoopReference(benchmark::State& state) {
  std::uint32_t values[2 * sf::kTimerCount] = {};
  std::uint32_t clock = 0;
  for (auto _ : state) {
    clock += 16;
    for (std::uint32_t& value : values) value += clock & 31;
    benchmark::DoNotOptimize(values);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlainTimerLoopReference);

}  // namespace
