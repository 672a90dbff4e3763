// The AVX2 form of a column pick group: a run of several columns is a masked load, so a lane
// outside the run reads nothing, and the group one masked store; a run of one column is a plain
// copy. Only this file is built for AVX2, and it runs only where the processor reports AVX2.
#include "kernels/column_picks.h"

#if defined(__AVX2__)
#include <immintrin.h>

namespace sf {

namespace {

constexpr int kAheadRows = 8;

// The masked instructions look only at each lane's top bit.
__m256i LaneMask(uint32_t lanes) {
  return _mm256_sllv_epi32(_mm256_set1_epi32(static_cast<int>(lanes)),
                           _mm256_setr_epi32(31, 30, 29, 28, 27, 26, 25, 24));
}

// Lane 0's element of the run at row y, which lies outside the picture when lane 0 is not the
// run's: the address is only formed for the masked load.
const int* RunRow(const ColumnPickRun& run, int32_t y) {
  const int64_t bytes = (run.offset + y * run.stride) * 4;
  return reinterpret_cast<const int*>(reinterpret_cast<uintptr_t>(run.pixels) +
                                      static_cast<uintptr_t>(bytes));
}

void Avx2Group(const ColumnPickRun* runs, int32_t count, int32_t y, uint32_t* out) {
  const ColumnPickRun& last = runs[count - 1];
  _mm_prefetch(reinterpret_cast<const char*>(RunRow(last, y + kAheadRows) + kColumnPickLanes - 1), _MM_HINT_T0);
  __m256i pixels = _mm256_setzero_si256();
  uint32_t loaded = 0;
  for (int32_t r = 0; r < count; ++r) {
    const ColumnPickRun& run = runs[r];
    if ((run.lanes & (run.lanes - 1)) == 0) {
      const int j = __builtin_ctz(run.lanes);
      out[j] = run.pixels[run.offset + y * run.stride + j];
      continue;
    }
    loaded |= run.lanes;
    pixels = _mm256_or_si256(pixels, _mm256_maskload_epi32(RunRow(run, y), LaneMask(run.lanes)));
  }
  if (loaded != 0) _mm256_maskstore_epi32(reinterpret_cast<int*>(out), LaneMask(loaded), pixels);
}

}  // namespace

ColumnPickGroupFn Avx2ColumnPickGroup() { return &Avx2Group; }

}  // namespace sf

#else

namespace sf {
ColumnPickGroupFn Avx2ColumnPickGroup() { return nullptr; }
}  // namespace sf

#endif
