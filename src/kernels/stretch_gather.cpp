/*
 * Picks the widest row gather that the vector level and the build both offer, else a plain loop.
 */
#include "kernels/stretch_gather.h"

#include "kernels/blend_vector.h"

namespace sf {

void ScalarStretchGatherRow(const uint32_t* row, const int32_t* columns, int32_t n, uint32_t* run) {
  // Strictly one pixel at a time, as overlapping rows must see earlier writes in order.
  for (int32_t i = 0; i < n; ++i) run[i] = row[columns[i]];
}

StretchGatherRowFn StretchGatherRowInUse() {
  const BlendVectorLevel level = BlendVectorLevelInUse();
  const StretchGatherRowFn wide =
      level >= BlendVectorLevel::kAvx512 ? Avx512StretchGatherRow() : nullptr;
  if (wide != nullptr) return wide;
  const StretchGatherRowFn avx2 =
      level >= BlendVectorLevel::kAvx2 ? Avx2StretchGatherRow() : nullptr;
  return avx2 != nullptr ? avx2 : &ScalarStretchGatherRow;
}

}  // namespace sf
