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
constexpr int kBlitStripWidth = 4;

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

// Column strips narrower than kBlitStripWidth each slide at their own shift, so a blit per strip
// would walk the frame a pixel or two wide, a row at a time. Their parts are laid out per column
// instead, and the frame is drawn a row at a time: the row beneath, then each column's pixel from
// the part that holds the row. The tables keep their storage from frame to frame.
struct ColumnPart {
  const std::uint32_t* pixels = nullptr;
  int stride = 0;
  std::vector<std::int32_t> top, bottom, at;

  void Clear(int columns) {
    pixels = nullptr;
    top.assign(columns, 1);
    bottom.assign(columns, 0);
    at.assign(columns, 0);
  }
  ColumnSource Source() const { return {pixels, stride, top.data(), bottom.data(), at.data()}; }
};

// A region's visible columns: the part behind each front and, where the picture is pushed, the
// part ahead of it.
struct RegionColumns {
  WipeRect visible{0, 0, -1, -1};
  ColumnPart behind, ahead;
};
RegionColumns Columns[2];

// The columns of the picture shifted by (dx, dy), shown only inside show and the clip, as its
// blit would draw them.
void SetColumns(ColumnPart& part, const WipeRect& visible, const WipePicture& picture, int dx,
                int dy, WipeRect show) {
  BlitArea area;
  const WipeParamsRecord& p = WipeParams;
  const ImageBankRecord& bank = picture.bank;
  if (!WipeCut(show, visible) || bank.Pixels() == nullptr ||
      !PlaceBlitArea(p.oldX1 + dx, p.oldY1 + dy, picture.originX, picture.originY, bank.width,
                     bank.height, DrawSurface.width, DrawSurface.height, show.x1, show.y1, show.x2,
                     show.y2, area)) {
    return;
  }
  part.pixels = bank.Pixels();
  part.stride = bank.width;
  const std::int32_t at = (area.srcY - area.dstY) * bank.width + area.srcX - area.dstX;
  for (int x = area.dstX; x < area.dstX + area.cols; ++x) {
    const int i = x - visible.x1;
    part.top[i] = area.dstY;
    part.bottom[i] = area.dstY + area.rows - 1;
    part.at[i] = at + x;
  }
}

void DrawRegion(const Region& region, const WipeRect& clip, RegionColumns* columns) {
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
  if (columns != nullptr) {
    columns->visible = visible;
    columns->behind.Clear(visible.x2 - visible.x1 + 1);
    columns->ahead.Clear(visible.x2 - visible.x1 + 1);
  }
  const auto draw = [&](const WipePicture& picture, int dx, int dy, const WipeRect& show,
                        bool behind) {
    if (columns == nullptr) {
      WipeDrawShifted(picture, dx, dy, show, visible);
    } else {
      SetColumns(behind ? columns->behind : columns->ahead, visible, picture, dx, dy, show);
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

// The picture beneath the strips (none in 240) cut to the clip as its blit places it.
bool AreaBeneath(const WipeRect& clip, BlitArea& area, const ImageBankRecord*& bank) {
  const int tens = WipeParams.type / 10 * 10;
  if (tens == 240) return false;
  const WipePicture picture = tens == 230 ? WipeNewPicture() : WipeOldPicture();
  const WipeParamsRecord& p = WipeParams;
  bank = &picture.bank;
  return bank->Pixels() != nullptr && DrawSurface.pixels != nullptr &&
         PlaceBlitArea(p.oldX1, p.oldY1, picture.originX, picture.originY, bank->width,
                       bank->height, DrawSurface.width, DrawSurface.height, clip.x1, clip.y1,
                       clip.x2, clip.y2, area);
}

void DrawColumnRows(const WipeRect& clip, int regions) {
  if (DrawSurface.pixels == nullptr) return;
  BlitArea beneath{};
  const ImageBankRecord* bank = nullptr;
  const bool hasBeneath = AreaBeneath(clip, beneath, bank);
  int y1 = hasBeneath ? beneath.dstY : INT32_MAX,
      y2 = hasBeneath ? beneath.dstY + beneath.rows - 1 : INT32_MIN;
  for (int r = 0; r < regions; ++r) {
    if (Columns[r].visible.y1 > Columns[r].visible.y2) continue;
    y1 = std::min(y1, Columns[r].visible.y1);
    y2 = std::max(y2, Columns[r].visible.y2);
  }
  const ColumnPickRowFn pickRow = ColumnPickRowInUse();
  std::uint32_t* const surface = DrawSurface.pixels;
  const std::int64_t surfaceWidth = DrawSurface.width;
  for (int y = y1; y <= y2; ++y) {
    std::uint32_t* row = surface + y * surfaceWidth;
    if (hasBeneath && y >= beneath.dstY && y < beneath.dstY + beneath.rows) {
      const std::uint32_t* src =
          bank->Pixels() +
          static_cast<std::int64_t>(beneath.srcY + y - beneath.dstY) * bank->width + beneath.srcX;
      std::memcpy(row + beneath.dstX, src, static_cast<size_t>(beneath.cols) * 4);
    }
    for (int r = 0; r < regions; ++r) {
      const RegionColumns& c = Columns[r];
      if (y < c.visible.y1 || y > c.visible.y2) continue;
      pickRow(c.behind.Source(), c.ahead.Source(), y, row + c.visible.x1,
              c.visible.x2 - c.visible.x1 + 1);
    }
  }
}

}  // namespace

void WipeDrawIntervals(int x1, int y1, int x2, int y2) {
  const WipeRect clip{x1, y1, x2, y2};
  // Strips of four pixels and more are drawn a blit each: a blit walks down its strip as one
  // stream the processor foresees, where rows of many strips read too many streams at once.
  const bool rows = RowStrips();
  const bool blits = rows || WipeWork.bandSize >= kBlitStripWidth;
  if (blits) {
    if (WipeParams.type / 10 == 23) {
      WipeDrawNew(x1, y1, x2, y2);
    } else if (WipeParams.type / 10 != 24) {
      WipeDrawOld(x1, y1, x2, y2);
    }
  }
  const int e1 = WipeE(1);
  // Column strips sweep along y, row strips along x; 1 and 3 and above sweep backward.
  const Sweep sweep = e1 == 1 || e1 >= 3 ? Sweep::kBackward : Sweep::kForward;
  const WipeRect frame = WipeFrameRect();
  const int digit = LastDigit();
  int regions = 0;
  const auto region = [&](const Region& r) {
    if (blits) return DrawRegion(r, clip, nullptr);
    Columns[regions].visible = {0, 0, -1, -1};
    DrawRegion(r, clip, &Columns[regions]);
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
  if (!blits) DrawColumnRows(clip, regions);
}

}  // namespace sf
