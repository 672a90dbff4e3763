#include "graphics/rotate_blit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/memory.h"
#include "config/gameexe_config.h"
#include "graphics/draw_surface.h"
#include "graphics/full_blit.h"
#include "kernels/blend_kernel.h"
#include "kernels/blend_tables.h"
#include "kernels/nearest_steps.h"
#include "kernels/smooth_neighbours_sse2.h"
#include "kernels/smooth_samples.h"
#include "kernels/turned_rows.h"

namespace sf {

int MmxUseSetting = 1;
double RotateSinTable[3600];
double RotateCosTable[3600];

namespace {

constexpr double kCoordLimit = 1 << 30;

bool sinCosBuilt = false;
MemBlock rowBuffer;
int32_t rowBufferCapacity = 0;
MemBlock columnBuffer;  // the column table of unturned draws: whole-pixel indices, then eighths
int32_t columnBufferCapacity = 0;
RotateRowMode rowMode = RotateRowMode::kRuns;
int mmxDetected = -1;  // asked once per run, at the first smooth request that gets that far
// The turned rows' edges, a group at a time. The lanes past a short group's rows hold what an
// earlier group (or the zeros of the start) left; their results are not read.
TurnedRowEdges turnedRowEdges;

// What RotateBlit leaves for its row renderers.
struct RotateRowStateRecord {
  bool plain;  // no effect: the renderers blend the samples themselves
  int32_t alpha;
  int32_t colourAmount;
  int32_t grey;
  int32_t reverse;
  FinalTones tones;
  int32_t blendMode;
  TileMask mask;  // shift and offset clamped
  bool maskActive;
  int64_t rowX, rowY;  // destination of the current row's first pixel, for the mask phase
  bool padRuns;        // normal blend, only the alphas: see PadToWholeVectors
  int32_t dstWidth;    // how far a row may be padded
};
RotateRowStateRecord RotateRowState;

// The image the renderers sample and the inclusive ranges of their sample indices.
struct SampleSource {
  const uint32_t* pixels;
  int32_t width, height;
  double loU, hiU, loV, hiV;
};

inline uint32_t PixelOrZero(const SampleSource& s, int64_t x, int64_t y) {
  if (x < 0 || y < 0 || x >= s.width || y >= s.height) return 0;
  return s.pixels[y * s.width + x];
}

// The sample index of a position: floor(u), so that at 1:1 every column is drawn once. The
// range is tested on the double first (NaN included), so the conversion is always exact.
inline bool SampleIndex(const SampleSource& s, double u, double v, int64_t& iu, int64_t& iv) {
  if (!(u >= s.loU && u < s.hiU + 1 && v >= s.loV && v < s.hiV + 1)) return false;
  iu = static_cast<int64_t>(u);
  iv = static_cast<int64_t>(v);
  iu -= iu > u;
  iv -= iv > v;
  return true;
}

// The plain write: the sample blended by its own alpha.
inline void BlendSample(uint32_t s, uint32_t& pixel, const int32_t* const* clr) {
  const int a = static_cast<int>(s >> 24);
  if (a == 0) return;
  if (a == 255) {
    pixel = s;
    return;
  }
  pixel = BlendColourBytes(s, pixel, clr[a]);
}

enum class Sample { kOutside, kTransparent, kDrawn };

#if defined(__SSE2__)
// The four neighbours widened to 16-bit lanes and interpolated in eighths in one pass.
inline uint32_t BilinearSse2(uint32_t p00, uint32_t p10, uint32_t p01, uint32_t p11, int fx,
                             int fy) {
  const __m128i zero = _mm_setzero_si128();
  auto widen = [zero](uint32_t p) {
    return _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(p)), zero);
  };
  const __m128i a = widen(p00), b = widen(p10), c = widen(p01), d = widen(p11);
  const __m128i tx = _mm_srai_epi16(
      _mm_mullo_epi16(_mm_sub_epi16(b, a), _mm_set1_epi16(static_cast<int16_t>(fx))), 3);
  const __m128i ty = _mm_srai_epi16(
      _mm_mullo_epi16(_mm_sub_epi16(c, a), _mm_set1_epi16(static_cast<int16_t>(fy))), 3);
  const __m128i txy =
      _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(_mm_add_epi16(d, a), _mm_add_epi16(b, c)),
                                     _mm_set1_epi16(static_cast<int16_t>(fx * fy))),
                     6);
  const __m128i sum = _mm_add_epi16(_mm_add_epi16(a, tx), _mm_add_epi16(ty, txy));
  return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(sum, zero)));
}
#endif

inline uint32_t BilinearSample(uint32_t p00, uint32_t p10, uint32_t p01, uint32_t p11, int fx,
                               int fy) {
#if defined(__SSE2__)
  return BilinearSse2(p00, p10, p01, p11, fx, fy);
#else
  return BilinearSampleScalar(p00, p10, p01, p11, fx, fy);
#endif
}

// The smooth sample of the pixel pair (iu, iv)..(iu + 1, iv + 1) at weights fx, fy in eighths.
// Transparent neighbours take the colour of the first opaque one (in the order p00, p10, p01,
// p11), so that no dark fringe creeps in from them.
inline Sample SmoothAtIndex(const SampleSource& s, int64_t iu, int64_t iv, int fx, int fy,
                            uint32_t& out) {
  uint32_t p[4];
  if (iu >= 0 && iv >= 0 && iu + 1 < s.width && iv + 1 < s.height) {
    const uint32_t* row = s.pixels + iv * s.width + iu;
    p[0] = row[0];
    p[1] = row[1];
    p[2] = row[s.width];
    p[3] = row[s.width + 1];
  } else {
    p[0] = PixelOrZero(s, iu, iv);
    p[1] = PixelOrZero(s, iu + 1, iv);
    p[2] = PixelOrZero(s, iu, iv + 1);
    p[3] = PixelOrZero(s, iu + 1, iv + 1);
  }
  if ((p[0] >> 24) == 0 || (p[1] >> 24) == 0 || (p[2] >> 24) == 0 || (p[3] >> 24) == 0) {
    const uint32_t* opaque = std::find_if(p, p + 4, [](uint32_t q) { return (q >> 24) != 0; });
    if (opaque == p + 4) return Sample::kTransparent;
    for (uint32_t& q : p) {
      if ((q >> 24) == 0) q = *opaque & 0x00FFFFFFu;
    }
  }
  out = BilinearSample(p[0], p[1], p[2], p[3], fx, fy);
  return Sample::kDrawn;
}

// The eighths of a position past its sample index.
inline int Eighths(double u, int64_t iu) {
  return std::min(static_cast<int>((u - static_cast<double>(iu)) * 8), 8);
}

