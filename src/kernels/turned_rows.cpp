/*
 * Picks the widest form the vector level in use permits, trying AVX-512, then AVX2, and null below
 * that.
 */
#include "kernels/turned_rows.h"

#include "kernels/blend_vector.h"

namespace sf {

TurnedRowsFn TurnedRowsInUse() {
  const BlendVectorLevel level = BlendVectorLevelInUse();
  const TurnedRowsFn wide = level >= BlendVectorLevel::kAvx512 ? Avx512TurnedRows() : nullptr;
  if (wide != nullptr) return wide;
  return level >= BlendVectorLevel::kAvx2 ? Avx2TurnedRows() : nullptr;
}

}  // namespace sf
