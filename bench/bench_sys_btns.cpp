// The system buttons on a 1280 x 720 screen, a 640 x 48 panel with 16 buttons of 32 x 32:
//
// SysBtnFrame: one frame of the buttons as the render runs it (the update of the fades and the
// slide, each button's look and marks, the drawing of the panel and the 16 buttons, the commit),
// in frames per second, beside SysBtnImagesOnly, the same 17 images drawn by G00Draw alone at the
// same places. The buttons' own work should add at most 15 %, and allocate nothing per frame.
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

void SysBtnFrame(benchmark::State& state) {
  Screen screen;
  sf::SysBtnInit();
  sf::WindowExBtnStartOpenClose(1, 0, 0);
  for (auto _ : state) {
    sf::AnimClock += 16;
    sf::SysBtnUpdate();
    sf::SysBtnUpdateButtons();
    sf::SysBtnDraw();
    sf::SysBtnCommit();
    benchmark::ClobberMemory();
  }
  state.counters["frames_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  sf::SysBtnFreeSet();
}
BENCHMARK(SysBtnFrame)->Unit(benchmark::kMicrosecond);

void SysBtnImagesOnly(benchmark::State& state) {
  Screen screen;
  const int panel = sf::G00FsLoad("panel", -1, 0, 1, 0, 0, 0);
  const int buttons = sf::G00FsLoad("btn", -1, 0, 1, 1, 0, 0);
  sf::DisplayParams panelAt;
  sf::DisplayParamsReset(&panelAt, 1, nullptr);
  panelAt.x = kPanelX;
  panelAt.y = kHeight - kPanelH;
  sf::DisplayParams buttonAt[sf::kSysBtnButtonCount];
  for (int id = 0; id < sf::kSysBtnButtonCount; ++id) {
    sf::DisplayParamsReset(&buttonAt[id], 1, nullptr);
    buttonAt[id].x = kPanelX + 8 + id * 39;
    buttonAt[id].y = kHeight - kPanelH + 8;
    buttonAt[id].pattern = id * 8;
  }
  const sf::G00Image* panelImage = &sf::G00FsTable[panel].image;
  const sf::G00Image* buttonImage = &sf::G00FsTable[buttons].image;
  for (auto _ : state) {
    sf::G00Draw(panelImage, &panelAt, 0, -1, 0, 0);
    for (const sf::DisplayParams& at : buttonAt) sf::G00Draw(buttonImage, &at, 0, -1, 0, 0);
    benchmark::ClobberMemory();
  }
  state.counters["frames_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  sf::G00FsRelease(panel);
  sf::G00FsRelease(buttons);
}
BENCHMARK(SysBtnImagesOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