inline Sample SmoothAt(const SampleSource& s, double u, double v, uint32_t& out) {
  int64_t iu, iv;
  if (!SampleIndex(s, u, v, iu, iv)) return Sample::kOutside;
  return SmoothAtIndex(s, iu, iv, Eighths(u, iu), Eighths(v, iv), out);
}

inline Sample NearestAt(const SampleSource& s, double u, double v, uint32_t& out) {
  int64_t iu, iv;
  if (!SampleIndex(s, u, v, iu, iv)) return Sample::kOutside;
  out = s.pixels[iv * s.width + iu];
  return Sample::kDrawn;
}

using RowRenderer = void (*)(const SampleSource&, uint32_t* dst, double u, double v, double du,
                             double dv, int32_t n);

template <Sample (*kSampleAt)(const SampleSource&, double, double, uint32_t&)>
void RotateRowPlain(const SampleSource& s, uint32_t* dst, double u, double v, double du, double dv,
                    int32_t n) {
  const int32_t* const* clr = ClrTableAdr();
  for (int32_t i = 0; i < n; ++i, u += du, v += dv) {
    uint32_t sample;
    if (kSampleAt(s, u, v, sample) == Sample::kDrawn) BlendSample(sample, dst[i], clr);
  }
}

// Hands lines of cols samples, stride apart, to the blend kernel as a blit with the effects of the
// call onto as many destination rows from dst.
void BlendSampledLines(uint32_t* dst, const uint32_t* samples, int32_t cols, int32_t lines,
                       int32_t stride) {
  const RotateRowStateRecord& rs = RotateRowState;
  BlitStateRecord& st = BlitState;
  st.dstPtr = dst;
  st.srcPtr = samples;
  st.cols = cols;
  st.rows = lines;
  st.srcSkip = (stride - cols) * 4;
  st.dstSkip = (rs.dstWidth - cols) * 4;
  RunBlendKernel(1, rs.alpha, rs.colourAmount, rs.tones.r, rs.tones.g, rs.tones.b, rs.grey,
                 rs.reverse, rs.mask.pixels, rs.mask.offset, rs.blendMode);
}

// Hands the sampled run buffer[first, first + count) to the blend kernel as a one-row blit with
// the effects of the call.
void BlendSampledRun(uint32_t* dst, const uint32_t* buffer, int32_t first, int32_t count) {
  if (count <= 0) return;
  const RotateRowStateRecord& rs = RotateRowState;
  if (rs.maskActive) SetBlitStateMask(rs.mask, rs.rowX + first, rs.rowY);
  BlendSampledLines(dst + first, buffer + first, count, 1, count);
}

// A normal blend by the alphas alone leaves its destination as it is under a transparent sample:
// there a run in the row buffer is carried on with transparent samples to a whole number of the
// widest vectors, as far as the destination row reaches, so that no pixel of it takes the blend's
// scalar tail. The row buffer has room past every run. Gives back the count to blend.
int32_t PadToWholeVectors(uint32_t* buffer, int32_t first, int32_t count) {
  const RotateRowStateRecord& rs = RotateRowState;
  constexpr int32_t kWidest = 16;
  if (!rs.padRuns || count <= 0 || count % kWidest == 0) return count;
  const int64_t room = rs.dstWidth - rs.rowX - first;
  const auto padded = static_cast<int32_t>(
      std::max<int64_t>(count, std::min<int64_t>((count + kWidest - 1) / kWidest * kWidest, room)));
  std::fill(buffer + first + count, buffer + first + padded, 0u);
  return padded;
}

// Samples the row into the row buffer and hands the sampled run to the blend kernel as a
// one-row blit with the effects of the call.
template <Sample (*kSampleAt)(const SampleSource&, double, double, uint32_t&)>
void RotateRowFx(const SampleSource& s, uint32_t* dst, double u, double v, double du, double dv,
                 int32_t n) {
  GrowRotateRowBuffer(n);
  if (rowBufferCapacity < n) return;  // the buffer could not grow: the row is skipped
  uint32_t* buffer = rowBuffer.As<uint32_t>();
  int32_t first = -1, count = 0;
  for (int32_t i = 0; i < n; ++i, u += du, v += dv) {
    uint32_t sample = 0;
    if (kSampleAt(s, u, v, sample) == Sample::kOutside) continue;
    buffer[i] = sample;  // 0 where all smooth neighbours are transparent
    if (first < 0) first = i;
    count = i - first + 1;
  }
  BlendSampledRun(dst, buffer, first, count);
}

// One sample of a run (a short tail, or a group at the image's edge).
template <bool kSmooth>
inline void SampleOne(const SampleSource& s, int32_t iu, int32_t iv, int fx, int fy, int32_t i,
                      uint32_t* buffer) {
  uint32_t sample = 0;  // stays 0 where all smooth neighbours are transparent
  if constexpr (kSmooth) {
    SmoothAtIndex(s, iu, iv, fx, fy, sample);
  } else {
    sample = s.pixels[static_cast<int64_t>(iv) * s.width + iu];
  }
  buffer[i] = sample;
}

// The run form of the rows. The coordinates of a row step by constant amounts, so each moves one
// way only and the samples inside the sampled range form one run: the walk skips to its start
// and stops at its end, and inside it no range test is left per pixel. The samples go four at a
// time through packed integers, with the same sums, the same rounding and so the same bytes as
// the per-pixel form, into the row buffer; the blend kernel then draws the run in vectors (at
// alpha 255 without effects it blends exactly as the per-pixel form's own write).

#if defined(__SSE2__)
// Four smooth samples whose neighbours p00, p10, p01 and p11 are the 32-bit lanes of p0..p3, at
// weights fx, fy (32-bit lanes).
[[gnu::always_inline]] inline __m128i Bilinear4(__m128i p0, __m128i p1, __m128i p2, __m128i p3,
                                                __m128i fx, __m128i fy) {
  const __m128i zero = _mm_setzero_si128();
  TakeOpaqueColours(p0, p1, p2, p3);
  // Weights as 16-bit lanes, each pixel's four channels alike: pixels 0 and 1, then 2 and 3.
  const __m128i fx16 = _mm_packs_epi32(fx, fx), fy16 = _mm_packs_epi32(fy, fy);
  const __m128i fxPairs = _mm_unpacklo_epi16(fx16, fx16);
  const __m128i fyPairs = _mm_unpacklo_epi16(fy16, fy16);
  const __m128i wx[2] = {_mm_unpacklo_epi32(fxPairs, fxPairs),
                         _mm_unpackhi_epi32(fxPairs, fxPairs)};
  const __m128i wy[2] = {_mm_unpacklo_epi32(fyPairs, fyPairs),
                         _mm_unpackhi_epi32(fyPairs, fyPairs)};
  __m128i sums[2];
  for (int h = 0; h < 2; ++h) {
    const auto widen = [h, zero](__m128i p) {
      return h == 0 ? _mm_unpacklo_epi8(p, zero) : _mm_unpackhi_epi8(p, zero);
    };
    const __m128i a = widen(p0), b = widen(p1), c = widen(p2), d = widen(p3);
    const __m128i tx = _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(b, a), wx[h]), 3);
    const __m128i ty = _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(c, a), wy[h]), 3);
    const __m128i txy =
        _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(_mm_add_epi16(d, a), _mm_add_epi16(b, c)),
                                       _mm_mullo_epi16(wx[h], wy[h])),
                       6);
    sums[h] = _mm_add_epi16(_mm_add_epi16(a, tx), _mm_add_epi16(ty, txy));
  }
  return _mm_packus_epi16(sums[0], sums[1]);
}
#endif

