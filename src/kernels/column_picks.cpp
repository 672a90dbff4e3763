#include "kernels/column_picks.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "kernels/blend_vector.h"
#include "kernels/run_copies.h"

namespace sf {

namespace {

constexpr uint32_t kAllLanes = (1u << kColumnPickLanes) - 1;
// The rows drawn span by span: a group's columns that read from rows of their own then meet the
// same few picture lines again a row or two later, while they are still in the cache.
constexpr int32_t kBlockRows = 16;

// Group g's runs at row y, and the first row below at which a column of it may change source.
void PlaceGroup(ColumnPicks& picks, int32_t g, int32_t y) {
  ColumnPickGroup& group = picks.groups[g];
  ColumnPickRun* runs = &picks.runs[static_cast<size_t>(g) * kColumnPickLanes];
  int64_t next = INT32_MAX;
  group.runs = 0;
  group.lanes = 0;
  const int32_t first = g * kColumnPickLanes;
  const int32_t lanes = std::min(kColumnPickLanes, picks.columns - first);
  for (int32_t j = 0; j < lanes; ++j) {
    const int32_t i = first + j;
    const ColumnSource* chosen = nullptr;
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
    if (chosen == nullptr) continue;
    const int64_t offset = int64_t{chosen->at[i]} - j;
    ColumnPickRun* run = runs;
    while (run < runs + group.runs &&
           (run->pixels != chosen->pixels || run->stride != chosen->stride ||
            run->offset != offset)) {
      ++run;
    }
    if (run == runs + group.runs) {
      *run = {chosen->pixels, offset, chosen->stride, 0};
      ++group.runs;
    }
    run->lanes |= 1u << j;
    group.lanes |= 1u << j;
  }
  group.next = static_cast<int32_t>(next);
}

bool WholeRun(const ColumnPickGroup& group) { return group.runs == 1 && group.lanes == kAllLanes; }

// The spans of the block of rows y .. end - 1, the groups due placed again: neighbouring groups
// that read a whole run side by side on every row of the block make one span, any other group
// that draws in the block is a span of its own drawn row by row.
void LaySpans(ColumnPicks& picks, int32_t y, int32_t end) {
  const int32_t groups = static_cast<int32_t>(picks.groups.size());
  picks.spans.clear();
  for (int32_t g = 0; g < groups; ++g) {
    if (y >= picks.groups[g].next) PlaceGroup(picks, g, y);
    const ColumnPickGroup& group = picks.groups[g];
    const bool steady = group.next >= end;
    if (group.lanes == 0 && steady) continue;
    if (!WholeRun(group) || !steady) {
      picks.spans.push_back({g, 0});
      continue;
    }
    const ColumnPickRun& run = picks.runs[static_cast<size_t>(g) * kColumnPickLanes];
    if (!picks.spans.empty()) {
      ColumnPickSpan& last = picks.spans.back();
      const ColumnPickRun& lastRun =
          picks.runs[static_cast<size_t>(last.first + last.count - 1) * kColumnPickLanes];
      if (last.count > 0 && last.first + last.count == g && lastRun.pixels == run.pixels &&
          lastRun.stride == run.stride && lastRun.offset + kColumnPickLanes == run.offset) {
        ++last.count;
        continue;
      }
    }
    picks.spans.push_back({g, 1});
  }
}

// Group g down rows y .. end - 1, placed again at each row where it changes.
void DrawGroupRows(ColumnPicks& picks, int32_t g, int32_t y, int32_t end, uint32_t* out,
                   int64_t dstStride, ColumnPickGroupFn pickGroup) {
  const ColumnPickGroup& group = picks.groups[g];
  const ColumnPickRun* runs = &picks.runs[static_cast<size_t>(g) * kColumnPickLanes];
  for (; y < end; ++y, out += dstStride) {
    if (y >= group.next) PlaceGroup(picks, g, y);
    if (WholeRun(group)) {
      std::memcpy(out, runs->pixels + runs->offset + y * runs->stride, kColumnPickLanes * 4);
    } else if (group.lanes != 0) {
      pickGroup(runs, group.runs, y, out);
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
  picks.groups.assign(groups, ColumnPickGroup{INT32_MIN, 0, 0});
  picks.runs.resize(static_cast<size_t>(groups) * kColumnPickLanes);
  picks.spans.reserve(groups);
}

void DrawColumnPicks(ColumnPicks& picks, int32_t y1, int32_t y2, uint32_t* dst, int64_t dstStride,
                     ColumnPickGroupFn pickGroup) {
  for (int32_t y = y1; y <= y2; y += kBlockRows) {
    const int32_t end = static_cast<int32_t>(std::min<int64_t>(int64_t{y2} + 1, int64_t{y} + kBlockRows));
    LaySpans(picks, y, end);
    uint32_t* const rows = dst + (y - y1) * dstStride;
    for (const ColumnPickSpan& span : picks.spans) {
      uint32_t* out = rows + span.first * kColumnPickLanes;
      if (span.count == 0) {
        DrawGroupRows(picks, span.first, y, end, out, dstStride, pickGroup);
        continue;
      }
      const ColumnPickRun& run = picks.runs[static_cast<size_t>(span.first) * kColumnPickLanes];
      CopyRunDown(out, dstStride, run.pixels + run.offset + y * run.stride, run.stride,
                  span.count * kColumnPickLanes, end - y);
    }
  }
}

void ScalarColumnPickGroup(const ColumnPickRun* runs, int32_t count, int32_t y, uint32_t* out) {
  for (int32_t r = 0; r < count; ++r) {
    const ColumnPickRun& run = runs[r];
    const int64_t row = run.offset + y * run.stride;
    for (uint32_t lanes = run.lanes; lanes != 0; lanes &= lanes - 1) {
      const int j = __builtin_ctz(lanes);
      out[j] = run.pixels[row + j];
    }
  }
}

ColumnPickGroupFn ColumnPickGroupInUse() {
  const ColumnPickGroupFn wide =
      BlendVectorLevelInUse() >= BlendVectorLevel::kAvx2 ? Avx2ColumnPickGroup() : nullptr;
  return wide != nullptr ? wide : &ScalarColumnPickGroup;
}

}  // namespace sf
