// Rows whose columns each read a picture at a row of their own: strips that slide each at their own
// shift, one pixel wide and more. A column's sources and their rows are set once a frame, and the
// frame is drawn a block of rows at a time, each pixel written once. The columns are taken eight
// at a time: neighbouring groups of eight that read one picture side by side on every row of the
// block make one span, copied a row piece at a time; in a block of mostly spans, a few rows at a
// time across them all. Any other group goes down the block in parts over which none of its
// columns changes source: a group that reads one picture side by side is a copy down the rows;
// eight columns that each read a picture at a row of their own take eight loads a row blended into
// one store; the rest a copy down each column. A block where most groups have columns reading
// picture lines far apart goes a row at a time across all its groups instead: down a block, none
// of them would meet the lines that its neighbours brought in. Where strips of two pictures take
// turns a group or two at a time, the spans are short and many: there the rows go across every
// group that reads one picture side by side, a copy of eight pixels each with no branch between
// them, several blocks at a time.
#pragma once

#include <cstdint>
#include <vector>

namespace sf {

// Column i reads pixels[y * stride + at[i]] on rows top[i] .. bottom[i] (inclusive); the element
// lies within the picture of size elements on those rows. Null pixels: no column reads it.
struct ColumnSource {
  const uint32_t* pixels;
  int64_t size;
  int32_t stride;
  const int32_t* top;
  const int32_t* bottom;
  const int32_t* at;
};

inline constexpr int kColumnPickLanes = 8;
inline constexpr int kMaxColumnSources = 5;

// A piece of each row of a block drawn a row at a time, at column at: width pixels copied side by
// side from from[0] on or, with a width of 0, eight columns that each read a picture row of their
// own, column j from element j of from[j]; a negative width is drawn apart. The addresses are those
// of row 0 (rows stride bytes apart, in unsigned arithmetic: row 0 may lie outside the picture).
struct ColumnPickPiece {
  int32_t at, width;
  int64_t stride;
  uintptr_t from[kColumnPickLanes];
};

// A group of eight columns from row placed until row next: whole when all of its columns read one
// picture side by side, element offset + y * stride + j for its column j; empty when none reads
// anything. Its piece is worked out once it is drawn.
struct ColumnPickGroup {
  int32_t placed, next;
  bool whole, empty, pieced;
  const uint32_t* pixels;
  int64_t offset, stride;
};

// Groups first .. first + count - 1, whole across the block and side by side; or, with a count
// of 0, group first alone walked a column at a time.
struct ColumnPickSpan {
  int32_t first, count;
};

// A group of eight columns that reads one picture side by side, drawn across a block a row at a
// time: its first column at, and the address of its row 0 (in unsigned arithmetic, as a piece's).
struct ColumnGroupRun {
  uintptr_t from;
  int64_t at;
};

// The source a column reads (null for none) from the row it was worked out at until row next.
struct ColumnPickColumn {
  const ColumnSource* source;
  int32_t next;
};

// The rows of columns columns drawn from the sources. The storage is kept from frame to frame.
struct ColumnPicks {
  ColumnSource sources[kMaxColumnSources];
  int sourceCount = 0;
  int32_t columns = 0;
  std::vector<ColumnPickGroup> groups;
  std::vector<ColumnPickSpan> spans;
  std::vector<ColumnPickColumn> columnsAt;   // one for each column
  std::vector<ColumnPickPiece> pieces;       // one for each span
  std::vector<ColumnPickPiece> groupPieces;  // one for each group
  std::vector<int32_t> changing;             // the spans or runs whose group changes in the block
  std::vector<ColumnGroupRun> runs;          // the groups of a block drawn across it
  int32_t lastRow = 0;
  // The frame before: its sources' tables, top, bottom and at of each, and its groups and columns
  // as placed at its first row. A group whose columns read as they did is placed as it was.
  std::vector<int32_t> tables;
  std::vector<ColumnPickGroup> startGroups;
  std::vector<ColumnPickColumn> startColumns;
  std::vector<bool> same;  // one for each group: its columns read as they did
  int32_t startRow = INT32_MIN;
};

// Starts a frame: each pixel from the first source whose rows hold its row, pixels that none holds
// left as they are.
void StartColumnPicks(ColumnPicks& picks, const ColumnSource* sources, int count, int32_t columns);

// Rows y1 .. y2 - 1 of count pieces, row y1 at out.
using ColumnPieceRowsFn = void (*)(const ColumnPickPiece* pieces, int32_t count, int32_t y1,
                                   int32_t y2, uint32_t* out, int64_t dstStride);
// The walk of both forms: draw(piece, the row's offset in bytes, the piece's place in the row)
// for each piece drawn in line, row by row.
template <class Draw>
void ForEachPieceRow(const ColumnPickPiece* pieces, int32_t count, int32_t y1, int32_t y2,
                     uint32_t* out, int64_t dstStride, Draw&& draw) {
  for (int32_t y = y1; y < y2; ++y, out += dstStride) {
    for (int32_t i = 0; i < count; ++i) {
      const ColumnPickPiece& piece = pieces[i];
      if (piece.width >= 0) draw(piece, static_cast<uintptr_t>(y * piece.stride), out + piece.at);
    }
  }
}
// Null where the processor or the build lacks AVX2.
ColumnPieceRowsFn Avx2ColumnPieceRows();
// The form of the vector level in use.
ColumnPieceRowsFn ColumnPieceRowsInUse();

// Rows y1 .. y2 - 1 of count groups, their pictures' rows stride bytes apart, row y1 at out: each
// row a copy of eight pixels for each group, with no branch between them.
using ColumnGroupRowsFn = void (*)(const ColumnGroupRun* runs, int32_t count, int64_t stride,
                                   int32_t y1, int32_t y2, uint32_t* out, int64_t dstStride);
// The walk of both forms: copy(the group's row, its place in the row) for each group, row by row.
template <class Copy>
void ForEachGroupRow(const ColumnGroupRun* runs, int32_t count, int64_t stride, int32_t y1,
                     int32_t y2, uint32_t* out, int64_t dstStride, Copy&& copy) {
  for (int32_t y = y1; y < y2; ++y, out += dstStride) {
    const auto row = static_cast<uintptr_t>(y * stride);
    for (int32_t i = 0; i < count; ++i) copy(runs[i].from + row, out + runs[i].at);
  }
}
// Null where the processor or the build lacks AVX2.
ColumnGroupRowsFn Avx2ColumnGroupRows();

// Rows y1 .. y2 of the columns drawn at dst (row y1's first column, rows dstStride apart).
void DrawColumnPicks(ColumnPicks& picks, int32_t y1, int32_t y2, uint32_t* dst, int64_t dstStride);

}  // namespace sf
