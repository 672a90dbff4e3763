/*
 * Picks the widest vector form that both the processor and the build offer and runs blits through
 * it. The Run...VectorLoop functions turn a run-time loop index into a template instance, and
 * return false when no vector row exists so that the caller can run the scalar loop. An instance
 * takes its geometry and effects from the shared BlitState, lets the row body blend the leading
 * whole vectors of a row, and hands the remaining pixels to BlendRowSpan compiled for the same
 * index. BlitState must therefore be filled before a loop is run. The level and its row pointers
 * sit in one record that SetBlendVectorLevel replaces.
 */
#include "kernels/blend_vector.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "kernels/blend_pipeline.h"

namespace sf {

namespace {

// Tries the widest level first. A level counts only when the processor reports it and its getter
// returns a non-null srcAlpha, since a build without that form returns null members.
BlendVectorLevel DetectLevel() {
#if defined(__x86_64__) || defined(__i386__)
  // Nothing built for AVX2 or AVX-512 may run before the processor is asked.
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
      Avx512NormalRows().srcAlpha) {
    return BlendVectorLevel::kAvx512;
  }
  if (__builtin_cpu_supports("avx2") && Avx2NormalRows().srcAlpha) return BlendVectorLevel::kAvx2;
#endif
  if (Sse2NormalRows().srcAlpha) return BlendVectorLevel::kSse2;
  return BlendVectorLevel::kScalar;
}

// Matches RowTailFn, which has no room for blit state, so the tail reads BlitState itself. The
// last argument is the pattern column, which the unmasked loop has no use for.
template <int kIndex>
void FinishNormalRow(const uint8_t* src, uint8_t* dst, int first, int cols) {
  BlendRowSpan<0, false, kIndex>(BlitState, ClrTableAdr(), src, dst, first, cols, 0);
}

// The skips count bytes from the end of one row to the start of the next, so a stride is cols * 4
// plus the skip: 100 columns with a skip of 16 give 416. The widening comes before the
// multiplication so that the product is formed in 64 bits.
template <int kIndex>
void RunVectorRows(NormalVectorAreaFn areaFn) {
  const BlitStateRecord& st = BlitState;
  areaFn(reinterpret_cast<const uint8_t*>(st.srcPtr),
         static_cast<int64_t>(st.cols) * 4 + st.srcSkip, reinterpret_cast<uint8_t*>(st.dstPtr),
         static_cast<int64_t>(st.cols) * 4 + st.dstSkip, st.cols, st.rows, st.alphaByte,
         &FinishNormalRow<kIndex>);
}

// The combined rows name their index bits by value.
static_assert(kIndexSrcAlpha == 1 && kIndexConstAlpha == 2 && kIndexTint == 4 && kIndexTone == 8 &&
              kIndexGrey == kBlendVectorIndexCount);

// Pixels per pass of a masked row: their pattern weights are looked up before the row runs.
constexpr int kMaskChunk = 256;

// Each channel must lie in 0..255, because a larger or negative value would spill into its
// neighbours. Blue 1, green 2, red 3 give 0x030201.
uint32_t ColourWord(int b, int g, int r) {
  return static_cast<uint32_t>(b) | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(r) << 16;
}

// Weights are what remains of the destination colour: a tint amount of 55 gives 200 in each colour
// byte, and a tone of -40 gives 215. Tones must stay within -255..255 for the weight to fit its
// byte.
BlendVectorParams MakeBlendVectorParams(const BlitStateRecord& st, int32_t tintAmount) {
  const int tintWeight = 255 - (tintAmount & 0xFF);
  return BlendVectorParams{
      .alpha = st.alphaByte,
      .tintColour = ColourWord(st.colourB, st.colourG, st.colourR),
      .tintWeight = ColourWord(tintWeight, tintWeight, tintWeight),
      .toneTarget = ColourWord(st.toneTargetB, st.toneTargetG, st.toneTargetR),
      .toneWeight =
          ColourWord(255 - std::abs(st.toneB), 255 - std::abs(st.toneG), 255 - std::abs(st.toneR)),
  };
}

// The pattern rule in the vector rows' terms; false for a shift they do not cover.
bool MakeMaskWeightParams(const BlitStateRecord& st, MaskWeightParams* params) {
  constexpr int kMaxShift = 8;  // 255 << 8 still fits a 16-bit lane
  if (st.maskShift < 0 || st.maskShift > kMaxShift) return false;
  // At most one of add and sub is non-zero. Clamping them loses nothing: an add of 255 already
  // saturates the weight, and a sub of 65535 exceeds the largest shifted byte, 255 << 8 = 65280.
  // With shift 1 and offset -100, m = 120 gives 240 - 100 = 140.
  const int64_t offset = st.maskOffset;
  *params = MaskWeightParams{
      .invert = static_cast<uint8_t>(st.maskInvert ? 0xFF : 0),
      .multiplier = static_cast<uint16_t>(1 << st.maskShift),
      .add = static_cast<uint16_t>(std::clamp<int64_t>(offset, 0, 255)),
      .sub = static_cast<uint16_t>(std::clamp<int64_t>(-offset, 0, 65535)),
  };
  return true;
}

// Runs the rows of one combined loop; the scalar loop finishes what the vectors leave.
template <int kMode, bool kMask, int kIndex>
void RunCombinedRows(BlendVectorRowFn rowFn, MaskWeightRowFn weightFn,
                     const BlendVectorParams& params) {
  BlitStateRecord& st = BlitState;
  const int32_t* const* clr = ClrTableAdr();
  if constexpr (!kMask) {
    ForEachBlitRow(st, [&](const uint8_t* src, uint8_t* dst) {
      const int done = rowFn(src, dst, st.cols, nullptr, params);
      BlendRowSpan<kMode, false, kIndex>(st, clr, src, dst, done, st.cols, 0);
    });
  } else {
    // The weight of every pattern byte, so that a row's weights cost one lookup each.
    uint8_t weightOf[256];
    for (int m = 0; m < 256; ++m) weightOf[m] = static_cast<uint8_t>(MaskWeight(st, m));
    uint8_t weights[kMaskChunk];
    MaskWeightParams weightParams{};
    // Without usable parameters the lookup in weightOf supplies the weights instead.
    if (!MakeMaskWeightParams(st, &weightParams)) weightFn = nullptr;
    // A pattern no wider than a chunk repeats many times along a row: its row's weights are
    // laid out once, repeated past a chunk's length, and every chunk reads them from its
    // starting column. Rows of the pattern come round again, so the layout is kept until the
    // pattern row changes.
    const bool narrow = st.maskWidth <= kMaskChunk;
    uint8_t repeated[2 * kMaskChunk];
    const uint8_t* laidOutRow = nullptr;
    ForEachBlitRow(st, [&](const uint8_t* src, uint8_t* dst) {
      if (narrow && laidOutRow != st.maskRowPtr) {
        for (int k = 0; k < st.maskWidth; ++k) repeated[k] = weightOf[st.maskRowPtr[k]];
        // Doubles the filled part until it holds kMaskChunk + maskWidth weights, enough for a full
        // chunk from any starting column. A width of 100 grows from 100 to 200 and then by the
        // last 156 to 356. The width must be at least 1, as doubling 0 would never end.
        for (int k = st.maskWidth; k < kMaskChunk + st.maskWidth; k *= 2) {
          std::copy_n(repeated, std::min(k, kMaskChunk + st.maskWidth - k), repeated + k);
        }
        laidOutRow = st.maskRowPtr;
      }
      int col = st.maskStartCol;
      for (int first = 0; first < st.cols; first += kMaskChunk) {
        const int count = std::min(kMaskChunk, st.cols - first);
        // Kept because col moves on while the weights are gathered, yet the scalar tail needs the
        // pattern column of its own first pixel.
        const int firstCol = col;
        const uint8_t* chunkWeights = weights;
        if (narrow) {
          chunkWeights = repeated + col;
          // With width 100, a chunk of 256 starting at column 30 leaves the next one at 286 % 100
          // = 86.
          col = (col + count) % st.maskWidth;
        } else {
          // Pattern bytes that do not wrap within the chunk are weighed on whole vectors.
          int i = 0;
          if (weightFn != nullptr && col + count <= st.maskWidth) {
            i = weightFn(st.maskRowPtr + col, weights, count, weightParams);
            col += i;
            // A chunk may end exactly at the pattern's right edge; col has to be back in range
            // before it is used again.
            if (col == st.maskWidth) col = 0;
          }
          for (; i < count; ++i) {
            weights[i] = weightOf[st.maskRowPtr[col]];
            if (++col == st.maskWidth) col = 0;
          }
        }
        const uint8_t* chunkSrc = src + first * 4;
        uint8_t* chunkDst = dst + first * 4;
        const int done = rowFn(chunkSrc, chunkDst, count, chunkWeights, params);
        BlendRowSpan<kMode, true, kIndex>(st, clr, chunkSrc, chunkDst, done, count,
                                          (firstCol + done) % st.maskWidth);
      }
      // Comes after the last chunk, since the chunks and their scalar tails still read the current
      // pattern row.
      AdvanceMaskRow(st);
    });
  }
}

using CombinedRunner = void (*)(BlendVectorRowFn, MaskWeightRowFn, const BlendVectorParams&);
using CombinedRunnerRow = std::array<CombinedRunner, kBlendVectorIndexCount>;

// Expands to one instance per index, with position i holding the runner compiled for kIndex = i.
template <int kMode, bool kMask, int... kIndex>
constexpr CombinedRunnerRow MakeRunnerRow(std::integer_sequence<int, kIndex...>) {
  return {&RunCombinedRows<kMode, kMask, kIndex>...};
}

template <int kMode, bool kMask>
constexpr CombinedRunnerRow MakeRunnerRow() {
  return MakeRunnerRow<kMode, kMask>(std::make_integer_sequence<int, kBlendVectorIndexCount>{});
}

// Indexed [mode][mask][index], the same order as BlendVectorRowSet::rows, so one set of subscripts
// picks a vector row and the runner whose scalar tail matches it.
constexpr CombinedRunnerRow kCombinedRunners[3][2] = {
    {MakeRunnerRow<0, false>(), MakeRunnerRow<0, true>()},
    {MakeRunnerRow<1, false>(), MakeRunnerRow<1, true>()},
    {MakeRunnerRow<2, false>(), MakeRunnerRow<2, true>()},
};

// The rows of a level; none at the scalar level.
struct LevelRows {
  NormalVectorRows normal;
  EffectVectorRows effects;
  const BlendVectorRowSet* combined;
};

LevelRows RowsOfLevel(BlendVectorLevel level) {
  switch (level) {
    case BlendVectorLevel::kScalar:
      break;
    case BlendVectorLevel::kSse2:
      return {Sse2NormalRows(), Sse2EffectRows(), Sse2BlendRows()};
    case BlendVectorLevel::kAvx2:
      return {Avx2NormalRows(), Avx2EffectRows(), Avx2BlendRows()};
    case BlendVectorLevel::kAvx512:
      return {Avx512NormalRows(), Avx512EffectRows(), Avx512BlendRows()};
  }
  return {{}, {}, nullptr};
}

// The level in use with its rows, looked up when the level is set rather than on every blit.
struct LevelInUseRecord {
  BlendVectorLevel level;
  LevelRows rows;
};

// Being a local static, the record is set up at its first use, whatever the order of static
// initialisation. Later changes take no lock, so the level must not be set while another thread
// blits.
LevelInUseRecord& InUse() {
  static LevelInUseRecord inUse{BestBlendVectorLevel(), RowsOfLevel(BestBlendVectorLevel())};
  return inUse;
}

const LevelRows& RowsInUse() { return InUse().rows; }

template <int kIndex>
void RunScreenToneVectorRows(ScreenToneRowFn rowFn) {
  BlitStateRecord& st = BlitState;
  const int32_t* const* clr = ClrTableAdr();
  // The cast to 16 bits stops a negative tone's sign bits from reaching the lanes above: a blue
  // tone of -1 fills only the lowest lane with 0xFFFF.
  const int64_t tones = static_cast<uint16_t>(st.toneB) |
                        static_cast<int64_t>(static_cast<uint16_t>(st.toneG)) << 16 |
                        static_cast<int64_t>(static_cast<uint16_t>(st.toneR)) << 32;
  ForEachBlitRow(st, [&](const uint8_t* src, uint8_t* dst) {
    const int done = rowFn(src, dst, st.cols, st.alphaByte, tones);
    BlendRowSpan<kBlendScreenTone, false, kIndex>(st, clr, src, dst, done, st.cols, 0);
  });
}

// The row body works on dst alone; src is passed on just for the scalar tail.
template <int kIndex>
void RunFilterVectorRows(ReverseFilterRowFn rowFn, int reverse) {
  BlitStateRecord& st = BlitState;
  const int32_t* const* clr = ClrTableAdr();
  ForEachBlitRow(st, [&](const uint8_t* src, uint8_t* dst) {
    const int done = rowFn(dst, st.cols, st.alphaByte, reverse);
    BlendRowSpan<0, false, kIndex>(st, clr, src, dst, done, st.cols, 0);
  });
}

}  // namespace

