// One frame at half time of the zoom and rotation transitions at 1280 x 720, each beside a
// FullBlit of the screen and the plain three-stream loop (bench/wipe_bench.h): a new picture
// stretched over the old one (160), a region magnified onto the screen (162), the zoom blit's
// mosaic (185) and two stretches over black (302); the rotations (260 growing about a moving
// pivot, 262 zoomed tenfold, 265 unfolding) also beside their own rotate blit alone
// (vs_rotate_blit) and beside pixman making the same frame (vs_pixman: the picture beneath copied,
// then the turned one composited through pixman's affine transform, nearest or bilinear as the
// frame's filter, over the rectangle it covers), with smoothing off (smooth:0) and on (smooth:1).
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>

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

// The median time of pixman making the rotation's frame: beneath copied whole, then picture
// turned by pixman's transform (screen to picture: about the pivot's landing point, back by the
// angle, down by the zooms, onto the pivot) and composited over the rectangle it covers.
double PixmanFrameNanoseconds(const wipe_bench::Screen& screen, const sf::WipePicture& beneath,
                              const sf::WipePicture& picture, const sf::WipeTurn& turn,
                              bool smooth) {
  const auto image = [](const sf::ImageBankRecord& bank) {
    return pixman_image_create_bits(PIXMAN_a8r8g8b8, bank.width, bank.height, bank.Pixels(),
                                    bank.width * 4);
  };
  pixman_image_t* under = image(beneath.bank);
  pixman_image_t* turned = image(picture.bank);
  pixman_image_t* frame =
      pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, screen.Frame(), kWidth * 4);
  const double radians = turn.angle / 10.0 * M_PI / 180.0;
  pixman_f_transform inverse;
  pixman_f_transform_init_translate(&inverse, -turn.toX, -turn.toY);
  pixman_f_transform_rotate(&inverse, nullptr, std::cos(-radians), std::sin(-radians));
  pixman_f_transform_scale(&inverse, nullptr, 1000.0 / turn.zoomX, 1000.0 / turn.zoomY);
  pixman_f_transform_translate(&inverse, nullptr, turn.pivotX, turn.pivotY);
  pixman_transform transform;
  pixman_transform_from_pixman_f_transform(&transform, &inverse);
  pixman_image_set_transform(turned, &transform);
  pixman_image_set_filter(turned, smooth ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST, nullptr,
                          0);
  // The covered rectangle: the picture's corners carried onto the screen, cut to it.
  const double c = std::cos(radians), s = std::sin(radians);
  const double sx = turn.zoomX / 1000.0, sy = turn.zoomY / 1000.0;
  double x1 = kWidth, y1 = kHeight, x2 = 0, y2 = 0;
  for (const auto& [px, py] : {std::pair{0, 0},
                               {picture.bank.width, 0},
                               {0, picture.bank.height},
                               {picture.bank.width, picture.bank.height}}) {
    const double dx = (px - turn.pivotX) * sx, dy = (py - turn.pivotY) * sy;
    const double x = turn.toX + dx * c - dy * s, y = turn.toY + dx * s + dy * c;
    x1 = std::min(x1, x);
    y1 = std::min(y1, y);
    x2 = std::max(x2, x);
    y2 = std::max(y2, y);
  }
  const int left = std::max(0, static_cast<int>(std::floor(x1)));
  const int top = std::max(0, static_cast<int>(std::floor(y1)));
  const int right = std::min(kWidth, static_cast<int>(std::ceil(x2)) + 1);
  const int bottom = std::min(kHeight, static_cast<int>(std::ceil(y2)) + 1);
  const double ns = wipe_bench::Screen::MedianOf([&] {
    pixman_image_composite32(PIXMAN_OP_SRC, under, nullptr, frame, 0, 0, 0, 0, 0, 0, kWidth,
                             kHeight);
    if (left < right && top < bottom) {
      pixman_image_composite32(PIXMAN_OP_OVER, turned, nullptr, frame, left, top, 0, 0, left, top,
                               right - left, bottom - top);
    }
  });
  for (pixman_image_t* i : {under, turned, frame}) pixman_image_unref(i);
  return ns;
}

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
  const sf::WipePicture beneath = type == 262 ? sf::WipeNewPicture() : sf::WipeOldPicture();
  const double pixmanNs = PixmanFrameNanoseconds(screen, beneath, picture, turn, smooth != 0);
  screen.Measure(state, [] { sf::WipeDraw(); });
  const double frameNs = 1e9 * kWidth * kHeight / state.counters["pixels_per_s"];
  state.counters["vs_rotate_blit"] = rotateNs / frameNs;
  state.counters["vs_pixman"] = pixmanNs / frameNs;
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
