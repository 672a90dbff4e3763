// Smooth (bilinear) samples of a 32-bit image, eight at a time, for the turned and zoomed draws.
#pragma once

#include <cstdint>

#include "kernels/blend_vector.h"

namespace sf {

// For k = 0..7: the pixels (iu[k], iv[k]), the one right of it, the one below and the one below
// right (all inside the image, rows `width` pixels apart) interpolated at fx[k], fy[k] eighths
// (0..8), each 16-bit step rounded down and the sum saturated per channel. Transparent
// neighbours take the colour of the first opaque one (in that order); a sample whose four
// neighbours are all transparent is 0.
using SmoothSamples8Fn = void (*)(const uint32_t* pixels, int32_t width, const int32_t* iu,
                                  const int32_t* iv, const int32_t* fx, const int32_t* fy,
                                  uint32_t* out);

// The samples of one row (iv, weight fy) at the columns iu[0..count) with weights fx, in groups
// of eight whose columns run forward from the group's first (as an unturned zoom samples them):
// the same bytes as SmoothSamples8. Returns how many it did, a multiple of eight; it stops at the
// first group that does not fit. The wider forms take groups whose columns lie within eight
// pixels of the first, with the pixel eight right of it inside the image; the SSE2 form groups
// whose columns it can work out on its own table, all inside the image.
using SmoothRowRunFn = int (*)(const uint32_t* pixels, int32_t width, const int32_t* iu,
                               const int32_t* fx, int32_t iv, int32_t fy, int32_t count,
                               uint32_t* out);

// The rows of two destination rows that sample the same source row pair iv, at weights fyA and
// fyB: the same bytes into outA and outB as SmoothRowRun gives each, for the groups it would take
// (taking them together spares the work the two share). Returns how many of each it did.
using SmoothRowPairRunFn = int (*)(const uint32_t* pixels, int32_t width, const int32_t* iu,
                                   const int32_t* fx, int32_t iv, int32_t fyA, int32_t fyB,
                                   int32_t count, uint32_t* outA, uint32_t* outB);

// The row and row-pair entry points of a form whose `Rows<kRows>` samples kRows rows at the
// weights fy[kRows] into out[kRows].
template <typename Form>
int SmoothRowRunOf(const uint32_t* pixels, int32_t width, const int32_t* iu, const int32_t* fx,
                   int32_t iv, int32_t fy, int32_t count, uint32_t* out) {
  return Form::template Rows<1>(pixels, width, iu, fx, iv, {fy}, count, {out});
}
template <typename Form>
int SmoothRowPairRunOf(const uint32_t* pixels, int32_t width, const int32_t* iu, const int32_t* fx,
                       int32_t iv, int32_t fyA, int32_t fyB, int32_t count, uint32_t* outA,
                       uint32_t* outB) {
  return Form::template Rows<2>(pixels, width, iu, fx, iv, {fyA, fyB}, count, {outA, outB});
}

// The SSE2, AVX2 and AVX-512 forms; null where the build (or, for AVX-512, the processor) has
// none. SSE2 has the row forms only.
SmoothRowRunFn Sse2SmoothRowRun();
SmoothRowPairRunFn Sse2SmoothRowPairRun();
// The SSE2 row pair blending each sample into outA and outB by its own alpha (alpha 255 copies
// the pixel whole, the others keep the destination's alpha) instead of storing it: the plain
// draw, without the row of samples between.
SmoothRowPairRunFn Sse2SmoothRowPairBlendRun();
SmoothSamples8Fn Avx2SmoothSamples8();
SmoothRowRunFn Avx2SmoothRowRun();
SmoothRowPairRunFn Avx2SmoothRowPairRun();
SmoothSamples8Fn Avx512SmoothSamples8();
SmoothRowRunFn Avx512SmoothRowRun();
SmoothRowPairRunFn Avx512SmoothRowPairRun();

// The forms of the vector level in use; null below AVX2 (the row form below SSE2), where the
// caller samples four at a time.
inline SmoothSamples8Fn SmoothSamples8InUse() {
  const BlendVectorLevel level = BlendVectorLevelInUse();
  if (level < BlendVectorLevel::kAvx2) return nullptr;
  const SmoothSamples8Fn wide =
      level >= BlendVectorLevel::kAvx512 ? Avx512SmoothSamples8() : nullptr;
  return wide != nullptr ? wide : Avx2SmoothSamples8();
}
inline SmoothRowRunFn SmoothRowRunInUse() {
  const BlendVectorLevel level = BlendVectorLevelInUse();
  if (level < BlendVectorLevel::kAvx2)
    return level == BlendVectorLevel::kSse2 ? Sse2SmoothRowRun() : nullptr;
  const SmoothRowRunFn wide = level >= BlendVectorLevel::kAvx512 ? Avx512SmoothRowRun() : nullptr;
  return wide != nullptr ? wide : Avx2SmoothRowRun();
}
inline SmoothRowPairRunFn SmoothRowPairRunInUse() {
  const BlendVectorLevel level = BlendVectorLevelInUse();
  if (level < BlendVectorLevel::kAvx2)
    return level == BlendVectorLevel::kSse2 ? Sse2SmoothRowPairRun() : nullptr;
  const SmoothRowPairRunFn wide =
      level >= BlendVectorLevel::kAvx512 ? Avx512SmoothRowPairRun() : nullptr;
  return wide != nullptr ? wide : Avx2SmoothRowPairRun();
}

// The blending row pair of the level in use; null where it has none, and the samples go
// through a row of their own and the blend kernel.
inline SmoothRowPairRunFn SmoothRowPairBlendRunInUse() {
  return BlendVectorLevelInUse() == BlendVectorLevel::kSse2 ? Sse2SmoothRowPairBlendRun() : nullptr;
}

}  // namespace sf
