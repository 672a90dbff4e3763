// The full-feature blit's row loops over whole screens, scalar and vector, and the in-place
// reverse filter, each beside a memcpy of the same image bytes timed in the same run
// (vs_memcpy = pixels/s over memcpy pixels/s). The combinations a game draws most are also run
// beside pixman's nearest composite, the two called in turn over the same screens (vs_pixman =
// pixman's median call time over the blend's).
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <random>
#include <vector>

#include "graphics/filter_rect.h"
#include "graphics/full_blit.h"
#include "kernels/blend_tables.h"
#include "kernels/blend_vector.h"
#include "memcpy_reference.h"
#include "paired_timing.h"

namespace {

using sf::BlendVectorLevel;
using Clock = std::chrono::steady_clock;

// Two screens whose pixels start `offset` bytes (a multiple of 4 below 64) past a cache line, so
// that every row of a width of 16 pixels' multiple starts there too.
struct Screens {
  Screens(int pixels, int offset) : count(pixels) {
    constexpr size_t kSlackPixels = 32;  // up to a line to the boundary, and the offset
    srcStore.resize(static_cast<size_t>(pixels) + kSlackPixels);
    dstStore.resize(static_cast<size_t>(pixels) + kSlackPixels);
    const auto place = [offset](std::vector<uint32_t>& store) {
      const auto line = (reinterpret_cast<uintptr_t>(store.data()) + 63) & ~uintptr_t{63};
      return reinterpret_cast<uint32_t*>(line + static_cast<uintptr_t>(offset));
    };
    src = place(srcStore);
    dst = place(dstStore);
    std::mt19937 rng(5);
    for (int i = 0; i < pixels; ++i) src[i] = static_cast<uint32_t>(rng());  // alpha 0..255
    for (int i = 0; i < pixels; ++i) dst[i] = static_cast<uint32_t>(rng());
  }
  std::vector<uint32_t> srcStore, dstStore;
  uint32_t* src;
  uint32_t* dst;
  int count;
};

// Builds the lookup tables once and selects the vector level; false (the run skipped) when the
// processor lacks it.
bool UseLevel(benchmark::State& state, BlendVectorLevel level) {
  static const bool tablesBuilt = (sf::BuildBlendTables(), true);
  (void)tablesBuilt;
  if (level > sf::BestBlendVectorLevel()) {
    state.SkipWithError("this processor lacks the vector level");
    return false;
  }
  sf::SetBlendVectorLevel(level);
  return true;
}

// Times draw() over a width x height screen at a vector level, beside a memcpy of its bytes.
template <typename Draw>
void TimeScreens(benchmark::State& state, int width, int height, BlendVectorLevel level,
                 Draw&& draw) {
  if (!UseLevel(state, level)) return;
  Screens screens(width * height, 0);
  const double memcpyNs =
      MemcpyNanoseconds(screens.src, screens.dst, static_cast<size_t>(screens.count) * 4);

  const Clock::time_point start = Clock::now();
  for (auto _ : state) {
    draw(screens);
    benchmark::ClobberMemory();
  }
  const double drawNs =
      std::chrono::duration<double, std::nano>(Clock::now() - start).count() / state.iterations();
  const double pixels = static_cast<double>(width) * height;
  state.counters["pixels_per_s"] = benchmark::Counter(
      pixels * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["vs_memcpy"] = memcpyNs / drawNs;
  sf::SetBlendVectorLevel(sf::BestBlendVectorLevel());
}

// A blit of the whole source screen onto the whole destination in a blend mode.
sf::FullBlitRecord WholeScreenBlit(Screens& screens, int width, int height, int mode, int srcAlpha,
                                   int alpha) {
  sf::FullBlitRecord r{};
  r.dstPixels = screens.dst;
  r.dstWidth = r.srcWidth = width;
  r.dstHeight = r.srcHeight = height;
  r.srcPixels = screens.src;
  r.clipX1 = r.clipY1 = r.clipX2 = r.clipY2 = -1;
  r.blendMode = mode;
  r.useSrcAlpha = srcAlpha;
  r.alpha = alpha;
  return r;
}

// Arguments: width, height, blend mode, source alpha (0/1), constant alpha, vector level.
void BM_FullBlit(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  TimeScreens(
      state, width, height, static_cast<BlendVectorLevel>(state.range(5)), [&](Screens& screens) {
        sf::FullBlit(
            0, WholeScreenBlit(screens, width, height, static_cast<int>(state.range(2)),
                               static_cast<int>(state.range(3)), static_cast<int>(state.range(4))));
      });
}

// Arguments: width, height, reverse amount, alpha, vector level. The screen is reversed in place
// on every run, so its pixels alternate between two states.
void BM_ReverseFilter(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  TimeScreens(state, width, height, static_cast<BlendVectorLevel>(state.range(4)),
              [&](Screens& screens) {
                sf::FilterRectRecord r{};
                r.pixels = screens.dst;
                r.width = width;
                r.height = height;
                r.y2 = height - 1;
                r.clipX1 = r.clipY1 = r.clipX2 = r.clipY2 = -1;
                r.reverse = static_cast<int32_t>(state.range(2));
                r.alpha = static_cast<int32_t>(state.range(3));
                sf::FilterRectInPlace(width - 1, r);
              });
}

void Sizes(benchmark::internal::Benchmark* b, int mode, int srcAlpha, int alpha,
           std::initializer_list<BlendVectorLevel> levels) {
  const int sizes[3][2] = {{640, 480}, {800, 600}, {1280, 720}};
  for (const auto& size : sizes) {
    for (BlendVectorLevel level : levels) {
      b->Args({size[0], size[1], mode, srcAlpha, alpha, static_cast<int>(level)});
    }
  }
  b->ArgNames({"w", "h", "mode", "srcAlpha", "alpha", "level"});
}

constexpr auto kScalar = BlendVectorLevel::kScalar;
constexpr auto kSse2 = BlendVectorLevel::kSse2;
constexpr auto kAvx2 = BlendVectorLevel::kAvx2;
constexpr auto kAvx512 = BlendVectorLevel::kAvx512;

BENCHMARK(BM_FullBlit)->Name("Normal/SourceAlpha")->Apply([](auto* b) {
  Sizes(b, 0, 1, 255, {kScalar, kSse2, kAvx2, kAvx512});
});
BENCHMARK(BM_FullBlit)->Name("Normal/ConstantAlpha")->Apply([](auto* b) {
  Sizes(b, 0, 0, 128, {kScalar, kSse2, kAvx2, kAvx512});
});
BENCHMARK(BM_FullBlit)->Name("Normal/PlainCopy")->Apply([](auto* b) {
  Sizes(b, 0, 0, 255, {kScalar});
});
BENCHMARK(BM_FullBlit)->Name("Additive/SourceAlpha")->Apply([](auto* b) {
  Sizes(b, 1, 1, 255, {kScalar});
});
BENCHMARK(BM_FullBlit)->Name("Subtractive/SourceAlpha")->Apply([](auto* b) {
  Sizes(b, 2, 1, 255, {kScalar});
});
BENCHMARK(BM_FullBlit)->Name("ScreenTone/SourceAlpha")->Apply([](auto* b) {
  Sizes(b, 4, 1, 255, {kScalar, kSse2, kAvx2, kAvx512});
});
BENCHMARK(BM_FullBlit)->Name("ScreenTone/ConstantAlpha")->Apply([](auto* b) {
  Sizes(b, 4, 0, 128, {kScalar, kSse2, kAvx2, kAvx512});
});
BENCHMARK(BM_ReverseFilter)->Name("Filter/Reverse")->Apply([](auto* b) {
  for (BlendVectorLevel level : {kScalar, kSse2, kAvx2, kAvx512}) {
    b->Args({1280, 720, 255, 255, static_cast<int>(level)});
    b->Args({1280, 720, 128, 192, static_cast<int>(level)});
  }
  b->ArgNames({"w", "h", "reverse", "alpha", "level"});
});

// ---- The combinations beside pixman ----

constexpr int kComboWidth = 1280, kComboHeight = 720;

// pixman's composite that stands for a combination: OVER with a solid 50 % mask for source
// alpha times a constant alpha, OVER for the toned and tinted forms, OVER through an 8-bit mask
// for the masked forms, ADD for modes 1 and 2; with source alpha, also ADD through the source
// itself as the mask, which weighs each colour by the same source alpha as the blend does.
enum class PixmanReference { kOverSolidMask, kOver, kOverA8Mask, kAdd, kAddSourceAlpha };

struct Combination {
  int mode;
  int srcAlpha;
  int alpha;
  bool tone;
  bool tint;
  bool mask;
  PixmanReference reference;
};

constexpr Combination kCombinations[] = {
    {0, 1, 128, false, false, false, PixmanReference::kOverSolidMask},  // fading sprite
    {0, 1, 255, true, false, false, PixmanReference::kOver},            // darkened character
    {0, 1, 255, false, true, false, PixmanReference::kOver},            // tinted character
    {0, 1, 128, true, false, false, PixmanReference::kOverSolidMask},   // fading, darkened
    {0, 0, 255, false, false, true, PixmanReference::kOverA8Mask},      // transition
    {0, 1, 255, false, false, true, PixmanReference::kOverA8Mask},      // transition of a sprite
    {1, 0, 255, false, false, false, PixmanReference::kAdd},            // additive light
    {1, 1, 255, false, false, false, PixmanReference::kAdd},
    {2, 0, 255, false, false, false, PixmanReference::kAdd},  // subtractive shade
    {2, 1, 255, false, false, false, PixmanReference::kAdd},
    {1, 1, 255, false, false, false, PixmanReference::kAddSourceAlpha},
    {2, 1, 255, false, false, false, PixmanReference::kAddSourceAlpha},
};

// A wipe's pattern over the screen: a diagonal ramp, as a transition's mask has.
std::vector<uint8_t> WipePattern() {
  std::vector<uint8_t> mask(static_cast<size_t>(kComboWidth) * kComboHeight);
  for (int y = 0; y < kComboHeight; ++y) {
    for (int x = 0; x < kComboWidth; ++x) {
      mask[static_cast<size_t>(y) * kComboWidth + x] = static_cast<uint8_t>((x + y) / 8);
    }
  }
  return mask;
}

// pixman images over the same pixels: 32-bit ARGB, the pattern as 8-bit alpha.
class PixmanImages {
 public:
  PixmanImages(Screens& screens, std::vector<uint8_t>& pattern) {
    src_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, kComboWidth, kComboHeight, screens.src,
                                    kComboWidth * 4);
    dst_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, kComboWidth, kComboHeight, screens.dst,
                                    kComboWidth * 4);
    mask_ = pixman_image_create_bits(PIXMAN_a8, kComboWidth, kComboHeight,
                                     reinterpret_cast<uint32_t*>(pattern.data()), kComboWidth);
    const pixman_color_t half = {0, 0, 0, 0x8080};
    solid_ = pixman_image_create_solid_fill(&half);
  }
  ~PixmanImages() {
    for (pixman_image_t* image : {src_, dst_, mask_, solid_}) pixman_image_unref(image);
  }
  PixmanImages(const PixmanImages&) = delete;
  PixmanImages& operator=(const PixmanImages&) = delete;

