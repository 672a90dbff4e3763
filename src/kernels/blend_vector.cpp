#include "kernels/blend_vector.h"

#include <algorithm>

#include "kernels/blend_pipeline.h"

namespace sf {

namespace {

BlendVectorLevel DetectLevel() {
#if defined(__x86_64__) || defined(__i386__)
  // Nothing built for AVX2 may run before the processor is asked.
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2") && Avx2NormalRows().srcAlpha) return BlendVectorLevel::kAvx2;
#endif
  if (Sse2NormalRows().srcAlpha) return BlendVectorLevel::kSse2;
  return BlendVectorLevel::kScalar;
}

BlendVectorLevel& LevelInUse() {
  static BlendVectorLevel level = BestBlendVectorLevel();
  return level;
}

template <int kIndex>
void RunVectorRows(NormalVectorRowFn rowFn) {
  BlitStateRecord& st = BlitState;
  const int32_t* const* clr = ClrTableAdr();
  ForEachBlitRow(st, [&](const uint8_t* src, uint8_t* dst) {
    const int done = rowFn(src, dst, st.cols, st.alphaByte);
    BlendRowSpan<0, false, kIndex>(st, clr, src, dst, done, st.cols, 0);
  });
}

NormalVectorRows RowsInUse() {
  switch (LevelInUse()) {
    case BlendVectorLevel::kScalar:
      break;
    case BlendVectorLevel::kSse2:
      return Sse2NormalRows();
    case BlendVectorLevel::kAvx2:
      return Avx2NormalRows();
  }
  return {nullptr, nullptr, nullptr};
}

}  // namespace

BlendVectorLevel BestBlendVectorLevel() {
  static const BlendVectorLevel best = DetectLevel();
  return best;
}

void SetBlendVectorLevel(BlendVectorLevel level) {
  LevelInUse() = level <= BestBlendVectorLevel() ? level : BestBlendVectorLevel();
}

void FillRowWords(uint32_t* dst, int cols, uint32_t word) {
  const VectorFillRowFn fill = RowsInUse().fill;
  const int done = fill ? fill(reinterpret_cast<uint8_t*>(dst), cols, word) : 0;
  std::fill(dst + done, dst + std::max(cols, done), word);
}

bool RunNormalVectorLoop(int index) {
  const NormalVectorRows rows = RowsInUse();
  if (!rows.srcAlpha) return false;
  if (index == kIndexSrcAlpha) {
    RunVectorRows<kIndexSrcAlpha>(rows.srcAlpha);
    return true;
  }
  if (index == kIndexConstAlpha) {
    RunVectorRows<kIndexConstAlpha>(rows.constAlpha);
    return true;
  }
  return false;
}

}  // namespace sf
