#include "kernels/turned_rows.h"

#include "kernels/blend_vector.h"

namespace sf {

TurnedRowsFn TurnedRowsInUse() {
  return BlendVectorLevelInUse() >= BlendVectorLevel::kAvx2 ? Avx2TurnedRows() : nullptr;
}

}  // namespace sf
