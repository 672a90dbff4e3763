/*
 * Draws single-colour rectangles, lines and outlines into 32-bit images, with optional alpha and
 * tile mask, and computes related geometry: inverted lines, per-row line tables, point mapping and
 * border bands. FillRectColor and DrawLine both pass through PrepareFill, which settles clip and
 * mask and loads the alpha into the shared BlitState; they then choose a masked, blended or opaque
 * pixel loop that reads it back. Because that state is shared, one draw has to finish before the
 * next is prepared. Lines and line tables get their pixels from WalkLine, so they follow one
 * stepping rule.
 */
#include "graphics/fill_rect.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "base/clip_geometry.h"
#include "config/gameexe_config.h"
#include "graphics/draw_surface.h"
#include "graphics/full_blit.h"
#include "graphics/image_banks.h"
#include "kernels/blend_pipeline.h"
#include "kernels/blend_tables.h"
#include "kernels/blend_vector.h"

namespace sf {

// Source and target rectangles read by MapPointBetweenRects. While all zero, both sizes count as 1
// and points pass through unchanged.
MsgWinMapRectsRecord MsgWinMapRects{};

namespace {

// The colour word of an opaque write and the colour bytes a blend moves toward.
struct FillColour {
  uint32_t opaque;  // B, G, R, 255
  // Kept as int because the blend subtracts a pixel byte from them and the result may be negative.
  int b, g, r;
};

// Only the low byte of each colour field counts, so 300 acts as 44. Red 255 with green and blue 0
// gives the word 0xFFFF0000.
FillColour MakeFillColour(const FillRectRecord& rec) {
  const int b = rec.blue & 0xFF, g = rec.green & 0xFF, r = rec.red & 0xFF;
  return {static_cast<uint32_t>(b | g << 8 | r << 16) | 0xFF000000u, b, g, r};
}

// One pixel at effective weight e (1..255): whole at 255, else the colour bytes only.
inline void WriteWeighted(uint32_t& pixel, int e, const FillColour& colour,
                          const int32_t* const* clr) {
  if (e == 255) {
    pixel = colour.opaque;
    return;
  }
  auto* d = reinterpret_cast<uint8_t*>(&pixel);
  // The index is target minus current, from -255 to 255, so each row pointer must stand at its
  // zero entry with valid entries on both sides. The pixel's alpha byte is not written on this
  // path.
  const int32_t* row = clr[e];
  d[0] = static_cast<uint8_t>(d[0] + row[colour.b - d[0]]);
  d[1] = static_cast<uint8_t>(d[1] + row[colour.g - d[1]]);
  d[2] = static_cast<uint8_t>(d[2] + row[colour.r - d[2]]);
}

// The weight of a pixel whose pattern byte is m: the pattern weight alone at alpha 255, else the
// pattern weight times the alpha; 0 skips the pixel.
template <bool kOpaque>
inline int MaskedWeight(const BlitStateRecord& st, const int32_t* const* clr, uint8_t m) {
  const int v = MaskWeight(st, m);
  if constexpr (kOpaque) {
    return v;
  } else {
    return v == 0 ? 0 : clr[v][st.alphaByte];
  }
}

// The shift and offset clamps and the early returns shared by the fill and the line. False when
// nothing is to be drawn.
bool PrepareFill(FillRectRecord& rec) {
  // Runs first because the offset test below needs both the clamped mask and the lowest offset it
  // returns. The record is passed by reference, so the caller goes on with the clamped values.
  const int32_t lowest = ClampTileMask(rec.mask);
  if (!rec.pixels || (rec.alpha & 0xFF) == 0) return false;
  // At its lowest offset the mask lets nothing through, so the whole draw is dropped.
  if (rec.mask.pixels && rec.mask.offset == lowest) return false;
  // A pattern without bytes has no position.
  if (rec.mask.pixels && (rec.mask.width < 1 || rec.mask.height < 1)) return false;
  NormalizeClipRect(rec.clipX1, rec.clipY1, rec.clipX2, rec.clipY2, rec.width, rec.height);
  if (rec.clipX1 > rec.clipX2 || rec.clipY1 > rec.clipY2) return false;
  // Set only after the checks that can drop the draw. The value is 1 to 255 here, and the pixel
  // loops take the alpha from this state, not from the record.
  BlitState.alphaByte = rec.alpha & 0xFF;
  BlitState.alphaRow = ClrRow(BlitState.alphaByte);
  return true;
}

// Offset 255 counts as a fully open mask, so the faster unmasked loops are used.
bool MaskActive(const TileMask& mask) { return mask.pixels && mask.offset != 255; }

template <bool kOpaque>
void FillRowsMasked(const FillColour& colour) {
  BlitStateRecord& st = BlitState;
  const int32_t* const* clr = ClrTableAdr();
  uint32_t* row = st.dstPtr;
  // dstSkip is in bytes and the row pointer counts pixels, hence the division. For 100 columns in
  // a 640-wide image the skip is 2160 bytes, or 540 pixels, and the step is the full 640.
  for (int32_t y = 0; y < st.rows; ++y, row += st.cols + st.dstSkip / 4) {
    // Each row starts again at the same pattern column, which keeps the tiles aligned from row to
    // row.
    int32_t col = st.maskStartCol;
    for (int32_t x = 0; x < st.cols; ++x) {
      const int e = MaskedWeight<kOpaque>(st, clr, st.maskRowPtr[col]);
      if (e != 0) WriteWeighted(row[x], e, colour, clr);
      if (++col == st.maskWidth) col = 0;
    }
    AdvanceMaskRow(st);
  }
}

// Reached with an alpha of 1 to 254 only, since 0 has been dropped and 255 goes to FillRowsOpaque.
void FillRowsBlend(const FillColour& colour) {
  const BlitStateRecord& st = BlitState;
  const int32_t* const* clr = ClrTableAdr();
  uint32_t* row = st.dstPtr;
  for (int32_t y = 0; y < st.rows; ++y, row += st.cols + st.dstSkip / 4) {
    for (int32_t x = 0; x < st.cols; ++x) WriteWeighted(row[x], st.alphaByte, colour, clr);
  }
}

void FillRowsOpaque(const FillColour& colour) {
  const BlitStateRecord& st = BlitState;
  uint32_t* row = st.dstPtr;
  for (int32_t y = 0; y < st.rows; ++y, row += st.cols + st.dstSkip / 4) {
    FillRowWords(row, st.cols, colour.opaque);
  }
}

// Visits the pixels of the line from (x1, y1) to (x2, y2), both ends included, with the error
// term starting at -major so that a tie takes the minor step at once. `visit` gets the pixel
// and the x and y steps just taken to reach it (0 for the first).
template <typename VisitFn>
void WalkLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, VisitFn&& visit) {
  // Widened to 64 bits before subtracting, because the distance between two far-apart 32-bit
  // coordinates may not fit in 32.
  const int64_t dx = std::llabs(static_cast<int64_t>(x2) - x1);
  const int64_t dy = std::llabs(static_cast<int64_t>(y2) - y1);
  const int32_t sx = x2 >= x1 ? 1 : -1, sy = y2 >= y1 ? 1 : -1;
  const bool xMajor = dx > dy;
  const int64_t major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
  int32_t x = x1, y = y1, stepX = 0, stepY = 0;
  // From (0,0) to (4,2) the term starts at -4 and gains 4 per pixel. It reaches 0 at once, so y
  // steps and the term drops to -8; the visited pixels are (0,0), (1,1), (2,1), (3,2) and (4,2).
  // When both ends are equal, the loop visits that one pixel.
  int64_t e = -major;
  for (int64_t i = 0; i <= major; ++i) {
    visit(x, y, stepX, stepY);
    stepX = xMajor ? sx : 0;
    stepY = xMajor ? 0 : sy;
    e += 2 * minor;
    if (e >= 0) {
      (xMajor ? stepY : stepX) = xMajor ? sy : sx;
      e -= 2 * major;
    }
    x += stepX;
    y += stepY;
  }
}

// Steps a pattern index by -1, 0 or +1, wrapping at both ends.
inline int32_t WrapStep(int32_t i, int32_t step, int32_t size) {
  i += step;
  if (i < 0) return size - 1;
  if (i == size) return 0;
  return i;
}

template <bool kMasked, bool kOpaque>
void DrawLinePixels(const LineRecord& rec, const FillColour& colour) {
  const BlitStateRecord& st = BlitState;
  const int32_t* const* clr = ClrTableAdr();
  const TileMask& mask = rec.mask;
  int32_t col = 0, row = 0;
  if constexpr (kMasked) {
    // The pattern position comes from the clipped start point. WalkLine reports steps of 0 for the
    // first pixel, so the WrapStep calls below leave this position as it is there.
    col = PatternPosition(rec.x1, mask.originX, mask.width);
    row = PatternPosition(rec.y1, mask.originY, mask.height);
  }
  WalkLine(rec.x1, rec.y1, rec.x2, rec.y2, [&](int32_t x, int32_t y, int32_t sx, int32_t sy) {
    uint32_t& pixel = rec.pixels[static_cast<int64_t>(y) * rec.width + x];
    if constexpr (kMasked) {
      // Follows the pixel's own steps, so the pattern needs no division per pixel. WrapStep is
      // enough because a step never exceeds 1 either way.
      col = WrapStep(col, sx, mask.width);
      row = WrapStep(row, sy, mask.height);
      const int e = MaskedWeight<kOpaque>(st, clr, mask.pixels[row * mask.width + col]);
      if (e != 0) WriteWeighted(pixel, e, colour, clr);
    } else if constexpr (kOpaque) {
      pixel = colour.opaque;
    } else {
      WriteWeighted(pixel, st.alphaByte, colour, clr);
    }
  });
}

// Calls draw(x1, y1, x2, y2) for the edges of an outline: the top, the bottom unless it is the
// top, and the two sides over the inner rows, so that no corner is drawn twice.
template <typename DrawEdgeFn>
void ForEachOutlineEdge(int32_t x1, int32_t y1, int32_t x2, int32_t y2, DrawEdgeFn&& draw) {
  // Only the rows need ordering, for the inner range y1 + 1 to y2 - 1; the line drawers accept x
  // in either direction.
  if (y1 > y2) std::swap(y1, y2);
  draw(x1, y1, x2, y1);
  // An outline one row high is a single line. Drawing it twice would blend it twice or, when
  // inverting, undo it.
  if (y1 == y2) return;
  draw(x1, y2, x2, y2);
  if (y2 == y1 + 1) return;
  draw(x1, y1 + 1, x1, y2 - 1);
  draw(x2, y1 + 1, x2, y2 - 1);
}

}  // namespace

