// The message windows' drawing on an 800 x 600 screen:
//
// DrawAllMsgWins4: a full redraw of 4 framed windows (a 12-part frame, a toned background) with
// 200 characters each: the per-frame update, the drawing and the commit (ms_per_frame; target
// under 2 ms on one core), beside FullBlitWindows4, a FullBlit of the same four window
// rectangles, the floor of putting those pixels on the screen at all.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "base/memory.h"
#include "base/sjis_string.h"
#include "config/gameexe_config.h"
#include "graphics/draw_surface.h"
#include "graphics/full_blit.h"
#include "graphics/g00_fs.h"
#include "interpreter/saves/save_state_block.h"
#include "kernels/blend_tables.h"
#include "support/game_folder.h"
#include "support/image_writers.h"
#include "text/fonts.h"
#include "text/msg_win_draw.h"
#include "text/msg_windows.h"
#include "text/text_resources.h"
#include "text/waku_images.h"

namespace {

using Clock = std::chrono::steady_clock;

// Measures the mean time of a frame that updates, draws and commits four text windows, and of four
// plain blits over the same areas. SetUpWindows writes the settings, opens the windows and fills
// them with text through global state; both benchmarks start from it, so their rectangles agree.
// The blit benchmark needs only those rectangles: it copies them, tears the windows down and then
// times blits from flat images. Each benchmark keeps its own clock and reports total time over
// iterations.
constexpr int kWidth = 800, kHeight = 600;
constexpr int kWindows = 4;
constexpr int kChars = 200;

sf::test::Bytes FrameImage() {
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < 64; ++y) {
    // Neither product leaves its byte: red reaches 111 * 2 = 222 and green 63 * 3 = 189, so no
    // carry spoils the channel above.
    for (int x = 0; x < 112; ++x) pixels.push_back(0xFF000000u | (x * 2) << 16 | (y * 3) << 8);
  }
  return sf::test::G00Type0File(112, 64, pixels);
}

// Four framed windows, one to each quarter of the screen, each holding a full page.
void SetUpWindows(sf::test::GameFolder& folder) {
  // The library may call a benchmark function several times to settle its iteration count. The
  // static initialiser runs these start-up steps once per process, while everything below it is
  // set up afresh on each call.
  static const bool started = [] {
    sf::MemStartUp();
    sf::BuildBlendTables();
    sf::InitFonts();
    sf::StrCopy(sf::FontSettings.face, sf::kGothicFace, sf::kFontFaceSize);
    return true;
  }();
  (void)started;
  folder.AddFile("G00/frame0.g00", FrameImage());
  folder.UseAsDataFolder();
  sf::ClearSaveStateBlock(sf::LiveStateBlock);
  sf::Gameexe.early.screenWidth = kWidth;
  sf::Gameexe.early.screenHeight = kHeight;
  sf::GameexeResetWindows(kWidth, kHeight);
  sf::G00FsInit();
  sf::InitWakuImages();
  sf::Gameexe.windows.wakuType[1] = 0;
  // Set 1, entry 0 names the file added above without folder or extension; the windows pick the
  // same set through wakuSetNo.
  sf::StrCopy(sf::Gameexe.windows.waku[1][0].name, "frame0", sf::kImageNameSize);
  sf::LoadWakuImage(1, 0);
  for (int window = 0; window < kWindows; ++window) {
    sf::MsgWinSettings& s = sf::Gameexe.windows.msgWin[window];
    s.configured = 1;
    s.wakuSetNo = 1;
    s.mojiSize = 18;
    s.mojiCnt[0] = 20;
    s.mojiCnt[1] = 10;
    s.anchor[0] = s.anchor[1] = 0;
    // The remainder chooses the column and the quotient the row: window 3 goes to 16 + 400 = 416
    // across and 24 + 290 = 314 down.
    s.pos[0] = 16 + (window % 2) * 400;
    s.pos[1] = 24 + (window / 2) * 290;
    s.openAnmMod = s.closeAnmMod = 0;
  }
  for (int window = 0; window < sf::kMsgWinCount; ++window) sf::InitMsgWin(window);
  for (int window = 0; window < kWindows; ++window) sf::ShowMsgWin(window);
  sf::StepMsgWinOpenClose();
  sf::StepMsgWinAnimState();
  sf::UpdateAllMsgWinGeometry();
  for (int window = 0; window < kWindows; ++window) {
    for (int i = 0; i < kChars; ++i) {
      // Breaks fall before characters 20, 40 and so on to 180: nine breaks make ten lines of 20,
      // which is just the mojiCnt page. The codes run from 0x82A0 to 0x82EF and then repeat.
      if (i > 0 && i % 20 == 0) sf::BreakMsgWinLine(window, 0, 0);
      sf::PutMsgWinChar(window, 0x82A0 + i % 80, 0, 0, -1, 0, 1, 0);
    }
  }
  sf::UpdateAllMsgWinGeometry();
  sf::BuildMsgWinOrder();
}