// Four samples of a run, at indices i..i + 3 of the row.
// kInterior: the caller knows that every pixel's right and lower neighbours lie inside the image.
template <bool kSmooth, bool kInterior = false>
[[gnu::always_inline]] inline void SampleFour(const SampleSource& s, const int32_t* iu,
                                              const int32_t* iv, const int32_t* fx,
                                              const int32_t* fy, int32_t i, uint32_t* buffer) {
#if defined(__SSE2__)
  if constexpr (kSmooth) {
    // Pairs of neighbours come in one load when the pixel and the ones right of and below it
    // lie inside the image; a group touching an edge goes one sample at a time.
    bool interior = true;
    if constexpr (!kInterior) {
      const auto lastU = static_cast<uint32_t>(s.width - 1);
      const auto lastV = static_cast<uint32_t>(s.height - 1);
      for (int k = 0; k < 4; ++k) {
        interior &= (static_cast<uint32_t>(iu[k]) < lastU) & (static_cast<uint32_t>(iv[k]) < lastV);
      }
    }
    if (interior) {
      __m128i top[4], below[4];
      for (int k = 0; k < 4; ++k) {
        const uint32_t* p = s.pixels + static_cast<int64_t>(iv[k]) * s.width + iu[k];
        top[k] = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
        below[k] = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + s.width));
      }
      const __m128i t01 = _mm_unpacklo_epi32(top[0], top[1]);
      const __m128i t23 = _mm_unpacklo_epi32(top[2], top[3]);
      const __m128i b01 = _mm_unpacklo_epi32(below[0], below[1]);
      const __m128i b23 = _mm_unpacklo_epi32(below[2], below[3]);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(buffer + i),
                       Bilinear4(_mm_unpacklo_epi64(t01, t23), _mm_unpackhi_epi64(t01, t23),
                                 _mm_unpacklo_epi64(b01, b23), _mm_unpackhi_epi64(b01, b23),
                                 _mm_loadu_si128(reinterpret_cast<const __m128i*>(fx)),
                                 _mm_loadu_si128(reinterpret_cast<const __m128i*>(fy))));
      return;
    }
  } else {
    const auto at = [&s, iu, iv](int k) {
      return static_cast<int>(s.pixels[static_cast<int64_t>(iv[k]) * s.width + iu[k]]);
    };
    _mm_storeu_si128(reinterpret_cast<__m128i*>(buffer + i),
                     _mm_set_epi32(at(3), at(2), at(1), at(0)));
    return;
  }
#endif
  for (int k = 0; k < 4; ++k) SampleOne<kSmooth>(s, iu[k], iv[k], fx[k], fy[k], i + k, buffer);
}

// Eight smooth samples of a run, at indices i..i + 7 of the row: in one step of the wider form
// where the level in use has it and all eight lie inside the image, else four at a time.
inline void SampleEight(const SampleSource& s, SmoothSamples8Fn eight, const int32_t* iu,
                        const int32_t* iv, const int32_t* fx, const int32_t* fy, int32_t i,
                        uint32_t* buffer) {
  if (eight != nullptr) {
    const auto lastU = static_cast<uint32_t>(s.width - 1);
    const auto lastV = static_cast<uint32_t>(s.height - 1);
    bool interior = true;
    for (int k = 0; k < 8; ++k) {
      interior &= (static_cast<uint32_t>(iu[k]) < lastU) & (static_cast<uint32_t>(iv[k]) < lastV);
    }
    if (interior) {
      eight(s.pixels, s.width, iu, iv, fx, fy, buffer + i);
      return;
    }
  }
  SampleFour<true>(s, iu, iv, fx, fy, i, buffer);
  SampleFour<true>(s, iu + 4, iv + 4, fx + 4, fy + 4, i + 4, buffer);
}

// Walks a row of n samples from (u, v) by (du, dv): skips to the inside run, samples it and gives
// back its first index and length.
template <bool kSmooth>
void SampleRowRun(const SampleSource& s, double u, double v, double du, double dv, int32_t n,
                  uint32_t* buffer, int32_t& first, int32_t& count) {
  if constexpr (!kSmooth) {
    NearestRowRun(s.pixels, s.width, {s.loU, s.hiU + 1, s.loV, s.hiV + 1}, u, v, du, dv, n, buffer,
                  first, count);
    return;
  }
  const double endU = s.hiU + 1, endV = s.hiV + 1;
  const auto inside = [&s, endU, endV](double a, double b) {
    return a >= s.loU && a < endU && b >= s.loV && b < endV;
  };
  int32_t i = 0;
  for (; i < n && !inside(u, v); ++i, u += du, v += dv) {
  }
  first = i;
  const SmoothSamples8Fn eight = SmoothSamples8InUse();
  int32_t iu[8], iv[8], fx[8], fy[8];
  int k = 0;
  for (; i < n && inside(u, v); ++i, u += du, v += dv) {
    int64_t a = static_cast<int64_t>(u), b = static_cast<int64_t>(v);
    a -= a > u;
    b -= b > v;
    iu[k] = static_cast<int32_t>(a);
    iv[k] = static_cast<int32_t>(b);
    fx[k] = Eighths(u, a);
    fy[k] = Eighths(v, b);
    if (++k == 8) {
      SampleEight(s, eight, iu, iv, fx, fy, i - 7, buffer);
      k = 0;
    }
  }
  for (int j = 0; j < k; ++j) SampleOne<true>(s, iu[j], iv[j], fx[j], fy[j], i - k + j, buffer);
  count = i - first;
}

template <bool kSmooth>
void RotateRowRuns(const SampleSource& s, uint32_t* dst, double u, double v, double du, double dv,
                   int32_t n) {
  GrowRotateRowBuffer(n);
  if (rowBufferCapacity < n) {
    // Without a buffer a plain row is still drawn, pixel by pixel; an effect row is skipped.
    if (RotateRowState.plain) {
      (kSmooth ? RotateRowPlain<SmoothAt> : RotateRowPlain<NearestAt>)(s, dst, u, v, du, dv, n);
    }
    return;
  }
  uint32_t* buffer = rowBuffer.As<uint32_t>();
  int32_t first, count;
  SampleRowRun<kSmooth>(s, u, v, du, dv, n, buffer, first, count);
  BlendSampledRun(dst, buffer, first, PadToWholeVectors(buffer, first, count));
}

