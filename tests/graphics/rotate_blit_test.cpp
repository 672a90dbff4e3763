#include "graphics/rotate_blit.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <random>
#include <vector>

#include "base/memory.h"
#include "config/gameexe_config.h"
#include "graphics/full_blit.h"
#include "kernels/blend_vector.h"
#include "support/blit_reference.h"

namespace sf {
namespace {

uint32_t Bgra(int b, int g, int r, int a) {
  return static_cast<uint32_t>(b | g << 8 | r << 16 | a << 24);
}

class RotateBlitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::EnsureBlendTables();
    dst.assign(kW * kH, kBack);
  }

  // A whole-source draw at 1:1, angle 0, centre (0, 0) on (10, 8), opaque and nearest.
  RotateBlitRecord Record(const std::vector<uint32_t>& src, int w, int h) {
    RotateBlitRecord r{};
    r.srcPixels = src.data();
    r.srcWidth = w;
    r.srcHeight = h;
    r.srcX1 = r.srcY1 = r.srcX2 = r.srcY2 = -1;
    r.dstPixels = dst.data();
    r.dstWidth = kW;
    r.dstHeight = kH;
    r.posX = 10;
    r.posY = 8;
    r.clipX1 = r.clipY1 = r.clipX2 = r.clipY2 = -1;
    r.zoomX = r.zoomY = 1000;
    r.alpha = 255;
    return r;
  }

  // Draws r over back in the per-pixel form, then in the row form, into *out (r's destination);
  // gives the per-pixel picture and leaves the row form's in *out.
  static std::vector<uint32_t> DrawBothForms(const RotateBlitRecord& r, std::vector<uint32_t>* out,
                                             const std::vector<uint32_t>& back) {
    SetRotateRowMode(RotateRowMode::kPerPixel);
    *out = back;
    RotateBlit(r);
    const std::vector<uint32_t> perPixel = *out;
    SetRotateRowMode(RotateRowMode::kRuns);
    *out = back;
    RotateBlit(r);
    return perPixel;
  }

  std::vector<uint32_t> Draw(RotateBlitRecord r) {
    dst.assign(kW * kH, kBack);
    r.dstPixels = dst.data();
    RotateBlit(r);
    return dst;
  }

  uint32_t At(int x, int y) const { return dst[y * kW + x]; }

  static constexpr int kW = 24, kH = 20;
  static constexpr uint32_t kBack = 0x00000000;
  std::vector<uint32_t> dst;
};

void ReportInto(RotateBlitRecord& r, int32_t (&out)[4]) {
  r.outX1 = &out[0];
  r.outY1 = &out[1];
  r.outX2 = &out[2];
  r.outY2 = &out[3];
}

// Opaque pixels whose value tells their source column and row.
std::vector<uint32_t> Numbered(int w, int h) {
  std::vector<uint32_t> src(w * h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) src[y * w + x] = Bgra(x, y, 77, 255);
  }
  return src;
}

TEST_F(RotateBlitTest, OneToOneDrawsEveryColumnAndRowOnce) {
  const std::vector<uint32_t> src = Numbered(5, 3);
  Draw(Record(src, 5, 3));
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const bool inside = x >= 10 && x < 15 && y >= 8 && y < 11;
      EXPECT_EQ(At(x, y), inside ? src[(y - 8) * 5 + (x - 10)] : kBack) << x << "," << y;
    }
  }
}

TEST_F(RotateBlitTest, MirrorsAboutTheCentre) {
  const std::vector<uint32_t> src = Numbered(4, 3);
  RotateBlitRecord r = Record(src, 4, 3);
  r.zoomX = -1000;
  Draw(r);
  for (int x = 0; x < 4; ++x) {
    for (int y = 0; y < 3; ++y) EXPECT_EQ(At(10 - x, 8 + y), src[y * 4 + x]) << x << "," << y;
  }
  EXPECT_EQ(At(11, 8), kBack);
  r.zoomX = 1000;
  r.zoomY = -1000;
  Draw(r);
  for (int x = 0; x < 4; ++x) {
    for (int y = 0; y < 3; ++y) EXPECT_EQ(At(10 + x, 8 - y), src[y * 4 + x]) << x << "," << y;
  }
}

