#include "scene_effects/wipes/wipe_waves.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

#include "base/maths.h"
#include "graphics/draw_surface.h"
#include "graphics/fill_rect.h"
#include "graphics/full_blit.h"
#include "graphics/image_banks.h"
#include "graphics/simple_blit.h"
#include "kernels/run_copies.h"
#include "render/render_hooks.h"
#include "scene_effects/wipes/wipe.h"
#include "scene_effects/wipes/wipe_parts.h"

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
bool RowBands() { return WipeE(1) != 0; }

// Band i of the frame: rows (or columns) from + i * size on, the last band cut at the frame's edge.
WipeRect BandOf(const WipeRect& frame, bool rows, int from, int i, int size) {
  const int start = from + i * size;
  WipeRect band = frame;
  (rows ? band.y1 : band.x1) = start;
  (rows ? band.y2 : band.x2) = std::min(start + size - 1, rows ? frame.y2 : frame.x2);
  return band;
}

// Column bands are drawn a block of rows at a time: a blit per band would walk the frame a few
// pixels wide with a call per band row. Neighbouring bands at the same shift make one run. At
// full alpha a blit copies its pixels whole, so the runs are copied straight onto the rows, and
// where they cover every column only the rows they leave are drawn beneath. Below it, each row's
// pixels of every run (or of the row as drawn beneath, in the gaps) are gathered and blended in
// one blit: a pixel blended over itself stays as it is, so the gaps come out as the bands' own
// blits leave them.
constexpr int kGatherPixels = 1024;  // columns gathered at once
constexpr int kUnderRows = 8;        // rows drawn beneath before their bands, while in cache
constexpr int kOpaqueRows = 16;      // rows copied a run at a time at full alpha
constexpr int kPrefetchRows = 8;     // rows ahead that a band's source is fetched

// Where one band's blit lands: the rectangle and the picture pixel drawn at its top-left corner.
struct BandRun {
  int x1, y1, x2, y2;
  const std::uint32_t* src;
};

// A run of a few pixels is copied inline: a library call per band row costs more than the copy.
[[gnu::always_inline]] inline void CopyRun(std::uint32_t* dst, const std::uint32_t* src, int n) {
  constexpr int kLongRun = 32;
  if (n >= kLongRun) {
    std::memcpy(dst, src, static_cast<size_t>(n) * 4);
    return;
  }
  int k = 0;
  for (; k + 4 <= n; k += 4) std::memcpy(dst + k, src + k, 16);
  if (n - k >= 2) {
    std::memcpy(dst + k, src + k, 8);
    k += 2;
  }
  if (k < n) dst[k] = src[k];
}

// The runs of the bands' blits within group (columns of the clip), left to right; returns how
// many. Neighbouring bands at one shift are placed as one: their blits land side by side on the
// same rows.
template <class ShiftOf>
int PlaceBandRuns(const WipePicture& picture, const WipeRect& group, const ShiftOf& shiftOf,
                  BandRun (&runs)[kGatherPixels]) {
  const WipeRect frame = WipeFrameRect();
  const int size = WipeWork.bandSize;
  const ImageBankRecord& bank = picture.bank;
  int count = 0;
  const auto place = [&](const WipeRect& bands, int shift) {
    BlitArea area;
    if (!WipePlaceShifted(picture, 0, shift, bands, area)) return;
    runs[count++] = {area.dstX, area.dstY, area.dstX + area.cols - 1, area.dstY + area.rows - 1,
                     bank.Pixels() + static_cast<std::int64_t>(area.srcY) * bank.width + area.srcX};
  };
  // The bands' rows and the columns they may take: each band is its columns cut to these.
  WipeRect within = frame;
  if (!WipeCut(within, group)) return 0;
  const auto [from, first, last] = WipeBandsCrossing(false, group, size, WipeWork.bandCount);
  WipeRect pending{};
  int pendingShift = 0;
  bool anyPending = false;
  for (int i = first; i <= last; ++i) {
    const int start = from + i * size;
    const WipeRect band{std::max(start, within.x1), within.y1,
                        std::min(start + size - 1, within.x2), within.y2};
    if (band.x1 > band.x2) continue;
    const int shift = shiftOf(i);
    if (anyPending && shift == pendingShift && band.x1 == pending.x2 + 1) {
      pending.x2 = band.x2;
      continue;
    }
    if (anyPending) place(pending, pendingShift);
    pending = band;
    pendingShift = shift;
    anyPending = true;
  }
  if (anyPending) place(pending, pendingShift);
  return count;
}

