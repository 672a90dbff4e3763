/*
 * Draws the wipe masks procedurally. MaskDrawShape hands the shape number to a drawing routine,
 * which chooses the mask's size, allocates it through AllocMask and writes levels into the block,
 * either directly or through the line, outline and fill primitives further down. Those primitives
 * clip to the mask, so shape code may let its last stripe or block run over the edge. Several
 * shapes rely on the new block being zero-filled and leave pixels untouched where level 0 is
 * wanted. Some that vary along one axis are allocated one pixel thick, since the mask repeats as a
 * tile.
 */
#include "scene_effects/wipes/mask_shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/clip_geometry.h"
#include "base/maths.h"
#include "base/memory.h"
#include "graphics/draw_surface.h"
#include "graphics/fill_rect.h"

namespace sf {
namespace {

// Masks larger than this cannot be addressed by the memory manager's int sizes; a side longer
// than any screen would also overflow the shapes' 32-bit fixed-point steps, so it is refused.
constexpr std::int64_t kMaskBytesMax = 0x7fffffff;
constexpr std::int64_t kMaskSideMax = std::int64_t{1} << 20;

int Half(int x) { return x / 2; }
// Rounds an odd count up to the next even one: 3 becomes 4, 4 stays 4.
int Even(int x) { return x + (x & 1); }
// The level ramp 0..255 over n positions.
int Ramp(int k, int n) { return (k * (65536 / n)) >> 8; }

std::uint8_t* Pixels(MaskImage& mask) { return mask.block.As<std::uint8_t>(); }

// Does no bounds check, so x and y must already lie inside the mask; MaskDrawLine clips its end
// points before it gets here.
void Put(MaskImage& mask, int x, int y, int level) {
  Pixels(mask)[static_cast<std::size_t>(y) * mask.width + x] = static_cast<std::uint8_t>(level);
}

// The whole mask as a clip rectangle.
void MaskClip(const MaskImage& mask, int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) {
  x1 = y1 = x2 = y2 = -1;
  NormalizeClipRect(x1, y1, x2, y2, mask.width, mask.height);
}

// The run of one row from x1 to x2 (either order), clipped.
void FillRun(MaskImage& mask, int y, int x1, int x2, int level) {
  int32_t l, t, r, b;
  MaskClip(mask, l, t, r, b);
  int32_t ax = x1, ay = y, bx = x2, by = y;
  // A zero result means that nothing of the run lies inside the mask, for instance when y is
  // outside its rows. The clipped ends may still be in either order, so they are sorted before the
  // length is taken; both ends belong to the run, hence the + 1.
  if (ClipLineToRect(ax, ay, bx, by, l, t, r, b) == 0) return;
  const int lo = std::min(ax, bx), hi = std::max(ax, bx);
  std::memset(Pixels(mask) + static_cast<std::size_t>(y) * mask.width + lo, level, hi - lo + 1);
}

// Takes 64-bit sides so that a caller can pass a doubled width or height without overflow before
// the limits are tested. The size fields are set once the block exists and stay 0 after a failure.
// The record must not own a block on entry, because nothing is freed here.
bool AllocMask(MaskImage& mask, std::int64_t w, std::int64_t h) {
  mask.width = mask.height = 0;
  // The sides are tested before the product, which keeps w * h within 2^40 and so well inside 64
  // bits.
  if (w <= 0 || h <= 0 || w > kMaskSideMax || h > kMaskSideMax || w * h > kMaskBytesMax) {
    return false;
  }
  MemAlloc(mask.block, static_cast<int>(w * h), "VYKMASK");
  if (mask.block.data == nullptr) return false;
  mask.width = static_cast<std::int32_t>(w);
  mask.height = static_cast<std::int32_t>(h);
  return true;
}

// Shapes 0, 5, 6, 7: 4 x 4 cells of the table's levels.
constexpr std::uint8_t kCellTables[4][4][4] = {
    {{255, 64, 192, 32}, {96, 160, 128, 160}, {192, 0, 224, 64}, {128, 160, 96, 160}},
    {{255, 43, 213, 0}, {85, 170, 128, 170}, {213, 0, 255, 43}, {128, 170, 85, 170}},
    {{255, 238, 221, 204}, {68, 51, 34, 187}, {85, 0, 17, 170}, {102, 119, 136, 153}},
    {{255, 238, 221, 204}, {187, 170, 153, 136}, {119, 102, 85, 68}, {51, 34, 17, 0}},
};

int CellTableOf(int shape) {
  switch (shape) {
    case kMaskCellsDither2:
      return 1;
    case kMaskCellsSpiral:
      return 2;
    case kMaskCellsRows:
      return 3;
    default:
      return 0;
  }
}

// param1 gives the cell width and param3 the cell height, so the tile measures from 4 x 4 to 256 x
// 256 pixels. With 8 and 8 it is 32 x 32, and the cell at r = 1, c = 2 fills rows 8 to 15 and
// columns 16 to 23.
bool DrawCells(MaskImage& mask, int shape, int param1, int param3) {
  const int cw = std::clamp(param1, 1, 64), ch = std::clamp(param3, 1, 64);
  if (!AllocMask(mask, 4 * cw, 4 * ch)) return false;
  const auto& table = kCellTables[CellTableOf(shape)];
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      MaskFillRect(mask, r * ch, r * ch + ch - 1, c * cw, c * cw + cw - 1, table[r][c]);
    }
  }
  return true;
}

