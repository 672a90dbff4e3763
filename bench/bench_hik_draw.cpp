// One frame of a hik background at the screen's size: the slot's update (animation step and
// layout) and its draw, for one full-screen still layer and for three layers (the still one, a
// tiled strip scrolling across the screen and a stretched picture). Beside it in the same run:
// the same picture as a g00 background (vs_g00_draw, timed in turn with the frame), pixman
// compositing the same layers onto the same places (vs_pixman, timed in turn too) and a
// full-screen blit at constant alpha (vs_full_blit); each ratio is pixels/s of the frame over
// pixels/s of the reference. allocations counts the tracked blocks the timed loop left behind.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "base/clocks.h"
#include "base/memory.h"
#include "config/gameexe_config.h"
#include "graphics/draw_surface.h"
#include "graphics/full_blit.h"
#include "graphics/g00_fs.h"
#include "graphics/image_banks.h"
#include "kernels/blend_tables.h"
#include "paired_timing.h"
#include "scene_effects/backgrounds/backgrounds.h"
#include "scene_effects/hik/hik.h"
#include "support/game_folder.h"
#include "support/hik_writer.h"
#include "support/image_writers.h"

namespace {

using Clock = std::chrono::steady_clock;

std::vector<std::uint32_t> Noise(int w, int h, std::uint32_t seed) {
  std::vector<std::uint32_t> pixels(static_cast<size_t>(w) * h);
  for (size_t i = 0; i < pixels.size(); ++i) {
    pixels[i] = 0xFF000000u | static_cast<std::uint32_t>((i + seed) * 2654435761u >> 8);
  }
  return pixels;
}

// The median time of a full-screen blit at alpha 128 from src onto dst.
double FullBlitNanoseconds(const std::uint32_t* src, std::uint32_t* dst, int width, int height) {
  sf::FullBlitRecord r{};
  r.dstPixels = dst;
  r.dstWidth = width;
  r.dstHeight = height;
  r.srcPixels = src;
  r.srcWidth = width;
  r.srcHeight = height;
  r.clipX1 = r.clipY1 = r.clipX2 = r.clipY2 = -1;
  r.alpha = 128;
  std::vector<double> ns;
  for (int i = 0; i < 41; ++i) {
    const Clock::time_point start = Clock::now();
    sf::FullBlit(0, r);
    benchmark::ClobberMemory();
    ns.push_back(std::chrono::duration<double, std::nano>(Clock::now() - start).count());
  }
  return bench::MedianNanoseconds(ns);
}

// The frame's layers composited by pixman: the still picture copied, the stretched one scaled
// by nearest pixels through a solid mask of its alpha, the strip repeated from the scroll offset
// the hik's layout gave this frame.
class PixmanLayers {
 public:
  PixmanLayers(std::vector<std::uint32_t>& frame, int width, int height,
               std::vector<std::uint32_t>& back, std::vector<std::uint32_t>& strip,
               std::vector<std::uint32_t>& sign)
      : width_(width), height_(height) {
    frame_ = Image(frame, width, height);
    back_ = Image(back, width, height);
    strip_ = Image(strip, 256, 64);
    sign_ = Image(sign, 160, 90);
    pixman_image_set_repeat(strip_, PIXMAN_REPEAT_NORMAL);
    pixman_transform_t scale;
    pixman_transform_init_scale(&scale, pixman_double_to_fixed(160.0 / (width / 2)),
                                pixman_double_to_fixed(90.0 / (height / 2)));
    pixman_image_set_transform(sign_, &scale);
    pixman_image_set_filter(sign_, PIXMAN_FILTER_NEAREST, nullptr, 0);
    const pixman_color_t alpha = {0, 0, 0, 192 * 257};
    solid_ = pixman_image_create_solid_fill(&alpha);
  }
  ~PixmanLayers() {
    for (pixman_image_t* image : {frame_, back_, strip_, sign_, solid_}) pixman_image_unref(image);
  }
  PixmanLayers(const PixmanLayers&) = delete;
  PixmanLayers& operator=(const PixmanLayers&) = delete;

  void Composite(bool threeLayers, int stripScrollX) {
    pixman_image_composite32(PIXMAN_OP_SRC, back_, nullptr, frame_, 0, 0, 0, 0, 0, 0, width_,
                             height_);
    if (!threeLayers) return;
    pixman_image_composite32(PIXMAN_OP_OVER, sign_, solid_, frame_, 0, 0, 0, 0, width_ / 4,
                             height_ / 4, width_ / 2, height_ / 2);
    pixman_image_composite32(PIXMAN_OP_SRC, strip_, nullptr, frame_, -stripScrollX, 0, 0, 0, 0,
                             height_ / 2, width_, 64);
  }