template <class ShiftOf, class DrawUnder>
void DrawColumnBands(const WipePicture& picture, const WipeRect& clip, int alpha,
                     const ShiftOf& shiftOf, const DrawUnder& drawUnder) {
  const WipeRect frame = WipeFrameRect();
  const ImageBankRecord& bank = picture.bank;
  const std::uint32_t* bankPixels = bank.Pixels();
  std::uint32_t* const surface = DrawSurface.pixels;
  const std::int64_t surfaceWidth = DrawSurface.width;
  BandRun runs[kGatherPixels];
  RowRun rowRuns[kGatherPixels];
  int byWidth[kGatherPixels];
  std::uint32_t gathered[kGatherPixels];
  for (std::int64_t gx = clip.x1; gx <= clip.x2; gx += kGatherPixels) {
    const WipeRect group{static_cast<int>(gx), clip.y1,
                         static_cast<int>(std::min<std::int64_t>(gx + kGatherPixels - 1, clip.x2)),
                         clip.y2};
    WipeRect blended = group;
    const int count =
        alpha > 0 && bankPixels != nullptr && surface != nullptr && WipeCut(blended, frame)
            ? PlaceBandRuns(picture, group, shiftOf, runs)
            : 0;
    const int cols = blended.x2 - blended.x1 + 1;
    // At full alpha each run is copied down a block of rows, its source read at one stride.
    const bool opaque = alpha == 255;
    // The runs grouped by width class, so that each class's copies run as one loop.
    int classStart[kRunWidthClasses + 1] = {};
    if (opaque) {
      for (int k = 0; k < count; ++k) ++classStart[RunWidthClass(runs[k].x2 - runs[k].x1 + 1) + 1];
      for (int c = 0; c < kRunWidthClasses; ++c) classStart[c + 1] += classStart[c];
      int next[kRunWidthClasses];
      std::copy_n(classStart, kRunWidthClasses, next);
      for (int k = 0; k < count; ++k) {
        byWidth[next[RunWidthClass(runs[k].x2 - runs[k].x1 + 1)]++] = k;
      }
    }
    // The rows that every run covers, where the runs leave no gap between them.
    int coverTop = blended.y1, coverBottom = blended.y2;
    bool covering =
        opaque && count > 0 && runs[0].x1 == blended.x1 && runs[count - 1].x2 == blended.x2;
    for (int k = 0; covering && k < count; ++k) {
      covering = k == 0 || runs[k].x1 == runs[k - 1].x2 + 1;
      coverTop = std::max(coverTop, runs[k].y1);
      coverBottom = std::min(coverBottom, runs[k].y2);
    }
    if (covering && coverTop <= coverBottom) {
      const auto under = [&](int ax1, int ay1, int ax2, int ay2) {
        if (ax1 <= ax2 && ay1 <= ay2) drawUnder(WipeRect{ax1, ay1, ax2, ay2});
      };
      under(group.x1, group.y1, group.x2, coverTop - 1);
      under(group.x1, coverTop, blended.x1 - 1, coverBottom);
      under(blended.x2 + 1, coverTop, group.x2, coverBottom);
      under(group.x1, coverBottom + 1, group.x2, group.y2);
    }
    const bool underDrawn = covering && coverTop <= coverBottom;
    const int blockRows = opaque ? kOpaqueRows : kUnderRows;
    const auto drawRows = [&](int from, int to) {
      for (int y0 = from; y0 <= to; y0 += blockRows) {
        const int y1 = std::min(y0 + blockRows - 1, to);
        if (!underDrawn) drawUnder(WipeRect{group.x1, y0, group.x2, y1});
        if (count == 0) continue;
        if (opaque) {
          for (int c = 0; c < kRunWidthClasses; ++c) {
            const RunCopyDownFn copyDown = RunCopyDownOfClass(c);
            for (int k = classStart[c]; k < classStart[c + 1]; ++k) {
              const BandRun& run = runs[byWidth[k]];
              const int top = std::max(y0, run.y1), bottom = std::min(y1, run.y2);
              if (top > bottom) continue;
              const std::uint32_t* src =
                  run.src + static_cast<std::int64_t>(top - run.y1) * bank.width;
              copyDown(surface + top * surfaceWidth + run.x1, surfaceWidth, src, bank.width,
                       run.x2 - run.x1 + 1, bottom - top + 1);
            }
          }
          continue;
        }
        for (int y = std::max(y0, blended.y1); y <= std::min(y1, blended.y2); ++y) {
          std::copy_n(surface + y * surfaceWidth + blended.x1, cols, gathered);
          for (int k = 0; k < count; ++k) {
            const BandRun& run = runs[k];
            if (y < run.y1 || y > run.y2) continue;
            const std::uint32_t* src = run.src + static_cast<std::int64_t>(y - run.y1) * bank.width;
            // Each run reads a row of its own, too many streams for the processor to foresee.
            if (y + kPrefetchRows <= run.y2) {
              __builtin_prefetch(src + kPrefetchRows * bank.width);
              __builtin_prefetch(src + kPrefetchRows * bank.width + (run.x2 - run.x1));
            }
            CopyRun(gathered + (run.x1 - blended.x1), src, run.x2 - run.x1 + 1);
          }
          SimpleBlit(blended.x1, {surface, DrawSurface.width, DrawSurface.height, gathered, cols, 1,
                                  0, 0, 0, y, blended.x1, y, blended.x2, y, alpha});
        }
      }
    };
    if (!opaque || !underDrawn) {
      drawRows(group.y1, group.y2);
      continue;
    }
    // Where the runs cover every column they lie side by side: each is copied a whole vector
    // wide and the runs after it overwrite the excess, with no copy by width class.
    for (int k = 0; k < count; ++k) {
      const BandRun& run = runs[k];
      rowRuns[k] = {run.src + static_cast<std::int64_t>(coverTop - run.y1) * bank.width, run.x1,
                    run.x2 - run.x1 + 1};
    }
    CopyRowRuns(surface + coverTop * surfaceWidth, surfaceWidth, bank.width, rowRuns, count,
                coverBottom - coverTop + 1);
    drawRows(group.y1, coverTop - 1);
    drawRows(coverBottom + 1, group.y2);
  }
}

}  // namespace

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
  return std::max(result, kMinDivisor);
}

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
  const std::int64_t last = b < s ? kBlockSeries * b * b : 0;
  return static_cast<int>(std::min<std::int64_t>((sumSteps + sumSquares + last) >> 8, INT32_MAX));
}

