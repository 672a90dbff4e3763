// The system buttons on a 1280 x 720 screen, a 640 x 48 panel with 16 buttons of 32 x 32:
//
// SysBtnFrame: one frame of the buttons as the render runs it (the update of the fades and the
// slide, each button's look and marks, the drawing of the panel and the 16 buttons, the commit),
// in frames per second, beside SysBtnImagesOnly, the same 17 images drawn by G00Draw alone at the
// same places. The buttons' own work should add at most 15 %, and allocate nothing per frame:
// SysBtnFrameBesideImages runs the two in turn in one run and gives frame_vs_images, the frame's
// median time over the images' (at most 1.15).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "base/clocks.h"
#include "base/memory.h"
#include "base/sjis_string.h"
#include "config/gameexe_config.h"
#include "graphics/display_params.h"
#include "graphics/draw_surface.h"
#include "graphics/g00_draw.h"
#include "graphics/g00_fs.h"
#include "graphics/redraw_map.h"
#include "interpreter/saves/save_state_block.h"
#include "kernels/blend_tables.h"
#include "paired_timing.h"
#include "support/game_folder.h"
#include "support/image_writers.h"
#include "sysmenu/sys_btns.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kPanelW = 640, kPanelH = 48;
constexpr int kCell = 32;
constexpr int kPanelX = 320;

sf::test::Bytes Panel() {
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < kPanelH; ++y) {
    for (int x = 0; x < kPanelW; ++x) pixels.push_back(0xFF203040u | (x & 0xFF) << 8);
  }
  return sf::test::G00Type0File(kPanelW, kPanelH, pixels);
}

// 16 buttons x 8 patterns, each a translucent 32 x 32 cell.
sf::test::Bytes Buttons() {
  std::vector<sf::test::ChipChunkSpec> cells;
  for (int i = 0; i < sf::kSysBtnButtonCount * 8; ++i) {
    std::vector<std::uint32_t> pixels;
    for (int p = 0; p < kCell * kCell; ++p) {
      pixels.push_back(static_cast<std::uint32_t>(0x80 + (p & 0x7F)) << 24 | (i * 2) << 16 | 0x60u);
    }
    cells.push_back({0, 0, 1, kCell, kCell, pixels});
  }
  return sf::test::G00CellsFile(cells);
}

struct Screen {
  sf::test::GameFolder folder;
  std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(kWidth * kHeight, 0xFF000000u);

  Screen() {
    static const bool started = [] {
      sf::MemStartUp();
      sf::BuildBlendTables();
      return true;
    }();
    (void)started;
    folder.AddFile("g00/panel.g00", Panel());
    folder.AddFile("g00/btn.g00", Buttons());
    folder.UseAsDataFolder();
    sf::ClearSaveStateBlock(sf::LiveStateBlock);
    for (auto& use : sf::LiveStateBlock.windowButtonUse) use = 1;
    sf::Gameexe.early.screenWidth = kWidth;
    sf::Gameexe.early.screenHeight = kHeight;
    sf::GameexeResetWindows(kWidth, kHeight);
    sf::SysBtnSetConfig& set = sf::Gameexe.windows.sysBtn[0];
    sf::StrCopy(set.name, "panel", sf::kImageNameSize);
    sf::StrCopy(set.btn, "btn", sf::kImageNameSize);
    set.pos[0] = 1;
    set.pos[1] = kPanelX;
    for (int id = 0; id < sf::kSysBtnButtonCount; ++id) {
      set.buttons.boxes[id] = {1, {8 + id * 39, 8, kCell, kCell}};
    }
    sf::G00FsInit();
    sf::RedrawMapCreate(kWidth, kHeight);
    sf::DrawSurface = {pixels.data(), kWidth, kHeight};
    sf::DrawClip = {0, 0, kWidth - 1, kHeight - 1};
  }
  ~Screen() {
    sf::G00FsFreeAll();
    sf::RedrawMapFree();
  }
};

// One frame of the buttons as the render runs it.
void DrawButtonsFrame() {
  sf::AnimClock += 16;
  sf::SysBtnUpdate();
  sf::SysBtnUpdateButtons();
  sf::SysBtnDraw();
  sf::SysBtnCommit();
}

void StartButtons() {
  sf::SysBtnInit();
  sf::WindowExBtnStartOpenClose(1, 0, 0);
}

// The panel and the 16 buttons' images drawn by G00Draw alone where the buttons show them.
class ImagesAlone {
 public:
  ImagesAlone() {
    sf::DisplayParamsReset(&panelAt_, 1, nullptr);
    panelAt_.x = kPanelX;
    panelAt_.y = kHeight - kPanelH;
    for (int id = 0; id < sf::kSysBtnButtonCount; ++id) {
      sf::DisplayParamsReset(&buttonAt_[id], 1, nullptr);
      buttonAt_[id].x = kPanelX + 8 + id * 39;
      buttonAt_[id].y = kHeight - kPanelH + 8;
      buttonAt_[id].pattern = id * 8;
    }
  }
  ~ImagesAlone() {
    sf::G00FsRelease(panel_);
    sf::G00FsRelease(buttons_);
  }
  ImagesAlone(const ImagesAlone&) = delete;
  ImagesAlone& operator=(const ImagesAlone&) = delete;

  void Draw() const {
    sf::G00Draw(panelImage_, &panelAt_, 0, -1, 0, 0);
    for (const sf::DisplayParams& at : buttonAt_) sf::G00Draw(buttonImage_, &at, 0, -1, 0, 0);
  }

 private:
  int panel_ = sf::G00FsLoad("panel", -1, 0, 1, 0, 0, 0);
  int buttons_ = sf::G00FsLoad("btn", -1, 0, 1, 1, 0, 0);
  const sf::G00Image* panelImage_ = &sf::G00FsTable[panel_].image;
  const sf::G00Image* buttonImage_ = &sf::G00FsTable[buttons_].image;
  sf::DisplayParams panelAt_;
  sf::DisplayParams buttonAt_[sf::kSysBtnButtonCount];
};

void SysBtnFrame(benchmark::State& state) {
  Screen screen;
  StartButtons();
  for (auto _ : state) {
    DrawButtonsFrame();
    benchmark::ClobberMemory();
  }
  state.counters["frames_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  sf::SysBtnFreeSet();
}
BENCHMARK(SysBtnFrame)->Unit(benchmark::kMicrosecond);

void SysBtnImagesOnly(benchmark::State& state) {
  Screen screen;
  const ImagesAlone images;
  for (auto _ : state) {
    images.Draw();
    benchmark::ClobberMemory();
  }
  state.counters["frames_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(SysBtnImagesOnly)->Unit(benchmark::kMicrosecond);

void SysBtnFrameBesideImages(benchmark::State& state) {
  Screen screen;
  StartButtons();
  {
    const ImagesAlone images;
    const double ratio =
        bench::TimeBesideReference(state, DrawButtonsFrame, [&] { images.Draw(); });
    state.counters["frame_vs_images"] = ratio > 0 ? 1 / ratio : 0;
  }
  sf::SysBtnFreeSet();
}
BENCHMARK(SysBtnFrameBesideImages)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
