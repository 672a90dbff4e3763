// The hik layers on the screen: random start phases, the per-frame layout (offsets, endless auto
// scroll, motion along a path, stretched size, clip and alpha), the redraw marks of the layers
// that changed, and the drawing of the layers with the G00 file system's buffer draws, which
// leaves out what an opaque layer over another hides and blends a translucent stretched layer
// over a still one in one pass.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "base/clip_geometry.h"
#include "base/maths.h"
#include "graphics/draw_surface.h"
#include "graphics/g00_fs.h"
#include "graphics/redraw_map.h"
#include "scene_effects/hik/hik.h"

namespace sf {

namespace {

constexpr int kRandomDraw = 2;
constexpr HikRect kNoRect{-1, -1, -1, -1};
// Positions and edges from a file's values are summed in 64 bits and kept in range.
int Sat(std::int64_t v) {
  return static_cast<int>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

bool SameRect(const HikRect& a, const HikRect& b) {
  return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}

bool IsNone(const HikRect& r) { return r.x1 == -1 && r.y1 == -1 && r.x2 == -1 && r.y2 == -1; }

HikRect Normalised(const HikRect& r) {
  return HikRect{std::min(r.x1, r.x2), std::min(r.y1, r.y2), std::max(r.x1, r.x2),
                 std::max(r.y1, r.y2)};
}

// The intersection; false when it is empty.
bool Intersect(const HikRect& a, const HikRect& b, HikRect* out) {
  *out = HikRect{std::max(a.x1, b.x1), std::max(a.y1, b.y1), std::min(a.x2, b.x2),
                 std::min(a.y2, b.y2)};
  return out->x1 <= out->x2 && out->y1 <= out->y2;
}

// The size of a stretch mode (21101): the given size, the screen's, the cell's or the hik's.
int StretchSize(int mode, int given, int screen, int cell, int hik) {
  switch (mode) {
    case 0:
      return std::clamp(given, -kHikMaxExtent, kHikMaxExtent);
    case 1:
      return screen;
    case 2:
      return cell;
    case 4:
      return std::clamp(hik, -kHikMaxExtent, kHikMaxExtent);
    default:
      return 0;
  }
}

// The phase and offset of one auto-scroll axis over its span; the products in 64 bits.
void ScrollAxis(std::int32_t* phase, std::int32_t* offset, int span, int direction, int period,
                std::uint32_t t, HikLayer* layer) {
  if (span <= 0 || direction == 0 || period <= 0) return;
  const auto p = static_cast<std::uint32_t>(period);
  const std::uint32_t now = (static_cast<std::uint32_t>(*phase) + t) % p;
  *phase = static_cast<std::int32_t>(now);
  auto value = static_cast<std::int32_t>(std::uint64_t{now} * static_cast<std::uint32_t>(span) / p);
  if (direction == 1) value = -value;
  if (value == *offset) return;
  *offset = value;
  ++layer->redrawCount;
}

void PathMotion(HikLayer* layer, std::uint32_t t) {
  const auto period = static_cast<std::uint32_t>(layer->pathPeriod);
  const std::uint32_t phase = (static_cast<std::uint32_t>(layer->pathPhase) + t) % period;
  layer->pathPhase = static_cast<std::int32_t>(phase);
  const int scale = layer->pathHalfPixel == 1 ? 2 : 1;
  const std::int64_t x1 = std::int64_t{layer->pathX1} * scale,
                     y1 = std::int64_t{layer->pathY1} * scale;
  const std::int64_t x2 = std::int64_t{layer->pathX2} * scale,
                     y2 = std::int64_t{layer->pathY2} * scale;
  const std::uint64_t length = static_cast<std::uint64_t>(
      std::max(x1 > x2 ? x1 - x2 : x2 - x1, y1 > y2 ? y1 - y2 : y2 - y1));
  const int n = Sat(static_cast<std::int64_t>(length * phase / period));
  std::int32_t x = 0, y = 0;
  StepAlongLine(Sat(x1), Sat(y1), Sat(x2), Sat(y2), n, &x, &y);
  if (x != layer->pathX) {
    layer->pathX = x;
    ++layer->redrawCount;
  }
  if (y != layer->pathY) {
    layer->pathY = y;
    ++layer->redrawCount;
  }
}

// The cell of a kind-2 pattern: the parity of the half-pixel offsets picks one of four.
void PickCellByOffset(HikLayer* layer, const HikPattern& pattern) {
  int index = 0;
  if (layer->autoScroll == 1) {
    if (layer->scrollHalfPixel == 1) {
      index = (layer->scrollOffsetX & 1) + 2 * (layer->scrollOffsetY & 1);
    }
  } else if (layer->path == 1 && layer->pathHalfPixel == 1) {
    index = (layer->pathX & 1) + 2 * (layer->pathY & 1);
  }
  if (index >= pattern.cellCount) index = 0;
  if (index == layer->cell) return;
  layer->cell = index;
  ++layer->redrawCount;
}

// One axis's drawn range from pos: to the screen's edge, or the extent; false when none.
bool AxisRange(int pos, int extent, bool toEdge, int screen, int* from, int* to) {
  if (toEdge) {
    if (pos >= screen) return false;
    *from = pos;
    *to = screen - 1;
    return true;
  }
  if (extent <= 0) return false;
  *from = pos;
  *to = Sat(std::int64_t{pos} + extent - 1);
  return true;
}

void HikLayoutLayer(HikLayer* layer, const HikData* data, const HikPattern& pattern,
                    const HikCell& cell, int px, int py, int screenW, int screenH) {
  layer->visible = 0;
  int cw = -1, ch = -1;
  if (cell.image >= 0) {
    G00FsGet(cell.image, 0);
    G00FsGetCellSize(cell.image, 0, &cw, &ch);
  }
  if (layer->clipOn != 0) {
    layer->screenClip =
        HikRect{Sat(std::int64_t{px} + layer->clip.x1), Sat(std::int64_t{py} + layer->clip.y1),
                Sat(std::int64_t{px} + layer->clip.x2), Sat(std::int64_t{py} + layer->clip.y2)};
  }
  const bool sized = cw > 0 && ch > 0;
  const std::uint32_t t = HikIsSkipping(data) != 0 ? 0 : static_cast<std::uint32_t>(data->elapsed);
  if (sized) {
    if (layer->stretch != 0) {
      layer->stretchW = StretchSize(layer->stretchXMode, layer->stretchX, screenW, cw, data->width);
      layer->stretchH =
          StretchSize(layer->stretchYMode, layer->stretchY, screenH, ch, data->height);
    }
    if (layer->autoScroll != 0) {
      const int scale = layer->scrollHalfPixel == 1 ? 2 : 1;
      const int spanW = (layer->stretch != 0 ? layer->stretchW : cw) * scale;
      const int spanH = (layer->stretch != 0 ? layer->stretchH : ch) * scale;
      ScrollAxis(&layer->scrollPhaseX, &layer->scrollOffsetX, spanW, layer->scrollXDir,
                 layer->scrollXPeriod, t, layer);
      ScrollAxis(&layer->scrollPhaseY, &layer->scrollOffsetY, spanH, layer->scrollYDir,
                 layer->scrollYPeriod, t, layer);
    }
    if (layer->path != 0 && layer->pathPeriod > 0) PathMotion(layer, t);
  }
  if (pattern.kind == 2) PickCellByOffset(layer, pattern);
  const bool scrollHalf = layer->scrollHalfPixel == 1, pathHalf = layer->pathHalfPixel == 1;
  layer->drawScrollX = scrollHalf ? layer->scrollOffsetX >> 1 : layer->scrollOffsetX;
  layer->drawScrollY = scrollHalf ? layer->scrollOffsetY >> 1 : layer->scrollOffsetY;
  const int pathX = pathHalf ? layer->pathX >> 1 : layer->pathX;
  const int pathY = pathHalf ? layer->pathY >> 1 : layer->pathY;
  layer->drawX = Sat(std::int64_t{layer->offsetX} + cell.offsetX + pathX + px);
  layer->drawY = Sat(std::int64_t{layer->offsetY} + cell.offsetY + pathY + py);
  layer->drawAlpha = cell.alpha;
  if (!sized) return;
  int ew = cw, eh = ch;
  bool edgeX = false, edgeY = false;
  if (layer->autoScroll != 0) {
    const bool pathOn = layer->path != 0;
    edgeX = layer->extentXMode == 3 && !pathOn;
    edgeY = layer->extentYMode == 3 && !pathOn;
    ew = layer->extentXMode == 3
             ? screenW
             : StretchSize(layer->extentXMode, layer->extentX, screenW, cw, data->width);
    eh = layer->extentYMode == 3
             ? screenH
             : StretchSize(layer->extentYMode, layer->extentY, screenH, ch, data->height);
  } else if (layer->stretch != 0) {
    ew = layer->stretchW;
    eh = layer->stretchH;
  }
  HikRect drawn;
  if (!AxisRange(layer->drawX, ew, edgeX, screenW, &drawn.x1, &drawn.x2) ||
      !AxisRange(layer->drawY, eh, edgeY, screenH, &drawn.y1, &drawn.y2)) {
    layer->drawn = kNoRect;
    return;
  }
  layer->drawn = drawn;
  HikRect visible = drawn;
  if (layer->clipOn == 0 || Intersect(drawn, Normalised(layer->screenClip), &visible)) {
    layer->visibleRect = visible;
    layer->visible = 1;
  } else {
    layer->drawn = kNoRect;
    layer->visibleRect = kNoRect;
  }
}

void MarkRect(const HikRect& r) {
  if (!IsNone(r)) RedrawMarkRect(r.x1, r.y1, r.x2, r.y2);
}

// The cell a layer draws this frame; null when it draws nothing.
const HikCell* DrawnCell(const HikLayer& layer) {
  if (layer.pastEnd != 0 || layer.started == 0 || layer.visible == 0) return nullptr;
  if (layer.pattern < 0 || layer.pattern >= layer.patternCount) return nullptr;
  const HikPattern& pattern = HikPatternsOf(&layer)[layer.pattern];
  if (layer.cell < 0 || layer.cell >= pattern.cellCount) return nullptr;
  const HikCell& cell = HikCellsOf(&pattern)[layer.cell];
  return layer.drawAlpha == 0 || cell.image < 0 ? nullptr : &cell;
}

// Where a layer may draw: the surface cut to the given clip and the layer's own. Every clip stays
// on the surface, so that a file's far clip rectangle cannot make the tiled draws walk tiles off
// the screen. False when nothing is left.
bool LayerClip(const HikLayer& layer, const DrawSurfaceRecord& surface, const HikRect& given,
               HikRect* clip) {
  const HikRect whole{0, 0, surface.width - 1, surface.height - 1};
  *clip = whole;
  if (!IsNone(given) && !Intersect(Normalised(given), whole, clip)) return false;
  return layer.clipOn == 0 || Intersect(Normalised(layer.screenClip), *clip, clip);
}

// The image of a layer's cell when it is a whole opaque one; null for any other.
const G00Image* WholeOpaqueImage(const HikCell& cell) {
  if (cell.image < 0 || cell.image >= kG00FsSlotCount) return nullptr;
  G00FsGet(cell.image, 1);
  const G00Image& image = G00FsTable[cell.image].image;
  return G00ImageWholeOpaquePixels(&image) != nullptr ? &image : nullptr;
}

// Where a still layer places its whole image.
HikRect StillRect(const HikLayer& layer, const G00Image& image) {
  return HikRect{layer.drawX, layer.drawY, Sat(std::int64_t{layer.drawX} + image.width - 1),
                 Sat(std::int64_t{layer.drawY} + image.height - 1)};
}

// The rectangle a layer replaces whole, all four bytes of each pixel, within its clip: a still
// or tiled layer of a whole opaque image at alpha 255 (tiles start at most a tile before the
// area, so they leave no gap in it). False when it has none.
bool OpaqueCover(const HikLayer& layer, const HikCell& cell, const HikRect& clip, HikRect* cover) {
  if (layer.drawAlpha != 255 || layer.stretch != 0) return false;
  const G00Image* image = WholeOpaqueImage(cell);
  if (image == nullptr) return false;
  const HikRect placed = layer.autoScroll != 0 ? Normalised(layer.drawn) : StillRect(layer, *image);
  return Intersect(placed, clip, cover);
}

// The parts of a layer's clip that no layer drawn over it replaces whole.
constexpr int kClipPieceMax = 16;
// How many of the layers drawn next are asked what they replace (a file may hold many).
constexpr int kCoverScanMax = 16;
struct ClipPieces {
  HikRect rects[kClipPieceMax];
  int count;
};

// Takes the cover out of the pieces; false, leaving them as they were, when the rest would need
// more pieces than the record holds.
bool TakeOut(ClipPieces* pieces, const HikRect& cover) {
  ClipPieces rest;
  rest.count = 0;
  for (int i = 0; i < pieces->count; ++i) {
    const HikRect& r = pieces->rects[i];
    HikRect o;
    HikRect parts[4];
    int n = 0;
    if (!Intersect(r, cover, &o)) {
      parts[n++] = r;
    } else {
      if (r.y1 < o.y1) parts[n++] = HikRect{r.x1, r.y1, r.x2, o.y1 - 1};
      if (o.y2 < r.y2) parts[n++] = HikRect{r.x1, o.y2 + 1, r.x2, r.y2};
      if (r.x1 < o.x1) parts[n++] = HikRect{r.x1, o.y1, o.x1 - 1, o.y2};
      if (o.x2 < r.x2) parts[n++] = HikRect{o.x2 + 1, o.y1, r.x2, o.y2};
    }
    if (rest.count + n > kClipPieceMax) return false;
    for (int k = 0; k < n; ++k) rest.rects[rest.count++] = parts[k];
  }
  *pieces = rest;
  return true;
}

// Draws the layer within a clip on the surface; the tiles and stretched pixels keep their places
// whatever the clip, so the layer may be drawn a piece at a time.
void HikDrawLayer(const HikLayer& layer, const HikCell& cell, const DrawSurfaceRecord& surface,
                  const HikRect& clip) {
  const int pattern = std::max(cell.pattern, 0);
  const HikRect& d = layer.drawn;
  const int alpha = layer.drawAlpha;
  if (layer.autoScroll != 0 && layer.stretch != 0) {
    G00FsDrawTiledStretched(cell.image, pattern, surface.pixels, surface.width, surface.height,
                            layer.drawScrollX, layer.drawScrollY, layer.stretchW, layer.stretchH,
                            d.x1, d.y1, d.x2, d.y2, clip.x1, clip.y1, clip.x2, clip.y2, alpha);
  } else if (layer.autoScroll != 0) {
    G00FsDrawTiled(cell.image, pattern, surface.pixels, surface.width, surface.height,
                   layer.drawScrollX, layer.drawScrollY, d.x1, d.y1, d.x2, d.y2, clip.x1, clip.y1,
                   clip.x2, clip.y2, alpha, 0);
  } else if (layer.stretch != 0) {
    G00FsDrawStretchedToBuffer(cell.image, pattern, surface.pixels, surface.width, surface.height,
                               d.x1, d.y1, d.x2, d.y2, clip.x1, clip.y1, clip.x2, clip.y2, alpha);
  } else {
    G00FsDrawToBuffer(cell.image, pattern, surface.pixels, surface.width, surface.height,
                      layer.drawX, layer.drawY, clip.x1, clip.y1, clip.x2, clip.y2, alpha, 0);
  }
}

// The parts of layer l's clip that the layers drawn over it leave to be seen: what they replace
// whole would never show.
ClipPieces SeenPieces(const HikLayer* layers, int l, const HikRect& clip,
                      const DrawSurfaceRecord& surface, const HikRect& given) {
  ClipPieces pieces;
  pieces.rects[0] = clip;
  pieces.count = 1;
  for (int over = l - 1; over >= std::max(0, l - kCoverScanMax) && pieces.count > 0; --over) {
    const HikCell* overCell = DrawnCell(layers[over]);
    HikRect overClip, cover;
    if (overCell != nullptr && LayerClip(layers[over], surface, given, &overClip) &&
        OpaqueCover(layers[over], *overCell, overClip, &cover) && !TakeOut(&pieces, cover)) {
      break;
    }
  }
  return pieces;
}

// Layer l, a still whole opaque image at alpha 255, and the layer drawn next, a whole opaque
// image stretched over it at a constant alpha, drawn together: where both reach, one pass blends
// the stretched pixels over the still ones instead of copying those first. False, drawing
// nothing, when the two are not such a pair or their parts do not fit the records.
bool DrawStretchOverStill(const HikLayer* layers, int l, const HikCell& lowerCell,
                          const ClipPieces& lowerPieces, const DrawSurfaceRecord& surface,
                          const HikRect& given) {
  const HikLayer& lower = layers[l];
  const HikLayer& upper = layers[l - 1];
  if (lower.autoScroll != 0 || lower.stretch != 0 || lower.drawAlpha != 255 ||
      upper.autoScroll != 0 || upper.stretch == 0 || upper.drawAlpha == 255) {
    return false;
  }
  const HikCell* upperCell = DrawnCell(upper);
  HikRect upperClip, reach;
  if (upperCell == nullptr || !LayerClip(upper, surface, given, &upperClip)) return false;
  const G00Image* base = WholeOpaqueImage(lowerCell);
  const G00Image* top = WholeOpaqueImage(*upperCell);
  if (base == nullptr || top == nullptr ||
      !Intersect(Normalised(upper.drawn), StillRect(lower, *base), &reach) ||
      !Intersect(reach, upperClip, &reach)) {
    return false;
  }
  ClipPieces both;
  both.count = 0;
  for (int i = 0; i < lowerPieces.count; ++i) {
    if (Intersect(lowerPieces.rects[i], reach, &both.rects[both.count])) ++both.count;
  }
  if (both.count == 0) return false;
  ClipPieces lowerRest = lowerPieces;
  ClipPieces upperRest = SeenPieces(layers, l - 1, upperClip, surface, given);
  for (int i = 0; i < both.count; ++i) {
    if (!TakeOut(&lowerRest, both.rects[i]) || !TakeOut(&upperRest, both.rects[i])) return false;
  }
  for (int i = 0; i < lowerRest.count; ++i) {
    HikDrawLayer(lower, lowerCell, surface, lowerRest.rects[i]);
  }
  const HikRect& d = upper.drawn;
  for (int i = 0; i < both.count; ++i) {
    const HikRect& q = both.rects[i];
    if (!G00StretchCellOverCell(top, base, lower.drawX, lower.drawY, surface.pixels, surface.width,
                                surface.height, d.x1, d.y1, d.x2, d.y2, q.x1, q.y1, q.x2, q.y2,
                                upper.drawAlpha)) {
      HikDrawLayer(lower, lowerCell, surface, q);
      HikDrawLayer(upper, *upperCell, surface, q);
    }
  }
  for (int i = 0; i < upperRest.count; ++i) {
    HikDrawLayer(upper, *upperCell, surface, upperRest.rects[i]);
  }
  return true;
}

}  // namespace

void HikRandomPhase(HikLayer* layer) {
  layer->scrollPhaseX = layer->scrollPhaseY = 0;
  if (layer->autoScroll != 0 && layer->scrollRandomPhase != 0) {
    const bool xOn = layer->scrollXDir != 0 && layer->scrollXPeriod > 0;
    const bool yOn = layer->scrollYDir != 0 && layer->scrollYPeriod > 0;
    const auto px = static_cast<std::uint32_t>(layer->scrollXPeriod);
    const auto py = static_cast<std::uint32_t>(layer->scrollYPeriod);
    // With both axes on, the longer period's phase keeps the shorter one's remainder, so the
    // two scrolls stay in step.
    const auto joined = [](std::uint32_t shortP, std::uint32_t longP, std::uint32_t* shortPhase,
                           std::uint32_t* longPhase) {
      const std::uint32_t r = GetRandom(kRandomDraw);
      *shortPhase = r % shortP;
      const std::uint32_t k = longP / shortP;
      *longPhase = k >= 2 ? (GetRandom(kRandomDraw) % k) * shortP + r % shortP : r % shortP;
    };
    std::uint32_t x = 0, y = 0;
    if (xOn && yOn) {
      if (px < py) {
        joined(px, py, &x, &y);
      } else {
        joined(py, px, &y, &x);
      }
    } else if (xOn) {
      x = GetRandom(kRandomDraw) % px;
    } else if (yOn) {
      y = GetRandom(kRandomDraw) % py;
    }
    layer->scrollPhaseX = static_cast<std::int32_t>(x);
    layer->scrollPhaseY = static_cast<std::int32_t>(y);
  }
  layer->pathPhase = 0;
  if (layer->path != 0 && layer->pathPeriod > 0 && layer->pathRandomPhase != 0) {
    layer->pathPhase = static_cast<std::int32_t>(GetRandom(kRandomDraw) %
                                                 static_cast<std::uint32_t>(layer->pathPeriod));
  }
}

void HikResetLayerRects(HikData* data) {
  for (int l = 0; l < data->layerCount; ++l) {
    HikLayer& layer = HikLayersOf(data)[l];
    layer.drawn = kNoRect;
    layer.drawX = layer.drawY = 0;
    layer.drawAlpha = 255;
    layer.stretchW = layer.stretchH = 0;
  }
}

void HikLayoutLayers(HikData* data, int px, int py, int screenW, int screenH) {
  for (int l = 0; l < data->layerCount; ++l) {
    HikLayer* layer = &HikLayersOf(data)[l];
    if (layer->pattern < 0 || layer->pattern >= layer->patternCount) continue;
    const HikPattern& pattern = HikPatternsOf(layer)[layer->pattern];
    if (pattern.cellCount <= 0) continue;
    const bool byOffset = pattern.kind == 2;
    if (!byOffset && (layer->cell < 0 || layer->cell >= pattern.cellCount)) continue;
    const HikCell& cell = HikCellsOf(&pattern)[byOffset ? 0 : layer->cell];
    HikLayoutLayer(layer, data, pattern, cell, px, py, screenW, screenH);
  }
}

void HikInvalidate(HikData* data) {
  for (int l = 0; l < data->layerCount; ++l) {
    const HikLayer& layer = HikLayersOf(data)[l];
    const bool changed = data->redrawAll != 0 || layer.redrawCount != layer.prevRedrawCount ||
                         layer.drawAlpha != layer.prevDrawAlpha ||
                         layer.visible != layer.prevVisible ||
                         !SameRect(layer.visibleRect, layer.prevVisibleRect);
    if (!changed) continue;
    if (layer.visible != 0 && layer.drawAlpha != 0) MarkRect(layer.visibleRect);
    if (layer.prevVisible != 0 && layer.prevDrawAlpha != 0) MarkRect(layer.prevVisibleRect);
  }
}

void HikEndFrameRects(HikData* data) {
  for (int l = 0; l < data->layerCount; ++l) {
    HikLayer& layer = HikLayersOf(data)[l];
    layer.prevVisibleRect = layer.visibleRect;
    layer.prevDrawAlpha = layer.drawAlpha;
    layer.prevVisible = layer.visible;
    layer.prevRedrawCount = layer.redrawCount;
    layer.visibleRect = kNoRect;
  }
  data->redrawAll = 0;
}

void HikDrawLayers(HikData* data) {
  const HikRect given{DrawClip.x1, DrawClip.y1, DrawClip.x2, DrawClip.y2};
  const DrawSurfaceRecord& surface = DrawSurface;
  const HikLayer* layers = HikLayersOf(data);
  for (int l = data->layerCount - 1; l >= 0; --l) {
    const HikCell* cell = DrawnCell(layers[l]);
    HikRect clip;
    if (cell == nullptr || !LayerClip(layers[l], surface, given, &clip)) continue;
    const ClipPieces pieces = SeenPieces(layers, l, clip, surface, given);
    if (l > 0 && DrawStretchOverStill(layers, l, *cell, pieces, surface, given)) {
      --l;
      continue;
    }
    // A hidden layer's image is still decoded, as its draw would have done.
    if (pieces.count == 0) G00FsGet(cell->image, 1);
    for (int i = 0; i < pieces.count; ++i) HikDrawLayer(layers[l], *cell, surface, pieces.rects[i]);
  }
}

}  // namespace sf
