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

template <int kIndex>
void RunScreenToneVectorRows(ScreenToneRowFn rowFn) {
  BlitStateRecord& st = BlitState;
  const int32_t* const* clr = ClrTableAdr();
  const int64_t tones = static_cast<uint16_t>(st.toneB) |
                        static_cast<int64_t>(static_cast<uint16_t>(st.toneG)) << 16 |
                        static_cast<int64_t>(static_cast<uint16_t>(st.toneR)) << 32;
  ForEachBlitRow(st, [&](const uint8_t* src, uint8_t* dst) {
    const int done = rowFn(src, dst, st.cols, st.alphaByte, tones);
    BlendRowSpan<kBlendScreenTone, false, kIndex>(st, clr, src, dst, done, st.cols, 0);
  });
}

template <int kIndex>
void RunFilterVectorRows(ReverseFilterRowFn rowFn, int reverse) {
  BlitStateRecord& st = BlitState;
  const int32_t* const* clr = ClrTableAdr();
  ForEachBlitRow(st, [&](const uint8_t* src, uint8_t* dst) {
    const int done = rowFn(dst, st.cols, st.alphaByte, reverse);
    BlendRowSpan<0, false, kIndex>(st, clr, src, dst, done, st.cols, 0);
  });
}

EffectVectorRows EffectRowsInUse() {
  switch (LevelInUse()) {
    case BlendVectorLevel::kScalar:
      break;
    case BlendVectorLevel::kSse2:
      return Sse2EffectRows();
    case BlendVectorLevel::kAvx2:
      return Avx2EffectRows();
  }
  return {};
}

}  // namespace

BlendVectorLevel BestBlendVectorLevel() {
  static const BlendVectorLevel best = DetectLevel();
  return best;
}

NormalVectorRows NormalRowsInUse() {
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

void SetBlendVectorLevel(BlendVectorLevel level) {
  LevelInUse() = level <= BestBlendVectorLevel() ? level : BestBlendVectorLevel();
}

void FillRowWords(uint32_t* dst, int cols, uint32_t word) {
  const VectorFillRowFn fill = NormalRowsInUse().fill;
  const int done = fill ? fill(reinterpret_cast<uint8_t*>(dst), cols, word) : 0;
  std::fill(dst + done, dst + std::max(cols, done), word);
}

bool RunNormalVectorLoop(int index) {
  const NormalVectorRows rows = NormalRowsInUse();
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

bool RunScreenToneVectorLoop(int index) {
  const EffectVectorRows rows = EffectRowsInUse();
  if (!rows.reverseFilter) return false;
  switch (index) {
    case 0:
      RunScreenToneVectorRows<0>(rows.screenTone[0]);
      return true;
    case 1:
      RunScreenToneVectorRows<kIndexSrcAlpha>(rows.screenTone[1]);
      return true;
    case 2:
      RunScreenToneVectorRows<kIndexConstAlpha>(rows.screenTone[2]);
      return true;
    case 3:
      RunScreenToneVectorRows<kIndexSrcAlpha | kIndexConstAlpha>(rows.screenTone[3]);
      return true;
    default:
      return false;
  }
}

bool RunFilterVectorLoop(int index, int reverse) {
  const EffectVectorRows rows = EffectRowsInUse();
  if (!rows.reverseFilter) return false;
  switch (index) {
    case kIndexReverse:
      RunFilterVectorRows<kIndexReverse>(rows.reverseFilter, reverse);
      return true;
    case kIndexReverse | kIndexConstAlpha:
      RunFilterVectorRows<kIndexReverse | kIndexConstAlpha>(rows.reverseFilter, reverse);
      return true;
    default:
      return false;
  }
}

}  // namespace sf
