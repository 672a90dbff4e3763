// The AVX2 form of the column pieces: a copy 32 bytes at a time, and eight columns that each read
// their own picture row taken by eight loads side by side blended into one store. Only this file
// is built for AVX2, and it runs only where the processor reports AVX2.
#include "kernels/column_picks.h"

#if defined(__AVX2__)
#include <immintrin.h>

namespace sf {

namespace {

__m256i LoadAt(uintptr_t address) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(address));
}

template <int kLane>
__m256i TakeLane(__m256i pixels, const uintptr_t* from, uintptr_t row) {
  return _mm256_blend_epi32(pixels, LoadAt(from[kLane] + row), 1 << kLane);
}

void Avx2PieceRows(const ColumnPickPiece* pieces, int32_t count, int32_t y1, int32_t y2,
                   uint32_t* out, int64_t dstStride) {
  ForEachPieceRow(pieces, count, y1, y2, out, dstStride,
                  [](const ColumnPickPiece& piece, uintptr_t row, uint32_t* place) {
                    auto* const to = reinterpret_cast<__m256i*>(place);
                    if (piece.width > 0) {
                      const uintptr_t from = piece.from[0] + row;
                      const int32_t vectors = piece.width / kColumnPickLanes;
                      for (int32_t k = 0; k < vectors; ++k) {
                        _mm256_storeu_si256(to + k, LoadAt(from + k * sizeof(__m256i)));
                      }
                      return;
                    }
                    __m256i v = LoadAt(piece.from[0] + row);
                    v = TakeLane<1>(v, piece.from, row);
                    v = TakeLane<2>(v, piece.from, row);
                    v = TakeLane<3>(v, piece.from, row);
                    v = TakeLane<4>(v, piece.from, row);
                    v = TakeLane<5>(v, piece.from, row);
                    v = TakeLane<6>(v, piece.from, row);
                    v = TakeLane<7>(v, piece.from, row);
                    _mm256_storeu_si256(to, v);
                  });
}

void Avx2GroupRows(const ColumnGroupRun* runs, int32_t count, int64_t stride, int32_t y1,
                   int32_t y2, uint32_t* out, int64_t dstStride) {
  ForEachGroupRow(runs, count, stride, y1, y2, out, dstStride, [](uintptr_t from, uint32_t* to) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), LoadAt(from));
  });
}

}  // namespace

ColumnPieceRowsFn Avx2ColumnPieceRows() { return &Avx2PieceRows; }
ColumnGroupRowsFn Avx2ColumnGroupRows() { return &Avx2GroupRows; }

}  // namespace sf

#else

namespace sf {
ColumnPieceRowsFn Avx2ColumnPieceRows() { return nullptr; }
ColumnGroupRowsFn Avx2ColumnGroupRows() { return nullptr; }
}  // namespace sf

#endif
