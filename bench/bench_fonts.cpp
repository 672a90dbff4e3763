// The black boxes of 400 kanji at cell height 88 (size 24 at 4x) through the platform's fonts
// (GlyphBlackBox), beside FreeType's own monochrome render of the same characters at the same em
// in the same run (FreeTypeRenderMono/<height>), the floor our layer adds to.
//
// DrawGlyph with a shadow into a 32-bit plane: cold (kanji, which the glyph cache never keeps, so
// every call renders) and cached (kana) at sizes 24 and 48 in the three antialiasing modes, in
// glyphs/s; the cold runs compare with FreeTypeRenderMono at their creation height (22, 43, 85
// for size 24; 46, 91, 181 for 48, bold). GlyphPage400 draws a page of 400 kanji at 24 in mode
// 2 and reports its share of a 16.7 ms frame.
#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <vector>

#include "base/sjis_string.h"
#include "platform/fonts.h"
#include "platform/text_encoding.h"
#include "text/fonts.h"
#include "text/text_resources.h"

namespace {

constexpr int kHeight = 88;
constexpr int kGlyphs = 400;

// The first 400 codes of the kanji rows, from 0x889F on.
std::vector<int> KanjiCodes() {
  std::vector<int> codes;
  for (int lead = 0x88; static_cast<int>(codes.size()) < kGlyphs; ++lead) {
    for (int trail = 0x40; trail <= 0xFC && static_cast<int>(codes.size()) < kGlyphs; ++trail) {
      if (trail == 0x7F || (lead == 0x88 && trail < 0x9F)) continue;
      codes.push_back(lead * 256 + trail);
    }
  }
  return codes;
}

// The hiragana, which the glyph cache keeps.
std::vector<int> KanaCodes() {
  std::vector<int> codes;
  for (int code = 0x829F; code <= 0x82F1; ++code) codes.push_back(code);
  return codes;
}

char32_t Unicode(int code) {
  const char sjis[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
  const std::string utf8 = sf::platform::SjisToUtf8(std::string_view(sjis, 2));
  const auto* u = reinterpret_cast<const unsigned char*>(utf8.data());
  return (u[0] & 0x0Fu) << 12 | (u[1] & 0x3Fu) << 6 | (u[2] & 0x3Fu);
}

void Report(benchmark::State& state, int glyphs) {
  state.counters["glyphs_per_s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * glyphs, benchmark::Counter::kIsRate);
}

void GlyphBlackBox(benchmark::State& state) {
  sf::platform::FontFace* face = sf::platform::OpenFontFace("IPAGothic", kHeight);
  if (face == nullptr) {
    state.SkipWithError("IPAGothic is not installed");
    return;
  }
  const std::vector<int> codes = KanjiCodes();
  std::vector<std::uint8_t> pixels(1 << 20);
  for (auto _ : state) {
    for (int code : codes) {
      sf::platform::GlyphBox box;
      benchmark::DoNotOptimize(
          sf::platform::RenderGlyphBox(face, code, pixels.data(), pixels.size(), &box));
    }
  }
  Report(state, kGlyphs);
  sf::platform::CloseFontFace(face);
}
BENCHMARK(GlyphBlackBox);

void FreeTypeRenderMono(benchmark::State& state) {
  const int height = static_cast<int>(state.range(0));
  sf::platform::FontFace* ours = sf::platform::OpenFontFace("IPAGothic", height);
  const std::string file = sf::platform::FontFamilyFile("IPAGothic");
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  if (ours == nullptr || FT_Init_FreeType(&library) != 0 ||
      FT_New_Face(library, file.c_str(), 0, &face) != 0 ||
      FT_Set_Char_Size(face, 0, sf::platform::FontFaceEm64(ours), 72, 72) != 0) {
    state.SkipWithError("IPAGothic cannot be opened");
    return;
  }
  std::vector<char32_t> characters;
  for (int code : KanjiCodes()) characters.push_back(Unicode(code));
  for (auto _ : state) {
    for (char32_t c : characters) {
      benchmark::DoNotOptimize(FT_Load_Char(face, c, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO));
    }
  }
  Report(state, kGlyphs);
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  sf::platform::CloseFontFace(ours);
}
BENCHMARK(FreeTypeRenderMono)
    ->ArgName("height")
    ->Arg(kHeight)
    ->Arg(22)
    ->Arg(43)
    ->Arg(85)
    ->Arg(46)
    ->Arg(91)
    ->Arg(181);

constexpr std::uint8_t kText[3] = {255, 255, 255};
constexpr std::uint8_t kShadow[3] = {0, 0, 0};

void StartFonts() {
  static const bool started = [] {
    sf::InitFonts();
    sf::StrCopy(sf::FontSettings.face, sf::kGothicFace, sf::kFontFaceSize);
    return true;
  }();
  (void)started;
}

// Args: size, antialiasing mode, kanji (1, cold) or kana (0, cached).
void DrawGlyphBench(benchmark::State& state) {
  StartFonts();
  const int size = static_cast<int>(state.range(0));
  sf::SetTextFont(1, size, 1, static_cast<int>(state.range(1)), 1);
  const std::vector<int> codes = state.range(2) != 0 ? KanjiCodes() : KanaCodes();
  constexpr int kPlaneWidth = 1024, kPlaneHeight = 128;
  std::vector<std::uint32_t> plane(kPlaneWidth * kPlaneHeight);
  for (auto _ : state) {
    int x = 0;
    for (int code : codes) {
      sf::DrawGlyph(plane.data(), nullptr, kPlaneWidth, kPlaneHeight, code, x, 0, kText, kShadow,
                    nullptr, nullptr, 0);
      x = (x + size) % (kPlaneWidth - size);
    }
    benchmark::DoNotOptimize(plane.data());
  }
  Report(state, static_cast<int>(codes.size()));
}
BENCHMARK(DrawGlyphBench)
    ->Name("DrawGlyph")
    ->ArgNames({"size", "mode", "cold"})
    ->ArgsProduct({{24, 48}, {0, 1, 2}, {1, 0}});

void GlyphPage400(benchmark::State& state) {
  StartFonts();
  sf::SetTextFont(1, 24, 1, 2, 1);
  const std::vector<int> codes = KanjiCodes();
  std::vector<std::uint32_t> plane(800 * 600);
  for (auto _ : state) {
    for (int i = 0; i < kGlyphs; ++i) {
      sf::DrawGlyph(plane.data(), nullptr, 800, 600, codes[i], (i % 32) * 24, (i / 32) * 26, kText,
                    kShadow, nullptr, nullptr, 0);
    }
    benchmark::DoNotOptimize(plane.data());
  }
  // The page's time as a share of one 60 Hz frame.
  state.counters["share_of_frame"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 0.0167,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  Report(state, kGlyphs);
}
BENCHMARK(GlyphPage400)->Unit(benchmark::kMillisecond);

}  // namespace
