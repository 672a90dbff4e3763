// The AVX-512 form of the smooth samples: the AVX2 form's 256-bit steps with the transparent
// neighbours' lanes in mask registers. Only this file is built for AVX-512 (foundation,
// byte/word and 256-bit forms), and it runs only where the processor reports all three.
#include "kernels/smooth_samples.h"

#if defined(__AVX512F__) && defined(__AVX512BW__) && defined(__AVX512VL__)
#include "kernels/smooth_samples_rows.h"

namespace sf {
namespace {

bool HasVectorLengths() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx512vl");
}

}  // namespace

SmoothSamples8Fn Avx512SmoothSamples8() {
  static const bool usable = HasVectorLengths();
  return usable ? &SmoothSamples8 : nullptr;
}
SmoothRowRunFn Avx512SmoothRowRun() {
  static const bool usable = HasVectorLengths();
  return usable ? &SmoothRowRunOf<WideRowForm> : nullptr;
}
SmoothRowPairRunFn Avx512SmoothRowPairRun() {
  static const bool usable = HasVectorLengths();
  return usable ? &SmoothRowPairRunOf<WideRowForm> : nullptr;
}

}  // namespace sf

#else

namespace sf {
SmoothSamples8Fn Avx512SmoothSamples8() { return nullptr; }
SmoothRowRunFn Avx512SmoothRowRun() { return nullptr; }
SmoothRowPairRunFn Avx512SmoothRowPairRun() { return nullptr; }
}  // namespace sf

#endif
