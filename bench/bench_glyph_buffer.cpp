// A page of 2,000 glyph records at size 14 (16 x 16 records with shadow planes): placing,
// marking and committing it as one frame does (MojiGlyphFrame, us_per_frame, target under 100),
// and DrawMojiGlyphs of the page into an 800 x 600 surface (pixels/s) beside SimpleBlit of the
// same rectangles, its floor.
#include <benchmark/benchmark.h>

#include <vector>

#include "graphics/draw_surface.h"
#include "graphics/redraw_map.h"
#include "graphics/simple_blit.h"
#include "kernels/blend_tables.h"
#include "text/fonts.h"
#include "text/glyph_buffer.h"

namespace {

constexpr int kGlyphs = 2000;
constexpr int kSize = 14;
constexpr int kSide = kSize + 2;
constexpr int kWidth = 800, kHeight = 600;

// 50 columns x 40 rows of glyphs, each plane half opaque ink, half transparent.
sf::MojiBuffer MakePage() {
  sf::CurrentFont.shadow = 1;
  sf::MojiBuffer buffer;
  for (int i = 0; i < kGlyphs; ++i) {
    sf::MojiGlyph* glyph =
        sf::AddMojiGlyph(buffer, kSize, (i % 50) * kSide, (i / 50) * kSide, -1, 0);
    for (int plane = 0; plane < 2; ++plane) {
      std::uint32_t* pixels =
          plane == 0 ? sf::MojiGlyphPlane(glyph) : sf::MojiGlyphShadowPlane(glyph);
      for (int p = 0; p < kSide * kSide; ++p) pixels[p] = p % 2 == 0 ? 0xFFFFFFFFu : 0;
    }
    sf::FinishMojiGlyph(buffer, *glyph);
  }
  return buffer;
}

void MojiGlyphFrame(benchmark::State& state) {
  sf::RedrawMapCreate(kWidth, kHeight);
  sf::MojiBuffer page = MakePage();
  int frame = 0;
  for (auto _ : state) {
    // The alpha changes every frame, so every glyph is compared and marked.
    sf::PlaceMojiGlyphs(0, page, 0, 128 + (frame++ & 1), -1);
    sf::MarkMojiGlyphRedraw(page);
    sf::CommitMojiGlyphs(page);
  }
  state.counters["us_per_frame"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 1e-6,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  sf::MemFree(page.block);
  sf::RedrawMapFree();
}
BENCHMARK(MojiGlyphFrame);

void ReportPixels(benchmark::State& state) {
  state.counters["pixels_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kGlyphs * kSide * kSide,
                         benchmark::Counter::kIsRate);
}

void DrawMojiGlyphsBench(benchmark::State& state) {
  sf::BuildBlendTables();
  sf::MojiBuffer page = MakePage();
  sf::PlaceMojiGlyphs(0, page, 0, 200, -1);
  std::vector<std::uint32_t> surface(kWidth * kHeight, 0xFF204060u);
  sf::DrawSurface = {surface.data(), kWidth, kHeight};
  sf::DrawClip = {0, 0, kWidth - 1, kHeight - 1};
  for (auto _ : state) {
    sf::DrawMojiGlyphs(page);
    benchmark::DoNotOptimize(surface.data());
  }
  ReportPixels(state);
  sf::DrawSurface = {};
  sf::MemFree(page.block);
}
BENCHMARK(DrawMojiGlyphsBench)->Name("DrawMojiGlyphs");

void SimpleBlitSameRects(benchmark::State& state) {
  sf::BuildBlendTables();
  std::vector<std::uint32_t> glyph(kSide * kSide);
  for (int p = 0; p < kSide * kSide; ++p) glyph[p] = p % 2 == 0 ? 0xFFFFFFFFu : 0;
  std::vector<std::uint32_t> surface(kWidth * kHeight, 0xFF204060u);
  for (auto _ : state) {
    for (int i = 0; i < kGlyphs; ++i) {
      const int x = (i % 50) * kSide, y = (i / 50) * kSide;
      sf::SimpleBlit(x, {surface.data(), kWidth, kHeight, glyph.data(), kSide, kSide, 0, 0, 1, y, 0,
                         0, kWidth - 1, kHeight - 1, 200});
    }
    benchmark::DoNotOptimize(surface.data());
  }
  ReportPixels(state);
}
BENCHMARK(SimpleBlitSameRects)->Name("SimpleBlit/glyph_rects");

}  // namespace
