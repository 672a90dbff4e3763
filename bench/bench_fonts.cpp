// The black boxes of 400 kanji at cell height 88 (size 24 at 4x) through the platform's fonts
// (GlyphBlackBox), beside FreeType's own monochrome render of the same characters at the same em
// in the same run (FreeTypeRenderMono), the floor our layer adds to.
#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <vector>

#include "platform/fonts.h"
#include "platform/text_encoding.h"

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

char32_t Unicode(int code) {
  const char sjis[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
  const std::string utf8 = sf::platform::SjisToUtf8(std::string_view(sjis, 2));
  const auto* u = reinterpret_cast<const unsigned char*>(utf8.data());
  return (u[0] & 0x0Fu) << 12 | (u[1] & 0x3Fu) << 6 | (u[2] & 0x3Fu);
}

void Report(benchmark::State& state) {
  state.counters["glyphs_per_s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kGlyphs, benchmark::Counter::kIsRate);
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
  Report(state);
  sf::platform::CloseFontFace(face);
}
BENCHMARK(GlyphBlackBox);

void FreeTypeRenderMono(benchmark::State& state) {
  sf::platform::FontFace* ours = sf::platform::OpenFontFace("IPAGothic", kHeight);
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
  Report(state);
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  sf::platform::CloseFontFace(ours);
}
BENCHMARK(FreeTypeRenderMono);

}  // namespace