// An unturned draw samples the same columns on every row: their inside run, sample indices and
// eighths are found once (by the same sums) and each row only adds its own index and eighths.
struct ColumnRun {
  int32_t first, count;
  int32_t innerFirst, innerEnd;  // the columns whose right neighbour lies inside the image too
  int32_t formFirst;             // where the row forms start: innerFirst, or the pixel after it
  const int32_t* iu;             // indexed from the row's first pixel, like the row
  const int32_t* fx;
};

// done: how many inner columns, from c.formFirst, a row pair's form has sampled already.
template <bool kSmooth>
void SampleColumnRun(const SampleSource& s, const ColumnRun& c, int32_t iv, int32_t fy,
                     uint32_t* buffer, int32_t done = 0) {
  const int32_t ivs[8] = {iv, iv, iv, iv, iv, iv, iv, iv};
  const int32_t fys[8] = {fy, fy, fy, fy, fy, fy, fy, fy};
  int32_t i = c.first;
  const int32_t end = c.first + c.count;
  if (kSmooth && iv >= 0 && iv + 1 < s.height) {
    for (; i < c.formFirst; ++i) SampleOne<kSmooth>(s, c.iu[i], iv, c.fx[i], fy, i, buffer);
    i += done;
    if (const SmoothRowRunFn rowRun = SmoothRowRunInUse()) {
      const SmoothSamples8Fn eight = SmoothSamples8InUse();
      while (i + 8 <= c.innerEnd) {
        i += rowRun(s.pixels, s.width, c.iu + i, c.fx + i, iv, fy, c.innerEnd - i, buffer + i);
        // A group the row form does not take (a zoom below 1, a mirror) goes eight at a time
        // where the level has that form, else the rest of the row four at a time.
        if (i + 8 > c.innerEnd || eight == nullptr) break;
        eight(s.pixels, s.width, c.iu + i, ivs, c.fx + i, fys, buffer + i);
        i += 8;
      }
    }
    for (; i + 4 <= c.innerEnd; i += 4) {
      SampleFour<kSmooth, true>(s, c.iu + i, ivs, c.fx + i, fys, i, buffer);
    }
  }
  for (; i + 4 <= end; i += 4) SampleFour<kSmooth>(s, c.iu + i, ivs, c.fx + i, fys, i, buffer);
  for (; i < end; ++i) SampleOne<kSmooth>(s, c.iu[i], iv, c.fx[i], fy, i, buffer);
}

using ColumnRowRenderer = void (*)(const SampleSource&, uint32_t* dst, const ColumnRun&, int32_t iv,
                                   int32_t fy);

// Asks for the destination's cache lines while the row is sampled, so that the blend after it
// finds them there instead of waiting on each in turn.
inline void FetchRowAhead(const uint32_t* dst, int32_t count) {
  const auto* bytes = reinterpret_cast<const char*>(dst);
  for (int64_t k = 0; k < static_cast<int64_t>(count) * 4; k += 64)
    __builtin_prefetch(bytes + k, 1);
}

template <bool kSmooth>
void ColumnRow(const SampleSource& s, uint32_t* dst, const ColumnRun& c, int32_t iv, int32_t fy) {
  if constexpr (kSmooth) FetchRowAhead(dst + c.first, c.count);
  // The scan has grown the row buffer to the row's length before it chose this form.
  uint32_t* buffer = rowBuffer.As<uint32_t>();
  SampleColumnRun<kSmooth>(s, c, iv, fy, buffer);
  BlendSampledRun(dst, buffer, c.first, PadToWholeVectors(buffer, c.first, c.count));
}

// Two destination rows (dst and the row below it) on the same source row pair, iv inside the
// image with the row below it: the pair form samples what it can of both at once, each row
// samples the rest on its own, and each is blended. The row buffer holds both rows. A plain draw
// whose level has a blending pair form blends what that form takes straight into the rows.
void SmoothColumnRowPair(const SampleSource& s, uint32_t* dst, int32_t dstWidth, const ColumnRun& c,
                         int32_t iv, int32_t fyA, int32_t fyB) {
  uint32_t* a = rowBuffer.As<uint32_t>();
  uint32_t* b = a + c.first + c.count;
  int32_t done = 0;
  // The blending form pays where the pixels lie two on each source column (a zoom of about 2);
  // at other zooms its chunks would wait on the destination, so the rows go through the buffer.
  const auto twoPerColumn = [&c] {
    const int32_t f = c.formFirst;
    for (int32_t k = 0; k < 8; ++k) {
      if (c.iu[f + k] != c.iu[f] + k / 2) return false;
    }
    return true;
  };
  const SmoothRowPairRunFn blendRun =
      RotateRowState.plain && c.innerEnd - c.formFirst >= 8 && twoPerColumn()
          ? SmoothRowPairBlendRunInUse()
          : nullptr;
  const SmoothRowPairRunFn pairRun = blendRun != nullptr ? blendRun : SmoothRowPairRunInUse();
  uint32_t* outA = blendRun != nullptr ? dst : a;
  uint32_t* outB = blendRun != nullptr ? dst + dstWidth : b;
  if (pairRun == nullptr) {
    FetchRowAhead(dst + c.first, c.count);
    FetchRowAhead(dst + dstWidth + c.first, c.count);
  }
  // A stretch at a time, each with its destination lines asked for first: the requests of a
  // whole row at once would wait on each other.
  constexpr int32_t kStretch = 128;
  while (pairRun != nullptr && c.innerEnd - (c.formFirst + done) >= 8) {
    const int32_t at = c.formFirst + done;
    const int32_t n = std::min(c.innerEnd - at, kStretch);
    FetchRowAhead(dst + at, n);
    FetchRowAhead(dst + dstWidth + at, n);
    const int32_t did =
        pairRun(s.pixels, s.width, c.iu + at, c.fx + at, iv, fyA, fyB, n, outA + at, outB + at);
    done += did;
    if (did < n) break;
  }
  SampleColumnRun<true>(s, c, iv, fyA, a, done);
  SampleColumnRun<true>(s, c, iv, fyB, b, done);
  // What the blending form drew is left out.
  const auto blendRest = [&c, blendRun, done](uint32_t* row, const uint32_t* samples) {
    if (blendRun == nullptr) {
      BlendSampledRun(row, samples, c.first, c.count);
      return;
    }
    const int32_t drawnEnd = c.formFirst + done;
    BlendSampledRun(row, samples, c.first, c.formFirst - c.first);
    BlendSampledRun(row, samples, drawnEnd, c.first + c.count - drawnEnd);
  };
  blendRest(dst, a);
  ++RotateRowState.rowY;
  blendRest(dst + dstWidth, b);
}

