// The AVX-512 form of the turned rows' set-up: eight rows to a register, whose division costs the
// divider no more than four rows' at AVX2. Only this file is built for AVX-512, and it runs only
// where the processor reports it.
#include "kernels/turned_rows.h"

#if defined(__AVX512F__)
#include <immintrin.h>

#include "kernels/turned_rows_lanes.h"

namespace sf {

namespace {

// The masked forms where the plain ones leave lanes undefined.
struct Avx512Ops {
  using V = __m512d;
  static constexpr int32_t kLanes = 8;
  static V Load(const double* p) { return _mm512_load_pd(p); }
  static void Store(double* p, V a) { _mm512_store_pd(p, a); }
  static V Set1(double a) { return _mm512_set1_pd(a); }
  static V Add(V a, V b) { return _mm512_add_pd(a, b); }
  static V Sub(V a, V b) { return _mm512_sub_pd(a, b); }
  static V Mul(V a, V b) { return _mm512_mul_pd(a, b); }
  static V Div(V a, V b) { return _mm512_div_pd(a, b); }
  // a < b ? a : b and a > b ? a : b, lane by lane.
  static V Min(V a, V b) { return _mm512_maskz_min_pd(0xFF, a, b); }
  static V Max(V a, V b) { return _mm512_maskz_max_pd(0xFF, a, b); }
  static V Ceil(V a) {
    return _mm512_maskz_roundscale_pd(0xFF, a, _MM_FROUND_TO_POS_INF | _MM_FROUND_NO_EXC);
  }
  static V IfEqual(V a, V b, V yes, V no) {
    return _mm512_mask_blend_pd(_mm512_cmp_pd_mask(a, b, _CMP_EQ_OQ), no, yes);
  }
  static V IfLess(V a, V b, V yes, V no) {
    return _mm512_mask_blend_pd(_mm512_cmp_pd_mask(a, b, _CMP_LT_OQ), no, yes);
  }
  // Whole numbers within +-2^30 after the truncation, so that Whole gives them back exactly.
  static __m256i StoreTruncated(int32_t* p, V a) {
    const __m256i whole = _mm512_maskz_cvttpd_epi32(0xFF, a);
    _mm256_store_si256(reinterpret_cast<__m256i*>(p), whole);
    return whole;
  }
  static V Whole(__m256i a) { return _mm512_maskz_cvtepi32_pd(0xFF, a); }
};

}  // namespace

TurnedRowsFn Avx512TurnedRows() { return &TurnedRowsInLanes<Avx512Ops>; }

}  // namespace sf

#else

namespace sf {
TurnedRowsFn Avx512TurnedRows() { return nullptr; }
}  // namespace sf

#endif
