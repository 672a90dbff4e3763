// Sound fixtures made at test time: WAV files with chunks chosen by the test, NWA files from an
// encoder of our own that returns what its model of the decoder reconstructs, and Ogg Vorbis
// streams encoded with libvorbisenc.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sf::test {

// 16-bit PCM as little-endian bytes, and back.
std::vector<uint8_t> PcmBytes(const std::vector<int16_t>& samples);
std::vector<int16_t> PcmSamples(const uint8_t* bytes, size_t count);

// A tone with a slow sweep, channels interleaved (the right channel a little louder), so that
// neighbouring samples differ in every way a codec meets.
std::vector<int16_t> TestTone(int frames, int channels, int rate, int amplitude = 12000);

// One RIFF chunk; declaredSize -1 writes the body's own size.
struct RiffChunk {
  std::string id;
  std::vector<uint8_t> body;
  int64_t declaredSize = -1;
};
// "RIFF", the size, the form and the chunks, each body padded to an even length.
std::vector<uint8_t> BuildRiff(const std::vector<RiffChunk>& chunks, const char* form = "WAVE");
// A "fmt " chunk of size bytes (at least 16 hold every field; fewer cut the body short).
RiffChunk WavFmtChunk(int channels, int bits, int rate, int formatTag = 1, int size = 16);
RiffChunk WavDataChunk(std::vector<uint8_t> pcm, int64_t declaredSize = -1);
// A plain WAV file: "fmt " then "data".
std::vector<uint8_t> MakeWav(int channels, int bits, int rate, const std::vector<uint8_t>& pcm);

// Bits packed least significant first, as the NWA decoder reads them.
class NwaBitWriter {
 public:
  void Put(uint32_t value, int width);
  // A signed step field of width bits: the top bit the sign, the rest the magnitude.
  void PutStep(int magnitude, bool negative, int width);
  const std::vector<uint8_t>& Bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
  int bit_ = 0;
};

struct NwaSpec {
  int channels = 1;
  int level = 2;  // -1 writes the PCM uncompressed
  bool runLength = false;
  int blockSamples = 512;  // all channels counted; even for stereo
  int rate = 22050;
};

struct NwaFixture {
  std::vector<uint8_t> file;
  std::vector<int16_t> decoded;  // what the decoder must give back, sample for sample
};

NwaFixture EncodeNwa(const NwaSpec& spec, const std::vector<int16_t>& pcm);

// An NWA file of hand-built blocks: each block is its bytes (start values and bit stream) and its
// sample count. The header's sizes follow from them.
std::vector<uint8_t> BuildNwa(int channels, int level, bool runLength, int blockSamples,
                              const std::vector<std::vector<uint8_t>>& blocks, int lastBlockSamples,
                              int rate = 22050);

// An Ogg Vorbis stream of the interleaved samples (any channel count libvorbisenc takes).
std::vector<uint8_t> EncodeOgg(int channels, int rate, const std::vector<int16_t>& pcm,
                               float quality = 0.4f);

// koe voice archives. A block is given by its coded bytes: empty for a silent block, 1024 bytes
// of sample-table indexes, or 4-bit codes (low half of each byte first).
struct KoeEntrySpec {
  uint16_t voiceNo;
  std::vector<std::vector<uint8_t>> blocks;
};
std::vector<uint8_t> BuildKoeArchive(const std::vector<KoeEntrySpec>& entries, uint32_t rate);

// Codes for 1024-sample blocks of pcm (the last block padded with its last sample), chosen with
// the format's step and sample tables; decoded receives what a decoder reconstructs.
std::vector<std::vector<uint8_t>> EncodeKoeBlocks(const std::vector<int16_t>& pcm,
                                                  std::vector<int16_t>& decoded);
// The format's tables, built by their rules.
uint8_t KoeStepRule(int index);
int16_t KoeSampleRule(int value);

// nwk and ovk archives: a count, then (size, offset, number) entries, ovk with the sample count
// (frames) too, then the entries' bytes.
struct VoiceTableEntry {
  uint32_t voiceNo;
  std::vector<uint8_t> bytes;
  int32_t sampleCount = 0;  // ovk only
};
std::vector<uint8_t> BuildNwkArchive(const std::vector<VoiceTableEntry>& entries);
std::vector<uint8_t> BuildOvkArchive(const std::vector<VoiceTableEntry>& entries);

}  // namespace sf::test
