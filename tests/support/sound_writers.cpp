/*
 * Builds sound files in memory for fixtures: WAV, NWA, Ogg Vorbis and voice archives. The Put
 * helpers append little-endian integers to a growing vector, and the container writers work out
 * offsets from block or entry sizes before the data goes in. The NWA and KOE encoders track the
 * decoder's value as they go, choose each code against it and hand back the reconstruction, so a
 * test knows the exact samples to expect. EncodeNwa cuts samples into blocks and leaves header and
 * offset table to BuildNwa, which also takes blocks made by hand.
 */
#include "support/sound_writers.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace sf::test {
namespace {

void PutU16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  PutU16(out, v & 0xFFFF);
  PutU16(out, v >> 16);
}

void SetU32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Step bits, the shift of code 1, the bits and shift of code 7, per level.
struct LevelParams {
  // The widths include the sign bit, so 5 bits hold steps up to 15. Each code from 2 to 6 shifts
  // one more than the code before: at level 0, codes 1 to 6 shift by 3 to 8 and code 7 by 9.
  int stepBits;
  int shift1;
  int bits7;
  int shift7;
};
constexpr LevelParams kLevels[6] = {{5, 3, 8, 9}, {4, 4, 7, 10}, {3, 5, 6, 11},
                                    {6, 2, 8, 9}, {7, 2, 8, 9},  {8, 2, 8, 9}};

std::vector<uint8_t> NwaHeaderBytes(int channels, int level, bool runLength, int blockCount,
                                    uint32_t dataBytes, uint32_t blockSamples,
                                    uint32_t lastBlockSamples, uint32_t lastBlockBytes, int rate) {
  std::vector<uint8_t> out;
  PutU16(out, static_cast<uint32_t>(channels));
  PutU16(out, 16);
  PutU32(out, static_cast<uint32_t>(rate));
  PutU32(out, static_cast<uint32_t>(level));
  PutU32(out, runLength ? 1 : 0);
  PutU32(out, static_cast<uint32_t>(blockCount));
  PutU32(out, dataBytes);
  PutU32(out, 0);
  PutU32(out, dataBytes / 2);
  PutU32(out, blockSamples);
  PutU32(out, lastBlockSamples);
  PutU32(out, lastBlockBytes);
  return out;
}

