// The full-screen backlog on a 1280 x 720 screen at character size 20:
//
// FsMsgBkRender: RenderVisibleFsMsgBk of a screen of text (about 1,300 glyphs with shadows),
// beside FreeType rendering the same characters at the same size (vs_freetype, FreeType time over
// ours: within 1.5x, so at least 0.67).
// FsMsgBkDraw: DrawFsMsgBk of that screen per frame, beside pixman compositing the same glyph and
// shadow cells OVER the screen (vs_pixman: at least 0.8).
// FsMsgBkLayout: LayoutFsMsgBk of 1,000 entries of 120 characters (ms_per_layout: under 20).
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <chrono>
#include <string>
#include <vector>

#include "base/memory.h"
#include "base/sjis_string.h"
#include "config/gameexe_config.h"
#include "freetype_reference.h"
#include "graphics/draw_surface.h"
#include "interpreter/saves/save_state_block.h"
#include "kernels/blend_tables.h"
#include "paired_timing.h"
#include "platform/fonts.h"
#include "platform/text_encoding.h"
#include "text/fonts.h"
#include "text/fs_msg_backlog.h"
#include "text/msg_windows.h"
#include "text/screen_overlays.h"
#include "text/text_resources.h"

namespace {

// Sets up a backlog of generated hiragana pages and times three stages of it: rendering the
// glyphs, drawing them and laying out the text. StartBacklog fills the ring through the global
// settings and the shared FsMsgBkView, then lays it out, and the two screen benchmarks render
// before they read any glyph. VisibleGlyphs and VisibleCells walk the rendered records to give
// FreeType and pixman the same work as the code under test. Each benchmark frees the backlog at
// its end, since all this state is global.
constexpr int kWidth = 1280, kHeight = 720;
constexpr int kSize = 20;
constexpr int kChars = 120;

// Hiragana, the common text of a page.
int Code(int i) { return 0x829F + i % 83; }

// Works for characters whose UTF-8 form has three bytes, as hiragana has; shorter or longer forms
// would decode wrongly. For 0x829F the bytes are E3 81 81, giving 0x3000 | 0x40 | 0x01 = U+3041.
char32_t Unicode(int code) {
  const char sjis[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
  const std::string utf8 = sf::platform::SjisToUtf8(std::string_view(sjis, 2));
  const auto* u = reinterpret_cast<const unsigned char*>(utf8.data());
  return (u[0] & 0x0Fu) << 12 | (u[1] & 0x3Fu) << 6 | (u[2] & 0x3Fu);
}

// A ring of `entries` pages of 120 characters laid out at size 20, the view at its start.
void StartBacklog(int entries) {
  // The static's initializer runs once per process, although every benchmark calls StartBacklog
  // and the library may run a benchmark function several times.
  static const bool started = [] {
    sf::MemStartUp();
    sf::InitFonts();
    sf::StrCopy(sf::FontSettings.face, sf::kGothicFace, sf::kFontFaceSize);
    return true;
  }();
  (void)started;
  sf::ClearSaveStateBlock(sf::LiveStateBlock);
  sf::GameexeResetWindows(kWidth, kHeight);
  sf::Gameexe.early.screenWidth = kWidth;
  sf::Gameexe.early.screenHeight = kHeight;
  sf::Gameexe.choices.msgBkBackup[1] = 1;
  for (sf::FsMsgBkConfig& design : sf::Gameexe.choices.fsMsgBkDesign) {
    design.msgAreaWidth = kWidth;
  }
  sf::FreeFsMsgBk();
  sf::InitFsMsgBk();
  sf::ResetFsMsgBkView();
  for (int entry = 0; entry < entries; ++entry) {
    // Each page starts one character after the page before it, so neighbouring pages differ: page
    // 0 begins with 0x829F and page 1 with 0x82A0. The 83 codes repeat within a page of 120.
    for (int i = 0; i < kChars; ++i) sf::FsMsgBkAppendChar(0, kSize, Code(entry + i), 0);
    sf::CommitFsMsgBkPage(0);
  }
  sf::LoadFsMsgBkSet(0);
  sf::LayoutFsMsgBk(kSize, 0);
  // Half a screen, 360 pixels, short of scrollMax. It is read after the layout and not clamped
  // here, so there must be enough entries for scrollMax to reach 360.
  sf::FsMsgBkView.scroll = sf::FsMsgBkView.scrollMax - kHeight / 2;
}

// The glyphs of the entries in view and their codes.
int VisibleGlyphs(std::vector<int>* codes) {
  int glyphs = 0;
  const sf::FsMsgBkViewRecord& v = sf::FsMsgBkView;
  for (int i = 0; i < v.entryCount; ++i) {
    int count = 0;
    // Entries without glyph records are skipped, so the result means something only after
    // RenderVisibleFsMsgBk.
    if (sf::FsMsgBkGlyphs(v.positions[i], &count) == nullptr) continue;
    glyphs += count;
    sf::FsMsgBkEntryView e;
    if (codes == nullptr || sf::GetFsMsgBkEntry(v.positions[i], &e) == 0) continue;
    // The running glyph total caps the list, so FreeType never gets more characters than there are
    // glyphs. If the first entry has 120 characters but 60 glyphs, only its first 60 codes are
    // taken.
    for (int c = 0; c < e.count && static_cast<int>(codes->size()) < glyphs; ++c) {
      codes->push_back(e.chars[c].code);
    }
  }
  return glyphs;
}

void FsMsgBkRender(benchmark::State& state) {
  StartBacklog(60);
  // An untimed render, so that there are glyph records to count and to take the codes from.
  sf::RenderVisibleFsMsgBk();
  std::vector<int> codes;
  const int glyphs = VisibleGlyphs(&codes);
  sf::platform::FontFace* ours = sf::platform::OpenFontFace("IPAGothic", kSize);
  {
    // The inner scope ends the reference's life before the face it was built from is closed.
    const bench::FreeTypeReference reference(ours);
    if (!reference.ok()) {
      state.SkipWithError("IPAGothic cannot be opened");
    } else {
      std::vector<char32_t> characters;
      // Converted ahead of time, to keep the text conversion out of FreeType's measured time.
      for (int code : codes) characters.push_back(Unicode(code));
      const double ratio = bench::TimeBesideReference(
          state,
          [] {
            // Dropping the images first makes every timed pass build them again.
            sf::DiscardFsMsgBkTextImages();
            sf::RenderVisibleFsMsgBk();
          },
          [&] {
            for (char32_t c : characters)
              benchmark::DoNotOptimize(FT_Load_Char(reference.face(), c, FT_LOAD_RENDER));
          });
      state.counters["glyphs"] = glyphs;
      state.counters["vs_freetype"] = ratio;
    }
  }
  if (ours != nullptr) sf::platform::CloseFontFace(ours);
  sf::FreeFsMsgBk();
}
// The reference runs inside the same benchmark, so the ordinary wall clock would count both sides.
BENCHMARK(FsMsgBkRender)->UseManualTime();

// The cells of the glyphs in view: where each is drawn and its two planes.
struct Cell {
  // The planes point into the backlog's own records and are not owned. They must not be used after
  // the text images are discarded or the backlog is freed.
  int x, y, side;
  const std::uint32_t* glyph;
  const std::uint32_t* shadow;
};

// The records have varying lengths: a header, the glyph's pixels right behind it, and a shadow
// plane at shadowOffset bytes from the record's start if it has one.
std::vector<Cell> VisibleCells() {
  std::vector<Cell> cells;
  const sf::FsMsgBkViewRecord& v = sf::FsMsgBkView;
  for (int i = 0; i < v.entryCount; ++i) {
    int count = 0;
    const sf::FsMsgBkGlyph* g = sf::FsMsgBkGlyphs(v.positions[i], &count);
    for (int n = 0; n < count; ++n) {
      const auto* bytes = reinterpret_cast<const std::uint8_t*>(g);
      // Subtracting the scroll turns a layout row into a screen row: y 1000 at scroll 900 lands on
      // row 100. Cells at the edges may lie partly off the screen.
      cells.push_back(
          {v.areaX + g->x, g->y - v.scroll, g->w, reinterpret_cast<const std::uint32_t*>(g + 1),
           g->shadow != 0 ? reinterpret_cast<const std::uint32_t*>(bytes + g->shadowOffset)
                          : nullptr});
      // The step is in bytes from the record's start, so it passes over both planes.
      g = reinterpret_cast<const sf::FsMsgBkGlyph*>(bytes + g->size);
    }
  }
  return cells;
}

void FsMsgBkDraw(benchmark::State& state) {
  sf::BuildBlendTables();
  StartBacklog(60);
  sf::RenderVisibleFsMsgBk();
  sf::FsMsgBkView.shown = 1;
  std::vector<std::uint32_t> screen(kWidth * kHeight, 0xFF304060u);
  // A copy, so that both sides blend over the same background without touching each other's
  // pixels.
  std::vector<std::uint32_t> reference(screen);
  sf::DrawSurface = {screen.data(), kWidth, kHeight};
  // The clip's right and bottom edges are inclusive, hence 1279 and 719.
  sf::DrawClip = {0, 0, kWidth - 1, kHeight - 1};
  const std::vector<Cell> cells = VisibleCells();
  pixman_image_t* dst =
      pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, reference.data(), kWidth * 4);
  std::vector<pixman_image_t*> sources;
  for (const Cell& c : cells) {
    for (const std::uint32_t* plane : {c.shadow, c.glyph}) {
      if (plane == nullptr) continue;
      // pixman uses the given pixels in place. The images are stored shadow first, then glyph, and
      // the timed loop counts through them in that same order, skipping the same null planes.
      sources.push_back(pixman_image_create_bits(PIXMAN_a8r8g8b8, c.side, c.side,
                                                 const_cast<std::uint32_t*>(plane), c.side * 4));
    }
  }
  const double ratio = bench::TimeBesideReference(
      state, [] { sf::DrawFsMsgBk(); },
      [&] {
        size_t s = 0;
        for (const Cell& c : cells) {
          for (const std::uint32_t* plane : {c.shadow, c.glyph}) {
            if (plane == nullptr) continue;
            pixman_image_composite32(PIXMAN_OP_OVER, sources[s++], nullptr, dst, 0, 0, 0, 0, c.x,
                                     c.y, c.side, c.side);
          }
        }
      });
  state.counters["glyphs"] = static_cast<double>(cells.size());
  state.counters["vs_pixman"] = ratio;
  for (pixman_image_t* source : sources) pixman_image_unref(source);
  pixman_image_unref(dst);
  // The surface points into a local vector, so it is cleared before that vector goes away.
  sf::DrawSurface = {};
  sf::FreeFsMsgBk();
}
BENCHMARK(FsMsgBkDraw)->UseManualTime();

void FsMsgBkLayout(benchmark::State& state) {
  // StartBacklog has already laid the full ring out once, so the loop times laying out the same
  // text again.
  StartBacklog(sf::kFsMsgBkRingSize);
  double ms = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    sf::LayoutFsMsgBk(kSize, 0);
    ms +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["ms_per_layout"] = ms / static_cast<double>(state.iterations());
  sf::FreeFsMsgBk();
}
BENCHMARK(FsMsgBkLayout)->Unit(benchmark::kMillisecond);

}  // namespace