TEST_F(RotateBlitTest, AnglesReduceModuloAFullTurn) {
  std::mt19937 rng(48);
  const std::vector<uint32_t> src = test::RandomSpritePixels(rng, 7 * 5);
  RotateBlitRecord r = Record(src, 7, 5);
  r.centreX = 3;
  r.centreY = 2;
  const std::vector<uint32_t> zero = Draw(r);
  for (int angle : {3600, -3600, 7200}) {
    r.angle = angle;
    EXPECT_EQ(Draw(r), zero) << angle;
  }
  r.angle = 3599;
  const std::vector<uint32_t> last = Draw(r);
  r.angle = -1;
  EXPECT_EQ(Draw(r), last);
  EXPECT_NE(last, zero);
}

TEST_F(RotateBlitTest, QuarterTurnIsClockwise) {
  // Row 0 of the source is red, the rest blue: at 900 the top edge becomes the right edge.
  std::vector<uint32_t> src(4 * 4, Bgra(255, 0, 0, 255));
  for (int x = 0; x < 4; ++x) src[x] = Bgra(0, 0, 255, 255);
  RotateBlitRecord r = Record(src, 4, 4);
  r.centreX = r.centreY = 2;
  r.angle = 900;
  Draw(r);
  int minX = kW, maxX = -1, redMinX = kW;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      if (At(x, y) == kBack) continue;
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      if (At(x, y) == Bgra(0, 0, 255, 255)) redMinX = std::min(redMinX, x);
    }
  }
  ASSERT_LT(minX, maxX);
  EXPECT_GE(redMinX, maxX - 1);
}

TEST_F(RotateBlitTest, ReportsTheCoveredRectangle) {
  const std::vector<uint32_t> src(100 * 50, Bgra(1, 2, 3, 255));
  std::vector<uint32_t> big(200 * 100, kBack);
  RotateBlitRecord r = Record(src, 100, 50);
  r.dstPixels = big.data();
  r.dstWidth = 200;
  r.dstHeight = 100;
  r.posX = 10;
  r.posY = 20;
  int32_t out[4] = {7, 7, 7, 7};
  ReportInto(r, out);
  r.computeOnly = 1;
  RotateBlit(r);
  EXPECT_EQ(std::vector<int32_t>(out, out + 4), (std::vector<int32_t>{10, 20, 109, 69}));
  EXPECT_EQ(big, std::vector<uint32_t>(200 * 100, kBack));

  // With one pointer missing nothing is reported.
  out[0] = out[1] = out[2] = out[3] = 7;
  r.outY2 = nullptr;
  RotateBlit(r);
  EXPECT_EQ(std::vector<int32_t>(out, out + 4), (std::vector<int32_t>{7, 7, 7, 7}));

  // Nothing to draw for want of a zoom or an alpha: the rectangle is -1.
  r.outY2 = &out[3];
  r.computeOnly = 0;
  for (auto [zoomX, zoomY, alpha] :
       {std::tuple{0, 1000, 255}, std::tuple{1000, 0, 255}, std::tuple{1000, 1000, 256}}) {
    r.zoomX = zoomX;
    r.zoomY = zoomY;
    r.alpha = alpha;
    RotateBlit(r);
    EXPECT_EQ(std::vector<int32_t>(out, out + 4), (std::vector<int32_t>{-1, -1, -1, -1}));
  }
  EXPECT_EQ(big, std::vector<uint32_t>(200 * 100, kBack));
}

TEST_F(RotateBlitTest, ZoomIsLimitedAndAMaskAtItsMinimumDrawsNothing) {
  const std::vector<uint32_t> src = Numbered(2, 2);
  RotateBlitRecord r = Record(src, 2, 2);
  r.posX = r.posY = 0;
  r.zoomX = r.zoomY = 40000;
  int32_t out[4];
  ReportInto(r, out);
  r.computeOnly = 1;
  RotateBlit(r);
  const std::vector<int32_t> limit(out, out + 4);
  r.zoomX = r.zoomY = 50000;
  RotateBlit(r);
  EXPECT_EQ(std::vector<int32_t>(out, out + 4), limit);
  EXPECT_EQ(limit, (std::vector<int32_t>{0, 0, kW - 1, kH - 1}));

  const uint8_t pattern[1] = {255};
  r = Record(src, 2, 2);
  r.mask = {pattern, 2, -255 * 4, 1, 1, 0, 0, 0};
  EXPECT_EQ(Draw(r), std::vector<uint32_t>(kW * kH, kBack));
}