// Zero and negative run lengths select the shape's own default; larger ones are capped at 64.
int LimitRun(int n, int fallback) { return n <= 0 ? fallback : std::min(n, 64); }

// Fills positions from..to of the mask's one row or one column.
void FillAlong(MaskImage& mask, bool alongX, int from, int to, int level) {
  if (alongX) {
    MaskFillRect(mask, 0, 0, from, to, level);
  } else {
    MaskFillRect(mask, from, to, 0, 0, level);
  }
}

// Cuts the length into pairs of n-pixel stripes: the first stripe of a pair falls from 255 as k
// grows while the second rises from 0. For length 10 and n = 2 there are 3 pairs with v = 0, 85
// and 170, so the stripes read 255, 0, 170, 85, 85, and the last one is clipped away.
bool DrawPairedStripes(MaskImage& mask, int param1, int width, int height, int orient) {
  const int n = LimitRun(param1, 2);
  const bool alongX = orient != 0;
  if (!AllocMask(mask, alongX ? width : 1, alongX ? 1 : height)) return false;
  const int length = alongX ? width : height;
  // Rounded up so that an incomplete pair at the end is still drawn. A successful AllocMask means
  // length is at least 1, so count cannot be 0 in the division below.
  const int count = length / (2 * n) + (length % (2 * n) != 0 ? 1 : 0);
  // 65280 is 255 * 256, so v stays below 255 after the shift by 8.
  const int step = 65280 / count;
  for (int k = 0; k < count; ++k) {
    const int v = (k * step) >> 8;
    FillAlong(mask, alongX, 2 * n * k, 2 * n * k + n - 1, 255 - v);
    FillAlong(mask, alongX, 2 * n * k + n, 2 * n * k + 2 * n - 1, v);
  }
  return true;
}

bool DrawBars(MaskImage& mask, int param2, int orient) {
  const int n = LimitRun(param2, 2);
  const bool alongY = orient != 0;
  if (!AllocMask(mask, alongY ? 1 : 2 * n, alongY ? 2 * n : 1)) return false;
  // The first n of the 2 * n pixels become 255; the others keep the 0 of the fresh block, which
  // gives hard-edged bars once the tile repeats.
  std::memset(Pixels(mask), 255, n);
  return true;
}

// Works in two stages. Rows close in from the top and bottom over about 7/16 of the height each,
// using levels from 255 down to about 224; then the remaining middle band is filled with nested
// rectangles that shrink from both sides, using levels from 223 down. At 640 x 480, nb is 210 and
// the band left over is 60 rows high.
bool DrawCloseTopBottom(MaskImage& mask, int width, int height) {
  if (!AllocMask(mask, width, height)) return false;
  const int w = width, h = height;
  const int nb = std::max((7 * h) / 16, 1);
  const int step1 = 8192 / nb;
  for (int k = 0; k < nb; ++k) {
    const int level = 255 - ((k * step1) >> 8);
    MaskDrawLine(mask, 0, k, w - 1, k, level);
    MaskDrawLine(mask, 0, h - 1 - k, w - 1, h - 1 - k, level);
  }
  const int r = (h - 2 * nb) / 2;
  const int hw = Even(Half(w));
  const int step2 = 57088 / hw;
  // The factor 1024 with the later shift by 8 makes the inset e grow four times as fast as j needs
  // to cross the half width, so it reaches r after a quarter of the steps. At 640 x 480, r = 30
  // and slope = 96, and e is 30 from j = 80 on.
  const int slope = (r * 1024) / hw;
  for (int j = 0; j < hw; ++j) {
    const int e = std::min((j * slope) >> 8, r);
    // Later rectangles overwrite the inside of earlier ones, so the drawing order sets the final
    // level. At e = r the two row arguments can cross, as with 240 and 239 at height 480;
    // MaskFillRect sorts them, so the middle rows go on being filled. The + 32 continues from
    // where the first stage stopped.
    MaskFillRect(mask, nb + e, h - 1 - nb - e, j, w - 1 - j, 255 - (((j * step2) >> 8) + 32));
  }
  return true;
}

// Shapes 8, 11, 14 and 15 read the orientation 0 or 1 as "along y".
bool VerticalOrient(int orient) { return orient == 0 || orient == 1; }