// Encodes one block, appending the decoder's reconstruction to decoded.
std::vector<uint8_t> EncodeBlock(const NwaSpec& spec, const int16_t* pcm, int count,
                                 std::vector<int16_t>& decoded) {
  const LevelParams p = kLevels[spec.level];
  std::vector<uint8_t> block;
  // Each channel's first sample is stored raw ahead of the bits, so its difference below is 0.
  // There is room for two channels at most.
  int value[2] = {0, 0};
  for (int c = 0; c < spec.channels; ++c) {
    value[c] = c < count ? pcm[c] : 0;
    PutU16(block, static_cast<uint16_t>(value[c]));
  }
  NwaBitWriter bits;
  int run = 0;
  for (int i = 0; i < count; ++i) {
    const int c = spec.channels == 2 ? (i & 1) : 0;
    if (run > 0) {
      --run;
      decoded.push_back(static_cast<int16_t>(value[c]));
      continue;
    }
    const int target = pcm[i];
    // The difference is to the reconstructed value, not to the previous source sample, so rounding
    // errors do not add up. Half a step is added before the shift: at level 0 a difference of 3
    // gives (3 + 4) >> 3 = 0 and counts as no change, while 4 gives 1.
    const int delta = target - value[c];
    const int magnitude1 = (std::abs(delta) + (1 << (p.shift1 - 1))) >> p.shift1;
    if (delta == 0 || magnitude1 == 0) {
      bits.Put(0, 3);
      if (spec.runLength) {
        // A run counts the samples of both channels together and takes only exact matches, so it
        // adds no error. It stops at 255, the most that 8 bits hold. A length of 0 costs one bit,
        // 1 or 2 cost three, longer ones eleven.
        int k = 0;
        while (i + 1 + k < count && k < 255) {
          const int j = i + 1 + k;
          if (pcm[j] != value[spec.channels == 2 ? (j & 1) : 0]) break;
          ++k;
        }
        if (k == 0) {
          bits.Put(0, 1);
        } else if (k <= 2) {
          bits.Put(1, 1);
          bits.Put(static_cast<uint32_t>(k), 2);
        } else {
          bits.Put(1, 1);
          bits.Put(3, 2);
          bits.Put(static_cast<uint32_t>(k), 8);
        }
        run = k;
      }
    } else if (target == 0 && std::abs(delta) > (1 << p.shift7)) {
      bits.Put(7, 3);
      bits.Put(1, 1);
      value[c] = 0;
    } else {
      const int maxStep = (1 << (p.stepBits - 1)) - 1;
      int code = 0;
      int shift = p.shift7;
      int width = p.bits7;
      // Takes the first shift whose rounded step fits, as it is the finest. At level 0 a
      // difference of 100 moves by 13 << 3 = 104 with code 1, 1000 by 8 << 7 = 1024 with code 5,
      // and 5000 fits none, so code 7 moves it by 10 << 9 = 5120.
      for (int t = 1; t <= 6; ++t) {
        const int s = p.shift1 + t - 1;
        if (((std::abs(delta) + (1 << (s - 1))) >> s) <= maxStep) {
          code = t;
          shift = s;
          width = p.stepBits;
          break;
        }
      }
      // The cap matters only for code 7: at level 0 a difference of 65535 rounds to 128, one more
      // than its 8 bits can hold beside the sign.
      int m = std::min((std::abs(delta) + (1 << (shift - 1))) >> shift, (1 << (width - 1)) - 1);
      // Keep within 16 bits: the decoder would wrap.
      while (m > 0 && (value[c] + (delta < 0 ? -m : m) * (1 << shift) > 32767 ||
                       value[c] + (delta < 0 ? -m : m) * (1 << shift) < -32768)) {
        --m;
      }
      if (code == 0) {
        bits.Put(7, 3);
        bits.Put(0, 1);
      } else {
        bits.Put(static_cast<uint32_t>(code), 3);
      }
      bits.PutStep(m, delta < 0, width);
      value[c] += (delta < 0 ? -m : m) * (1 << shift);
    }
    decoded.push_back(static_cast<int16_t>(value[c]));
  }
  block.insert(block.end(), bits.Bytes().begin(), bits.Bytes().end());
  return block;
}

}  // namespace

std::vector<uint8_t> PcmBytes(const std::vector<int16_t>& samples) {
  std::vector<uint8_t> out;
  out.reserve(samples.size() * 2);
  for (int16_t s : samples) PutU16(out, static_cast<uint16_t>(s));
  return out;
}

std::vector<int16_t> PcmSamples(const uint8_t* bytes, size_t count) {
  std::vector<int16_t> out(count);
  for (size_t i = 0; i < count; ++i) {
    out[i] = static_cast<int16_t>(bytes[i * 2] | bytes[i * 2 + 1] << 8);
  }
  return out;
}

std::vector<int16_t> TestTone(int frames, int channels, int rate, int amplitude) {
  std::vector<int16_t> out;
  out.reserve(static_cast<size_t>(frames) * channels);
  double phase = 0;
  for (int f = 0; f < frames; ++f) {
    const double frequency = 220.0 + 660.0 * f / std::max(frames, 1);
    // Summing the phase keeps it free of jumps while the pitch climbs from 220 Hz towards 880. It
    // runs on through the pauses: at 8000 Hz, frames 3000 to 3999 are silent.
    phase += 2 * M_PI * frequency / rate;
    const double envelope = (f / (rate / 8)) % 4 == 3 ? 0.0 : 1.0;  // short pauses
    for (int c = 0; c < channels; ++c) {
      const double v = envelope * amplitude * (1.0 + 0.25 * c) * std::sin(phase + c);
      out.push_back(static_cast<int16_t>(std::clamp(v, -32768.0, 32767.0)));
    }
  }
  return out;
}