// Fills the column table for n pixels from u by du; false when it has no room.
bool BuildColumnRun(const SampleSource& s, double u, double du, int32_t n, ColumnRun& c) {
  if (columnBufferCapacity < n) {
    MemFree(columnBuffer);
    columnBufferCapacity = 0;
    MemAlloc(columnBuffer, static_cast<int64_t>(n) * 8 + 64, "ROTATE_COL_TMP");
    if (columnBuffer.handle == 0) return false;
    columnBufferCapacity = n;
  }
  int32_t* iu = columnBuffer.As<int32_t>();
  int32_t* fx = iu + columnBufferCapacity;
  const double endU = s.hiU + 1;
  int32_t i = 0;
  for (; i < n && !(u >= s.loU && u < endU); ++i, u += du) {
  }
  c.first = i;
  for (; i < n && u >= s.loU && u < endU; ++i, u += du) {
    int64_t a = static_cast<int64_t>(u);
    a -= a > u;
    iu[i] = static_cast<int32_t>(a);
    fx[i] = Eighths(u, a);
  }
  c.count = i - c.first;
  // The indices move one way, so the columns with both neighbours in the image are one run too.
  c.innerFirst = c.first;
  while (c.innerFirst < i && !(iu[c.innerFirst] >= 0 && iu[c.innerFirst] + 1 < s.width)) {
    ++c.innerFirst;
  }
  c.innerEnd = c.innerFirst;
  while (c.innerEnd < i && iu[c.innerEnd] >= 0 && iu[c.innerEnd] + 1 < s.width) ++c.innerEnd;
  // At a zoom of about 2 the row forms take the pixels in twos from a column's first one: the
  // last pixel of a column before such twos (a clipped left edge) is sampled on its own.
  c.formFirst = c.innerFirst;
  if (c.innerFirst + 2 < c.innerEnd && iu[c.innerFirst] != iu[c.innerFirst + 1] &&
      iu[c.innerFirst + 1] == iu[c.innerFirst + 2]) {
    ++c.formFirst;
  }
  c.iu = iu;
  c.fx = fx;
  return true;
}

constexpr RowRenderer RotateRowNearest = &RotateRowPlain<NearestAt>;
constexpr RowRenderer RotateRowBilinear = &RotateRowPlain<SmoothAt>;
constexpr RowRenderer RotateRowNearestFx = &RotateRowFx<NearestAt>;
constexpr RowRenderer RotateRowBilinearFx = &RotateRowFx<SmoothAt>;

// What the two scans share: the destination, the clip, the mapping back into the source and the
// vertices P0..P3 from the top one on.
struct RotateScan {
  SampleSource src;
  RowRenderer render;
  ColumnRowRenderer columns;  // null: unturned rows go through render too
  bool pairRows;              // unturned rows on one source row pair may go two at a time
  uint32_t* dstPixels;
  int32_t dstWidth;
  int32_t clipX1, clipY1, clipX2, clipY2;
  double cx, cy, px, py, zx, zy;  // zooms corrected, never 0
  RotatePoint p[4];
};

void RenderRow(const RotateScan& s, int64_t x, int64_t y, double u, double v, double du, double dv,
               int64_t n) {
  RotateRowState.rowX = x;
  RotateRowState.rowY = y;
  s.render(s.src, s.dstPixels + y * s.dstWidth + x, u, v, du, dv, static_cast<int32_t>(n));
}

void RotateScanAxisAligned(const RotateScan& s) {
  int64_t top = TruncToCoord(s.p[0].y), bottom = CeilToCoord(s.p[2].y);
  if (top > s.clipY2 || bottom < s.clipY1) return;
  const int64_t a = TruncToCoord(s.p[0].x), b = CeilToCoord(s.p[1].x);
  int64_t left = std::min(a, b), right = std::max(a, b);
  if (left > s.clipX2 || right < s.clipX1) return;
  // The steps divide by the pixel count, not the interval count.
  double uLeft = s.cx + (left - s.px) / s.zx;
  const double du = (s.cx + (right - s.px) / s.zx - uLeft) / static_cast<double>(right - left + 1);
  double v = s.cy + (top - s.py) / s.zy;
  const double dv = (s.cy + (bottom - s.py) / s.zy - v) / static_cast<double>(bottom - top + 1);
  if (left < s.clipX1) {
    uLeft += static_cast<double>(s.clipX1 - left) * du;
    left = s.clipX1;
  }
  right = std::min<int64_t>(right, s.clipX2);
  if (top < s.clipY1) {
    v += static_cast<double>(s.clipY1 - top) * dv;
    top = s.clipY1;
  }
  bottom = std::min<int64_t>(bottom, s.clipY2);
  // Each pixel samples the end of its stretch with the smaller source coordinate, so that a
  // mirrored image shows the same columns and rows as the unmirrored one.
  uLeft += std::min(du, 0.0);
  v += std::min(dv, 0.0);
  const int64_t n = right - left + 1;
  ColumnRun columns;
  // Without room for the tables the rows go one by one, which draws the same; without room for
  // two rows' samples, the rows of the tables go one by one.
  const bool pairRows =
      s.pairRows && n > 0 && n <= (INT32_MAX - 1024) / 8 &&
      (GrowRotateRowBuffer(static_cast<int32_t>(2 * n)), rowBufferCapacity >= 2 * n);
  if (s.columns && n > 0 &&
      (GrowRotateRowBuffer(static_cast<int32_t>(n)), rowBufferCapacity >= n) &&
      BuildColumnRun(s.src, uLeft, du, static_cast<int32_t>(n), columns)) {
    if (columns.count == 0) return;
    const double endV = s.src.hiV + 1;
    const auto inside = [&s, endV](double at) { return at >= s.src.loV && at < endV; };
    for (int64_t y = top; y <= bottom; ++y, v += dv) {
      if (!inside(v)) continue;
      int64_t iv = static_cast<int64_t>(v);
      iv -= iv > v;
      RotateRowState.rowX = left;
      RotateRowState.rowY = y;
      uint32_t* dst = s.dstPixels + y * s.dstWidth + left;
      // The next row on the same source row pair (a zoom above 1) is sampled with this one.
      const double next = v + dv;
      if (pairRows && y < bottom && iv >= 0 && iv + 1 < s.src.height && inside(next) &&
          static_cast<int64_t>(std::floor(next)) == iv) {
        SmoothColumnRowPair(s.src, dst, s.dstWidth, columns, static_cast<int32_t>(iv),
                            Eighths(v, iv), Eighths(next, iv));
        ++y;
        v = next;
        continue;
      }
      s.columns(s.src, dst, columns, static_cast<int32_t>(iv), Eighths(v, iv));
    }
    return;
  }
  for (int64_t y = top; y <= bottom; ++y, v += dv) {
    RenderRow(s, left, y, uLeft, v, du, 0.0, n);
  }
}

