// LZSS decoding against memcpy of the same output and beside libdeflate's inflate of the same
// data, and encoding of a save-sized block.
#include <benchmark/benchmark.h>
#include <libdeflate.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>
#include <vector>

#include "base/lzss.h"
#include "base/memory.h"
#include "memcpy_reference.h"

namespace {

// A picture with the regions a game image has: gradients, flat fills, a noisy photo-like area
// and text-like strokes.
std::vector<uint32_t> RealisticPicture(int width, int height) {
  std::mt19937 rng(1);
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint32_t p;
      if (y < height / 3) {
        p = static_cast<uint32_t>(x * 255 / width) << 16 | static_cast<uint32_t>(y % 256) << 8;
      } else if (x < width / 2) {
        p = (x / 40 + y / 40) % 2 ? 0x203040 : 0xE0D0C0;
        if ((x * 7 + y * 3) % 97 < 3) p = 0x000000;
      } else {
        p = (0x808080 + (rng() & 0x0F0F0F)) & 0xFFFFFF;
      }
      pixels[static_cast<size_t>(y) * width + x] = 0xFF000000u | p;
    }
  }
  return pixels;
}

// Scenario-like bytes: text with repeats, command bytes and small numbers.
std::vector<uint8_t> ScriptLikeBytes(size_t size) {
  std::mt19937 rng(2);
  static const char* words[] = {"\x82\xa0\x82\xa2", "#MESSAGE", "\x81\x75", "return", "obj", "  "};
  std::vector<uint8_t> data;
  while (data.size() < size) {
    if (rng() % 3 == 0) {
      for (int n = 0; n < 6; ++n) data.push_back(static_cast<uint8_t>(rng() % 64));
    } else {
      const char* w = words[rng() % 6];
      data.insert(data.end(), w, w + std::strlen(w));
    }
  }
  data.resize(size);
  return data;
}

// Mostly zeros, with text slots and integer tables, as a save state is.
std::vector<uint8_t> SaveStateLike(size_t size) {
  std::mt19937 rng(3);
  std::vector<uint8_t> data(size, 0);
  for (size_t at = 0; at + 4096 < size; at += 4096 * 3) {
    for (size_t i = 0; i < 300; ++i)
      data[at + i] = static_cast<uint8_t>("\x82\xb1\x82\xf1text"[i % 8]);
    for (size_t i = 0; i < 400; i += 4) data[at + 1024 + i] = static_cast<uint8_t>(rng() % 10);
  }
  return data;
}

std::vector<uint8_t> Encoded(const void* data, size_t bytes, bool pixels) {
  sf::MemBlock block;
  const int size =
      pixels ? sf::EncodeLzssPixels({static_cast<const uint32_t*>(data), bytes / 4}, block)
             : sf::EncodeLzssBytes({static_cast<const uint8_t*>(data), bytes}, block);
  std::vector<uint8_t> out(block.As<uint8_t>(), block.As<uint8_t>() + size);
  sf::MemFreeUntracked(block);
  return out;
}

// Seconds per memcpy of `bytes`, the reference each decoder is reported against.
double MemcpySeconds(size_t bytes) {
  const std::vector<uint8_t> from(bytes, 0x5A);
  return MemcpyNanoseconds(from.data(), bytes) * 1e-9;
}

// Decodes the block once per iteration; returns the seconds per decode.
template <typename Decode>
double RunDecode(benchmark::State& state, const std::vector<uint8_t>& block, size_t outBytes,
                 Decode decode) {
  std::vector<uint8_t> output(outBytes);
  sf::MemBlock out{1, output.data()};
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    int error = 0;
    benchmark::DoNotOptimize(decode(block, out, error, outBytes));
    if (error) state.SkipWithError("decode failed");
    benchmark::ClobberMemory();
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
      static_cast<double>(state.iterations());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * outBytes));
  state.counters["memcpy_ratio"] = seconds / MemcpySeconds(outBytes);
  state.counters["packed_ratio"] = static_cast<double>(block.size()) / outBytes;
  return seconds;
}

void BM_DecodeLzssPixels1280x720(benchmark::State& state) {
  const std::vector<uint32_t> picture = RealisticPicture(1280, 720);
  const std::vector<uint8_t> block = Encoded(picture.data(), picture.size() * 4, true);
  RunDecode(state, block, picture.size() * 4, sf::DecodeLzssPixelsChecked);
}
BENCHMARK(BM_DecodeLzssPixels1280x720)->Unit(benchmark::kMillisecond);

void BM_DecodeLzssBytes1MB(benchmark::State& state) {
  const std::vector<uint8_t> data = ScriptLikeBytes(1 << 20);
  const std::vector<uint8_t> block = Encoded(data.data(), data.size(), false);
  RunDecode(state, block, data.size(), sf::DecodeLzssBytesChecked);
}
BENCHMARK(BM_DecodeLzssBytes1MB)->Unit(benchmark::kMillisecond);