std::vector<uint8_t> BuildRiff(const std::vector<RiffChunk>& chunks, const char* form) {
  std::vector<uint8_t> out;
  for (const char* id : {"RIFF", form}) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(id[i]));
    if (id != form) PutU32(out, 0);  // the size, set at the end
  }
  for (const RiffChunk& chunk : chunks) {
    out.insert(out.end(), chunk.id.begin(), chunk.id.begin() + 4);
    // A declared size of 0 or more replaces the real one, while the whole body is still written.
    // The pad byte after an odd body counts in the RIFF size but not in the chunk's.
    PutU32(out,
           static_cast<uint32_t>(chunk.declaredSize >= 0 ? chunk.declaredSize : chunk.body.size()));
    out.insert(out.end(), chunk.body.begin(), chunk.body.end());
    if (chunk.body.size() % 2 != 0) out.push_back(0);
  }
  SetU32(out, 4, static_cast<uint32_t>(out.size() - 8));
  return out;
}

RiffChunk WavFmtChunk(int channels, int bits, int rate, int formatTag, int size) {
  std::vector<uint8_t> body;
  PutU16(body, static_cast<uint32_t>(formatTag));
  PutU16(body, static_cast<uint32_t>(channels));
  PutU32(body, static_cast<uint32_t>(rate));
  PutU32(body, static_cast<uint32_t>(rate * channels * bits / 8));
  PutU16(body, static_cast<uint32_t>(channels * bits / 8));
  PutU16(body, static_cast<uint32_t>(bits));
  // The fields above take 16 bytes; a larger size adds zeros, a smaller one cuts fields off.
  body.resize(static_cast<size_t>(size), 0);
  return {"fmt ", body};
}

RiffChunk WavDataChunk(std::vector<uint8_t> pcm, int64_t declaredSize) {
  return {"data", std::move(pcm), declaredSize};
}

std::vector<uint8_t> MakeWav(int channels, int bits, int rate, const std::vector<uint8_t>& pcm) {
  return BuildRiff({WavFmtChunk(channels, bits, rate), WavDataChunk(pcm)});
}

void NwaBitWriter::Put(uint32_t value, int width) {
  for (int i = 0; i < width; ++i) {
    // Bits fill a byte from its lowest bit up: Put(5, 3) and then Put(1, 1) give 13. Unused bits
    // of the last byte stay 0.
    if (bit_ % 8 == 0) bytes_.push_back(0);
    if ((value >> i) & 1) bytes_.back() |= static_cast<uint8_t>(1 << (bit_ % 8));
    ++bit_;
  }
}

void NwaBitWriter::PutStep(int magnitude, bool negative, int width) {
  // Sign and magnitude, not two's complement: -3 in 5 bits is 16 + 3 = 19.
  Put(static_cast<uint32_t>(magnitude) | (negative ? 1u << (width - 1) : 0u), width);
}

NwaFixture EncodeNwa(const NwaSpec& spec, const std::vector<int16_t>& pcm) {
  NwaFixture out;
  const int total = static_cast<int>(pcm.size());
  if (spec.level < 0) {
    out.file = NwaHeaderBytes(spec.channels, -1, false, 0, static_cast<uint32_t>(total * 2), 0, 0,
                              0, spec.rate);
    const std::vector<uint8_t> data = PcmBytes(pcm);
    out.file.insert(out.file.end(), data.begin(), data.end());
    out.decoded = pcm;
    return out;
  }
  std::vector<std::vector<uint8_t>> blocks;
  // EncodeBlock takes a block's first sample as channel 0, so with two channels blockSamples has
  // to be even.
  for (int at = 0; at < total; at += spec.blockSamples) {
    const int count = std::min(spec.blockSamples, total - at);
    blocks.push_back(EncodeBlock(spec, pcm.data() + at, count, out.decoded));
  }
  // 2500 samples in blocks of 1024 make three blocks and leave 2500 - 2048 = 452 for the last.
  const int last = total - (static_cast<int>(blocks.size()) - 1) * spec.blockSamples;
  out.file = BuildNwa(spec.channels, spec.level, spec.runLength, spec.blockSamples, blocks, last,
                      spec.rate);
  return out;
}

