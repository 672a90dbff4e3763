/*
 * Carries out drawing commands on numbered image banks: copies, exchanges, stretches, fills,
 * filters, single pixels, rotation, text, digits and thumbnails. Most of them check the bank
 * number, give an empty bank pixels, order the corners, fill a record for a blit routine and then
 * report the change. The plain copies share one chain: PrepareCopy, PrepareCopySource, PlaceCopy,
 * the blit, ReleaseCopySource, FinishCopy. Changes to bank 0 also go to the redraw map, so a
 * drawing path that skips MarkBankChange would not show on the screen. Glyphs, digit codes and
 * thumbnails come through the hook table GrpBankOpsEngine.
 */
#include "graphics/grp_bank_ops.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>

#include "base/clip_geometry.h"
#include "config/gameexe_config.h"
#include "graphics/fill_rect.h"
#include "graphics/filter_rect.h"
#include "graphics/full_blit.h"
#include "graphics/image_banks.h"
#include "graphics/redraw_map.h"
#include "graphics/rotate_blit.h"
#include "graphics/screen_state.h"
#include "graphics/simple_blit.h"
#include "graphics/stretch_blit.h"

namespace sf {

MaskSlotRecord MaskBank[kMaskSlotCount];

// Indexed by copy type: the blend mode, then whether the source's own alpha counts. Type 3 is
// additive without it, type 4 additive with it.
const GrpCopyTypeEntry GrpCopyType[kGrpCopyTypeCount] = {
    {kBlendNormal, 0},   {kBlendNormal, 1},      {kBlendOver, 1},        {kBlendAdditive, 0},
    {kBlendAdditive, 1}, {kBlendSubtractive, 0}, {kBlendSubtractive, 1},
};

namespace {

// The neutral answers the hook table promises before start-up installs the text services.
void NoFont(int, int, int, int, int) {}
int NoGlyph(std::uint32_t*, std::uint32_t*, int, int, int, int, int, const std::uint8_t*,
            const std::uint8_t*, const std::uint8_t*, const std::uint8_t*, int) {
  return 0;
}
// The result 0 makes GrpDrawNumber return before it looks at the codes, which are left unwritten
// here.
int NoDigits(int, int, int, int, int, int* count, std::uint8_t*, int) {
  *count = 0;
  return 0;
}
int NoThumbnail(int, int*, int*, MemBlock*) { return 0; }
constexpr GrpBankOpsHooks kNeutralHooks = {NoFont, NoGlyph, NoDigits, NoThumbnail};

bool ValidBank(int bank) { return bank >= 0 && bank < kImageBankCount; }

// Positions that callers may push past the int range stay at its ends.
int Saturate(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

int ScreenWidth() { return Gameexe.early.screenWidth; }
int ScreenHeight() { return Gameexe.early.screenHeight; }

// An empty bank gets the screen's size on first use; a bank that already has a block keeps its own
// size. Callers must have checked the bank number, as it indexes the table directly.
void EnsurePixels(int bank) {
  if (ImageBank[bank].block.handle == 0) BankEnsureSize(bank, ScreenWidth(), ScreenHeight());
}

void Order(int& a1, int& a2) {
  if (a1 > a2) std::swap(a1, a2);
}

// Expects ordered corners that belong to the rectangle. One shared pixel is enough to count as
// inside: in a bank 640 wide, x1 = 639 passes and x1 = 640 does not.
bool OutsideBank(const ImageBankRecord& b, int x1, int y1, int x2, int y2) {
  return x1 >= b.width || x2 < 0 || y1 >= b.height || y2 < 0;
}

// A change to bank 0 shows on the screen.
void MarkBankChange(int bank, int x1, int y1, int x2, int y2) {
  if (bank != kBankScreen) return;
  RedrawMarkRect(x1, y1, x2, y2);
  Bank0ChangedFlag = 1;
}

void NoteBank(int bank) { ImageBankEngine.noteDebugBankChange(bank); }

// The tile mask of a mask slot 0 to 3 that holds pixels; no mask otherwise.
TileMask MaskOfSlot(int slot, int shift, int offset, int originX, int originY, int invert) {
  // A slot of -1 is the way to ask for no mask, as GrpDrawNumber does.
  if (slot < 0 || slot >= kMaskSlotCount || MaskBank[slot].block.handle == 0) return {};
  const MaskSlotRecord& m = MaskBank[slot];
  return {
      m.block.As<const std::uint8_t>(), shift, offset, m.width, m.height, originX, originY, invert};
}

// Where a copy reads from: the source bank itself, or scratch bank 29 holding a cut of it.
// originX and originY are the source point that lands on (dx, dy).
struct CopySource {
  const ImageBankRecord* bank;
  int originX, originY;
  bool scratch;
};

// The corners are inclusive, so a shared edge counts: columns 0 to 9 meet 9 to 18 but not 10 to
// 19.
bool RectsIntersect(int ax1, int ay1, int ax2, int ay2, int bx1, int by1, int bx2, int by2) {
  return ax1 <= bx2 && bx1 <= ax2 && ay1 <= by2 && by1 <= ay2;
}

// A copy within one bank whose destination rectangle meets its source rectangle reads from a
// cut of the source in bank 29, so it never reads pixels it has already written.
CopySource PrepareCopySource(int source, int destination, int sx1, int sy1, int sx2, int sy2,
                             int dx, int dy) {
  // These sums cannot overflow, because PrepareCopy has already refused spans and places at or
  // beyond kCoordLimit.
  const int dx2 = dx + (sx2 - sx1), dy2 = dy + (sy2 - sy1);
  if (source != destination || !RectsIntersect(sx1, sy1, sx2, sy2, dx, dy, dx2, dy2)) {
    return {&ImageBank[source], sx1, sy1, false};
  }
  // With sx1 = -5 the cut begins at bank column 0 and originX becomes -5, so column 0 still lands
  // on dx + 5. With sx1 = 20 the cut begins at column 20 and originX is 0.
  BankCutRect(source, sx1, sy1, sx2, sy2, kBankCopyScratch);
  // The cut starts at the source rectangle's corner cut to the bank.
  return {&ImageBank[kBankCopyScratch], sx1 - std::max(sx1, 0), sy1 - std::max(sy1, 0), true};
}

void ReleaseCopySource(const CopySource& s) {
  if (s.scratch) BankFree(kBankCopyScratch);
}

// Checks and orders a copy's rectangle; false when there is nothing to copy.
bool PrepareCopy(int& sx1, int& sy1, int& sx2, int& sy2, int source, int destination, int dx,
                 int dy) {
  if (!ValidBank(source) || !ValidBank(destination)) return false;
  // Both banks need pixels before the tests below, which compare against their width and height.
  EnsurePixels(source);
  EnsurePixels(destination);
  // The corners are references, so the caller carries on with the ordered values when it places
  // and marks the copy.
  Order(sx1, sx2);
  Order(sy1, sy2);
  if (OutsideBank(ImageBank[source], sx1, sy1, sx2, sy2)) return false;
  // A rectangle or a place this far out would overflow the destination's end points below.
  if (int64_t{sx2} - sx1 >= kCoordLimit || int64_t{sy2} - sy1 >= kCoordLimit ||
      std::abs(int64_t{dx}) >= kCoordLimit || std::abs(int64_t{dy}) >= kCoordLimit) {
    return false;
  }
  // The destination rectangle is the clip of the copy; one wholly off the bank draws nothing
  // (and never reaches the blits, for which four -1 would mean the whole image).
  return !OutsideBank(ImageBank[destination], dx, dy, dx + (sx2 - sx1), dy + (sy2 - sy1));
}

// Turns the copy into a blit placement whose clip is exactly the destination rectangle: source
// columns 10 to 19 copied to dx = 100 give the clip 100 to 109. The record holds dy as destY but
// has no field for dx, which each blit takes as its first argument.
PlainBlitPlacement PlaceCopy(const CopySource& s, int destination, int sx1, int sy1, int sx2,
                             int sy2, int dx, int dy) {
  const ImageBankRecord& d = ImageBank[destination];
  return {d.Pixels(),
          d.width,
          d.height,
          s.bank->Pixels(),
          s.bank->width,
          s.bank->height,
          s.originX,
          s.originY,
          dy,
          dx,
          dy,
          dx + (sx2 - sx1),
          dy + (sy2 - sy1)};
}

// Works from the ordered corners that PrepareCopy left behind; the marked end points are inclusive
// and not yet cut to the bank.
void FinishCopy(int destination, int sx1, int sy1, int sx2, int sy2, int dx, int dy) {
  MarkBankChange(destination, dx, dy, dx + (sx2 - sx1), dy + (sy2 - sy1));
  NoteBank(destination);
}

FillRectRecord FillOfBank(int bank, int x1, int y1, int x2, int y2, int red, int green, int blue,
                          const TileMask& mask, int alpha) {
  const ImageBankRecord& b = ImageBank[bank];
  return {b.Pixels(), b.width, b.height, x1, y1, x2,   y2,    red,         green,
          blue,       -1,      -1,       -1, -1, mask, alpha, kBlendNormal};
}

// The centre codes of the rotate copy: -9990 the low edge, -9991 the middle, -9992 the high.
int CentreByCode(int value, int low, int high) {
  switch (value) {
    case -9990:
      return low;
    case -9991:
      // For 0 to 639 this gives 0 + 639 / 2 = 319, the lower of the two middle pixels.
      return low + (high - low) / 2;
    case -9992:
      return high;
    default:
      return value;
  }
}

}  // namespace

// Turns the command's mask shift (0 to 8) and offset (-255 to 255) into the values the full blit
// takes. With e = 255 << kernelShift, the offset runs in a straight line from -e at -255 to 255 at
// 255. Shift 8 gives kernelShift 0 and e = 255, so the offset passes through unchanged; shift 0
// with offset 0 gives 255 * 65535 / 510 - 65280 = -32513.
void GrpConvertMaskShift(std::int32_t shift, std::int32_t offset, std::int32_t* kernelShift,
                         std::int32_t* kernelOffset) {
  *kernelShift = 8 - std::clamp(shift, 0, 8);
  const std::int64_t e = std::int64_t{255} << *kernelShift;
  const std::int64_t m = std::clamp(offset, -255, 255);
  *kernelOffset = static_cast<std::int32_t>((m + 255) * (e + 255) / 510 - e);
}

void GrpCopy(int sx1, int sy1, int sx2, int sy2, int sourceBank, int dx, int dy,
             int destinationBank, int maskSlot, int maskInvert, int maskShift, int maskOriginX,
             int maskOriginY, int maskOffset, int copyType, int colourR, int colourG, int colourB,
             int colourAmount, int alpha) {
  // Refused before PrepareCopy, so an unknown type does not even give an empty bank its pixels.
  // The table lookups below rely on this range.
  if (copyType < 0 || copyType >= kGrpCopyTypeCount) return;
  if (!PrepareCopy(sx1, sy1, sx2, sy2, sourceBank, destinationBank, dx, dy)) return;
  std::int32_t shift = 0, offset = 0;
  GrpConvertMaskShift(maskShift, maskOffset, &shift, &offset);
  const CopySource s = PrepareCopySource(sourceBank, destinationBank, sx1, sy1, sx2, sy2, dx, dy);
  // Must follow PrepareCopySource: the pixel pointer and size are read here, and scratch bank 29
  // holds the cut only from then on.
  const PlainBlitPlacement p = PlaceCopy(s, destinationBank, sx1, sy1, sx2, sy2, dx, dy);
  FullBlitRecord r{};
  r.dstPixels = p.dstPixels;
  r.dstWidth = p.dstWidth;
  r.dstHeight = p.dstHeight;
  r.srcPixels = p.srcPixels;
  r.srcWidth = p.srcWidth;
  r.srcHeight = p.srcHeight;
  r.originX = p.originX;
  r.originY = p.originY;
  r.useSrcAlpha = GrpCopyType[copyType].useSrcAlpha;
  r.destY = p.destY;
  r.clipX1 = p.clipX1;
  r.clipY1 = p.clipY1;
  r.clipX2 = p.clipX2;
  r.clipY2 = p.clipY2;
  r.mask = MaskOfSlot(maskSlot, shift, offset, maskOriginX, maskOriginY, maskInvert);
  r.colourR = colourR;
  r.colourG = colourG;
  r.colourB = colourB;
  r.colourAmount = colourAmount;
  r.alpha = alpha;
  r.blendMode = GrpCopyType[copyType].blendMode;
  FullBlit(dx, r);
  // Only after the blit, since the record still points into the scratch bank until then.
  ReleaseCopySource(s);
  FinishCopy(destinationBank, sx1, sy1, sx2, sy2, dx, dy);
}

// Takes the same chain as GrpCopy, but with a key colour in place of the mask, copy type and
// colour mix.
void GrpCopyColorKey(int sx1, int sy1, int sx2, int sy2, int sourceBank, int dx, int dy,
                     int destinationBank, int keyR, int keyG, int keyB, int alpha) {
  if (!PrepareCopy(sx1, sy1, sx2, sy2, sourceBank, destinationBank, dx, dy)) return;
  const CopySource s = PrepareCopySource(sourceBank, destinationBank, sx1, sy1, sx2, sy2, dx, dy);
  ColorKeyBlit(
      dx, {PlaceCopy(s, destinationBank, sx1, sy1, sx2, sy2, dx, dy), keyR, keyG, keyB, alpha});
  ReleaseCopySource(s);
  FinishCopy(destinationBank, sx1, sy1, sx2, sy2, dx, dy);
}

// The operation goes to AndOrBlit as given; no range is checked here.
void GrpCopyAndOr(int sx1, int sy1, int sx2, int sy2, int sourceBank, int dx, int dy,
                  int destinationBank, int operation) {
  if (!PrepareCopy(sx1, sy1, sx2, sy2, sourceBank, destinationBank, dx, dy)) return;
  const CopySource s = PrepareCopySource(sourceBank, destinationBank, sx1, sy1, sx2, sy2, dx, dy);
  AndOrBlit(dx, {PlaceCopy(s, destinationBank, sx1, sy1, sx2, sy2, dx, dy), operation});
  ReleaseCopySource(s);
  FinishCopy(destinationBank, sx1, sy1, sx2, sy2, dx, dy);
}

void GrpExchange(int x1, int y1, int x2, int y2, int bankA, int dx, int dy, int bankB) {
  if (!ValidBank(bankA) || !ValidBank(bankB)) return;
  EnsurePixels(bankA);
  EnsurePixels(bankB);
  ImageBankRecord& a = ImageBank[bankA];
  ImageBankRecord& b = ImageBank[bankB];
  // Two banks of equal size exchanged from corner to corner are swapped whole, without moving a
  // rectangle of pixels. The test runs before the corners are ordered, so the same rectangle given
  // backwards takes the longer path below.
  if (a.width == b.width && a.height == b.height && x1 == 0 && y1 == 0 && x2 == a.width - 1 &&
      y2 == a.height - 1 && dx == 0 && dy == 0) {
    BankSwap(bankA, bankB);
    // Either bank may be the screen, and after the swap all of it has changed; x2 and y2 are its
    // last column and row here.
    if (bankA == kBankScreen || bankB == kBankScreen) MarkBankChange(kBankScreen, 0, 0, x2, y2);
    NoteBank(bankA);
    NoteBank(bankB);
    return;
  }
  Order(x1, x2);
  Order(y1, y2);
  if (OutsideBank(a, x1, y1, x2, y2)) return;
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, a.width - 1);
  y2 = std::min(y2, a.height - 1);
  int bx1 = dx, by1 = dy, bx2 = dx + (x2 - x1), by2 = dy + (y2 - y1);
  if (OutsideBank(b, bx1, by1, bx2, by2)) return;
  // The exchange itself keeps the two rectangles aligned and takes only what lies in both banks.
  SwapRectPixels(b.Pixels(), b.width, b.height, dx, dy, a.Pixels(), a.width, a.height, x1, y1, x2,
                 y2);
  // This cut serves the redraw mark alone, as the pixels have already been exchanged.
  bx1 = std::max(bx1, 0);
  by1 = std::max(by1, 0);
  bx2 = std::min(bx2, b.width - 1);
  by2 = std::min(by2, b.height - 1);
  MarkBankChange(bankA, x1, y1, x2, y2);
  MarkBankChange(bankB, bx1, by1, bx2, by2);
  NoteBank(bankA);
  NoteBank(bankB);
}

// Scales one rectangle onto another. Unlike the plain copies it accepts rectangles that reach
// partly over a bank's edge on either side and leaves their corners uncut in the record, so that
// cutting does not change the scale.
void GrpStretch(int sx1, int sy1, int sx2, int sy2, int sourceBank, int dx1, int dy1, int dx2,
                int dy2, int destinationBank, int alpha, int useSrcAlpha) {
  if (!ValidBank(sourceBank) || !ValidBank(destinationBank)) return;
  EnsurePixels(sourceBank);
  EnsurePixels(destinationBank);
  Order(sx1, sx2);
  Order(sy1, sy2);
  Order(dx1, dx2);
  Order(dy1, dy2);
  if (OutsideBank(ImageBank[sourceBank], sx1, sy1, sx2, sy2) ||
      OutsideBank(ImageBank[destinationBank], dx1, dy1, dx2, dy2)) {
    return;
  }
  const bool overlap =
      sourceBank == destinationBank && RectsIntersect(sx1, sy1, sx2, sy2, dx1, dy1, dx2, dy2);
  StretchBlitRecord r{};
  // Both stay 0 when the source is read in place, so the subtractions below serve both cases. With
  // an overlap and sx1 = 30, cutX is 30 and the source starts at 0; with sx1 = -5, cutX is 0 and
  // it starts at -5.
  int cutX = 0, cutY = 0;
  // The cut has to exist before the source record below is read for its pointer and size.
  if (overlap) {
    BankCutRect(sourceBank, sx1, sy1, sx2, sy2, kBankCopyScratch);
    cutX = std::max(sx1, 0);
    cutY = std::max(sy1, 0);
  }
  // The cut holds the source from (cutX, cutY) on; the rectangle keeps its place relative to it.
  const ImageBankRecord& s = ImageBank[overlap ? kBankCopyScratch : sourceBank];
  const ImageBankRecord& d = ImageBank[destinationBank];
  r.dstPixels = d.Pixels();
  r.dstWidth = d.width;
  r.dstHeight = d.height;
  r.dstX1 = dx1;
  r.dstY1 = dy1;
  r.dstX2 = dx2;
  r.dstY2 = dy2;
  r.srcPixels = s.Pixels();
  r.srcWidth = s.width;
  r.srcHeight = s.height;
  r.useSrcAlpha = useSrcAlpha;
  r.srcX1 = sx1 - cutX;
  r.srcY1 = sy1 - cutY;
  r.srcX2 = sx2 - cutX;
  r.srcY2 = sy2 - cutY;
  r.areaWidth = s.width;
  r.areaHeight = s.height;
  // Four times -1 sets no clip besides the image itself.
  r.clipX1 = r.clipY1 = r.clipX2 = r.clipY2 = -1;
  r.alpha = alpha;
  r.blendMode = kBlendNormal;
  // An empty source, such as a cut that produced no pixels, skips the blit; the scratch bank is
  // released all the same.
  if (s.block.handle != 0 && s.width > 0) StretchBlit(r);
  if (overlap) BankFree(kBankCopyScratch);
  MarkBankChange(destinationBank, dx1, dy1, dx2, dy2);
  NoteBank(destinationBank);
}

void GrpFill(int maskSlot, int x1, int y1, int x2, int y2, int bank, int maskInvert,
             int maskOriginX, int maskOriginY, int maskOffset, int kind, int red, int green,
             int blue, int alpha, int maskShift) {
  if (!ValidBank(bank)) return;
  EnsurePixels(bank);
  Order(x1, x2);
  Order(y1, y2);
  // Shift and offset go into the mask as given, without the conversion that GrpCopy applies.
  const TileMask mask =
      MaskOfSlot(maskSlot, maskShift, maskOffset, maskOriginX, maskOriginY, maskInvert);
  const FillRectRecord fill = FillOfBank(bank, x1, y1, x2, y2, red, green, blue, mask, alpha);
  // Kind 0 draws the outline and kind 1 the filled area; any other kind draws nothing, though the
  // rectangle is still marked.
  if (kind == 0) DrawRectOutline(fill);
  if (kind == 1) FillRectColor(fill);
  MarkBankChange(bank, x1, y1, x2, y2);
  NoteBank(bank);
}

void GrpFilter(int maskSlot, int bank, int x1, int y1, int x2, int y2, int toneR, int toneG,
               int toneB, int maskInvert, int maskOriginX, int maskOriginY, int maskOffset,
               int reverse, int grey, int maskShift) {
  if (!ValidBank(bank)) return;
  EnsurePixels(bank);
  Order(x1, x2);
  Order(y1, y2);
  const ImageBankRecord& b = ImageBank[bank];
  FilterRectRecord r{};
  r.pixels = b.Pixels();
  r.width = b.width;
  r.height = b.height;
  r.x1 = x1;
  r.y1 = y1;
  r.y2 = y2;
  r.clipX1 = r.clipY1 = r.clipX2 = r.clipY2 = -1;
  r.mask = MaskOfSlot(maskSlot, maskShift, maskOffset, maskOriginX, maskOriginY, maskInvert);
  r.grey = grey;
  r.reverse = reverse;
  r.toneR = toneR;
  r.toneG = toneG;
  r.toneB = toneB;
  r.alpha = 255;
  r.mode = kBlendNormal;
  // The right edge x2 travels as the separate first argument; the record holds the other three
  // sides.
  FilterRectInPlace(x2, r);
  MarkBankChange(bank, x1, y1, x2, y2);
  NoteBank(bank);
}

// Draws one pixel as a 1 x 1 filled rectangle, with alpha acting as the fill's alpha. GrpPixelSet
// instead stores all four channels straight into the pixel.
void GrpPixelPut(int bank, int x, int y, int red, int green, int blue, int alpha) {
  if (!ValidBank(bank)) return;
  EnsurePixels(bank);
  FillRectColor(FillOfBank(bank, x, y, x, y, red, green, blue, TileMask{}, alpha));
  MarkBankChange(bank, x, y, x, y);
  NoteBank(bank);
}

void GrpPixelSet(int bank, int x, int y, int red, int green, int blue, int alpha) {
  if (!ValidBank(bank)) return;
  EnsurePixels(bank);
  const ImageBankRecord& b = ImageBank[bank];
  // The pixel is written directly and not through a clipping blit, so this test is what keeps the
  // write inside the block.
  if (b.block.handle == 0 || x < 0 || y < 0 || x >= b.width || y >= b.height) return;
  // Blue sits in the lowest byte and alpha in the highest: red 1, green 2, blue 3, alpha 255 give
  // 0xFF010203. Each channel is cut to its low byte, so 256 becomes 0. The index is formed in 64
  // bits before the row is multiplied.
  b.Pixels()[static_cast<std::int64_t>(y) * b.width + x] =
      static_cast<std::uint32_t>(blue & 0xFF) | static_cast<std::uint32_t>(green & 0xFF) << 8 |
      static_cast<std::uint32_t>(red & 0xFF) << 16 | static_cast<std::uint32_t>(alpha & 0xFF) << 24;
  MarkBankChange(bank, x, y, x, y);
  NoteBank(bank);
}

// Reading does not create pixels: an empty bank, a bad bank number or a point outside gives four
// zeros. All four pointers must be valid, as they are written first.
void GrpPixelGet(int bank, int x, int y, int* red, int* green, int* blue, int* alpha) {
  *red = *green = *blue = *alpha = 0;
  if (!ValidBank(bank)) return;
  const ImageBankRecord& b = ImageBank[bank];
  if (b.block.handle == 0 || x < 0 || y < 0 || x >= b.width || y >= b.height) return;
  const std::uint32_t p = b.Pixels()[static_cast<std::int64_t>(y) * b.width + x];
  *blue = p & 0xFF;
  *green = p >> 8 & 0xFF;
  *red = p >> 16 & 0xFF;
  *alpha = p >> 24;
}

void GrpBankAlloc(int bank, int width, int height) {
  if (!ValidBank(bank)) return;
  width = std::max(width, 0);
  height = std::max(height, 0);
  // A side beyond eight screens falls back to one screen, not to the limit: with a screen 640
  // wide, 5120 is kept and 5121 becomes 640.
  if (std::int64_t{width} > std::int64_t{ScreenWidth()} * 8) width = ScreenWidth();
  if (std::int64_t{height} > std::int64_t{ScreenHeight()} * 8) height = ScreenHeight();
  // A side of 0 leaves banks 2 to 32 empty; the rule makes banks 0 and 1 at least the screen.
  if (bank > kBankScreenCopy && (width == 0 || height == 0)) {
    BankFree(bank);
    return;
  }
  BankResizeByRule(bank, width, height);
}

void GrpBankFree(int bank) {
  if (!ValidBank(bank)) return;
  BankFree(bank);
  // Banks 0 and 1 come straight back at screen size, so other code can count on them having
  // pixels.
  if (bank <= kBankScreenCopy) BankEnsureSize(bank, ScreenWidth(), ScreenHeight());
}

// Rebuilds the destination bank from a whole source bank or from a rectangle of it. An empty
// source counts as one screen in size when the whole bank is asked for.
void GrpBankBank(int sourceBank, int x1, int y1, int x2, int y2, int destinationBank, int whole) {
  if (!ValidBank(sourceBank) || !ValidBank(destinationBank)) return;
  const ImageBankRecord& s = ImageBank[sourceBank];
  int width, height, startX = 0, startY = 0;
  if (whole != 0) {
    width = s.block.handle != 0 ? s.width : ScreenWidth();
    height = s.block.handle != 0 ? s.height : ScreenHeight();
  } else {
    Order(x1, x2);
    Order(y1, y2);
    // Formed in 64 bits, because corners at opposite ends of the int range would overflow the
    // difference.
    const std::int64_t w = std::int64_t{x2} - x1 + 1, h = std::int64_t{y2} - y1 + 1;
    // Sizes below one screen or above ten become one screen: for a screen 640 wide, 300 gives 640,
    // 700 stays 700, and 6401 gives 640.
    width = w < ScreenWidth() || w > std::int64_t{ScreenWidth()} * 10 ? ScreenWidth()
                                                                      : static_cast<int>(w);
    height = h < ScreenHeight() || h > std::int64_t{ScreenHeight()} * 10 ? ScreenHeight()
                                                                         : static_cast<int>(h);
    startX = x1;
    startY = y1;
  }
  // The screen bank keeps the screen's size whatever was asked; only the start point is still
  // taken from the rectangle.
  if (destinationBank == kBankScreen) {
    width = ScreenWidth();
    height = ScreenHeight();
  }
  BankRecreateFrom(sourceBank, startX, startY, destinationBank, width, height);
  if (destinationBank == kBankScreen) {
    // The whole bank was rebuilt, so a full redraw is requested in place of a marked rectangle.
    FullRedrawFlag = 1;
    Bank0ChangedFlag = 1;
  }
}

// Rotates and zooms a source rectangle onto a bank, or with computeOnly only reports the rectangle
// it would cover. Four times -1 for the source or the clip means the whole bank.
void GrpRotateCopy(int sourceBank, int sx1, int sy1, int sx2, int sy2, int sourceCentreX,
                   int sourceCentreY, int destinationBank, int destCentreX, int destCentreY,
                   int clipX1, int clipY1, int clipX2, int clipY2, int angle, int zoomX, int zoomY,
                   int alpha, int blendMode, int* outX1, int* outY1, int* outX2, int* outY2,
                   int computeOnly) {
  const bool outs = outX1 && outY1 && outX2 && outY2;
  // Set before the early returns, so a caller that gets nothing drawn reads -1 four times. The
  // results are written only when all four pointers are given.
  if (outs) *outX1 = *outY1 = *outX2 = *outY2 = -1;
  // Just the low byte of alpha counts, so 256 is treated as 0 and draws nothing.
  if ((alpha & 0xFF) == 0 || zoomX == 0 || zoomY == 0) return;
  if (!ValidBank(sourceBank) || !ValidBank(destinationBank)) return;
  EnsurePixels(sourceBank);
  EnsurePixels(destinationBank);
  const ImageBankRecord& s = ImageBank[sourceBank];
  const ImageBankRecord& d = ImageBank[destinationBank];
  if (clipX1 == -1 && clipY1 == -1 && clipX2 == -1 && clipY2 == -1) {
    clipX1 = clipY1 = 0;
    clipX2 = d.width - 1;
    clipY2 = d.height - 1;
  } else {
    Order(clipX1, clipX2);
    Order(clipY1, clipY2);
  }
  if (sx1 == -1 && sy1 == -1 && sx2 == -1 && sy2 == -1) {
    sx1 = sy1 = 0;
    sx2 = s.width - 1;
    sy2 = s.height - 1;
  } else {
    Order(sx1, sx2);
    Order(sy1, sy2);
  }
  // The centre codes refer to the clip as the caller gave it, so they are resolved before it is
  // cut to the bank. A clip from -100 to 99 with code -9991 gives -100 + 199 / 2 = -1; after the
  // cut it would give 49.
  destCentreX = CentreByCode(destCentreX, clipX1, clipX2);
  destCentreY = CentreByCode(destCentreY, clipY1, clipY2);
  sourceCentreX = CentreByCode(sourceCentreX, sx1, sx2);
  sourceCentreY = CentreByCode(sourceCentreY, sy1, sy2);
  clipX1 = std::max(clipX1, 0);
  clipY1 = std::max(clipY1, 0);
  clipX2 = std::min(clipX2, d.width - 1);
  clipY2 = std::min(clipY2, d.height - 1);

  int coverX1 = -1, coverY1 = -1, coverX2 = -1, coverY2 = -1;
  RotateBlitRecord r{};
  r.srcPixels = s.Pixels();
  r.srcWidth = s.width;
  r.srcHeight = s.height;
  r.srcX1 = sx1;
  r.srcY1 = sy1;
  r.srcX2 = sx2;
  r.srcY2 = sy2;
  r.centreX = sourceCentreX;
  r.centreY = sourceCentreY;
  r.dstPixels = d.Pixels();
  r.dstWidth = d.width;
  r.dstHeight = d.height;
  r.posX = destCentreX;
  r.posY = destCentreY;
  r.clipX1 = clipX1;
  r.clipY1 = clipY1;
  r.clipX2 = clipX2;
  r.clipY2 = clipY2;
  r.angle = angle;
  // The command gives the zoom in hundredths, the blit takes thousandths.
  r.zoomX = static_cast<std::int32_t>(
      std::clamp<std::int64_t>(std::int64_t{zoomX} * 10, INT32_MIN, INT32_MAX));
  // A zoom of 150 becomes 1500. The product is formed in 64 bits and held at the int32 ends, so a
  // huge zoom does not wrap round to a negative one.
  r.zoomY = static_cast<std::int32_t>(
      std::clamp<std::int64_t>(std::int64_t{zoomY} * 10, INT32_MIN, INT32_MAX));
  r.alpha = alpha;
  r.blendMode = blendMode;
  // The blit reports into locals because the caller's pointers may be null, while the covered
  // rectangle is still needed for marking.
  r.outX1 = &coverX1;
  r.outY1 = &coverY1;
  r.outX2 = &coverX2;
  r.outY2 = &coverY2;
  r.computeOnly = computeOnly;
  RotateBlitMmxGate(r, 1);
  if (outs) {
    *outX1 = coverX1;
    *outY1 = coverY1;
    *outX2 = coverX2;
    *outY2 = coverY2;
  }
  // Nothing was drawn in this mode, so nothing is marked or reported.
  if (computeOnly != 0) return;
  if (coverX1 != -1 || coverY1 != -1 || coverX2 != -1 || coverY2 != -1) {
    MarkBankChange(destinationBank, coverX1, coverY1, coverX2, coverY2);
  }
  NoteBank(destinationBank);
}

void GrpInvalidateRect(int x1, int y1, int x2, int y2, int rectForm) {
  if (rectForm != 0) {
    // Here x2 and y2 are a width and a height: x1 = 10 with width 20 ends at 10 + 20 - 1 = 29.
    x2 = Saturate(std::int64_t{x1} + x2 - 1);
    y2 = Saturate(std::int64_t{y1} + y2 - 1);
  }
  RedrawMarkRect(x1, y1, x2, y2);
  Bank0ChangedFlag = 1;
  NoteBank(kBankScreen);
}

GrpBankOpsHooks GrpBankOpsEngine = kNeutralHooks;

void ResetGrpBankOpsHooks() { GrpBankOpsEngine = kNeutralHooks; }

// Draws the text glyph by glyph from (*x, *y) and leaves *x behind the last one; *y is not
// changed. Both pointers must be valid.
void GrpDrawText(const char* text, int bank, int* x, int* y, int fontSize, int red, int green,
                 int blue, int fourth, int shadowR, int shadowG, int shadowB, int shadowFourth,
                 int shadow) {
  if (!ValidBank(bank) || text == nullptr) return;
  EnsurePixels(bank);
  const auto byte = [](int value) { return static_cast<std::uint8_t>(std::clamp(value, 0, 255)); };
  const GlyphColourRecord colour{byte(red), byte(green), byte(blue), byte(fourth)};
  const GlyphColourRecord shadowColour{byte(shadowR), byte(shadowG), byte(shadowB),
                                       byte(shadowFourth)};
  // Tests the values as passed, since the clamp above has already turned a -1 into 0. One part of
  // -1 is enough to drop the shadow.
  const bool withShadow =
      shadow != 0 && shadowR != -1 && shadowG != -1 && shadowB != -1 && shadowFourth != -1;
  // Bank text is always antialiased at the high quality, bold as the player set it.
  GrpBankOpsEngine.setTextFont(-1, fontSize, shadow, 2, 1);
  const ImageBankRecord& b = ImageBank[bank];
  const int startX = *x;
  // The true pen position is kept in 64 bits, while *x stops at the end of the int range.
  std::int64_t penX = startX;
  const auto* p = reinterpret_cast<const std::uint8_t*>(text);
  while (*p != 0) {
    // A single byte advances by half the font size and a two-byte character by all of it: at size
    // 24 that is 12 and 24. The bytes 0x82 0xA0 form the code 0x82A0.
    int code = *p, advance = fontSize / 2, length = 1;
    if (*p >= 0x80 && *p <= 0xFD) {
      // A lead byte cut off by the end of the text draws nothing and reads no further.
      if (p[1] == 0) break;
      code = *p * 256 + p[1];
      advance = fontSize;
      length = 2;
    }
    if (b.block.handle != 0) {
      GrpBankOpsEngine.drawGlyph(b.Pixels(), nullptr, b.width, b.height, code, *x, *y, &colour.red,
                                 withShadow ? &shadowColour.red : nullptr, nullptr, nullptr, 0);
    }
    penX += advance;
    *x = Saturate(penX);
    p += length;
  }
  // The mark reaches one font size past the final pen position: start 10, size 24 and pen 58 give
  // 10 + 24 + 48 = 82.
  MarkBankChange(bank, startX, *y, Saturate(std::int64_t{startX} + fontSize + (penX - startX)),
                 Saturate(std::int64_t{*y} + fontSize));
  NoteBank(bank);
}

// Draws a number from a strip of digit images, one GrpCopy for each place. The hook turns the
// number into codes, and each code picks a cell of the source bank.
void GrpDrawNumber(int number, int width, int zeroPad, int signForm, int sx, int sy, int cellWidth,
                   int cellHeight, int cellStepX, int cellStepY, int sourceBank, int dx, int dy,
                   int stepX, int stepY, int destinationBank, int alpha, int copyType) {
  // Sign forms 3 and 4 are 1 and 2 with the sign beside the first digit.
  const int signMode = signForm >= 1 && signForm <= 4 ? (signForm - 1) % 2 + 1 : 0;
  const int signBeside = signForm == 3 || signForm == 4 ? 1 : 0;
  std::uint8_t codes[kGrpNumberPlaces];
  int count = 0;
  if (GrpBankOpsEngine.convertNumberToDigits(width, number, zeroPad, signMode, signBeside, &count,
                                             codes, kGrpNumberPlaces) == 0) {
    return;
  }
  if (sourceBank < 0) return;
  // Keeps the loop inside the codes array whatever count the hook reports.
  count = std::clamp(count, 0, kGrpNumberPlaces);
  std::int64_t x = dx, y = dy;
  for (int i = 0; i < count; ++i) {
    // A blank place draws nothing, but the position still moves on, which keeps the remaining
    // digits in their columns.
    if (codes[i] != kDigitBlank) {
      // The code is the cell's number in the strip: code 3 with sx = 0, step 16 and width 16
      // covers columns 48 to 63.
      const std::int64_t cellX = sx + std::int64_t{codes[i]} * cellStepX;
      const std::int64_t cellY = sy + std::int64_t{codes[i]} * cellStepY;
      GrpCopy(Saturate(cellX), Saturate(cellY), Saturate(cellX + cellWidth - 1),
              Saturate(cellY + cellHeight - 1), sourceBank, Saturate(x), Saturate(y),
              destinationBank, -1, 0, 8, 0, 0, 0, copyType, 0, 0, 0, 0, alpha);
    }
    x += stepX;
    y += stepY;
  }
}

// Puts a whole image at (x, y) with full alpha. The caller must pass a valid bank that has pixels
// and must mark the change itself, as BankLoadSaveThumbnail does.
void BankPutImage(int bank, const std::uint32_t* pixels, int width, int height, int x, int y) {
  const ImageBankRecord& b = ImageBank[bank];
  SimpleBlitRecord r{};
  r.dstPixels = b.Pixels();
  r.dstWidth = b.width;
  r.dstHeight = b.height;
  r.srcPixels = pixels;
  r.srcWidth = width;
  r.srcHeight = height;
  r.destY = y;
  r.clipX1 = r.clipY1 = r.clipX2 = r.clipY2 = -1;
  r.alpha = 255;
  SimpleBlit(x, r);
}

void BankLoadSaveThumbnail(int saveSlot, int bank, int x, int y) {
  if (!ValidBank(bank)) return;
  int width = 0, height = 0;
  MemBlock thumbnail;
  // Asked before the bank is touched, so a slot without a thumbnail leaves an empty bank empty.
  if (GrpBankOpsEngine.loadSaveThumbnail(saveSlot, &width, &height, &thumbnail) == 0) return;
  if (ImageBank[bank].block.handle == 0) BankResizeByRule(bank, ScreenWidth(), ScreenHeight());
  BankPutImage(bank, thumbnail.As<const std::uint32_t>(), width, height, x, y);
  // The block handed over by the hook is released here, once its pixels are in the bank.
  MemFree(thumbnail);
  MarkBankChange(bank, x, y, Saturate(std::int64_t{x} + width - 1),
                 Saturate(std::int64_t{y} + height - 1));
  NoteBank(bank);
}

}  // namespace sf