// Splits the length into runs of n pixels whose ramps overlap: position j of run k has the level
// of step k + j, so a run starts one step below the one before it. For length 6 and n = 2, step is
// 13107 and the levels are 255, 204, 204, 153, 153, 102.
bool DrawStaggeredRuns(MaskImage& mask, int param1, int width, int height, int orient) {
  const int n = LimitRun(param1, 24);
  const bool alongY = VerticalOrient(orient);
  if (!AllocMask(mask, alongY ? 1 : width, alongY ? height : 1)) return false;
  const int length = alongY ? height : width;
  const int count = length / n + (length % n != 0 ? 1 : 0);
  const int step = 65536 / (count + n);
  std::uint8_t* pixels = Pixels(mask);
  for (int k = 0; k < count; ++k) {
    // This loop writes the block directly, without a clipping primitive, so the test against
    // length is what stops a partial last run at the end of the mask.
    for (int j = 0; j < n && k * n + j < length; ++j) {
      pixels[k * n + j] = static_cast<std::uint8_t>(255 - (((k + j) * step) >> 8));
    }
  }
  return true;
}

// Doubles the mask across the ramp's direction and puts two opposite ramps side by side, so as the
// tile repeats, neighbouring bands open from opposite ends. The band size is the full height or
// width passed in.
bool DrawOpposedRamps(MaskImage& mask, int width, int height, int orient) {
  if (orient != 0) {
    if (!AllocMask(mask, width, std::int64_t{2} * height)) return false;
    for (int i = 0; i < width; ++i) {
      const int v = Ramp(i, width);
      MaskFillRect(mask, 0, height - 1, i, i, 255 - v);
      MaskFillRect(mask, height, 2 * height - 1, i, i, v);
    }
  } else {
    if (!AllocMask(mask, std::int64_t{2} * width, height)) return false;
    for (int i = 0; i < height; ++i) {
      const int v = Ramp(i, height);
      MaskFillRect(mask, i, i, 0, width - 1, 255 - v);
      MaskFillRect(mask, i, i, width, 2 * width - 1, v);
    }
  }
  return true;
}

// Draws one line for each diagonal, where x + y equals k. In a 4 x 3 mask, k = 4 joins (3, 1) and
// (2, 2) at level 255 - 170 = 85.
bool DrawDiagonal(MaskImage& mask, int width, int height, int orient) {
  if (!AllocMask(mask, width, height)) return false;
  const int count = width + height - 1;
  const bool fromLeft = orient == 0 || orient == 1;
  for (int k = 0; k < count; ++k) {
    // One end walks along the top then down the far side, the other down the near side then
    // along the bottom.
    int x1 = std::min(k, width - 1), y1 = k - x1;
    int y2 = std::min(k, height - 1), x2 = k - y2;
    // Only x is mirrored, which moves the starting corner from the top left to the top right.
    if (!fromLeft) {
      x1 = width - 1 - x1;
      x2 = width - 1 - x2;
    }
    MaskDrawLine(mask, x1, y1, x2, y2, 255 - Ramp(k, count));
  }
  return true;
}

bool DrawLinearRamp(MaskImage& mask, int width, int height, int orient) {
  const bool alongY = VerticalOrient(orient);
  if (!AllocMask(mask, alongY ? 1 : width, alongY ? height : 1)) return false;
  const int length = alongY ? height : width;
  // Ramp cuts 65536 / n to a whole step, so the last level depends on the length and need not be
  // 0: for length 4 the mask holds 255, 191, 127, 63.
  for (int i = 0; i < length; ++i)
    Pixels(mask)[i] = static_cast<std::uint8_t>(255 - Ramp(i, length));
  return true;
}

// Draws nested outlines from the border inwards, with levels falling from 255. The longer side
// drives the loop and the inset on the shorter side follows in proportion, so that inset grows by
// at most 1 per step and skips no row or column on the way. At 640 x 480, slope is 192, and i =
// 100 gives the outline from (100, 75) to (539, 404) at level 176.
bool DrawConcentric(MaskImage& mask, int width, int height) {
  if (!AllocMask(mask, width, height)) return false;
  if (width >= height) {
    const int n = std::max(width >> 1, 1);
    const int slope = (height * 256) / width;
    for (int i = 0; i < n; ++i) {
      const int e = std::min((i * slope) >> 8, Half(height));
      MaskDrawRectOutline(mask, i, e, width - 1 - i, height - 1 - e, 255 - Ramp(i, n));
    }
  } else {
    const int n = std::max(height >> 1, 1);
    const int slope = (width * 256) / height;
    for (int i = 0; i < n; ++i) {
      const int e = std::min((i * slope) >> 8, Half(width));
      MaskDrawRectOutline(mask, e, i, width - 1 - e, height - 1 - i, 255 - Ramp(i, n));
    }
  }
  return true;
}

