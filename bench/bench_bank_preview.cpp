// The graphics bank window's group view redrawn after four 1280 x 720 banks changed, into an
// 800 x 600 preview (four cells of 396 x 296), beside pixman's nearest-neighbour scaling of the
// same four banks into the same cells, the two timed in turn in one run (vs_pixman = pixman's
// median time over the redraw's).
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "base/system_save_record.h"
#include "bench_debugger.h"
#include "config/gameexe_config.h"
#include "debugger/host/debug_host.h"
#include "debugger/host/debug_window.h"
#include "debugger/pictures/bank_preview.h"
#include "graphics/image_banks.h"
#include "kernels/blend_tables.h"
#include "paired_timing.h"

namespace {

namespace platform = sf::platform;

constexpr int kBankWidth = 1280, kBankHeight = 720;
constexpr int kPreviewWidth = 800, kPreviewHeight = 600;
// The cells of the group view: half of the view (one pixel wider than the preview) less the gap.
constexpr int kCellWidth = (kPreviewWidth + 1 - 8) / 2;
// The one pixel and the gap of 8 are settled before the halving, which drops the remainder: (801 -
// 8) / 2 = 396 and (601 - 8) / 2 = 296.
constexpr int kCellHeight = (kPreviewHeight + 1 - 8) / 2;

// Fills the banks before the window is toggled and resized. Google Benchmark may call a benchmark
// several times to settle its iteration count, so each call needs its CloseBankWindow, or the
// toggle would meet a window still open.
void OpenBankWindow() {
  bench::StartBenchDebugger();
  sf::BuildBlendTables();
  sf::Gameexe.early.screenWidth = kBankWidth;
  sf::Gameexe.early.screenHeight = kBankHeight;
  for (int bank = 0; bank < 4; ++bank) {
    sf::BankEnsureSize(bank, kBankWidth, kBankHeight);
    std::uint32_t* pixels = sf::ImageBank[bank].Pixels();
    for (int i = 0; i < kBankWidth * kBankHeight; ++i) {
      // The unsigned product wraps at 32 bits and its upper 24 bits become the colour below an
      // opaque alpha: i = 1 gives 0x9E3779B1, stored as 0xFF9E3779.
      pixels[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u) >> 8;
    }
  }
  sf::ToggleDebugWindow(sf::kDebugWindowSlotBanks);
  platform::DialogSpec* spec = sf::DebugWindowSpec(sf::kDebugWindowSlotBanks);
  const platform::Rect preview = platform::FindDialogControl(*spec, sf::kBankPreviewId)->rect;
  const sf::WinRect window = sf::DebugWindowRect(sf::kDebugWindowSlotBanks);
  // Left and top stay; right and bottom move by what the preview lacks of 800 x 600, so a preview
  // 500 wide pushes the right edge out by 300.
  sf::MoveDebugWindow(sf::kDebugWindowSlotBanks,
                      {window.left, window.top, window.right + kPreviewWidth - preview.width,
                       window.bottom + kPreviewHeight - preview.height});
  sf::SystemSave.bankViewerUpdateMode = 1;
}

void CloseBankWindow() {
  sf::CloseAllDebugWindows();
  sf::DrawDebugWindows();
  sf::BankFreeAll(1);
}

// The frame's redraw of update mode 1 after the four banks changed.
void RedrawChangedGroup() {
  for (int bank = 0; bank < 4; ++bank) sf::NoteDebugBankChange(bank);
  sf::NoteDebugBankChange(-1);
}

// The source images borrow the banks' pixels, so this must be built after OpenBankWindow and
// destroyed before CloseBankWindow frees the banks.
struct PixmanCells {
  std::vector<std::uint32_t> target =
      std::vector<std::uint32_t>(static_cast<std::size_t>(kPreviewWidth) * kPreviewHeight);
  pixman_image_t* dst = nullptr;
  pixman_image_t* src[4] = {};

  PixmanCells() {
    dst = pixman_image_create_bits(PIXMAN_x8r8g8b8, kPreviewWidth, kPreviewHeight, target.data(),
                                   kPreviewWidth * 4);
    pixman_transform_t scale;
    // pixman maps target positions back to source positions, so shrinking takes factors above 1:
    // 1280 / 396 is about 3.23 across, 720 / 296 about 2.43 down.
    pixman_transform_init_scale(&scale, pixman_double_to_fixed(double{kBankWidth} / kCellWidth),
                                pixman_double_to_fixed(double{kBankHeight} / kCellHeight));
    for (int bank = 0; bank < 4; ++bank) {
      src[bank] = pixman_image_create_bits(PIXMAN_x8r8g8b8, kBankWidth, kBankHeight,
                                           sf::ImageBank[bank].Pixels(), kBankWidth * 4);
      pixman_image_set_transform(src[bank], &scale);
      pixman_image_set_filter(src[bank], PIXMAN_FILTER_NEAREST, nullptr, 0);
    }
  }
  ~PixmanCells() {
    for (pixman_image_t* image : src) pixman_image_unref(image);
    pixman_image_unref(dst);
  }
  void Draw() {
    for (int k = 0; k < 4; ++k) {
      // Bit 0 of k picks the column and k >= 2 the row: k = 3 lands at (404, 304) and ends exactly
      // at 800 x 600.
      const int x = (k & 1) != 0 ? kCellWidth + 8 : 0, y = k >= 2 ? kCellHeight + 8 : 0;
      pixman_image_composite32(PIXMAN_OP_SRC, src[k], nullptr, dst, 0, 0, 0, 0, x, y, kCellWidth,
                               kCellHeight);
    }
  }
};

// 468,864 pixels; the gaps between cells are not counted.
constexpr double kPixels = 4.0 * kCellWidth * kCellHeight;

void BM_BankPreviewGroup(benchmark::State& state) {
  OpenBankWindow();
  {
    // The inner block ends the pixman images' life before the banks are freed.
    PixmanCells pixman;
    const double ratio =
        bench::TimeBesideReference(state, RedrawChangedGroup, [&pixman] { pixman.Draw(); });
    state.counters["pixels_per_s"] =
        benchmark::Counter(kPixels, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["vs_pixman"] = ratio;
  }
  CloseBankWindow();
}
// With manual time the library's own clock, which would also count the pixman calls run in
// between, is not used.
BENCHMARK(BM_BankPreviewGroup)->Name("BankPreviewGroup")->UseManualTime();

void BM_PixmanScaleGroup(benchmark::State& state) {
  OpenBankWindow();
  {
    PixmanCells pixman;
    for (auto _ : state) {
      pixman.Draw();
      benchmark::ClobberMemory();
    }
    state.counters["pixels_per_s"] =
        benchmark::Counter(kPixels, benchmark::Counter::kIsIterationInvariantRate);
  }
  CloseBankWindow();
}
BENCHMARK(BM_PixmanScaleGroup)->Name("PixmanScaleGroup");

}  // namespace