// Detection runs once, and its result also caps what SetBlendVectorLevel accepts.
BlendVectorLevel BestBlendVectorLevel() {
  static const BlendVectorLevel best = DetectLevel();
  return best;
}

const NormalVectorRows& NormalRowsInUse() { return RowsInUse().normal; }

// Looked up from the level on each call, as the pair rows are not part of LevelRows.
PairBlendRows PairRowsInUse() {
  switch (InUse().level) {
    case BlendVectorLevel::kScalar:
      break;
    case BlendVectorLevel::kSse2:
      return Sse2PairRows();
    case BlendVectorLevel::kAvx2:
      return Avx2PairRows();
    case BlendVectorLevel::kAvx512:
      return Avx512PairRows();
  }
  return {nullptr, nullptr};
}

MaskWeightRowFn MaskWeightRowInUse() {
  const BlendVectorRowSet* combined = RowsInUse().combined;
  return combined != nullptr ? combined->maskWeights : nullptr;
}

// Relies on the enumerators being declared from narrowest to widest. A narrower level than the
// best is accepted as asked. The record is overwritten in place, so row pointers copied earlier
// still belong to the previous level.
void SetBlendVectorLevel(BlendVectorLevel level) {
  const BlendVectorLevel usable = level <= BestBlendVectorLevel() ? level : BestBlendVectorLevel();
  InUse() = {usable, RowsOfLevel(usable)};
}

