// The AVX2 form of the turned rows' set-up: four rows to a register. Only this file is built for
// AVX2, and it runs only where the processor reports AVX2.
#include "kernels/turned_rows.h"

#if defined(__AVX2__)
#include <immintrin.h>

#include "kernels/turned_rows_lanes.h"

namespace sf {

namespace {

struct Avx2Ops {
  using V = __m256d;
  static constexpr int32_t kLanes = 4;
  static V Load(const double* p) { return _mm256_load_pd(p); }
  static void Store(double* p, V a) { _mm256_store_pd(p, a); }
  static V Set1(double a) { return _mm256_set1_pd(a); }
  static V Add(V a, V b) { return _mm256_add_pd(a, b); }
  static V Sub(V a, V b) { return _mm256_sub_pd(a, b); }
  static V Mul(V a, V b) { return _mm256_mul_pd(a, b); }
  static V Div(V a, V b) { return _mm256_div_pd(a, b); }
  // a < b ? a : b and a > b ? a : b, lane by lane.
  static V Min(V a, V b) { return _mm256_min_pd(a, b); }
  static V Max(V a, V b) { return _mm256_max_pd(a, b); }
  static V Ceil(V a) { return _mm256_round_pd(a, _MM_FROUND_TO_POS_INF | _MM_FROUND_NO_EXC); }
  static V IfEqual(V a, V b, V yes, V no) {
    return _mm256_blendv_pd(no, yes, _mm256_cmp_pd(a, b, _CMP_EQ_OQ));
  }
  static V IfLess(V a, V b, V yes, V no) {
    return _mm256_blendv_pd(no, yes, _mm256_cmp_pd(a, b, _CMP_LT_OQ));
  }
  // Whole numbers within +-2^30 after the truncation, so that Whole gives them back exactly.
  static __m128i StoreTruncated(int32_t* p, V a) {
    const __m128i whole = _mm256_cvttpd_epi32(a);
    _mm_store_si128(reinterpret_cast<__m128i*>(p), whole);
    return whole;
  }
  static V Whole(__m128i a) { return _mm256_cvtepi32_pd(a); }
};

}  // namespace

TurnedRowsFn Avx2TurnedRows() { return &TurnedRowsInLanes<Avx2Ops>; }

}  // namespace sf

#else

namespace sf {
TurnedRowsFn Avx2TurnedRows() { return nullptr; }
}  // namespace sf

#endif
