// The message windows' text with real fonts (IPA Gothic at size 24):
//
// PrintPage200: a 200-character page (kana, kanji and a speaker name) printed through the main
// loop into window 0 with the no-wait switch on, in chars_per_s, beside DrawGlyph200, the same
// 200 glyphs drawn into a pair of planes as the windows draw them (over what the planes held),
// which is the floor the printer's layout, store and glyph buffer add to (target: under 30 %).
// PrintPage200 times its pages beside the floor's in turn and reports the overhead over it
// (overhead_pct), so the figure does not hang on two runs meeting the same load.
//
// RedrawAllMsgWinText: all 64 windows replayed from stores of 200 records each, the skip mode
// toggled every run so that each replay draws with or without shadows (ms_per_redraw), beside
// DrawGlyph12800, the same number of cached glyph draws.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "base/memory.h"
#include "base/sjis_string.h"
#include "bytecode_pieces.h"
#include "config/gameexe_config.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/waits/waits.h"
#include "paired_timing.h"
#include "text/fonts.h"
#include "text/msg_cmd_state.h"
#include "text/msg_win_hooks.h"
#include "text/msg_windows.h"
#include "text/text_resources.h"
#include "text_commands/msg_speed.h"

namespace {

constexpr int kPageChars = 200;
constexpr int kRecords = 200;
constexpr int kSize = 24;
constexpr std::uint8_t kText[3] = {255, 255, 255};
constexpr std::uint8_t kShadow[3] = {0, 0, 0};

void StartEngine() {
  static const bool started = [] {
    sf::MemStartUp();
    sf::InitFonts();
    sf::StrCopy(sf::FontSettings.face, sf::kGothicFace, sf::kFontFaceSize);
    return true;
  }();
  (void)started;
  sf::ClearSaveStateBlock(sf::LiveStateBlock);
  sf::GameexeResetWindows(640, 480);
  sf::Gameexe.early.screenWidth = 640;
  sf::Gameexe.early.screenHeight = 480;
}

// Hiragana, with every fifth character a kanji.
int PageCode(int i) { return i % 5 == 4 ? 0x889F + i % 90 : 0x82A0 + i % 80; }

std::string PageText() {
  std::string text = "\x81\x79\x96\xbc\x91\x4f\x81\x7a";  // 【名前】
  for (int i = 0; i < kPageChars; ++i) {
    const int code = PageCode(i);
    text += static_cast<char>(code >> 8);
    text += static_cast<char>(code & 0xFF);
  }
  return text;
}

void ReportRate(benchmark::State& state, const char* name, int perRun) {
  state.counters[name] = benchmark::Counter(static_cast<double>(state.iterations()) * perRun,
                                            benchmark::Counter::kIsRate);
}

// As the windows make it: at four times the height, reduced.
void SetWindowFont() { sf::SetTextFont(-1, kSize, 1, -1, 1); }

void DrawPageGlyphs(std::vector<std::uint32_t>& plane, std::vector<std::uint32_t>& shadow,
                    int count) {
  for (int i = 0; i < count; ++i) {
    sf::DrawGlyphOverPlanes(plane.data(), shadow.data(), kSize + 2, kSize + 2,
                            PageCode(i % kPageChars), 0, 0, kText, kShadow, kText, kShadow, 1);
  }
  benchmark::DoNotOptimize(plane.data());
}

void DrawGlyphs(benchmark::State& state, int count, const char* counter) {
  StartEngine();
  SetWindowFont();
  std::vector<std::uint32_t> plane((kSize + 2) * (kSize + 2));
  std::vector<std::uint32_t> shadow(plane.size());
  for (auto _ : state) DrawPageGlyphs(plane, shadow, count);
  ReportRate(state, counter, count);
}

void PrintPage200(benchmark::State& state) {
  StartEngine();
  sf::MsgWinSettings& settings = sf::Gameexe.windows.msgWin[0];
  settings.mojiCnt[0] = 25;
  settings.mojiCnt[1] = 12;
  sf::InitMsgWin(0);
  sf::MsgNoWaitHold = 1;
  sf::UpdateSkipFlags();
  bench::InstallBenchScene(PageText());
  sf::LiveStateBlock.interpContext.msgWindow = 0;
  std::vector<std::uint32_t> plane((kSize + 2) * (kSize + 2));
  std::vector<std::uint32_t> shadow(plane.size());
  double pageNs = 0;
  const double floorOverPage = bench::TimeBesideReference(
      state,
      [] {
        sf::ClearMsgWinPage(0, 1, 0);
        // The window stands open, as on every page after the first: its opening would end the
        // pass.
        sf::MsgWinWorks[0].used = sf::MsgWinWorks[0].requested = sf::MsgWinWorks[0].shown = 1;
        sf::MsgPageCharCount = 0;
        bench::RunBenchScene();
      },
      [&] {
        // The printer leaves its own font chosen; the floor draws in the windows' one.
        SetWindowFont();
        DrawPageGlyphs(plane, shadow, kPageChars);
      },
      &pageNs);
  if (sf::MsgPageCharCount < kPageChars) {
    static char why[96];
    std::snprintf(why, sizeof why, "the page did not go out whole: %d chars, state %d, shown %d",
                  sf::MsgPageCharCount, sf::CurrentProcState(), sf::MsgWinWorks[0].shown);
    state.SkipWithError(why);
  }
  ReportRate(state, "chars_per_s", kPageChars);
  if (floorOverPage > 0) state.counters["overhead_pct"] = (1 / floorOverPage - 1) * 100;
  state.counters["page_us"] = pageNs * 1e-3;
  bench::FreeBenchScene();
  sf::FreeAllMsgWins();
  sf::MsgNoWaitHold = 0;
}
BENCHMARK(PrintPage200)->UseManualTime();

void DrawGlyph200(benchmark::State& state) { DrawGlyphs(state, kPageChars, "chars_per_s"); }
BENCHMARK(DrawGlyph200);

int Skipping = 0;

void RedrawAllMsgWinTextBench(benchmark::State& state) {
  StartEngine();
  for (int window = 0; window < sf::kMsgWinCount; ++window) {
    sf::InitMsgWin(window);
    sf::MsgWinWorks[window].requested = 1;
    for (int i = 0; i < kRecords; ++i) {
      sf::AppendMsgStoreOfWin(window, 0, (i % 25) * kSize, (i / 25) * kSize, kSize, PageCode(i), 0,
                              0, 255, -1, 0);
    }
  }
  sf::MsgWinEngine.textSkip = [] { return Skipping; };
  for (auto _ : state) {
    Skipping ^= 1;
    sf::RedrawAllMsgWinText(1, 0, 0, 0);
  }
  state.counters["ms_per_redraw"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 1e-3,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  sf::ResetMsgWinHooks();
  sf::FreeAllMsgWins();
}
BENCHMARK(RedrawAllMsgWinTextBench)->Name("RedrawAllMsgWinText")->Unit(benchmark::kMillisecond);

void DrawGlyph12800(benchmark::State& state) {
  DrawGlyphs(state, sf::kMsgWinCount * kRecords, "glyphs_per_s");
}
BENCHMARK(DrawGlyph12800)->Unit(benchmark::kMillisecond);

}  // namespace
