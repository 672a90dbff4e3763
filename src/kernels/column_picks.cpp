#include "kernels/column_picks.h"

#include <algorithm>
#include <climits>

#include "kernels/blend_vector.h"
#include "kernels/run_copies.h"

namespace sf {

namespace {

// The rows drawn span by span: a column that reads from rows of its own then walks down a few
// picture lines that its neighbours met a row or two before, while they are still in the cache.
constexpr int32_t kBlockRows = 32;
// The spans copied a few rows at a time across the block: where strips of two pictures take turns,
// the spans are short, and one taken down the whole block alone reads a new page at every row.
constexpr int32_t kSliceRows = 8;

// What column i reads at row y, worked out again only once the row passes the column's next
// change: a column changes source at only a few rows of a frame.
const ColumnPickColumn& ColumnAt(ColumnPicks& picks, int32_t i, int32_t y) {
  ColumnPickColumn& column = picks.columnsAt[i];
  if (y < column.next) return column;
  column.source = nullptr;
  int64_t next = INT32_MAX;
  for (int s = 0; s < picks.sourceCount; ++s) {
    const ColumnSource& source = picks.sources[s];
    if (source.pixels == nullptr) continue;
    if (y < source.top[i]) {
      next = std::min<int64_t>(next, source.top[i]);
    } else if (y <= source.bottom[i]) {
      next = std::min<int64_t>(next, int64_t{source.bottom[i]} + 1);
      if (column.source == nullptr) column.source = &source;
    }
  }
  column.next = static_cast<int32_t>(next);
  return column;
}

// Group g at row y.
void PlaceGroup(ColumnPicks& picks, int32_t g, int32_t y) {
  ColumnPickGroup& group = picks.groups[g];
  const int32_t first = g * kColumnPickLanes;
  const int32_t lanes = std::min(kColumnPickLanes, picks.columns - first);
  int32_t next = INT32_MAX;
  const ColumnSource* whole = nullptr;
  group.whole = lanes == kColumnPickLanes;
  group.empty = true;
  for (int32_t j = 0; j < lanes; ++j) {
    const ColumnPickColumn& column = ColumnAt(picks, first + j, y);
    const ColumnSource* chosen = column.source;
    next = std::min(next, column.next);
    group.empty = group.empty && chosen == nullptr;
    if (j == 0) whole = chosen;
    group.whole = group.whole && chosen != nullptr && chosen == whole &&
                  chosen->at[first + j] - j == whole->at[first];
  }
  group.next = next;
  if (group.whole) {
    group.pixels = whole->pixels;
    group.offset = whole->at[first];
    group.stride = whole->stride;
  }
}

// The spans of the block of rows y .. end - 1, the groups due placed again.
void LaySpans(ColumnPicks& picks, int32_t y, int32_t end) {
  const int32_t groups = static_cast<int32_t>(picks.groups.size());
  picks.spans.clear();
  for (int32_t g = 0; g < groups; ++g) {
    if (y >= picks.groups[g].next) PlaceGroup(picks, g, y);
    const ColumnPickGroup& group = picks.groups[g];
    const bool steady = group.next >= end;
    if (steady && group.empty) continue;
    if (!steady || !group.whole) {
      picks.spans.push_back({g, 0});
      continue;
    }
    if (!picks.spans.empty()) {
      ColumnPickSpan& last = picks.spans.back();
      const ColumnPickGroup& before = picks.groups[last.first + last.count - 1];
      if (last.count > 0 && last.first + last.count == g && before.pixels == group.pixels &&
          before.stride == group.stride && before.offset + kColumnPickLanes == group.offset) {
        ++last.count;
        continue;
      }
    }
    picks.spans.push_back({g, 1});
  }
}

// Rows row .. row + rows - 1 of group g, over which its placement holds: a whole run is a copy
// down the rows; eight columns that each read a picture at rows of their own go through
// skewedRows where the pictures' rows are one stride apart; any others are a copy down the rows
// for each column.
void DrawGroupPart(const ColumnPicks& picks, int32_t g, int32_t row, int32_t rows, uint32_t* out,
                   int64_t dstStride, ColumnSkewedRowsFn skewedRows) {
  const ColumnPickGroup& group = picks.groups[g];
  if (group.whole) {
    CopyRunDown(out, dstStride, group.pixels + group.offset + row * group.stride, group.stride,
                kColumnPickLanes, rows);
    return;
  }
  const int32_t first = g * kColumnPickLanes;
  const int32_t lanes = std::min(kColumnPickLanes, picks.columns - first);
  const ColumnSource* source = picks.columnsAt[first].source;
  bool skewed = skewedRows != nullptr && lanes == kColumnPickLanes;
  const uint32_t* from[kColumnPickLanes];
  for (int32_t j = 0; j < lanes && skewed; ++j) {
    const ColumnSource* s = picks.columnsAt[first + j].source;
    // The eight loads of each row, from this column's element j places back, stay in its picture.
    const int64_t start =
        s == nullptr ? -1 : int64_t{s->at[first + j]} - j + int64_t{row} * s->stride;
    skewed = s != nullptr && s->stride == source->stride && start >= 0 &&
             start + (rows - 1) * int64_t{s->stride} + kColumnPickLanes <= s->size;
    if (skewed) from[j] = s->pixels + start;
  }
  if (skewed) {
    skewedRows(from, source->stride, rows, out, dstStride);
    return;
  }
  for (int32_t j = 0; j < lanes; ++j) {
    const ColumnSource* s = picks.columnsAt[first + j].source;
    if (s == nullptr) continue;
    CopyRunDown(out + j, dstStride, s->pixels + int64_t{row} * s->stride + s->at[first + j],
                s->stride, 1, rows);
  }
}

// Group g down rows y .. end - 1, placed again at each row where it changes.
void WalkGroup(ColumnPicks& picks, int32_t g, int32_t y, int32_t end, uint32_t* out,
               int64_t dstStride, ColumnSkewedRowsFn skewedRows) {
  const ColumnPickGroup& group = picks.groups[g];
  for (int32_t row = y; row < end;) {
    if (row >= group.next) PlaceGroup(picks, g, row);
    const int32_t stop = std::min(group.next, end);
    DrawGroupPart(picks, g, row, stop - row, out, dstStride, skewedRows);
    out += (stop - row) * dstStride;
    row = stop;
  }
}

}  // namespace

void StartColumnPicks(ColumnPicks& picks, const ColumnSource* sources, int count, int32_t columns) {
  count = std::min(count, kMaxColumnSources);
  std::copy_n(sources, count, picks.sources);
  picks.sourceCount = count;
  picks.columns = columns;
  const int32_t groups = (columns + kColumnPickLanes - 1) / kColumnPickLanes;
  picks.groups.assign(groups, ColumnPickGroup{INT32_MIN, false, true, nullptr, 0, 0});
  picks.spans.reserve(groups);
  picks.columnsAt.assign(columns, ColumnPickColumn{nullptr, INT32_MIN});
}

void DrawColumnPicks(ColumnPicks& picks, int32_t y1, int32_t y2, uint32_t* dst, int64_t dstStride) {
  const ColumnSkewedRowsFn skewedRows = ColumnSkewedRowsInUse();
  for (int32_t y = y1; y <= y2; y += kBlockRows) {
    const int32_t end =
        static_cast<int32_t>(std::min<int64_t>(int64_t{y2} + 1, int64_t{y} + kBlockRows));
    LaySpans(picks, y, end);
    const auto walked = std::count_if(picks.spans.begin(), picks.spans.end(),
                                      [](const ColumnPickSpan& span) { return span.count == 0; });
    // Spans between groups walked down the block stay in the block's one pass, beside the groups
    // whose picture lines they share.
    const int32_t slice =
        2 * walked > static_cast<int64_t>(picks.spans.size()) ? end - y : kSliceRows;
    for (int32_t top = y; top < end; top += slice) {
      const int32_t bottom = std::min(end, top + slice);
      uint32_t* const rows = dst + (top - y1) * dstStride;
      for (const ColumnPickSpan& span : picks.spans) {
        uint32_t* const out = rows + span.first * kColumnPickLanes;
        if (span.count == 0) {
          if (top == y) WalkGroup(picks, span.first, y, end, out, dstStride, skewedRows);
          continue;
        }
        const ColumnPickGroup& group = picks.groups[span.first];
        CopyRunDown(out, dstStride, group.pixels + group.offset + top * group.stride, group.stride,
                    span.count * kColumnPickLanes, bottom - top);
      }
    }
  }
}

ColumnSkewedRowsFn ColumnSkewedRowsInUse() {
  return BlendVectorLevelInUse() >= BlendVectorLevel::kAvx2 ? Avx2ColumnSkewedRows() : nullptr;
}

}  // namespace sf