BlendVectorLevel BlendVectorLevelInUse() { return InUse().level; }

void FillRowWords(uint32_t* dst, int cols, uint32_t word) {
  const VectorFillRowFn fill = NormalRowsInUse().fill;
  const int done = fill ? fill(reinterpret_cast<uint8_t*>(dst), cols, word) : 0;
  // The max keeps the range from running backwards when cols is negative; nothing is then filled
  // here.
  std::fill(dst + done, dst + std::max(cols, done), word);
}

bool RunNormalVectorLoop(int index) {
  const NormalVectorRows& rows = NormalRowsInUse();
  // One null member stands for the whole set, since a level without rows has them all null.
  if (!rows.srcAlpha) return false;
  if (index == kIndexSrcAlpha) {
    RunVectorRows<kIndexSrcAlpha>(rows.srcAlphaArea);
    return true;
  }
  if (index == kIndexConstAlpha) {
    RunVectorRows<kIndexConstAlpha>(rows.constAlphaArea);
    return true;
  }
  return false;
}

// Cases 0 to 3 are the source alpha bit (1) plus the constant alpha bit (2), which is also the
// order of screenTone. An index with any other effect bit goes back to the caller.
bool RunScreenToneVectorLoop(int index) {
  const EffectVectorRows& rows = RowsInUse().effects;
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

// Both cases share one vector row, which receives alphaByte either way; only the scalar tail
// differs by index.
bool RunFilterVectorLoop(int index, int reverse) {
  const EffectVectorRows& rows = RowsInUse().effects;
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

bool RunBlendVectorLoop(int mode, bool mask, int index, int32_t tintAmount) {
  // The range check must precede the table lookups, which use mode and index directly as
  // subscripts.
  if (mode < 0 || mode > 2 || index < 0 || index >= kBlendVectorIndexCount) return false;
  const BlendVectorRowSet* rows = RowsInUse().combined;
  if (rows == nullptr || rows->rows[mode][mask][index] == nullptr) return false;
  kCombinedRunners[mode][mask][index](rows->rows[mode][mask][index], rows->maskWeights,
                                      MakeBlendVectorParams(BlitState, tintAmount));
  return true;
}

}  // namespace sf