 private:
  static pixman_image_t* Image(std::vector<std::uint32_t>& pixels, int width, int height) {
    return pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, pixels.data(), width * 4);
  }
  int width_, height_;
  pixman_image_t* frame_;
  pixman_image_t* back_;
  pixman_image_t* strip_;
  pixman_image_t* sign_;
  pixman_image_t* solid_;
};

void BM_HikDraw(benchmark::State& state) {
  static const bool ready = (sf::MemStartUp(), sf::BuildBlendTables(), true);
  (void)ready;
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  const int layers = static_cast<int>(state.range(2));
  std::vector<std::uint32_t> back = Noise(width, height, 1);
  std::vector<std::uint32_t> strip = Noise(256, 64, 2);
  std::vector<std::uint32_t> sign = Noise(160, 90, 3);
  sf::test::GameFolder folder;
  folder.AddFile("G00/back.g00", sf::test::G00Type0File(width, height, back));
  folder.AddFile("G00/strip.g00", sf::test::G00Type0File(256, 64, strip));
  folder.AddFile("G00/sign.g00", sf::test::G00Type0File(160, 90, sign));
  std::vector<sf::test::HikLayerSpec> specs = {
      {"", {}, {{{}, {sf::test::HikCellSpec{"back", -1, 100, {}}}}}}};
  if (layers == 3) {
    specs.insert(
        specs.begin(),
        {{"",
          {{20101, 0, height / 2}, {21000, 1}, {21001, 1, 0, 2, 0}, {21002, 1, 2000, 0, 0, 0}},
          {{{}, {sf::test::HikCellSpec{"strip", -1, 100, {}}}}}},
         {"",
          {{20101, width / 4, height / 4}, {21100, 1}, {21101, 0, width / 2, 0, height / 2}},
          {{{}, {sf::test::HikCellSpec{"sign", -1, 100, {{40102, 192}}}}}}}});
  }
  folder.AddFile("HIK/anim.hik", sf::test::HikFile({}, specs));
  folder.UseAsDataFolder();
  sf::Gameexe.early.screenWidth = width;
  sf::Gameexe.early.screenHeight = height;
  sf::BankInit(1);
  sf::G00FsInit();
  sf::HaikeiInitSlots();
  sf::HaikeiSetSlot("anim", nullptr, 0, -1, 0, 0, 0, 0, 0);
  sf::HaikeiSetSlot("back", nullptr, 1, -1, 0, 0, 0, 0, 0);
  std::vector<std::uint32_t> frame(static_cast<size_t>(width) * height);
  sf::DrawSurface = {frame.data(), width, height};
  sf::DrawClip = {0, 0, width - 1, height - 1};
  sf::AnimClock = 0;
  const auto drawSlot = [](int slot) {
    sf::AnimClock += 16;
    sf::HaikeiUpdate(slot, 1);
    sf::HaikeiDraw(slot);
    sf::HaikeiCommitFrame(slot);
  };

  PixmanLayers pixman(frame, width, height, back, strip, sign);
  // The strip's scroll as the frame last laid it out (layer 0 of the three).
  const auto pixmanFrame = [&] {
    const sf::HikData& hik = sf::HaikeiWork[0].hik;
    pixman.Composite(layers == 3, layers == 3 ? sf::HikLayersOf(&hik)[0].drawScrollX : 0);
  };

  const double blitNs = FullBlitNanoseconds(back.data(), frame.data(), width, height);
  drawSlot(0);
  const int blocks = sf::MemReadStats().liveCount;
  double frameNs = 0, pixmanNs = 0;
  const double vsG00 = bench::TimeBesideReference(
      state, [&] { drawSlot(0); }, [&] { drawSlot(1); }, &frameNs, pixmanFrame, &pixmanNs);
  state.counters["pixels_per_s"] = benchmark::Counter(
      static_cast<double>(width) * height * state.iterations(), benchmark::Counter::kIsRate);
  state.counters["vs_g00_draw"] = vsG00;
  state.counters["vs_full_blit"] = blitNs / frameNs;
  state.counters["vs_pixman"] = pixmanNs / frameNs;
  state.counters["allocations"] = sf::MemReadStats().liveCount - blocks;

  sf::HaikeiFreeSlots();
  sf::G00FsFreeAll();
  sf::BankFreeAll(1);
  sf::DrawSurface = {};
}
BENCHMARK(BM_HikDraw)
    ->Name("HikDraw")
    ->ArgNames({"w", "h", "layers"})
    ->Args({1280, 720, 1})
    ->Args({1280, 720, 3})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