// Gives each quadrant its own diagonal ramp that starts with 255 at the mask's outer corner and
// falls towards the centre. An odd side gives its extra pixel to the right or bottom quadrants:
// width 5 splits into 2 and 3.
bool DrawFourCorners(MaskImage& mask, int width, int height) {
  if (!AllocMask(mask, width, height)) return false;
  const int leftW = Half(width), rightW = (width + 1) / 2;
  const int topH = Half(height), bottomH = (height + 1) / 2;
  struct Quadrant {
    int x0, y0, qw, qh;
    bool mirrorX, mirrorY;  // the outer corner on the right or at the bottom
  };
  const Quadrant quadrants[4] = {
      {0, 0, leftW, topH, false, false},
      {leftW, 0, rightW, topH, true, false},
      {0, topH, leftW, bottomH, false, true},
      {leftW, topH, rightW, bottomH, true, true},
  };
  for (const Quadrant& q : quadrants) {
    // A side of length 1 makes the left or top quadrants empty. Without this test their
    // coordinates would start at -1 relative to the quadrant and could draw into a neighbour.
    if (q.qw == 0 || q.qh == 0) continue;
    const int count = q.qw + q.qh - 1;
    // Turns distances from the quadrant's outer corner into mask coordinates. With x0 = 4, qw = 4
    // and mirrorX set, dx = 0 lands on x = 7.
    auto place = [&q](int dx, int dy, int& x, int& y) {
      x = q.x0 + (q.mirrorX ? q.qw - 1 - dx : dx);
      y = q.y0 + (q.mirrorY ? q.qh - 1 - dy : dy);
    };
    for (int k = 0; k < count; ++k) {
      // The diagonal at distance k, inside the quadrant.
      const int ax = std::min(k, q.qw - 1), ay = k - ax;
      const int by = std::min(k, q.qh - 1), bx = k - by;
      int x1, y1, x2, y2;
      place(ax, ay, x1, y1);
      place(bx, by, x2, y2);
      MaskDrawLine(mask, x1, y1, x2, y2, 255 - Ramp(k, count));
    }
  }
  return true;
}

bool DrawBothEnds(MaskImage& mask, int width, int height, int orient) {
  const bool alongX = orient != 0;
  if (!AllocMask(mask, alongX ? width : 1, alongX ? 1 : height)) return false;
  const int length = alongX ? width : height;
  const int half = Half(length);
  std::uint8_t* pixels = Pixels(mask);
  // Writes from both ends at once. With an odd length the middle pixel is not visited and keeps
  // level 0; length 5 gives 255, 127, 0, 127, 255.
  for (int i = 0; i < half; ++i) {
    pixels[i] = pixels[length - 1 - i] = static_cast<std::uint8_t>(255 - Ramp(i, half));
  }
  return true;
}

// Runs one ramp over twice the size in one half of the mask and the same ramp shifted by half its
// length in the other. With height 100, level 255 is in row 0 on the left and row 100 on the
// right, and step k = 150 wraps to row 50 on the right.
bool DrawOffsetRamps(MaskImage& mask, int width, int height, int orient) {
  if (!AllocMask(mask, std::int64_t{2} * width, std::int64_t{2} * height)) return false;
  if (VerticalOrient(orient)) {
    for (int k = 0; k < 2 * height; ++k) {
      const int level = 255 - Ramp(k, 2 * height);
      MaskFillRect(mask, k, k, 0, width - 1, level);
      const int row = (k + height) % (2 * height);
      MaskFillRect(mask, row, row, width, 2 * width - 1, level);
    }
  } else {
    for (int k = 0; k < 2 * width; ++k) {
      const int level = 255 - Ramp(k, 2 * width);
      MaskFillRect(mask, 0, height - 1, k, k, level);
      const int column = (k + width) % (2 * width);
      MaskFillRect(mask, height, 2 * height - 1, column, column, level);
    }
  }
  return true;
}

// The region sizes of shape 16: the count halved `depth` times, first parts first.
int SplitCount(int count, int depth, int* out) {
  // Writes 2^depth sizes and returns how many it wrote, which tells the caller where the second
  // half goes. Rounding one half down and the other up preserves the sum: 7 at depth 2 gives 1, 2,
  // 2, 2. A count below 2^depth yields some zeros, as 1 at depth 2 gives 0, 0, 0, 1.
  if (depth == 0) {
    *out = count;
    return 1;
  }
  const int n = SplitCount(count >> 1, depth - 1, out);
  return n + SplitCount((count + 1) >> 1, depth - 1, out + n);
}

