/*
 * Draws blits, in-place filters and stretches pixel by pixel in plain integer arithmetic and
 * compares them with FullBlit, FilterRectInPlace and StretchBlit. A random case holds a record and
 * its pixel vectors; a Force function can then narrow it to a chosen mix of mode and effects. The
 * Matches functions point a copy of the record at the vectors, run both drawings from the same
 * starting image and report the first pixel that differs. Random values come from the caller's
 * generator, so adding or reordering a draw changes the cases after it.
 */
#include "support/blit_reference.h"

#include <algorithm>
#include <initializer_list>
#include <sstream>
#include <string>

#include "kernels/blend_tables.h"

namespace sf::test {

namespace {

// Needs n > 0, which the hasPattern tests ensure. C++ gives -3 % 8 as -3; adding n makes it 5, so
// a pattern also tiles to the left of and above its origin.
int PositiveMod(int64_t u, int64_t n) {
  const int64_t r = u % n;
  return static_cast<int>(r < 0 ? r + n : r);
}

// Moves c toward k by n/255; the distance left is truncated toward zero.
int Mix(int c, int k, int n) { return k + Mul255(255 - n, c - k); }

// Bytes run blue, green, red, with weights of 11, 59 and 30 percent scaled by 256. Each product is
// truncated before the sum, so white gives (7180 + 38515 + 19584) >> 8 = 254, not 255.
int Grey(const uint8_t* p) {
  return (p[0] * 2816 / 100 + p[1] * 15104 / 100 + p[2] * 7680 / 100) >> 8;
}

// Brightness moves the clamped tone toward -255 or 255 by its share of the distance: tone 100 at
// brightness -51 becomes 100 - 355 * 51 / 255 = 29. The result stays within -255..255. Mode 2
// subtracts the source, so the sign is turned: a lighter tone must take less away from the
// destination.
int FinalTone(int tone, int brightness, int blendMode) {
  tone = std::clamp(tone, -255, 255);
  brightness = std::clamp(brightness, -255, 255);
  if (brightness < 0) tone += (tone + 255) * brightness / 255;
  if (brightness > 0) tone += (255 - tone) * brightness / 255;
  return blendMode == 2 ? -tone : tone;
}

// The screen of d with x = source + tone: lighter toward 255 for x >= 0, darker below.
int Screen(int d, int x) {
  // Source plus tone can reach 510. Without this cap x = 300 over d = 0 would give 300, more than
  // a byte holds.
  if (x > 255) return 255;
  if (x >= 0) return 255 - (255 - x) * (255 - d) / 255;
  return d * (255 + x) / 255;
}

// A clip of four -1 is the whole image; otherwise its corners are put in order. The callers
// also test the image's bounds.
void ClipOf(int x1, int y1, int x2, int y2, int width, int height, int& cx1, int& cy1, int& cx2,
            int& cy2) {
  // All four must be -1; a single -1 is an ordinary coordinate. Corners are inclusive, hence width
  // - 1 and height - 1.
  if (x1 == -1 && y1 == -1 && x2 == -1 && y2 == -1) {
    x1 = 0;
    y1 = 0;
    x2 = width - 1;
    y2 = height - 1;
  }
  cx1 = std::min(x1, x2);
  cx2 = std::max(x1, x2);
  cy1 = std::min(y1, y2);
  cy2 = std::max(y1, y2);
}

// The mask weight v of pattern byte m, 0..255.
int MaskValue(const TileMask& mask, int shift, int offset, int m) {
  // Inversion comes before the shift and the offset: m = 155 inverted is 100, and with shift 1 and
  // offset -50 the weight is 150.
  if (mask.invert) m = 255 - m;
  return std::clamp((m << shift) + offset, 0, 255);
}

}  // namespace

// Division truncates toward zero for negative x too: Mul255(128, -3) is -1, not -2. A blend
// therefore falls short of its target by the same amount whether it goes up or down.
int Mul255(int a, int x) { return a * x / 255; }

// Amounts and colours keep their low byte, so 256 counts as 0, while tones and brightness are
// clamped, so 300 counts as 255. Tint and tones are stored blue, green, red to share an index with
// the pixel's bytes.
PixelEffects EffectsOf(int mode, int useSrcAlpha, int alpha, int grey, int reverse, int colourR,
                       int colourG, int colourB, int colourAmount, int toneR, int toneG, int toneB,
                       int brightness) {
  PixelEffects e;
  e.mode = mode;
  e.srcAlpha = useSrcAlpha != 0;
  e.alpha = alpha & 0xFF;
  e.grey = grey & 0xFF;
  e.reverse = reverse & 0xFF;
  e.tintAmount = colourAmount & 0xFF;
  e.tint[0] = colourB & 0xFF;
  e.tint[1] = colourG & 0xFF;
  e.tint[2] = colourR & 0xFF;
  e.tones[0] = FinalTone(toneB, brightness, mode);
  e.tones[1] = FinalTone(toneG, brightness, mode);
  e.tones[2] = FinalTone(toneR, brightness, mode);
  // Tested after brightness is applied, which can cancel a tone: tone 100 at brightness -72 ends
  // at 0.
  e.hasTone = e.tones[0] || e.tones[1] || e.tones[2];
  return e;
}

// Blends one source pixel s into d. v is the mask weight 0..255, or -1 for no mask, which is not
// the same as 255: the whole-pixel copy has different conditions for the two.
void ReferencePixel(const PixelEffects& e, const uint8_t* s, uint8_t* d, int v) {
  const bool plainCopy =
      !e.srcAlpha && e.alpha == 255 && !e.tintAmount && !e.hasTone && !e.grey && !e.reverse;
  int a = e.alpha;
  if (e.srcAlpha) {
    if (s[3] == 0) return;
    // The weights multiply in turn, each product truncated: source alpha 128 with alpha 128 gives
    // 64, and a mask weight of 128 then leaves 32. The order matters for the last bit.
    a = e.alpha == 255 ? s[3] : Mul255(s[3], e.alpha);
    if (a == 0) return;
  }
  if (v >= 0) {
    if (v == 0) return;
    a = Mul255(v, a);
    if (a == 0) return;
  }
  // Mode 0 stores the whole source pixel in three cases only: the plain copy, source alpha
  // alone at alpha 255, and the mask alone at weight 255.
  const bool copyWhole = e.mode == 0 && ((v < 0 && plainCopy) ||
                                         (v < 0 && e.srcAlpha && e.alpha == 255 && !e.tintAmount &&
                                          !e.hasTone && !e.grey && !e.reverse && a == 255) ||
                                         (v >= 0 && plainCopy && v == 255));
  // This is the one path here that writes d[3]; the blends below leave the destination's alpha as
  // it was.
  if (copyWhole) {
    std::copy(s, s + 4, d);
    return;
  }
  // Taken from the unchanged source colour, before the loop alters any channel.
  const int y = Grey(s);
  for (int ch = 0; ch < 3; ++ch) {
    int c = s[ch];
    if (e.grey) c = Mix(c, y, e.grey);
    // Each stage works on the result of the one before, so their order is part of the result. With
    // c = 200, full reverse and a full tint of 50 the result is 50; tinting first would give 205.
    if (e.reverse) c = Mix(c, 255 - c, e.reverse);
    if (e.tintAmount) c = Mix(c, e.tint[ch], e.tintAmount);
    if (e.hasTone && e.mode != 4) {
      // A positive tone moves the channel toward 255, a negative one toward 0: c = 100 becomes 131
      // at tone 51 and 80 at tone -51. Mode 4 skips this because Screen takes the tone as part of
      // x.
      c = e.tones[ch] >= 0 ? Mix(c, 255, e.tones[ch]) : Mix(c, 0, -e.tones[ch]);
    }
    // With a = 128, c = 200, d = 100 and no tone, mode 0 gives 150, mode 1 gives 200, mode 2 gives
    // 0 and mode 4 gives 161. Any other mode leaves the channel as it is.
    int out = d[ch];
    if (e.mode == 0) out = d[ch] + Mul255(a, c - d[ch]);
    if (e.mode == 1) out = std::min(255, d[ch] + Mul255(a, c));
    if (e.mode == 2) out = std::max(0, d[ch] - Mul255(a, c));
    if (e.mode == 4) out = d[ch] + Mul255(a, Screen(d[ch], c + e.tones[ch]) - d[ch]);
    d[ch] = static_cast<uint8_t>(out);
  }
}

namespace {

// Mode 3: the source over a destination that has its own alpha.
void OverPixel(const PixelEffects& e, const uint8_t* s, uint8_t* d) {
  const int sa = s[3], da = d[3];
  // Without useSrcAlpha a source pixel of alpha 0 is still stored below, its alpha included.
  if (e.srcAlpha && sa == 0) return;
  int c[3];
  for (int ch = 0; ch < 3; ++ch)
    c[ch] = e.tintAmount ? Mix(s[ch], e.tint[ch], e.tintAmount) : s[ch];
  // Nothing of the destination shows through in these cases, so the source replaces it. Past this
  // point sa and da are both above 0, which keeps coverage, the divisor below, above 0 too.
  if (!e.srcAlpha || sa == 255 || da == 0) {
    for (int ch = 0; ch < 3; ++ch) d[ch] = static_cast<uint8_t>(c[ch]);
    d[3] = static_cast<uint8_t>(sa);
    return;
  }
  // With sa = da = 128 coverage is 192 and destWeight 16256; c = 200 over d = 100 then gives
  // (8153600 >> 8) / 192 = 165. The weights carry a factor of 255 but the shift divides by 256, so
  // results run slightly low: 255 over 255 gives 253 here.
  const unsigned coverage = sa + da - sa * da / 255;
  const unsigned destWeight = (255 - sa) * da;
  for (int ch = 0; ch < 3; ++ch) {
    d[ch] = static_cast<uint8_t>(((d[ch] * destWeight + 255u * sa * c[ch]) >> 8) / coverage);
  }
  d[3] = static_cast<uint8_t>(coverage);
}

// Mode 99 below alpha 255: a triangle wave over the pattern byte p (inverted when asked) adds
// up to min(2a, 255) of alpha.
void RipplePixel(int alpha, int p, const uint8_t* s, uint8_t* d) {
  // The wave has a period of 64, rises from 0 to 248, then falls from 255 to 7. With alpha 100 and
  // p = 200, u is 58 and wave 47; scaled by p that is 36, scaled by 200 it is 28, so e = 128. At p
  // = 0 the wave adds nothing and e is alpha.
  const int u = (p + alpha / 2) % 64;
  const int wave = u < 32 ? 8 * u : 255 - 8 * (u - 32);
  const int e = std::min(255, alpha + Mul255(std::min(2 * alpha, 255), Mul255(wave, p)));
  for (int ch = 0; ch < 3; ++ch) d[ch] = static_cast<uint8_t>(d[ch] + Mul255(e, s[ch] - d[ch]));
}

}  // namespace

// Settles first whether anything is drawn and which pixel rule applies, then visits each source
// pixel and finds its place in the destination.
void ReferenceFullBlit(int32_t destX, const FullBlitRecord& r) {
  // The low byte counts, capped at 8: 256 means 0 and 12 means 8.
  const int shift = std::min(r.mask.shift & 0xFF, 8);
  // At this offset even a pattern byte of 255 gets weight 0, so the mask hides everything. For
  // shift 1 it is -510.
  const int lowest = -255 << shift;
  const int offset = std::clamp(r.mask.offset, lowest, 255);
  const int alpha = r.alpha & 0xFF;
  // A pattern of no bytes is no mask.
  const bool hasPattern = r.mask.pixels && r.mask.width >= 1 && r.mask.height >= 1;
  if (!r.srcPixels || !r.dstPixels || alpha == 0) return;
  if (hasPattern && offset == lowest) return;

  int cx1, cy1, cx2, cy2;
  ClipOf(r.clipX1, r.clipY1, r.clipX2, r.clipY2, r.dstWidth, r.dstHeight, cx1, cy1, cx2, cy2);

  const PixelEffects e =
      EffectsOf(r.blendMode, r.useSrcAlpha, r.alpha, r.grey, r.reverse, r.colourR, r.colourG,
                r.colourB, r.colourAmount, r.toneR, r.toneG, r.toneB, r.brightness);
  // At offset 255 even a pattern byte of 0 gets weight 255, so the pattern is dropped and pixels
  // are drawn as if unmasked. Mode 3 then becomes possible and mode 99 draws nothing.
  const bool masked = hasPattern && offset != 255;
  const bool noEffect = !e.tintAmount && !e.hasTone && !e.grey && !e.reverse;
  enum { kBlend, kOver, kCopy, kRipple } kind = kBlend;
  switch (r.blendMode) {
    case 0:
    case 1:
    case 2:
    case 4:
      break;
    case 3:
      // Of the colour effects mode 3 takes the tint alone; with any of the others, a partial alpha
      // or an active mask it draws nothing.
      if (alpha != 255 || e.hasTone || e.grey || e.reverse || masked) return;
      kind = kOver;
      break;
    case 99:
      // Mode 99 needs an active mask, even though at alpha 255 it copies the source whatever the
      // pattern bytes are.
      if (!masked || e.srcAlpha || !noEffect) return;
      kind = alpha == 255 ? kCopy : kRipple;
      break;
    default:
      return;
  }

  for (int sy = 0; sy < r.srcHeight; ++sy) {
    for (int sx = 0; sx < r.srcWidth; ++sx) {
      // Widened before subtracting, so extreme positions and origins cannot overflow 32 bits.
      const int64_t X = static_cast<int64_t>(destX) - r.originX + sx;
      const int64_t Y = static_cast<int64_t>(r.destY) - r.originY + sy;
      if (X < 0 || Y < 0 || X >= r.dstWidth || Y >= r.dstHeight) continue;
      if (X < cx1 || X > cx2 || Y < cy1 || Y > cy2) continue;
      const auto* s = reinterpret_cast<const uint8_t*>(r.srcPixels + sy * r.srcWidth + sx);
      auto* d = reinterpret_cast<uint8_t*>(r.dstPixels + Y * r.dstWidth + X);
      // The pattern is fixed to the destination, not to the source: moving the sprite slides it
      // under the mask. With X = 2, originX = 5 and width 4 the column is PositiveMod(-3, 4) = 1.
      const int m =
          masked ? r.mask.pixels[PositiveMod(Y - r.mask.originY, r.mask.height) * r.mask.width +
                                 PositiveMod(X - r.mask.originX, r.mask.width)]
                 : 0;
      switch (kind) {
        case kBlend:
          ReferencePixel(e, s, d, masked ? MaskValue(r.mask, shift, offset, m) : -1);
          break;
        case kOver:
          OverPixel(e, s, d);
          break;
        case kCopy:
          std::copy(s, s + 4, d);
          break;
        case kRipple:
          // The ripple takes the pattern byte itself; shift and offset matter to it only through
          // the masked test above.
          RipplePixel(alpha, r.mask.invert ? 255 - m : m, s, d);
          break;
      }
    }
  }
}

// Each pixel in the rectangle is blended with its own filtered colour, so alpha sets how far the
// filter goes and alpha 0 leaves the image as it was. The alpha bytes stay, since the return for
// no effects rules out the whole-pixel copy.
void ReferenceFilterRect(int32_t x2, const FilterRectRecord& r) {
  const int shift = std::min(r.mask.shift & 0xFF, 8);
  const int lowest = -255 << shift;
  const int offset = std::clamp(r.mask.offset, lowest, 255);
  const bool hasPattern = r.mask.pixels && r.mask.width >= 1 && r.mask.height >= 1;
  if (!r.pixels || r.mode != 0) return;
  if (hasPattern && offset == lowest) return;
  const PixelEffects e =
      EffectsOf(0, 0, r.alpha, r.grey, r.reverse, r.colourR, r.colourG, r.colourB, r.colourAmount,
                r.toneR, r.toneG, r.toneB, r.brightness);
  if (!e.tintAmount && !e.hasTone && !e.grey && !e.reverse) return;

  int cx1, cy1, cx2, cy2;
  ClipOf(r.clipX1, r.clipY1, r.clipX2, r.clipY2, r.width, r.height, cx1, cy1, cx2, cy2);
  // The corners are inclusive and may come in either order, with x2 passed beside the record. The
  // rectangle may reach outside the image; the loop skips those pixels.
  const int64_t xa = std::min(r.x1, x2), xb = std::max(r.x1, x2);
  const int64_t ya = std::min(r.y1, r.y2), yb = std::max(r.y1, r.y2);
  const bool masked = hasPattern && offset != 255;
  for (int64_t Y = ya; Y <= yb; ++Y) {
    for (int64_t X = xa; X <= xb; ++X) {
      if (X < 0 || Y < 0 || X >= r.width || Y >= r.height) continue;
      if (X < cx1 || X > cx2 || Y < cy1 || Y > cy2) continue;
      auto* d = reinterpret_cast<uint8_t*>(r.pixels + Y * r.width + X);
      uint8_t s[4];
      std::copy(d, d + 4, s);
      int v = -1;
      if (masked) {
        v = MaskValue(r.mask, shift, offset,
                      r.mask.pixels[PositiveMod(Y - r.mask.originY, r.mask.height) * r.mask.width +
                                    PositiveMod(X - r.mask.originX, r.mask.width)]);
      }
      ReferencePixel(e, s, d, v);
    }
  }
}

// Goes from destination to source: each visible destination pixel looks up the one source pixel it
// shows, without filtering.
void ReferenceStretchBlit(const StretchBlitRecord& r) {
  if (!r.dstPixels || !r.srcPixels || (r.alpha & 0xFF) == 0 || !r.dstWidth || !r.srcWidth ||
      !r.areaWidth || !r.dstHeight || !r.srcHeight || !r.areaHeight) {
    return;
  }
  if (r.blendMode != 0 && r.blendMode != 1 && r.blendMode != 2 && r.blendMode != 4) return;
  // Sorting the corners means that swapped ones do not mirror the picture.
  const int64_t sx1 = std::min(r.srcX1, r.srcX2), sx2 = std::max(r.srcX1, r.srcX2);
  const int64_t sy1 = std::min(r.srcY1, r.srcY2), sy2 = std::max(r.srcY1, r.srcY2);
  const int64_t dx1 = std::min(r.dstX1, r.dstX2), dx2 = std::max(r.dstX1, r.dstX2);
  const int64_t dy1 = std::min(r.dstY1, r.dstY2), dy2 = std::max(r.dstY1, r.dstY2);
  const int64_t sw = sx2 - sx1 + 1, sh = sy2 - sy1 + 1, dw = dx2 - dx1 + 1, dh = dy2 - dy1 + 1;
  // Maps offset k in a length d to one in a length s, rounding down when enlarging and up when
  // shrinking. For s = 3, d = 6 the offsets are 0, 0, 1, 1, 2, 2; for s = 10, d = 4 they are 0, 3,
  // 5, 8. Both stay below s for k < d.
  const auto sourceOf = [](int64_t k, int64_t s, int64_t d) {
    if (s == d) return k;
    return s < d ? k * s / d : (k * s + d - 1) / d;
  };
  int cx1, cy1, cx2, cy2;
  ClipOf(r.clipX1, r.clipY1, r.clipX2, r.clipY2, r.dstWidth, r.dstHeight, cx1, cy1, cx2, cy2);
  const PixelEffects e = EffectsOf(r.blendMode, r.useSrcAlpha, r.alpha, 0, r.reverse, 0, 0, 0, 0,
                                   r.toneR, r.toneG, r.toneB, r.brightness);
  // The loop starts at the clipped edge, but offsets are still counted from dy1 and dx1, so
  // clipping does not shift the scaling.
  for (int64_t Y = std::max<int64_t>({dy1, cy1, 0});
       Y <= std::min<int64_t>({dy2, cy2, r.dstHeight - 1}); ++Y) {
    const int64_t qy = sy1 + sourceOf(Y - dy1, sh, dh);
    // srcPixels holds just the area block, placed in source coordinates, with rows of areaWidth
    // pixels. Source positions outside it have no pixel and leave the destination alone.
    if (qy < r.areaY || qy >= int64_t{r.areaY} + r.areaHeight) continue;
    for (int64_t X = std::max<int64_t>({dx1, cx1, 0});
         X <= std::min<int64_t>({dx2, cx2, r.dstWidth - 1}); ++X) {
      const int64_t qx = sx1 + sourceOf(X - dx1, sw, dw);
      if (qx < r.areaX || qx >= int64_t{r.areaX} + r.areaWidth) continue;
      ReferencePixel(e,
                     reinterpret_cast<const uint8_t*>(r.srcPixels + (qy - r.areaY) * r.areaWidth +
                                                      (qx - r.areaX)),
                     reinterpret_cast<uint8_t*>(r.dstPixels + Y * r.dstWidth + X), -1);
    }
  }
}

std::vector<uint32_t> RandomPixels(std::mt19937& rng, int count) {
  std::vector<uint32_t> pixels(count);
  for (uint32_t& p : pixels) p = static_cast<uint32_t>(rng());
  return pixels;
}

// Alphas lean toward the values that take special paths: of ten picks two give 0, three 255, one
// each 1, 128 and 254, and two a random byte.
std::vector<uint32_t> RandomSpritePixels(std::mt19937& rng, int count) {
  static constexpr uint8_t kAlphas[] = {0, 0, 255, 255, 255, 1, 128, 254};
  std::vector<uint32_t> pixels = RandomPixels(rng, count);
  for (uint32_t& p : pixels) {
    const uint32_t pick = rng() % 10;
    const uint32_t a = pick < 8 ? kAlphas[pick] : rng() & 0xFF;
    p = (p & 0x00FFFFFF) | (a << 24);
  }
  return pixels;
}

namespace {

// The list is evaluated before the pick, so a Range inside it draws from the generator even when
// its value is not chosen.
int Pick(std::mt19937& rng, std::initializer_list<int> values) {
  return values.begin()[rng() % values.size()];
}

// Both ends are included, and lo must not exceed hi.
int Range(std::mt19937& rng, int lo, int hi) {
  return std::uniform_int_distribution<int>(lo, hi)(rng);
}

// 256 looks like a strong effect but has a low byte of 0, so it must act as none.
int EffectAmount(std::mt19937& rng) { return Pick(rng, {0, 0, 255, 256, 1, Range(rng, 0, 300)}); }

int Tone(std::mt19937& rng) { return Pick(rng, {0, 0, 255, -255, 300, Range(rng, -300, 300)}); }

// A pattern of 1..9 x 1..9 bytes, rich in 0 and 255, at a random origin; one in three is 32..70
// bytes wide, so that rows meet runs of pattern bytes that do not wrap.
void RandomPattern(std::mt19937& rng, TileMask& mask, std::vector<uint8_t>& bytes) {
  mask.width = Range(rng, 0, 2) == 0 ? Range(rng, 32, 70) : Range(rng, 1, 9);
  mask.height = Range(rng, 1, 9);
  // Only the vector is filled; mask.pixels is set from it when the drawings are compared.
  bytes.resize(mask.width * mask.height);
  for (uint8_t& m : bytes) m = static_cast<uint8_t>(Pick(rng, {0, 255, Range(rng, 0, 255)}));
  mask.originX = Range(rng, -20, 20);
  mask.originY = Range(rng, -20, 20);
  mask.invert = Pick(rng, {0, 1});
}

void RandomMaskLevels(std::mt19937& rng, TileMask& mask) {
  // Includes a shift above the cap (12) and one with a low byte of 0 (256). The offsets include
  // 255, which turns the mask off, and values low enough to hide the whole drawing, such as -255
  // at shift 0.
  mask.shift = Pick(rng, {0, 0, 1, 3, 8, 12, 256});
  mask.offset = Pick(
      rng, {255, 0, 0, -255, -510, 1000, -100000, Range(rng, -600, 300), Range(rng, -300, 300)});
}

// A shift and an offset that keep the mask active.
void ActiveMaskLevels(std::mt19937& rng, TileMask& mask) {
  mask.shift = Pick(rng, {0, 0, 1, 4, 8});
  // The offset must lie strictly between -(255 << shift) and 255, for shift 1 from -509 to 254, so
  // the shift has to be drawn first.
  mask.offset = Pick(rng, {0, -128, 128, 254, Range(rng, -(255 << mask.shift) + 1, 254)});
}

// Random grey, reverse, tint, tones and brightness, with out-of-range and low-byte values.
template <typename Record>
void RandomEffects(std::mt19937& rng, Record& r) {
  r.grey = EffectAmount(rng);
  r.reverse = EffectAmount(rng);
  r.colourAmount = EffectAmount(rng);
  r.colourR = Range(rng, 0, 300);
  r.colourG = Range(rng, 0, 300);
  r.colourB = Range(rng, 0, 300);
  r.toneR = Tone(rng);
  r.toneG = Tone(rng);
  r.toneB = Tone(rng);
  r.brightness = Pick(rng, {0, 0, 0, 255, -255, 400, Range(rng, -255, 255)});
}

// Tones for a loop with the tone stage: at least one of them or the brightness not 0.
template <typename Record>
void ForceTones(std::mt19937& rng, Record& r, bool on) {
  r.toneR = r.toneG = r.toneB = r.brightness = 0;
  if (!on) return;
  r.toneR = Tone(rng);
  r.toneG = Range(rng, -255, 255);
  r.toneB = Tone(rng);
  r.brightness = Pick(rng, {0, 0, Range(rng, -255, 255)});
  // With brightness 0 a tone of 1 passes through FinalTone at full size, so hasTone is set.
  if (r.toneR == 0 && r.toneG == 0 && r.toneB == 0 && r.brightness == 0) r.toneG = 1;
}

// The tint, tone, grey, reverse and mask of loop `index`, for blit and filter records alike.
template <typename Record>
void ForceEffects(std::mt19937& rng, Record& r, std::vector<uint8_t>& maskBytes, bool masked,
                  int index) {
  // Bits 4, 8, 16 and 32 of index switch tint, tones, grey and reverse; bits 1 and 2 are left to
  // the callers. Amounts start at 1 and end at 255, so an effect that is on never has a low byte
  // of 0.
  r.colourAmount = (index & 4) ? Range(rng, 1, 255) : 0;
  ForceTones(rng, r, index & 8);
  r.grey = (index & 16) ? Range(rng, 1, 255) : 0;
  r.reverse = (index & 32) ? Range(rng, 1, 255) : 0;
  if (!masked) {
    // Empty bytes become a null mask pointer in the comparison, so the bytes and the mask's sizes
    // must be reset together.
    maskBytes.clear();
    r.mask = TileMask{};
    return;
  }
  if (maskBytes.empty()) RandomPattern(rng, r.mask, maskBytes);
  ActiveMaskLevels(rng, r.mask);
}

// A clip of four -1 or a random one that may lie partly or wholly off the image.
void RandomClip(std::mt19937& rng, int width, int height, int32_t* clip) {
  // Writes four ints from the address given. Callers pass &r.clipX1, so the record must keep
  // clipX1, clipY1, clipX2 and clipY2 side by side in that order.
  if (rng() % 2 == 0) {
    clip[0] = clip[1] = clip[2] = clip[3] = -1;
    return;
  }
  clip[0] = Range(rng, -5, width);
  clip[1] = Range(rng, -5, height);
  clip[2] = Range(rng, -1, width + 5);
  clip[3] = Range(rng, -1, height + 5);
}

// The first pixel where a drawing and the reference's differ, or success.
::testing::AssertionResult SamePixels(const std::vector<uint32_t>& actual,
                                      const std::vector<uint32_t>& expected,
                                      const std::vector<uint32_t>& before, int width,
                                      const std::string& what) {
  // The three vectors must have the same length. Whole 32-bit values are compared, so a wrong
  // alpha byte fails as well. Index 85 at width 40 is reported as (5, 2).
  for (size_t i = 0; i < actual.size(); ++i) {
    if (actual[i] != expected[i]) {
      return ::testing::AssertionFailure()
             << "pixel (" << i % width << ", " << i / width << ") of " << width << "x"
             << actual.size() / width << ": got " << std::hex << actual[i] << ", expected "
             << expected[i] << ", was " << before[i] << std::dec << "; " << what;
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace

void EnsureBlendTables() {
  // A static local is initialized once, even with several threads, so later calls do not rebuild
  // the tables.
  static const bool built = (BuildBlendTables(), true);
  (void)built;
}

std::vector<BlendVectorLevel> VectorLevelsHere() {
  std::vector<BlendVectorLevel> levels = {BlendVectorLevel::kScalar};
  // The comparisons rely on the enum's values rising with capability; a machine that reaches one
  // level is taken to run the lower ones too.
  if (BestBlendVectorLevel() >= BlendVectorLevel::kSse2) levels.push_back(BlendVectorLevel::kSse2);
  if (BestBlendVectorLevel() >= BlendVectorLevel::kAvx2) levels.push_back(BlendVectorLevel::kAvx2);
  if (BestBlendVectorLevel() >= BlendVectorLevel::kAvx512) {
    levels.push_back(BlendVectorLevel::kAvx512);
  }
  return levels;
}

// GoogleTest builds test names from these, so they must be unique and hold only letters, digits
// and underscores.
std::string VectorLevelName(const ::testing::TestParamInfo<BlendVectorLevel>& info) {
  switch (info.param) {
    case BlendVectorLevel::kScalar:
      return "Scalar";
    case BlendVectorLevel::kSse2:
      return "Sse2";
    case BlendVectorLevel::kAvx2:
      return "Avx2";
    case BlendVectorLevel::kAvx512:
      return "Avx512";
  }
  return "Unknown";
}

BlitCase RandomBlitCase(std::mt19937& rng) {
  BlitCase c;
  FullBlitRecord& r = c.record;
  r.dstWidth = Range(rng, 1, 40);
  r.dstHeight = Range(rng, 1, 24);
  r.srcWidth = Range(rng, 1, 48);
  r.srcHeight = Range(rng, 1, 28);
  // Destination alphas as varied as the source's, for the blend over a destination alpha.
  c.dst = RandomSpritePixels(rng, r.dstWidth * r.dstHeight);
  c.src = RandomSpritePixels(rng, r.srcWidth * r.srcHeight);
  // Mostly overlapping the destination, sometimes off it.
  r.originX = Pick(rng, {0, 0, Range(rng, -20, 20)});
  r.originY = Pick(rng, {0, 0, Range(rng, -20, 20)});
  // At -srcWidth the sprite ends one column left of the image, and at dstWidth it starts one
  // column past the right edge, so near misses occur on both sides.
  c.destX = r.originX + Range(rng, -r.srcWidth, r.dstWidth + 2);
  r.destY = r.originY + Range(rng, -r.srcHeight, r.dstHeight + 2);
  RandomClip(rng, r.dstWidth, r.dstHeight, &r.clipX1);
  r.useSrcAlpha = Pick(rng, {0, 1, 7});
  // 256 must draw nothing and 511 must act as 255, since the low byte counts.
  r.alpha = Pick(rng, {255, 255, 255, 256, 511, 1, Range(rng, 0, 255), Range(rng, 0, 255)});
  RandomEffects(rng, r);
  // -1, 5 and 100 are no known modes and must leave the destination untouched.
  r.blendMode = Pick(rng, {0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 99, 99, -1, 5, 100});
  if (rng() % 2 == 0) {
    RandomPattern(rng, r.mask, c.mask);
    RandomMaskLevels(rng, r.mask);
  }
  return c;
}

// Bit 1 of index turns on source alpha and bit 2 a partial alpha; ForceEffects reads the rest, so
// 0..63 covers all combinations. Sizes, position and clip stay as the case had them.
void ForceCombination(std::mt19937& rng, BlitCase& c, int mode, bool masked, int index) {
  FullBlitRecord& r = c.record;
  r.blendMode = mode;
  r.useSrcAlpha = index & 1;
  r.alpha = (index & 2) ? Range(rng, 1, 254) : 255;
  ForceEffects(rng, r, c.mask, masked, index);
}

::testing::AssertionResult MatchesReference(const BlitCase& c) {
  // Both drawings start from the same pixels, and c.dst stays unchanged to supply the "was" value
  // in a failure message.
  std::vector<uint32_t> actual = c.dst, expected = c.dst;
  FullBlitRecord r = c.record;
  r.srcPixels = c.src.data();
  r.mask.pixels = c.mask.empty() ? nullptr : c.mask.data();
  r.dstPixels = actual.data();
  FullBlit(c.destX, r);
  r.dstPixels = expected.data();
  ReferenceFullBlit(c.destX, r);
  std::ostringstream what;
  what << "mode " << r.blendMode << ", src " << r.srcWidth << "x" << r.srcHeight << " at "
       << c.destX << "," << r.destY;
  return SamePixels(actual, expected, c.dst, r.dstWidth, what.str());
}

FilterCase RandomFilterCase(std::mt19937& rng) {
  FilterCase c;
  FilterRectRecord& r = c.record;
  r.width = Range(rng, 1, 40);
  r.height = Range(rng, 1, 24);
  c.image = RandomSpritePixels(rng, r.width * r.height);
  r.x1 = Range(rng, -5, r.width + 5);
  c.x2 = Range(rng, -5, r.width + 5);
  r.y1 = Range(rng, -5, r.height + 5);
  r.y2 = Range(rng, -5, r.height + 5);
  RandomClip(rng, r.width, r.height, &r.clipX1);
  RandomEffects(rng, r);
  r.alpha = Pick(rng, {255, 255, 0, 256, 1, 128, Range(rng, 0, 300)});
  r.mode = Pick(rng, {0, 0, 0, 0, 1, 2, -1});
  if (rng() % 2 == 0) {
    RandomPattern(rng, r.mask, c.mask);
    RandomMaskLevels(rng, r.mask);
  }
  return c;
}

// Bit 1 of index has no effect here because a filter has no source alpha switch. Unlike in
// ForceCombination, the partial alpha may be 0, which must leave the image as it was.
void ForceFilterCombination(std::mt19937& rng, FilterCase& c, bool masked, int index) {
  FilterRectRecord& r = c.record;
  r.mode = 0;
  r.alpha = (index & 2) ? Pick(rng, {0, 1, 128, Range(rng, 0, 254)}) : 255;
  ForceEffects(rng, r, c.mask, masked, index);
}

::testing::AssertionResult MatchesFilterReference(const FilterCase& c) {
  std::vector<uint32_t> actual = c.image, expected = c.image;
  FilterRectRecord r = c.record;
  r.mask.pixels = c.mask.empty() ? nullptr : c.mask.data();
  r.pixels = actual.data();
  FilterRectInPlace(c.x2, r);
  r.pixels = expected.data();
  ReferenceFilterRect(c.x2, r);
  std::ostringstream what;
  what << "rect " << r.x1 << "," << r.y1 << " - " << c.x2 << "," << r.y2;
  return SamePixels(actual, expected, c.image, r.width, what.str());
}

namespace {

// Two corners of a rectangle of `length` pixels starting near `from`, in either order.
void RandomSpan(std::mt19937& rng, int from, int length, int32_t& a, int32_t& b) {
  // Both corners are inclusive: from 3 with length 4 gives 3 and 6, or 6 and 3 when swapped.
  a = from;
  b = from + length - 1;
  if (rng() % 3 == 0) std::swap(a, b);
}

}  // namespace

StretchCase RandomStretchCase(std::mt19937& rng) {
  StretchCase c;
  StretchBlitRecord& r = c.record;
  r.dstWidth = Range(rng, 1, 32);
  r.dstHeight = Range(rng, 1, 24);
  c.dst = RandomSpritePixels(rng, r.dstWidth * r.dstHeight);
  // The reference only checks these two for 0; the block that is read is sized by areaWidth and
  // areaHeight.
  r.srcWidth = Range(rng, 1, 40);
  r.srcHeight = Range(rng, 1, 40);
  RandomSpan(rng, Range(rng, -4, 12), Range(rng, 1, 20), r.srcX1, r.srcX2);
  RandomSpan(rng, Range(rng, -4, 12), Range(rng, 1, 20), r.srcY1, r.srcY2);
  RandomSpan(rng, Range(rng, -10, r.dstWidth + 2), Range(rng, 1, 45), r.dstX1, r.dstX2);
  RandomSpan(rng, Range(rng, -10, r.dstHeight + 2), Range(rng, 1, 35), r.dstY1, r.dstY2);
  // Mostly the whole source rectangle, sometimes a piece of it.
  r.areaX = Pick(rng, {std::min(r.srcX1, r.srcX2), Range(rng, -4, 14)});
  r.areaY = Pick(rng, {std::min(r.srcY1, r.srcY2), Range(rng, -4, 14)});
  r.areaWidth = Pick(rng, {std::abs(r.srcX2 - r.srcX1) + 1, Range(rng, 1, 24)});
  r.areaHeight = Pick(rng, {std::abs(r.srcY2 - r.srcY1) + 1, Range(rng, 1, 24)});
  // Must follow the area sizes, since the pixels cover that block and not the source rectangle.
  c.src = RandomSpritePixels(rng, r.areaWidth * r.areaHeight);
  RandomClip(rng, r.dstWidth, r.dstHeight, &r.clipX1);
  r.useSrcAlpha = Pick(rng, {0, 1, 3});
  r.alpha = Pick(rng, {255, 255, 255, 256, 511, 1, Range(rng, 0, 255)});
  r.reverse = EffectAmount(rng);
  r.toneR = Tone(rng);
  r.toneG = Tone(rng);
  r.toneB = Tone(rng);
  r.brightness = Pick(rng, {0, 0, 0, 255, -255, 400, Range(rng, -255, 255)});
  r.blendMode = Pick(rng, {0, 0, 0, 1, 2, 4, 4, 3, 5, -1});
  return c;
}

// Bits 1, 2, 4 and 8 of group switch source alpha, partial alpha, tones and reverse. For xRule and
// yRule, 0 keeps the length, 1 enlarges and 2 shrinks, matching the three cases of sourceOf.
void ForceStretchGroup(std::mt19937& rng, StretchCase& c, int mode, int group, int xRule,
                       int yRule) {
  StretchBlitRecord& r = c.record;
  r.blendMode = mode;
  r.useSrcAlpha = group & 1;
  r.alpha = (group & 2) ? Range(rng, 1, 254) : Pick(rng, {255, 511});
  ForceTones(rng, r, group & 4);
  r.reverse = (group & 8) ? Range(rng, 1, 255) : Pick(rng, {0, 256});
  // Lengths that give each axis its rule.
  const auto lengths = [&](int rule, int& s, int& d) {
    // Shrinking needs a source length of at least 2, or Range(rng, 1, s - 1) would have no value
    // to give.
    s = Range(rng, rule == 2 ? 2 : 1, 20);
    d = rule == 0 ? s : rule == 1 ? s + Range(rng, 1, 25) : Range(rng, 1, s - 1);
  };
  int sw, dw, sh, dh;
  lengths(xRule, sw, dw);
  lengths(yRule, sh, dh);
  // Keeps the smaller corner and changes the length, so the rectangles stay near where the random
  // case put them.
  RandomSpan(rng, std::min(r.srcX1, r.srcX2), sw, r.srcX1, r.srcX2);
  RandomSpan(rng, std::min(r.srcY1, r.srcY2), sh, r.srcY1, r.srcY2);
  RandomSpan(rng, std::min(r.dstX1, r.dstX2), dw, r.dstX1, r.dstX2);
  RandomSpan(rng, std::min(r.dstY1, r.dstY2), dh, r.dstY1, r.dstY2);
  if (rng() % 4 != 0) {  // mostly a source block of the whole source rectangle
    // The area and c.src change together. In the one case in four that skips this, the old area
    // still fits the old pixels, though it may cover just part of the new source rectangle or none
    // of it.
    r.areaX = std::min(r.srcX1, r.srcX2);
    r.areaY = std::min(r.srcY1, r.srcY2);
    r.areaWidth = sw;
    r.areaHeight = sh;
    c.src = RandomSpritePixels(rng, sw * sh);
  }
}

::testing::AssertionResult MatchesStretchReference(const StretchCase& c) {
  std::vector<uint32_t> actual = c.dst, expected = c.dst;
  StretchBlitRecord r = c.record;
  r.srcPixels = c.src.data();
  r.dstPixels = actual.data();
  StretchBlit(r);
  r.dstPixels = expected.data();
  ReferenceStretchBlit(r);
  std::ostringstream what;
  what << "mode " << r.blendMode << ", src " << r.srcX1 << "," << r.srcY1 << " - " << r.srcX2 << ","
       << r.srcY2 << " area " << r.areaX << "," << r.areaY << " " << r.areaWidth << "x"
       << r.areaHeight << ", dst " << r.dstX1 << "," << r.dstY1 << " - " << r.dstX2 << ","
       << r.dstY2;
  return SamePixels(actual, expected, c.dst, r.dstWidth, what.str());
}

}  // namespace sf::test
