#include "objects/obj_sort.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "config/gameexe_config.h"

namespace sf {

ObjDispOrderList ObjDispOrder[2];
ObjChildDispOrderList ObjChildDispOrder;

namespace {

// What the comparison reads of an object or a child: its settings (a child takes its parent's)
// and its keys.
struct SortKeys {
  int32_t level, dispSort;
  int32_t order, layer, depth, qView;
  int32_t x, y;  // base position this frame
};

SortKeys KeysOf(const ObjectSettings& s, const ObjParamBlock& p, int32_t x, int32_t y) {
  return {s.level, s.dispSort, p.order, p.layer, p.depth, p.qView, x, y};
}

int QuarterW() {
  const int w = Gameexe.program.quarterViewSize[0];
  return w >= 0 && w <= 999 ? w : 120;
}
int QuarterH() {
  const int h = Gameexe.program.quarterViewSize[1];
  return h >= 0 && h <= 999 ? h : 40;
}

// The comparison of p (keys a) and q (keys b); the quarter-view size is read once per sort.
int CompareKeys(int p, int q, const SortKeys& a, const SortKeys& b, int qw, int qh) {
  if (a.level != b.level) return a.level > b.level ? 1 : 0;
  const int sp = a.dispSort;
  const int sq = b.dispSort;
  if (sp == 0) return sq != 0 || p > q ? 1 : 0;
  if (sq == 0) return 0;
  if (a.order != b.order) return a.order > b.order ? 1 : 0;
  if (a.layer != b.layer) return a.layer > b.layer ? 1 : 0;
  if (a.depth != b.depth) return a.depth > b.depth ? 1 : 0;
  if (sp == 1) return sq != 1 || p > q ? 1 : 0;
  if (sq == 1) return 0;
  const auto byY = [&] { return a.y != b.y ? (a.y > b.y ? 1 : 0) : (p > q ? 1 : 0); };
  if (a.qView == 0 && b.qView == 0) return byY();
  if (a.qView == 0) return IsQuarterViewBehind(a.y, qw, qh, b.y, b.x, a.x);
  if (b.qView == 0) return IsQuarterViewBehind(b.y, qw, qh, a.y, a.x, b.x) ? 0 : 1;
  if (a.qView != b.qView) return a.qView > b.qView ? 1 : 0;
  if (IsQuarterViewBehind(a.y, qw, qh, b.y, b.x, a.x)) return 1;
  if (!IsQuarterViewBehind(b.y, qw, qh, a.y, a.x, b.x)) return 1;
  return byY();
}

// A stable merge sort: the right head goes first only when the left head is drawn after it.
template <typename After>
void MergeSort(int32_t* list, int n, int32_t* scratch, const After& after) {
  if (n <= 1) return;
  const int left = (n + 1) / 2;
  MergeSort(list, left, scratch, after);
  MergeSort(list + left, n - left, scratch, after);
  int i = 0, j = left, k = 0;
  while (i < left && j < n) scratch[k++] = after(list[i], list[j]) ? list[j++] : list[i++];
  while (i < left) scratch[k++] = list[i++];
  while (j < n) scratch[k++] = list[j++];
  std::copy_n(scratch, n, list);
}

// Sorts the quarter-view list a and the flat list b, then merges them into out: before each
// quarter-view entry go the flat entries it is drawn after; the others keep their order. When
// no entry sorts by quarter view (linear), the comparison is a total order, under which the
// flat entries a quarter-view entry is drawn after are a prefix of the sorted flat list: the
// plain merge then gives the same order without comparing every pair.
template <typename After>
int SortAndMerge(int32_t* a, int na, int32_t* b, int nb, int32_t* scratch, int32_t* out,
                 bool linear, const After& after) {
  MergeSort(a, na, scratch, after);
  MergeSort(b, nb, scratch, after);
  int k = 0;
  if (linear) {
    int j = 0;
    for (int i = 0; i < na; ++i) {
      while (j < nb && after(a[i], b[j])) out[k++] = b[j++];
      out[k++] = a[i];
    }
    std::copy(b + j, b + nb, out + k);
    return k + nb - j;
  }
  for (int i = 0; i < na; ++i) {
    int kept = 0;
    for (int j = 0; j < nb; ++j) {
      if (after(a[i], b[j])) {
        out[k++] = b[j];
      } else {
        b[kept++] = b[j];
      }
    }
    nb = kept;
    out[k++] = a[i];
  }
  std::copy_n(b, nb, out + k);
  return k + nb;
}

// What the last sort of a side's order took and gave. A frame whose objects keep their keys,
// as most do, takes the order it left instead of sorting again.
struct LastDispOrderSort {
  bool valid;
  bool linear;
  int32_t qw, qh;
  int32_t na, nb;
  int32_t quarter[kObjMaxCount];  // as collected, before sorting
  int32_t flat[kObjMaxCount];
  SortKeys keys[kObjMaxCount];  // of the objects in the two lists
  int32_t order[kObjMaxCount];  // the first na + nb give the order
};
LastDispOrderSort LastDispOrder[2];

// Without a quarter-view sort (linear) the comparison never reads the positions, so objects that
// only move keep their order.
bool SameKeys(const SortKeys& a, const SortKeys& b, bool linear) {
  return a.level == b.level && a.dispSort == b.dispSort && a.order == b.order &&
         a.layer == b.layer && a.depth == b.depth && a.qView == b.qView &&
         (linear || (a.x == b.x && a.y == b.y));
}

bool SameSortInput(const LastDispOrderSort& last, const int32_t* quarter, int na,
                   const int32_t* flat, int nb, const SortKeys* keys, bool linear, int qw, int qh) {
  if (!last.valid || last.linear != linear || last.qw != qw || last.qh != qh || last.na != na ||
      last.nb != nb || !std::equal(quarter, quarter + na, last.quarter) ||
      !std::equal(flat, flat + nb, last.flat)) {
    return false;
  }
  const auto same = [&](int32_t i) { return SameKeys(keys[i], last.keys[i], linear); };
  return std::all_of(quarter, quarter + na, same) && std::all_of(flat, flat + nb, same);
}

void KeepSortInput(LastDispOrderSort* last, const int32_t* quarter, int na, const int32_t* flat,
                   int nb, const SortKeys* keys, bool linear, int qw, int qh) {
  last->valid = true;
  last->linear = linear;
  last->qw = qw;
  last->qh = qh;
  last->na = na;
  last->nb = nb;
  std::copy_n(quarter, na, last->quarter);
  std::copy_n(flat, nb, last->flat);
  for (int k = 0; k < na; ++k) last->keys[quarter[k]] = keys[quarter[k]];
  for (int k = 0; k < nb; ++k) last->keys[flat[k]] = keys[flat[k]];
}

// Working lists of the children; they grow with the largest table and are kept.
std::vector<int32_t> ChildLists;

}  // namespace

int IsQuarterViewBehind(int ay, int qw, int qh, int by, int bx, int ax) {
  if (ay >= by) return 1;
  const int64_t across = int64_t{qh} * std::llabs(int64_t{ax} - bx);
  const int64_t down = int64_t{qw} * std::llabs(int64_t{ay} - by);
  return across >= down ? 1 : 0;
}

int CompareObjDispSort(int side, int p, int q) {
  const ObjectRecord* rp = GetObjRecord(p, side);
  const ObjectRecord* rq = GetObjRecord(q, side);
  if (!rp || !rq) return 0;
  const ObjectWork& wp = *ReadObjWork(p, side);
  const ObjectWork& wq = *ReadObjWork(q, side);
  return CompareKeys(p, q, KeysOf(Gameexe.tables.objectSettings[p], rp->params, wp.baseX, wp.baseY),
                     KeysOf(Gameexe.tables.objectSettings[q], rq->params, wq.baseX, wq.baseY),
                     QuarterW(), QuarterH());
}

int CompareObjChildDispSort(const ObjChildTable& table, const ObjectSettings& parent, int p,
                            int q) {
  const ObjChildRecord* children = ObjChildren(table);
  if (!children || p < 0 || q < 0 || p >= table.count || q >= table.count) return 0;
  const ObjChildRecord& cp = children[p];
  const ObjChildRecord& cq = children[q];
  return CompareKeys(p, q, KeysOf(parent, cp.record.params, cp.baseX, cp.baseY),
                     KeysOf(parent, cq.record.params, cq.baseX, cq.baseY), QuarterW(), QuarterH());
}

void BuildObjDispOrder(int side) { BuildObjDispOrderOf(side, ObjCount()); }

void BuildObjDispOrderOf(int side, int end) {
  if (side != 0 && side != 1) return;
  ObjDispOrderList& out = ObjDispOrder[side];
  out.usedCount = out.shownCount = 0;
  // The keys are taken once per object, so that each comparison reads one small record.
  static SortKeys keys[kObjMaxCount];
  static int32_t quarter[kObjMaxCount];
  static int32_t flat[kObjMaxCount];
  static int32_t scratch[kObjMaxCount];
  int na = 0, nb = 0;
  bool linear = true;
  // Every record is read each frame, so the walk indexes them directly rather than through the
  // checked accessor.
  const int count = std::clamp(end, 0, ObjCount());
  for (int i = 0; i < count; ++i) {
    const ObjectRecord& r = ObjRecords[i][side];
    if (r.type == kObjNone) continue;
    ++out.usedCount;
    const ObjectWork& w = *ReadObjWork(i, side);
    if (!w.disp.show || w.disp.alpha == 0) continue;
    ++out.shownCount;
    keys[i] = KeysOf(Gameexe.tables.objectSettings[i], r.params, w.baseX, w.baseY);
    if (keys[i].dispSort != 0 && keys[i].dispSort != 1) linear = false;
    if (r.params.qView != 0) {
      quarter[na++] = i;
    } else {
      flat[nb++] = i;
    }
  }
  const int qw = QuarterW();
  const int qh = QuarterH();
  LastDispOrderSort& last = LastDispOrder[side];
  if (!SameSortInput(last, quarter, na, flat, nb, keys, linear, qw, qh)) {
    KeepSortInput(&last, quarter, na, flat, nb, keys, linear, qw, qh);
    SortAndMerge(quarter, na, flat, nb, scratch, last.order, linear, [qw, qh](int p, int q) {
      return CompareKeys(p, q, keys[p], keys[q], qw, qh) != 0;
    });
  }
  std::copy_n(last.order, na + nb, out.order);
}

void BuildObjChildDispOrder(const ObjChildTable& table, const ObjectSettings& parent) {
  ObjChildDispOrder = {nullptr, 0};
  const ObjChildRecord* children = ObjChildren(table);
  if (!children) return;
  const size_t n = static_cast<size_t>(table.count);
  if (ChildLists.size() < 4 * n) ChildLists.resize(4 * n);
  int32_t* quarter = ChildLists.data();
  int32_t* flat = quarter + n;
  int32_t* scratch = flat + n;
  int32_t* out = scratch + n;
  int na = 0, nb = 0;
  const bool linear = parent.dispSort == 0 || parent.dispSort == 1;
  for (int i = 0; i < table.count; ++i) {
    const ObjChildRecord& c = children[i];
    if (c.record.type == kObjNone || !c.disp.show || c.disp.alpha == 0) continue;
    if (c.record.params.qView != 0) {
      quarter[na++] = i;
    } else {
      flat[nb++] = i;
    }
  }
  const int count = SortAndMerge(quarter, na, flat, nb, scratch, out, linear, [&](int p, int q) {
    return CompareObjChildDispSort(table, parent, p, q) != 0;
  });
  ObjChildDispOrder = {out, count};
}

}  // namespace sf
