// Timing a call beside a reference call in one program: the two run in turn over the same data,
// first one then the other, each call timed on its own, so both meet the same caches and the same
// load from the rest of the machine.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

namespace bench {

// The middle of the timed calls, which a preempted or slowed call does not move.
inline double MedianNanoseconds(std::vector<double>& ns) {
  auto middle = ns.begin() + static_cast<std::ptrdiff_t>(ns.size() / 2);
  std::nth_element(ns.begin(), middle, ns.end());
  return *middle;
}

// Runs call and reference in turn for the benchmark's iterations, reporting call's own time as
// the iteration time (the benchmark uses manual time); gives back the ratio of the median call
// times, reference over call (above 1 when call is the faster), and call's median time in
// callMedianNs when asked.
template <class Call, class Reference>
double TimeBesideReference(benchmark::State& state, Call&& call, Reference&& reference,
                           double* callMedianNs = nullptr) {
  using Clock = std::chrono::steady_clock;
  const auto timed = [](auto&& f) {
    const Clock::time_point start = Clock::now();
    f();
    benchmark::ClobberMemory();
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
  };
  call();
  reference();
  std::vector<double> callNs, referenceNs;
  for (auto _ : state) {
    const bool referenceFirst = callNs.size() % 2 != 0;
    if (referenceFirst) referenceNs.push_back(timed(reference));
    callNs.push_back(timed(call));
    if (!referenceFirst) referenceNs.push_back(timed(reference));
    state.SetIterationTime(callNs.back() * 1e-9);
  }
  if (callNs.empty()) return 0;
  const double callMedian = MedianNanoseconds(callNs);
  if (callMedianNs != nullptr) *callMedianNs = callMedian;
  return MedianNanoseconds(referenceNs) / callMedian;
}

}  // namespace bench