// The rows' spans and steps, as the polygon scan finds them.
struct ScanRow {
  int64_t x, y, n;
  double u, v, du, dv;
};

// Short nearest rows one under another, sampled side by side and blended as one area. Their
// columns outside each row's run hold transparent samples, which the normal blend by the alphas
// alone leaves its destination under (see PadToWholeVectors); false, and nothing drawn, where
// the rows do not suit.
bool DrawNearestRowBatch(const RotateScan& s, const ScanRow* rows, int count) {
  constexpr int64_t kWidest = 16;
  constexpr int64_t kWidestArea = 2 * kNearestBatchSteps;
  if (s.render != &RotateRowRuns<false> || !RotateRowState.padRuns) return false;
  // The rows follow one another: the scan passes rows only before and after the polygon meets the
  // clip, and the rows that meet it are one band.
  int64_t left = rows[0].x, right = rows[0].x;
  for (int k = 0; k < count; ++k) {
    const ScanRow& r = rows[k];
    if (r.n > kNearestBatchSteps) return false;
    left = std::min(left, r.x);
    right = std::max(right, r.x + r.n);
  }
  const int64_t width = right - left;
  if (width > kWidestArea) return false;
  // Carried on to a whole number of the widest vectors, as far as the destination reaches.
  const int64_t stride = (width + kWidest - 1) / kWidest * kWidest;
  const int64_t cols = std::max(width, std::min<int64_t>(stride, s.dstWidth - left));
  GrowRotateRowBuffer(static_cast<int32_t>(stride * count));
  if (rowBufferCapacity < stride * count) return false;
  NearestRow batch[kNearestBatchLines];
  for (int k = 0; k < count; ++k) {
    const ScanRow& r = rows[k];
    batch[k] = {r.u, r.v, r.du, r.dv, static_cast<int32_t>(r.n), static_cast<int32_t>(r.x - left)};
  }
  uint32_t* buffer = rowBuffer.As<uint32_t>();
  const SampleSource& src = s.src;
  if (!NearestRowBatch(src.pixels, src.width, {src.loU, src.hiU + 1, src.loV, src.hiV + 1}, batch,
                       count, static_cast<int32_t>(cols), static_cast<int32_t>(stride), buffer)) {
    return false;
  }
  BlendSampledLines(s.dstPixels + rows[0].y * s.dstWidth + left, buffer, static_cast<int32_t>(cols),
                    count, static_cast<int32_t>(stride));
  return true;
}

void RotateScanPolygon(const RotateScan& s, double sinInv, double cosInv) {
  const RotatePoint* sidesA[2][2] = {{&s.p[0], &s.p[1]}, {&s.p[1], &s.p[2]}};
  const RotatePoint* sidesB[2][2] = {{&s.p[0], &s.p[3]}, {&s.p[3], &s.p[2]}};
  int sideA = 0, sideB = 0;
  double fy = s.p[0].y;
  int64_t y = TruncToCoord(s.p[0].y);
  // Rows above the clip are passed in one jump: which sides are in use depends on fy alone.
  if (y < s.clipY1) {
    fy += static_cast<double>(s.clipY1 - y);
    y = s.clipY1;
  }
  // Moves an edge on to its second side when fy has passed the end of the one in use; false
  // when the edge has no side left (the scan ends).
  auto advance = [&fy](const RotatePoint* sides[2][2], int& side) {
    while (sides[side][1]->y < fy) {
      if (side == 1) return false;
      side = 1;
    }
    return true;
  };
  // The rows' spans and steps are found a batch at a time before any is drawn: each row's
  // divisions then overlap the next rows' instead of waiting behind the drawing of the last.
  // A whole small polygon makes one batch; where its rows do not suit together, groups of them
  // may.
  constexpr int kBatch = kNearestBatchLines;
  ScanRow rows[kBatch];
  int batched = 0;
  const auto drawBatch = [&] {
    if (batched <= 1 || !DrawNearestRowBatch(s, rows, batched)) {
      for (int group = 0; group < batched; group += kNearestBatchRows) {
        const int count = std::min(batched - group, kNearestBatchRows);
        if (count > 1 && DrawNearestRowBatch(s, rows + group, count)) continue;
        for (int k = group; k < group + count; ++k) {
          const ScanRow& r = rows[k];
          RenderRow(s, r.x, r.y, r.u, r.v, r.du, r.dv, r.n);
        }
      }
    }
    batched = 0;
  };
  // The per-pixel form, the reference of the others, keeps the one-row set-up.
  const TurnedRowsFn vectorRows = rowMode == RotateRowMode::kRuns ? TurnedRowsInUse() : nullptr;
  const TurnedRowsFn setUp = vectorRows != nullptr ? vectorRows : TurnedRowsOneByOne;
  const TurnedRowFrame frame{
      s.cx, s.cy, s.px, s.py, s.zx, s.zy, sinInv, cosInv, static_cast<double>(s.clipX1)};
  TurnedRowEdges& edges = turnedRowEdges;
  TurnedRowSpans spans;
  bool ended = false;
  while (!ended && y <= s.clipY2) {
    int32_t count = 0;
    for (; count < kTurnedRowGroup && y + count <= s.clipY2; ++count, fy += 1.0) {
      if (!advance(sidesA, sideA) || !advance(sidesB, sideB)) {
        ended = true;
        break;
      }
      const RotatePoint &a0 = *sidesA[sideA][0], &a1 = *sidesA[sideA][1];
      const RotatePoint &b0 = *sidesB[sideB][0], &b1 = *sidesB[sideB][1];
      edges.ax0[count] = a0.x;
      edges.ay0[count] = a0.y;
      edges.ax1[count] = a1.x;
      edges.ay1[count] = a1.y;
      edges.bx0[count] = b0.x;
      edges.by0[count] = b0.y;
      edges.bx1[count] = b1.x;
      edges.by1[count] = b1.y;
      edges.fy[count] = fy;
      edges.y[count] = static_cast<double>(y + count);
    }
    if (count == 0) break;
    setUp(frame, edges, count, spans);
    for (int32_t k = 0; k < count; ++k, ++y) {
      const int64_t xs = spans.xs[k], xe = spans.xe[k];
      if (xs > s.clipX2 || xe < s.clipX1) continue;
      const int64_t first = std::max<int64_t>(xs, s.clipX1);
      const int64_t last = std::min<int64_t>(xe, s.clipX2);
      rows[batched++] = {first,      y,           last - first + 1, spans.u[k],
                         spans.v[k], spans.du[k], spans.dv[k]};
      if (batched == kBatch) drawBatch();
    }
  }
  drawBatch();
}

