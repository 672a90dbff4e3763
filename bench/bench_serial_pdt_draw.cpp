// One frame of a serial PDT animation at 1280 x 720, by kind: 0 an expanded opaque full-screen
// frame drawn plainly into bank 0; 1 a compressed full-screen g00 frame decoded and handed to
// bank 0 as its block; 2 a 640 x 480 image tiled over the screen as a scroll draws it. Beside it
// in the same run: a full blit of the screen's size at constant alpha (vs_full_blit, kinds 0
// and 2) and the decode of the same g00 alone (vs_decode, kind 1); each ratio is the reference's
// time over the frame's. allocations counts the tracked blocks the timed loop left behind.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <span>
#include <vector>

#include "base/clocks.h"
#include "base/memory.h"
#include "config/gameexe_config.h"
#include "graphics/full_blit.h"
#include "graphics/g00_image.h"
#include "graphics/image_banks.h"
#include "kernels/blend_tables.h"
#include "paired_timing.h"
#include "scene_effects/frame_anims/frame_anim_draw.h"
#include "scene_effects/frame_anims/frame_anims.h"
#include "support/game_folder.h"
#include "support/image_writers.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

std::vector<std::uint32_t> Noise(int w, int h, std::uint32_t seed) {
  std::vector<std::uint32_t> pixels(static_cast<size_t>(w) * h);
  for (size_t i = 0; i < pixels.size(); ++i) {
    pixels[i] = 0xFF000000u | static_cast<std::uint32_t>((i + seed) * 2654435761u >> 8);
  }
  return pixels;
}

void FullBlitOnce(const std::uint32_t* src, std::uint32_t* dst) {
  sf::FullBlitRecord r{};
  r.dstPixels = dst;
  r.dstWidth = kWidth;
  r.dstHeight = kHeight;
  r.srcPixels = src;
  r.srcWidth = kWidth;
  r.srcHeight = kHeight;
  r.clipX1 = r.clipY1 = r.clipX2 = r.clipY2 = -1;
  r.alpha = 128;
  sf::FullBlit(0, r);
}

void BM_SerialPdtDraw(benchmark::State& state) {
  static const bool ready = (sf::MemStartUp(), sf::BuildBlendTables(), true);
  (void)ready;
  const int kind = static_cast<int>(state.range(0));
  const std::vector<std::uint32_t> screen = Noise(kWidth, kHeight, 1);
  const sf::test::Bytes g00 = sf::test::G00Type0File(kWidth, kHeight, screen);
  sf::test::GameFolder folder;
  folder.AddFile("G00/screen.g00", g00);
  folder.AddFile("G00/tile.g00", sf::test::G00Type0File(640, 480, Noise(640, 480, 2)));
  folder.UseAsDataFolder();
  sf::Gameexe.early.screenWidth = kWidth;
  sf::Gameexe.early.screenHeight = kHeight;
  sf::BankInit(1);
  sf::BankEnsureSize(0, kWidth, kHeight);
  sf::SerialPdtInitFrames();
  sf::SerialPdtInitChannels();
  std::vector<std::uint32_t> blitTarget(screen.size());
  const auto fullBlit = [&] { FullBlitOnce(screen.data(), blitTarget.data()); };

  const int32_t whole[4] = {-1, -1, -1, -1};
  const int32_t dest[4] = {0, 0, kWidth - 1, kHeight - 1};
  const int keep = kind == 1 ? sf::kSerialPdtKeepCompressed : sf::kSerialPdtKeepExpanded;
  sf::SerialPdtLoadFrame(0, 0, 0, keep, 16, kind == 2 ? "tile" : "screen");
  sf::SerialPdtStartSide(0, 0, sf::kSerialPdtPlainLoop, 0, 0, 1, dest, dest, 1, 0);
  const std::uint8_t* pixels = nullptr;
  int w = 0, h = 0, k = 0;
  sf::SerialPdtGetSlotImage(sf::SerialPdtSideOf(0, 0).frames[0].slot, &pixels, &w, &h, &k);
  int phase = 0;
  const auto frame = [&] {
    if (kind == 0) {
      sf::SerialPdtDrawPlain(0, 0, 0, whole, pixels, w, h, k, 0);
    } else if (kind == 1) {
      sf::SerialPdtWork[0][0].redraw = 1;
      sf::SerialPdtDrawSide(0, 0, 0, 0);
    } else {
      phase = (phase + 7) % w;
      sf::SerialPdtDrawTiled(dest, 0, phase, phase % h, pixels, w, h, k, 0);
    }
  };
  const auto decode = [&] {
    sf::MemBlock block;
    int dw = 0, dh = 0, type = 0;
    sf::G00DecodeToBuffer(std::span<const std::uint8_t>(g00), block, 0, 0, &dw, &dh, &type, "BENCH",
                          false, nullptr);
    sf::MemFree(block);
  };

  frame();
  const int blocks = sf::MemReadStats().liveCount;
  double frameNs = 0;
  const double ratio = kind == 1 ? bench::TimeBesideReference(state, frame, decode, &frameNs)
                                 : bench::TimeBesideReference(state, frame, fullBlit, &frameNs);
  state.counters["pixels_per_s"] = benchmark::Counter(
      static_cast<double>(kWidth) * kHeight * state.iterations(), benchmark::Counter::kIsRate);
  state.counters[kind == 1 ? "vs_decode" : "vs_full_blit"] = ratio;
  state.counters["allocations"] = sf::MemReadStats().liveCount - blocks;

  sf::SerialPdtClearSide(0, 0);
  sf::SerialPdtFreeFrames();
  sf::BankFreeAll(1);
}
BENCHMARK(BM_SerialPdtDraw)
    ->Name("SerialPdtDraw")
    ->ArgName("kind")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
