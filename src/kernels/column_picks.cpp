#include "kernels/column_picks.h"

#include "kernels/blend_vector.h"

namespace sf {

namespace {

bool Holds(const ColumnSource& s, int32_t i, int32_t y) {
  return s.pixels != nullptr && s.top[i] <= y && y <= s.bottom[i];
}

}  // namespace

void ScalarColumnPickRow(const ColumnSource& first, const ColumnSource& second, int32_t y,
                         uint32_t* dst, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    if (Holds(first, i, y)) {
      dst[i] = first.pixels[static_cast<int64_t>(y) * first.stride + first.at[i]];
    } else if (Holds(second, i, y)) {
      dst[i] = second.pixels[static_cast<int64_t>(y) * second.stride + second.at[i]];
    }
  }
}

ColumnPickRowFn ColumnPickRowInUse() {
  const ColumnPickRowFn wide =
      BlendVectorLevelInUse() >= BlendVectorLevel::kAvx2 ? Avx2ColumnPickRow() : nullptr;
  return wide != nullptr ? wide : &ScalarColumnPickRow;
}

}  // namespace sf