// |zoom| less 1/edge, keeping the sign: at 1:1 the right (bottom) edge lands on the last pixel.
double CorrectZoom(double zoom, int64_t edge) {
  const double e = static_cast<double>(edge);
  return zoom > 0 ? (zoom * e - 1) / e : -((-zoom * e - 1) / e);
}

}  // namespace

int64_t TruncToCoord(double v) {
  return static_cast<int64_t>(std::trunc(std::clamp(v, -kCoordLimit, kCoordLimit)));
}

int64_t CeilToCoord(double v) {
  return static_cast<int64_t>(std::ceil(std::clamp(v, -kCoordLimit, kCoordLimit)));
}

void TurnedRowsOneByOne(const TurnedRowFrame& f, const TurnedRowEdges& e, int32_t count,
                        TurnedRowSpans& out) {
  for (int32_t k = 0; k < count; ++k) {
    const double xA = RotateSideX({e.ax0[k], e.ay0[k]}, {e.ax1[k], e.ay1[k]}, e.fy[k]);
    const double xB = RotateSideX({e.bx0[k], e.by0[k]}, {e.bx1[k], e.by1[k]}, e.fy[k]);
    const int64_t xs = TruncToCoord(std::min(xA, xB)), xe = CeilToCoord(std::max(xA, xB));
    out.xs[k] = static_cast<int32_t>(xs);
    out.xe[k] = static_cast<int32_t>(xe);
    const double dY = e.y[k] - f.py;
    const double dXs = static_cast<double>(xs) - f.px, dXe = static_cast<double>(xe) - f.px;
    double u = f.cx + (dXs * f.cosInv - dY * f.sinInv) / f.zx;
    double v = f.cy + (dXs * f.sinInv + dY * f.cosInv) / f.zy;
    const double m = static_cast<double>(xe - xs + 1);
    const double du = (f.cx + (dXe * f.cosInv - dY * f.sinInv) / f.zx - u) / m;
    const double dv = (f.cy + (dXe * f.sinInv + dY * f.cosInv) / f.zy - v) / m;
    if (static_cast<double>(xs) < f.clipX1) {
      u += (f.clipX1 - static_cast<double>(xs)) * du;
      v += (f.clipX1 - static_cast<double>(xs)) * dv;
    }
    out.u[k] = u;
    out.v[k] = v;
    out.du[k] = du;
    out.dv[k] = dv;
  }
}

double RotateSideX(const RotatePoint& from, const RotatePoint& to, double fy) {
  if (to.y == from.y) return to.x;
  return from.x + (fy - from.y) * (to.x - from.x) / (to.y - from.y);
}

void MapRotatedCorners(const RotatePoint corners[4], int32_t angle, bool mirrorY, double px,
                       double py, RotatePoint out[4]) {
  if (angle == 0) {
    for (int k = 0; k < 4; ++k) {
      const RotatePoint& c = corners[mirrorY ? 3 - k : k];
      out[k] = {c.x + px, c.y + py};
    }
    return;
  }
  BuildSinCosTables();
  const double sine = RotateSinTable[angle], cosine = RotateCosTable[angle];
  RotatePoint mapped[4];
  int top = 0;
  for (int k = 0; k < 4; ++k) {
    mapped[k] = {corners[k].x * cosine - corners[k].y * sine + px,
                 corners[k].x * sine + corners[k].y * cosine + py};
    if (mapped[k].y < mapped[top].y) top = k;
  }
  for (int k = 0; k < 4; ++k) out[k] = mapped[(top + k) % 4];
}

void BuildSinCosTables() {
  if (sinCosBuilt) return;
  double degrees = 0.0;
  for (int i = 0; i < 3600; ++i) {
    RotateSinTable[i] = std::sin(degrees * 3.1415 / 180);
    RotateCosTable[i] = std::cos(degrees * 3.1415 / 180);
    degrees += 0.1;
  }
  sinCosBuilt = true;
}

void GrowRotateRowBuffer(int32_t n) {
  if (rowBufferCapacity >= n) return;
  MemFree(rowBuffer);
  rowBufferCapacity = 0;
  MemAlloc(rowBuffer, n * 4 + 1024, "ROTATE_DST_TMP");
  if (rowBuffer.handle != 0) rowBufferCapacity = n;
}

void ClearRotationRowBuffer() {
  sinCosBuilt = false;
  rowBuffer = MemBlock{};
  rowBufferCapacity = 0;
  columnBuffer = MemBlock{};
  columnBufferCapacity = 0;
}

void FreeRotationRowBuffer() {
  MemFree(rowBuffer);
  rowBufferCapacity = 0;
  MemFree(columnBuffer);
  columnBufferCapacity = 0;
}

void SetRotateRowMode(RotateRowMode mode) { rowMode = mode; }

int DetectMmx() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_cpu_init();
  return __builtin_cpu_supports("mmx") ? 1 : 0;
#else
  return 1;  // elsewhere the scalar form of the smooth sample serves
#endif
}

uint32_t BilinearSampleScalar(uint32_t p00, uint32_t p10, uint32_t p01, uint32_t p11, int fx,
                              int fy) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const int a = static_cast<int>(p00 >> shift & 0xFF), b = static_cast<int>(p10 >> shift & 0xFF);
    const int c = static_cast<int>(p01 >> shift & 0xFF), d = static_cast<int>(p11 >> shift & 0xFF);
    // Every product fits 16 signed bits; the shifts are arithmetic, rounding down.
    const int value =
        a + (((b - a) * fx) >> 3) + (((c - a) * fy) >> 3) + (((d + a - b - c) * fx * fy) >> 6);
    out |= static_cast<uint32_t>(std::clamp(value, 0, 255)) << shift;
  }
  return out;
}

uint32_t BilinearSampleSse2(uint32_t p00, uint32_t p10, uint32_t p01, uint32_t p11, int fx,
                            int fy) {
#if defined(__SSE2__)
  return BilinearSse2(p00, p10, p01, p11, fx, fy);
#else
  return BilinearSampleScalar(p00, p10, p01, p11, fx, fy);
#endif
}

void RotateBlitMmxGate(RotateBlitRecord record, int32_t smoothRequest) {
  record.smooth = 0;
  if (Gameexe.program.mmxEnable != 0 && MmxUseSetting != 0 && SmoothRotateSwitch != 0 &&
      (smoothRequest & 0xFF) != 0) {
    if (mmxDetected < 0) mmxDetected = DetectMmx();
    record.smooth = mmxDetected;
  }
  RotateBlit(record);
}

