#include "scene_effects/wipes/wipe_cells.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/clip_geometry.h"
#include "base/maths.h"
#include "base/memory.h"
#include "graphics/draw_surface.h"
#include "graphics/image_banks.h"
#include "render/render_hooks.h"
#include "scene_effects/wipes/wipe.h"
#include "scene_effects/wipes/wipe_parts.h"

namespace sf {
namespace {

constexpr int kMinCell = 8;
constexpr int kMaxFlightShare = 60;
constexpr int kPlainFadeShare = 6;
constexpr int kOwnSize = 1000;
constexpr int kDoubleSize = 2000;
constexpr int kFromNothing = -1;

struct Grid {
  int columns, rows, cw, ch;
  int Count() const { return columns * rows; }
};

// Walks the grid from a corner, turning clockwise or counter-clockwise at the edge of what is
// left, until every cell is listed.
void SpiralOrder(const Grid& g, int x, int y, int dx, int dy, bool clockwise, std::uint8_t* taken,
                 int* order) {
  const int n = g.Count();
  std::memset(taken, 0, n);
  const auto open = [&](int cx, int cy) {
    return cx >= 0 && cx < g.columns && cy >= 0 && cy < g.rows && taken[cy * g.columns + cx] == 0;
  };
  for (int k = 0; k < n; ++k) {
    order[k] = y * g.columns + x;
    taken[order[k]] = 1;
    if (k + 1 == n) break;
    if (!open(x + dx, y + dy)) {
      const int ndx = clockwise ? -dy : dy, ndy = clockwise ? dx : -dx;
      dx = ndx;
      dy = ndy;
    }
    x += dx;
    y += dy;
  }
}

// Raster orders 0 to 7, each second line reversed for the zigzag.
void RasterOrder(const Grid& g, int kind, bool zigzag, int* order) {
  const bool byColumns = kind >= 4;
  const int lines = byColumns ? g.columns : g.rows;
  const int along = byColumns ? g.rows : g.columns;
  // Rows: 1 and 3 run right to left, 2 and 3 start at the bottom. Columns: 5 and 7 start at the
  // right, 6 and 7 run bottom to top.
  const bool lineBackward = byColumns ? kind == 5 || kind == 7 : kind == 2 || kind == 3;
  const bool alongBackward = byColumns ? kind == 6 || kind == 7 : kind == 1 || kind == 3;
  int k = 0;
  for (int l = 0; l < lines; ++l) {
    const int line = lineBackward ? lines - 1 - l : l;
    const bool backward = alongBackward != (zigzag && l % 2 != 0);
    for (int a = 0; a < along; ++a) {
      const int at = backward ? along - 1 - a : a;
      order[k++] = byColumns ? at * g.columns + line : line * g.columns + at;
    }
  }
}

void BuildOrder(const Grid& g, int e1, std::uint8_t* taken, int* order) {
  const int w = g.columns - 1, h = g.rows - 1;
  if (e1 >= 0 && e1 <= 15) {
    RasterOrder(g, e1 % 8, e1 >= 8, order);
    return;
  }
  switch (e1) {
    case 16:
      return SpiralOrder(g, 0, 0, 1, 0, true, taken, order);
    case 17:
      return SpiralOrder(g, w, 0, 0, 1, true, taken, order);
    case 18:
      return SpiralOrder(g, 0, h, 0, -1, true, taken, order);
    case 19:
      return SpiralOrder(g, w, h, -1, 0, true, taken, order);
    case 20:
      return SpiralOrder(g, 0, 0, 0, 1, false, taken, order);
    case 21:
      return SpiralOrder(g, w, 0, -1, 0, false, taken, order);
    case 22:
      return SpiralOrder(g, 0, h, 1, 0, false, taken, order);
    case 23:
      return SpiralOrder(g, w, h, 0, -1, false, taken, order);
    case 24:
      return WipeCellRandomOrder(g.Count(), order);
    default:
      RasterOrder(g, 0, false, order);
  }
}

// E6: 1 backwards, 2 from both ends in turn, 3 the even places first and then the odd ones.
void Rearrange(int e6, int n, const int* from, int* to) {
  for (int k = 0; k < n; ++k) {
    switch (e6) {
      case 1:
        to[k] = from[n - 1 - k];
        break;
      case 2:
        to[k] = k % 2 == 0 ? from[k / 2] : from[n - 1 - k / 2];
        break;
      case 3: {
        const int evens = (n + 1) / 2;
        to[k] = k < evens ? from[2 * k] : from[2 * (k - evens) + 1];
        break;
      }
      default:
        to[k] = from[k];
        break;
    }
  }
}

struct Margins {
  int left, top, right, bottom, midX, midY;
  bool tall;  // w < h: the diagonals run to the side margins
};

// The point on the margin rectangle where the line from the middle through (dx, dy), or the
// other way when reversed, leaves it; false when the line cannot be placed.
bool LineToMargin(const Margins& m, int dx, int dy, bool reversed, int& x, int& y) {
  if (dx >= -1 && dx <= 1) dx = 0;
  if (dy >= -1 && dy <= 1) dy = 0;
  if (dx == 0 && dy == 0) dy = -1;  // a cell at the middle moves up
  if (reversed) dx = -dx, dy = -dy;
  const std::int64_t span = std::int64_t{m.right} - m.left + m.bottom - m.top + 2;
  const std::int64_t scale = span / std::max(std::abs(dx), std::abs(dy)) + 1;
  int32_t x1 = m.midX, y1 = m.midY;
  int32_t x2 = ClampCoord(m.midX + dx * scale), y2 = ClampCoord(m.midY + dy * scale);
  if (ClipLineToRect(x1, y1, x2, y2, m.left, m.top, m.right, m.bottom) == 0) return false;
  x = x2;
  y = y2;
  return true;
}

void StartPoint(const Margins& m, int e5, int cx, int cy, int& x, int& y) {
  x = cx;
  y = cy;
  switch (e5) {
    case 1:
      x = m.midX, y = m.midY;
      break;
    case 2:
      x = m.left, y = m.top;
      break;
    case 3:
      x = m.right, y = m.top;
      break;
    case 4:
      x = m.left, y = m.bottom;
      break;
    case 5:
      x = m.right, y = m.bottom;
      break;
    case 6:
      x = m.midX, y = m.top;
      break;
    case 7:
      x = m.midX, y = m.bottom;
      break;
    case 8:
      x = m.left, y = m.midY;
      break;
    case 9:
      x = m.right, y = m.midY;
      break;
    case 10:
      y = m.top;
      break;
    case 11:
      y = m.bottom;
      break;
    case 12:
      x = m.left;
      break;
    case 13:
      x = m.right;
      break;
    case 14:
    case 15:
    case 16:
    case 17: {
      const int sx = e5 == 14 || e5 == 16 ? -1 : 1, sy = e5 == 14 || e5 == 15 ? -1 : 1;
      const int d =
          m.tall ? (sx < 0 ? cx - m.left : m.right - cx) : (sy < 0 ? cy - m.top : m.bottom - cy);
      x = cx + sx * d;
      y = cy + sy * d;
      break;
    }
    case 18:
      y = cy < m.midY ? m.top : m.bottom;
      break;
    case 19:
      x = cx < m.midX ? m.left : m.right;
      break;
    case 20:
      y = cy < m.midY ? m.bottom : m.top;
      break;
    case 21:
      x = cx < m.midX ? m.right : m.left;
      break;
    case 22:
    case 23: {
      if (!LineToMargin(m, cx - m.midX, cy - m.midY, e5 == 23, x, y)) x = cx, y = cy;
      break;
    }
    default:
      break;
  }
}

// The variant of the last digit: a turn for 3 to 5, a zoom from nothing (1, 4) or from double
// size (2, 5).
int VariantAngle() { return WipeParams.type % 10 >= 3 ? 3600 : 0; }
int VariantZoom() {
  switch (WipeParams.type % 10) {
    case 1:
    case 4:
      return kFromNothing;
    case 2:
    case 5:
      return kDoubleSize;
    default:
      return 0;
  }
}

struct Timing {
  std::int64_t cellTime, gap;
  bool plain;
};

Timing CellTiming() {
  const int n = WipeWork.cellCount;
  const bool plain = VariantAngle() == 0 && VariantZoom() == 0 && WipeE(5) == 0;
  int share = 0;
  if (!plain) {
    share = std::min(WipeParams.type >= 290 ? n / 2 : n / 3, kMaxFlightShare);
  } else if (WipeE(4) != 0) {
    share = kPlainFadeShare;
  }
  const std::uint64_t time = static_cast<std::uint32_t>(WipeParams.time);
  const std::uint64_t cellTime = std::uint64_t(share) * time / static_cast<std::uint64_t>(n);
  const std::uint64_t gap = (time - std::min(cellTime, time)) / static_cast<std::uint64_t>(n);
  return {static_cast<std::int64_t>(cellTime), static_cast<std::int64_t>(gap), plain};
}

struct CellLook {
  int alpha, angle, zoom, dx, dy;
};

void DrawCell(const WipePicture& picture, const WipeCellRecord& cell, const CellLook& look,
              const WipeRect& clip) {
  if (look.alpha <= 0) return;
  WipeRect area{cell.srcX1, cell.srcY1, cell.srcX2, cell.srcY2};
  if (!WipeCut(area, WipeOldRect())) return;
  if (look.angle == 0 && look.zoom == kOwnSize) {
    WipeDrawShifted(picture, look.dx, look.dy, area.Moved(look.dx, look.dy), clip, look.alpha);
    return;
  }
  const int mx = area.x1 + (area.x2 - area.x1) / 2, my = area.y1 + (area.y2 - area.y1) / 2;
  WipeDrawRotated(
      picture, area,
      {look.angle, look.zoom, look.zoom, mx, my, mx + look.dx, my + look.dy, look.alpha}, clip);
}

const WipeCellRecord* Cells() { return WipeWork.cells.As<const WipeCellRecord>(); }

// The look of a cell l ms into its time c: arriving (280s) or leaving (290s).
CellLook Animated(const WipeCellRecord& cell, std::int64_t l, std::int64_t c, bool plain,
                  bool arriving) {
  const std::int64_t done = arriving ? l : c - l;  // how far the cell is toward its place
  CellLook look{255, 0, kOwnSize, 0, 0};
  if (WipeE(4) != 0) {
    look.alpha =
        static_cast<int>(plain ? 255 * done / c : std::min<std::int64_t>(512 * done / c, 255));
  }
  const int e = VariantAngle(), z = VariantZoom();
  look.angle = static_cast<int>(arriving ? e * l / c : e - e * l / c);
  if (z == kFromNothing) look.zoom = static_cast<int>(kOwnSize * done / c);
  if (z == kDoubleSize) {
    look.zoom =
        static_cast<int>(arriving ? z - (z - kOwnSize) * l / c : kOwnSize + (z - kOwnSize) * l / c);
  }
  if (WipeE(5) != 0) {
    const auto t = static_cast<std::int32_t>(l), d = static_cast<std::int32_t>(c);
    const int fx = EaseQuartic(t, 0, cell.startX, d, false);
    const int fy = EaseQuartic(t, 0, cell.startY, d, false);
    look.dx = arriving ? cell.startX - fx : fx;
    look.dy = arriving ? cell.startY - fy : fy;
  }
  return look;
}

// The grid place of each of the cells first .. last - 1 marked; false where one does not lie on
// the grid the set-up lays or the clip reaches past it (the cells are then drawn one by one).
bool MarkGridPlaces(int first, int last, const WipeRect& clip, std::vector<std::uint8_t>& marks,
                    Grid& g) {
  const WipeParamsRecord& p = WipeParams;
  const WipeCellRecord* cells = Cells();
  g.cw = cells[0].srcX2 - cells[0].srcX1 + 1;
  g.ch = cells[0].srcY2 - cells[0].srcY1 + 1;
  if (g.cw < kMinCell || g.ch < kMinCell) return false;
  g.columns = (p.width + g.cw - 1) / g.cw;
  g.rows = (p.height + g.ch - 1) / g.ch;
  // A cell is drawn only inside the transition rectangle.
  if (g.Count() != WipeWork.cellCount || clip.x1 < p.oldX1 || clip.y1 < p.oldY1 ||
      clip.x2 > p.oldX2 || clip.y2 > p.oldY2 || clip.x2 - p.oldX1 >= g.columns * g.cw ||
      clip.y2 - p.oldY1 >= g.rows * g.ch) {
    return false;
  }
  if (marks.size() < static_cast<size_t>(g.Count())) marks.resize(static_cast<size_t>(g.Count()));
  std::fill_n(marks.begin(), g.Count(), std::uint8_t{0});
  for (int k = first; k < last; ++k) {
    const int dx = cells[k].srcX1 - p.oldX1, dy = cells[k].srcY1 - p.oldY1;
    if (dx < 0 || dy < 0 || dx % g.cw != 0 || dy % g.ch != 0) return false;
    marks[static_cast<size_t>(dy / g.ch * g.columns + dx / g.cw)] = 1;
  }
  return true;
}

using AreaDraw = void (*)(int x1, int y1, int x2, int y2);

// A run of places in one state in a grid row, cut to the clip: its first column and count of
// columns, and the picture it shows (0 the base, 1 the settled cells').
struct SettledRun {
  int x, cols, picture;
};

// The runs of grid row r within the clip, left to right, into runs; their count.
int GridRowRuns(const Grid& g, const std::uint8_t* marks, int r, const WipeRect& clip,
                SettledRun* runs) {
  const WipeParamsRecord& p = WipeParams;
  const std::uint8_t* row = marks + static_cast<size_t>(r) * g.columns;
  const int c2 = (clip.x2 - p.oldX1) / g.cw;
  int count = 0;
  for (int c = (clip.x1 - p.oldX1) / g.cw; c <= c2;) {
    int end = c;
    while (end < c2 && row[end + 1] == row[c]) ++end;
    const int left = std::max(clip.x1, p.oldX1 + c * g.cw);
    const int right = std::min(clip.x2, p.oldX1 + end * g.cw + g.cw - 1);
    runs[count++] = {left, right - left + 1, row[c] != 0 ? 1 : 0};
    c = end + 1;
  }
  return count;
}

// The first pixel of each picture drawn at the clip's top-left corner, and its row stride: null
// where a picture does not cover the clip whole as its blit places it.
struct SettledSources {
  const std::uint32_t* from[2];
  std::int64_t stride[2];
};

SettledSources PlaceSettledSources(const WipePicture (&pictures)[2], const WipeRect& clip) {
  SettledSources s{};
  for (int k = 0; k < 2; ++k) {
    const ImageBankRecord& bank = pictures[k].bank;
    BlitArea area;
    if (DrawSurface.pixels == nullptr || bank.Pixels() == nullptr ||
        !WipePlaceShifted(pictures[k], 0, 0, clip, area) || area.dstX != clip.x1 ||
        area.dstY != clip.y1 || area.cols != clip.x2 - clip.x1 + 1 ||
        area.rows != clip.y2 - clip.y1 + 1) {
      return {};
    }
    s.stride[k] = bank.width;
    s.from[k] = bank.Pixels() + static_cast<std::int64_t>(area.srcY) * bank.width + area.srcX;
  }
  return s;
}

// Rows top .. bottom of the runs, a pixel row at a time across them all, so that the frame and
// the pictures are read and written along whole rows rather than in short pieces a frame row
// apart, as a rectangle a run would be.
void CopySettledRows(const SettledSources& s, const SettledRun* runs, int count, int top,
                     int bottom, const WipeRect& clip) {
  const DrawSurfaceRecord& surface = DrawSurface;
  for (int y = top; y <= bottom; ++y) {
    std::uint32_t* const frameRow = surface.pixels + static_cast<std::int64_t>(y) * surface.width;
    const std::uint32_t* const pictureRows[2] = {s.from[0] + (y - clip.y1) * s.stride[0],
                                                 s.from[1] + (y - clip.y1) * s.stride[1]};
    for (int i = 0; i < count; ++i) {
      const SettledRun& run = runs[i];
      std::memcpy(frameRow + run.x, pictureRows[run.picture] + (run.x - clip.x1),
                  static_cast<size_t>(run.cols) * 4);
    }
  }
}

// The base picture with the cells first .. last - 1 opaque at their place over it (arriving: the
// old picture and the new one's cells, else the other way). The cells lie apart on the grid, so
// the two are drawn as one layer, each run of places in a grid row from one picture or the
// other, and no pixel is written twice. Grid rows that show one picture across the clip are
// drawn together as one area, whose rows the copy takes end to end; where both pictures cover
// the clip, a grid row of several runs goes a pixel row at a time across them, else a rectangle
// a run.
void DrawSettledCells(bool arriving, int first, int last, const WipeRect& clip) {
  const AreaDraw draws[2] = {arriving ? WipeDrawOld : WipeDrawNew,
                             arriving ? WipeDrawNew : WipeDrawOld};
  // Grow to the largest grid drawn and stay: no frame allocates once they have.
  static std::vector<std::uint8_t> marks;
  static std::vector<SettledRun> runs;
  Grid g{};
  if (first >= last || !MarkGridPlaces(first, last, clip, marks, g)) {
    draws[0](clip.x1, clip.y1, clip.x2, clip.y2);
    const WipePicture picture = arriving ? WipeNewPicture() : WipeOldPicture();
    for (int i = first; i < last; ++i) {
      const int k = arriving ? i : last - 1 - (i - first);
      DrawCell(picture, Cells()[k], {255, 0, kOwnSize, 0, 0}, clip);
    }
    return;
  }
  if (runs.size() < static_cast<size_t>(g.columns)) runs.resize(static_cast<size_t>(g.columns));
  const WipePicture pictures[2] = {arriving ? WipeOldPicture() : WipeNewPicture(),
                                   arriving ? WipeNewPicture() : WipeOldPicture()};
  const SettledSources sources = PlaceSettledSources(pictures, clip);
  // Pixel rows wholeTop .. wholeBottom wait to be drawn from one picture whole, where
  // wholePicture >= 0.
  int wholeTop = 0, wholeBottom = 0, wholePicture = -1;
  const auto drawWhole = [&] {
    if (wholePicture >= 0) draws[wholePicture](clip.x1, wholeTop, clip.x2, wholeBottom);
    wholePicture = -1;
  };
  const WipeParamsRecord& p = WipeParams;
  for (int r = (clip.y1 - p.oldY1) / g.ch; r <= (clip.y2 - p.oldY1) / g.ch; ++r) {
    const int top = std::max(clip.y1, p.oldY1 + r * g.ch);
    const int bottom = std::min(clip.y2, p.oldY1 + r * g.ch + g.ch - 1);
    const int count = GridRowRuns(g, marks.data(), r, clip, runs.data());
    if (count == 1) {
      if (runs[0].picture != wholePicture) {
        drawWhole();
        wholeTop = top;
        wholePicture = runs[0].picture;
      }
      wholeBottom = bottom;
      continue;
    }
    drawWhole();
    if (sources.from[0] != nullptr) {
      CopySettledRows(sources, runs.data(), count, top, bottom, clip);
      continue;
    }
    for (int i = 0; i < count; ++i) {
      const SettledRun& run = runs[static_cast<size_t>(i)];
      draws[run.picture](run.x, top, run.x + run.cols - 1, bottom);
    }
  }
  drawWhole();
}

}  // namespace

void WipeCellRandomOrder(int n, int* order) {
  // next[i] leads toward the first free cell from i on; taken cells point past themselves and
  // the paths are halved as they are walked, so each draw costs almost nothing.
  std::vector<int> next(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) next[i] = i;
  const auto find = [&](int i) {
    while (next[i] != i) {
      next[i] = next[next[i]];
      i = next[i];
    }
    return i;
  };
  for (int k = 0; k < n; ++k) {
    const int cell = find(static_cast<int>(GetRandom(2) % static_cast<std::uint32_t>(n)));
    order[k] = cell;
    next[cell] = cell + 1 == n ? 0 : cell + 1;
    if (k + 1 < n) next[cell] = find(next[cell]);
  }
}

void WipeSetupCells() {
  const WipeParamsRecord& p = WipeParams;
  const Grid g{0, 0, std::max(WipeE(2), kMinCell), std::max(WipeE(3), kMinCell)};
  Grid grid = g;
  grid.columns = (p.width + g.cw - 1) / g.cw;
  grid.rows = (p.height + g.ch - 1) / g.ch;
  const int n = grid.Count();
  MemFree(WipeWork.cells);
  WipeWork.cells = MemBlock{};
  WipeWork.cellCount = 0;
  MemAlloc(WipeWork.cells, n * static_cast<int>(sizeof(WipeCellRecord)), "WAIP_CELL_PAR");
  MemBlock taken{}, scratch{};
  MemAlloc(taken, n, "WAIP_CELL_RANDAM");
  MemAlloc(scratch, n * static_cast<int>(sizeof(WipeCellRecord)), "WAIP_CELL_PAR_SUBMOD");
  if (WipeWork.cells.data != nullptr && taken.data != nullptr && scratch.data != nullptr) {
    // The order is built in the scratch block, rearranged into the start of the cell table and
    // the records are written over it from the last, each after its index is read.
    int* order = scratch.As<int>();
    BuildOrder(grid, WipeE(1), taken.As<std::uint8_t>(), order);
    int* arranged = order + n;
    Rearrange(WipeE(6), n, order, arranged);
    const Margins m{p.oldX1 - g.cw,
                    p.oldY1 - g.ch,
                    p.oldX2 + g.cw,
                    p.oldY2 + g.ch,
                    p.oldX1 - g.cw + (p.oldX2 - p.oldX1 + 2 * g.cw) / 2,
                    p.oldY1 - g.ch + (p.oldY2 - p.oldY1 + 2 * g.ch) / 2,
                    p.width < p.height};
    WipeCellRecord* cells = WipeWork.cells.As<WipeCellRecord>();
    for (int k = 0; k < n; ++k) {
      const int index = arranged[k];
      const int x1 = p.oldX1 + index % grid.columns * g.cw,
                y1 = p.oldY1 + index / grid.columns * g.ch;
      WipeCellRecord& cell = cells[k];
      cell = {x1, y1, x1 + g.cw - 1, y1 + g.ch - 1, x1, y1, x1 + g.cw - 1, y1 + g.ch - 1, 0, 0};
      const int cx = x1 + (g.cw - 1) / 2, cy = y1 + (g.ch - 1) / 2;
      int sx = cx, sy = cy;
      StartPoint(m, WipeE(5), cx, cy, sx, sy);
      cell.startX = sx - cx;
      cell.startY = sy - cy;
    }
    WipeWork.cellCount = n;
  }
  MemFree(taken);
  MemFree(scratch);
}

void WipeDrawCellsIn(int x1, int y1, int x2, int y2) {
  const WipeCellRecord* cells = Cells();
  if (cells == nullptr) {
    WipeDrawOld(x1, y1, x2, y2);
    return;
  }
  const WipeRect clip{x1, y1, x2, y2};
  const Timing timing = CellTiming();
  const std::int64_t progress = WipeAnim[kWipeAnimProgress].anim.current;
  // Cells start in their order, so those settled at their place come first, then those in
  // flight, then those yet to start.
  int settled = 0, started = 0;
  while (started < WipeWork.cellCount && started * timing.gap < progress) ++started;
  while (settled < started && progress - settled * timing.gap >= timing.cellTime) ++settled;
  DrawSettledCells(true, 0, settled, clip);
  const WipePicture next = WipeNewPicture();
  for (int k = settled; k < started; ++k) {
    const std::int64_t l = progress - k * timing.gap;
    DrawCell(next, cells[k], Animated(cells[k], l, timing.cellTime, timing.plain, true), clip);
  }
}

void WipeDrawCellsOut(int x1, int y1, int x2, int y2) {
  const WipeCellRecord* cells = Cells();
  if (cells == nullptr) {
    WipeDrawNew(x1, y1, x2, y2);
    return;
  }
  const WipeRect clip{x1, y1, x2, y2};
  const Timing timing = CellTiming();
  const std::int64_t progress = WipeAnim[kWipeAnimProgress].anim.current;
  // The cells yet to start stay at their place and are drawn first, from the last.
  int started = 0;
  while (started < WipeWork.cellCount && started * timing.gap < progress) ++started;
  DrawSettledCells(false, started, WipeWork.cellCount, clip);
  const WipePicture old = WipeOldPicture();
  for (int k = started - 1; k >= 0; --k) {
    const std::int64_t l = progress - k * timing.gap;
    if (l < timing.cellTime) {
      DrawCell(old, cells[k], Animated(cells[k], l, timing.cellTime, timing.plain, false), clip);
    }
  }
}

}  // namespace sf
