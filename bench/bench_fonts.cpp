// The black boxes of 400 kanji at cell height 88 (size 24 at 4x) through the platform's fonts
// (GlyphBlackBox), beside FreeType's own monochrome render of the same characters at the same em
// in the same run (FreeTypeRenderMono/<height>), the floor our layer adds to.
//
// DrawGlyph with a shadow into a 32-bit plane: kanji and kana at sizes 24 and 48 in the three
// antialiasing modes, in glyphs/s, both kept by the glyph cache after their first draw; the first
// draws compare with FreeTypeRenderMono at their creation height (22, 43, 85 for size 24; 46, 91,
// 181 for 48, bold). GlyphPage400 draws a page of 400 kanji at 24 in mode 2 and reports its share
// of a 16.7 ms frame.
//
// PageVsFreeTypeCache: a page of 200 characters at 24 in mode 2, hiragana with every fifth a
// kanji (kanji 1) or hiragana only (kanji 0, the cache-hit path), drawn by DrawGlyph beside
// FreeType drawing the same characters at the same size from a cache of its own rendered bitmaps,
// blended into a plane of the same size; vs_freetype is FreeType's time over ours.
//
// WindowPageVsFreeTypeCache: the same pages in the message windows' form, bold with a shadow,
// each character a glyph record of two planes (text, shadow) in a glyph buffer emptied per page,
// beside FreeType's cache of emboldened bitmaps drawing text and shadow into two page planes
// cleared per page (vs_freetype), and beside PageVsFreeTypeCache's reference, FreeType's plain
// text alone in one plane (vs_freetype_text).
#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <cstring>
#include <unordered_map>
#include <vector>

#include "base/sjis_string.h"
#include "freetype_reference.h"
#include "paired_timing.h"
#include "platform/fonts.h"
#include "platform/text_encoding.h"
#include "text/fonts.h"
#include "text/glyph_buffer.h"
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
  {
    const bench::FreeTypeReference reference(ours);
    if (!reference.ok()) {
      state.SkipWithError("IPAGothic cannot be opened");
    } else {
      std::vector<char32_t> characters;
      for (int code : KanjiCodes()) characters.push_back(Unicode(code));
      for (auto _ : state) {
        for (char32_t c : characters) {
          benchmark::DoNotOptimize(
              FT_Load_Char(reference.face(), c, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO));
        }
      }
      Report(state, kGlyphs);
    }
  }
  if (ours != nullptr) sf::platform::CloseFontFace(ours);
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

// Args: size, antialiasing mode, kanji (1) or kana (0).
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
    ->ArgNames({"size", "mode", "kanji"})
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

// FreeType with a cache of its own: each character rendered once (antialiased, at the size drawn,
// emboldened when bold) and its bitmap blended into the plane from then on.
class FreeTypeCachedText {
 public:
  explicit FreeTypeCachedText(int size, bool bold = false) : bold_(bold) {
    const std::string file = sf::platform::FontFamilyFile("IPAGothic");
    ok_ = FT_Init_FreeType(&library_) == 0 && FT_New_Face(library_, file.c_str(), 0, &face_) == 0 &&
          FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(size)) == 0;
    size_ = size;
  }
  ~FreeTypeCachedText() {
    if (face_ != nullptr) FT_Done_Face(face_);
    if (library_ != nullptr) FT_Done_FreeType(library_);
  }
  bool ok() const { return ok_; }
  void Draw(std::uint32_t* plane, int planeWidth, int planeHeight, char32_t c, int x, int y,
            std::uint32_t colour) {
    auto found = cache_.find(c);
    if (found == cache_.end()) {
      Bitmap made;
      if (FT_Load_Char(face_, c, bold_ ? FT_LOAD_DEFAULT : FT_LOAD_RENDER) == 0 &&
          (!bold_ || (FT_GlyphSlot_Embolden(face_->glyph),
                      FT_Render_Glyph(face_->glyph, FT_RENDER_MODE_NORMAL) == 0))) {
        const FT_Bitmap& b = face_->glyph->bitmap;
        made.width = static_cast<int>(b.width);
        made.height = static_cast<int>(b.rows);
        made.left = face_->glyph->bitmap_left;
        made.top = size_ - face_->glyph->bitmap_top;
        for (int row = 0; row < made.height; ++row) {
          const unsigned char* line = b.buffer + static_cast<std::ptrdiff_t>(row) * b.pitch;
          made.alpha.insert(made.alpha.end(), line, line + made.width);
        }
      }
      found = cache_.emplace(c, std::move(made)).first;
    }
    const Bitmap& g = found->second;
    for (int row = 0; row < g.height; ++row) {
      const int py = y + g.top + row;
      if (py < 0 || py >= planeHeight) continue;
      for (int col = 0; col < g.width; ++col) {
        const int px = x + g.left + col;
        const std::uint32_t a = g.alpha[static_cast<std::size_t>(row) * g.width + col];
        if (px < 0 || px >= planeWidth || a == 0) continue;
        std::uint32_t& d = plane[static_cast<std::size_t>(py) * planeWidth + px];
        std::uint32_t out = 0xFF000000u;
        for (int shift = 0; shift < 24; shift += 8) {
          const std::uint32_t s = (colour >> shift) & 0xFF, t = (d >> shift) & 0xFF;
          out |= ((s * a + t * (255 - a)) / 255) << shift;
        }
        d = out;
      }
    }
  }

 private:
  struct Bitmap {
    int width = 0, height = 0, left = 0, top = 0;
    std::vector<std::uint8_t> alpha;
  };
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
  bool ok_ = false;
  bool bold_ = false;
  int size_ = 0;
  std::unordered_map<char32_t, Bitmap> cache_;
};