// ---- The byte decoder beside libdeflate ----

// Bytes drawn with low values more likely (the smaller of two random bytes): a pair of them
// seldom repeats inside the window, so nearly every item is a literal, while their uneven
// frequencies still give the inflate reference coded literals rather than stored blocks.
std::vector<uint8_t> LiteralHeavyBytes(size_t size) {
  std::mt19937 rng(4);
  std::vector<uint8_t> data(size);
  for (uint8_t& byte : data) byte = static_cast<uint8_t>(std::min(rng() & 255, rng() & 255));
  return data;
}

// The data sets of the byte decoder, 1 MB each: literal-heavy, text-like, and picture bytes.
std::vector<uint8_t> ByteDataSet(int which) {
  if (which == 0) return LiteralHeavyBytes(1 << 20);
  if (which == 1) return ScriptLikeBytes(1 << 20);
  const std::vector<uint32_t> picture = RealisticPicture(512, 512);
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(picture.data());
  return std::vector<uint8_t>(bytes, bytes + picture.size() * 4);
}

std::vector<uint8_t> Deflated(const std::vector<uint8_t>& data) {
  libdeflate_compressor* compressor = libdeflate_alloc_compressor(6);
  std::vector<uint8_t> out(libdeflate_deflate_compress_bound(compressor, data.size()));
  out.resize(
      libdeflate_deflate_compress(compressor, data.data(), data.size(), out.data(), out.size()));
  libdeflate_free_compressor(compressor);
  return out;
}

// Inflates the block into out once per call; false when it does not give out.size() bytes.
bool Inflate(libdeflate_decompressor* decompressor, const std::vector<uint8_t>& block,
             std::vector<uint8_t>& out) {
  size_t actual = 0;
  return libdeflate_deflate_decompress(decompressor, block.data(), block.size(), out.data(),
                                       out.size(), &actual) == LIBDEFLATE_SUCCESS &&
         actual == out.size();
}

double InflateSeconds(const std::vector<uint8_t>& block, size_t outBytes) {
  constexpr int kRuns = 20;
  libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor();
  std::vector<uint8_t> out(outBytes);
  Inflate(decompressor, block, out);
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kRuns; ++i) {
    Inflate(decompressor, block, out);
    benchmark::ClobberMemory();
  }
  libdeflate_free_decompressor(decompressor);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kRuns;
}

// Argument: the data set. vs_libdeflate = decoded bytes/s over libdeflate's in the same run.
void BM_DecodeLzssByteData(benchmark::State& state) {
  const std::vector<uint8_t> data = ByteDataSet(static_cast<int>(state.range(0)));
  const std::vector<uint8_t> block = Encoded(data.data(), data.size(), false);
  const double inflateSeconds = InflateSeconds(Deflated(data), data.size());
  const double seconds = RunDecode(state, block, data.size(), sf::DecodeLzssBytesChecked);
  state.counters["vs_libdeflate"] = inflateSeconds / seconds;
}
BENCHMARK(BM_DecodeLzssByteData)->Name("DecodeLzssLiteralHeavy")->Arg(0);
BENCHMARK(BM_DecodeLzssByteData)->Name("DecodeLzssText")->Arg(1);
BENCHMARK(BM_DecodeLzssByteData)->Name("DecodeLzssPixelBytes")->Arg(2);

// Argument: the data set.
void BM_LibdeflateInflate(benchmark::State& state) {
  const std::vector<uint8_t> data = ByteDataSet(static_cast<int>(state.range(0)));
  const std::vector<uint8_t> block = Deflated(data);
  libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor();
  std::vector<uint8_t> out(data.size());
  for (auto _ : state) {
    if (!Inflate(decompressor, block, out)) state.SkipWithError("inflate failed");
    benchmark::ClobberMemory();
  }
  libdeflate_free_decompressor(decompressor);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
  state.counters["packed_ratio"] = static_cast<double>(block.size()) / data.size();
}
BENCHMARK(BM_LibdeflateInflate)->Name("LibdeflateInflateLiteralHeavy")->Arg(0);
BENCHMARK(BM_LibdeflateInflate)->Name("LibdeflateInflateText")->Arg(1);
BENCHMARK(BM_LibdeflateInflate)->Name("LibdeflateInflatePixelBytes")->Arg(2);

void BM_EncodeLzssBytesSaveState(benchmark::State& state) {
  const std::vector<uint8_t> data = SaveStateLike(2600 * 1024);
  for (auto _ : state) {
    sf::MemBlock block;
    benchmark::DoNotOptimize(sf::EncodeLzssBytes(data, block));
    sf::MemFreeUntracked(block);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_EncodeLzssBytesSaveState)->Unit(benchmark::kMillisecond);

}  // namespace
