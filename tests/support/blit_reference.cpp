#include "support/blit_reference.h"

#include <algorithm>
#include <initializer_list>

#include "kernels/blend_tables.h"

namespace sf::test {

namespace {

int PositiveMod(int64_t u, int64_t n) {
  const int64_t r = u % n;
  return static_cast<int>(r < 0 ? r + n : r);
}

// Moves c toward k by n/255; the distance left is truncated toward zero.
int Mix(int c, int k, int n) { return k + Mul255(255 - n, c - k); }

int Grey(const uint8_t* p) {
  return (p[0] * 2816 / 100 + p[1] * 15104 / 100 + p[2] * 7680 / 100) >> 8;
}

int FinalTone(int tone, int brightness, int blendMode) {
  tone = std::clamp(tone, -255, 255);
  brightness = std::clamp(brightness, -255, 255);
  if (brightness < 0) tone += (tone + 255) * brightness / 255;
  if (brightness > 0) tone += (255 - tone) * brightness / 255;
  return blendMode == 2 ? -tone : tone;
}

}  // namespace

int Mul255(int a, int x) { return a * x / 255; }

void ReferenceFullBlit(int32_t destX, const FullBlitRecord& r) {
  const int shift = std::min(r.mask.shift & 0xFF, 8);
  const int lowest = -255 << shift;
  const int offset = std::clamp(r.mask.offset, lowest, 255);
  const int alpha = r.alpha & 0xFF;
  if (!r.srcPixels || !r.dstPixels || alpha == 0) return;
  if (r.mask.pixels && (offset == lowest || r.mask.width < 1 || r.mask.height < 1)) return;

  int cx1 = r.clipX1, cy1 = r.clipY1, cx2 = r.clipX2, cy2 = r.clipY2;
  if (cx1 == -1 && cy1 == -1 && cx2 == -1 && cy2 == -1) {
    cx1 = 0;
    cy1 = 0;
    cx2 = r.dstWidth - 1;
    cy2 = r.dstHeight - 1;
  }
  if (cx1 > cx2) std::swap(cx1, cx2);
  if (cy1 > cy2) std::swap(cy1, cy2);

  const int tones[3] = {FinalTone(r.toneB, r.brightness, r.blendMode),
                        FinalTone(r.toneG, r.brightness, r.blendMode),
                        FinalTone(r.toneR, r.brightness, r.blendMode)};
  const int tint[3] = {r.colourB & 0xFF, r.colourG & 0xFF, r.colourR & 0xFF};
  const int grey = r.grey & 0xFF, reverse = r.reverse & 0xFF, tintAmount = r.colourAmount & 0xFF;
  const bool srcAlpha = r.useSrcAlpha != 0;
  const bool hasTone = tones[0] || tones[1] || tones[2];
  const bool masked = r.mask.pixels && offset != 255;
  const bool plainCopy = !srcAlpha && alpha == 255 && !tintAmount && !hasTone && !grey && !reverse;
  int mode = r.blendMode;
  if (mode == 99) {
    if (!masked || !plainCopy) return;
    mode = 0;  // the raw copy; the mask is not read
  } else if (mode < 0 || mode > 2) {
    return;
  }
  const bool useMask = masked && r.blendMode != 99;

  for (int sy = 0; sy < r.srcHeight; ++sy) {
    for (int sx = 0; sx < r.srcWidth; ++sx) {
      const int64_t X = static_cast<int64_t>(destX) - r.originX + sx;
      const int64_t Y = static_cast<int64_t>(r.destY) - r.originY + sy;
      if (X < 0 || Y < 0 || X >= r.dstWidth || Y >= r.dstHeight) continue;
      if (X < cx1 || X > cx2 || Y < cy1 || Y > cy2) continue;
      const auto* s = reinterpret_cast<const uint8_t*>(r.srcPixels + sy * r.srcWidth + sx);
      auto* d = reinterpret_cast<uint8_t*>(r.dstPixels + Y * r.dstWidth + X);

      int a = alpha;
      if (srcAlpha) {
        if (s[3] == 0) continue;
        a = alpha == 255 ? s[3] : Mul255(s[3], alpha);
        if (a == 0) continue;
      }
      int v = 255;
      if (useMask) {
        int m = r.mask.pixels[PositiveMod(Y - r.mask.originY, r.mask.height) * r.mask.width +
                              PositiveMod(X - r.mask.originX, r.mask.width)];
        if (r.mask.invert) m = 255 - m;
        v = std::clamp((m << shift) + offset, 0, 255);
        if (v == 0) continue;
        a = Mul255(v, a);
        if (a == 0) continue;
      }
      // Mode 0 stores the whole source pixel in three cases only: the plain copy, source alpha
      // alone at alpha 255, and the mask alone at weight 255.
      const bool copyWhole = mode == 0 && ((!useMask && plainCopy) ||
                                           (!useMask && srcAlpha && alpha == 255 && !tintAmount &&
                                            !hasTone && !grey && !reverse && a == 255) ||
                                           (useMask && plainCopy && v == 255));
      if (copyWhole) {
        std::copy(s, s + 4, d);
        continue;
      }
      const int y = Grey(s);
      for (int ch = 0; ch < 3; ++ch) {
        int c = s[ch];
        if (grey) c = Mix(c, y, grey);
        if (reverse) c = Mix(c, 255 - c, reverse);
        if (tintAmount) c = Mix(c, tint[ch], tintAmount);
        if (hasTone) c = tones[ch] >= 0 ? Mix(c, 255, tones[ch]) : Mix(c, 0, -tones[ch]);
        int out = d[ch];
        if (mode == 0) out = d[ch] + Mul255(a, c - d[ch]);
        if (mode == 1) out = std::min(255, d[ch] + Mul255(a, c));
        if (mode == 2) out = std::max(0, d[ch] - Mul255(a, c));
        d[ch] = static_cast<uint8_t>(out);
      }
    }
  }
}

std::vector<uint32_t> RandomPixels(std::mt19937& rng, int count) {
  std::vector<uint32_t> pixels(count);
  for (uint32_t& p : pixels) p = static_cast<uint32_t>(rng());
  return pixels;
}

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

}  // namespace sf::test

