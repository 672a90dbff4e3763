#include "kernels/blend_other_modes.h"

#include <algorithm>
#include <array>
#include <utility>

#include "kernels/blend_pipeline.h"
#include "kernels/blend_vector.h"

namespace sf {

namespace {

// Mode 3: the source laid over a destination with its own alpha. Without source alpha the
// (tinted) source pixel replaces the destination, alpha byte included.
template <bool kSrcAlpha, bool kTint>
void OverBlendLoop() {
  BlitStateRecord& st = BlitState;
  ForEachBlitRow(st, [&](const uint8_t* src, uint8_t* dst) {
    for (int i = 0; i < st.cols; ++i) {
      const uint8_t* s = src + i * 4;
      uint8_t* d = dst + i * 4;
      int c[3] = {s[0], s[1], s[2]};
      const int sa = s[3];
      if constexpr (kSrcAlpha) {
        if (sa == 0) continue;
      }
      if constexpr (kTint) {
        c[0] = MixToward(c[0], st.colourB, st.colourRow);
        c[1] = MixToward(c[1], st.colourG, st.colourRow);
        c[2] = MixToward(c[2], st.colourR, st.colourRow);
      }
      const int da = d[3];
      if (!kSrcAlpha || sa == 255 || da == 0) {
        for (int ch = 0; ch < 3; ++ch) d[ch] = static_cast<uint8_t>(c[ch]);
        d[3] = static_cast<uint8_t>(sa);
        continue;
      }
      // The coverage-weighted mean of both colours. The shift divides by 256, not 255, so the
      // result stays a little under the exact mean (white over white at 128/128 gives 253).
      const uint32_t coverage = static_cast<uint32_t>(ScreenTableAdr[sa][da]);
      const uint32_t destWeight = static_cast<uint32_t>(DestWeightTableAdr[sa][da]);
      for (int ch = 0; ch < 3; ++ch) {
        const uint32_t sum =
            d[ch] * destWeight + static_cast<uint32_t>(SourceWeightTableAdr[sa][c[ch]]);
        d[ch] = static_cast<uint8_t>((sum >> 8) / coverage);
      }
      d[3] = static_cast<uint8_t>(coverage);
    }
  });
}

using LoopFn = void (*)();

constexpr std::array<LoopFn, 4> kOverLoops = {
    &OverBlendLoop<false, false>, &OverBlendLoop<true, false>, &OverBlendLoop<false, true>,
    &OverBlendLoop<true, true>};

// A mode-4 family index (source alpha, constant below 255, tint, grey, reverse) as the pipeline
// index of the same stages.
constexpr int ScreenToneIndex(int index) {
  return (index & 7) | ((index & 8) ? kIndexGrey : 0) | ((index & 16) ? kIndexReverse : 0);
}

template <bool kMask, int... kIndex>
constexpr std::array<LoopFn, 32> MakeScreenToneFamily(std::integer_sequence<int, kIndex...>) {
  return {&BlendLoop<kBlendScreenTone, kMask, ScreenToneIndex(kIndex)>...};
}

constexpr std::array<LoopFn, 32> kScreenToneLoops[2] = {
    MakeScreenToneFamily<false>(std::make_integer_sequence<int, 32>{}),
    MakeScreenToneFamily<true>(std::make_integer_sequence<int, 32>{}),
};

// Triangle wave over t mod 64: rising 0, 8, .., 248, then falling 255, 247, .., 7.
int RippleWave(int t) {
  const int u = t & 63;
  return u < 32 ? 8 * u : 255 - 8 * (u - 32);
}

}  // namespace

void RunOverBlendLoop(int index) { kOverLoops[index](); }

void RunScreenToneBlendLoop(bool withMask, int index) {
  if (!withMask && RunScreenToneVectorLoop(index)) return;
  kScreenToneLoops[withMask][index]();
}

// Mode 99 below constant alpha 255: the pattern byte drives a wave of extra alpha that moves
// through the pattern's values as the constant alpha changes. Shift and offset take no part.
void RunRippleBlendLoop() {
  BlitStateRecord& st = BlitState;
  const int32_t* const* clr = ClrTableAdr();
  const int a = st.alphaByte;
  const int32_t* extraRow = clr[std::min(2 * a, 255)];
  const int half = a / 2;
  ForEachBlitRow(st, [&](const uint8_t* src, uint8_t* dst) {
    int maskCol = st.maskStartCol;
    for (int i = 0; i < st.cols; ++i) {
      int p = st.maskRowPtr[maskCol];
      if (++maskCol == st.maskWidth) maskCol = 0;
      if (st.maskInvert) p = 255 - p;
      const int v = clr[RippleWave(p + half)][p];
      const int32_t* weightRow = clr[std::min(255, a + extraRow[v])];
      const uint8_t* s = src + i * 4;
      uint8_t* d = dst + i * 4;
      for (int ch = 0; ch < 3; ++ch) d[ch] = BlendChannel<0>(d[ch], s[ch], 0, weightRow);
    }
    AdvanceMaskRow(st);
  });
}

}  // namespace sf