// Divides the mask into blocks and the blocks into k x k regions, then visits the regions in turn
// and places one random free block per visit, with levels falling from 255. Blocks of 32 x 32 at
// 640 x 480 make 20 x 15 cells, so k is 4, the region widths are 5, 5, 5, 5 and the heights 3, 4,
// 4, 4.
bool DrawRandomBlocks(MaskImage& mask, int width, int height, int blockHeight, int blockWidth) {
  if (!AllocMask(mask, width, height)) return false;
  const int bw = std::max(blockWidth, 1), bh = std::max(blockHeight, 1);
  const int cols = (width + bw - 1) / bw, rows = (height + bh - 1) / bh;
  const std::int64_t cells = static_cast<std::int64_t>(cols) * rows;
  // Level steps in 16.16 fixed point, spreading 256 levels over the blocks. For 300 cells the step
  // is 55924, so after 150 placements acc >> 16 is 127 and the next block gets 128.
  const std::int64_t step = (std::int64_t{1} << 24) / cells;
  const int k = cols < 30 && rows < 30 ? 4 : cols < 300 && rows < 300 ? 8 : 16;
  // depth must be the base-2 logarithm of k, because SplitCount fills 2^depth entries and the
  // loops below read k of them.
  const int depth = k == 4 ? 2 : k == 8 ? 3 : 4;
  int regionW[16], regionH[16], originX[16], originY[16];
  SplitCount(cols, depth, regionW);
  SplitCount(rows, depth, regionH);
  originX[0] = originY[0] = 0;
  for (int i = 1; i < k; ++i) {
    originX[i] = originX[i - 1] + regionW[i - 1];
    originY[i] = originY[i - 1] + regionH[i - 1];
  }
  const std::uint8_t* pixels = Pixels(mask);
  std::int64_t acc = 0, placements = 0;
  for (std::int64_t t = 0; placements < cells; ++t) {
    const int level = static_cast<int>(acc >> 16);
    // The value 0 doubles as the mark of a free block. Stopping here means that a placed block
    // holds at least 1 and cannot be mistaken for a free one; the blocks not yet placed keep 0,
    // the level they would have received.
    if (level >= 255) break;
    const int index = static_cast<int>(t % (k * k));
    int column, row;
    // For indices 0 to 4 the column and row are (0, 0), (2, 0), (0, 2), (2, 2) and (1, 0).
    if (k == 4) {
      // Consecutive visits lie far apart: halves first, then the places within them.
      column = (index & 1) * 2 + ((index >> 2) & 1);
      row = ((index >> 1) & 1) * 2 + ((index >> 3) & 1);
    } else {
      column = index % k;
      row = index / k;
    }
    const int rw = regionW[column], rh = regionH[row];
    // Skips regions without cells before the remainders below would divide by zero. Such a visit
    // does not advance the level or the count.
    if (rw == 0 || rh == 0) continue;
    const int rx = static_cast<int>(GetRandom(2) % static_cast<std::uint32_t>(rw));
    const int ry = static_cast<int>(GetRandom(2) % static_cast<std::uint32_t>(rh));
    bool placed = false;
    // Searches from a random cell and wraps around inside the region, so a free cell is found
    // whenever one is left.
    for (int dy = 0; dy < rh && !placed; ++dy) {
      const int cy = originY[row] + (ry + dy) % rh;
      for (int dx = 0; dx < rw; ++dx) {
        const int cx = originX[column] + (rx + dx) % rw;
        const int px = cx * bw, py = cy * bh;
        // One pixel is enough to test a block, because blocks are filled whole. The top left one
        // is inside the mask even for blocks that are cut off at the right or bottom edge.
        if (pixels[static_cast<std::size_t>(py) * width + px] != 0) continue;
        MaskFillRect(mask, py, py + bh - 1, px, px + bw - 1, 255 - level);
        placed = true;
        break;
      }
    }
    // Level and count advance even if the region had no free cell left, which limits the loop to
    // as many counted visits as there are blocks.
    acc += step;
    ++placements;
  }
  return true;
}

// Shapes 17 and 18: the centre and the outline count, or false when every level is 0 (a centre
// so far off that the ramp's step rounds to nothing), which the zero-filled mask already holds.
bool CrossGeometry(int width, int height, int param1, int param3, int& cx, int& cy, int& n,
                   int& count) {
  // A parameter of 0 selects the middle of that axis. The greatest distance from the centre to an
  // edge becomes the outline count: at 640 x 480 with both parameters 0, the centre is (320, 240)
  // and n is 320.
  const std::int64_t x = param1 == 0 ? Half(width) : param1;
  const std::int64_t y = param3 == 0 ? Half(height) : param3;
  std::int64_t far = std::max(std::llabs(width - x), std::llabs(height - y));
  if (x > 0) far = std::max(far, x);
  if (y > 0) far = std::max(far, y);
  // Beyond 65536 steps, 65536 / n in Ramp is 0 and so is the level at any position.
  if (far > 65536) return false;
  cx = static_cast<int>(x);
  cy = static_cast<int>(y);
  n = static_cast<int>(far);
  count = n == 0 ? 1 : n;
  return true;
}