// At 1:1 and angle 0, centred on the source's corner, the rotation draws what the full-feature
// blit draws through the source alpha, with every effect and the mask in the same phase.
TEST_F(RotateBlitTest, AxisAlignedOneToOneMatchesTheFullBlit) {
  std::mt19937 rng(1);
  const uint8_t pattern[3 * 2] = {0, 90, 255, 255, 30, 0};
  for (int i = 0; i < 60; ++i) {
    const std::vector<uint32_t> src = test::RandomSpritePixels(rng, 6 * 4);
    const std::vector<uint32_t> back = test::RandomPixels(rng, kW * kH);
    RotateBlitRecord r = Record(src, 6, 4);
    r.alpha = i % 3 == 0 ? 255 : static_cast<int>(rng() % 255 + 1);
    r.grey = i % 4 == 1 ? 100 : 0;
    r.toneR = i % 5 == 2 ? -80 : 0;
    r.reverse = i % 7 == 3 ? 200 : 0;
    r.blendMode = static_cast<int32_t>(i % 3);
    if (i % 2) r.mask = {pattern, 0, 0, 3, 2, 1, 5, 0};
    dst = back;
    RotateBlit(r);

    std::vector<uint32_t> expected = back;
    FullBlitRecord f{};
    f.dstPixels = expected.data();
    f.dstWidth = kW;
    f.dstHeight = kH;
    f.srcPixels = src.data();
    f.srcWidth = 6;
    f.srcHeight = 4;
    f.useSrcAlpha = 1;
    f.destY = 8;
    f.clipX1 = f.clipY1 = f.clipX2 = f.clipY2 = -1;
    f.mask = r.mask;
    f.grey = r.grey;
    f.reverse = r.reverse;
    f.toneR = r.toneR;
    f.alpha = r.alpha;
    f.blendMode = r.blendMode;
    test::ReferenceFullBlit(10, f);
    for (int k = 0; k < kW * kH; ++k) {
      ASSERT_EQ(dst[k], expected[k]) << "case " << i << " pixel " << k % kW << "," << k / kW;
    }
  }
}

TEST_F(RotateBlitTest, SmoothRotationFadesItsBorderWithoutADarkFringe) {
  const uint32_t colour = Bgra(100, 150, 200, 255);
  const std::vector<uint32_t> src(6 * 6, colour);
  RotateBlitRecord r = Record(src, 6, 6);
  r.centreX = r.centreY = 3;
  r.angle = 300;
  r.smooth = 1;
  // Onto the same colour: a fringe pulled toward black would show as a changed colour byte.
  dst.assign(kW * kH, colour & 0x00FFFFFFu);
  RotateBlit(r);
  int opaque = 0;
  for (uint32_t p : dst) {
    EXPECT_EQ(p & 0x00FFFFFFu, colour & 0x00FFFFFFu);
    opaque += (p >> 24) == 255;
  }
  EXPECT_GT(opaque, 0);
  // Onto black the border shows partial strengths.
  Draw(r);
  int partial = 0;
  for (uint32_t p : dst) partial += (p & 0xFF) > 0 && (p & 0xFF) < 100;
  EXPECT_GT(partial, 0);
}

TEST_F(RotateBlitTest, TinySourcesNeverReadOutsideTheImage) {
  const std::vector<uint32_t> one = {Bgra(9, 9, 9, 255)};
  for (int smooth : {0, 1}) {
    for (int angle : {0, 450, 900}) {
      for (int zoom : {1000, 2000, -3000}) {
        RotateBlitRecord r = Record(one, 1, 1);
        r.smooth = smooth;
        r.angle = angle;
        r.zoomX = r.zoomY = zoom;
        Draw(r);  // the sanitizer reports any read outside the one pixel
        if (zoom == 1000) {
          EXPECT_EQ(dst, std::vector<uint32_t>(kW * kH, kBack));
        }
      }
    }
  }
  // A source rectangle beyond the image is sampled only inside it.
  const std::vector<uint32_t> src = Numbered(3, 3);
  RotateBlitRecord r = Record(src, 3, 3);
  r.srcX1 = -5;
  r.srcY1 = -5;
  r.srcX2 = 9;
  r.srcY2 = 9;
  r.smooth = 1;
  r.angle = 123;
  Draw(r);
}

