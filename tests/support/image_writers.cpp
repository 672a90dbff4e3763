/*
 * Encodes test pictures in the G00, M00 and PDT layouts, appending headers, tables and pixel data
 * to byte vectors. The G00 and M00 writers pack their data with the LZSS helpers, while PDT
 * streams are made here by RunEncode on top of PdtStreamBuilder. Cell pictures are built from the
 * inside out: chunks into a part, parts into an offset table, and the table behind the regions in
 * a type 2 file. The file writers don't compare sizes with data, so the caller must pass as many
 * pixels as width and height call for, unless a damaged file is wanted.
 */
#include "support/image_writers.h"

#include <algorithm>
#include <cstring>

#include "support/lzss_builder.h"

namespace sf::test {
namespace {

// Writes the low 16 bits, low byte first; higher bits are dropped, so a width of 65537 would be
// stored as 1.
void Put16(Bytes& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(Bytes& out, uint32_t v) {
  Put16(out, v);
  Put16(out, v >> 16);
}

// Copies the record as it lies in memory, so T must be trivially copyable and laid out, padding
// included, as the file format has it.
template <typename T>
void PutRecord(Bytes& out, const T& record) {
  const auto* p = reinterpret_cast<const uint8_t*>(&record);
  out.insert(out.end(), p, p + sizeof record);
}

void PutPixels(Bytes& out, std::span<const uint32_t> pixels) {
  for (uint32_t p : pixels) Put32(out, p);
}

}  // namespace

// The type byte and the two 16-bit sizes stay unpacked; the block follows as given, which lets a
// test pass a damaged one.
Bytes G00FileWithBlock(int type, int width, int height, std::span<const uint8_t> block) {
  Bytes file{static_cast<uint8_t>(type)};
  Put16(file, width);
  Put16(file, height);
  file.insert(file.end(), block.begin(), block.end());
  return file;
}

Bytes G00Type0File(int width, int height, std::span<const uint32_t> pixels) {
  return G00FileWithBlock(0, width, height, PackLzssPixels(pixels));
}

Bytes G00Type1File(int width, int height, std::span<const uint32_t> palette,
                   std::span<const uint8_t> indices) {
  Bytes data;
  // The palette's count and colours are packed together with the indices, in one LZSS block.
  Put16(data, static_cast<uint32_t>(palette.size()));
  PutPixels(data, palette);
  data.insert(data.end(), indices.begin(), indices.end());
  return G00FileWithBlock(1, width, height, PackLzssBytes(data));
}

Bytes M00File(int width, int height, std::span<const uint8_t> levels) {
  Bytes file;
  Put16(file, static_cast<uint32_t>(width));
  Put16(file, static_cast<uint32_t>(height));
  const Bytes block = PackLzssBytes(levels);
  file.insert(file.end(), block.begin(), block.end());
  return file;
}

Bytes ChipPartBytes(const std::vector<ChipChunkSpec>& chunks, int alphaFlag) {
  // Fields not set here stay zero, among them the box and cell sizes, which G00CellsFile fills in
  // afterwards.
  ChipPartHeader header{};
  header.alphaFlag = static_cast<uint8_t>(alphaFlag);
  header.chunkCount = static_cast<uint16_t>(chunks.size());
  Bytes part;
  PutRecord(part, header);
  for (const ChipChunkSpec& c : chunks) {
    ChipChunkHeader chunk{};
    chunk.x = static_cast<uint16_t>(c.x);
    chunk.y = static_cast<uint16_t>(c.y);
    chunk.alphaFlag = static_cast<uint8_t>(c.alphaFlag);
    chunk.width = static_cast<uint16_t>(c.width);
    chunk.height = static_cast<uint16_t>(c.height);
    PutRecord(part, chunk);
    PutPixels(part, c.pixels);
  }
  return part;
}

Bytes OffsetTableBytes(const std::vector<Bytes>& items) {
  Bytes table;
  Put32(table, static_cast<uint32_t>(items.size()));
  // Offsets count from the table's start, past the count and 8 bytes an item. Items of 10, 0 and 6
  // bytes start at 4 + 24 = 28 and give the pairs (28, 10), (0, 0) and (38, 6).
  uint32_t at = 4 + 8 * static_cast<uint32_t>(items.size());
  for (const Bytes& item : items) {
    Put32(table, item.empty() ? 0 : at);
    Put32(table, static_cast<uint32_t>(item.size()));
    at += static_cast<uint32_t>(item.size());
  }
  for (const Bytes& item : items) table.insert(table.end(), item.begin(), item.end());
  table.push_back(0);  // a table block is one byte longer than its contents
  return table;
}

Bytes G00Type2File(int width, int height, std::span<const G00Region> regions,
                   std::span<const uint8_t> partsTable) {
  Bytes rest;
  Put32(rest, static_cast<uint32_t>(regions.size()));
  // The region count and records are left unpacked; only the parts table goes through LZSS.
  for (const G00Region& r : regions) PutRecord(rest, r);
  const Bytes packed = PackLzssBytes(partsTable);
  rest.insert(rest.end(), packed.begin(), packed.end());
  return G00FileWithBlock(2, width, height, rest);
}

Bytes G00CellsFile(const std::vector<ChipChunkSpec>& cells) {
  std::vector<Bytes> parts;
  std::vector<G00Region> regions;
  // The picture is as large as its widest and its tallest cell; starting from 1 keeps an empty
  // list from giving a size of 0.
  int width = 1, height = 1;
  for (const ChipChunkSpec& cell : cells) {
    const int w = cell.width, h = cell.height;
    Bytes part = ChipPartBytes({{0, 0, 1, w, h, cell.pixels}});
    ChipPartHeader header;
    // The header is copied out, changed and copied back, because a byte vector can't be relied on
    // for the struct's alignment.
    std::memcpy(&header, part.data(), sizeof header);
    header.boxWidth = header.cellWidth = w;
    header.boxHeight = header.cellHeight = h;
    std::memcpy(part.data(), &header, sizeof header);
    parts.push_back(part);
    // Corners are inclusive, so a 16 by 16 cell ends at 15, 15. The regions all start at 0, 0 and
    // overlap.
    regions.push_back({0, 0, w - 1, h - 1, 0, 0});
    width = std::max(width, w);
    height = std::max(height, h);
  }
  return G00Type2File(width, height, regions, OffsetTableBytes(parts));
}

Bytes G00PatternsFile(int count, int w, int h, uint32_t pixel) {
  const ChipChunkSpec cell{0, 0, 1, w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h, pixel)};
  return G00CellsFile(std::vector<ChipChunkSpec>(static_cast<size_t>(count), cell));
}

// Eight items share one flag byte, written ahead of them and filled from the top bit down:
// literal, copy, literal gives 0xA0. The flag's place is kept as an index because the stream moves
// in memory as it grows.
void PdtStreamBuilder::Item(bool literal, std::span<const uint8_t> bytes) {
  if (items_ == 8) {
    flagAt_ = stream_.size();
    stream_.push_back(0);
    items_ = 0;
  }
  if (literal) stream_[flagAt_] |= static_cast<uint8_t>(0x80 >> items_);
  stream_.insert(stream_.end(), bytes.begin(), bytes.end());
  ++items_;
}

PdtStreamBuilder& PdtStreamBuilder::Literal(std::initializer_list<uint8_t> bytes) {
  Item(true, {bytes.begin(), bytes.size()});
  return *this;
}

PdtStreamBuilder& PdtStreamBuilder::Copy(std::initializer_list<uint8_t> bytes) {
  Item(false, {bytes.begin(), bytes.size()});
  return *this;
}

PdtStreamBuilder& PdtStreamBuilder::Append(std::span<const uint8_t> bytes, bool isLiteral) {
  Item(isLiteral, bytes);
  return *this;
}

namespace {

// Literal units, and runs that repeat the previous unit as copies of distance 1 of at most
// `longest` units; copyItem writes the copy's bytes for a run length.
template <typename Unit, typename Literal, typename CopyItem>
Bytes RunEncode(std::span<const Unit> units, size_t shortest, size_t longest, Literal literal,
                CopyItem copyItem) {
  PdtStreamBuilder stream;
  size_t i = 0;
  while (i < units.size()) {
    size_t run = 0;
    // Counts the units equal to the one just before i, so a run can't start at the first unit. For
    // A A A B and a shortest run of 1, this gives literal A, a copy of 2 and literal B.
    while (i > 0 && i + run < units.size() && run < longest && units[i + run] == units[i - 1]) {
      ++run;
    }
    // A run below the shortest length goes out as literals, one unit a turn. shortest must be at
    // least 1, or a run of 0 would never move i on.
    if (run >= shortest) {
      const Bytes bytes = copyItem(run);
      stream.Append(bytes, false);
      i += run;
    } else {
      const Bytes bytes = literal(units[i]);
      stream.Append(bytes, true);
      ++i;
    }
  }
  return stream.Build();
}

}  // namespace

Bytes Pdt10PixelStream(std::span<const uint32_t> pixels) {
  return RunEncode<uint32_t>(
      pixels, 1, 16,
      [](uint32_t p) {
        // Three bytes a pixel, lowest first; the top byte is dropped, though the run search still
        // compares it.
        return Bytes{static_cast<uint8_t>(p), static_cast<uint8_t>(p >> 8),
                     static_cast<uint8_t>(p >> 16)};
      },
      [](size_t run) {
        Bytes b;
        // Runs of 1 to 16 are stored as 0 to 15, so the limit of 16 keeps the length within four
        // bits and the rest of the word at 0.
        Put16(b, static_cast<uint32_t>(run - 1));  // distance 1, length run
        return b;
      });
}

Bytes Pdt10LevelStream(std::span<const uint8_t> levels) {
  return RunEncode<uint8_t>(
      levels, 2, 257, [](uint8_t level) { return Bytes{level}; },
      [](size_t run) {
        Bytes b;
        // Runs of 2 to 257 are stored as 0 to 255, which fills the low byte and leaves the high
        // one 0.
        Put16(b, static_cast<uint32_t>(run - 2));  // distance 1, length run
        return b;
      });
}

Bytes Pdt11IndexStream(std::span<const uint8_t> indices) {
  // Runs of 2 to 17 go into the high four bits as 0 to 15: a run of 5 gives 0x30. The low four
  // bits stay 0.
  return RunEncode<uint8_t>(
      indices, 2, 17, [](uint8_t index) { return Bytes{index}; },
      [](size_t run) { return Bytes{static_cast<uint8_t>((run - 2) << 4)}; });
}

namespace {

Bytes PdtHeaderBytes(const char* magic, int width, int height, uint32_t maskOffset) {
  PdtHeader header{};
  std::memcpy(header.magic, magic, 5);
  header.width = static_cast<uint32_t>(width);
  header.height = static_cast<uint32_t>(height);
  header.maskOffset = maskOffset;
  Bytes file;
  PutRecord(file, header);
  return file;
}

// Called last, once the image and mask are in, because the size covers the whole file.
void SetFileSize(Bytes& file) {
  const uint32_t size = static_cast<uint32_t>(file.size());
  std::memcpy(file.data() + offsetof(PdtHeader, fileSize), &size, 4);
}

}  // namespace

Bytes Pdt10File(int width, int height, std::span<const uint8_t> image,
                std::span<const uint8_t> mask) {
  // The mask follows the image, so its offset from the file's start is header plus image; 0 marks
  // a file without one.
  const uint32_t maskOffset =
      mask.empty() ? 0 : static_cast<uint32_t>(sizeof(PdtHeader) + image.size());
  Bytes file = PdtHeaderBytes("PDT10", width, height, maskOffset);
  file.insert(file.end(), image.begin(), image.end());
  file.insert(file.end(), mask.begin(), mask.end());
  SetFileSize(file);
  return file;
}

Bytes Pdt11File(int width, int height, std::span<const uint32_t> palette,
                std::span<const uint8_t> indices, std::span<const uint32_t> distances) {
  Bytes file = PdtHeaderBytes("PDT11", width, height, 0);
  // The palette takes 256 entries whatever was passed: missing ones are 0 and further ones are
  // ignored.
  for (size_t i = 0; i < 256; ++i) Put32(file, i < palette.size() ? palette[i] : 0);
  for (size_t i = 0; i < 16; ++i) {
    // Entries the caller leaves out count up from 1, so with no distances given the table is 1 to
    // 16.
    Put32(file, i < distances.size() ? distances[i] : static_cast<uint32_t>(i + 1));
  }
  file.insert(file.end(), indices.begin(), indices.end());
  SetFileSize(file);
  return file;
}

}  // namespace sf::test
