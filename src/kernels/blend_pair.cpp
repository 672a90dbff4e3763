/*
 * Mixes two pixel rows into a third, and turns a repeating pattern row into per-pixel weights of
 * the kind that mix accepts. Both functions let a vector routine do the leading part and finish
 * from the count it returns with a scalar loop, so the two ways must agree byte for byte.
 */
#include "kernels/blend_pair.h"

#include <algorithm>
#include <cstring>

#include "kernels/blend_tables.h"
#include "kernels/blend_vector.h"

namespace sf {

void BlendPairRow(const uint32_t* src, const uint32_t* base, uint32_t* dst, int cols,
                  const uint8_t* weights, int alpha) {
  if (cols <= 0) return;
  // A constant weight at either end is a plain copy, which also keeps alpha within 1 to 254 as a
  // table index below.
  if (weights == nullptr && (alpha <= 0 || alpha >= 255)) {
    std::memcpy(dst, alpha <= 0 ? base : src, static_cast<size_t>(cols) * 4);
    return;
  }
  const PairBlendRows rows = PairRowsInUse();
  const PairBlendRowFn rowFn = weights != nullptr ? rows.masked : rows.plain;
  const int done = rowFn != nullptr ? rowFn(reinterpret_cast<const uint8_t*>(src),
                                            reinterpret_cast<const uint8_t*>(base),
                                            reinterpret_cast<uint8_t*>(dst), cols, weights, alpha)
                                    : 0;
  const int32_t* const* clr = ClrTableAdr();
  for (int i = done; i < cols; ++i) {
    const int a = weights != nullptr ? weights[i] : alpha;
    const uint32_t s = src[i];
    const uint32_t b = base[i];
    if (a == 255 && alpha == 255) {
      dst[i] = s;
      continue;
    }
    const int32_t* row = clr[a];
    uint32_t out = b & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
      const int c = static_cast<int>(b >> shift & 0xFF);
      const int k = static_cast<int>(s >> shift & 0xFF);
      // The row is indexed by a signed difference: base 200 and source 100 read row[-100].
      out |= static_cast<uint32_t>(c + row[k - c]) << shift;
    }
    dst[i] = out;
  }
}

void PatternRowWeights(const uint8_t* patternRow, int width, int col, int count,
                       const uint8_t* weightOf, const MaskWeightParams* rule, uint8_t* weights) {
  const MaskWeightRowFn weightFn = rule != nullptr ? MaskWeightRowInUse() : nullptr;
  for (int done = 0; done < count;) {
    // Each run stops at the pattern's end: width 10, col 7 and count 15 give runs of 3, 10 and 2.
    const int run = std::min(count - done, width - col);
    int i = weightFn != nullptr ? weightFn(patternRow + col, weights + done, run, *rule) : 0;
    for (; i < run; ++i) weights[done + i] = weightOf[patternRow[col + i]];
    done += run;
    col = 0;
  }
}

}  // namespace sf
