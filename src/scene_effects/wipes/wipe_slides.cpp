#include "scene_effects/wipes/wipe_slides.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "graphics/draw_surface.h"
#include "graphics/full_blit.h"
#include "graphics/full_blit_over_base.h"
#include "graphics/image_banks.h"
#include "graphics/simple_blit.h"
#include "graphics/stretch_blit.h"
#include "kernels/blend_pair.h"
#include "render/render_hooks.h"
#include "scene_effects/wipes/mask_shapes.h"
#include "scene_effects/wipes/wipe.h"
#include "scene_effects/wipes/wipe_fades.h"
#include "scene_effects/wipes/wipe_parts.h"

namespace sf {
namespace {

constexpr int kSlotOffsetX = 9;
constexpr int kSlotOffsetY = 10;
constexpr int kSlotStrips = 19;  // 19, 20: x, y of the first strip set; 21, 22 of the second
constexpr int kStripAlphaUnmasked = 160;

// The picture's area stretched whole into the part of into that lies in the transition
// rectangle.
void DrawSqueezed(const WipePicture& picture, const WipeRect& area, WipeRect into,
                  const WipeRect& clip) {
  if (WipeCut(into, WipeOldRect())) WipeDrawStretched(picture, area, into, clip);
}

// The blit of the picture shifted by (dx, dy) through the tile mask at the alpha, drawn within
// show.
FullBlitRecord ShiftedMaskedBlit(const WipePicture& picture, int dy, const TileMask& mask,
                                 int alpha, const WipeRect& show) {
  FullBlitRecord r{};
  r.dstPixels = DrawSurface.pixels;
  r.dstWidth = DrawSurface.width;
  r.dstHeight = DrawSurface.height;
  r.srcPixels = picture.bank.Pixels();
  r.srcWidth = picture.bank.width;
  r.srcHeight = picture.bank.height;
  r.originX = picture.originX;
  r.originY = picture.originY;
  r.destY = WipeParams.oldY1 + dy;
  r.clipX1 = show.x1;
  r.clipY1 = show.y1;
  r.clipX2 = show.x2;
  r.clipY2 = show.y2;
  r.mask = mask;
  r.alpha = alpha;
  r.blendMode = kBlendNormal;
  return r;
}

// A slot's offset this frame: its own value, or with quartic the slowing-down rule over the
// progress.
int Offset(int slot, bool quartic) {
  const WipeAnimValue& v = WipeAnim[slot];
  if (!quartic) return v.anim.current;
  return WipeQuarticSlowDown(v.start, v.end, WipeAnim[kWipeAnimProgress].anim.current,
                             WipeParams.time);
}

bool Vertical(int e1) { return e1 == 0 || e1 == 1; }

// A strip slide's first picture is the one that stays in place; the moving one is drawn twice.
bool StripsEnter(int type) { return type == 34 || type == 36 || type == 38; }
bool StripsMasked(int type) { return type != 38 && type != 39; }

// The picture beneath the strips, laid down where no copy lies over it.
struct StripsBase {
  WipePicture picture;
  void (*draw)(int x1, int y1, int x2, int y2);
};

// Whether each row of the bars shows one picture whole: every pattern row holds one value, 0 or
// 255, and the moving picture covers the copies wherever they lie. A row then takes a copy, or
// the base, by a plain copy, where a masked blend would read both pictures and the pattern.
bool BarRowsWhole(const TileMask& mask, const WipePicture& moving) {
  const WipeRect whole = WipeOldRect();
  const ImageBankRecord& bank = moving.bank;
  if (moving.originX < 0 || moving.originY < 0 ||
      moving.originX + (whole.x2 - whole.x1) >= bank.width ||
      moving.originY + (whole.y2 - whole.y1) >= bank.height) {
    return false;
  }
  for (int y = 0; y < mask.height; ++y) {
    const std::uint8_t* row = mask.pixels + static_cast<std::int64_t>(y) * mask.width;
    const std::uint8_t value = row[0];
    if ((value != 0 && value != 255) || std::count(row, row + mask.width, value) != mask.width) {
      return false;
    }
  }
  return true;
}

// The edges of the pieces on each axis: the clip's and those of the two copies within it.
constexpr int kPieceEdges = 6;

// A piece of a band of rows as the row pass draws it: its columns and, for each copy over it,
// the copy's pixel at the piece's top-left corner (null where that copy does not lie).
struct RowPiece {
  int x, cols;
  const std::uint32_t* copy[2];
};

// The unmasked copies over a base at its own place, drawn a row at a time across all the
// pieces, so that the frame and the base are read and written straight along, once each, and the
// copies' rows beside them. Where both copies lie the second is blended over the first through a
// short buffer rather than through the frame. False, with nothing drawn, where a copy or the base
// does not cover its pieces whole.
bool DrawUnmaskedRows(const WipePicture& moving, const ImageBankRecord& base,
                      const int (&offset)[4], const WipeRect (&shows)[2], const int* xs, int nx,
                      const int* ys, int ny, int alpha) {
  const DrawSurfaceRecord& surface = DrawSurface;
  if (xs[0] < 0 || ys[0] < 0 || xs[nx - 1] > std::min(base.width, surface.width) ||
      ys[ny - 1] > std::min(base.height, surface.height)) {
    return false;
  }
  const ImageBankRecord& bank = moving.bank;
  RowPiece pieces[kPieceEdges - 1][kPieceEdges - 1];
  int counts[kPieceEdges - 1] = {};
  for (int j = 0; j + 1 < ny; ++j) {
    for (int i = 0; i + 1 < nx; ++i) {
      if (xs[i] >= xs[i + 1] || ys[j] >= ys[j + 1]) continue;
      const WipeRect piece{xs[i], ys[j], xs[i + 1] - 1, ys[j + 1] - 1};
      RowPiece& row = pieces[j][counts[j]++];
      row = {piece.x1, piece.x2 - piece.x1 + 1, {nullptr, nullptr}};
      for (int k = 0; k < 2; ++k) {
        WipeRect cut = piece;
        if (!WipeCut(cut, shows[k])) continue;
        BlitArea area;
        if (!WipePlaceShifted(moving, offset[2 * k], offset[2 * k + 1], piece, area) ||
            area.dstX != piece.x1 || area.dstY != piece.y1 || area.cols != row.cols ||
            area.rows != piece.y2 - piece.y1 + 1) {
          return false;
        }
        row.copy[k] = bank.Pixels() + static_cast<std::int64_t>(area.srcY) * bank.width + area.srcX;
      }
    }
  }
  constexpr int kChunk = 256;
  std::uint32_t firstOver[kChunk];
  for (int j = 0; j + 1 < ny; ++j) {
    for (int y = ys[j]; y < ys[j + 1]; ++y) {
      const std::int64_t down = static_cast<std::int64_t>(y - ys[j]) * bank.width;
      std::uint32_t* const frameRow = surface.pixels + static_cast<std::int64_t>(y) * surface.width;
      const std::uint32_t* const baseRow =
          base.Pixels() + static_cast<std::int64_t>(y) * base.width;
      for (int i = 0; i < counts[j]; ++i) {
        const RowPiece& piece = pieces[j][i];
        std::uint32_t* const dst = frameRow + piece.x;
        const std::uint32_t* const under = baseRow + piece.x;
        const std::uint32_t* const first = piece.copy[0] ? piece.copy[0] + down : nullptr;
        const std::uint32_t* const second = piece.copy[1] ? piece.copy[1] + down : nullptr;
        if (first == nullptr && second == nullptr) {
          std::memcpy(dst, under, static_cast<size_t>(piece.cols) * 4);
        } else if (first == nullptr || second == nullptr) {
          BlendPairRow(first != nullptr ? first : second, under, dst, piece.cols, nullptr, alpha);
        } else {
          for (int done = 0; done < piece.cols; done += kChunk) {
            const int n = std::min(kChunk, piece.cols - done);
            BlendPairRow(first + done, under + done, firstOver, n, nullptr, alpha);
            BlendPairRow(second + done, firstOver, dst + done, n, nullptr, alpha);
          }
        }
      }
    }
  }
  return true;
}

// The two copies of the moving picture over the base. Without the bars the clip is cut at the
// edges of the copies' rectangles, so that most pieces lie under one copy only and are drawn in
// one pass: the base and the copy over it read together, each frame pixel written once; where the
// pictures cover their pieces whole, a row at a time across all of them.
void DrawStrips(const WipePicture& moving, const StripsBase& base, const WipeRect& clip) {
  const bool quartic = WipeE(3) == 1;
  int offset[4];
  for (int i = 0; i < 4; ++i) offset[i] = Offset(kSlotStrips + i, quartic);
  TileMask mask{};
  int alpha = kStripAlphaUnmasked;
  if (StripsMasked(WipeParams.type) && WipeWork.mask.block.data != nullptr) {
    const MaskImage& m = WipeWork.mask;
    mask = {m.block.As<const std::uint8_t>(),
            0,
            0,
            m.width,
            m.height,
            WipeWork.maskOriginX,
            WipeWork.maskOriginY,
            0};
    alpha = 255;
  }
  TileMask inverted = mask;
  if (mask.pixels != nullptr) inverted.invert = 1;
  const WipeRect whole = WipeOldRect();
  const WipeRect shows[2] = {whole.Moved(offset[0], offset[1]), whole.Moved(offset[2], offset[3])};
  const WipeParamsRecord& p = WipeParams;
  const bool rowsWhole = mask.pixels != nullptr && BarRowsWhole(mask, moving);
  if (mask.pixels != nullptr && !rowsWhole) {
    // Through the bars each copy weighs half its pixels 0: a layer over the base copied whole
    // draws them faster than a pass that reads both pictures for every pixel.
    base.draw(clip.x1, clip.y1, clip.x2, clip.y2);
    for (int k = 0; k < 2; ++k) {
      WipeRect show = shows[k];
      if (WipeCut(show, clip)) {
        FullBlit(p.oldX1 + offset[2 * k], ShiftedMaskedBlit(moving, offset[2 * k + 1],
                                                            k == 0 ? mask : inverted, alpha, show));
      }
    }
    return;
  }
  // The edges of the pieces on each axis: the clip's and those of the copies within it.
  int xs[kPieceEdges] = {clip.x1, clip.x2 + 1}, ys[kPieceEdges] = {clip.y1, clip.y2 + 1};
  int nx = 2, ny = 2;
  for (const WipeRect& show : shows) {
    for (int x : {show.x1, show.x2 + 1}) {
      if (x > clip.x1 && x <= clip.x2) xs[nx++] = x;
    }
    for (int y : {show.y1, show.y2 + 1}) {
      if (y > clip.y1 && y <= clip.y2) ys[ny++] = y;
    }
  }
  std::sort(xs, xs + nx);
  std::sort(ys, ys + ny);
  // The base lies at its own place only when the new picture's corner is the old one's.
  const bool baseInPlace = p.newX1 == p.oldX1 && p.newY1 == p.oldY1;
  const ImageBankRecord& baseBank = base.picture.bank;
  if (mask.pixels == nullptr && baseInPlace &&
      DrawUnmaskedRows(moving, baseBank, offset, shows, xs, nx, ys, ny, alpha)) {
    return;
  }
  const auto drawPiece = [&](const WipeRect& piece) {
    bool in[2];
    for (int k = 0; k < 2; ++k) {
      WipeRect cut = piece;
      in[k] = WipeCut(cut, shows[k]);
    }
    if (!in[0] && !in[1]) {
      base.draw(piece.x1, piece.y1, piece.x2, piece.y2);
      return;
    }
    const int k = in[0] ? 0 : 1;
    const FullBlitRecord over = ShiftedMaskedBlit(moving, offset[2 * k + 1], mask, alpha, piece);
    if (!baseInPlace || !FullBlitOverBase(p.oldX1 + offset[2 * k], over, baseBank.Pixels(),
                                          baseBank.width, baseBank.height)) {
      base.draw(piece.x1, piece.y1, piece.x2, piece.y2);
      FullBlit(p.oldX1 + offset[2 * k], over);
    }
    if (in[0] && in[1]) {
      FullBlit(p.oldX1 + offset[2], ShiftedMaskedBlit(moving, offset[3], mask, alpha, piece));
    }
  };
  // A bar's rows show the first copy where the pattern is 255 and the second where it is 0 (its
  // inverse weighs them 255), or the base where that copy does not lie.
  const auto drawBarPiece = [&](const WipeRect& piece, int k) {
    WipeRect cut = piece;
    if (WipeCut(cut, shows[k])) {
      WipeDrawShifted(moving, offset[2 * k], offset[2 * k + 1], piece, piece);
    } else {
      base.draw(piece.x1, piece.y1, piece.x2, piece.y2);
    }
  };
  const auto barValue = [&](int y) {
    return mask.pixels[static_cast<std::int64_t>(PatternPosition(y, mask.originY, mask.height)) *
                       mask.width];
  };
  // The pieces side by side are drawn a few rows at a time, so that the frame is read and written
  // in whole rows, as the processor foresees; across the bars, a band stops where a bar does.
  constexpr int kPieceRows = 16;
  for (int j = 0; j + 1 < ny; ++j) {
    for (int y = ys[j]; y < ys[j + 1];) {
      int end = std::min(y + kPieceRows, ys[j + 1]);
      if (rowsWhole) {
        const std::uint8_t value = barValue(y);
        for (int next = y + 1; next < end; ++next) {
          if (barValue(next) != value) end = next;
        }
      }
      for (int i = 0; i + 1 < nx; ++i) {
        if (xs[i] >= xs[i + 1]) continue;
        const WipeRect piece{xs[i], y, xs[i + 1] - 1, end - 1};
        if (rowsWhole) {
          drawBarPiece(piece, barValue(y) == 255 ? 0 : 1);
        } else {
          drawPiece(piece);
        }
      }
      y = end;
    }
  }
}

// The halves of a split: the first (top or left) and second (bottom or right) halves' areas.
void SplitHalves(WipeRect (&halves)[2]) {
  const WipeParamsRecord& p = WipeParams;
  const WipeRect whole = WipeOldRect();
  if (WipeE(1) == 0) {
    halves[0] = {whole.x1, whole.y1, whole.x2, whole.y1 + p.height / 2 - 1};
    const int second = p.oldY1 + (p.height + 1) / 2;
    halves[1] = {whole.x1, second, whole.x2, p.oldY1 + 2 * ((p.height + 1) / 2) - 1};
  } else {
    halves[0] = {whole.x1, whole.y1, whole.x1 + p.width / 2 - 1, whole.y2};
    const int second = p.oldX1 + (p.width + 1) / 2;
    halves[1] = {second, whole.y1, p.oldX1 + 2 * ((p.width + 1) / 2) - 1, whole.y2};
  }
}

enum class HalfDraw { kInPlace, kMoved, kSqueezed };

void DrawHalf(const WipeHalfRecord& half, const WipePicture& picture, HalfDraw how,
              const WipeRect& clip) {
  const int offset = half.offset.anim.current;
  const bool vertical = WipeE(1) == 0;
  const int dx = vertical ? 0 : offset, dy = vertical ? offset : 0;
  const WipeRect region{half.region[0], half.region[1], half.region[2], half.region[3]};
  WipeRect visible = region.Moved(dx, dy);
  if (!WipeCut(visible, region)) return;
  switch (how) {
    case HalfDraw::kInPlace:
      WipeDrawShifted(picture, 0, 0, visible, clip);
      break;
    case HalfDraw::kMoved:
      WipeDrawShifted(picture, dx, dy, visible, clip);
      break;
    case HalfDraw::kSqueezed: {
      const WipeRect source{half.source[0], half.source[1], half.source[2], half.source[3]};
      DrawSqueezed(picture, source, visible, clip);
      break;
    }
  }
}

}  // namespace

int WipeQuarticSlowDown(int start, int end, int t, int time) {
  if (t >= time || start == end || time <= 0) return end;
  // (T - t)^4 of a long transition leaves 64 bits: the fraction is taken in double.
  const double rest = static_cast<double>(time - static_cast<std::int64_t>(t)) / time;
  const double value = end + (static_cast<double>(start) - end) * rest * rest * rest * rest;
  return static_cast<int>(std::round(value));
}

void WipeSetupSlide() {
  const WipeParamsRecord& p = WipeParams;
  switch (WipeE(1)) {
    case 0:
      WipeAnimSetSlot(kSlotOffsetY, -p.height, 0, p.time);
      break;
    case 1:
      WipeAnimSetSlot(kSlotOffsetY, p.height, 0, p.time);
      break;
    case 2:
      WipeAnimSetSlot(kSlotOffsetX, -p.width, 0, p.time);
      break;
    default:
      WipeAnimSetSlot(kSlotOffsetX, p.width, 0, p.time);
      break;
  }
}

void WipeSetupStripSlide() {
  const WipeParamsRecord& p = WipeParams;
  const int type = p.type;
  if (StripsMasked(type)) {
    const bool across = type == 34 || type == 35 ? WipeE(1) != 0 : WipeE(1) == 0;
    WipeWork.maskOriginX = p.dstX;
    WipeWork.maskOriginY = p.dstY;
    // Both copies drawn without their strips would show a wrong picture: without the mask the
    // transition is the fade.
    if (MaskDrawShape(kMaskBars, WipeE(3), WipeWork.mask, p.width, p.height, across ? 1 : 0,
                      WipeE(2), WipeE(4)) == 0) {
      WipeFallBackToFade();
      return;
    }
  }
  const bool sideways = WipeE(1) != 0;
  const int d = sideways ? p.width : p.height;
  const int moving = sideways ? 0 : 1;  // the axis the strips move on
  for (int set = 0; set < 2; ++set) {
    const int toward = set == 0 ? -d : d;
    const int slot = kSlotStrips + 2 * set;
    if (StripsEnter(type)) {
      WipeAnimSetSlot(slot + moving, toward, 0, p.time);
    } else {
      WipeAnimSetSlot(slot + moving, 0, toward, p.time);
    }
    WipeAnimSetSlot(slot + 1 - moving, 0, 0, p.time);
  }
}

void WipeSetupSplit() {
  const WipeParamsRecord& p = WipeParams;
  WipeRect halves[2];
  SplitHalves(halves);
  const int d1 = (WipeE(1) == 0 ? p.height : p.width) / 2;
  const int d2 = ((WipeE(1) == 0 ? p.height : p.width) + 1) / 2;
  const bool inward = p.type == 112 || p.type == 115 || p.type == 116 || p.type == 118;
  const int sign = inward ? 1 : -1;
  // New halves 0 and 1 arrive at 0; old halves 2 and 3 leave from 0.
  const int starts[4] = {-sign * d1, sign * d2, 0, 0};
  const int ends[4] = {0, 0, sign * d1, -sign * d2};
  for (int i = 0; i < kWipeHalfCount; ++i) {
    WipeHalfRecord& half = WipeHalf[i];
    const WipeRect& area = halves[i % 2];
    const int corners[4] = {area.x1, area.y1, area.x2, area.y2};
    std::copy(corners, corners + 4, half.region);
    std::copy(corners, corners + 4, half.source);
    half.offset.start = starts[i];
    half.offset.end = ends[i];
    half.offset.duration = p.time;
  }
}

void WipeDrawSlide(int x1, int y1, int x2, int y2) {
  const WipeParamsRecord& p = WipeParams;
  const WipeRect clip{x1, y1, x2, y2};
  const int e1 = WipeE(1);
  const bool vertical = Vertical(e1);
  const int v = Offset(vertical ? kSlotOffsetY : kSlotOffsetX, WipeE(2) == 1);
  // The old picture lies just beyond the new picture's leading edge.
  int oldV = 0;
  switch (e1) {
    case 0:
      oldV = v + (p.height + 1);
      break;
    case 1:
      oldV = v - (p.height + 1);
      break;
    case 2:
      oldV = v + (p.width + 1);
      break;
    default:
      oldV = v - (p.width + 1);
      break;
  }
  const int newDx = vertical ? 0 : v, newDy = vertical ? v : 0;
  const int oldDx = vertical ? 0 : oldV, oldDy = vertical ? oldV : 0;
  const WipeRect whole = WipeOldRect();
  const WipeRect oldAt = whole.Moved(oldDx, oldDy), newAt = whole.Moved(newDx, newDy);
  const WipePicture old = WipeOldPicture(), next = WipeNewPicture();
  switch (p.type) {
    case 16:
    case 18:
      DrawSqueezed(old, whole, oldAt, clip);
      break;
    case 20:
      WipeDrawShifted(old, 0, 0, oldAt, clip);
      break;
    default:
      WipeDrawShifted(old, oldDx, oldDy, oldAt, clip);
      break;
  }
  switch (p.type) {
    case 17:
    case 18:
      DrawSqueezed(next, whole, newAt, clip);
      break;
    case 21:
      WipeDrawShifted(next, 0, 0, newAt, clip);
      break;
    default:
      WipeDrawShifted(next, newDx, newDy, newAt, clip);
      break;
  }
}

void WipeDrawStripsIn(int x1, int y1, int x2, int y2) {
  DrawStrips(WipeNewPicture(), {WipeOldPicture(), WipeDrawOld}, {x1, y1, x2, y2});
}

void WipeDrawStripsOut(int x1, int y1, int x2, int y2) {
  DrawStrips(WipeOldPicture(), {WipeNewPicture(), WipeDrawNew}, {x1, y1, x2, y2});
}

void WipeDrawSplit(int x1, int y1, int x2, int y2) {
  const WipeRect clip{x1, y1, x2, y2};
  HalfDraw oldHow = HalfDraw::kMoved, newHow = HalfDraw::kMoved;
  switch (WipeParams.type) {
    case 112:
    case 114:
      oldHow = HalfDraw::kInPlace;
      break;
    case 113:
    case 115:
      newHow = HalfDraw::kInPlace;
      break;
    case 118:
      oldHow = HalfDraw::kSqueezed;
      break;
    case 119:
      newHow = HalfDraw::kSqueezed;
      break;
    default:
      break;
  }
  const WipePicture old = WipeOldPicture(), next = WipeNewPicture();
  DrawHalf(WipeHalf[2], old, oldHow, clip);
  DrawHalf(WipeHalf[3], old, oldHow, clip);
  DrawHalf(WipeHalf[0], next, newHow, clip);
  DrawHalf(WipeHalf[1], next, newHow, clip);
}

}  // namespace sf