namespace sf::test {

namespace {

int Pick(std::mt19937& rng, std::initializer_list<int> values) {
  return values.begin()[rng() % values.size()];
}

int Range(std::mt19937& rng, int lo, int hi) {
  return std::uniform_int_distribution<int>(lo, hi)(rng);
}

int EffectAmount(std::mt19937& rng) { return Pick(rng, {0, 0, 255, 256, 1, Range(rng, 0, 300)}); }

int Tone(std::mt19937& rng) { return Pick(rng, {0, 0, 255, -255, 300, Range(rng, -300, 300)}); }

// A pattern of 1..9 x 1..9 bytes, rich in 0 and 255, at a random origin.
void RandomPattern(std::mt19937& rng, BlitCase& c) {
  TileMask& mask = c.record.mask;
  mask.width = Range(rng, 1, 9);
  mask.height = Range(rng, 1, 9);
  c.mask.resize(mask.width * mask.height);
  for (uint8_t& m : c.mask) m = static_cast<uint8_t>(Pick(rng, {0, 255, Range(rng, 0, 255)}));
  mask.originX = Range(rng, -20, 20);
  mask.originY = Range(rng, -20, 20);
  mask.invert = Pick(rng, {0, 1});
}

}  // namespace

void EnsureBlendTables() {
  static const bool built = (BuildBlendTables(), true);
  (void)built;
}

BlitCase RandomBlitCase(std::mt19937& rng) {
  BlitCase c;
  FullBlitRecord& r = c.record;
  r.dstWidth = Range(rng, 1, 40);
  r.dstHeight = Range(rng, 1, 24);
  r.srcWidth = Range(rng, 1, 48);
  r.srcHeight = Range(rng, 1, 28);
  c.dst = RandomPixels(rng, r.dstWidth * r.dstHeight);
  c.src = RandomSpritePixels(rng, r.srcWidth * r.srcHeight);
  // Mostly overlapping the destination, sometimes off it.
  r.originX = Pick(rng, {0, 0, Range(rng, -20, 20)});
  r.originY = Pick(rng, {0, 0, Range(rng, -20, 20)});
  c.destX = r.originX + Range(rng, -r.srcWidth, r.dstWidth + 2);
  r.destY = r.originY + Range(rng, -r.srcHeight, r.dstHeight + 2);
  if (rng() % 2 == 0) {
    r.clipX1 = r.clipY1 = r.clipX2 = r.clipY2 = -1;
  } else {
    r.clipX1 = Range(rng, -5, r.dstWidth);
    r.clipY1 = Range(rng, -5, r.dstHeight);
    r.clipX2 = Range(rng, -1, r.dstWidth + 5);
    r.clipY2 = Range(rng, -1, r.dstHeight + 5);
  }
  r.useSrcAlpha = Pick(rng, {0, 1, 7});
  r.alpha = Pick(rng, {255, 255, 255, 256, 511, 1, Range(rng, 0, 255), Range(rng, 0, 255)});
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
  r.blendMode = Pick(rng, {0, 0, 0, 1, 1, 2, 2, 99, 99, -1, 5, 100});
  if (rng() % 2 == 0) {
    RandomPattern(rng, c);
    r.mask.shift = Pick(rng, {0, 0, 1, 3, 8, 12, 256});
    r.mask.offset = Pick(
        rng, {255, 0, 0, -255, -510, 1000, -100000, Range(rng, -600, 300), Range(rng, -300, 300)});
  }
  return c;
}

void ForceCombination(std::mt19937& rng, BlitCase& c, int mode, bool masked, int index) {
  FullBlitRecord& r = c.record;
  r.blendMode = mode;
  r.useSrcAlpha = index & 1;
  r.alpha = (index & 2) ? Range(rng, 1, 254) : 255;
  r.colourAmount = (index & 4) ? Range(rng, 1, 255) : 0;
  r.toneR = r.toneG = r.toneB = r.brightness = 0;
  if (index & 8) {
    r.toneR = Tone(rng);
    r.toneG = Range(rng, -255, 255);
    r.toneB = Tone(rng);
    r.brightness = Pick(rng, {0, 0, Range(rng, -255, 255)});
    if (r.toneR == 0 && r.toneG == 0 && r.toneB == 0 && r.brightness == 0) r.toneG = 1;
  }
  r.grey = (index & 16) ? Range(rng, 1, 255) : 0;
  r.reverse = (index & 32) ? Range(rng, 1, 255) : 0;
  if (!masked) {
    c.mask.clear();
    r.mask = TileMask{};
    return;
  }
  if (c.mask.empty()) RandomPattern(rng, c);
  r.mask.shift = Pick(rng, {0, 0, 1, 4, 8});
  r.mask.offset = Pick(rng, {0, -128, 128, 254, Range(rng, -(255 << r.mask.shift) + 1, 254)});
}

::testing::AssertionResult MatchesReference(const BlitCase& c) {
  std::vector<uint32_t> actual = c.dst, expected = c.dst;
  FullBlitRecord r = c.record;
  r.srcPixels = c.src.data();
  r.mask.pixels = c.mask.empty() ? nullptr : c.mask.data();
  r.dstPixels = actual.data();
  FullBlit(c.destX, r);
  r.dstPixels = expected.data();
  ReferenceFullBlit(c.destX, r);
  for (size_t i = 0; i < actual.size(); ++i) {
    if (actual[i] != expected[i]) {
      return ::testing::AssertionFailure()
             << "pixel (" << i % r.dstWidth << ", " << i / r.dstWidth << ") of " << r.dstWidth
             << "x" << r.dstHeight << ": got " << std::hex << actual[i] << ", expected "
             << expected[i] << ", was " << c.dst[i] << std::dec << "; mode " << r.blendMode
             << ", src " << r.srcWidth << "x" << r.srcHeight << " at " << c.destX << "," << r.destY;
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace sf::test