TEST_F(RotateBlitTest, EffectRowsWithoutARowBufferAreSkipped) {
  const std::vector<uint32_t> src = Numbered(4, 3);
  RotateBlitRecord r = Record(src, 4, 3);
  r.alpha = 128;  // an effect: the rows go through the row buffer
  FreeRotationRowBuffer();
  MemInjectFailures(100);  // every row tries the allocation again, and it keeps failing
  EXPECT_EQ(Draw(r), std::vector<uint32_t>(kW * kH, kBack));
  char text[kMemErrorTextSize], caption[kMemErrorCaptionSize];
  MemTakeError(text, caption);
  MemInjectFailures(0);
  EXPECT_NE(Draw(r), std::vector<uint32_t>(kW * kH, kBack));
  FreeRotationRowBuffer();
}

// The run form of the rows (four or eight samples at a time, the column table of unturned draws,
// the blend kernel's write) against the per-pixel form, at every vector level: turns, zooms,
// mirrors, odd sizes, clips, source rectangles, holes and soft alpha in the sprite, every effect
// route.
TEST_F(RotateBlitTest, RunRowsMatchThePerPixelRows) {
  struct Case {
    int w, h, angle, zoomX, zoomY;
  };
  const Case cases[] = {
      {9, 7, 0, 1000, 1000},      {9, 7, 0, 2000, 2000},    {7, 5, 0, 1500, 1500},
      {5, 3, 0, -2000, 2000},     {11, 6, 0, 2000, -1000},  {1, 1, 0, 3000, 3000},
      {2, 9, 0, 333, 2500},       {13, 4, 0, 999, 1001},    {9, 7, 300, 1000, 1000},
      {9, 7, 300, 1500, 1500},    {8, 8, 450, 2000, 2000},  {6, 11, 900, 1000, 1000},
      {10, 3, 1234, -1300, 700},  {3, 3, 2700, 4000, 4000}, {17, 9, 3599, 1000, 1000},
      {12, 5, 1800, 1000, -1000}, {37, 5, 0, 2000, 2000},   {41, 4, 0, 1000, 1500},
      {29, 6, 0, -1500, 1500},
  };
  std::mt19937 rng(21);
  const uint8_t pattern[3 * 2] = {0, 90, 255, 255, 30, 0};
  int drawn = 0;
  for (const BlendVectorLevel level : test::VectorLevelsHere()) {
    SetBlendVectorLevel(level);
    for (const Case& c : cases) {
      for (int variant = 0; variant < 8; ++variant) {
        std::vector<uint32_t> src = test::RandomSpritePixels(rng, c.w * c.h);
        for (uint32_t& p : src) {
          if (rng() % 5 == 0) p &= 0x00FFFFFFu;  // holes
        }
        const std::vector<uint32_t> back = test::RandomPixels(rng, kW * kH);
        RotateBlitRecord r = Record(src, c.w, c.h);
        r.centreX = static_cast<int>(rng() % static_cast<unsigned>(c.w));
        r.centreY = static_cast<int>(rng() % static_cast<unsigned>(c.h));
        r.posX = static_cast<int>(rng() % kW);
        r.posY = static_cast<int>(rng() % kH);
        r.angle = c.angle;
        r.zoomX = c.zoomX;
        r.zoomY = c.zoomY;
        r.smooth = variant & 1;
        if (variant & 2) {
          r.clipX1 = 3;
          r.clipY1 = 2;
          r.clipX2 = kW - 5;
          r.clipY2 = kH - 4;
        }
        if (variant & 4) {
          r.srcX1 = c.w / 3;
          r.srcY1 = c.h - 1;
          r.srcX2 = c.w - 1;
          r.srcY2 = c.h / 4;
        }
        switch ((variant + c.angle) % 4) {
          case 1:
            r.alpha = 150;
            break;
          case 2:
            r.grey = 120;
            r.mask = {pattern, 0, 0, 3, 2, 1, 5, 0};
            break;
          case 3:
            r.blendMode = 1;
            break;
          default:
            break;
        }
        const std::vector<uint32_t> expected = DrawBothForms(r, &dst, back);
        drawn += expected != back;
        ASSERT_EQ(dst, expected) << c.w << "x" << c.h << " angle " << c.angle << " zoom " << c.zoomX
                                 << "," << c.zoomY << " variant " << variant << " level "
                                 << static_cast<int>(level);
      }
    }
  }
  SetBlendVectorLevel(BestBlendVectorLevel());
  EXPECT_GT(drawn, 100);  // the cases draw something to compare
}

