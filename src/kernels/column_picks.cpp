#include "kernels/column_picks.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <iterator>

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

// The rows drawn across the groups at a time once a block goes so: the spans and the groups are
// laid out again at each, and strips that take turns rarely stop doing so.
constexpr int32_t kAcrossRows = 8 * kBlockRows;

// What the columns first .. first + lanes - 1 read at row y: each pixel from the first source whose
// rows hold its row, until the next row where a source's rows start or end. All the columns of a
// group are worked out together, with no branch on their rows: the columns of a strip share them,
// and a branch per column and source mispredicts at each strip's edge.
[[gnu::always_inline]] inline void PlaceColumns(ColumnPicks& picks, int32_t first, int32_t lanes,
                                                int32_t y) {
  int32_t chosen[kColumnPickLanes];
  int64_t next[kColumnPickLanes];
  for (int32_t j = 0; j < lanes; ++j) chosen[j] = -1, next[j] = INT32_MAX;
  for (int s = 0; s < picks.sourceCount; ++s) {
    const ColumnSource& source = picks.sources[s];
    if (source.pixels == nullptr) continue;
    const int32_t* const top = source.top + first;
    const int32_t* const bottom = source.bottom + first;
    for (int32_t j = 0; j < lanes; ++j) {
      // A column that a source never holds does not change there.
      const bool held = top[j] <= bottom[j];
      const bool ahead = held && y < top[j];
      const bool inside = held && !ahead && y <= bottom[j];
      const int64_t change = ahead ? top[j] : inside ? int64_t{bottom[j]} + 1 : INT32_MAX;
      next[j] = std::min(next[j], change);
      chosen[j] = chosen[j] < 0 && inside ? s : chosen[j];
    }
  }
  for (int32_t j = 0; j < lanes; ++j) {
    picks.columnsAt[first + j] = {chosen[j] < 0 ? nullptr : &picks.sources[chosen[j]],
                                  static_cast<int32_t>(next[j])};
  }
}

uintptr_t AddressOf(const uint32_t* pixels, int64_t offset) {
  return reinterpret_cast<uintptr_t>(pixels) + static_cast<uintptr_t>(offset) * sizeof(uint32_t);
}

// The piece of groups first .. first + count - 1, whole and side by side.
ColumnPickPiece SpanPiece(const ColumnPicks& picks, int32_t first, int32_t count) {
  const ColumnPickGroup& group = picks.groups[first];
  ColumnPickPiece piece{first * kColumnPickLanes,
                        count * kColumnPickLanes,
                        group.stride * int64_t{sizeof(uint32_t)},
                        {}};
  piece.from[0] = AddressOf(group.pixels, group.offset);
  return piece;
}

