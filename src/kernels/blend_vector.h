// Vector forms of the most common loops: normal mode with source alpha alone or constant alpha
// alone, screen with tone without other effects, and the reverse filter. They give the same
// bytes as the scalar loops; the widest form the processor has is chosen at start.
#pragma once

#include <cstdint>

namespace sf {

enum class BlendVectorLevel { kScalar, kSse2, kAvx2 };

// The widest level this processor runs.
BlendVectorLevel BestBlendVectorLevel();

// Sets the level in use, BestBlendVectorLevel() until then. Setting a level the processor lacks
// falls back to the best one it has.
void SetBlendVectorLevel(BlendVectorLevel level);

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

// Row bodies: each blends the leading whole vectors of a row of `cols` pixels and returns how
// many pixels it did; the caller finishes the row with the scalar loop.
using NormalVectorRowFn = int (*)(const uint8_t* src, uint8_t* dst, int cols, int alpha);
using VectorFillRowFn = int (*)(uint8_t* dst, int cols, uint32_t word);
struct NormalVectorRows {
  NormalVectorRowFn srcAlpha;    // weight = source alpha; 255 copies the pixel whole
  NormalVectorRowFn constAlpha;  // weight = constant alpha; the alpha byte is kept
  VectorFillRowFn fill;          // every pixel = the word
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

// The row bodies of the level in use; null members at the scalar level.
NormalVectorRows NormalRowsInUse();

NormalVectorRows Sse2NormalRows();
EffectVectorRows Sse2EffectRows();
// Null members when this build has no AVX2 form.
NormalVectorRows Avx2NormalRows();
EffectVectorRows Avx2EffectRows();

}  // namespace sf