void TearDownWindows() {
  sf::FreeAllMsgWins();
  sf::FreeAllWakuImages();
  sf::G00FsFreeAll();
  // The surface points into the caller's frame vector, so it is cleared before that vector is
  // destroyed.
  sf::DrawSurface = {};
}

void BM_DrawAllMsgWins4(benchmark::State& state) {
  sf::test::GameFolder folder;
  SetUpWindows(folder);
  std::vector<std::uint32_t> frame(static_cast<size_t>(kWidth) * kHeight, 0xFF204060u);
  sf::DrawSurface = {frame.data(), kWidth, kHeight};
  // The clip's corners are inclusive, hence 799 and 599.
  sf::DrawClip = {0, 0, kWidth - 1, kHeight - 1};
  const Clock::time_point start = Clock::now();
  for (auto _ : state) {
    // A change is reported for all four windows in every pass, so that each measured frame is a
    // full redraw and not a repeat of a settled picture.
    for (int window = 0; window < kWindows; ++window) sf::MsgWinCountChange(window);
    sf::UpdateAllMsgWins();
    sf::DrawAllMsgWins();
    sf::CommitAllMsgWins();
    benchmark::ClobberMemory();
  }
  const double ms =
      std::chrono::duration<double, std::milli>(Clock::now() - start).count() / state.iterations();
  state.counters["ms_per_frame"] = ms;
  TearDownWindows();
}
BENCHMARK(BM_DrawAllMsgWins4)->Name("DrawAllMsgWins4")->Unit(benchmark::kMillisecond);

// The same four rectangles put on the screen by one FullBlit each.
void BM_FullBlitWindows4(benchmark::State& state) {
  sf::test::GameFolder folder;
  SetUpWindows(folder);
  std::vector<sf::MsgWinRectXYWH> rects;
  for (int window = 0; window < kWindows; ++window) {
    // The rectangles are copied by value here, because the windows are freed before the timing
    // starts.
    rects.push_back(sf::MsgWinWorks[window].layout.frame.outer);
  }
  TearDownWindows();
  std::vector<std::uint32_t> frame(static_cast<size_t>(kWidth) * kHeight, 0xFF204060u);
  std::vector<std::vector<std::uint32_t>> sources;
  for (const sf::MsgWinRectXYWH& r : rects) {
    // Each source has exactly its rectangle's size and an alpha of 0xC0, 192 of 255, so the blit
    // has to blend and cannot simply copy.
    sources.emplace_back(static_cast<size_t>(r.w) * r.h, 0xC0808080u);
  }
  const Clock::time_point start = Clock::now();
  for (auto _ : state) {
    for (size_t i = 0; i < rects.size(); ++i) {
      sf::FullBlitRecord record{};
      record.dstPixels = frame.data();
      record.dstWidth = kWidth;
      record.dstHeight = kHeight;
      record.srcPixels = sources[i].data();
      record.srcWidth = rects[i].w;
      record.srcHeight = rects[i].h;
      record.useSrcAlpha = 1;
      record.destY = rects[i].y;
      record.clipX1 = record.clipY1 = record.clipX2 = record.clipY2 = -1;
      record.alpha = 255;
      sf::FullBlit(rects[i].x, record);
    }
    benchmark::ClobberMemory();
  }
  const double ms =
      std::chrono::duration<double, std::milli>(Clock::now() - start).count() / state.iterations();
  state.counters["ms_per_frame"] = ms;
}
BENCHMARK(BM_FullBlitWindows4)->Name("FullBlitWindows4")->Unit(benchmark::kMillisecond);

}  // namespace
