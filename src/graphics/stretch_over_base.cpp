/*
 * Blends a stretched picture at a constant alpha over the base's pixels and stores the result in
 * the destination. The record is checked, PlaceStretchArea cuts the rectangles, WalkAxis lists the
 * source index of each drawn column and row, and the row loop gathers and blends. Every refusal
 * comes before the first destination write, so the caller can still draw the two steps. The index
 * tables and gathered run are shared statics, so one call must finish before another starts.
 */
#include "graphics/stretch_over_base.h"

#include "kernels/blend_pair.h"
#include "kernels/stretch_gather.h"
#include "kernels/stretch_pipeline.h"

namespace sf {

namespace {

// The source index of every drawn position of one axis, as the stretch loops walk it; the count
// of positions, or -1 when there are more than the table holds.
template <StretchRule kRule>
int WalkAxis(int32_t steps, int32_t error, int32_t sourceLength, int32_t destLength,
             int32_t* sources) {
  int n = 0;
  StretchWalk<kRule>(int32_t{0}, int32_t{0}, 1, 1, steps, error, sourceLength, destLength,
                     [&](int32_t source, int32_t) {
                       // Counting goes on past the table's end, so an overlong axis is told apart
                       // from one that just fills it.
                       if (n < kStretchGatherMax) sources[n] = source;
                       ++n;
                     });
  return n <= kStretchGatherMax ? n : -1;
}

int WalkAxis(int32_t steps, int32_t error, int32_t sourceLength, int32_t destLength,
             int32_t* sources) {
  switch (StretchRuleOf(sourceLength, destLength)) {
    case kStretchEqual:
      return WalkAxis<kStretchEqual>(steps, error, sourceLength, destLength, sources);
    case kStretchEnlarge:
      return WalkAxis<kStretchEnlarge>(steps, error, sourceLength, destLength, sources);
    case kStretchReduce:
      break;
  }
  return WalkAxis<kStretchReduce>(steps, error, sourceLength, destLength, sources);
}

// The source row of each drawn row; the columns and the gathered run are the stretch loops'.
int32_t SourceRows[kStretchGatherMax];

}  // namespace

bool StretchBlitOverBase(const StretchBlitRecord& r, const uint32_t* basePixels, int32_t baseWidth,
                         int32_t baseHeight, int32_t baseX, int32_t baseY) {
  const int32_t alpha = r.alpha & 0xFF;
  // Alpha counts by its low byte, so 256 is refused like 0. At 0 only the base would show.
  if (!r.dstPixels || !r.srcPixels || !basePixels || alpha == 0 || alpha == 255 ||
      r.useSrcAlpha != 0 || r.blendMode != kBlendNormal || (r.reverse & 0xFF) != 0 ||
      r.toneR != 0 || r.toneG != 0 || r.toneB != 0 || r.brightness != 0 || r.srcWidth == 0 ||
      r.srcHeight == 0 || r.areaWidth == 0 || r.areaHeight == 0) {
    return false;
  }
  // The last base column is baseX + baseWidth - 1: a base 640 wide at -10 reaches 629, so a clipX2
  // of 630 is refused. The four -1 clip is refused too.
  if (r.clipX1 < 0 || r.clipY1 < 0 || r.clipX1 > r.clipX2 || r.clipY1 > r.clipY2 ||
      r.clipX2 >= r.dstWidth || r.clipY2 >= r.dstHeight || r.clipX1 < baseX || r.clipY1 < baseY ||
      int64_t{r.clipX2} >= int64_t{baseX} + baseWidth ||
      int64_t{r.clipY2} >= int64_t{baseY} + baseHeight) {
    return false;
  }
  StretchArea area;
  if (!PlaceStretchArea(r.dstX1, r.dstY1, r.dstX2, r.dstY2, r.srcX1, r.srcY1, r.srcX2, r.srcY2,
                        r.areaX, r.areaY, r.areaWidth, r.areaHeight, r.dstWidth, r.dstHeight,
                        r.clipX1, r.clipY1, r.clipX2, r.clipY2, area) ||
      area.dstCol != r.clipX1 || area.dstRow != r.clipY1) {
    return false;
  }
  StretchGatherRecord& g = StretchGather;
  const int cols = WalkAxis(area.cols, area.colErr, area.srcW, area.dstW, g.columns);
  const int rows = WalkAxis(area.rows, area.rowErr, area.srcH, area.dstH, SourceRows);
  // The starts already match the clip, so equal counts make the ends match: a clip of 10 to 19
  // needs 10 columns. The -1 of an overlong axis never matches.
  if (cols != r.clipX2 - r.clipX1 + 1 || rows != r.clipY2 - r.clipY1 + 1) return false;

  const uint32_t* src = r.srcPixels + int64_t{area.srcRow} * r.areaWidth + area.srcCol;
  const StretchGatherRowFn gather = StretchGatherRowInUse();
  int32_t gathered = -1;
  for (int k = 0; k < rows; ++k) {
    // A source row repeated by enlarging is gathered once.
    if (SourceRows[k] != gathered) {
      gathered = SourceRows[k];
      gather(src + int64_t{gathered} * r.areaWidth, g.columns, cols, g.run);
    }
    const int64_t y = int64_t{r.clipY1} + k;
    // The base is read in its own coordinates: with baseY -20, destination row 0 takes base row
    // 20.
    BlendPairRow(g.run, basePixels + (y - baseY) * baseWidth + (r.clipX1 - baseX),
                 r.dstPixels + y * r.dstWidth + r.clipX1, cols, nullptr, alpha);
  }
  return true;
}

}  // namespace sf
