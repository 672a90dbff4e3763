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

// The AVX2 form; null where the build has none.
SmoothSamples8Fn Avx2SmoothSamples8();

// The form of the vector level in use; null below AVX2, where the caller samples four at a time.
inline SmoothSamples8Fn SmoothSamples8InUse() {
  return BlendVectorLevelInUse() >= BlendVectorLevel::kAvx2 ? Avx2SmoothSamples8() : nullptr;
}

}  // namespace sf
