// Vector forms of the most common normal-mode loops (source alpha alone, constant alpha alone).
// They give the same bytes as the scalar loops; the widest form the processor has is chosen at
// start.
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

// Row bodies: each blends the leading whole vectors of a row of `cols` pixels and returns how
// many pixels it did; the caller finishes the row with the scalar loop.
using NormalVectorRowFn = int (*)(const uint8_t* src, uint8_t* dst, int cols, int alpha);
using VectorFillRowFn = int (*)(uint8_t* dst, int cols, uint32_t word);
struct NormalVectorRows {
  NormalVectorRowFn srcAlpha;    // weight = source alpha; 255 copies the pixel whole
  NormalVectorRowFn constAlpha;  // weight = constant alpha; the alpha byte is kept
  VectorFillRowFn fill;          // every pixel = the word
};
NormalVectorRows Sse2NormalRows();
// Null members when this build has no AVX2 form.
NormalVectorRows Avx2NormalRows();

}  // namespace sf
