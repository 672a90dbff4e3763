// Writers of g00, m00 and PDT image files for tests, fuzz seeds and benchmarks, built from the file
// formats: g00 data is packed with the engine's own LZSS encoders; PDT streams are written item
// by item or by a small run encoder.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include "base/image_decoders.h"

namespace sf::test {

using Bytes = std::vector<uint8_t>;

// A g00 header and the data block after it, which may be any bytes (to state damaged files).
Bytes G00FileWithBlock(int type, int width, int height, std::span<const uint8_t> block);

// Type 0 of width x height pixels (their alpha is not stored).
Bytes G00Type0File(int width, int height, std::span<const uint32_t> pixels);

// Type 1: the palette (any count) and one index per pixel.
Bytes G00Type1File(int width, int height, std::span<const uint32_t> palette,
                   std::span<const uint8_t> indices);

// One chunk of a ChipData part.
struct ChipChunkSpec {
  int x = 0;
  int y = 0;
  int alphaFlag = 0;
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // width x height
};

// A ChipData part holding the chunks; the header's box, origin and cell are left 0.
Bytes ChipPartBytes(const std::vector<ChipChunkSpec>& chunks, int alphaFlag = 1);

// An offset table with one entry per item; an empty item makes an empty entry.
Bytes OffsetTableBytes(const std::vector<Bytes>& items);

// Type 2: the region table and the parts table, packed.
Bytes G00Type2File(int width, int height, std::span<const G00Region> regions,
                   std::span<const uint8_t> partsTable);

// Type 2 with one pattern per cell, each one part of a single chunk filling its cell (pattern i is
// region i, at the cell's own size; the chunk's x, y and alpha flag are not used).
Bytes G00CellsFile(const std::vector<ChipChunkSpec>& cells);
// Type 2 of count patterns, each one part of a single w x h chunk of the pixel filling its cell
// (pattern i is region i).
Bytes G00PatternsFile(int count, int w, int h, uint32_t pixel);

// An m00 mask file: width and height, then the levels (width x height, row after row) packed by
// the engine's byte-LZSS encoder.
Bytes M00File(int width, int height, std::span<const uint8_t> levels);

// A PDT item stream: flag bytes read from bit 7 down, a new one after every 8 items.
class PdtStreamBuilder {
 public:
  PdtStreamBuilder& Literal(std::initializer_list<uint8_t> bytes);
  PdtStreamBuilder& Copy(std::initializer_list<uint8_t> bytes);
  // Items of another builder, in order.
  PdtStreamBuilder& Append(std::span<const uint8_t> bytes, bool isLiteral);
  const Bytes& Build() const { return stream_; }

 private:
  void Item(bool literal, std::span<const uint8_t> bytes);
  Bytes stream_;
  size_t flagAt_ = 0;
  int items_ = 8;
};

// PDT10 colour stream of the stored B, G, R of each pixel; repeats of the previous pixel become
// copies of distance 1.
Bytes Pdt10PixelStream(std::span<const uint32_t> pixels);
// PDT10 mask stream of one level per pixel; repeats of the previous level become copies.
Bytes Pdt10LevelStream(std::span<const uint8_t> levels);
// PDT11 index stream; repeats of the previous index become copies through distance entry 0,
// which Pdt11File sets to 1.
Bytes Pdt11IndexStream(std::span<const uint8_t> indices);

// PDT10 with the image stream and, when mask is not empty, the mask stream after it.
Bytes Pdt10File(int width, int height, std::span<const uint8_t> image,
                std::span<const uint8_t> mask = {});

// PDT11 with a 256-colour palette (missing colours 0), 16 distances (missing ones: entry i is
// i + 1) and the index stream.
Bytes Pdt11File(int width, int height, std::span<const uint32_t> palette,
                std::span<const uint8_t> indices, std::span<const uint32_t> distances = {});

}  // namespace sf::test
