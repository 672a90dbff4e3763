// The NWA sound format: a 44-byte header, a table of block offsets and independently decodable
// blocks of delta codes. Each block holds a start value per channel and a bit stream whose code
// precision depends on the compression level; the stream reader starts at any block, which is how
// it loops and seeks. The engine only decodes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/memory.h"
#include "base/record_layout.h"

namespace sf {

// The file's header (little-endian). A level of -1 means the data after the header is plain PCM.
struct NwaHeader {
  uint16_t channels;
  uint16_t bitsPerSample;
  uint32_t sampleRate;
  int32_t compressionLevel;
  int32_t runLength;  // non-zero: a zero-delta code may be followed by a run count
  int32_t blockCount;
  uint32_t dataBytes;  // decoded PCM bytes
  uint32_t unused24;
  uint32_t sampleCount;       // decoded sample values, all channels counted
  uint32_t blockSamples;      // sample values per block, all channels counted
  uint32_t lastBlockSamples;  // sample values in the last block
  uint32_t lastBlockBytes;    // compressed size of the last block
};
static_assert(sizeof(NwaHeader) == 44);
SF_REGION(NwaHeader, channels, 0, 2);
SF_REGION(NwaHeader, bitsPerSample, 2, 2);
SF_REGION(NwaHeader, sampleRate, 4, 4);
SF_REGION(NwaHeader, compressionLevel, 8, 4);
SF_REGION(NwaHeader, runLength, 12, 4);
SF_REGION(NwaHeader, blockCount, 16, 4);
SF_REGION(NwaHeader, dataBytes, 20, 4);
SF_REGION(NwaHeader, unused24, 24, 4);
SF_REGION(NwaHeader, sampleCount, 28, 4);
SF_REGION(NwaHeader, blockSamples, 32, 4);
SF_REGION(NwaHeader, lastBlockSamples, 36, 4);
SF_REGION(NwaHeader, lastBlockBytes, 40, 4);

constexpr int kNwaHeaderBytes = 44;
// No decoded sound is made larger than this, whatever a file's header claims.
constexpr int64_t kMaxDecodedPcmBytes = 256 * 1024 * 1024;

// Checks a header read from a file or archive range of rangeBytes bytes: one or two channels of
// 16 bits, level -1 to 5; for a compressed file also at least one block, a block size above 0, a
// last block no larger, a data size the blocks can produce (and within kMaxDecodedPcmBytes) and
// an offset table inside the range.
bool NwaHeaderValid(const NwaHeader& header, int64_t rangeBytes);

// Checks the block offset table (blockCount little-endian u32 read from byte 44): each offset lies
// past the table, increases, and the last block ends inside the range.
bool NwaTableValid(const NwaHeader& header, const uint8_t* table, int64_t rangeBytes);

// Decodes one block of blockSamples sample values from the blockBytes compressed bytes at block.
// The first skip values are decoded but not stored; storing stops after limit values. Output is
// 16-bit, channels interleaved. Returns the values stored: 0 for bits other than 16, channels
// other than 1 or 2, or a level outside 0-5. Bits past the block's bytes read as 0.
int NwaDecodeBlock(int bits, int channels, int level, const uint8_t* block, int blockBytes,
                   int blockSamples, int runLength, int skip, int limit, int16_t* destination);

// The decoded sound of a whole NWA file image.
struct NwaDecoded {
  MemBlock block;  // tag "NWK_WAVE", owned by the caller
  int bytes = 0;
  int channels = 0;
  int bits = 0;
  int rate = 0;
};

// Decodes a complete NWA file image of imageBytes bytes into a new block of dataBytes bytes.
// 1 on success; 0 (nothing allocated) for an image whose header or table does not hold.
int NwaDecodeWhole(const uint8_t* image, int64_t imageBytes, NwaDecoded& out);

}  // namespace sf
