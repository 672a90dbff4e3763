// The AVX2 form of the smooth samples. Only this file is built for AVX2, and it runs only where
// the processor reports AVX2.
#include "kernels/smooth_samples.h"

#if defined(__AVX2__)
#include "kernels/smooth_samples_rows.h"

namespace sf {

SmoothSamples8Fn Avx2SmoothSamples8() { return &SmoothSamples8; }
SmoothRowRunFn Avx2SmoothRowRun() { return &SmoothRowRunOf<WideRowForm>; }
SmoothRowPairRunFn Avx2SmoothRowPairRun() { return &SmoothRowPairRunOf<WideRowForm>; }

}  // namespace sf

#else

namespace sf {
SmoothSamples8Fn Avx2SmoothSamples8() { return nullptr; }
SmoothRowRunFn Avx2SmoothRowRun() { return nullptr; }
SmoothRowPairRunFn Avx2SmoothRowPairRun() { return nullptr; }
}  // namespace sf

#endif
