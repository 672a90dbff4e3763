#include "graphics/full_blit_over_base.h"

#include <algorithm>

#include "graphics/draw_surface.h"
#include "kernels/blend_pair.h"
#include "kernels/blend_vector.h"

namespace sf {

namespace {

// Pixels per pass of a masked row: their pattern weights are laid out before the row runs.
constexpr int kChunk = 256;
// Room for the laid-out rows of a short narrow pattern (an 8 x 8 tile takes 2 KB).
constexpr int32_t kLaidOutBytes = 16 * 1024;

bool PlainConstantAlpha(const FullBlitRecord& r) {
  return r.blendMode == kBlendNormal && r.useSrcAlpha == 0 && (r.grey & 0xFF) == 0 &&
         (r.reverse & 0xFF) == 0 && (r.colourAmount & 0xFF) == 0 && r.toneR == 0 && r.toneG == 0 &&
         r.toneB == 0 && r.brightness == 0;
}

}  // namespace

bool FullBlitOverBase(int32_t destX, FullBlitRecord record, const uint32_t* basePixels,
                      int32_t baseWidth, int32_t baseHeight) {
  if (!record.srcPixels || !record.dstPixels || !basePixels || !PlainConstantAlpha(record)) {
    return false;
  }
  int32_t x1 = record.clipX1, y1 = record.clipY1, x2 = record.clipX2, y2 = record.clipY2;
  NormalizeClipRect(x1, y1, x2, y2, record.dstWidth, record.dstHeight);
  if (x1 > x2 || y1 > y2 || x2 >= baseWidth || y2 >= baseHeight) return false;
  BlitArea area;
  if (!PlaceBlitArea(destX, record.destY, record.originX, record.originY, record.srcWidth,
                     record.srcHeight, record.dstWidth, record.dstHeight, x1, y1, x2, y2, area) ||
      area.dstX != x1 || area.dstY != y1 || area.cols != x2 - x1 + 1 || area.rows != y2 - y1 + 1) {
    return false;
  }

  TileMask& mask = record.mask;
  const int32_t lowestOffset = ClampTileMask(mask);
  int alpha = record.alpha & 0xFF;
  // A pattern at its lowest offset weighs every pixel 0, at the highest 255 (no pattern).
  if (mask.pixels && mask.offset == lowestOffset) alpha = 0;
  if (mask.offset == 255 || alpha == 0) mask.pixels = nullptr;
  // Each mask value's weight with the alpha folded in (the blit's product, trunc(w * a / 255)),
  // so the rows take the weights as they stand: a product reaches 255 only where weight and alpha
  // are both 255, the one case in which the row takes the source pixel whole.
  uint8_t weightOf[256];
  if (mask.pixels) {
    for (int m = 0; m < 256; ++m) {
      const int p = mask.invert ? 255 - m : m;
      const int weight = std::clamp((p << mask.shift) + mask.offset, 0, 255);
      weightOf[m] = static_cast<uint8_t>(weight * alpha / 255);
    }
  }
  // A pattern no wider than a chunk: each of its rows' weights repeated past a chunk's length, each
  // chunk reading them from its starting column. A short pattern's rows are all laid out once a
  // frame, as long as a whole screen row where they fit, so that each screen row is one pass; a
  // taller one's row is laid out again whenever the pattern row changes.
  const bool narrow = mask.pixels && mask.width <= kChunk;
  const bool wholeRows =
      narrow && static_cast<int64_t>(mask.height) * (area.cols + mask.width) <= kLaidOutBytes;
  const int32_t chunk = wholeRows ? area.cols : kChunk;
  const int32_t stride = chunk + mask.width;
  const bool allRows = narrow && mask.height * stride <= kLaidOutBytes;
  uint8_t laidOut[kLaidOutBytes];
  uint8_t weights[kChunk];
  const auto layOut = [&](const uint8_t* pattern, uint8_t* repeated) {
    for (int k = 0; k < mask.width; ++k) repeated[k] = weightOf[pattern[k]];
    for (int k = mask.width; k < stride; k *= 2) {
      std::copy_n(repeated, std::min(k, stride - k), repeated + k);
    }
  };
  if (allRows) {
    for (int32_t r = 0; r < mask.height; ++r) {
      layOut(mask.pixels + static_cast<int64_t>(r) * mask.width, laidOut + r * stride);
    }
  }
  int32_t laidOutRow = -1;
  // At alpha 255 a wide pattern's weights are the plain pattern rule, worked out on vectors.
  MaskWeightParams weightRule{};
  const MaskWeightParams* rule = nullptr;
  if (mask.pixels && !narrow && alpha == 255) {
    weightRule = {static_cast<uint8_t>(mask.invert ? 0xFF : 0),
                  static_cast<uint16_t>(1 << mask.shift),
                  static_cast<uint16_t>(std::clamp(mask.offset, 0, 255)),
                  static_cast<uint16_t>(std::clamp(-mask.offset, 0, 65535))};
    rule = &weightRule;
  }
  const int32_t startCol = mask.pixels ? PatternPosition(area.dstX, mask.originX, mask.width) : 0;

  for (int32_t row = 0; row < area.rows; ++row) {
    const int64_t y = static_cast<int64_t>(area.dstY) + row;
    const uint32_t* src =
        record.srcPixels + (static_cast<int64_t>(area.srcY) + row) * record.srcWidth + area.srcX;
    const uint32_t* base = basePixels + y * baseWidth + area.dstX;
    uint32_t* dst = record.dstPixels + y * record.dstWidth + area.dstX;
    if (!mask.pixels) {
      BlendPairRow(src, base, dst, area.cols, nullptr, alpha);
      continue;
    }
    const int32_t patternRow = PatternPosition(y, mask.originY, mask.height);
    const uint8_t* pattern = mask.pixels + static_cast<int64_t>(patternRow) * mask.width;
    const uint8_t* repeated = laidOut;
    if (allRows) {
      repeated = laidOut + patternRow * stride;
    } else if (narrow && laidOutRow != patternRow) {
      layOut(pattern, laidOut);
      laidOutRow = patternRow;
    }
    int col = startCol;
    for (int first = 0; first < area.cols; first += chunk) {
      const int count = std::min(chunk, area.cols - first);
      const uint8_t* chunkWeights = weights;
      if (narrow) {
        chunkWeights = repeated + col;
        col = (col + count) % mask.width;
      } else {
        PatternRowWeights(pattern, mask.width, col, count, weightOf, rule, weights);
        col = (col + count) % mask.width;
      }
      BlendPairRow(src + first, base + first, dst + first, count, chunkWeights, alpha);
    }
  }
  return true;
}

}  // namespace sf