// The piece of group g as placed at row y, until its next change or the last row: eight columns
// that each read a picture at a row of their own take eight loads a row where the pictures' rows
// are one stride apart and the loads, from each column's element j places back, stay in its
// picture.
ColumnPickPiece GroupPiece(const ColumnPicks& picks, int32_t g, int32_t y) {
  const ColumnPickGroup& group = picks.groups[g];
  if (group.whole) return SpanPiece(picks, g, 1);
  const int32_t first = g * kColumnPickLanes;
  ColumnPickPiece piece{first, -1, 0, {}};
  if (group.empty || picks.columns - first < kColumnPickLanes) return piece;
  const ColumnSource* source = picks.columnsAt[first].source;
  const int64_t last = std::min<int64_t>(group.next, int64_t{picks.lastRow} + 1) - 1;
  for (int32_t j = 0; j < kColumnPickLanes; ++j) {
    const ColumnSource* s = picks.columnsAt[first + j].source;
    if (s == nullptr || source == nullptr || s->stride != source->stride) return piece;
    const int64_t at = int64_t{s->at[first + j]} - j;
    if (at + y * int64_t{s->stride} < 0 || at + last * s->stride + kColumnPickLanes > s->size) {
      return piece;
    }
    piece.from[j] = AddressOf(s->pixels, at);
  }
  piece.width = 0;
  piece.stride = source->stride * int64_t{sizeof(uint32_t)};
  return piece;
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
  // The full groups with their lanes known.
  if (lanes == kColumnPickLanes) {
    PlaceColumns(picks, first, kColumnPickLanes, y);
  } else {
    PlaceColumns(picks, first, lanes, y);
  }
  for (int32_t j = 0; j < lanes; ++j) {
    const ColumnPickColumn& column = picks.columnsAt[first + j];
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
  group.placed = y;
  group.pieced = false;
}

// Group g's piece as placed.
const ColumnPickPiece& PieceOf(ColumnPicks& picks, int32_t g) {
  ColumnPickGroup& group = picks.groups[g];
  if (!group.pieced) {
    picks.groupPieces[g] = GroupPiece(picks, g, group.placed);
    group.pieced = true;
  }
  return picks.groupPieces[g];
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

// Rows row .. row + rows - 1 of group g, over which its placement holds, a copy down the rows for
// each of its columns: groups whose columns cannot be read eight at a time.
void DrawGroupColumns(const ColumnPicks& picks, int32_t g, int32_t row, int32_t rows, uint32_t* out,
                      int64_t dstStride) {
  const int32_t first = g * kColumnPickLanes;
  const int32_t lanes = std::min(kColumnPickLanes, picks.columns - first);
  for (int32_t j = 0; j < lanes; ++j) {
    const ColumnSource* s = picks.columnsAt[first + j].source;
    if (s == nullptr) continue;
    CopyRunDown(out + j, dstStride, s->pixels + int64_t{row} * s->stride + s->at[first + j],
                s->stride, 1, rows);
  }
}

// Plain pieces a row at a time.
void PlainPieceRows(const ColumnPickPiece* pieces, int32_t count, int32_t y1, int32_t y2,
                    uint32_t* out, int64_t dstStride) {
  ForEachPieceRow(pieces, count, y1, y2, out, dstStride,
                  [](const ColumnPickPiece& piece, uintptr_t row, uint32_t* to) {
                    if (piece.width > 0) {
                      std::memcpy(to, reinterpret_cast<const uint32_t*>(piece.from[0] + row),
                                  piece.width * sizeof(uint32_t));
                      return;
                    }
                    for (int32_t j = 0; j < kColumnPickLanes; ++j) {
                      to[j] = reinterpret_cast<const uint32_t*>(piece.from[j] + row)[j];
                    }
                  });
}

// Rows row .. row + rows - 1 of group g, over which its placement holds, row row's first column
// at out: a whole run is a copy down the rows, the others their piece down the rows or, without
// one, a copy down each column.
void DrawGroupPart(ColumnPicks& picks, int32_t g, int32_t row, int32_t rows, uint32_t* out,
                   int64_t dstStride, ColumnPieceRowsFn pieceRows) {
  const ColumnPickGroup& group = picks.groups[g];
  if (group.whole) {
    CopyRunDown(out, dstStride, group.pixels + group.offset + row * group.stride, group.stride,
                kColumnPickLanes, rows);
    return;
  }
  const ColumnPickPiece& piece = PieceOf(picks, g);
  if (piece.width < 0) return DrawGroupColumns(picks, g, row, rows, out, dstStride);
  pieceRows(&piece, 1, row, row + rows, out - piece.at, dstStride);
}

// Group g down rows y .. end - 1, placed again at each row where it changes.
void WalkGroup(ColumnPicks& picks, int32_t g, int32_t y, int32_t end, uint32_t* out,
               int64_t dstStride, ColumnPieceRowsFn pieceRows) {
  const ColumnPickGroup& group = picks.groups[g];
  for (int32_t row = y; row < end;) {
    if (row >= group.next) PlaceGroup(picks, g, row);
    const int32_t stop = std::min(group.next, end);
    DrawGroupPart(picks, g, row, stop - row, out, dstStride, pieceRows);
    out += (stop - row) * dstStride;
    row = stop;
  }
}

// Whether a piece's eight columns read picture lines further apart than a block's rows: down the
// block, a column walk meets none of the lines its neighbours brought in.
bool Scattered(const ColumnPickPiece& piece) {
  if (piece.width != 0) return false;
  const auto [low, high] = std::minmax_element(std::begin(piece.from), std::end(piece.from));
  return *high - *low > static_cast<uintptr_t>(kBlockRows * piece.stride);
}

}  // namespace

namespace {

bool SameHeader(const ColumnSource& a, const ColumnSource& b) {
  return a.pixels == b.pixels && a.size == b.size && a.stride == b.stride;
}

// The groups whose columns a table now gives otherwise than it did, as was, the frame before, and
// the table kept for the next frame.
void MarkChanged(ColumnPicks& picks, const int32_t* now, int32_t* was, bool comparable) {
  const int32_t columns = picks.columns;
  if (comparable && std::memcmp(now, was, columns * sizeof(int32_t)) == 0) return;
  const auto groups = static_cast<int32_t>(picks.same.size());
  for (int32_t g = 0; comparable && g < groups; ++g) {
    const int32_t first = g * kColumnPickLanes;
    const int32_t lanes = std::min(kColumnPickLanes, columns - first);
    int32_t differ = 0;
    for (int32_t j = 0; j < lanes; ++j) differ |= now[first + j] ^ was[first + j];
    if (differ != 0) picks.same[g] = false;
  }
  std::copy_n(now, columns, was);
}

// The groups as placed at the first row of a frame, taken again for those whose columns read as
// they did the frame before from the same row.
void TakeStartGroups(ColumnPicks& picks, int32_t y1) {
  if (y1 != picks.startRow) std::fill(picks.same.begin(), picks.same.end(), false);
  picks.startRow = y1;
  const auto groups = static_cast<int32_t>(picks.groups.size());
  for (int32_t g = 0; g < groups; ++g) {
    if (!picks.same[g]) continue;
    const int32_t first = g * kColumnPickLanes;
    picks.groups[g] = picks.startGroups[g];
    std::copy_n(picks.startColumns.data() + first,
                std::min(kColumnPickLanes, picks.columns - first), picks.columnsAt.data() + first);
  }
}

// The groups placed afresh at the first row, kept for the next frame.
void KeepStartGroups(ColumnPicks& picks) {
  const auto groups = static_cast<int32_t>(picks.groups.size());
  picks.startGroups.resize(groups);
  picks.startColumns.resize(picks.columns);
  for (int32_t g = 0; g < groups; ++g) {
    if (picks.same[g]) continue;
    const int32_t first = g * kColumnPickLanes;
    picks.startGroups[g] = picks.groups[g];
    std::copy_n(picks.columnsAt.data() + first, std::min(kColumnPickLanes, picks.columns - first),
                picks.startColumns.data() + first);
  }
}

}  // namespace

void StartColumnPicks(ColumnPicks& picks, const ColumnSource* sources, int count, int32_t columns) {
  count = std::min(count, kMaxColumnSources);
  const int32_t groups = (columns + kColumnPickLanes - 1) / kColumnPickLanes;
  const bool comparable = count == picks.sourceCount && columns == picks.columns &&
                          std::equal(sources, sources + count, picks.sources, SameHeader) &&
                          picks.startGroups.size() == static_cast<size_t>(groups);
  picks.same.assign(groups, comparable);
  std::copy_n(sources, count, picks.sources);
  picks.sourceCount = count;
  picks.columns = columns;
  picks.tables.resize(size_t{3} * kMaxColumnSources * columns);
  for (int s = 0; s < count; ++s) {
    if (sources[s].pixels == nullptr) continue;
    for (int t = 0; t < 3; ++t) {
      const int32_t* const now = t == 0   ? sources[s].top
                                 : t == 1 ? sources[s].bottom
                                          : sources[s].at;
      MarkChanged(picks, now, picks.tables.data() + (s * 3 + t) * int64_t{columns}, comparable);
    }
  }
  picks.groups.assign(groups,
                      ColumnPickGroup{INT32_MIN, INT32_MIN, false, true, false, nullptr, 0, 0});
  picks.spans.reserve(groups);
  picks.pieces.reserve(groups);
  picks.groupPieces.resize(groups);
  picks.changing.reserve(groups);
  picks.runs.reserve(groups);
  picks.columnsAt.resize(columns);
}

namespace {

// Rows y .. end - 1 of the block's pieces a row at a time, the pieces of each row side by side:
// the pictures' rows stream in whole, where columns walked down rows one stride apart crowd a few
// cache sets and meet none of the lines their neighbours brought in. The rows stop where a group
// changes, to place it again.
void DrawPiecesAcross(ColumnPicks& picks, int32_t y, int32_t end, uint32_t* rows, int64_t dstStride,
                      ColumnPieceRowsFn pieceRows) {
  picks.pieces.clear();
  picks.changing.clear();
  for (const ColumnPickSpan& span : picks.spans) {
    if (span.count > 0) {
      picks.pieces.push_back(SpanPiece(picks, span.first, span.count));
      continue;
    }
    if (picks.groups[span.first].next < end) {
      picks.changing.push_back(static_cast<int32_t>(picks.pieces.size()));
    }
    picks.pieces.push_back(PieceOf(picks, span.first));
  }
  const int32_t count = static_cast<int32_t>(picks.pieces.size());
  for (int32_t i = 0; i < count; ++i) {
    const int32_t g = picks.spans[i].first;
    if (picks.pieces[i].width < 0 && picks.groups[g].next >= end) {
      DrawGroupColumns(picks, g, y, end - y, rows + g * kColumnPickLanes, dstStride);
    }
  }
  for (int32_t top = y; top < end;) {
    int32_t bottom = end;
    for (const int32_t i : picks.changing) {
      bottom = std::min(bottom, picks.groups[picks.spans[i].first].next);
    }
    pieceRows(picks.pieces.data(), count, top, bottom, rows, dstStride);
    for (const int32_t i : picks.changing) {
      const int32_t g = picks.spans[i].first;
      if (picks.pieces[i].width < 0) {
        DrawGroupColumns(picks, g, top, bottom - top, rows + g * kColumnPickLanes, dstStride);
      }
      if (bottom < end && picks.groups[g].next <= bottom) {
        PlaceGroup(picks, g, bottom);
        picks.pieces[i] = PieceOf(picks, g);
      }
    }
    rows += (bottom - top) * dstStride;
    top = bottom;
  }
}

// Group g's run across a block, where it reads one picture side by side with rows stride bytes
// apart.
bool RunOf(const ColumnPicks& picks, int32_t g, int64_t stride, ColumnGroupRun& run) {
  const ColumnPickGroup& group = picks.groups[g];
  if (!group.whole || group.stride * int64_t{sizeof(uint32_t)} != stride) return false;
  run = {AddressOf(group.pixels, group.offset), int64_t{g} * kColumnPickLanes};
  return true;
}

// The runs left once those marked with a negative column are dropped, and the places of those
// that change before row end.
void DropRuns(ColumnPicks& picks, int32_t end) {
  picks.changing.clear();
  size_t kept = 0;
  for (const ColumnGroupRun& run : picks.runs) {
    if (run.at < 0) continue;
    if (picks.groups[run.at / kColumnPickLanes].next < end) {
      picks.changing.push_back(static_cast<int32_t>(kept));
    }
    picks.runs[kept++] = run;
  }
  picks.runs.resize(kept);
}

// Rows y .. end - 1 a row at a time across the groups that each read one picture side by side,
// a copy of eight pixels per group: where strips of two pictures take turns a group or two at a
// time, spans copied down the block are short and many, and the pictures' rows come in whole only
// across. The other groups are walked down the block, as is a group from the row where it changes
// to read otherwise.
void DrawGroupsAcross(ColumnPicks& picks, int32_t y, int32_t end, uint32_t* rows, int64_t dstStride,
                      ColumnGroupRowsFn groupRows, ColumnPieceRowsFn pieceRows) {
  const int32_t groups = static_cast<int32_t>(picks.groups.size());
  int64_t stride = 0;
  for (const ColumnPickGroup& group : picks.groups) {
    if (group.whole) {
      stride = group.stride * int64_t{sizeof(uint32_t)};
      break;
    }
  }
  picks.runs.clear();
  for (int32_t g = 0; g < groups; ++g) {
    const ColumnPickGroup& group = picks.groups[g];
    ColumnGroupRun run;
    if (RunOf(picks, g, stride, run)) {
      picks.runs.push_back(run);
    } else if (!group.empty || group.next < end) {
      WalkGroup(picks, g, y, end, rows + g * kColumnPickLanes, dstStride, pieceRows);
    }
  }
  DropRuns(picks, end);
  for (int32_t top = y; top < end;) {
    int32_t bottom = end;
    for (const int32_t i : picks.changing) {
      bottom = std::min(bottom, picks.groups[picks.runs[i].at / kColumnPickLanes].next);
    }
    groupRows(picks.runs.data(), static_cast<int32_t>(picks.runs.size()), stride, top, bottom, rows,
              dstStride);
    rows += (bottom - top) * dstStride;
    top = bottom;
    if (top == end) break;
    bool dropped = false;
    for (const int32_t i : picks.changing) {
      ColumnGroupRun& run = picks.runs[i];
      const auto g = static_cast<int32_t>(run.at / kColumnPickLanes);
      if (picks.groups[g].next > top) continue;
      PlaceGroup(picks, g, top);
      if (RunOf(picks, g, stride, run)) continue;
      WalkGroup(picks, g, top, end, rows + run.at, dstStride, pieceRows);
      run.at = -1;
      dropped = true;
    }
    if (dropped) DropRuns(picks, end);
  }
}

// Plain groups a row at a time.
void PlainGroupRows(const ColumnGroupRun* runs, int32_t count, int64_t stride, int32_t y1,
                    int32_t y2, uint32_t* out, int64_t dstStride) {
  ForEachGroupRow(runs, count, stride, y1, y2, out, dstStride, [](uintptr_t from, uint32_t* to) {
    std::memcpy(to, reinterpret_cast<const uint32_t*>(from), kColumnPickLanes * sizeof(uint32_t));
  });
}

ColumnGroupRowsFn ColumnGroupRowsInUse() {
  const ColumnGroupRowsFn avx2 =
      BlendVectorLevelInUse() >= BlendVectorLevel::kAvx2 ? Avx2ColumnGroupRows() : nullptr;
  return avx2 != nullptr ? avx2 : &PlainGroupRows;
}

}  // namespace

void DrawColumnPicks(ColumnPicks& picks, int32_t y1, int32_t y2, uint32_t* dst, int64_t dstStride) {
  const ColumnPieceRowsFn pieceRows = ColumnPieceRowsInUse();
  const ColumnGroupRowsFn groupRows = ColumnGroupRowsInUse();
  picks.lastRow = y2;
  for (int32_t y = y1, end = y1; y <= y2; y = end) {
    end = static_cast<int32_t>(std::min<int64_t>(int64_t{y2} + 1, int64_t{y} + kBlockRows));
    uint32_t* const rows = dst + (y - y1) * dstStride;
    if (y == y1) TakeStartGroups(picks, y1);
    LaySpans(picks, y, end);
    if (y == y1) KeepStartGroups(picks);
    int64_t walked = 0, scattered = 0, apart = 0;
    for (const ColumnPickSpan& span : picks.spans) {
      if (span.count > 0) continue;
      ++walked;
      if (picks.groups[span.first].whole) continue;
      ++apart;
      scattered += Scattered(PieceOf(picks, span.first));
    }
    const auto spans = static_cast<int64_t>(picks.spans.size());
    if (2 * scattered > spans) {
      DrawPiecesAcross(picks, y, end, rows, dstStride, pieceRows);
      continue;
    }
    // Groups that read one picture side by side and change within the block go across it as
    // well, placed again at their row.
    if (4 * apart <= spans && 3 * spans > static_cast<int64_t>(picks.groups.size())) {
      end = static_cast<int32_t>(std::min<int64_t>(int64_t{y2} + 1, int64_t{y} + kAcrossRows));
      DrawGroupsAcross(picks, y, end, rows, dstStride, groupRows, pieceRows);
      continue;
    }
    // Spans between groups walked down the block stay in the block's one pass, beside the groups
    // whose picture lines they share.
    const int32_t slice = 2 * walked > spans ? end - y : kSliceRows;
    for (int32_t top = y; top < end; top += slice) {
      const int32_t bottom = std::min(end, top + slice);
      uint32_t* const sliceRows = dst + (top - y1) * dstStride;
      for (const ColumnPickSpan& span : picks.spans) {
        uint32_t* const out = sliceRows + span.first * kColumnPickLanes;
        if (span.count == 0) {
          if (top == y) WalkGroup(picks, span.first, y, end, out, dstStride, pieceRows);
          continue;
        }
        const ColumnPickGroup& group = picks.groups[span.first];
        CopyRunDown(out, dstStride, group.pixels + group.offset + top * group.stride, group.stride,
                    span.count * kColumnPickLanes, bottom - top);
      }
    }
  }
}

ColumnPieceRowsFn ColumnPieceRowsInUse() {
  const ColumnPieceRowsFn avx2 =
      BlendVectorLevelInUse() >= BlendVectorLevel::kAvx2 ? Avx2ColumnPieceRows() : nullptr;
  return avx2 != nullptr ? avx2 : &PlainPieceRows;
}

}  // namespace sf
