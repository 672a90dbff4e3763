/*
 * Prepares the wipes that reveal the new picture through an 8-bit mask. For a shape wipe, the
 * display number is looked up in a table, its effect values are turned into the arguments of the
 * mask drawing call, and the invert rule is resolved to a flag. For a picture wipe, the mask comes
 * from grey levels instead. Both paths write their results into the shared WipeWork, and both end
 * in the plain fade when the mask maker returns 0.
 */
#include "scene_effects/wipes/wipe_fades.h"

#include <algorithm>
#include <cstdint>

#include "base/memory.h"
#include "config/gameexe_config.h"
#include "graphics/display_params.h"
#include "graphics/g00_draw.h"
#include "graphics/image_banks.h"
#include "render/render_hooks.h"
#include "scene_effects/backgrounds/backgrounds.h"
#include "scene_effects/wipes/mask_shapes.h"
#include "scene_effects/wipes/masks.h"
#include "scene_effects/wipes/wipe.h"

namespace sf {
namespace {

constexpr int kWipeFade = 50;
constexpr int kNextBackgroundSlot = 1;

// Effect values are numbered from 1 but stored from 0, so E(1) reads effect[0] and i must be at
// least 1.
int E(int i) { return WipeParams.effect[i - 1]; }

// A tile side from an effect value: 0 or less gives the default, else 1..64, made even when asked.
int TileSide(int e, int fallback, bool makeEven) {
  // The default is returned as it stands, without being made even: with a fallback of 1, an effect
  // value of 0 gives 1 while a value of 1 gives 2.
  if (e <= 0) return fallback;
  const int c = std::clamp(e, 1, 64);
  // Rounding up cannot pass the limit, since 64 is already even: 7 becomes 8 and 63 becomes 64.
  return makeEven ? c + (c & 1) : c;
}
int LimitBlock(int e, int fallback) { return e <= 0 ? fallback : std::clamp(e, 1, 64); }
// The fan's exponent: 0..3, anything else (negatives too) 0.
int FanExponent(int e) { return static_cast<unsigned>(e) <= 3 ? e : 0; }

enum class Invert { kNever, kAlways, kE1Is1, kE1Is1Or3 };

// One display number's shape and the arguments it passes (the table of the mask shapes).
struct ShapeCall {
  int shape;
  Invert invert;
  int param1, width, height, orient, param2, param3;
};

// The shape and invert rule of each display number.
struct ShapeRow {
  int type;
  int shape;
  Invert invert;
};
constexpr ShapeRow kShapeRows[] = {
    {4, kMaskCellsDither, Invert::kNever},
    {5, kMaskCellsDither2, Invert::kNever},
    {10, kMaskLinearRamp, Invert::kE1Is1Or3},
    {25, kMaskConcentric, Invert::kE1Is1},
    {27, kMaskFourCorners, Invert::kE1Is1},
    {30, kMaskPairedStripes, Invert::kNever},
    {31, kMaskOpposedRamps, Invert::kNever},
    {40, kMaskCloseTopBottom, Invert::kE1Is1},
    {45, kMaskPinwheel, Invert::kE1Is1},
    {61, kMaskCellsSpiral, Invert::kE1Is1},
    {62, kMaskCellsRows, Invert::kE1Is1},
    {63, kMaskFan, Invert::kE1Is1},
    {64, kMaskConcentric, Invert::kE1Is1},
    {65, kMaskFourCorners, Invert::kE1Is1},
    {100, kMaskLinearRamp, Invert::kE1Is1Or3},
    {101, kMaskOpposedRamps, Invert::kNever},
    {102, kMaskOffsetRamps, Invert::kE1Is1Or3},
    {110, kMaskBothEnds, Invert::kNever},
    {111, kMaskBothEnds, Invert::kAlways},
    {120, kMaskStaggeredRuns, Invert::kE1Is1Or3},
    {130, kMaskDiagonal, Invert::kE1Is1Or3},
    {140, kMaskCross, Invert::kE1Is1},
    {150, kMaskFan, Invert::kE1Is1},
    {180, kMaskRandomBlocks, Invert::kNever},
    {181, kMaskRandomBlocks, Invert::kNever},
};

ShapeCall ShapeCallOf(int type) {
  const WipeParamsRecord& p = WipeParams;
  // A number without a table row keeps this one: the dither shape, never inverted.
  ShapeRow row{type, kMaskCellsDither, Invert::kNever};
  for (const ShapeRow& r : kShapeRows) {
    if (r.type == type) row = r;
  }
  // Most numbers pass E3, the rectangle, E1, E2 and E4; the tiles and the fans differ.
  ShapeCall c{row.shape, row.invert, E(3), p.width, p.height, E(1), E(2), E(4)};
  const int c3 = TileSide(E(3), 32, true), c4 = TileSide(E(4), 32, true);
  switch (type) {
    // E1 chooses which dimension shrinks to the tile side; the other keeps the full size of the
    // rectangle.
    case 31: {
      const int side = TileSide(E(3), 2, true);
      if (E(1) != 0) {
        c.height = side;
      } else {
        c.width = side;
      }
      break;
    }
    // The tiled fan sets its tile size, then shares the rest with 150. Its E3 and E4 are taken by
    // the tile sides, so the exponent comes from E5 rather than E3.
    case 63:
      c.width = c3;
      c.height = c4;
      [[fallthrough]];
    case 150:
      c.param1 = c.param3 = 0;
      c.param2 = FanExponent(type == 63 ? E(5) : E(3));
      break;
    case 64:
    case 65:
      c.width = c3;
      c.height = c4;
      break;
    case 100:
      c.width = c.height = TileSide(E(3), 8, true);
      break;
    case 101:
      c.width = TileSide(E(3), 1, true);
      c.height = TileSide(E(4), 1, true);
      break;
    case 102:
      c.width = TileSide(E(3), 32, false);
      c.height = TileSide(E(4), 32, false);
      break;
    case 180:
      c.param1 = LimitBlock(E(4), 24);
      c.param2 = LimitBlock(E(3), 24);
      break;
    case 181:
      // With E1 set, param1 is the full height and param2 the block size from E3; otherwise param1
      // is the block size and param2 the full width.
      c.param1 = E(1) != 0 ? p.height : LimitBlock(E(3), 1);
      c.param2 = E(1) != 0 ? LimitBlock(E(3), 1) : p.width;
      break;
    default:
      break;
  }
  return c;
}

int InvertFlag(Invert rule) {
  switch (rule) {
    case Invert::kAlways:
      return 1;
    case Invert::kE1Is1:
      return E(1) == 1 ? 1 : 0;
    case Invert::kE1Is1Or3:
      return E(1) == 1 || E(1) == 3 ? 1 : 0;
    default:
      return 0;
  }
}

// The new picture's grey image for a background show: the next slot's g00 drawn at its place
// on a screen-sized buffer. 0 when the slot holds no such image or the mask cannot be made.
int MaskFromNextBackground() {
  const G00Image* image = HaikeiSlotG00Image(kNextBackgroundSlot);
  if (image == nullptr) return 0;
  const int w = Gameexe.early.screenWidth, h = Gameexe.early.screenHeight;
  if (w <= 0 || h <= 0) return 0;
  // The buffer is only needed while the mask is made from it, and is freed whether or not that
  // succeeds.
  MemBlock buffer;
  MemAlloc(buffer, w * h * 4, "simi_haikei");
  if (buffer.data == nullptr) return 0;
  DisplayParams params{};
  DisplayParamsReset(&params, 1, nullptr);
  auto* pixels = buffer.As<std::uint32_t>();
  G00DrawToBuffer(image, &params, pixels, w, h, params.pattern, 0);
  const WipeParamsRecord& p = WipeParams;
  const int made =
      MaskFromImageRect(WipeWork.mask, pixels, w, h, p.oldX1, p.oldY1, p.oldX2, p.oldY2);
  MemFree(buffer);
  return made;
}

int MaskFromSourceBank() {
  const WipeParamsRecord& p = WipeParams;
  // An index outside the bank table counts as no picture, which the caller answers with the fade.
  if (p.srcBank < 0 || p.srcBank >= kImageBankCount) return 0;
  const ImageBankRecord& bank = ImageBank[p.srcBank];
  return MaskFromImageRect(WipeWork.mask, bank.Pixels(), bank.width, bank.height, p.oldX1, p.oldY1,
                           p.oldX2, p.oldY2);
}

}  // namespace

void WipeFallBackToFade() {
  // A shape set-up has already stored its invert flag and reveal when its mask fails, so these are
  // reset here. The type is changed before the fade's set-up runs, and WipeParams keeps 50
  // afterwards.
  WipeFreeWork();
  WipeWork.maskInvert = 0;
  WipeWork.softShift = 0;
  WipeWork.maskMode = kWipeMaskTile;
  WipeAnimSetSlot(kWipeAnimMaskOffset, 0, 0, 0);
  WipeParams.type = kWipeFade;
  WipeSetupFade();
}

void WipeSetupMaskShape() {
  const WipeParamsRecord& p = WipeParams;
  const ShapeCall c = ShapeCallOf(p.type);
  WipeWork.maskInvert = InvertFlag(c.invert);
  WipeSetMaskReveal(E(2), p.time);
  WipeWork.maskOriginX = p.dstX;
  WipeWork.maskOriginY = p.dstY;
  if (MaskDrawShape(c.shape, c.param1, WipeWork.mask, c.width, c.height, c.orient, c.param2,
                    c.param3) == 0) {
    WipeFallBackToFade();
  }
}

void WipeSetupImageMask() {
  const WipeParamsRecord& p = WipeParams;
  const int made = p.sameBackground != 0 ? MaskFromNextBackground() : MaskFromSourceBank();
  if (made == 0) {
    WipeFallBackToFade();
    return;
  }
  WipeWork.maskOriginX = p.dstX;
  WipeWork.maskOriginY = p.dstY;
  // The opposite sense to the shapes' rules: here E1 of 0 sets the flag and any other value clears
  // it.
  WipeWork.maskInvert = E(1) == 0 ? 1 : 0;
  WipeSetMaskReveal(E(2), p.time);
}

}  // namespace sf
