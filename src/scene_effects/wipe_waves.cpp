/*
 * Draws two kinds of transition: waves, which shift thin bands of a picture along a sine, and
 * blocks, which spread away from or gather towards the middle. The set-up functions turn the
 * effect parameters into sizes in WipeWork and value ranges in WipeAnim slots, so they have to run
 * before the draw functions, which read both. Each draw lays down a base first, then puts the
 * moving pieces over it within the given clip. Types 170 and 171 run in two phases, and a second
 * set-up reloads their slots in between.
 */
#include "scene_effects/wipe_waves.h"

#include <algorithm>
#include <cstdint>

#include "base/maths.h"
#include "graphics/draw_surface.h"
#include "graphics/fill_rect.h"
#include "render/render_hooks.h"
#include "scene_effects/wipe.h"
#include "scene_effects/wipe_parts.h"

namespace sf {
namespace {

constexpr int kSlotDivisor = 5;
constexpr int kSlotBlockStep = 6;
constexpr int kBlockSeries = 3;
constexpr int kMinDivisor = 100;

bool OverBlack(int type) { return type == 170 || type == 171; }
bool Alternating(int type) { return type == 171 || type == 196 || type == 197; }
// 194 and 196 draw the new picture over the old one; the others the old one (170 and 171 in
// their first phase).
bool DrawsNew(int type) {
  return type == 194 || type == 196 || (OverBlack(type) && WipeWork.secondPhase != 0);
}
// Rows shift sideways; with a first parameter of 0 the bands are columns and shift up or down.
bool RowBands() { return WipeE(1) != 0; }

}  // namespace

// Turns the animated strength into the divisor of the sine, so a larger result means a smaller
// wave. For 2000 the search stops at i = 7 and gives 2000 - 8 * 125 = 1000; 4000 passes every
// limit and gives 12000.
int WipeWaveDivisor(int c) {
  // Up to 3600 the strength eases off in steps of a sixteenth; above it grows by quarters.
  static constexpr int kLimits[] = {600,  800,  1000, 1200, 1400, 1600, 1800, 2000,
                                    2200, 2400, 2600, 2800, 3000, 3200, 3400, 3600};
  const int e = c / 16;
  int result = 3 * c;
  int i = 0;
  for (; i < 16 && c > kLimits[i]; ++i) {
  }
  if (i < 16) {
    result = c - (15 - i) * e;
  } else if (c <= 3700) {
    result = c + c / 4;
  } else if (c <= 3800) {
    result = c + 2 * (c / 4);
  } else if (c <= 3900) {
    result = c + 3 * (c / 4);
  } else if (c <= 3950) {
    result = 2 * c;
  }
  // The floor also keeps the caller's division away from zero: 600 would give 600 - 15 * 37 = 45
  // and becomes 100.
  return std::max(result, kMinDivisor);
}

// Sums 3 * k * k for k below s, two terms per pass, and drops 8 fraction bits. For s = 10 that is
// 855 >> 8 = 3 pixels; s of 1 or less gives 0.
int WipeBlockGap(int s) {
  std::int64_t sumSquares = 0, sumSteps = 0, t = 0, b = 0;
  if (s >= 2) {
    for (std::int64_t o = 0;; o += 2) {
      sumSquares += kBlockSeries * (o + 1) * (o + 1);
      sumSteps += o * t;
      t += 2 * kBlockSeries;
      b = o + 2;
      if (o + 2 >= s - 1) break;
    }
  }
  // The pairs cover an even number of terms, so an odd s still lacks its last one.
  const std::int64_t last = b < s ? kBlockSeries * b * b : 0;
  return static_cast<int>(std::min<std::int64_t>((sumSteps + sumSquares + last) >> 8, INT32_MAX));
}

void WipeSetupWave() {
  const WipeParamsRecord& p = WipeParams;
  int band = WipeE(2), periods = WipeE(3), period = WipeE(4);
  // Values above 64 fall back to 16 bands or 32 periods; they are not cut to 64.
  band = band <= 0 ? 1 : band > 64 ? 16 : band;
  periods = periods <= 0 ? 1 : periods > 64 ? 32 : periods;
  period = period <= 0 ? 800 : period <= 300 ? 300 : std::min(period, 5000);
  const int d = RowBands() ? p.height : p.width;
  WipeWork.bandSize = band;
  WipeWork.bandCount = (d + band - 1) / band;
  // 92160 is 360 degrees with 8 fraction bits, so all bands together span the wanted number of
  // periods. With 600 bands and one period the step is 153, and band 599 lies at 357 degrees.
  WipeWork.bandStep = periods * 92160 / WipeWork.bandCount;
  WipeAnimSetSlot(kWipeAnimWavePhase, 0, 359, period);
  const int t = p.time;
  switch (p.type) {
    case 170:
    case 171:
      WipeAnimSetSlot(kWipeAnimProgress, 0, WipeHalfTime(), WipeHalfTime());
      WipeAnimSetSlot(kSlotDivisor, 4000, 600, WipeHalfTime());
      WipeAnimSetSlot(kWipeAnimAlpha, 511, 0, WipeHalfTime());
      break;
    case 194:
    case 196:
      WipeAnimSetSlot(kSlotDivisor, 600, 4000, t);
      WipeAnimSetSlot(kWipeAnimAlpha, 0, 255, t - t / 2);
      break;
    default:  // 195, 197
      WipeAnimSetSlot(kSlotDivisor, 4000, 600, t);
      WipeAnimSetSlot(kWipeAnimAlpha, 383, 0, t);
      break;
  }
}

// Mirrors the first phase: the divisor climbs back from 600 to 4000, so the wave calms down. The
// wave phase slot is left alone so that the motion carries on without a jump.
void WipeSetupWaveSecond() {
  WipeAnimSetSlot(kWipeAnimProgress, 0, WipeHalfTime(), WipeHalfTime());
  WipeAnimSetSlot(kSlotDivisor, 600, 4000, WipeHalfTime());
  WipeAnimSetSlot(kWipeAnimAlpha, 0, 255, WipeHalfTime());
  for (int slot :
       {static_cast<int>(kWipeAnimProgress), kSlotDivisor, static_cast<int>(kWipeAnimAlpha)}) {
    WipeAnimStart(slot, 0);
  }
}

void WipeDrawWave(int x1, int y1, int x2, int y2) {
  const int type = WipeParams.type;
  const WipeRect clip{x1, y1, x2, y2};
  if (OverBlack(type)) {
    FillRectRecord fill = DrawSurfaceFill(x1, y1, x2, y2, {x1, y1, x2, y2});
    fill.alpha = 255;
    FillRectColor(fill);
  } else if (DrawsNew(type)) {
    WipeDrawOld(x1, y1, x2, y2);
  } else {
    WipeDrawNew(x1, y1, x2, y2);
  }
  const WipePicture picture = DrawsNew(type) ? WipeNewPicture() : WipeOldPicture();
  const int c = WipeWaveDivisor(WipeAnim[kSlotDivisor].anim.current);
  const int phase = WipeAnim[kWipeAnimWavePhase].anim.current;
  const int alpha = WipeAlpha();
  const bool rows = RowBands();
  const WipeRect frame = WipeFrameRect();
  const int size = WipeWork.bandSize;
  // Only the bands that cross the clip.
  const auto [from, first, last] = WipeBandsCrossing(rows, clip, size, WipeWork.bandCount);
  for (int i = first; i <= last; ++i) {
    const int angle =
        phase + static_cast<int>((static_cast<std::int64_t>(i) * WipeWork.bandStep) >> 8);
    // As the slot goes from 4000 to 600 the divisor drops from 12000 to 100 and the swing grows.
    // The band's rectangle stays put; only the picture inside it moves.
    int m = SinDeg(angle) / c;
    if (Alternating(type) && i % 2 != 0) m = -m;
    const int start = from + i * size;
    WipeRect band = frame;
    if (rows) {
      band.y1 = start;
      band.y2 = std::min(start + size - 1, frame.y2);
      WipeDrawShifted(picture, m, 0, band, clip, alpha);
    } else {
      band.x1 = start;
      band.x2 = std::min(start + size - 1, frame.x2);
      WipeDrawShifted(picture, 0, m, band, clip, alpha);
    }
  }
}

void WipeSetupBlocks() {
  const WipeParamsRecord& p = WipeParams;
  const int e2 = WipeE(2), e3 = WipeE(3);
  int bw = 16, bh = 16;
  // If just one size is 0, the picture is not divided along that axis; only two zeros select 16 by
  // 16.
  if (e2 != 0 || e3 != 0) {
    bw = e2 != 0 ? std::clamp(e2, 4, 80) : 0;
    bh = e3 != 0 ? std::clamp(e3, 4, 80) : 0;
  }
  WipeWork.blockSize1 = bw;
  WipeWork.blockSize2 = bh;
  WipeWork.blockConst = kBlockSeries;
  const std::int64_t distance = std::int64_t{std::max(p.width, p.height)} * 256;
  // Blocks that also fade need an eighth of the way, as the alpha takes them out of sight.
  const std::int64_t limit = WipeE(4) != 0 ? distance / 8 : distance;
  int steps = 0;
  // Finds the step count whose sum reaches the limit, using the series of WipeBlockGap. A longer
  // side of 800 gives 59 steps, or 29 with fading; the gap is then 781 or 90 pixels, since
  // WipeBlockGap stops one term earlier.
  for (std::int64_t sum = 0; sum < limit;) {
    ++steps;
    sum += std::int64_t{kBlockSeries} * steps * steps;
  }
  if (p.type == 191) {
    WipeAnimSetSlot(kSlotBlockStep, 0, steps, p.time);
    WipeAnimSetSlot(kWipeAnimAlpha, 510, 0, p.time);
  } else {
    WipeAnimSetSlot(kSlotBlockStep, steps, 0, p.time);
    WipeAnimSetSlot(kWipeAnimAlpha, 0, 255, WipeHalfTime());
  }
}

void WipeDrawBlocks(int x1, int y1, int x2, int y2) {
  const int type = WipeParams.type;
  const WipeRect clip{x1, y1, x2, y2};
  if (type == 190) {
    WipeDrawOld(x1, y1, x2, y2);
  } else {
    WipeDrawNew(x1, y1, x2, y2);
  }
  const WipePicture picture = type == 190 ? WipeNewPicture() : WipeOldPicture();
  const int alpha = WipeE(4) != 0 ? WipeAlpha() : 255;
  if (alpha <= 0) return;
  const std::int64_t gap = WipeBlockGap(WipeAnim[kSlotBlockStep].anim.current);
  const WipeRect frame = WipeFrameRect();
  const WipeRect whole = WipeOldRect();
  const int mx = frame.x1 + (frame.x2 - frame.x1 + 1) / 2;
  const int my = frame.y1 + (frame.y2 - frame.y1 + 1) / 2;
  const int bw = WipeWork.blockSize1, bh = WipeWork.blockSize2;
  // Block k of one axis on one side of the middle (0 next to it): the span [from, to] of the
  // picture and its shift away from the middle by k + 1 gaps. A size of 0 is one block that does
  // not move.
  struct Span {
    int from, to;
    int shift;
  };
  const auto spans = [&](int low, int high, int middle, int size, int k, bool before, Span& out) {
    if (size == 0) {
      out = {low, high, 0};
      return k == 0;
    }
    // The cap keeps the shift, and the coordinates it is added to, within int. With middle 400,
    // size 16 and gap 5, block 2 before the middle spans 352 to 367 and moves by -15.
    const std::int64_t shift = std::min<std::int64_t>(gap * (k + 1), 1 << 30);
    if (before) {
      const int to = middle - 1 - k * size;
      if (to < low) return false;
      out = {std::max(to - size + 1, low), to, static_cast<int>(-shift)};
    } else {
      const int from = middle + k * size;
      if (from > high) return false;
      out = {from, std::min(from + size - 1, high), static_cast<int>(shift)};
    }
    return true;
  };
  // An undivided axis gets one side only, otherwise its single block would be drawn twice.
  for (int sideY = 0; sideY < (bh == 0 ? 1 : 2); ++sideY) {
    Span sy{};
    for (int ky = 0; spans(whole.y1, whole.y2, my, bh, ky, sideY == 0, sy); ++ky) {
      if (sy.to + sy.shift < clip.y1 || sy.from + sy.shift > clip.y2) {
        // Rows farther out only move farther from the middle.
        if ((sideY == 0) == (sy.to + sy.shift < clip.y1)) break;
        continue;
      }
      for (int sideX = 0; sideX < (bw == 0 ? 1 : 2); ++sideX) {
        Span sx{};
        for (int kx = 0; spans(whole.x1, whole.x2, mx, bw, kx, sideX == 0, sx); ++kx) {
          if (sx.to + sx.shift < clip.x1 || sx.from + sx.shift > clip.x2) {
            // A column past the clip on its outer side ends the loop; one still on the inner side
            // is skipped, because columns farther out may reach the clip.
            if ((sideX == 0) == (sx.to + sx.shift < clip.x1)) break;
            continue;
          }
          const WipeRect block{sx.from + sx.shift, sy.from + sy.shift, sx.to + sx.shift,
                               sy.to + sy.shift};
          // Rectangle and picture move by the same shift, so each block carries its own piece
          // along.
          WipeDrawShifted(picture, sx.shift, sy.shift, block, clip, alpha);
        }
      }
    }
  }
}

}  // namespace sf