// Draws four quadrants around the centre, one per pass; those to the right and below start at cx +
// 1 and cy + 1 so that they do not overlap the others. Levels rise with k, so later outlines leave
// higher levels further out. Without pinwheel a pixel's level follows the smaller of its distances
// to the two axes. With it, the top left and bottom right quadrants follow the vertical distance
// and the other two the horizontal one.
bool DrawCross(MaskImage& mask, int width, int height, int param1, int param3, bool pinwheel) {
  if (!AllocMask(mask, width, height)) return false;
  int cx, cy, n, count;
  // A distant centre still counts as drawn, with the mask left at level 0 throughout.
  if (!CrossGeometry(width, height, param1, param3, cx, cy, n, count)) return true;
  for (int pass = 0; pass < 4; ++pass) {
    for (int k = 0; k < count; ++k) {
      const int level = Ramp(k, count);
      if (!pinwheel) {
        switch (pass) {
          case 0:
            MaskDrawRectOutline(mask, cx - n, cy - n, cx - k, cy - k, level);
            break;
          case 1:
            MaskDrawRectOutline(mask, cx + 1 + k, cy - k, cx + 1 + n, cy - n, level);
            break;
          case 2:
            MaskDrawRectOutline(mask, cx - n, cy + 1 + k, cx - k, cy + 1 + n, level);
            break;
          default:
            MaskDrawRectOutline(mask, cx + 1 + k, cy + 1 + k, cx + 1 + n, cy + 1 + n, level);
            break;
        }
      } else {
        switch (pass) {
          case 0:
            MaskDrawRectOutline(mask, cx - n, cy - n, cx, cy - k, level);
            break;
          case 1:
            MaskDrawRectOutline(mask, cx + 1 + k, cy - n, cx + 1 + n, cy, level);
            break;
          case 2:
            MaskDrawRectOutline(mask, cx - n, cy + 1, cx - k, cy + 1 + n, level);
            break;
          default:
            MaskDrawRectOutline(mask, cx + 1, cy + 1 + k, cx + 1 + n, cy + 1 + n, level);
            break;
        }
      }
    }
  }
  return true;
}

// The same parameter means different things from shape to shape: param1 may be a cell width, a run
// length, a block height or a centre x, and param3 a cell height or a centre y. An unknown shape
// returns false without allocating.
bool DrawShape(int shape, int param1, MaskImage& mask, int width, int height, int orient,
               int param2, int param3) {
  switch (shape) {
    case kMaskCellsDither:
    case kMaskCellsDither2:
    case kMaskCellsSpiral:
    case kMaskCellsRows:
      return DrawCells(mask, shape, param1, param3);
    case kMaskFan:
      if (!AllocMask(mask, width, height)) return false;
      MaskDrawFan(mask, width, height, std::clamp(param2, 0, 3));
      return true;
    case kMaskPairedStripes:
      return DrawPairedStripes(mask, param1, width, height, orient);
    case kMaskBars:
      return DrawBars(mask, param2, orient);
    case kMaskCloseTopBottom:
      return DrawCloseTopBottom(mask, width, height);
    case kMaskStaggeredRuns:
      return DrawStaggeredRuns(mask, param1, width, height, orient);
    case kMaskOpposedRamps:
      return DrawOpposedRamps(mask, width, height, orient);
    case kMaskDiagonal:
      return DrawDiagonal(mask, width, height, orient);
    case kMaskLinearRamp:
      return DrawLinearRamp(mask, width, height, orient);
    case kMaskConcentric:
      return DrawConcentric(mask, width, height);
    case kMaskFourCorners:
      return DrawFourCorners(mask, width, height);
    case kMaskBothEnds:
      return DrawBothEnds(mask, width, height, orient);
    case kMaskOffsetRamps:
      return DrawOffsetRamps(mask, width, height, orient);
    case kMaskRandomBlocks:
      return DrawRandomBlocks(mask, width, height, param1, param2);
    case kMaskCross:
      return DrawCross(mask, width, height, param1, param3, false);
    case kMaskPinwheel:
      return DrawCross(mask, width, height, param1, param3, true);
    default:
      return false;
  }
}

}  // namespace

int MaskDrawShape(int shape, int param1, MaskImage& mask, int width, int height, int orient,
                  int param2, int param3) {
  // A mask that cannot be drawn leaves no block behind, so the caller falls back to a fade.
  if (DrawShape(shape, param1, mask, width, height, orient, param2, param3)) return 1;
  MemFree(mask.block);
  mask = {};
  return 0;
}

