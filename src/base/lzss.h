// LZSS codecs of the engine's own data: the byte form (scenes, saves, databases, g00 types 1
// and 2), the pixel form (32-bit images stored as 24-bit colour) and the "PACK" block (byte LZSS
// with flags read from the top bit down).
//
// Every decoder is bounded by the length of its input and by the size of its output: corrupt
// data stops decoding (the checked forms also raise their error flag) and never reads or writes
// outside the two blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "base/memory.h"

namespace sf {

// Header of a byte or pixel LZSS block; groups of one flag byte and up to 8 items follow.
struct LzssBlock {
  uint32_t packedSize;    // the whole block, this header included
  uint32_t unpackedSize;  // bytes of output (pixel form: 4 per pixel)
};
static_assert(sizeof(LzssBlock) == 8);
static_assert(offsetof(LzssBlock, packedSize) == 0);
static_assert(offsetof(LzssBlock, unpackedSize) == 4);

// Header of a "PACK" block; its groups follow at byte 16.
struct PackBlock {
  char magic[4];     // "PACK"
  uint8_t magicEnd;  // 0
  uint8_t unused[3];
  uint32_t unpackedSize;
  uint32_t totalLength;  // the whole block, this header included
};
static_assert(sizeof(PackBlock) == 16);
static_assert(offsetof(PackBlock, magicEnd) == 4);
static_assert(offsetof(PackBlock, unpackedSize) == 8);
static_assert(offsetof(PackBlock, totalLength) == 12);

// The largest unpacked size a decoder allocates for: a header asking for more is refused.
inline constexpr uint32_t kLzssMaxUnpackedSize = 256u << 20;

// Slack after the unpacked bytes of a block the byte and pixel decoders allocate.
inline constexpr uint32_t kLzssOutputSlack = 64;

// Byte form. With an empty `out` a zero-filled block of unpacked size + 64 bytes is allocated
// into it (untracked, like every decoded block: a caller that keeps it registers it or frees
// it with MemFreeUntracked); otherwise the output goes into `out`, which must hold
// `outCapacity` bytes. Returns the unpacked size (limited to the output's capacity); 0 for an
// empty or too short block, an unpacked size of 0, or one that the input cannot produce or
// that exceeds kLzssMaxUnpackedSize (nothing is allocated then).
int DecodeLzssBytes(std::span<const uint8_t> block, MemBlock& out, size_t outCapacity = 0);

// As DecodeLzssBytes; `error` is set to 0 first and to 1 when the input ends before the output
// is full, a reference points before the output's start, or a copy would run past the output's
// end. After an error the unpacked size is still returned and the output is incomplete.
int DecodeLzssBytesChecked(std::span<const uint8_t> block, MemBlock& out, int& error,
                           size_t outCapacity = 0);

// Pixel form: 32-bit BGRA output with alpha 255; otherwise as the byte form.
int DecodeLzssPixels(std::span<const uint8_t> block, MemBlock& out, size_t outCapacity = 0);
int DecodeLzssPixelsChecked(std::span<const uint8_t> block, MemBlock& out, int& error,
                            size_t outCapacity = 0);

// Checks the "PACK" magic (with its 0 byte), allocates exactly the unpacked size into the empty
// `out` and decodes the groups up to the block's total length. Returns the unpacked size; 0 for
// a wrong magic, a short header, an unpacked size of 0 or one the input cannot produce (nothing
// is allocated then).
int DecodePackBlock(std::span<const uint8_t> block, MemBlock& out);

// Encode into a new byte, respectively pixel, LzssBlock in the empty `out` (untracked), which is
// made at the size the worst case needs: its first packed-size bytes are the block. Each takes
// the longest match of the window at every step. Return the packed size, or 0 when the output
// cannot be allocated (`out` stays empty).
int EncodeLzssBytes(std::span<const uint8_t> data, MemBlock& out);
int EncodeLzssPixels(std::span<const uint32_t> pixels, MemBlock& out);

}  // namespace sf