std::vector<uint8_t> BuildNwa(int channels, int level, bool runLength, int blockSamples,
                              const std::vector<std::vector<uint8_t>>& blocks, int lastBlockSamples,
                              int rate) {
  const int count = static_cast<int>(blocks.size());
  const uint32_t total = static_cast<uint32_t>((count - 1) * blockSamples + lastBlockSamples);
  std::vector<uint8_t> out =
      NwaHeaderBytes(channels, level, runLength, count, total * 2,
                     static_cast<uint32_t>(blockSamples), static_cast<uint32_t>(lastBlockSamples),
                     static_cast<uint32_t>(blocks.empty() ? 0 : blocks.back().size()), rate);
  // Offsets count from the start of the file: with three blocks the first is at 44 + 12 = 56.
  uint32_t offset = static_cast<uint32_t>(out.size() + count * 4);
  for (const std::vector<uint8_t>& block : blocks) {
    PutU32(out, offset);
    offset += static_cast<uint32_t>(block.size());
  }
  for (const std::vector<uint8_t>& block : blocks)
    out.insert(out.end(), block.begin(), block.end());
  return out;
}

std::vector<uint8_t> EncodeOgg(int channels, int rate, const std::vector<int16_t>& pcm,
                               float quality) {
  std::vector<uint8_t> out;
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) {
    vorbis_info_clear(&info);
    return out;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1234);  // a fixed serial number keeps the bytes the same every run
  ogg_page page;
  ogg_packet packet;
  auto writePage = [&out](const ogg_page& p) {
    out.insert(out.end(), p.header, p.header + p.header_len);
    out.insert(out.end(), p.body, p.body + p.body_len);
  };
  ogg_packet header, headerComment, headerCode;
  vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
  // The three header packets are flushed on their own so that the audio begins on a new page, as
  // Ogg Vorbis requires.
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &headerComment);
  ogg_stream_packetin(&stream, &headerCode);
  while (ogg_stream_flush(&stream, &page) != 0) writePage(page);

  const int frames = static_cast<int>(pcm.size()) / channels;
  constexpr int kChunk = 1024;
  for (int at = 0;; at += kChunk) {
    // 2500 frames go in as 1024, 1024 and 452; on the fourth turn n is negative, so 0 frames are
    // written, the encoder is drained and the loop ends.
    const int n = std::min(kChunk, frames - at);
    if (n > 0) {
      float** buffer = vorbis_analysis_buffer(&dsp, n);
      for (int f = 0; f < n; ++f) {
        for (int c = 0; c < channels; ++c) {
          buffer[c][f] = pcm[static_cast<size_t>(at + f) * channels + c] / 32768.0f;
        }
      }
    }
    // A write of no frames ends the stream.
    vorbis_analysis_wrote(&dsp, std::max(n, 0));
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) writePage(page);
      }
    }
    if (n <= 0) break;
  }
  while (ogg_stream_flush(&stream, &page) != 0) writePage(page);
  // The info is cleared last because the encoder state refers to it.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

namespace {

std::vector<uint8_t> BuildVoiceTable(const std::vector<VoiceTableEntry>& entries, bool ovk) {
  std::vector<uint8_t> out;
  PutU32(out, static_cast<uint32_t>(entries.size()));
  // Two entries put the first data at 4 + 2 * 16 = 36 with ovk and at 28 without.
  const uint32_t entryBytes = ovk ? 16 : 12;
  uint32_t offset = static_cast<uint32_t>(4 + entries.size() * entryBytes);
  for (const VoiceTableEntry& e : entries) {
    PutU32(out, static_cast<uint32_t>(e.bytes.size()));
    PutU32(out, offset);
    PutU32(out, e.voiceNo);
    if (ovk) PutU32(out, static_cast<uint32_t>(e.sampleCount));
    offset += static_cast<uint32_t>(e.bytes.size());
  }
  for (const VoiceTableEntry& e : entries) out.insert(out.end(), e.bytes.begin(), e.bytes.end());
  return out;
}

}  // namespace