void WipeSetupWave() {
  const WipeParamsRecord& p = WipeParams;
  int band = WipeE(2), periods = WipeE(3), period = WipeE(4);
  band = band <= 0 ? 1 : band > 64 ? 16 : band;
  periods = periods <= 0 ? 1 : periods > 64 ? 32 : periods;
  period = period <= 0 ? 800 : period <= 300 ? 300 : std::min(period, 5000);
  const int d = RowBands() ? p.height : p.width;
  WipeWork.bandSize = band;
  WipeWork.bandCount = (d + band - 1) / band;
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
  const auto drawUnder = [type](const WipeRect& r) {
    if (OverBlack(type)) {
      FillRectRecord fill = DrawSurfaceFill(r.x1, r.y1, r.x2, r.y2, {r.x1, r.y1, r.x2, r.y2});
      fill.alpha = 255;
      FillRectColor(fill);
    } else if (DrawsNew(type)) {
      WipeDrawOld(r.x1, r.y1, r.x2, r.y2);
    } else {
      WipeDrawNew(r.x1, r.y1, r.x2, r.y2);
    }
  };
  const WipePicture picture = DrawsNew(type) ? WipeNewPicture() : WipeOldPicture();
  const int c = WipeWaveDivisor(WipeAnim[kSlotDivisor].anim.current);
  const int phase = WipeAnim[kWipeAnimWavePhase].anim.current;
  const int alpha = WipeAlpha();
  // Neighbouring bands often lie at one angle of the wave: its sine is divided once for them.
  int lastAngle = INT_MIN, lastM = 0;
  const auto shiftOf = [&](int i) {
    const int angle =
        phase + static_cast<int>((static_cast<std::int64_t>(i) * WipeWork.bandStep) >> 8);
    if (angle != lastAngle) {
      lastAngle = angle;
      lastM = SinDeg(angle) / c;
    }
    return Alternating(type) && i % 2 != 0 ? -lastM : lastM;
  };
  if (!RowBands()) {
    DrawColumnBands(picture, clip, alpha, shiftOf, drawUnder);
    return;
  }
  drawUnder(clip);
  const WipeRect frame = WipeFrameRect();
  const int size = WipeWork.bandSize;
  // Only the bands that cross the clip.
  const auto [from, first, last] = WipeBandsCrossing(true, clip, size, WipeWork.bandCount);
  for (int i = first; i <= last; ++i) {
    WipeDrawShifted(picture, shiftOf(i), 0, BandOf(frame, true, from, i, size), clip, alpha);
  }
}

