// The reference a hot path is reported against: a memcpy of the same bytes timed in the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

// Nanoseconds per memcpy of `bytes` from src to dst, after one untimed copy touches the pages.
inline double MemcpyNanoseconds(const void* src, void* dst, size_t bytes) {
  constexpr int kRuns = 50;
  std::memcpy(dst, src, bytes);
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kRuns; ++i) {
    std::memcpy(dst, src, bytes);
    benchmark::DoNotOptimize(dst);
    benchmark::ClobberMemory();
  }
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start)
             .count() /
         kRuns;
}

// The same into a scratch destination of its own.
inline double MemcpyNanoseconds(const void* src, size_t bytes) {
  std::vector<std::uint8_t> dst(bytes);
  return MemcpyNanoseconds(src, dst.data(), bytes);
}
