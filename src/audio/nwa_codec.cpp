/*
 * Turns NWA images into 16-bit PCM. NwaDecodeWhole copies the header out, has NwaHeaderValid and
 * then NwaTableValid check it, allocates the output and passes the blocks in order to
 * NwaDecodeBlock, which picks a DecodeLoop instance by channel count and level. The table check
 * reads blockCount entries without testing that they fit, so the header check must come first. No
 * decoding state passes from one block to the next, so a caller may start at any block.
 */
#include "audio/nwa_codec.h"

#include <array>
#include <climits>
#include <cstring>
#include <utility>

#include "base/byte_ops.h"

namespace sf {
namespace {

// Bits of a step field and the shift of its magnitude, per compression level: codes 1-6 shift by
// code + base, code 7 by its own shift.
struct NwaLevel {
  int stepBits;
  int shiftBase;
  int bits7;
  int shift7;
};
// At level 0, code 3 shifts by 2 + 3 = 5; its 5-bit field has 4 magnitude bits, so the largest
// step is 15 << 5 = 480. Code 7 there has 7 magnitude bits shifted by 9.
constexpr NwaLevel kNwaLevels[6] = {{5, 2, 8, 9}, {4, 3, 7, 10}, {3, 4, 6, 11},
                                    {6, 1, 8, 9}, {7, 1, 8, 9},  {8, 1, 8, 9}};

// Fields of up to 8 bits, least significant first, from the 16-bit little-endian word at the
// current byte. Bytes past the block read as 0.
class NwaBits {
 public:
  NwaBits(const uint8_t* data, int size, int start) : data_(data), size_(size), byte_(start) {}

  // width may be at most 8: bit_ is below 8 once adjusted, so a field ends within the 16-bit word,
  // and stepping a single byte is enough on the next call.
  uint32_t Get(int width) {
    if (bit_ >= 8) {
      ++byte_;
      bit_ -= 8;
    }
    uint32_t word;
    // A word is read only while both its bytes lie in the block; the last byte is read alone.
    if (byte_ + 1 < size_) {
      word = ReadU16(data_ + byte_);
    } else {
      word = byte_ < size_ ? data_[byte_] : 0;
    }
    const uint32_t value = (word >> bit_) & ((1u << width) - 1);
    bit_ += width;
    return value;
  }

  // Every further field reads 0.
  bool Exhausted() const { return static_cast<int64_t>(byte_) * 8 + bit_ >= int64_t{size_} * 8; }

