// The sound decoders on 60 s of 44.1 kHz stereo: NWA blocks straight into the output beside a
// memcpy of the same output, the on-demand NWA stream read in eighth-of-a-ring pieces, and the
// on-demand Ogg Vorbis stream beside a bare ov_read loop over the same file.
#include <benchmark/benchmark.h>
#include <vorbis/vorbisfile.h>

#include <map>
#include <string>
#include <vector>

#include "audio/nwa_codec.h"
#include "audio/pcm_stream.h"
#include "base/byte_ops.h"
#include "memcpy_reference.h"
#include "support/sound_writers.h"
#include "temp_file.h"

namespace {

constexpr int kRate = 44100;
constexpr int kSeconds = 60;
constexpr int kFrames = kRate * kSeconds;
// Each stereo frame takes 4 bytes (two 16-bit samples), so 60 s comes to 2,646,000 x 4 =
// 10,584,000 bytes. The benchmarks here report this one figure per iteration, which keeps their
// bytes_per_s comparable.
constexpr int64_t kPcmBytes = int64_t{kFrames} * 4;
// An eighth of a two-second ring of 16-bit stereo.
constexpr int kRingPiece = kRate * 4 * 2 / 8;

// Built on the first call and kept, so the NWA and Ogg encoders are given the same samples.
const std::vector<int16_t>& Tone() {
  static const std::vector<int16_t> tone = sf::test::TestTone(kFrames, 2, kRate);
  return tone;
}

struct NwaFile {
  std::vector<uint8_t> bytes;
  std::string path;
};

// Encodes the tone once per level and keeps both the bytes, for decoding from memory, and the
// path, for the stream. Inserting into a std::map leaves references to its elements valid, so a
// caller may hold the result while other levels are added.
const NwaFile& Nwa(int level) {
  static std::map<int, NwaFile> files;
  auto it = files.find(level);
  if (it == files.end()) {
    sf::test::NwaSpec spec;
    spec.channels = 2;
    spec.level = level;
    spec.runLength = level == 5;
    spec.blockSamples = 0x1000 * 2;
    spec.rate = kRate;
    NwaFile file;
    file.bytes = sf::test::EncodeNwa(spec, Tone()).file;
    file.path = WriteTempFile("level" + std::to_string(level) + ".nwa", file.bytes);
    it = files.emplace(level, std::move(file)).first;
  }
  return it->second;
}

// kIsIterationInvariantRate multiplies by the iteration count and divides by the time, so the
// value passed must be for one iteration. An iteration of 20 ms gives x_realtime = 60 / 0.020 =
// 3000.
void SetThroughput(benchmark::State& state, int64_t bytesPerIteration) {
  state.counters["bytes_per_s"] = benchmark::Counter(static_cast<double>(bytesPerIteration),
                                                     benchmark::Counter::kIsIterationInvariantRate);
  state.counters["x_realtime"] = benchmark::Counter(static_cast<double>(kSeconds),
                                                    benchmark::Counter::kIsIterationInvariantRate);
}

// Walks the block table and decodes the blocks one after another into a single buffer, without the
// stream layer. The encoding is done before the timed loop.
void BM_NwaDecode(benchmark::State& state) {
  const NwaFile& file = Nwa(static_cast<int>(state.range(0)));
  sf::NwaHeader header;
  std::memcpy(&header, file.bytes.data(), sizeof header);
  const uint8_t* table = file.bytes.data() + sf::kNwaHeaderBytes;
  std::vector<int16_t> out(header.dataBytes / 2);
  for (auto _ : state) {
    int16_t* dst = out.data();
    for (int b = 0; b < header.blockCount; ++b) {
      const bool last = b == header.blockCount - 1;
      // The table holds block offsets from the start of the file, so a block's size is the next
      // entry minus its own: offsets 1000 and 1600 give 600 bytes. The last block has no next
      // entry, and its size and sample count come from the header.
      const uint32_t offset = sf::ReadU32(table + b * 4);
      const uint32_t size = last ? header.lastBlockBytes : sf::ReadU32(table + b * 4 + 4) - offset;
      // The return value moves dst on, so the blocks must be decoded in order for each to land
      // right behind the one before.
      dst += sf::NwaDecodeBlock(
          16, 2, header.compressionLevel, file.bytes.data() + offset, static_cast<int>(size),
          static_cast<int>(last ? header.lastBlockSamples : header.blockSamples), header.runLength,
          0, 1 << 30, dst);
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  SetThroughput(state, kPcmBytes);
}
BENCHMARK(BM_NwaDecode)->Name("NwaDecode")->Arg(0)->Arg(2)->Arg(5)->Unit(benchmark::kMillisecond);

void BM_NwaDecodeMemcpy(benchmark::State& state) {
  // Both vectors are filled on construction, so their pages are already touched when timing
  // starts.
  std::vector<uint8_t> from(kPcmBytes, 1);
  std::vector<uint8_t> to(kPcmBytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  SetThroughput(state, kPcmBytes);
}
BENCHMARK(BM_NwaDecodeMemcpy)->Name("NwaDecodeMemcpy")->Unit(benchmark::kMillisecond);

// The whole sound through the stream reader, as the stream thread refills a ring.
void ReadWhole(sf::PcmStream& stream, std::vector<uint8_t>& piece) {
  // The stream stays open across iterations, so every pass has to rewind it and ask for a seek
  // before its first read.
  stream.position = 0;
  stream.endPos = stream.sampleCount;
  stream.loopsLeft = 0;
  stream.seekPending = 1;
  // sampleCount counts single 16-bit samples, hence the 2 bytes each. The tone's 10,584,000 bytes
  // make exactly 240 reads of 44,100 bytes.
  for (int64_t at = 0; at < int64_t{stream.sampleCount} * 2; at += kRingPiece) {
    sf::PcmStreamRead(stream, kRingPiece, piece.data());
    benchmark::DoNotOptimize(piece.data());
  }
}

// Opens the file on demand and reads it whole on each iteration.
void StreamBenchmark(benchmark::State& state, const std::string& path, int kind) {
  // The open happens once, outside the loop, so only the rewind and the reads are timed. A result
  // of 0 from PcmStreamOpen means failure and ends the run before any reading.
  sf::PcmStream stream;
  if (sf::PcmStreamOpen(stream, path.c_str(), 0, 0, kind, -1, -1) == 0) {
    state.SkipWithError("open failed");
    return;
  }
  std::vector<uint8_t> piece(kRingPiece);
  for (auto _ : state) ReadWhole(stream, piece);
  SetThroughput(state, kPcmBytes);
  sf::PcmStreamFree(stream);
}

void BM_NwaStreamRead(benchmark::State& state) {
  // Kind 1 goes with the NWA file; the Ogg benchmark passes kind 2.
  StreamBenchmark(state, Nwa(static_cast<int>(state.range(0))).path, 1);
}
BENCHMARK(BM_NwaStreamRead)
    ->Name("NwaStreamRead")
    ->Arg(0)
    ->Arg(2)
    ->Arg(5)
    ->Unit(benchmark::kMillisecond);

const std::string& OggPath() {
  static const std::string path =
      WriteTempFile("tone.ogg", sf::test::EncodeOgg(2, kRate, Tone(), 0.4f));
  return path;
}

void BM_PcmReadOgg(benchmark::State& state) { StreamBenchmark(state, OggPath(), 2); }
BENCHMARK(BM_PcmReadOgg)->Name("PcmReadOgg")->Unit(benchmark::kMillisecond);

// Opens the file once and seeks to the start on each iteration, as ReadWhole does for the stream,
// so the two timings cover the same work.
void BM_OggBareOvRead(benchmark::State& state) {
  OggVorbis_File decoder;
  if (ov_fopen(OggPath().c_str(), &decoder) != 0) {
    state.SkipWithError("open failed");
    return;
  }
  std::vector<char> piece(kRingPiece);
  int section = 0;
  for (auto _ : state) {
    ov_pcm_seek(&decoder, 0);
    // The arguments ask for little-endian, 16-bit, signed samples. One call may return fewer bytes
    // than requested, so the loop runs until ov_read gives 0 at the end of the file or a negative
    // error code.
    while (ov_read(&decoder, piece.data(), kRingPiece, 0, 2, 1, &section) > 0) {
      benchmark::DoNotOptimize(piece.data());
    }
  }
  SetThroughput(state, kPcmBytes);
  ov_clear(&decoder);
}
BENCHMARK(BM_OggBareOvRead)->Name("OggBareOvRead")->Unit(benchmark::kMillisecond);

}  // namespace
