// Composed 1280 x 720 frames of 64 or 512 image objects of 64 x 64 with source alpha over Levels
// 0-7 (of 512 object records): the frame's object update, marks, drawing and commit through
// RenderFrame. With every object moving the whole screen is recomposed, measured beside pixman
// compositing the same images OVER the same background in the same run (vs_pixman = pixman's time
// over ours); the partial form moves 16 of the 512 and redraws only what they cover.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "base/debug_mode.h"
#include "base/memory.h"
#include "config/gameexe_config.h"
#include "graphics/g00_fs.h"
#include "graphics/gan_files.h"
#include "graphics/image_banks.h"
#include "graphics/redraw_map.h"
#include "graphics/screen_zoom.h"
#include "kernels/blend_tables.h"
#include "objects/obj_loading.h"
#include "objects/obj_records.h"
#include "paired_timing.h"
#include "render/render_frame.h"
#include "render/render_hooks.h"
#include "render/screen_filter.h"
#include "support/game_folder.h"
#include "support/image_writers.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720, kSize = 64, kObjectRecords = 512;
// Our blend and pixman's premultiplied OVER may round a channel differently, more so where the
// rims overlap.
constexpr int kRoundingTolerance = 4;

// A 64 x 64 sprite: an opaque disc with a half-transparent rim on a clear ground, as characters
// have, in straight alpha as the engine keeps it.
std::vector<uint32_t> SpritePixels() {
  std::vector<uint32_t> pixels;
  for (uint32_t y = 0; y < kSize; ++y) {
    for (uint32_t x = 0; x < kSize; ++x) {
      const int dx = static_cast<int>(x) - kSize / 2, dy = static_cast<int>(y) - kSize / 2;
      const int d = dx * dx + dy * dy;
      const uint32_t a = d < 24 * 24 ? 255u : d < 32 * 32 ? 96u : 0u;
      pixels.push_back(a << 24 | x * 4 << 16 | (a / 2 + y) << 8 | 0x80u);
    }
  }
  return pixels;
}

// The sprite's pixels, premultiplied as pixman takes them.
std::vector<uint32_t> PremultipliedSprite() {
  std::vector<uint32_t> pixels;
  for (uint32_t p : SpritePixels()) {
    const uint32_t a = p >> 24;
    const auto mul = [a](uint32_t c) { return (c * a + 127) / 255; };
    pixels.push_back(a << 24 | mul(p >> 16 & 0xFF) << 16 | mul(p >> 8 & 0xFF) << 8 | mul(p & 0xFF));
  }
  return pixels;
}

int BaseX(int i) { return i * 37 % (kWidth - kSize); }
int BaseY(int i) { return i * 53 % (kHeight - kSize); }

