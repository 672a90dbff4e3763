// Weather objects at 1280 x 720: four fields of 128 particles stepped and drawn each frame, kind 0
// (falling, four wrapped copies each) as WeatherFrame/0 and kind 1 (flying, zoomed) as
// WeatherFrame/1, beside pixman compositing the same 16 x 16 cells OVER at the same places and
// sizes in the same run (vs_pixman = pixman's time over ours); step_ms is the step alone.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "base/clocks.h"
#include "config/gameexe_config.h"
#include "frame_screen.h"
#include "graphics/draw_surface.h"
#include "graphics/g00_fs.h"
#include "graphics/gan_files.h"
#include "graphics/rotate_blit.h"
#include "objects/obj_loading.h"
#include "objects/obj_params.h"
#include "objects/obj_records.h"
#include "objects/weather.h"
#include "objects/wind.h"
#include "support/game_folder.h"
#include "support/image_writers.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWidth = 1280, kHeight = 720, kCell = 16, kFields = 4, kFrameMs = 16;

// A soft round flake: opaque core, half-transparent rim, clear corners.
std::vector<uint32_t> Flake() {
  std::vector<uint32_t> pixels;
  for (int y = 0; y < kCell; ++y) {
    for (int x = 0; x < kCell; ++x) {
      // Distances are doubled so that the centre, between pixels 7 and 8, stays a whole number: x
      // = 7 gives -1 and x = 8 gives 1. The limit 100 is therefore a radius of 5 pixels and 200
      // about 7; a corner has d = 450 and is clear.
      const int dx = 2 * x - kCell + 1, dy = 2 * y - kCell + 1;
      const int d = dx * dx + dy * dy;
      const uint32_t a = d < 100 ? 255u : d < 200 ? 128u : 0u;
      pixels.push_back(a << 24 | 0xE0F0FFu);
    }
  }
  return pixels;
}

// pixman's OVER expects colours already multiplied by alpha. Adding 127 rounds to nearest: channel
// 224 at alpha 128 gives (28672 + 127) / 255 = 112.
std::vector<uint32_t> Premultiplied(const std::vector<uint32_t>& pixels) {
  std::vector<uint32_t> out;
  for (uint32_t p : pixels) {
    const uint32_t a = p >> 24;
    const auto mul = [a](uint32_t c) { return (c * a + 127) / 255; };
    out.push_back(a << 24 | mul(p >> 16 & 0xFF) << 16 | mul(p >> 8 & 0xFF) << 8 | mul(p & 0xFF));
  }
  return out;
}

// One drawn copy: where and how large.
struct Placed {
  // The scale is in thousandths, so 1000 is the natural size and 1500 draws the 16-pixel cell at
  // 24.
  int32_t x, y, scale;
};

// Sets up four weather objects on global engine state and takes it down again in the destructor,
// so only one scene may exist at a time. The constructor leaves the weather already running; after
// that each frame is Step followed by Draw, and Copies reads the placements of the latest Step.
class WeatherScene {
 public:
  explicit WeatherScene(int kind) : kind_(kind) {
    bench::StartFrameScreen(kWidth, kHeight);
    // A global limit, lowered to the four fields used here; the destructor sets it to 256.
    sf::Gameexe.tables.objectMax = kFields;
    // The image must be in the data folder before LoadObjFile asks for it by name below.
    folder_.AddFile("G00/flake.g00", sf::test::G00Type0File(kCell, kCell, Flake()));
    folder_.UseAsDataFolder();
    sf::G00FsInit();
    sf::GanFsInit();
    sf::InitObjSide(0);
    sf::InitObjSide(1);
    sf::InitWind();
    sf::AnimClock = 1000;
    for (int i = 0; i < kFields; ++i) {
      sf::LoadObjFile(i, 0, sf::kObjWeather, "flake", -1, nullptr, nullptr, 0);
      int32_t* w = sf::GetObjRecord(i, 0)->weatherParams;
      // The parameters are written into the loaded object's record, before ObjRestartWeather
      // starts the weather with them.
      w[0] = kind;
      w[14] = 2000 + 500 * i;
      w[17] = 3;
      w[18] = i;
      // Kind 1 alone fills these entries. With i from 0 to 3, w[25] becomes 540, 600, 660 and 720.
      if (kind == 1) {
        w[25] = kWidth / 2 - 100 + 60 * i;
        w[26] = kHeight / 2;
        w[27] = 20;
        w[28] = 300;
      }
      sf::ObjRestartWeather(i, 0);
      sf::DisplayParamsReset(&disp_[i], 1, nullptr);
    }
    // The surface points into the frame buffer, so this has to follow StartFrameScreen. The clip
    // corners are inclusive.
    sf::DrawSurface = {reinterpret_cast<uint32_t*>(sf::FrameBuffer.Pixels()), kWidth, kHeight};
    sf::DrawClip = {0, 0, kWidth - 1, kHeight - 1};
    // A second of weather, so that every particle runs.
    for (int f = 0; f < 1000 / kFrameMs; ++f) Step();
  }
  // The objects are cleared first, before the image stores they were loaded from are freed.
  ~WeatherScene() {
    sf::ClearAllObjs(1);
    sf::G00FsFreeAll();
    sf::GanFsFreeAll();
    sf::FreeRotationRowBuffer();
    bench::StopFrameScreen();
    sf::Gameexe.tables.objectMax = 256;
  }
  WeatherScene(const WeatherScene&) = delete;
  WeatherScene& operator=(const WeatherScene&) = delete;

