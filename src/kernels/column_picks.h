// Rows whose columns each read a picture at a row of their own: strips that slide each at their own
// shift, one pixel wide and more. A column's sources and their rows are set once a frame. The
// columns are taken eight at a time, and a group of eight works out where its pixels come from
// only at the rows where one of its columns changes source. Between those rows, neighbouring
// groups that read one picture side by side make one span copied as a whole row piece, and the
// other groups copy a run of side-by-side columns at a time. Each frame pixel is written once.
#pragma once

#include <cstdint>
#include <vector>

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

inline constexpr int kColumnPickLanes = 8;
inline constexpr int kMaxColumnSources = 5;

// The lanes of a group that read one picture side by side: lane j of the group reads
// pixels[offset + y * stride + j].
struct ColumnPickRun {
  const uint32_t* pixels;
  int64_t offset, stride;
  uint32_t lanes;
};

// A group's runs hold from the row they were placed at until row next.
struct ColumnPickGroup {
  int32_t next, runs;
  uint32_t lanes;
};

// Groups first .. first + count - 1 each read one picture in all their lanes, side by side across
// the span; or, with a count of 0, group first alone by its runs.
struct ColumnPickSpan {
  int32_t first, count;
};

// The rows of columns columns drawn from the sources. The storage is kept from frame to frame.
struct ColumnPicks {
  ColumnSource sources[kMaxColumnSources];
  int sourceCount = 0;
  int32_t columns = 0;
  std::vector<ColumnPickGroup> groups;
  std::vector<ColumnPickRun> runs;  // kColumnPickLanes for each group
  std::vector<ColumnPickSpan> spans;
};

// Starts a frame: each pixel from the first source whose rows hold its row, pixels that none holds
// left as they are.
void StartColumnPicks(ColumnPicks& picks, const ColumnSource* sources, int count, int32_t columns);

// Copies row y of a group's runs to out (the group's eight columns), only the runs' lanes.
using ColumnPickGroupFn = void (*)(const ColumnPickRun* runs, int32_t count, int32_t y,
                                   uint32_t* out);
void ScalarColumnPickGroup(const ColumnPickRun* runs, int32_t count, int32_t y, uint32_t* out);
// Null where the processor or the build lacks AVX2.
ColumnPickGroupFn Avx2ColumnPickGroup();
// The form of the vector level in use.
ColumnPickGroupFn ColumnPickGroupInUse();

// Rows y1 .. y2 of the columns drawn at dst (row y1's first column, rows dstStride apart), the
// groups that read by runs through pickGroup.
void DrawColumnPicks(ColumnPicks& picks, int32_t y1, int32_t y2, uint32_t* dst, int64_t dstStride,
                     ColumnPickGroupFn pickGroup);

}  // namespace sf