// The screen, the objects' file and the first `shown` of the 512 objects shown.
class ObjectScene {
 public:
  explicit ObjectScene(int shown) {
    sf::MemStartUp();
    sf::BuildBlendTables();
    sf::Gameexe.early.screenWidth = kWidth;
    sf::Gameexe.early.screenHeight = kHeight;
    sf::Gameexe.tables.objectMax = kObjectRecords;
    sf::MemAlloc(sf::FrameBuffer.block, kWidth * kHeight * 4, "MEMWIN");
    sf::FrameBuffer.width = kWidth;
    sf::FrameBuffer.height = kHeight;
    sf::RedrawMapCreate(kWidth, kHeight);
    sf::BankInit(1);
    sf::ResetRenderHooks();
    sf::ScreenFilterInit();
    sf::ScreenZoomReset();
    sf::PresentedBuffer = sf::LastPresentedBuffer = sf::FrameBuffer.Pixels();
    sf::DebugModeFlag = 0;
    sf::ImageBankRecord& bank0 = sf::ImageBank[0];
    for (int i = 0; i < kWidth * kHeight; ++i) {
      bank0.Pixels()[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
    }
    // A one-cell type 2 file, whose chunk keeps its alpha: the objects are blended, not copied.
    folder_.AddFile("G00/sprite.g00",
                    sf::test::G00CellsFile({{0, 0, 1, kSize, kSize, SpritePixels()}}));
    folder_.UseAsDataFolder();
    sf::G00FsInit();
    sf::GanFsInit();
    sf::InitObjSide(0);
    sf::InitObjSide(1);
    for (int i = 0; i < shown; ++i) {
      sf::Gameexe.tables.objectSettings[i].level = i % 8;
      sf::LoadObjFile(i, 0, 0, "sprite", -1, nullptr, nullptr, 0);
      sf::ObjectRecord& r = *sf::GetObjRecord(i, 0);
      r.params.disp = 1;
      r.params.posX = BaseX(i);
      r.params.posY = BaseY(i);
    }
    sf::FullRedrawFlag = 1;
    Frame();
    const int centre = (BaseY(0) + kSize / 2) * kWidth + BaseX(0) + kSize / 2;
    drawn_ = reinterpret_cast<const uint32_t*>(sf::PresentedBuffer)[centre] !=
             sf::ImageBank[0].Pixels()[centre];
  }
  ~ObjectScene() {
    sf::ClearAllObjs(1);
    sf::G00FsFreeAll();
    sf::GanFsFreeAll();
    sf::BankFreeAll(1);
    sf::RedrawMapFree();
    sf::MemFree(sf::RedrawRectList.block);
    sf::RedrawRectList = {};
    sf::MemFree(sf::FrameBuffer.block);
    sf::FrameBuffer = {};
    sf::PresentedBuffer = sf::LastPresentedBuffer = nullptr;
    sf::ResetRenderHooks();
  }
  ObjectScene(const ObjectScene&) = delete;
  ObjectScene& operator=(const ObjectScene&) = delete;

  // Moves the first `moving` objects by a step that changes every frame.
  static void Move(int moving, int frame) {
    for (int i = 0; i < moving; ++i) {
      sf::ObjectRecord& r = *sf::GetObjRecord(i, 0);
      r.params.posX = BaseX(i) + frame % 8;
      r.params.posY = BaseY(i) + frame % 5;
    }
  }
  static void Frame() {
    sf::RenderFrame();
    sf::LastPresentedBuffer = sf::PresentedBuffer;
  }
  // The first frame showed the objects.
  bool Drawn() const { return drawn_; }

 private:
  sf::test::GameFolder folder_;
  bool drawn_ = false;
};

// pixman's part: the background copied, then the `shown` sprites OVER it at the same places.
class PixmanScene {
 public:
  explicit PixmanScene(int shown)
      : shown_(shown),
        background_(static_cast<size_t>(kWidth) * kHeight),
        screen_(background_.size()),
        sprite_(PremultipliedSprite()) {
    for (size_t i = 0; i < background_.size(); ++i) {
      background_[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
    }
    bg_ =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, background_.data(), kWidth * 4);
    dst_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, screen_.data(), kWidth * 4);
    src_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSize, kSize, sprite_.data(), kSize * 4);
  }
  ~PixmanScene() {
    for (pixman_image_t* image : {bg_, dst_, src_}) pixman_image_unref(image);
  }
  PixmanScene(const PixmanScene&) = delete;
  PixmanScene& operator=(const PixmanScene&) = delete;

  void Frame(int f) {
    pixman_image_composite32(PIXMAN_OP_SRC, bg_, nullptr, dst_, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
    for (int level = 0; level < 8; ++level) {
      for (int i = level; i < shown_; i += 8) {
        pixman_image_composite32(PIXMAN_OP_OVER, src_, nullptr, dst_, 0, 0, 0, 0, BaseX(i) + f % 8,
                                 BaseY(i) + f % 5, kSize, kSize);
      }
    }
    benchmark::DoNotOptimize(screen_.data());
  }
  const std::vector<uint32_t>& Screen() const { return screen_; }

 private:
  int shown_;
  std::vector<uint32_t> background_, screen_, sprite_;
  pixman_image_t *bg_, *dst_, *src_;
};

// The largest difference of one channel between two screens.
int LargestChannelDifference(const uint32_t* ours, const std::vector<uint32_t>& theirs) {
  int largest = 0;
  for (size_t i = 0; i < theirs.size(); ++i) {
    for (int shift = 0; shift < 32; shift += 8) {
      const int a = static_cast<int>(ours[i] >> shift & 0xFF);
      const int b = static_cast<int>(theirs[i] >> shift & 0xFF);
      largest = std::max(largest, std::abs(a - b));
    }
  }
  return largest;
}

void BM_ComposeObjects(benchmark::State& state) {
  const int shown = static_cast<int>(state.range(0));
  ObjectScene scene(shown);
  if (!scene.Drawn()) {
    state.SkipWithError("the objects are not drawn");
    return;
  }
  PixmanScene pixman(shown);
  // The first frame placed every object at its base position, as pixman's frame 0 does; the two
  // pictures differ only by rounding.
  pixman.Frame(0);
  const int difference = LargestChannelDifference(
      reinterpret_cast<const uint32_t*>(sf::PresentedBuffer), pixman.Screen());
  if (difference > kRoundingTolerance) {
    state.SkipWithError("pixman's picture is not ours");
    return;
  }
  int frame = 0, pixmanFrame = 0;
  double frameNs = 0;
  const double ratio = bench::TimeBesideReference(
      state,
      [&] {
        ObjectScene::Move(shown, ++frame);
        sf::FullRedrawFlag = 1;
        ObjectScene::Frame();
      },
      [&] { pixman.Frame(++pixmanFrame); }, &frameNs);
  state.SetItemsProcessed(state.iterations() * shown);
  state.counters["ms_per_frame"] = frameNs / 1e6;
  state.counters["vs_pixman"] = ratio;
}
BENCHMARK(BM_ComposeObjects)->Arg(64)->Arg(512)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ComposeObjects512Partial(benchmark::State& state) {
  ObjectScene scene(kObjectRecords);
  if (!scene.Drawn()) {
    state.SkipWithError("the objects are not drawn");
    return;
  }
  int frame = 0;
  for (auto _ : state) {
    ObjectScene::Move(16, ++frame);
    ObjectScene::Frame();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kObjectRecords);
  state.counters["ms_per_frame"] =
      benchmark::Counter(static_cast<double>(state.iterations()) / 1000.0,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ComposeObjects512Partial)->Unit(benchmark::kMillisecond);

}  // namespace
