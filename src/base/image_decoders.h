// Decoders of the engine's two image formats, g00 and PDT: from a file image in memory into
// 32-bit pixels (bytes blue, green, red, alpha; rows top-down) or 8-bit forms, and the 8-bit
// masks made from alpha or grey. The loaders that find and cache image files sit in graphics.
//
// Every count, offset and size read from a file is checked against the file before it is used
// (in 64 bits): bad data gives no image, or for data that runs out early an image whose missing
// part stays zero, never a read or write outside the blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "base/memory.h"

namespace sf {

// g00 file: u8 type (0, 1 or 2), u16 width, u16 height, then for types 0 and 1 an LzssBlock
// (pixel form for type 0, byte form for type 1); type 2 has a u32 region count n, n regions and
// then a byte-form LzssBlock of an offset table with one ChipData part per region.
constexpr int kG00HeaderBytes = 5;
constexpr int kG00RegionCountAt = 5;
constexpr int kG00RegionsAt = 9;

// One region of a type-2 file: inclusive corners in the image and the pattern's origin. Two
// regions whose corners are equal show the same part.
struct G00Region {
  int32_t x1, y1, x2, y2;
  int32_t originX, originY;

  bool operator==(const G00Region&) const = default;
};
static_assert(sizeof(G00Region) == 24);
static_assert(offsetof(G00Region, x2) == 8);
static_assert(offsetof(G00Region, originX) == 16);

// A ChipData part: this header, then chunkCount chunks one directly after another.
struct ChipPartHeader {
  uint8_t alphaFlag;  // becomes the chunk's flag when the chunks are merged into one
  uint8_t reserved;
  uint16_t chunkCount;
  int32_t boxX, boxY, boxWidth, boxHeight;  // union of the chunks, in the cell's coordinates
  int32_t originX, originY;
  int32_t cellWidth, cellHeight;
  uint8_t reserved2[80];
};
static_assert(sizeof(ChipPartHeader) == 116);
static_assert(offsetof(ChipPartHeader, chunkCount) == 2);
static_assert(offsetof(ChipPartHeader, boxX) == 4);
static_assert(offsetof(ChipPartHeader, originX) == 20);
static_assert(offsetof(ChipPartHeader, cellWidth) == 28);
static_assert(offsetof(ChipPartHeader, reserved2) == 36);

// A chunk: this header, then width x height 32-bit pixels.
struct ChipChunkHeader {
  uint16_t x, y;      // in the cell's coordinates
  uint8_t alphaFlag;  // 0 every pixel opaque, 1 the alpha is used, anything else ends the part
  uint8_t reserved;
  uint16_t width, height;
  uint8_t reserved2[82];
};
static_assert(sizeof(ChipChunkHeader) == 92);
static_assert(offsetof(ChipChunkHeader, alphaFlag) == 4);
static_assert(offsetof(ChipChunkHeader, width) == 6);
static_assert(offsetof(ChipChunkHeader, height) == 8);

// One chunk of a part as ForEachChipChunk hands it out; the pixels lie inside the part.
template <typename Byte>
struct ChipChunk {
  int x, y, alphaFlag, width, height;
  Byte* pixels;  // width x height x 4 bytes, not necessarily aligned
};

// Visits the chunks of a part in order. Stops at a chunk whose alpha flag is neither 0 nor 1 and
// at the first chunk whose header or pixels would reach past the part's bytes. Returns the
// number of chunks visited.
template <typename Byte, typename Visit>
int ForEachChipChunk(std::span<Byte> part, Visit visit);

// The type, width and height of a g00 header.
struct G00HeaderFields {
  int type = 0;
  int width = 0;
  int height = 0;
};

// Reads the 5-byte header (the type is not checked); 0 (fields untouched) when the file is
// shorter, else 1.
int G00ReadHeader(std::span<const uint8_t> file, G00HeaderFields* fields);

// The decoders of g00 files. header (may be null) receives the file's header; error (may be
// null) is set to 0 first and to 1 when the data is damaged. A target that already holds a
// block is written in place and must hold targetCapacity bytes; an empty one receives a new
// block registered under tag. An unpacked size other than the one the header implies is
// damage: nothing is handed out and 0 is returned.

// Type 0: width x height pixels with alpha 255. Returns the unpacked size.
int DecodeG00Type0(std::span<const uint8_t> file, MemBlock& target, size_t targetCapacity,
                   const char* tag, G00HeaderFields* header, int* error);

// Type 1: u16 palette count c, c colours of 4 bytes, one index byte per pixel. With
// keepPalettised and an empty target that data itself becomes the target (result width x height,
// outBytes the unpacked size); otherwise each pixel becomes its palette colour (all four bytes;
// an index beyond the file's palette gives 0) and the result and outBytes are width x height x 4.
int DecodeG00Type1(std::span<const uint8_t> file, bool keepPalettised, MemBlock& target,
                   size_t targetCapacity, int* outBytes, const char* tag, G00HeaderFields* header,
                   int* error);

// Type 2: the offset table of parts goes into the empty target (a target that holds a block
// gets nothing: 0). The region table is copied into a block tagged "G00_CUT_DATA" that goes to
// regions when both region outs are given, and is freed otherwise. Returns the unpacked size.
int DecodeG00Type2(std::span<const uint8_t> file, MemBlock& target, const char* tag,
                   G00HeaderFields* header, MemBlock* regions, int* regionCount, int* error);

// Draws the parts of a type-2 image onto a 32-bit image: for each region in order, unless an
// earlier region has the same corners or its table item is missing or empty, each chunk of its
// part is copied whole (all four bytes) at (x1 + chunk x, y1 + chunk y), clipped to the image.
void ComposeG00Parts(std::span<const uint8_t> parts, std::span<const G00Region> regions,
                     uint32_t* pixels, int width, int height);

// PDT file header; PDT10 image data follows at 32 (up to the mask, or the file size), PDT11 has
// its palette at 32, a table of 16 u32 distances at 1056 and the index stream at 1120.
struct PdtHeader {
  char magic[8];  // "PDT10" or "PDT11", the text ending at byte 5
  uint32_t fileSize;
  uint32_t width;
  uint32_t height;
  uint8_t unused[8];
  uint32_t maskOffset;  // PDT10: from the file start, 0 = no mask
};
static_assert(sizeof(PdtHeader) == 32);
static_assert(offsetof(PdtHeader, fileSize) == 8);
static_assert(offsetof(PdtHeader, width) == 12);
static_assert(offsetof(PdtHeader, maskOffset) == 28);

constexpr int kPdt11PaletteAt = 32;
constexpr int kPdt11DistancesAt = 1056;
constexpr int kPdt11IndicesAt = 1120;
// Mask indicator of a PDT11, and the image type of its 8-bit form.
constexpr int kPdt11Mask = 3;
// The 8-bit form of a PDT11: u16 256, the 1024-byte palette, then the indices.
constexpr int kPdtIndexedHeaderBytes = 1026;

// PDT10: width, height and the mask offset; PDT11: width, height and 3; anything else (also a
// file whose sizes do not fit it): all three 0. Out-arguments may be null.
void GetPdtInfo(std::span<const uint8_t> file, int* width, int* height, int* mask);

// The PDT image decoders write into a target that holds a block (targetCapacity bytes, at least
// width x height x 4) or allocate one of width x (height + 1) x 4 bytes. width and height are
// set to 0 first.

// PDT10 -> DecodePdt10Image, PDT11 -> DecodePdt11Image, or DecodePdt11Indices when eightBit is
// set. mask receives 1 for a PDT10 with a mask, 0 without, 3 for the 8-bit PDT11 and 0 for the
// 32-bit one. Returns width x height x 4 (32-bit) or width x height (8-bit), 0 for anything that
// is not a PDT or cannot be decoded.
int DecodePdtImage(std::span<const uint8_t> file, MemBlock& target, size_t targetCapacity,
                   int* mask, bool eightBit, int* width, int* height);

// Colours stored premultiplied by the mask level are made plain again; without a mask every
// alpha is 255. Returns the height, 0 when nothing was decoded.
int DecodePdt10Image(std::span<const uint8_t> file, MemBlock& target, size_t targetCapacity,
                     int* width, int* height, int* hasMask);

// Each index becomes its palette colour with alpha 255; a copy that reaches back before the first
// index reads index 0. Returns width x height x 4.
int DecodePdt11Image(std::span<const uint8_t> file, MemBlock& target, size_t targetCapacity,
                     int* width, int* height, int* mask);

// The 8-bit form into a new block of width x (height + 1) + 1026 bytes; a target that already
// holds a block gets nothing (0). Returns width x height.
int DecodePdt11Indices(std::span<const uint8_t> file, MemBlock& target, int* width, int* height,
                       int* mask);

// An 8-bit mask of width x (height + 4) bytes: PDT10 from its mask data (hasMask 1) or, without
// one, the grey level of each pixel (hasMask 0); PDT11 the blue byte of each pixel's palette
// colour. Returns width x height, 0 when nothing was decoded.
int DecodePdtMask(std::span<const uint8_t> file, MemBlock& target, size_t targetCapacity,
                  int* width, int* height, int* hasMask);
int DecodePdt10Mask(std::span<const uint8_t> file, MemBlock& target, size_t targetCapacity,
                    int* width, int* height, int* hasMask);
int DecodePdt11Mask(std::span<const uint8_t> file, MemBlock& target, size_t targetCapacity,
                    int* width, int* height, int* hasMask);

// Fills the whole mask with 255, then copies the alpha bytes of the overlapping rows and columns.
void ExtractAlphaMask(uint8_t* mask, int maskWidth, int maskHeight, const uint32_t* pixels,
                      int imageWidth, int imageHeight);

// The grey level of a pixel: 30, 59 and 11 per cent of red, green and blue in 1/256 steps.
inline int PixelGreyLevel(const uint8_t* pixel) {
  return (pixel[2] * 7680 / 100 + pixel[1] * 15104 / 100 + pixel[0] * 2816 / 100) >> 8;
}

// One grey level per pixel.
void ConvertToGreyMask(uint8_t* mask, const uint32_t* pixels, int width, int height);

template <typename Byte, typename Visit>
int ForEachChipChunk(std::span<Byte> part, Visit visit) {
  if (part.size() < sizeof(ChipPartHeader)) return 0;
  const int count = part[2] | part[3] << 8;
  size_t at = sizeof(ChipPartHeader);
  int visited = 0;
  for (; visited < count; ++visited) {
    if (part.size() - at < sizeof(ChipChunkHeader)) break;
    Byte* head = part.data() + at;
    const int alphaFlag = head[offsetof(ChipChunkHeader, alphaFlag)];
    if (alphaFlag != 0 && alphaFlag != 1) break;
    const int width = head[6] | head[7] << 8;
    const int height = head[8] | head[9] << 8;
    const size_t bytes = static_cast<size_t>(width) * height * 4;
    at += sizeof(ChipChunkHeader);
    if (part.size() - at < bytes) break;
    visit(ChipChunk<Byte>{head[0] | head[1] << 8, head[2] | head[3] << 8, alphaFlag, width, height,
                          part.data() + at});
    at += bytes;
  }
  return visited;
}

}  // namespace sf