// Rows longer than the row forms' steps: wide sprites zoomed smoothly without turning, with
// holes alone and in runs, mirrored and cut at the image's right edge, against the per-pixel
// form at every level.
TEST_F(RotateBlitTest, WideUnturnedSmoothRowsMatchThePerPixelRows) {
  constexpr int kWideW = 400, kWideH = 6, kSrcW = 150, kSrcH = 3;
  const int zooms[][2] = {{1000, 1000}, {1500, 2000}, {2000, 2000}, {2050, 2000},
                          {2500, 1000}, {4000, 1500}, {700, 2000},  {-2000, 2000}};
  std::mt19937 rng(33);
  std::vector<uint32_t> wide(kWideW * kWideH);
  for (const BlendVectorLevel level : test::VectorLevelsHere()) {
    SetBlendVectorLevel(level);
    for (const auto& zoom : zooms) {
      // Holes: none, scattered, in runs, and scattered in an opaque sprite (whose samples are
      // mostly opaque, as a picture's are).
      for (int holes = 0; holes < 4; ++holes) {
        std::vector<uint32_t> src = test::RandomSpritePixels(rng, kSrcW * kSrcH);
        for (size_t i = 0; i < src.size(); ++i) {
          if (holes == 3) src[i] |= 0xFF000000u;
          if ((holes % 2 == 1 && rng() % 7 == 0) || (holes == 2 && i % 40 < 9)) {
            src[i] &= 0x00FFFFFFu;
          }
        }
        const std::vector<uint32_t> back = test::RandomPixels(rng, kWideW * kWideH);
        RotateBlitRecord r = Record(src, kSrcW, kSrcH);
        r.dstPixels = wide.data();
        r.dstWidth = kWideW;
        r.dstHeight = kWideH;
        // An odd centre puts the left edge between pixels, where the first column fades in.
        r.centreX = holes % 2;
        r.posX = 2 + static_cast<int>(rng() % 40);
        r.posY = 0;
        r.zoomX = zoom[0];
        r.zoomY = zoom[1];
        r.smooth = 1;
        const std::vector<uint32_t> expected = DrawBothForms(r, &wide, back);
        ASSERT_NE(expected, back);
        ASSERT_EQ(wide, expected) << "zoom " << zoom[0] << "," << zoom[1] << " holes " << holes
                                  << " level " << static_cast<int>(level);
      }
    }
  }
  SetBlendVectorLevel(BestBlendVectorLevel());
}