uint8_t KoeStepRule(int index) {
  // Indexes 0 to 4 give 0, 255, 1, 254 and 2; subtracted modulo 256 they move the value by 0, +1,
  // -1, +2 and -2. Low indexes are small moves, and the 256 indexes together reach every value.
  const int k = index / 2;
  return static_cast<uint8_t>(index % 2 == 0 ? k : 255 - k);
}

int16_t KoeSampleRule(int value) {
  // The curve is quadratic around 128: 130 gives 7 and 126 gives -7. The ends are set apart to
  // reach full scale, since the formula gives 32257 for 255 and -32767 for 0.
  if (value == 255) return 32767;
  if (value == 0) return -32768;
  const int k = value - 128;
  return static_cast<int16_t>(k == 0 ? 0 : k > 0 ? 2 * k * k - 1 : -(2 * k * k - 1));
}

std::vector<std::vector<uint8_t>> EncodeKoeBlocks(const std::vector<int16_t>& pcm,
                                                  std::vector<int16_t>& decoded) {
  std::vector<std::vector<uint8_t>> blocks;
  for (size_t at = 0; at < pcm.size(); at += 1024) {
    std::vector<int> codes;
    // Each block starts from 0 again, so it decodes without the ones before. The last sample is
    // repeated to fill the final block, so decoded can be longer than pcm.
    int value = 0;
    for (size_t i = at; i < at + 1024; ++i) {
      const int target = pcm[std::min(i, pcm.size() - 1)];
      int best = 0;
      for (int index = 1; index < 256; ++index) {
        const int v = (value - KoeStepRule(index)) & 0xFF;
        const int b = (value - KoeStepRule(best)) & 0xFF;
        // A tie keeps the lower index, whose code is never longer.
        if (std::abs(KoeSampleRule(v) - target) < std::abs(KoeSampleRule(b) - target)) best = index;
      }
      if (best < 15) {
        codes.push_back(best);
      } else {
        // An index from 15 up takes three nibbles, the low half before the high: 200 becomes 15,
        // 8, 12.
        codes.insert(codes.end(), {15, best & 0x0F, best >> 4});
      }
      value = (value - KoeStepRule(best)) & 0xFF;
      decoded.push_back(KoeSampleRule(value));
    }
    std::vector<uint8_t> block((codes.size() + 1) / 2, 0);
    for (size_t i = 0; i < codes.size(); ++i) {
      block[i / 2] |= static_cast<uint8_t>(codes[i] << (i % 2 == 0 ? 0 : 4));
    }
    // 1024 bytes would read as table indexes: one more byte of codes that are never reached.
    if (block.size() == 1024) block.push_back(0);
    blocks.push_back(block);
  }
  return blocks;
}

std::vector<uint8_t> BuildKoeArchive(const std::vector<KoeEntrySpec>& entries, uint32_t rate) {
  std::vector<uint8_t> out(16, 0);
  PutU32(out, static_cast<uint32_t>(entries.size()));
  PutU32(out, 0);
  PutU32(out, rate);
  PutU32(out, 0);
  // The header is 32 bytes, and an entry's offset points to its table of 16-bit block sizes, with
  // the blocks right behind. With two entries the first is at 48; if it holds one block of 600
  // bytes, the second is at 48 + 602 = 650.
  uint32_t offset = static_cast<uint32_t>(32 + entries.size() * 8);
  std::vector<uint8_t> data;
  for (const KoeEntrySpec& e : entries) {
    PutU16(out, e.voiceNo);
    PutU16(out, static_cast<uint32_t>(e.blocks.size()));
    PutU32(out, offset + static_cast<uint32_t>(data.size()));
    for (const std::vector<uint8_t>& b : e.blocks) PutU16(data, static_cast<uint32_t>(b.size()));
    for (const std::vector<uint8_t>& b : e.blocks) data.insert(data.end(), b.begin(), b.end());
  }
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

std::vector<uint8_t> BuildNwkArchive(const std::vector<VoiceTableEntry>& entries) {
  return BuildVoiceTable(entries, false);
}

std::vector<uint8_t> BuildOvkArchive(const std::vector<VoiceTableEntry>& entries) {
  return BuildVoiceTable(entries, true);
}

}  // namespace sf::test