void WipeSetupBlocks() {
  const WipeParamsRecord& p = WipeParams;
  const int e2 = WipeE(2), e3 = WipeE(3);
  int bw = 16, bh = 16;
  if (e2 != 0 || e3 != 0) {
    bw = e2 != 0 ? std::clamp(e2, 4, 80) : 0;
    bh = e3 != 0 ? std::clamp(e3, 4, 80) : 0;
  }
  WipeWork.blockSize1 = bw;
  WipeWork.blockSize2 = bh;
  WipeWork.blockConst = kBlockSeries;
  const std::int64_t distance = std::int64_t{std::max(p.width, p.height)} * 256;
  const std::int64_t limit = WipeE(4) != 0 ? distance / 8 : distance;
  int steps = 0;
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
  // An opaque blit copies its pixels whole: a block of a few pixels is copied straight, where a
  // blit's set-up would cost more than its pixels.
  std::uint32_t* const surface = DrawSurface.pixels;
  const std::int64_t surfaceWidth = DrawSurface.width;
  const std::uint32_t* const bankPixels = picture.bank.Pixels();
  const std::int64_t bankWidth = picture.bank.width;
  const bool opaque = alpha == 255 && surface != nullptr && bankPixels != nullptr;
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
            if ((sideX == 0) == (sx.to + sx.shift < clip.x1)) break;
            continue;
          }
          WipeRect block{sx.from + sx.shift, sy.from + sy.shift, sx.to + sx.shift,
                         sy.to + sy.shift};
          if (!opaque) {
            WipeDrawShifted(picture, sx.shift, sy.shift, block, clip, alpha);
            continue;
          }
          BlitArea area;
          if (WipeCut(block, clip) && WipePlaceShifted(picture, sx.shift, sy.shift, block, area)) {
            CopyRunDown(surface + area.dstY * surfaceWidth + area.dstX, surfaceWidth,
                        bankPixels + static_cast<std::int64_t>(area.srcY) * bankWidth + area.srcX,
                        bankWidth, area.cols, area.rows);
          }
        }
      }
    }
  }
}

}  // namespace sf