// Long turned nearest rows, whose positions the vector levels take in stretches of exact steps:
// sources and destinations wide enough that the coordinates cross binades (256, 512, 1024) and
// 0, turns and zooms that step both ways, a mirror, a clip that starts rows mid-picture and
// source rectangles whose edges end the runs, against the per-pixel form at every level.
TEST_F(RotateBlitTest, WideTurnedNearestRowsMatchThePerPixelRows) {
  constexpr int kWideW = 1100, kWideH = 40, kSrcW = 1300, kSrcH = 24;
  struct Case {
    int angle, zoomX, zoomY;
  };
  const Case cases[] = {
      {5, 1000, 1000}, {3597, 1000, 1000}, {20, 700, 3000},  {1795, 1000, 1000}, {7, -1000, 1000},
      {1, 1333, 1000}, {3590, 997, 1001},  {15, 40000, 500}, {1805, 2500, 800},  {3, 1000, -1000}};
  std::mt19937 rng(35);
  std::vector<uint32_t> wide(kWideW * kWideH);
  int drawn = 0;
  for (const BlendVectorLevel level : test::VectorLevelsHere()) {
    SetBlendVectorLevel(level);
    for (const Case& c : cases) {
      for (int variant = 0; variant < 4; ++variant) {
        const std::vector<uint32_t> src = test::RandomSpritePixels(rng, kSrcW * kSrcH);
        const std::vector<uint32_t> back = test::RandomPixels(rng, kWideW * kWideH);
        RotateBlitRecord r = Record(src, kSrcW, kSrcH);
        r.dstPixels = wide.data();
        r.dstWidth = kWideW;
        r.dstHeight = kWideH;
        r.centreX = static_cast<int>(rng() % kSrcW);
        r.centreY = kSrcH / 2;
        r.posX = static_cast<int>(rng() % kWideW);
        r.posY = kWideH / 2;
        r.angle = c.angle;
        r.zoomX = c.zoomX;
        r.zoomY = c.zoomY;
        if (variant & 1) {
          r.clipX1 = 37;
          r.clipY1 = 1;
          r.clipX2 = kWideW - 90;
          r.clipY2 = kWideH - 2;
        }
        if (variant & 2) {
          r.srcX1 = 3 + static_cast<int>(rng() % 300);
          r.srcX2 = kSrcW - 1 - static_cast<int>(rng() % 300);
          r.srcY1 = 2;
          r.srcY2 = kSrcH - 3;
        }
        r.alpha = variant == 3 ? 200 : 255;
        const std::vector<uint32_t> expected = DrawBothForms(r, &wide, back);
        drawn += expected != back;
        ASSERT_EQ(wide, expected) << "angle " << c.angle << " zoom " << c.zoomX << "," << c.zoomY
                                  << " variant " << variant << " level " << static_cast<int>(level);
      }
    }
  }
  SetBlendVectorLevel(BestBlendVectorLevel());
  EXPECT_GT(drawn, 100);
}

TEST(BilinearSample, Sse2MatchesScalarBitForBit) {
  std::mt19937 rng(8);
  for (int i = 0; i < 20000; ++i) {
    uint32_t p[4];
    for (uint32_t& q : p) {
      q = static_cast<uint32_t>(rng());
      if (rng() % 4 == 0) q |= 0xFFFFFFFFu;
      if (rng() % 4 == 0) q &= 0x00FFFFFFu;
    }
    const int fx = static_cast<int>(rng() % 9), fy = static_cast<int>(rng() % 9);
    ASSERT_EQ(BilinearSampleSse2(p[0], p[1], p[2], p[3], fx, fy),
              BilinearSampleScalar(p[0], p[1], p[2], p[3], fx, fy))
        << i;
  }
  // Weights 0 give p00; 8 in x gives p10.
  EXPECT_EQ(BilinearSampleScalar(0x11223344, 0x55667788, 0, 0, 0, 0), 0x11223344u);
  EXPECT_EQ(BilinearSampleScalar(0x11223344, 0x55667788, 0x11223344, 0x55667788, 8, 0),
            0x55667788u);
}

TEST_F(RotateBlitTest, SmoothNeedsTheGameThePlayerTheScenarioAndTheCaller) {
  std::mt19937 rng(2);
  const std::vector<uint32_t> src = test::RandomSpritePixels(rng, 6 * 6);
  RotateBlitRecord r = Record(src, 6, 6);
  r.centreX = r.centreY = 3;
  r.angle = 250;
  const std::vector<uint32_t> nearest = Draw(r);
  r.smooth = 1;
  const std::vector<uint32_t> smooth = Draw(r);
  ASSERT_NE(nearest, smooth);
  auto gated = [&](int request) {
    dst.assign(kW * kH, kBack);
    RotateBlitMmxGate(r, request);
    return dst;
  };
  SmoothRotateSwitch = 1;
  EXPECT_EQ(gated(1), DetectMmx() ? smooth : nearest);
  EXPECT_EQ(gated(0), nearest);
  Gameexe.program.mmxEnable = 0;
  EXPECT_EQ(gated(1), nearest);
  Gameexe.program.mmxEnable = 1;
  MmxUseSetting = 0;
  EXPECT_EQ(gated(1), nearest);
  MmxUseSetting = 1;
  SmoothRotateSwitch = 0;
  EXPECT_EQ(gated(1), nearest);
}

