// Timing a call beside a reference call in one program: the two run in turn over the same data,
// first one then the other, each call timed on its own, so both meet the same caches and the same
// load from the rest of the machine.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <type_traits>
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
// callMedianNs when asked. A second reference, when given, takes its turn beside them and its
// median time goes to secondMedianNs.
template <class Call, class Reference, class Second = std::nullptr_t>
double TimeBesideReference(benchmark::State& state, Call&& call, Reference&& reference,
                           double* callMedianNs = nullptr, Second&& second = nullptr,
                           double* secondMedianNs = nullptr) {
  using Clock = std::chrono::steady_clock;
  constexpr bool kSecond = !std::is_same_v<std::decay_t<Second>, std::nullptr_t>;
  const auto timed = [](auto&& f) {
    const Clock::time_point start = Clock::now();
    f();
    benchmark::ClobberMemory();
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
  };
  call();
  reference();
  if constexpr (kSecond) second();
  std::vector<double> callNs, referenceNs, secondNs;
  for (auto _ : state) {
    const bool referenceFirst = callNs.size() % 2 != 0;
    if (referenceFirst) referenceNs.push_back(timed(reference));
    if constexpr (kSecond) {
      if (referenceFirst) secondNs.push_back(timed(second));
    }
    callNs.push_back(timed(call));
    if constexpr (kSecond) {
      if (!referenceFirst) secondNs.push_back(timed(second));
    }
    if (!referenceFirst) referenceNs.push_back(timed(reference));
    state.SetIterationTime(callNs.back() * 1e-9);
  }
  if (callNs.empty()) return 0;
  const double callMedian = MedianNanoseconds(callNs);
  if (callMedianNs != nullptr) *callMedianNs = callMedian;
  if constexpr (kSecond) {
    if (secondMedianNs != nullptr) *secondMedianNs = MedianNanoseconds(secondNs);
  }
  return MedianNanoseconds(referenceNs) / callMedian;
}

}  // namespace bench