void MaskDrawLine(MaskImage& mask, int x1, int y1, int x2, int y2, int level) {
  int32_t l, t, r, b;
  MaskClip(mask, l, t, r, b);
  int32_t ax = x1, ay = y1, bx = x2, by = y2;
  // The end points are clipped first and the stepping below runs between the clipped ones, so Put
  // receives coordinates inside the mask.
  if (mask.block.data == nullptr || ClipLineToRect(ax, ay, bx, by, l, t, r, b) == 0) return;
  if (ay == by) {
    FillRun(mask, ay, ax, bx, level);
    return;
  }
  if (ax == bx) {
    for (int y = std::min(ay, by); y <= std::max(ay, by); ++y) Put(mask, ax, y, level);
    return;
  }
  const int dx = std::abs(bx - ax), dy = std::abs(by - ay);
  const int sx = bx >= ax ? 1 : -1, sy = by >= ay ? 1 : -1;
  const bool xMajor = dx > dy;
  const int major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
  // The error term starts at minus the longer distance and gains twice the shorter one per step;
  // on reaching 0 it moves the minor axis and drops by twice the longer distance. From (0, 0) to
  // (4, 2) this gives (0, 0), (1, 1), (2, 1), (3, 2), (4, 2).
  int x = ax, y = ay, e = -major;
  for (int i = 0; i <= major; ++i) {
    Put(mask, x, y, level);
    if (xMajor) {
      x += sx;
    } else {
      y += sy;
    }
    e += 2 * minor;
    if (e >= 0) {
      if (xMajor) {
        y += sy;
      } else {
        x += sx;
      }
      e -= 2 * major;
    }
  }
}

void MaskDrawRectOutline(MaskImage& mask, int xa, int ya, int xb, int yb, int level) {
  const int ylo = std::min(ya, yb), yhi = std::max(ya, yb);
  MaskDrawLine(mask, xa, ylo, xb, ylo, level);
  if (yhi != ylo) MaskDrawLine(mask, xa, yhi, xb, yhi, level);
  // The sides leave out the top and bottom rows, which are already drawn. For an outline one or
  // two rows high, ylo + 1 and yhi - 1 would cross, and a one-row outline would spill into the
  // rows around it.
  if (yhi - ylo > 1) {
    MaskDrawLine(mask, xa, ylo + 1, xa, yhi - 1, level);
    MaskDrawLine(mask, xb, ylo + 1, xb, yhi - 1, level);
  }
}

void MaskFillRect(MaskImage& mask, int ya, int yb, int x1, int x2, int level) {
  if (mask.block.data == nullptr) return;
  // Rows are limited here and columns in FillRun, so a rectangle reaching far outside costs no
  // loop time for the rows beyond the mask.
  const int top = std::max(std::min(ya, yb), 0);
  const int bottom = std::min(std::max(ya, yb), mask.height - 1);
  for (int y = top; y <= bottom; ++y) FillRun(mask, y, x1, x2, level);
}

void MaskFillTriangle(MaskImage& mask, int x0, int y0, int x1, int y1, int x2, int y2, int level) {
  // When two vertices share a row, one fill from the third vertex covers the triangle.
  if (y0 == y1) {
    MaskFillBetweenEdges(mask, x2, y2, x0, y0, x1, y1, level);
    return;
  }
  if (y0 == y2) {
    MaskFillBetweenEdges(mask, x1, y1, x0, y0, x2, y2, level);
    return;
  }
  if (y1 == y2) {
    MaskFillBetweenEdges(mask, x0, y0, x1, y1, x2, y2, level);
    return;
  }
  struct Point {
    int x, y;
  };
  Point v[3] = {{x0, y0}, {x1, y1}, {x2, y2}};
  std::sort(v, v + 3, [](const Point& a, const Point& b) { return a.y < b.y; });
  const Point& top = v[0];
  const Point& middle = v[1];
  const Point& bottom = v[2];
  // A fill between edges stops at the end of the shorter edge, so each call covers its own side of
  // the middle vertex. With rows 0, 4 and 10 this one covers 10 up to 4 and the next 0 down to 4;
  // row 4 is written twice with the same level.
  MaskFillBetweenEdges(mask, bottom.x, bottom.y, middle.x, middle.y, top.x, top.y, level);
  MaskFillBetweenEdges(mask, top.x, top.y, middle.x, middle.y, bottom.x, bottom.y, level);
}