// Takes the record by value, so the clamping and swapping below do not reach the caller's copy.
void FillRectColor(FillRectRecord rec) {
  if (!PrepareFill(rec)) return;
  if (rec.x1 > rec.x2) std::swap(rec.x1, rec.x2);
  if (rec.y1 > rec.y2) std::swap(rec.y1, rec.y2);
  // Without this test, a rectangle outside the clip would give a zero or negative column or row
  // count below.
  if (rec.x1 > rec.clipX2 || rec.x2 < rec.clipX1 || rec.y1 > rec.clipY2 || rec.y2 < rec.clipY1) {
    return;
  }
  // Both ends are inclusive: x 10 to 50 in a clip of 20 to 30 leaves 20 to 30, which is 11
  // columns.
  const int32_t x1 = std::max(rec.x1, rec.clipX1), x2 = std::min(rec.x2, rec.clipX2);
  const int32_t y1 = std::max(rec.y1, rec.clipY1), y2 = std::min(rec.y2, rec.clipY2);
  BlitStateRecord& st = BlitState;
  st.dstPtr = rec.pixels + static_cast<int64_t>(y1) * rec.width + x1;
  st.cols = x2 - x1 + 1;
  st.rows = y2 - y1 + 1;
  st.dstSkip = (rec.width - st.cols) * 4;
  const FillColour colour = MakeFillColour(rec);
  const bool opaque = st.alphaByte == 255;
  if (MaskActive(rec.mask)) {
    // Takes the first pixel really drawn, not the rectangle's own corner, so the pattern position
    // matches the place where the loops start.
    SetBlitStateMask(rec.mask, x1, y1);
    if (opaque) {
      FillRowsMasked<true>(colour);
    } else {
      FillRowsMasked<false>(colour);
    }
  } else if (opaque) {
    FillRowsOpaque(colour);
  } else {
    FillRowsBlend(colour);
  }
}