 private:
  const uint8_t* data_;
  int size_;
  int byte_;
  int bit_ = 0;
};

// value moved by a signed step field: the top bit is the sign, the rest the magnitude.
template <int Bits, int Shift>
inline uint16_t ApplyStep(uint16_t value, uint32_t field) {
  // With 5 bits and shift 3, field 19 (binary 10011) has the sign set and magnitude 3, so 3 << 3 =
  // 24 is subtracted.
  const uint32_t magnitude = (field & ((1u << (Bits - 1)) - 1)) << Shift;
  // The sum wraps at 16 bits and is not clamped.
  return static_cast<uint16_t>((field >> (Bits - 1)) != 0 ? value - magnitude : value + magnitude);
}

// Handles codes 1 to 7; DecodeLoop deals with code 0 itself, so the default case below is code 6.
template <int Level>
inline uint16_t ApplyCode(uint16_t value, uint32_t code, NwaBits& bits) {
  constexpr NwaLevel kL = kNwaLevels[Level];
  if (code == 7) {
    // Code 7 carries one more bit: 1 sets the value to zero, 0 is followed by a wide step field.
    if (bits.Get(1) != 0) return 0;
    return ApplyStep<kL.bits7, kL.shift7>(value, bits.Get(kL.bits7));
  }
  const uint32_t field = bits.Get(kL.stepBits);
  switch (code) {
    case 1:
      return ApplyStep<kL.stepBits, kL.shiftBase + 1>(value, field);
    case 2:
      return ApplyStep<kL.stepBits, kL.shiftBase + 2>(value, field);
    case 3:
      return ApplyStep<kL.stepBits, kL.shiftBase + 3>(value, field);
    case 4:
      return ApplyStep<kL.stepBits, kL.shiftBase + 4>(value, field);
    case 5:
      return ApplyStep<kL.stepBits, kL.shiftBase + 5>(value, field);
    default:
      return ApplyStep<kL.stepBits, kL.shiftBase + 6>(value, field);
  }
}

// limit must be at least 1, because it is tested only after a value is stored; NwaDecodeBlock sees
// to that.
template <int Channels, int Level>
int DecodeLoop(const uint8_t* block, int blockBytes, int blockSamples, bool runLength, int skip,
               int limit, int16_t* destination) {
  uint16_t value[2] = {0, 0};
  for (int c = 0; c < Channels; ++c) {
    const int at = c * 2;
    value[c] = static_cast<uint16_t>((at < blockBytes ? block[at] : 0) |
                                     (at + 1 < blockBytes ? block[at + 1] << 8 : 0));
  }
  // The bit stream begins after the 16-bit start values, at byte 2 for mono and 4 for stereo. The
  // start values are not output themselves; the first code is applied before anything is stored.
  NwaBits bits(block, blockBytes, Channels * 2);
  int stored = 0;
  uint32_t run = 0;
  int i = 0;
  for (; i < blockSamples && !bits.Exhausted(); ++i) {
    const int c = Channels == 2 ? (i & 1) : 0;
    // A run counts sample values over both channels, and each repeats its own channel's value.
    if (run != 0) {
      --run;
    } else {
      const uint32_t code = bits.Get(3);
      if (code == 0) {
        if (runLength && bits.Get(1) != 0) {
          // The count excludes the current value: a 2-bit count of 2 gives three unchanged values
          // in all. A 3 means that the real count, 0 to 255, follows in 8 bits.
          run = bits.Get(2);
          if (run == 3) run = bits.Get(8);
        }
      } else {
        value[c] = ApplyCode<Level>(value[c], code, bits);
      }
    }
    // Skipped values still have to be decoded, since each later one builds on them.
    if (i >= skip) {
      destination[stored++] = static_cast<int16_t>(value[c]);
      if (stored >= limit) return stored;
    }
  }
  // With the block's bits spent every further code reads as 0, which keeps each channel's value.
  for (i = i > skip ? i : skip; i < blockSamples; ++i) {
    // The channel follows from the position in the block, not from stored, so an odd skip begins
    // with the second channel.
    destination[stored++] = static_cast<int16_t>(value[Channels == 2 ? (i & 1) : 0]);
    if (stored >= limit) break;
  }
  return stored;
}

using DecodeFunction = int (*)(const uint8_t*, int, int, bool, int, int, int16_t*);

template <int Channels, size_t... Levels>
constexpr auto DecodersFor(std::index_sequence<Levels...>) {
  return std::array<DecodeFunction, sizeof...(Levels)>{DecodeLoop<Channels, Levels>...};
}

// Indexed by channels - 1, then by level.
constexpr std::array<std::array<DecodeFunction, 6>, 2> kDecoders = {
    DecodersFor<1>(std::make_index_sequence<6>()), DecodersFor<2>(std::make_index_sequence<6>())};

}  // namespace

bool NwaHeaderValid(const NwaHeader& header, int64_t rangeBytes) {
  if (header.channels < 1 || header.channels > 2 || header.bitsPerSample != 16) return false;
  if (header.compressionLevel < -1 || header.compressionLevel > 5) return false;
  if (rangeBytes < kNwaHeaderBytes) return false;
  // Plain PCM has no blocks, so the block fields are not looked at.
  if (header.compressionLevel == -1) return true;
  // The upper bound matters because block sizes are later cast to int.
  if (header.blockCount < 1 || header.blockSamples == 0 || header.blockSamples > INT_MAX) {
    return false;
  }
  if (header.lastBlockSamples > header.blockSamples) return false;
  // The blocks give exactly the samples the header counts, so the stream reaches its end.
  if ((int64_t{header.blockCount} - 1) * header.blockSamples + header.lastBlockSamples !=
      header.sampleCount) {
    return false;
  }
  // Two bytes per sample value. The cap on dataBytes also keeps its cast to int in NwaDecodeWhole
  // in range.
  const int64_t producible = int64_t{header.blockCount} * header.blockSamples * 2;
  if (header.dataBytes > producible || header.dataBytes > kMaxDecodedPcmBytes) return false;
  return kNwaHeaderBytes + int64_t{header.blockCount} * 4 <= rangeBytes;
}

bool NwaTableValid(const NwaHeader& header, const uint8_t* table, int64_t rangeBytes) {
  // Starts one below the first byte after the table, so a block may begin right there: with 3
  // blocks this is 55 and the first offset may be 56.
  int64_t previous = kNwaHeaderBytes + int64_t{header.blockCount} * 4 - 1;
  for (int i = 0; i < header.blockCount; ++i) {
    const int64_t offset = ReadU32(table + i * 4);
    if (offset <= previous || offset >= rangeBytes) return false;
    previous = offset;
  }
  // previous now holds the last block's offset.
  return previous + header.lastBlockBytes <= rangeBytes;
}

int NwaDecodeBlock(int bits, int channels, int level, const uint8_t* block, int blockBytes,
                   int blockSamples, int runLength, int skip, int limit, int16_t* destination) {
  if (bits != 16 || channels < 1 || channels > 2 || level < 0 || level > 5) return 0;
  if (blockSamples <= 0 || limit <= 0 || skip >= blockSamples || blockBytes < 0) return 0;
  if (skip < 0) skip = 0;
  return kDecoders[channels - 1][level](block, blockBytes, blockSamples, runLength != 0, skip,
                                        limit, destination);
}

int NwaDecodeWhole(const uint8_t* image, int64_t imageBytes, NwaDecoded& out) {
  out = {};
  if (image == nullptr || imageBytes < kNwaHeaderBytes) return 0;
  NwaHeader header;
  std::memcpy(&header, image, sizeof header);
  // Level -1 is refused here: plain PCM is not handled by this function.
  if (!NwaHeaderValid(header, imageBytes) || header.compressionLevel < 0) return 0;
  const uint8_t* table = image + kNwaHeaderBytes;
  if (!NwaTableValid(header, table, imageBytes) || header.dataBytes == 0) return 0;
  MemAlloc(out.block, static_cast<int>(header.dataBytes), "NWK_WAVE");
  if (out.block.handle == 0) return 0;
  int16_t* destination = out.block.As<int16_t>();
  // Room left in sample values. Passed as the limit, it keeps the last block from writing past the
  // allocation.
  int free = static_cast<int>(header.dataBytes / 2);
  const int last = header.blockCount - 1;
  for (int i = 0; i <= last && free > 0; ++i) {
    const uint32_t offset = ReadU32(table + i * 4);
    // The table holds offsets only, so a block's size is the distance to the next one; the last
    // block takes its size from the header.
    const uint32_t size = i == last ? header.lastBlockBytes : ReadU32(table + (i + 1) * 4) - offset;
    const uint32_t samples = i == last ? header.lastBlockSamples : header.blockSamples;
    const int stored = NwaDecodeBlock(16, header.channels, header.compressionLevel, image + offset,
                                      static_cast<int>(size), static_cast<int>(samples),
                                      header.runLength, 0, free, destination);
    destination += stored;
    free -= stored;
  }
  out.bytes = static_cast<int>(header.dataBytes);
  out.channels = header.channels;
  out.bits = header.bitsPerSample;
  out.rate = static_cast<int>(header.sampleRate);
  return 1;
}

}  // namespace sf
