#include "scene_effects/wipes/wipe_intervals.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "base/maths.h"
#include "base/memory.h"
#include "graphics/draw_surface.h"
#include "graphics/full_blit.h"
#include "kernels/column_picks.h"
#include "render/render_hooks.h"
#include "scene_effects/wipes/wipe.h"
#include "scene_effects/wipes/wipe_parts.h"

namespace sf {
namespace {

constexpr int kMaxStripWidth = 64;

int ToInt(std::int64_t v) {
  return static_cast<int>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

int LastDigit() { return WipeParams.type % 10; }
bool Halves() { return LastDigit() >= 2; }
bool RowStrips() { return WipeE(1) > 1; }

// The directions of a sweep along its axis: toward higher or lower coordinates.
enum class Sweep { kForward, kBackward };
Sweep Opposite(Sweep s) { return s == Sweep::kForward ? Sweep::kBackward : Sweep::kForward; }

void FillRandomDelays(int* q, int count, int spread) {
  const auto draw = [] { return GetRandom(2); };
  std::int64_t s = spread > 0 ? draw() % static_cast<std::uint32_t>(spread) : 0;
  const int half = spread / 2;
  for (int i = 0; i < count; ++i) {
    s += spread / 6;
    if (half > 0) s += draw() % static_cast<std::uint32_t>(half);
    if (s >= spread) s -= spread;
    q[i] = ToInt(s);
  }
}

void FillRamp(int* q, int count, int spread, bool reversed) {
  const std::int64_t step = std::int64_t{spread} * 256 / count;
  for (int i = 0; i < count; ++i) {
    q[reversed ? count - 1 - i : i] = ToInt((i * step) >> 8);
  }
}

// One region swept in one direction: the strips across it, each front at its sweep position.
struct Region {
  WipeRect rect;
  Sweep sweep;
  bool alternating;
};

// The part of strip [a1, a2] (across) of the region behind and ahead of the front at f pixels
// from its start edge, and the shifts of a picture sliding in behind it and pushed ahead of it.
struct StripParts {
  WipeRect behind, ahead;
  int inX, inY, pushX, pushY;
};

StripParts SplitStrip(const WipeRect& r, bool rows, Sweep sweep, int a1, int a2, int f) {
  const int low = rows ? r.x1 : r.y1, high = rows ? r.x2 : r.y2;
  const int length = high - low + 1;
  f = std::clamp(f, 0, length);
  int behind1 = low, behind2 = low + f - 1, ahead1 = low + f, ahead2 = high;
  int in = f - length, push = f;
  if (sweep == Sweep::kBackward) {
    behind1 = high - f + 1;
    behind2 = high;
    ahead1 = low;
    ahead2 = high - f;
    in = length - f;
    push = -f;
  }
  StripParts parts{};
  if (rows) {
    parts.behind = {behind1, a1, behind2, a2};
    parts.ahead = {ahead1, a1, ahead2, a2};
    parts.inX = in;
    parts.pushX = push;
  } else {
    parts.behind = {a1, behind1, a2, behind2};
    parts.ahead = {a1, ahead1, a2, ahead2};
    parts.inY = in;
    parts.pushY = push;
  }
  return parts;
}

// Column strips each slide at their own shift, so a blit per strip would walk the frame a few
// pixels wide, a row at a time, over the picture beneath that another blit drew first. Their
// parts are laid out per column instead, with the picture beneath, and the frame is drawn a row at
// a time, each pixel once from the part that holds its row. The tables keep their storage from
// frame to frame.
struct ColumnPart {
  const std::uint32_t* pixels = nullptr;
  std::int64_t size = 0;
  int stride = 0;
  std::vector<std::int32_t> top, bottom, at;

  // A part left out of a frame keeps its tables: with null pixels, no column reads them.
  void Clear() { pixels = nullptr; }
  // The first strip of a frame in the part: no column holds a row until one is set.
  void Open(const std::uint32_t* picture, int columns) {
    pixels = picture;
    top.assign(columns, 1);
    bottom.assign(columns, 0);
    at.resize(columns);
  }
  ColumnSource Source() const {
    return {pixels, size, stride, top.data(), bottom.data(), at.data()};
  }
};

// The columns of the clip: each region's part behind its fronts and, where the picture is pushed,
// the part ahead of them, then the picture beneath.
struct ColumnPlan {
  WipeRect area{0, 0, -1, -1};
  ColumnPart parts[kMaxColumnSources];
  ColumnPicks picks;
};
ColumnPlan Columns;
constexpr int kBeneathPart = kMaxColumnSources - 1;

// The columns of the picture shifted by (dx, dy), shown only inside show and the clip, as its
// blit would draw them.
void SetColumns(ColumnPart& part, const WipeRect& visible, const WipePicture& picture, int dx,
                int dy, WipeRect show) {
  BlitArea area;
  const ImageBankRecord& bank = picture.bank;
  if (!WipeCut(show, visible) || bank.Pixels() == nullptr ||
      !WipePlaceShifted(picture, dx, dy, show, area)) {
    return;
  }
  if (part.pixels == nullptr) part.Open(bank.Pixels(), Columns.area.x2 - Columns.area.x1 + 1);
  part.size = std::int64_t{bank.width} * bank.height;
  part.stride = bank.width;
  const std::int32_t at = (area.srcY - area.dstY) * bank.width + area.srcX - area.dstX;
  for (int x = area.dstX; x < area.dstX + area.cols; ++x) {
    const int i = x - Columns.area.x1;
    part.top[i] = area.dstY;
    part.bottom[i] = area.dstY + area.rows - 1;
    part.at[i] = at + x;
  }
}

// The region's strips: blits, or their columns into behind and ahead.
void DrawRegion(const Region& region, const WipeRect& clip, ColumnPart* behind, ColumnPart* ahead) {
  WipeRect visible = region.rect;
  if (!WipeCut(visible, clip)) return;
  const int tens = WipeParams.type / 10 * 10;
  const bool rows = RowStrips();
  const int width = WipeWork.bandSize;
  const int low = rows ? visible.y1 : visible.x1, high = rows ? visible.y2 : visible.x2;
  const auto [from, first, last] =
      WipeBandsCrossing(rows, visible, width, WipeWork.stripDelayCount);
  const int* q = WipeWork.stripDelays.As<const int>();
  const int position = WipeAnim[kWipeAnimStripFront].anim.current;
  const WipePicture old = WipeOldPicture(), next = WipeNewPicture();
  const auto draw = [&](const WipePicture& picture, int dx, int dy, const WipeRect& show,
                        bool isBehind) {
    if (behind == nullptr) {
      WipeDrawShifted(picture, dx, dy, show, visible);
    } else {
      SetColumns(isBehind ? *behind : *ahead, visible, picture, dx, dy, show);
    }
  };
  for (int i = first; i <= last; ++i) {
    const Sweep sweep = region.alternating && i % 2 != 0 ? Opposite(region.sweep) : region.sweep;
    const int a1 = std::max(from + i * width, low),
              a2 = std::min(from + i * width + width - 1, high);
    const StripParts parts =
        SplitStrip(region.rect, rows, sweep, a1, a2, ToInt(std::int64_t{position} - q[i]));
    switch (tens) {
      case 200:
        draw(next, 0, 0, parts.behind, true);
        break;
      case 220:
        draw(next, parts.inX, parts.inY, parts.behind, true);
        break;
      case 230:
        draw(old, parts.inX, parts.inY, parts.behind, true);
        break;
      default:  // 240
        draw(next, parts.inX, parts.inY, parts.behind, true);
        draw(old, parts.pushX, parts.pushY, parts.ahead, false);
        break;
    }
  }
}

}  // namespace

void WipeSetupStrips() {
  const WipeParamsRecord& p = WipeParams;
  const int width = std::clamp(WipeE(2), 1, kMaxStripWidth);
  const bool rows = RowStrips();
  const int across = rows ? p.height : p.width;
  int travel = rows ? p.width : p.height;
  const int count = (across + width - 1) / width;
  WipeWork.bandSize = width;
  MemFree(WipeWork.stripDelays);
  WipeWork.stripDelays = MemBlock{};
  MemAlloc(WipeWork.stripDelays, count * static_cast<int>(sizeof(int)), "WAIP_INT_PAR");
  WipeWork.stripDelayCount = WipeWork.stripDelays.data != nullptr ? count : 0;
  if (Halves()) travel = (travel + 1) / 2;
  const int spread = WipeE(3) > 0 ? WipeE(3) : ToInt(std::int64_t{travel} * 4);
  int* q = WipeWork.stripDelays.As<int>();
  if (q != nullptr) {
    const int e1 = WipeE(1);
    if (WipeE(4) == 0) {
      FillRandomDelays(q, count, spread);
    } else {
      FillRamp(q, count, spread, e1 != 0 && e1 != 2);
      // Any other E4 interleaves the ramp: the odd places reversed among themselves.
      if (WipeE(4) != 1 && count > 3) {
        const int even = count & ~1;
        for (int k = 0; k < count / 4; ++k) std::swap(q[1 + 2 * k], q[even - 1 - 2 * k]);
      }
    }
  }
  const int end = ToInt(std::int64_t{travel} + spread);
  if (p.type / 10 == 23) {
    WipeAnimSetSlot(kWipeAnimStripFront, end, 0, p.time);
  } else {
    WipeAnimSetSlot(kWipeAnimStripFront, 0, end, p.time);
  }
}

namespace {

// The columns of the picture beneath the strips (none in 240).
void SetColumnsBeneath(const WipeRect& clip) {
  const int tens = WipeParams.type / 10 * 10;
  if (tens == 240) return;
  SetColumns(Columns.parts[kBeneathPart], clip, tens == 230 ? WipeNewPicture() : WipeOldPicture(),
             0, 0, clip);
}

void DrawColumnRows(int regions) {
  const WipeRect& area = Columns.area;
  ColumnSource sources[kMaxColumnSources];
  int count = 0;
  for (int k = 0; k < 2 * regions; ++k) sources[count++] = Columns.parts[k].Source();
  sources[count++] = Columns.parts[kBeneathPart].Source();
  StartColumnPicks(Columns.picks, sources, count, area.x2 - area.x1 + 1);
  DrawColumnPicks(Columns.picks, area.y1, area.y2,
                  DrawSurface.pixels + std::int64_t{area.y1} * DrawSurface.width + area.x1,
                  DrawSurface.width);
}

}  // namespace

void WipeDrawIntervals(int x1, int y1, int x2, int y2) {
  const WipeRect clip{x1, y1, x2, y2};
  // Row strips are a band of whole rows each: a blit per strip reads and writes whole rows.
  const bool rows = RowStrips();
  if (rows) {
    if (WipeParams.type / 10 == 23) {
      WipeDrawNew(x1, y1, x2, y2);
    } else if (WipeParams.type / 10 != 24) {
      WipeDrawOld(x1, y1, x2, y2);
    }
  } else {
    Columns.area = clip;
    if (DrawSurface.pixels == nullptr ||
        !WipeCut(Columns.area, {0, 0, DrawSurface.width - 1, DrawSurface.height - 1})) {
      return;
    }
    for (ColumnPart& part : Columns.parts) part.Clear();
    SetColumnsBeneath(Columns.area);
  }
  const int e1 = WipeE(1);
  // Column strips sweep along y, row strips along x; 1 and 3 and above sweep backward.
  const Sweep sweep = e1 == 1 || e1 >= 3 ? Sweep::kBackward : Sweep::kForward;
  const WipeRect frame = WipeFrameRect();
  const int digit = LastDigit();
  int regions = 0;
  const auto region = [&](const Region& r) {
    if (rows) return DrawRegion(r, clip, nullptr, nullptr);
    DrawRegion(r, Columns.area, &Columns.parts[2 * regions], &Columns.parts[2 * regions + 1]);
    ++regions;
  };
  if (!Halves()) {
    region({frame, sweep, digit == 1});
  } else {
    WipeRect first = frame, second = frame;
    if (rows) {
      first.x2 = frame.x1 + (frame.x2 - frame.x1 + 1) / 2 - 1;
      second.x1 = first.x2 + 1;
    } else {
      first.y2 = frame.y1 + (frame.y2 - frame.y1 + 1) / 2 - 1;
      second.y1 = first.y2 + 1;
    }
    const bool toward = digit != 3;
    const Sweep firstSweep = toward ? Sweep::kForward : Sweep::kBackward;
    region({first, firstSweep, digit == 4});
    region({second, Opposite(firstSweep), digit == 4});
  }
  if (!rows) DrawColumnRows(regions);
}

}  // namespace sf