void DrawLine(LineRecord rec) {
  if (!PrepareFill(rec)) return;
  // Moves the end points into the clip, or returns false when the line misses it. The pixel loop
  // indexes the image without bounds checks and depends on this.
  if (!ClipLineToRect(rec.x1, rec.y1, rec.x2, rec.y2, rec.clipX1, rec.clipY1, rec.clipX2,
                      rec.clipY2)) {
    return;
  }
  const FillColour colour = MakeFillColour(rec);
  const bool opaque = BlitState.alphaByte == 255;
  if (MaskActive(rec.mask)) {
    // Supplies the mask settings that MaskedWeight reads from BlitState; DrawLinePixels tracks the
    // pattern position itself.
    SetBlitStateMask(rec.mask, rec.x1, rec.y1);
    if (opaque) {
      DrawLinePixels<true, true>(rec, colour);
    } else {
      DrawLinePixels<true, false>(rec, colour);
    }
  } else if (opaque) {
    DrawLinePixels<false, true>(rec, colour);
  } else {
    DrawLinePixels<false, false>(rec, colour);
  }
}

void DrawRectOutline(FillRectRecord rec) {
  ForEachOutlineEdge(rec.x1, rec.y1, rec.x2, rec.y2,
                     [&rec](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
                       LineRecord edge = rec;
                       edge.x1 = x1;
                       edge.y1 = y1;
                       edge.x2 = x2;
                       edge.y2 = y2;
                       DrawLine(edge);
                     });
}

