#include "kernels/column_picks.h"

#include <algorithm>
#include <climits>

#include "kernels/run_copies.h"

namespace sf {

namespace {

// The rows drawn span by span: a column that reads from rows of its own then walks down a few
// picture lines that its neighbours met a row or two before, while they are still in the cache.
constexpr int32_t kBlockRows = 16;

// The source that column i reads at row y (null for none), and the first row below at which
// that may change.
const ColumnSource* SourceAt(const ColumnPicks& picks, int32_t i, int32_t y, int64_t& next) {
  const ColumnSource* chosen = nullptr;
  next = INT32_MAX;
  for (int s = 0; s < picks.sourceCount; ++s) {
    const ColumnSource& source = picks.sources[s];
    if (source.pixels == nullptr) continue;
    if (y < source.top[i]) {
      next = std::min<int64_t>(next, source.top[i]);
    } else if (y <= source.bottom[i]) {
      next = std::min<int64_t>(next, int64_t{source.bottom[i]} + 1);
      if (chosen == nullptr) chosen = &source;
    }
  }
  return chosen;
}

// Group g at row y.
void PlaceGroup(ColumnPicks& picks, int32_t g, int32_t y) {
  ColumnPickGroup& group = picks.groups[g];
  const int32_t first = g * kColumnPickLanes;
  const int32_t lanes = std::min(kColumnPickLanes, picks.columns - first);
  int64_t next = INT32_MAX;
  const ColumnSource* whole = nullptr;
  group.whole = lanes == kColumnPickLanes;
  group.empty = true;
  for (int32_t j = 0; j < lanes; ++j) {
    int64_t columnNext;
    const ColumnSource* chosen = SourceAt(picks, first + j, y, columnNext);
    next = std::min(next, columnNext);
    group.empty = group.empty && chosen == nullptr;
    if (j == 0) whole = chosen;
    group.whole = group.whole && chosen != nullptr && chosen == whole &&
                  chosen->at[first + j] - j == whole->at[first];
  }
  group.next = static_cast<int32_t>(next);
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

// Group g's columns down rows y .. end - 1, each part that reads one source a copy down its rows.
void WalkGroup(const ColumnPicks& picks, int32_t g, int32_t y, int32_t end, uint32_t* out,
               int64_t dstStride) {
  const int32_t first = g * kColumnPickLanes;
  const int32_t lanes = std::min(kColumnPickLanes, picks.columns - first);
  const RunCopyDownFn copyDown = RunCopyDownOfClass(RunWidthClass(1));
  for (int32_t j = 0; j < lanes; ++j) {
    const int32_t i = first + j;
    for (int32_t row = y; row < end;) {
      int64_t next;
      const ColumnSource* source = SourceAt(picks, i, row, next);
      const int32_t stop = static_cast<int32_t>(std::min<int64_t>(next, end));
      if (source != nullptr) {
        copyDown(out + (row - y) * dstStride + j, dstStride,
                 source->pixels + int64_t{row} * source->stride + source->at[i], source->stride, 1,
                 stop - row);
      }
      row = stop;
    }
  }
}

}  // namespace

void StartColumnPicks(ColumnPicks& picks, const ColumnSource* sources, int count,
                      int32_t columns) {
  count = std::min(count, kMaxColumnSources);
  std::copy_n(sources, count, picks.sources);
  picks.sourceCount = count;
  picks.columns = columns;
  const int32_t groups = (columns + kColumnPickLanes - 1) / kColumnPickLanes;
  picks.groups.assign(groups, ColumnPickGroup{INT32_MIN, false, true, nullptr, 0, 0});
  picks.spans.reserve(groups);
}

void DrawColumnPicks(ColumnPicks& picks, int32_t y1, int32_t y2, uint32_t* dst,
                     int64_t dstStride) {
  for (int32_t y = y1; y <= y2; y += kBlockRows) {
    const int32_t end =
        static_cast<int32_t>(std::min<int64_t>(int64_t{y2} + 1, int64_t{y} + kBlockRows));
    LaySpans(picks, y, end);
    uint32_t* const rows = dst + (y - y1) * dstStride;
    for (const ColumnPickSpan& span : picks.spans) {
      uint32_t* out = rows + span.first * kColumnPickLanes;
      if (span.count == 0) {
        WalkGroup(picks, span.first, y, end, out, dstStride);
        continue;
      }
      const ColumnPickGroup& group = picks.groups[span.first];
      CopyRunDown(out, dstStride, group.pixels + group.offset + y * group.stride, group.stride,
                  span.count * kColumnPickLanes, end - y);
    }
  }
}

}  // namespace sf