// The vector forms of the turned rows' set-up against the one-row form, bit for bit, at every
// level that has one: edges without height (which stand for their end point), spans past the
// coordinate limit, rows that start left of the clip, mirrors, and groups of every length.
TEST(TurnedRowSetUp, VectorFormsMatchTheOneRowForm) {
  BuildSinCosTables();
  std::mt19937 rng(47);
  std::uniform_real_distribution<double> coord(-300, 300);
  const auto zoom = [&rng] {
    return (rng() % 2 ? 1 : -1) * static_cast<double>(1 + rng() % 40000) / 1000.0;
  };
  // Mostly picture-sized; now and then far beyond any image.
  const auto x = [&] { return rng() % 16 == 0 ? coord(rng) * 1e10 : coord(rng); };
  const auto bits = [](double d) { return std::bit_cast<uint64_t>(d); };
  int forms = 0;
  for (const BlendVectorLevel level : test::VectorLevelsHere()) {
    SetBlendVectorLevel(level);
    const TurnedRowsFn vectorRows = TurnedRowsInUse();
    if (vectorRows == nullptr) continue;
    ++forms;
    for (int trial = 0; trial < 3000; ++trial) {
      const int angle = 1 + static_cast<int>(rng() % 3599);
      const TurnedRowFrame f{static_cast<double>(rng() % 200),
                             static_cast<double>(rng() % 200),
                             static_cast<double>(static_cast<int>(rng() % 1400) - 100),
                             static_cast<double>(static_cast<int>(rng() % 800) - 100),
                             zoom(),
                             zoom(),
                             RotateSinTable[3600 - angle],
                             RotateCosTable[3600 - angle],
                             static_cast<double>(rng() % 60)};
      TurnedRowEdges e{};
      const int count = 1 + trial % kTurnedRowGroup;
      for (int k = 0; k < count; ++k) {
        e.ax0[k] = x();
        e.ax1[k] = x();
        e.bx0[k] = x();
        e.bx1[k] = x();
        e.ay0[k] = coord(rng);
        e.ay1[k] = rng() % 4 == 0 ? e.ay0[k] : coord(rng);
        e.by0[k] = coord(rng);
        e.by1[k] = rng() % 4 == 0 ? e.by0[k] : coord(rng);
        e.fy[k] = coord(rng);
        e.y[k] = std::floor(e.fy[k]);
      }
      TurnedRowSpans want, got;
      TurnedRowsOneByOne(f, e, count, want);
      vectorRows(f, e, count, got);
      for (int k = 0; k < count; ++k) {
        const bool same = got.xs[k] == want.xs[k] && got.xe[k] == want.xe[k] &&
                          bits(got.u[k]) == bits(want.u[k]) && bits(got.v[k]) == bits(want.v[k]) &&
                          bits(got.du[k]) == bits(want.du[k]) &&
                          bits(got.dv[k]) == bits(want.dv[k]);
        ASSERT_TRUE(same) << "level " << static_cast<int>(level) << " trial " << trial << " row "
                          << k << ": " << got.xs[k] << ".." << got.xe[k] << " u " << got.u[k]
                          << " v " << got.v[k] << " du " << got.du[k] << " dv " << got.dv[k]
                          << ", one by one " << want.xs[k] << ".." << want.xe[k] << " u "
                          << want.u[k] << " v " << want.v[k] << " du " << want.du[k] << " dv "
                          << want.dv[k];
      }
    }
  }
  SetBlendVectorLevel(BestBlendVectorLevel());
  if (forms == 0) GTEST_SKIP() << "no vector level here";
}

TEST(RotateSinCosTables, RunningSumAndShortPi) {
  BuildSinCosTables();
  EXPECT_EQ(RotateSinTable[0], 0.0);
  EXPECT_EQ(RotateCosTable[0], 1.0);
  EXPECT_NE(RotateSinTable[1800], 0.0);
  EXPECT_NE(RotateCosTable[1800], -1.0);
  double d = 0.0;
  for (int i = 0; i < 900; ++i) d += 0.1;
  EXPECT_EQ(RotateSinTable[900], std::sin(d * 3.1415 / 180));
}

}  // namespace
}  // namespace sf
