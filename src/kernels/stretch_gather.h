// The source pixels of a stretched row: the columns a row draws are the same on every row of a
// blit, so each row is gathered by one table. Where a block of the table spans few enough source
// pixels, the vector forms load the span and permute it in place of a load per pixel.
#pragma once

#include <cstdint>

namespace sf {

// run[i] = row[columns[i]] for i < n; the columns never decrease.
using StretchGatherRowFn = void (*)(const uint32_t* row, const int32_t* columns, int32_t n,
                                    uint32_t* run);

void ScalarStretchGatherRow(const uint32_t* row, const int32_t* columns, int32_t n, uint32_t* run);
// Null where the processor or the build lacks the instructions.
StretchGatherRowFn Avx2StretchGatherRow();
StretchGatherRowFn Avx512StretchGatherRow();
// The form of the vector level in use.
StretchGatherRowFn StretchGatherRowInUse();

}  // namespace sf