void DrawInvertLine(uint32_t* pixels, int32_t width, int32_t height, int32_t x1, int32_t y1,
                    int32_t x2, int32_t y2, int32_t clipX1, int32_t clipY1, int32_t clipX2,
                    int32_t clipY2) {
  if (!pixels) return;
  NormalizeClipRect(clipX1, clipY1, clipX2, clipY2, width, height);
  if (clipX1 > clipX2 || clipY1 > clipY2) return;
  if (!ClipLineToRect(x1, y1, x2, y2, clipX1, clipY1, clipX2, clipY2)) return;
  WalkLine(x1, y1, x2, y2, [&](int32_t x, int32_t y, int32_t, int32_t) {
    // Flips the three colour bytes and keeps alpha, so drawing the same line a second time
    // restores the image.
    pixels[static_cast<int64_t>(y) * width + x] ^= 0x00FFFFFFu;
  });
}

// Draws on the frame's surface within the current DrawClip, so repeating the call with the same
// clip and corners removes the outline.
void DrawInvertRectOutline(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  ForEachOutlineEdge(x1, y1, x2, y2, [](int32_t ax, int32_t ay, int32_t bx, int32_t by) {
    DrawInvertLine(DrawSurface.pixels, DrawSurface.width, DrawSurface.height, ax, ay, bx, by,
                   DrawClip.x1, DrawClip.y1, DrawClip.x2, DrawClip.y2);
  });
}

namespace {

// Walks the line and hands each row's run (left end, right end, row) to emit, from y1 to y2.
template <typename EmitFn>
int32_t WalkRowRuns(int32_t x1, int32_t y1, int32_t x2, int32_t y2, EmitFn&& emit) {
  int32_t count = 0, runLeft = x1, runRight = x1, runY = y1;
  // A run is handed out when the row changes, so the last one needs the call after the walk. From
  // (0,0) to (4,1) this gives 0 to 1 on row 0 and 2 to 4 on row 1, and the count 2.
  WalkLine(x1, y1, x2, y2, [&](int32_t x, int32_t y, int32_t, int32_t) {
    if (y != runY) {
      emit(count++, runLeft, runRight, runY);
      runLeft = runRight = x;
      runY = y;
    }
    // Minimum and maximum are both tracked because the line may run to the left.
    runLeft = std::min(runLeft, x);
    runRight = std::max(runRight, x);
  });
  emit(count++, runLeft, runRight, runY);
  return count;
}

}  // namespace

int32_t BuildLinePoints(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t* points,
                        int32_t capacity, int32_t side) {
  const int64_t dy = std::llabs(static_cast<int64_t>(y2) - y1);
  // The line covers dy + 1 rows, one point each, so capacity 480 takes rows 0 to 479. A longer
  // line writes nothing and returns 0. The array must hold two values per point.
  if (dy >= capacity) return 0;
  return WalkRowRuns(x1, y1, x2, y2, [&](int32_t i, int32_t left, int32_t right, int32_t y) {
    points[2 * i] = side == 0 ? left : right;
    points[2 * i + 1] = y;
  });
}

int32_t BuildLineRuns(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t* runs,
                      int32_t capacity) {
  const int64_t dy = std::llabs(static_cast<int64_t>(y2) - y1);
  // Same limit as in BuildLinePoints, but each row takes three values, so the array must hold 3 *
  // capacity.
  if (dy >= capacity) return 0;
  return WalkRowRuns(x1, y1, x2, y2, [&](int32_t i, int32_t left, int32_t right, int32_t y) {
    runs[3 * i] = left;
    runs[3 * i + 1] = right;
    runs[3 * i + 2] = y;
  });
}

