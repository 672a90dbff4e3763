// One frame at half time of the zoom and rotation transitions at 1280 x 720, each beside a
// FullBlit of the screen and the plain three-stream loop (bench/wipe_bench.h): a new picture
// stretched over the old one (160), a region magnified onto the screen (162), the zoom blit's
// mosaic (185) and two stretches over black (302); the rotations (260 growing about a moving
// pivot, 262 zoomed tenfold, 265 unfolding) also beside their own rotate blit alone
// (vs_rotate_blit), with smoothing off (smooth:0) and on (smooth:1).
#include <benchmark/benchmark.h>

#include "graphics/rotate_blit.h"
#include "render/render_hooks.h"
#include "scene_effects/wipes/wipe.h"
#include "scene_effects/wipes/wipe_parts.h"
#include "scene_effects/wipes/wipe_rotations.h"
#include "scene_effects/wipes/wipe_zooms.h"
#include "wipe_bench.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kTime = 1000;

void BM_WipeZoom(benchmark::State& state) {
  const wipe_bench::Screen screen(kWidth, kHeight);
  const int type = static_cast<int>(state.range(0));
  sf::WipeParamsRecord& p = sf::WipeParams;
  p.type = type;
  p.effect[0] = 0;  // about the centre
  p.effect[1] = type == 302 ? 4 : 1;
  p.effect[2] = 7;
  const auto setup = type == 185   ? sf::WipeSetupPerspectiveZoom
                     : type == 302 ? sf::WipeSetupDoubleZoom
                                   : sf::WipeSetupRectZoom;
  // 162 at half time is at its phase change; a quarter shows half the screen magnified.
  wipe_bench::Screen::SetUpAt(setup, kTime, type == 162 ? kTime / 4 : kTime / 2);
  screen.Measure(state, [] { sf::WipeDraw(); });
}
BENCHMARK(BM_WipeZoom)
    ->Name("WipeZoom")
    ->Arg(160)
    ->Arg(162)
    ->Arg(185)
    ->Arg(302)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

void BM_WipeRotate(benchmark::State& state) {
  const wipe_bench::Screen screen(kWidth, kHeight);
  const int type = static_cast<int>(state.range(0));
  const int smooth = static_cast<int>(state.range(1));
  sf::MmxUseSetting = smooth;
  sf::SmoothRotateSwitch = smooth;
  sf::WipeParamsRecord& p = sf::WipeParams;
  p.type = type;
  p.effect[2] = 1;  // 260 from the top-left corner
  wipe_bench::Screen::SetUpAt(sf::WipeSetupRotation, kTime, type == 262 ? kTime / 4 : kTime / 2);
  // The frame's own rotation alone: the same picture, angle, zooms and pivots.
  const sf::WipeRect whole = sf::WipeOldRect();
  const int mx = whole.x1 + (whole.x2 - whole.x1) / 2, my = whole.y1 + (whole.y2 - whole.y1) / 2;
  const auto& slot = sf::WipeAnim;
  sf::WipeTurn turn{
      slot[23].anim.current, slot[24].anim.current, slot[25].anim.current, mx, my, mx, my, 255};
  if (type == 260) {
    turn.toX = slot[26].anim.current;
    turn.toY = slot[27].anim.current;
  }
  const sf::WipePicture picture = type == 262 ? sf::WipeOldPicture() : sf::WipeNewPicture();
  const double rotateNs =
      wipe_bench::Screen::MedianOf([&] { sf::WipeDrawRotated(picture, whole, turn, whole); });
  screen.Measure(state, [] { sf::WipeDraw(); });
  const double frameNs = 1e9 * kWidth * kHeight / state.counters["pixels_per_s"];
  state.counters["vs_rotate_blit"] = rotateNs / frameNs;
  sf::MmxUseSetting = 0;
  sf::SmoothRotateSwitch = 0;
}
BENCHMARK(BM_WipeRotate)
    ->Name("WipeRotate")
    ->ArgNames({"", "smooth"})
    ->ArgsProduct({{260, 262, 265}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

}  // namespace
