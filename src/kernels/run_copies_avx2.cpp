// The AVX2 form of the rows of runs: a run of up to eight pixels is one load and one store a row.
// Only this file is built for AVX2, and it runs only where the processor reports it.
#include "kernels/run_copies.h"

#if defined(__AVX2__)
#include <immintrin.h>

#include "kernels/run_copies_rows.h"

namespace sf {

namespace {

struct YmmChunk {
  using Reg = __m256i;
  static constexpr int32_t kPixels = 8;
  static Reg Load(const uint32_t* s) { return _mm256_loadu_si256(reinterpret_cast<const Reg*>(s)); }
  static void Store(uint32_t* d, Reg r) { _mm256_storeu_si256(reinterpret_cast<Reg*>(d), r); }
};

void Avx2RowRuns(uint32_t* dst, int64_t dstStride, int64_t srcStride, const RowRun* runs,
                 int32_t count, int32_t rows) {
  CopyRowRunsWith<YmmChunk>(dst, dstStride, srcStride, runs, count, rows);
}

}  // namespace

RowRunsCopyFn Avx2CopyRowRuns() { return &Avx2RowRuns; }

}  // namespace sf

#else

namespace sf {
RowRunsCopyFn Avx2CopyRowRuns() { return nullptr; }
}  // namespace sf

#endif
