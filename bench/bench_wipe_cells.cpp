// The cell transitions at 1280 x 720: one frame at half time of 280 (32 x 32 cells fading in,
// about 900 cell blits over the old picture) and of 283 (the cells spinning in), each beside a
// FullBlit of the screen and the three-stream loop (bench/wipe_bench.h); and the set-up of
// 8 x 8 cells in random order at 1920 x 1080 (32,400 cells). WipeCellsBesidePixman draws the
// same frames beside pixman composing them: the settled layer as the old and the new picture each
// composited once through a clip region of its places, then the cells in flight, each an OVER of
// its place in the new picture through a solid mask of its alpha, turned by a transform with the
// nearest filter where it turns (its images, regions and transforms made before the timing).
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "render/render_hooks.h"
#include "scene_effects/wipes/wipe.h"
#include "scene_effects/wipes/wipe_cells.h"
#include "wipe_bench.h"

namespace {

constexpr int kTime = 1000;

// Sets up the frame at half time for the type (32 x 32 cells in a spiral, fading in).
void SetUpCells(int type) {
  sf::WipeParamsRecord& p = sf::WipeParams;
  p.type = type;
  p.effect[0] = 16;  // a spiral
  p.effect[1] = p.effect[2] = 32;
  p.effect[3] = 1;
  wipe_bench::Screen::SetUpAt(sf::WipeSetupCells, kTime, kTime / 2);
}

void BM_WipeCells(benchmark::State& state) {
  const wipe_bench::Screen screen(1280, 720);
  SetUpCells(static_cast<int>(state.range(0)));
  screen.Measure(state, [] { sf::WipeDraw(); });
}
BENCHMARK(BM_WipeCells)
    ->Name("WipeCells")
    ->Arg(280)
    ->Arg(283)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// pixman's frame: the pictures and the frame as its images, the settled layer's two clip regions
// and the cells in flight.
class PixmanCells {
 public:
  explicit PixmanCells(const wipe_bench::Screen& screen) {
    const sf::WipeParamsRecord& p = sf::WipeParams;
    const int w = p.width, h = p.height, stride = w * 4;
    frame_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, screen.Frame(), stride);
    old_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, sf::ImageBank[26].Pixels(), stride);
    new_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, sf::ImageBank[27].Pixels(), stride);
    const int n = sf::WipeWork.cellCount;
    const auto* cells = sf::WipeWork.cells.As<const sf::WipeCellRecord>();
    // The cells' timing as the transition takes it: a third of the cells (at most 60) in flight at
    // once, 6 for the plain fade (280), the rest of the time in even gaps.
    const bool plain = p.type % 10 == 0;
    const std::int64_t share = plain ? 6 : std::min(n / 3, 60);
    const std::int64_t cellTime = share * p.time / n, gap = (p.time - cellTime) / n;
    const std::int64_t progress = sf::WipeAnim[sf::kWipeAnimProgress].anim.current;
    std::vector<pixman_box32_t> settled;
    for (int k = 0; k < n && k * gap < progress; ++k) {
      const sf::WipeCellRecord& c = cells[k];
      const std::int64_t l = progress - k * gap;
      if (l >= cellTime) {
        settled.push_back({c.srcX1, c.srcY1, c.srcX2 + 1, c.srcY2 + 1});
        continue;
      }
      const int alpha = static_cast<int>(plain ? 255 * l / cellTime
                                               : std::min<std::int64_t>(512 * l / cellTime, 255));
      const double angle = p.type % 10 >= 3 ? 3600.0 * l / cellTime : 0;
      AddFlying(c, alpha, angle);
    }
    pixman_region32_init_rects(&newPlaces_, settled.data(), static_cast<int>(settled.size()));
    const pixman_box32_t screenBox{0, 0, w, h};
    pixman_region32_t all;
    pixman_region32_init_rects(&all, &screenBox, 1);
    pixman_region32_init(&oldPlaces_);
    pixman_region32_subtract(&oldPlaces_, &all, &newPlaces_);
    pixman_region32_fini(&all);
  }
  ~PixmanCells() {
    for (const Flying& f : flying_) {
      pixman_image_unref(f.cell);
      pixman_image_unref(f.mask);
    }
    pixman_region32_fini(&oldPlaces_);
    pixman_region32_fini(&newPlaces_);
    pixman_image_unref(frame_);
    pixman_image_unref(old_);
    pixman_image_unref(new_);
  }
  PixmanCells(const PixmanCells&) = delete;
  PixmanCells& operator=(const PixmanCells&) = delete;

  void Draw() {
    const int w = sf::WipeParams.width, h = sf::WipeParams.height;
    pixman_image_set_clip_region32(frame_, &oldPlaces_);
    pixman_image_composite32(PIXMAN_OP_SRC, old_, nullptr, frame_, 0, 0, 0, 0, 0, 0, w, h);
    pixman_image_set_clip_region32(frame_, &newPlaces_);
    pixman_image_composite32(PIXMAN_OP_SRC, new_, nullptr, frame_, 0, 0, 0, 0, 0, 0, w, h);
    pixman_image_set_clip_region32(frame_, nullptr);
    for (const Flying& f : flying_) {
      pixman_image_composite32(PIXMAN_OP_OVER, f.cell, f.mask, frame_, f.fromX, f.fromY, 0, 0, f.x,
                               f.y, f.side, f.side);
    }
  }

 private:
  // A cell in flight: its place in the new picture as an image of its own, its mask, the square
  // of the frame it may cover, turned about its middle, and where the square's corner lies in the
  // cell's image (the transform's own coordinates start at the corner).
  struct Flying {
    pixman_image_t* cell;
    pixman_image_t* mask;
    int fromX, fromY, x, y, side;
  };

  void AddFlying(const sf::WipeCellRecord& c, int alpha, double angle) {
    const int cw = c.srcX2 - c.srcX1 + 1, ch = c.srcY2 - c.srcY1 + 1;
    std::uint32_t* at = sf::ImageBank[27].Pixels() +
                        static_cast<std::int64_t>(c.srcY1) * sf::WipeParams.width + c.srcX1;
    pixman_image_t* cell =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, cw, ch, at, sf::WipeParams.width * 4);
    const double mx = cw / 2.0, my = ch / 2.0;
    const int side = static_cast<int>(std::ceil(std::hypot(cw, ch))) + 2;
    if (angle != 0) {
      // The frame's square in the cell's own coordinates: back from its middle, turned back.
      const double radians = angle / 10 * M_PI / 180;
      pixman_f_transform inverse;
      pixman_f_transform_init_translate(&inverse, -side / 2.0, -side / 2.0);
      pixman_f_transform_rotate(&inverse, nullptr, std::cos(-radians), std::sin(-radians));
      pixman_f_transform_translate(&inverse, nullptr, mx, my);
      pixman_transform transform;
      pixman_transform_from_pixman_f_transform(&transform, &inverse);
      pixman_image_set_transform(cell, &transform);
      pixman_image_set_filter(cell, PIXMAN_FILTER_NEAREST, nullptr, 0);
    }
    const auto a = static_cast<std::uint16_t>(alpha * 257);
    const pixman_color_t colour{0, 0, 0, a};
    const int x = c.srcX1 + static_cast<int>(mx) - side / 2,
              y = c.srcY1 + static_cast<int>(my) - side / 2;
    flying_.push_back({cell, pixman_image_create_solid_fill(&colour), angle != 0 ? 0 : x - c.srcX1,
                       angle != 0 ? 0 : y - c.srcY1, x, y, side});
  }

  pixman_image_t* frame_;
  pixman_image_t* old_;
  pixman_image_t* new_;
  pixman_region32_t oldPlaces_, newPlaces_;
  std::vector<Flying> flying_;
};

