// Vector forms of the most common loops: modes 0 to 2 whose effects are source alpha, constant
// alpha, tint and tone, with and without the mask; screen with tone without other effects; and
// the reverse filter. They give the same bytes as the scalar loops; the widest form the
// processor has is chosen at start.
#pragma once

#include <cstdint>

namespace sf {

enum class BlendVectorLevel { kScalar, kSse2, kAvx2, kAvx512 };

// The widest level this processor runs.
BlendVectorLevel BestBlendVectorLevel();

// Sets the level in use, BestBlendVectorLevel() until then. Setting a level the processor lacks
// falls back to the best one it has.
void SetBlendVectorLevel(BlendVectorLevel level);
BlendVectorLevel BlendVectorLevelInUse();

// Runs the normal-mode loop of the unmasked family's `index` in vector form and returns true,
// or returns false when that loop has no vector form at the current level.
bool RunNormalVectorLoop(int index);

// Stores `word` into the `cols` pixels from dst on, in vector form where the level in use has
// one (the opaque fill).
void FillRowWords(uint32_t* dst, int cols, uint32_t word);

// Runs the unmasked screen-with-tone loop of family `index` in vector form and returns true, or
// returns false when that loop has no vector form at the current level.
bool RunScreenToneVectorLoop(int index);

// Runs the in-place filter loop of pipeline `index` (no mask) with the reverse byte `reverse`
// in vector form and returns true, or returns false when it has none. BlitState's source is its
// destination.
bool RunFilterVectorLoop(int index, int reverse);

// Runs loop `index` of the family of `mode` (0 to 2, with or without the mask) in vector form
// and returns true, or returns false when that loop has no vector form at the current level.
// tintAmount is the tint's amount byte (the blit state keeps only its row).
bool RunBlendVectorLoop(int mode, bool mask, int index, int32_t tintAmount);

// Row bodies: each blends the leading whole vectors of a row of `cols` pixels and returns how
// many pixels it did; the caller finishes the row with the scalar loop.
using NormalVectorRowFn = int (*)(const uint8_t* src, uint8_t* dst, int cols, int alpha);
using VectorFillRowFn = int (*)(uint8_t* dst, int cols, uint32_t word);
// Finishes a row with the scalar loop from pixel `first` on.
using RowTailFn = void (*)(const uint8_t* src, uint8_t* dst, int first, int cols);
// A row body over `rows` rows, the strides in bytes apart; each row that the body leaves
// unfinished is finished by `tail` before the next row starts.
using NormalVectorAreaFn = void (*)(const uint8_t* src, int64_t srcStride, uint8_t* dst,
                                    int64_t dstStride, int cols, int rows, int alpha,
                                    RowTailFn tail);
struct NormalVectorRows {
  NormalVectorRowFn srcAlpha;    // weight = source alpha; 255 copies the pixel whole
  NormalVectorRowFn constAlpha;  // weight = constant alpha; the alpha byte is kept
  VectorFillRowFn fill;          // every pixel = the word
  // srcAlpha and constAlpha over an area, without a call per row.
  NormalVectorAreaFn srcAlphaArea;
  NormalVectorAreaFn constAlphaArea;
};
// Screen with tone; `tones` holds the 16-bit tones of blue, green and red in its low three lanes.
using ScreenToneRowFn = int (*)(const uint8_t* src, uint8_t* dst, int cols, int alpha,
                                int64_t tones);
// The reverse filter of one row in place.
using ReverseFilterRowFn = int (*)(uint8_t* pixels, int cols, int alpha, int reverse);
struct EffectVectorRows {
  ScreenToneRowFn screenTone[4];  // by source alpha + 2 x (constant below 255)
  ReverseFilterRowFn reverseFilter;
};

// The row bodies of the level in use; null members at the scalar level. Valid until the level
// is next set.
const NormalVectorRows& NormalRowsInUse();

NormalVectorRows Sse2NormalRows();
EffectVectorRows Sse2EffectRows();
// Null members when this build has no AVX2 (or AVX-512) form.
NormalVectorRows Avx2NormalRows();
EffectVectorRows Avx2EffectRows();
NormalVectorRows Avx512NormalRows();
EffectVectorRows Avx512EffectRows();

// What the combined rows read besides their pixels, set once per blit. Colour words hold blue,
// green and red in bytes 0 to 2.
struct BlendVectorParams {
  int32_t alpha;        // constant alpha byte
  uint32_t tintColour;  // the tint's colour
  uint32_t tintWeight;  // 255 - tint amount in each colour byte
  uint32_t toneTarget;  // 255 for a tone >= 0, else 0, per channel
  uint32_t toneWeight;  // 255 - |tone| per channel
};
// maskWeights holds the clamped pattern weight of each pixel of the row (masked rows only).
using BlendVectorRowFn = int (*)(const uint8_t* src, uint8_t* dst, int cols,
                                 const uint8_t* maskWeights, const BlendVectorParams& params);
// Index bits of the combined rows: those of the loop index below the grey bit.
inline constexpr int kBlendVectorIndexCount = 16;
// The pattern weight rule of a masked blit in 16-bit terms: each byte m (inverted when invert is
// 0xFF) gives min(max(m * multiplier + add - sub, 0), 255), which is clamp((m << shift) +
// offset, 0, 255) for multiplier = 1 << shift (shift 0 to 8), add = min(offset, 255) for an
// offset >= 0 and sub = min(-offset, 65535) for one below 0.
struct MaskWeightParams {
  uint8_t invert;
  uint16_t multiplier;
  uint16_t add;
  uint16_t sub;
};
// Writes the weights of the leading whole vectors of count pattern bytes; returns how many.
using MaskWeightRowFn = int (*)(const uint8_t* pattern, uint8_t* weights, int count,
                                const MaskWeightParams& params);
// Rows by mode, mask and loop index; null where the scalar loop is as fast (the plain copy).
struct BlendVectorRowSet {
  BlendVectorRowFn rows[3][2][kBlendVectorIndexCount];
  MaskWeightRowFn maskWeights;
};
// Null when this build has no form of that level.
const BlendVectorRowSet* Sse2BlendRows();
// The cross-blend rows of BlendPairRow (kernels/blend_pair.h): dst from src over base, at alpha
// or at the pattern weights times alpha.
using PairBlendRowFn = int (*)(const uint8_t* src, const uint8_t* base, uint8_t* dst, int cols,
                               const uint8_t* weights, int alpha);
struct PairBlendRows {
  PairBlendRowFn plain;
  PairBlendRowFn masked;
};
// Null members at the scalar level, or when this build has no form of that level.
PairBlendRows PairRowsInUse();
// The pattern weight row of the level in use; null at the scalar level.
MaskWeightRowFn MaskWeightRowInUse();
PairBlendRows Sse2PairRows();
PairBlendRows Avx2PairRows();
PairBlendRows Avx512PairRows();
const BlendVectorRowSet* Avx2BlendRows();
const BlendVectorRowSet* Avx512BlendRows();

}  // namespace sf
