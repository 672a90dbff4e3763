// Rows whose columns each read a picture at a row of their own: strips that slide each at its own
// shift, one pixel wide at the least. A column's rows and source element are set once a frame;
// each row then picks its pixels a vector at a time.
#pragma once

#include <cstdint>

namespace sf {

// Column i reads pixels[y * stride + at[i]] on rows top[i] .. bottom[i] (inclusive); the element
// lies within the picture on those rows. Null pixels: no column reads it.
struct ColumnSource {
  const uint32_t* pixels;
  int32_t stride;
  const int32_t* top;
  const int32_t* bottom;
  const int32_t* at;
};

// Row y of count columns: each pixel from first where its rows hold y, else from second, else
// left as it is.
using ColumnPickRowFn = void (*)(const ColumnSource& first, const ColumnSource& second, int32_t y,
                                 uint32_t* dst, int32_t count);

void ScalarColumnPickRow(const ColumnSource& first, const ColumnSource& second, int32_t y,
                         uint32_t* dst, int32_t count);
// Null where the processor or the build lacks AVX2.
ColumnPickRowFn Avx2ColumnPickRow();
// The form of the vector level in use.
ColumnPickRowFn ColumnPickRowInUse();

}  // namespace sf