  // The clock moves before the fields are stepped, so each step covers one frame of 16 ms.
  void Step() {
    sf::AnimClock += kFrameMs;
    for (int i = 0; i < kFields; ++i) sf::StepWeather(&Set(i), &disp_[i]);
    sf::StepWind();
  }
  // For each field the rectangles are calculated first, then the particles are drawn, and the draw
  // state is saved last.
  void Draw() {
    for (int i = 0; i < kFields; ++i) {
      const int slot = sf::GetObjWork(i, 0)->imageSlot;
      sf::CalcWeatherRects(&Set(i), slot, disp_[i]);
      sf::DrawWeather(&Set(i), slot, disp_[i]);
      sf::SaveWeatherDrawState(&Set(i));
    }
  }
  // The copies the last step placed.
  std::vector<Placed> Copies() {
    std::vector<Placed> out;
    for (int i = 0; i < kFields; ++i) {
      const sf::WeatherParticleSet& set = Set(i);
      const auto* particles = set.particles.As<sf::WeatherParticle>();
      for (int p = 0; p < set.count; ++p) {
        const sf::WeatherParticleLook& look = particles[p].look;
        // Hidden and fully transparent particles are left out, so pixman is not charged for them.
        if (look.visible == 0 || look.drawAlpha[0] == 0) continue;
        for (const sf::WeatherCopy& c : look.copies) {
          // The scale belongs to the particle and is shared by its copies; only the position
          // differs.
          if (c.on != 0) out.push_back({c.screenX, c.screenY, look.scale});
        }
      }
    }
    return out;
  }

 private:
  static sf::WeatherParticleSet& Set(int i) { return sf::GetObjWork(i, 0)->weather; }

  int kind_;
  sf::test::GameFolder folder_;
  sf::DisplayParams disp_[kFields]{};
};

// Draws the same list of copies in every frame onto a screen of its own and returns the mean time
// of one frame.
double PixmanNanoseconds(const std::vector<Placed>& copies, int frames) {
  std::vector<uint32_t> screen(static_cast<size_t>(kWidth) * kHeight, 0xFF203040u);
  std::vector<uint32_t> cell = Premultiplied(Flake());
  pixman_image_t* dst =
      pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, screen.data(), kWidth * 4);
  pixman_image_t* src =
      pixman_image_create_bits(PIXMAN_a8r8g8b8, kCell, kCell, cell.data(), kCell * 4);
  pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  const Clock::time_point start = Clock::now();
  for (int f = 0; f < frames; ++f) {
    for (const Placed& c : copies) {
      const int size = kCell * c.scale / 1000;
      // Small scales round down to nothing: 16 x 62 / 1000 = 0. Skipping them also keeps a scale
      // of 0 away from the division below.
      if (size <= 0) continue;
      if (c.scale == 1000) {
        // The source image is shared by all copies, so a transform left by an earlier one must be
        // removed. Without a transform pixman does no scaling work.
        pixman_image_set_transform(src, nullptr);
      } else {
        pixman_transform_t t;
        // Maps output pixels back to the source: a scale of 500 steps 2 source pixels per output
        // pixel over a size of 8.
        pixman_transform_init_scale(&t, pixman_double_to_fixed(1000.0 / c.scale),
                                    pixman_double_to_fixed(1000.0 / c.scale));
        pixman_image_set_transform(src, &t);
      }
      pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, 0, 0, 0, 0, c.x, c.y, size, size);
    }
    benchmark::DoNotOptimize(screen.data());
  }
  const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
  pixman_image_unref(dst);
  pixman_image_unref(src);
  return ns / frames;
}

void BM_WeatherFrame(benchmark::State& state) {
  WeatherScene scene(static_cast<int>(state.range(0)));
  std::vector<Placed> copies = scene.Copies();
  // With nothing to draw, the comparison with pixman would have no meaning.
  if (copies.empty()) {
    state.SkipWithError("no particle is shown");
    return;
  }
  double stepNs = 0, frameNs = 0;
  for (auto _ : state) {
    // Reading the clock between Step and Draw gives the step alone as well as the whole frame.
    const Clock::time_point start = Clock::now();
    scene.Step();
    const Clock::time_point stepped = Clock::now();
    scene.Draw();
    const Clock::time_point drawn = Clock::now();
    stepNs += std::chrono::duration<double, std::nano>(stepped - start).count();
    frameNs += std::chrono::duration<double, std::nano>(drawn - start).count();
    benchmark::ClobberMemory();
  }
  const double n = static_cast<double>(state.iterations());
  // Taken again after the loop, so pixman draws the placements of the last frame; its time is set
  // against the mean of all frames.
  copies = scene.Copies();
  state.counters["step_ms"] = stepNs / n / 1e6;
  // Both sides are nanoseconds per frame, so a value above 1 means the weather frame, step
  // included, is faster than pixman.
  state.counters["vs_pixman"] = PixmanNanoseconds(copies, 50) / (frameNs / n);
  state.SetItemsProcessed(state.iterations() * kFields * sf::kWeatherMaxParticles);
}
BENCHMARK(BM_WeatherFrame)->Name("WeatherFrame")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