void MaskFillBetweenEdges(MaskImage& mask, int apexX, int apexY, int ax, int ay, int bx, int by,
                          int level) {
  // Pairs row i of one edge with row i of the other, both counted from the apex, and takes y from
  // the left edge. Ends A and B must therefore lie on the same vertical side of the apex.
  if (mask.block.data == nullptr) return;
  const std::int64_t rowsA = std::llabs(static_cast<std::int64_t>(ay) - apexY) + 1;
  const std::int64_t rowsB = std::llabs(static_cast<std::int64_t>(by) - apexY) + 1;
  if (rowsA > kMaskSideMax * 4 || rowsB > kMaskSideMax * 4) return;
  // Both ends of every row's run from one walk per edge; the buffers are kept for the next fill,
  // since a fan fills thousands of triangles.
  static std::vector<std::int32_t> edgeA, edgeB;
  // Three values are kept per row: the left end, the right end and the row itself. The data
  // pointers are taken after both resizes, since a resize can move the storage. The buffers are
  // shared between calls, so two fills must not run at the same time.
  edgeA.resize(static_cast<std::size_t>(rowsA) * 3);
  edgeB.resize(static_cast<std::size_t>(rowsB) * 3);
  const std::int32_t* a = edgeA.data();
  const std::int32_t* b = edgeB.data();
  const int count =
      std::min(BuildLineRuns(apexX, apexY, ax, ay, edgeA.data(), static_cast<std::int32_t>(rowsA)),
               BuildLineRuns(apexX, apexY, bx, by, edgeB.data(), static_cast<std::int32_t>(rowsB)));
  // The first row where the edges' left ends part shows which edge lies to the right (edge A
  // when none does); the left edge gives the left ends, the right one the right ends.
  bool aRight = true;
  for (int i = 0; i < count; ++i) {
    if (a[3 * i] != b[3 * i]) {
      aRight = a[3 * i] > b[3 * i];
      break;
    }
  }
  const std::int32_t* left = aRight ? b : a;
  const std::int32_t* right = aRight ? a : b;
  std::uint8_t* pixels = Pixels(mask);
  for (int i = 0; i < count; ++i) {
    const int y = left[3 * i + 2];
    // Rows outside are skipped rather than ending the loop, because the walk may start outside the
    // mask and enter it later.
    if (y < 0 || y >= mask.height) continue;
    const int from = std::max(left[3 * i], 0);
    const int to = std::min(right[3 * i + 1], mask.width - 1);
    if (from <= to) {
      std::memset(pixels + static_cast<std::size_t>(y) * mask.width + from, level, to - from + 1);
    }
  }
}

// Places the four centres on the pixels around the middle and the start points left, up, right and
// down of them. The radius is the diagonal of a square with the longer half side plus 64, so the
// rim lies beyond the corners: 640 x 480 gives m = 384 and r = 543, while a corner is about 400
// away.
void MaskFanGeometry(int width, int height, MaskFanQuadrant (&quadrants)[4]) {
  const int hw = Half(width), hh = Half(height);
  const int m = std::max(hw, hh) + 64;
  const int r = static_cast<int>(std::sqrt(2.0 * m * m));
  quadrants[0] = {hw - 1, hh - 1, hw - 1 - r, hh - 1};
  quadrants[1] = {hw, hh - 1, hw, hh - 1 - r};
  quadrants[2] = {hw, hh, hw + r, hh};
  quadrants[3] = {hw - 1, hh, hw - 1, hh + r};
}

// Approximates the sector by thin triangles between successive rim points, with the level falling
// as the angle grows. Since y points down, increasing angles turn clockwise.
void MaskFillSector(MaskImage& mask, const MaskFanQuadrant& q, double angle0, double angle1) {
  const double t0 = angle0 * 3.1415 / 180;
  const double t1 = angle1 * 3.1415 / 180;
  const double dx = q.startX - q.centreX, dy = q.startY - q.centreY;
  auto pointAt = [&](double t, int& x, int& y) {
    x = q.centreX + static_cast<int>(dx * std::cos(t) - dy * std::sin(t) + 0.5);
    y = q.centreY + static_cast<int>(dx * std::sin(t) + dy * std::cos(t) + 0.5);
  };
  int px, py;
  pointAt(t0, px, py);
  for (int i = 0; i < 256; ++i) {
    int qx, qy;
    pointAt(t0 + i * (t1 - t0) / 255, qx, qy);
    // Steps that round to the same rim point draw nothing. px and py then stay at the last point
    // used, so the next triangle joins the previous one without a gap.
    if (qx == px && qy == py) continue;
    MaskFillTriangle(mask, q.centreX, q.centreY, px, py, qx, qy, 255 - i);
    px = qx;
    py = qy;
  }
}

void MaskDrawFan(MaskImage& mask, int width, int height, int exponent) {
  MaskFanQuadrant quadrants[4];
  MaskFanGeometry(width, height, quadrants);
  // Each blade runs through the whole level range by itself, so the blades open together. Exponent
  // 2 gives 4 blades of 22.5 degrees per quadrant.
  const int blades = 1 << std::clamp(exponent, 0, 3);
  for (const MaskFanQuadrant& q : quadrants) {
    double a0 = 0;
    for (int j = 0; j < blades; ++j) {
      const double a1 = a0 + 90.0 / blades;
      MaskFillSector(mask, q, a0, a1);
      a0 = a1;
    }
  }
}

}  // namespace sf