// vs_pixman: pixman's frame time over ours; pixman_vs_three_stream: the three-stream loop's over
// pixman's frame, beside the frame's own vs_three_stream in BM_WipeCells.
void BM_WipeCellsBesidePixman(benchmark::State& state) {
  const wipe_bench::Screen screen(1280, 720);
  SetUpCells(static_cast<int>(state.range(0)));
  PixmanCells pixman(screen);
  double frameNs = 0, streamNs = 0;
  const double vsPixman = bench::TimeBesideReference(
      state, [] { sf::WipeDraw(); }, [&] { pixman.Draw(); }, &frameNs, [&] { screen.StreamPass(); },
      &streamNs);
  if (frameNs <= 0) return;
  state.counters["vs_pixman"] = vsPixman;
  state.counters["pixman_vs_three_stream"] = streamNs / (vsPixman * frameNs);
}
BENCHMARK(BM_WipeCellsBesidePixman)
    ->Name("WipeCellsBesidePixman")
    ->Arg(280)
    ->Arg(283)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

void BM_WipeCellSetup(benchmark::State& state) {
  const wipe_bench::Screen screen(1920, 1080);
  sf::WipeParamsRecord& p = sf::WipeParams;
  p.type = 280;
  p.effect[0] = 24;
  p.effect[1] = p.effect[2] = 8;
  for (auto _ : state) {
    sf::WipeSetupCells();
    benchmark::DoNotOptimize(sf::WipeWork.cells.data);
  }
  state.counters["cells"] = sf::WipeWork.cellCount;
}
BENCHMARK(BM_WipeCellSetup)->Name("WipeCellSetup")->Unit(benchmark::kMillisecond);

}  // namespace