  void Composite(PixmanReference reference) {
    const bool add =
        reference == PixmanReference::kAdd || reference == PixmanReference::kAddSourceAlpha;
    pixman_image_t* mask = reference == PixmanReference::kOverSolidMask    ? solid_
                           : reference == PixmanReference::kOverA8Mask     ? mask_
                           : reference == PixmanReference::kAddSourceAlpha ? src_
                                                                           : nullptr;
    const pixman_op_t op = add ? PIXMAN_OP_ADD : PIXMAN_OP_OVER;
    pixman_image_composite32(op, src_, mask, dst_, 0, 0, 0, 0, 0, 0, kComboWidth, kComboHeight);
  }

 private:
  pixman_image_t* src_;
  pixman_image_t* dst_;
  pixman_image_t* mask_;
  pixman_image_t* solid_;
};

// Arguments: combination, vector level, the screens' offset past a cache line. The blit and its
// pixman composite run in turn over the same screens, first one then the other, each call timed on
// its own, so both meet the same caches and the same load from the rest of the machine; vs_pixman
// is the ratio of their median call times. The reported time is the blit's alone.
void BM_BlendCombination(benchmark::State& state) {
  const Combination& combo = kCombinations[state.range(0)];
  if (!UseLevel(state, static_cast<BlendVectorLevel>(state.range(1)))) return;
  std::vector<uint8_t> pattern = WipePattern();
  Screens screens(kComboWidth * kComboHeight, static_cast<int>(state.range(2)));
  PixmanImages pixman(screens, pattern);
  sf::FullBlitRecord r =
      WholeScreenBlit(screens, kComboWidth, kComboHeight, combo.mode, combo.srcAlpha, combo.alpha);
  if (combo.tone) r.toneR = r.toneG = r.toneB = -96;
  if (combo.tint) {
    r.colourR = 255;
    r.colourG = 160;
    r.colourB = 64;
    r.colourAmount = 96;
  }
  if (combo.mask) r.mask = sf::TileMask{pattern.data(), 0, 0, kComboWidth, kComboHeight, 0, 0, 0};
  const auto blit = [&] { sf::FullBlit(0, r); };
  const auto reference = [&] { pixman.Composite(combo.reference); };
  const double vsPixman = bench::TimeBesideReference(state, blit, reference);
  state.counters["pixels_per_s"] = benchmark::Counter(
      static_cast<double>(kComboWidth) * kComboHeight * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate);
  state.counters["vs_pixman"] = vsPixman;
  sf::SetBlendVectorLevel(sf::BestBlendVectorLevel());
}