void MapPointBetweenRects(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) {
  const MsgWinMapRectsRecord& m = MsgWinMapRects;
  auto mapAxis = [](int32_t& a, int32_t& b, int32_t s1, int32_t s2, int32_t t1, int32_t t2) {
    const int64_t lowS = std::min(s1, s2), lowT = std::min(t1, t2);
    const int64_t sizeS = static_cast<int64_t>(std::max(s1, s2)) - lowS + 1;
    const int64_t sizeT = static_cast<int64_t>(std::max(t1, t2)) - lowT + 1;
    if (sizeS == sizeT) return;
    // Multiplies before dividing, in 64 bits, to keep precision without overflow. Mapping 0 to 99
    // onto 200 to 399 sends 50 to 200 + 50 * 200 / 100 = 300.
    a = static_cast<int32_t>(lowT + (a - lowS) * sizeT / sizeS);
    b = static_cast<int32_t>(lowT + (b - lowS) * sizeT / sizeS);
  };
  mapAxis(x1, x2, m.srcX1, m.srcX2, m.dstX1, m.dstX2);
  mapAxis(y1, y2, m.srcY1, m.srcY2, m.dstY1, m.dstY2);
}

// Computes the bands of screen around a rectangle in the order top, bottom, left, right. On a 640
// by 480 screen, a full-width rectangle at top 40 with height 400 uses rows 0 to 39 and 440 to 479
// and no side bands.
void ComputeBorderRects(BorderRects* out, int top, int width, int height, int left) {
  const ImageBankRecord& screen = ImageBank[kBankScreen];
  // Until the screen bank holds an image, the configured screen size is used.
  const bool sized = screen.block.data != nullptr;
  const int sw = sized ? screen.width : Gameexe.early.screenWidth;
  const int sh = sized ? screen.height : Gameexe.early.screenHeight;
  // 64-bit sums: a rectangle far outside the screen must not wrap into it.
  const long long bottom = static_cast<long long>(top) + height;
  const long long right = static_cast<long long>(left) + width;
  *out = BorderRects{};
  out->used[0] = top > 0 ? 1 : 0;
  out->used[1] = bottom < sh ? 1 : 0;
  out->used[2] = left > 0 ? 1 : 0;
  out->used[3] = right < sw ? 1 : 0;
  // The side bands cover only the rows between the top and bottom bands, so no pixel belongs to
  // two of them.
  const int t = top > 0 ? top : 0;
  const int b = out->used[1] != 0 ? static_cast<int>(bottom - 1) : sh - 1;
  const int rows[4][4] = {{0, 0, sw - 1, top - 1},
                          {0, static_cast<int>(std::max(bottom, 0LL)), sw - 1, sh - 1},
                          {0, t, left - 1, b},
                          {static_cast<int>(std::max(right, 0LL)), t, sw - 1, b}};
  for (int i = 0; i < 4; ++i) {
    out->x1[i] = rows[i][0];
    out->y1[i] = rows[i][1];
    out->x2[i] = rows[i][2];
    out->y2[i] = rows[i][3];
  }
}

void FillBorderRectsBlack(const BorderRects& bands) {
  FillRectRecord fill{};
  fill.pixels = DrawSurface.pixels;
  fill.width = DrawSurface.width;
  fill.height = DrawSurface.height;
  fill.clipX1 = DrawClip.x1;
  fill.clipY1 = DrawClip.y1;
  fill.clipX2 = DrawClip.x2;
  fill.clipY2 = DrawClip.y2;
  // The colour fields stay 0 from the initialisation, so this full alpha writes solid black.
  fill.alpha = 255;
  for (int i = 0; i < 4; ++i) {
    // The corner tests are needed because FillRectColor swaps reversed corners and would paint an
    // empty band. With top 0, for example, the top band runs from row 0 to row -1.
    if (bands.used[i] == 0 || bands.x1[i] > bands.x2[i] || bands.y1[i] > bands.y2[i]) continue;
    fill.x1 = bands.x1[i];
    fill.y1 = bands.y1[i];
    fill.x2 = bands.x2[i];
    fill.y2 = bands.y2[i];
    FillRectColor(fill);
  }
}

}  // namespace sf