void RotateBlit(RotateBlitRecord r) {
  const bool report = r.outX1 && r.outY1 && r.outX2 && r.outY2;
  if (report) *r.outX1 = *r.outY1 = *r.outX2 = *r.outY2 = -1;
  const int32_t lowestOffset = ClampTileMask(r.mask);
  if (r.mask.pixels && r.mask.offset == lowestOffset) return;
  // A pattern without bytes has no position; such a mask draws nothing.
  if (r.mask.pixels && (r.mask.width < 1 || r.mask.height < 1)) return;
  const int32_t alpha = r.alpha & 0xFF;
  if (!r.srcPixels || r.srcWidth <= 0 || r.srcHeight <= 0 || !r.dstPixels || r.dstWidth <= 0 ||
      r.dstHeight <= 0 || alpha == 0 || r.zoomX == 0 || r.zoomY == 0) {
    return;
  }
  const double zoomX = std::clamp(r.zoomX, -40000, 40000) / 1000.0;
  const double zoomY = std::clamp(r.zoomY, -40000, 40000) / 1000.0;
  BuildSinCosTables();
  const int32_t angle = (r.angle % 3600 + 3600) % 3600;
  const int32_t inverse = angle == 0 ? 0 : 3600 - angle;

  NormalizeClipRect(r.clipX1, r.clipY1, r.clipX2, r.clipY2, r.dstWidth, r.dstHeight);
  if (r.srcX1 == -1 && r.srcY1 == -1 && r.srcX2 == -1 && r.srcY2 == -1) {
    r.srcX1 = r.srcY1 = 0;
    r.srcX2 = r.srcWidth - 1;
    r.srcY2 = r.srcHeight - 1;
  }
  if (r.srcX1 > r.srcX2) std::swap(r.srcX1, r.srcX2);
  if (r.srcY1 > r.srcY2) std::swap(r.srcY1, r.srcY2);
  // The rectangle's right and bottom edges; one lying left of or above the image has nothing.
  const int64_t right = static_cast<int64_t>(r.srcX2) + 1;
  const int64_t bottom = static_cast<int64_t>(r.srcY2) + 1;
  if (right <= 0 || bottom <= 0) return;
  // A zoom that the edge correction turns into 0 (a one-pixel edge at 1:1) has no inverse.
  const double zx = CorrectZoom(zoomX, right), zy = CorrectZoom(zoomY, bottom);
  if (zx == 0 || zy == 0) return;

  RotateScan s{};
  s.cx = r.centreX;
  s.cy = r.centreY;
  s.px = r.posX;
  s.py = r.posY;
  s.zx = zx;
  s.zy = zy;
  const double x1 = (r.srcX1 - s.cx) * zx, x2 = (static_cast<double>(right) - s.cx) * zx;
  const double y1 = (r.srcY1 - s.cy) * zy, y2 = (static_cast<double>(bottom) - s.cy) * zy;
  const RotatePoint corners[4] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
  MapRotatedCorners(corners, angle, r.zoomY < 0, s.px, s.py, s.p);

  double minX = s.p[0].x, maxX = s.p[0].x, minY = s.p[0].y, maxY = s.p[0].y;
  for (const RotatePoint& q : s.p) {
    minX = std::min(minX, q.x);
    maxX = std::max(maxX, q.x);
    minY = std::min(minY, q.y);
    maxY = std::max(maxY, q.y);
  }
  const int64_t coverX1 = std::max<int64_t>(TruncToCoord(minX), r.clipX1);
  const int64_t coverY1 = std::max<int64_t>(TruncToCoord(minY), r.clipY1);
  const int64_t coverX2 = std::min<int64_t>(CeilToCoord(maxX), r.clipX2);
  const int64_t coverY2 = std::min<int64_t>(CeilToCoord(maxY), r.clipY2);
  if (report) {
    *r.outX1 = static_cast<int32_t>(coverX1);
    *r.outY1 = static_cast<int32_t>(coverY1);
    *r.outX2 = static_cast<int32_t>(coverX2);
    *r.outY2 = static_cast<int32_t>(coverY2);
  }
  if (r.computeOnly || coverX1 > r.clipX2 || coverY1 > r.clipY2 || coverX2 < r.clipX1 ||
      coverY2 < r.clipY1) {
    return;
  }

  RotateRowStateRecord& rs = RotateRowState;
  rs.tones = SetBlitStateEffects(r.grey, r.reverse, r.colourR, r.colourG, r.colourB, r.colourAmount,
                                 alpha, r.toneR, r.toneG, r.toneB, r.brightness, r.blendMode);
  rs.alpha = alpha;
  rs.colourAmount = r.colourAmount & 0xFF;
  rs.grey = r.grey & 0xFF;
  rs.reverse = r.reverse & 0xFF;
  rs.blendMode = r.blendMode;
  rs.mask = r.mask;
  rs.maskActive = r.mask.pixels && r.mask.offset != 255;
  rs.padRuns = r.blendMode == kBlendNormal && !rs.maskActive && rs.grey == 0 && rs.reverse == 0 &&
               rs.colourAmount == 0 && rs.tones.r == 0 && rs.tones.g == 0 && rs.tones.b == 0;
  rs.plain = alpha == 255 && rs.padRuns;
  rs.dstWidth = r.dstWidth;
  const bool smooth = (r.smooth & 0xFF) != 0;
  if (rowMode == RotateRowMode::kPerPixel) {
    s.render = smooth ? (rs.plain ? RotateRowBilinear : RotateRowBilinearFx)
                      : (rs.plain ? RotateRowNearest : RotateRowNearestFx);
  } else {
    s.render = smooth ? &RotateRowRuns<true> : &RotateRowRuns<false>;
    s.columns = smooth ? &ColumnRow<true> : &ColumnRow<false>;
    s.pairRows = smooth;
  }

  // Nearest samples reach the right and bottom edges but never leave the image; smooth ones
  // start one pixel earlier to fade in from the transparent outside.
  const int64_t reach = smooth ? 1 : 0;
  s.src = {r.srcPixels,
           r.srcWidth,
           r.srcHeight,
           static_cast<double>(std::max<int64_t>(r.srcX1 - reach, -reach)),
           static_cast<double>(std::min<int64_t>(right, r.srcWidth - 1)),
           static_cast<double>(std::max<int64_t>(r.srcY1 - reach, -reach)),
           static_cast<double>(std::min<int64_t>(bottom, r.srcHeight - 1))};
  s.dstPixels = r.dstPixels;
  s.dstWidth = r.dstWidth;
  s.clipX1 = r.clipX1;
  s.clipY1 = r.clipY1;
  s.clipX2 = r.clipX2;
  s.clipY2 = r.clipY2;
  if (angle == 0) {
    RotateScanAxisAligned(s);
  } else {
    RotateScanPolygon(s, RotateSinTable[inverse], RotateCosTable[inverse]);
  }
}

}  // namespace sf