constexpr int kPageSize = 24, kPageChars = 200, kPageColumns = 25;
constexpr int kPagePlaneWidth = kPageColumns * kPageSize;
constexpr int kPagePlaneHeight = (kPageChars / kPageColumns) * kPageSize;

// A page's codes and their characters: hiragana with every fifth a kanji, or hiragana only.
void PageCodes(bool withKanji, std::vector<int>* codes, std::vector<char32_t>* characters) {
  const std::vector<int> kanji = KanjiCodes();
  for (int i = 0; i < kPageChars; ++i) {
    codes->push_back(withKanji && i % 5 == 4 ? kanji[i % 90] : 0x82A0 + i % 80);
    characters->push_back(Unicode(codes->back()));
  }
}

// Arg: kanji (1: every fifth character a kanji) or hiragana only (0).
void PageVsFreeTypeCache(benchmark::State& state) {
  StartFonts();
  sf::SetTextFont(0, kPageSize, 0, 2, 1);
  FreeTypeCachedText reference(kPageSize);
  if (!reference.ok()) {
    state.SkipWithError("IPAGothic cannot be opened");
    return;
  }
  std::vector<int> codes;
  std::vector<char32_t> characters;
  PageCodes(state.range(0) != 0, &codes, &characters);
  std::vector<std::uint32_t> ours(kPagePlaneWidth * kPagePlaneHeight), theirs(ours.size());
  state.counters["vs_freetype"] = bench::TimeBesideReference(
      state,
      [&] {
        for (int i = 0; i < kPageChars; ++i) {
          sf::DrawGlyph(ours.data(), nullptr, kPagePlaneWidth, kPagePlaneHeight, codes[i],
                        (i % kPageColumns) * kPageSize, (i / kPageColumns) * kPageSize, kText,
                        nullptr, nullptr, nullptr, 0);
        }
        benchmark::DoNotOptimize(ours.data());
      },
      [&] {
        for (int i = 0; i < kPageChars; ++i) {
          reference.Draw(theirs.data(), kPagePlaneWidth, kPagePlaneHeight, characters[i],
                         (i % kPageColumns) * kPageSize, (i / kPageColumns) * kPageSize, 0xFFFFFFu);
        }
        benchmark::DoNotOptimize(theirs.data());
      });
  Report(state, kPageChars);
}
BENCHMARK(PageVsFreeTypeCache)->ArgName("kanji")->Arg(1)->Arg(0)->UseManualTime();

// Arg: kanji (1: every fifth character a kanji) or hiragana only (0).
void WindowPageVsFreeTypeCache(benchmark::State& state) {
  StartFonts();
  // As the windows select it: bold, shadowed, at four times the height, reduced.
  sf::SetTextFont(1, kPageSize, 1, 2, 1);
  FreeTypeCachedText reference(kPageSize, true), plain(kPageSize);
  if (!reference.ok() || !plain.ok()) {
    state.SkipWithError("IPAGothic cannot be opened");
    return;
  }
  std::vector<int> codes;
  std::vector<char32_t> characters;
  PageCodes(state.range(0) != 0, &codes, &characters);
  sf::MojiBuffer buffer;
  std::vector<std::uint32_t> text(kPagePlaneWidth * kPagePlaneHeight), shadow(text.size()),
      plainText(text.size());
  const int d = 2;  // the shadow's offset at this size
  double oursNs = 0, plainNs = 0;
  state.counters["vs_freetype"] = bench::TimeBesideReference(
      state,
      [&] {
        sf::EmptyMojiBuffer(buffer);
        for (int i = 0; i < kPageChars; ++i) {
          sf::AddCharGlyph(buffer, kPageSize, (i % kPageColumns) * kPageSize,
                           (i / kPageColumns) * kPageSize, -1, 0, codes[i], kText, kShadow);
        }
        benchmark::DoNotOptimize(buffer.block.data);
      },
      [&] {
        std::memset(text.data(), 0, text.size() * sizeof text[0]);
        std::memset(shadow.data(), 0, shadow.size() * sizeof shadow[0]);
        for (int i = 0; i < kPageChars; ++i) {
          const int x = (i % kPageColumns) * kPageSize, y = (i / kPageColumns) * kPageSize;
          reference.Draw(text.data(), kPagePlaneWidth, kPagePlaneHeight, characters[i], x, y,
                         0xFFFFFFu);
          reference.Draw(shadow.data(), kPagePlaneWidth, kPagePlaneHeight, characters[i], x + d,
                         y + d, 0);
        }
        benchmark::DoNotOptimize(text.data());
        benchmark::DoNotOptimize(shadow.data());
      },
      &oursNs,
      [&] {
        for (int i = 0; i < kPageChars; ++i) {
          plain.Draw(plainText.data(), kPagePlaneWidth, kPagePlaneHeight, characters[i],
                     (i % kPageColumns) * kPageSize, (i / kPageColumns) * kPageSize, 0xFFFFFFu);
        }
        benchmark::DoNotOptimize(plainText.data());
      },
      &plainNs);
  state.counters["vs_freetype_text"] = oursNs > 0 ? plainNs / oursNs : 0;
  Report(state, kPageChars);
  sf::MemFree(buffer.block);
}
BENCHMARK(WindowPageVsFreeTypeCache)->ArgName("kanji")->Arg(1)->Arg(0)->UseManualTime();

}  // namespace