// Argument: the pixman reference.
void BM_PixmanComposite(benchmark::State& state) {
  std::vector<uint8_t> pattern = WipePattern();
  Screens screens(kComboWidth * kComboHeight, 0);
  PixmanImages pixman(screens, pattern);
  const auto reference = static_cast<PixmanReference>(state.range(0));
  for (auto _ : state) {
    pixman.Composite(reference);
    benchmark::ClobberMemory();
  }
  state.counters["pixels_per_s"] = benchmark::Counter(
      static_cast<double>(kComboWidth) * kComboHeight * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate);
}

// Rows bound by their loads and stores are also timed starting part way into a cache line.
void ComboLevels(benchmark::internal::Benchmark* b, int combination,
                 std::initializer_list<int> offsets = {0}) {
  for (BlendVectorLevel level : {kScalar, kSse2, kAvx2, kAvx512}) {
    for (int offset : offsets) b->Args({combination, static_cast<int>(level), offset});
  }
  b->ArgNames({"combo", "level", "offset"});
  b->UseManualTime();
}

BENCHMARK(BM_BlendCombination)->Name("BlendSourceTimesConstantAlpha")->Apply([](auto* b) {
  ComboLevels(b, 0);
});
BENCHMARK(BM_BlendCombination)->Name("BlendSourceAlphaTone")->Apply([](auto* b) {
  ComboLevels(b, 1);
});
BENCHMARK(BM_BlendCombination)->Name("BlendSourceAlphaTint")->Apply([](auto* b) {
  ComboLevels(b, 2);
});
BENCHMARK(BM_BlendCombination)->Name("BlendSourceTimesConstantAlphaTone")->Apply([](auto* b) {
  ComboLevels(b, 3);
});
BENCHMARK(BM_BlendCombination)->Name("BlendMask")->Apply([](auto* b) { ComboLevels(b, 4); });
BENCHMARK(BM_BlendCombination)->Name("BlendMaskSourceAlpha")->Apply([](auto* b) {
  ComboLevels(b, 5);
});
BENCHMARK(BM_BlendCombination)->Name("BlendAdditive")->Apply([](auto* b) { ComboLevels(b, 6); });
BENCHMARK(BM_BlendCombination)->Name("BlendAdditiveSourceAlpha")->Apply([](auto* b) {
  ComboLevels(b, 7, {0, 4, 16, 32});
});
BENCHMARK(BM_BlendCombination)->Name("BlendSubtractive")->Apply([](auto* b) { ComboLevels(b, 8); });
BENCHMARK(BM_BlendCombination)->Name("BlendSubtractiveSourceAlpha")->Apply([](auto* b) {
  ComboLevels(b, 9, {0, 4, 16, 32});
});
BENCHMARK(BM_BlendCombination)
    ->Name("BlendAdditiveSourceAlpha/BesideAlphaWeightedAdd")
    ->Apply([](auto* b) {
      ComboLevels(b, 10, {0, 4, 16, 32});
    });
BENCHMARK(BM_BlendCombination)
    ->Name("BlendSubtractiveSourceAlpha/BesideAlphaWeightedAdd")
    ->Apply([](auto* b) {
      ComboLevels(b, 11, {0, 4, 16, 32});
    });
BENCHMARK(BM_PixmanComposite)->Name("PixmanOverSolidMask")->Arg(0);
BENCHMARK(BM_PixmanComposite)->Name("PixmanOver")->Arg(1);
BENCHMARK(BM_PixmanComposite)->Name("PixmanOverA8Mask")->Arg(2);
BENCHMARK(BM_PixmanComposite)->Name("PixmanAdd")->Arg(3);
BENCHMARK(BM_PixmanComposite)->Name("PixmanAddSourceAlpha")->Arg(4);

}  // namespace
