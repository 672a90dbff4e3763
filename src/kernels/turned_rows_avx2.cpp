// The AVX2 form of the turned rows' set-up: four rows to a register, the registers of a group one
// after another, whose divisions overlap. Only this file is built for AVX2, and it runs only where
// the processor reports AVX2. It is built without fused multiply-adds, whose single rounding would
// change the doubles.
#include "kernels/turned_rows.h"

#if defined(__AVX2__)
#include <immintrin.h>

namespace sf {

namespace {

// The x of an edge at height fy; an edge without height stands for its end point.
__m256d SideX(__m256d x0, __m256d y0, __m256d x1, __m256d y1, __m256d fy) {
  const __m256d x =
      _mm256_add_pd(x0, _mm256_div_pd(_mm256_mul_pd(_mm256_sub_pd(fy, y0), _mm256_sub_pd(x1, x0)),
                                      _mm256_sub_pd(y1, y0)));
  return _mm256_blendv_pd(x, x1, _mm256_cmp_pd(y1, y0, _CMP_EQ_OQ));
}

// Held to +-2^30 as the scalar clamp holds it: the lower bound first, then the upper.
__m256d Clamped(__m256d x) {
  return _mm256_min_pd(_mm256_set1_pd(0x1p30), _mm256_max_pd(_mm256_set1_pd(-0x1p30), x));
}

void FourRows(const TurnedRowFrame& f, const TurnedRowEdges& e, int at, TurnedRowSpans& out) {
  const auto load = [at](const double* lanes) { return _mm256_load_pd(lanes + at); };
  const __m256d fy = load(e.fy);
  const __m256d xA = SideX(load(e.ax0), load(e.ay0), load(e.ax1), load(e.ay1), fy);
  const __m256d xB = SideX(load(e.bx0), load(e.by0), load(e.bx1), load(e.by1), fy);
  // The operands in the order of std::min and std::max, for the same answer on a tie of zeros.
  const __m128i xs = _mm256_cvttpd_epi32(Clamped(_mm256_min_pd(xB, xA)));
  const __m128i xe = _mm256_cvttpd_epi32(
      _mm256_round_pd(Clamped(_mm256_max_pd(xB, xA)), _MM_FROUND_TO_POS_INF | _MM_FROUND_NO_EXC));
  _mm_store_si128(reinterpret_cast<__m128i*>(out.xs + at), xs);
  _mm_store_si128(reinterpret_cast<__m128i*>(out.xe + at), xe);
  const __m256d xsd = _mm256_cvtepi32_pd(xs), xed = _mm256_cvtepi32_pd(xe);
  const __m256d px = _mm256_set1_pd(f.px), cx = _mm256_set1_pd(f.cx), cy = _mm256_set1_pd(f.cy);
  const __m256d zx = _mm256_set1_pd(f.zx), zy = _mm256_set1_pd(f.zy);
  const __m256d sine = _mm256_set1_pd(f.sinInv), cosine = _mm256_set1_pd(f.cosInv);
  const __m256d dY = _mm256_sub_pd(load(e.y), _mm256_set1_pd(f.py));
  const __m256d ySin = _mm256_mul_pd(dY, sine), yCos = _mm256_mul_pd(dY, cosine);
  const auto sourceU = [&](__m256d dX) {
    return _mm256_add_pd(cx, _mm256_div_pd(_mm256_sub_pd(_mm256_mul_pd(dX, cosine), ySin), zx));
  };
  const auto sourceV = [&](__m256d dX) {
    return _mm256_add_pd(cy, _mm256_div_pd(_mm256_add_pd(_mm256_mul_pd(dX, sine), yCos), zy));
  };
  const __m256d dXs = _mm256_sub_pd(xsd, px), dXe = _mm256_sub_pd(xed, px);
  __m256d u = sourceU(dXs), v = sourceV(dXs);
  const __m256d m = _mm256_add_pd(_mm256_sub_pd(xed, xsd), _mm256_set1_pd(1.0));
  const __m256d du = _mm256_div_pd(_mm256_sub_pd(sourceU(dXe), u), m);
  const __m256d dv = _mm256_div_pd(_mm256_sub_pd(sourceV(dXe), v), m);
  // A row that starts left of the clip starts at the clip's edge instead.
  const __m256d clipX1 = _mm256_set1_pd(f.clipX1);
  const __m256d cut = _mm256_cmp_pd(xsd, clipX1, _CMP_LT_OQ);
  const __m256d skip = _mm256_sub_pd(clipX1, xsd);
  u = _mm256_blendv_pd(u, _mm256_add_pd(u, _mm256_mul_pd(skip, du)), cut);
  v = _mm256_blendv_pd(v, _mm256_add_pd(v, _mm256_mul_pd(skip, dv)), cut);
  _mm256_store_pd(out.u + at, u);
  _mm256_store_pd(out.v + at, v);
  _mm256_store_pd(out.du + at, du);
  _mm256_store_pd(out.dv + at, dv);
}

void Avx2Rows(const TurnedRowFrame& frame, const TurnedRowEdges& edges, int32_t count,
              TurnedRowSpans& out) {
  for (int32_t at = 0; at < count; at += 4) FourRows(frame, edges, at, out);
}

}  // namespace

TurnedRowsFn Avx2TurnedRows() { return &Avx2Rows; }

}  // namespace sf

#else

namespace sf {
TurnedRowsFn Avx2TurnedRows() { return nullptr; }
}  // namespace sf

#endif
