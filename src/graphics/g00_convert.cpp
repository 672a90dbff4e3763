// The conversions of decoded images in place: merged chunks, flattening, colour keys, cutting and
// half-size copies (declared in g00_draw.h beside the drawers they prepare images for).
#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

#include "base/byte_ops.h"
#include "base/image_decoders.h"
#include "base/offset_table.h"
#include "graphics/chip_data.h"
#include "graphics/g00_draw.h"
#include "graphics/image_scale.h"
#include "graphics/palettized_blit.h"
#include "graphics/simple_blit.h"

namespace sf {

namespace {

constexpr char kHalfTmpTag[] = "G00_CONVERT_HALF_TMP";
constexpr int kTagSize = 64;

bool HasData(const G00Image* image) { return image && image->block.handle != 0; }

// An entry of a part table as stored: offset and signed size.
struct TableEntry {
  // Counted from the start of the block; 0 means no part.
  uint32_t offset;
  // Positive when the entry owns its part; negative, the owner's size with its sign turned, when
  // it shares a part owned by another entry.
  int32_t size;
};

// The entries of a part image's table that lie inside its block.
std::vector<TableEntry> ReadEntries(const G00Image* image) {
  std::vector<TableEntry> entries;
  const uint64_t size = static_cast<uint64_t>(std::max(0, image->size));
  if (size < 4) return entries;
  const uint8_t* data = image->block.As<const uint8_t>();
  const uint64_t count = ReadU32(data);
  // In 64 bits, as a count of 0x20000000 would wrap 4 + 8 * count round to 4 in 32 bits. A block
  // too short for its stated count gives no entries at all.
  if (4 + 8 * count > size) return entries;
  entries.resize(count);
  for (uint64_t i = 0; i < count; ++i) {
    entries[i] = {ReadU32(data + 4 + 8 * i), static_cast<int32_t>(ReadU32(data + 8 + 8 * i))};
  }
  return entries;
}

// Writes the low byte first, one byte at a time, so p needs no alignment.
void WriteU32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// The part header of entry i when the entry owns a part that lies inside the block.
bool OwnedPart(const G00Image* image, const TableEntry& e, int i, ChipPartHeader* header,
               std::span<const uint8_t>* bytes) {
  // Sharing entries are turned away here, so a shared part is converted once, through its owner;
  // the callers link the sharers up themselves.
  if (e.offset == 0 || e.size <= 0) return false;
  int32_t size = 0;
  const uint8_t* item = OffsetTableGet(image->block.data, image->size, i, &size);
  if (!item || size < static_cast<int32_t>(sizeof(ChipPartHeader))) return false;
  // The header is copied out, but the byte span still points into the image's block and is lost
  // once that block is replaced.
  std::memcpy(header, item, sizeof *header);
  *bytes = {item, static_cast<size_t>(size)};
  return true;
}

// A bounding box that one chunk header can hold.
bool BoxFitsChunk(const ChipPartHeader& h) {
  // A chunk header holds position and size in 16 bits, so 65535 is the largest value that survives
  // the cast in G00MergeChunks.
  return h.boxX >= 0 && h.boxY >= 0 && h.boxX <= 0xFFFF && h.boxY <= 0xFFFF && h.boxWidth >= 0 &&
         h.boxHeight >= 0 && h.boxWidth <= 0xFFFF && h.boxHeight <= 0xFFFF;
}

// Copies the chunks of a part whose pixels are word-aligned into a buffer, each moved by
// (-dx, -dy), all four bytes unchanged.
void CopyChunks(std::span<const uint8_t> part, uint32_t* pixels, int width, int height, int dx,
                int dy) {
  ForEachChipChunk(part, [&](const ChipChunk<const uint8_t>& c) {
    if (reinterpret_cast<uintptr_t>(c.pixels) % alignof(uint32_t) != 0) return;
    // Takes the chunk from cell coordinates to buffer coordinates: with dx = 10, a chunk at x = 12
    // starts in column 2. The four -1 leave the whole buffer open.
    SimpleBlit(c.x - dx,
               SimpleBlitRecord{pixels, width, height, reinterpret_cast<const uint32_t*>(c.pixels),
                                c.width, c.height, 0, 0, 0, c.y - dy, -1, -1, -1, -1, 255});
  });
}

// Reads the tag of the present block, so that its replacement can be allocated under the same one;
// call it before the old block is freed.
void TagOf(const G00Image* image, char (&tag)[kTagSize]) {
  MemGetTag(image->block.handle, tag, kTagSize);
}

// The record takes the new block in place of its old one.
void ReplaceBlock(G00Image* image, MemBlock& block, int size) {
  // The image ends as the sole owner: its old block is freed and the caller's handle is cleared.
  MemFree(image->block);
  image->block = block;
  image->size = size;
  block = MemBlock{};
}

}  // namespace

// Rebuilds the table so that an owned part has one chunk covering its bounding box. The first pass
// checks and sizes the parts, the second writes them. The image changes only at the very end, so a
// return of 0 leaves it as it was; otherwise the new size is returned.
int G00MergeChunks(G00Image* image) {
  if (!HasData(image) || image->type != kG00ImageParts) return 0;
  const std::vector<TableEntry> entries = ReadEntries(image);
  if (entries.empty()) return 0;
  const size_t n = entries.size();
  // Sized in 64 bits over the boxes that a single chunk can hold; any other box refuses the merge.
  uint64_t total = 4 + 8 * uint64_t{n};
  std::vector<ChipPartHeader> headers(n);
  std::vector<std::span<const uint8_t>> parts(n);
  std::vector<bool> owns(n);
  for (size_t i = 0; i < n; ++i) {
    owns[i] = OwnedPart(image, entries[i], static_cast<int>(i), &headers[i], &parts[i]);
    if (!owns[i]) continue;
    if (!BoxFitsChunk(headers[i])) return 0;
    // Two headers and four bytes a pixel of the box: a 20 x 10 box adds 800 bytes to the headers.
    total += sizeof(ChipPartHeader) + sizeof(ChipChunkHeader) +
             uint64_t{static_cast<uint32_t>(headers[i].boxWidth)} * headers[i].boxHeight * 4;
  }
  if (total > INT32_MAX - 1) return 0;
  char tag[kTagSize];
  TagOf(image, tag);
  MemBlock merged;
  MemAlloc(merged, static_cast<int>(total), tag);
  if (merged.handle == 0) return 0;
  uint8_t* out = merged.As<uint8_t>();
  WriteU32(out, static_cast<uint32_t>(n));
  std::vector<TableEntry> written(n);
  uint32_t at = static_cast<uint32_t>(4 + 8 * n);
  for (size_t i = 0; i < n; ++i) {
    // Starts as an empty entry: size 0 makes OwnedPart pass it over, and the write position does
    // not move for it.
    TableEntry e{at, 0};
    if (owns[i]) {
      ChipPartHeader h = headers[i];
      h.chunkCount = 1;
      ChipChunkHeader chunk{};
      chunk.x = static_cast<uint16_t>(h.boxX);
      chunk.y = static_cast<uint16_t>(h.boxY);
      chunk.alphaFlag = headers[i].alphaFlag;
      chunk.width = static_cast<uint16_t>(h.boxWidth);
      chunk.height = static_cast<uint16_t>(h.boxHeight);
      std::memcpy(out + at, &h, sizeof h);
      std::memcpy(out + at + sizeof h, &chunk, sizeof chunk);
      const uint32_t pixelsAt = at + sizeof h + sizeof chunk;
      // The chunk's origin is the box corner, so the pixels are copied relative to that corner.
      CopyChunks(parts[i], reinterpret_cast<uint32_t*>(out + pixelsAt), h.boxWidth, h.boxHeight,
                 h.boxX, h.boxY);
      e.size = static_cast<int32_t>(pixelsAt - at + uint32_t(h.boxWidth) * h.boxHeight * 4);
      at += static_cast<uint32_t>(e.size);
    } else if (entries[i].size < 0) {
      // A sharing entry follows the first earlier owner of the same stored part.
      for (size_t j = 0; j < i; ++j) {
        if (owns[j] && entries[j].offset == entries[i].offset) {
          // The owner was written in an earlier turn, so its new offset is known; the negative
          // size marks the entry as sharing.
          e = {written[j].offset, -written[j].size};
          break;
        }
      }
    }
    written[i] = e;
    WriteU32(out + 4 + 8 * i, e.offset);
    WriteU32(out + 8 + 8 * i, static_cast<uint32_t>(e.size));
  }
  // Only now may the old block go, as the spans in parts pointed into it until the last copy.
  ReplaceBlock(image, merged, static_cast<int>(total));
  return static_cast<int>(total);
}

// Turns a part or palettised image into one plain sheet of 32-bit pixels, width x height, and
// returns its size in bytes. On 0 the image is unchanged, because type and block are replaced only
// after the new block has been obtained.
int G00Flatten(G00Image* image) {
  if (!HasData(image) || image->width <= 0 || image->height <= 0) return 0;
  if (image->type != kG00ImageParts && image->type != kG00ImagePalettised) return 0;
  const uint64_t bytes = uint64_t{static_cast<uint32_t>(image->width)} * image->height * 4;
  if (bytes > INT32_MAX) return 0;
  char tag[kTagSize];
  TagOf(image, tag);
  MemBlock flat;
  MemAlloc(flat, static_cast<int>(bytes), tag);
  if (flat.handle == 0) return 0;
  uint32_t* pixels = flat.As<uint32_t>();
  if (image->type == kG00ImageParts) {
    const std::vector<TableEntry> entries = ReadEntries(image);
    for (size_t i = 0; i < entries.size(); ++i) {
      ChipPartHeader header;
      std::span<const uint8_t> part;
      if (OwnedPart(image, entries[i], static_cast<int>(i), &header, &part)) {
        // Parts of all patterns land on the same sheet at their cell positions, in table order, so
        // a later part replaces an earlier one where they overlap.
        CopyChunks(part, pixels, image->width, image->height, 0, 0);
      }
    }
    image->type = kG00ImageAlpha;
  } else {
    G00DrawCellToBuffer(image, 0, pixels, image->width, image->height, 0, 0, -1, -1, -1, -1, 255);
    // The result is typed opaque, so the alpha bytes are filled: 0x00123456 becomes 0xFF123456.
    for (uint64_t i = 0; i < bytes / 4; ++i) pixels[i] |= 0xFF000000u;
    image->type = kG00ImageOpaque;
  }
  ReplaceBlock(image, flat, static_cast<int>(bytes));
  return static_cast<int>(bytes);
}

void G00ColorKeyFromCorner(G00Image* image) {
  if (!HasData(image) || image->width <= 0 || image->height <= 0) return;
  if (image->type != kG00ImageOpaque && image->type != kG00ImageAlpha) return;
  // The block must hold the whole picture before its first pixel is read as the key; the product
  // is taken in 64 bits so that it cannot wrap for large sizes.
  if (uint64_t{static_cast<uint32_t>(image->width)} * image->height * 4 >
      static_cast<uint64_t>(std::max(0, image->size))) {
    return;
  }
  const uint8_t* key = image->block.As<const uint8_t>();
  ColorKeyToAlpha(image->block.As<uint32_t>(), image->width, image->height, key[0], key[1], key[2]);
}

// True tells the caller to stop: there is nothing to cut, the image stays as it is, or flattening
// failed. False means the image is now 32-bit and can be cut.
bool G00PrepareForCut(G00Image* image, int colorKey, int count, int x, int y, int cellWidth,
                      int cellHeight) {
  if (!HasData(image) || (image->width <= 0 && image->height <= 0)) return true;
  switch (image->type) {
    case kG00ImageOpaque:
      if (colorKey) G00ColorKeyFromCorner(image);
      return false;
    case kG00ImageAlpha:
      return false;
    case kG00ImageParts:
      if (G00ImageGetPatternCount(image) >= 2) return true;
      // One cell covering the whole image is what a part image with fewer than two patterns
      // already is, so flattening and cutting again would gain nothing.
      if (count == 1 && x == 0 && y == 0 && cellWidth == image->width &&
          cellHeight == image->height) {
        return true;
      }
      return G00Flatten(image) == 0;
    default:
      return true;
  }
}

namespace {

// The pixels of a 32-bit image whose block holds them all, for the cutters.
uint32_t* CuttablePixels(G00Image* image) {
  if (image->type != kG00ImageOpaque && image->type != kG00ImageAlpha) return nullptr;
  // Stricter than the callers' own test, which stops only when both sides are below 1; here one
  // such side is enough.
  if (image->width <= 0 || image->height <= 0) return nullptr;
  if (uint64_t{static_cast<uint32_t>(image->width)} * image->height * 4 >
      static_cast<uint64_t>(std::max(0, image->size))) {
    return nullptr;
  }
  return image->block.As<uint32_t>();
}

}  // namespace

void G00CutIntoCells(G00Image* image, int colorKey, int count, int x, int y, int cellWidth,
                     int cellHeight, int originX, int originY, int across) {
  if (!HasData(image) || (image->width <= 0 && image->height <= 0)) return;
  count = std::max(count, 1);
  // A cell size below 1 stands for the full side of the image, and the start on that axis goes
  // back to 0 so that the cell still fits.
  if (cellWidth < 1) {
    cellWidth = image->width;
    x = 0;
  }
  if (cellHeight < 1) {
    cellHeight = image->height;
    y = 0;
  }
  if (G00PrepareForCut(image, colorKey, count, x, y, cellWidth, cellHeight)) return;
  uint32_t* pixels = CuttablePixels(image);
  if (!pixels) return;
  char tag[kTagSize];
  TagOf(image, tag);
  ImageCutIntoParts(pixels, image->width, image->height, image, false, count, x, y, cellWidth,
                    cellHeight, originX, originY, across != 0, tag);
}

// Unlike G00CutIntoCells, this has no colour key switch: an opaque image is always keyed from its
// corner first. A part image with two or more patterns counts as cut already and is left alone.
void G00CutByRects(G00Image* image, int count, const int32_t* rects) {
  if (!HasData(image) || (image->width <= 0 && image->height <= 0) || count <= 0) return;
  switch (image->type) {
    case kG00ImageOpaque:
      G00ColorKeyFromCorner(image);
      break;
    case kG00ImageAlpha:
      break;
    case kG00ImageParts:
      if (G00ImageGetPatternCount(image) >= 2 || G00Flatten(image) == 0) return;
      break;
    default:
      return;
  }
  uint32_t* pixels = CuttablePixels(image);
  if (!pixels) return;
  char tag[kTagSize];
  TagOf(image, tag);
  ImageCutByRects(pixels, image->width, image->height, image, count, rects, tag);
}

namespace {

// A block of the size made even on both sides (the extra column and row stay 0).
struct EvenBlock {
  // Not freed by the struct: whoever calls MakeEvenBlock has to free it.
  MemBlock block;
  int width = 0;
  int height = 0;
};

bool MakeEvenBlock(int width, int height, EvenBlock* out) {
  // An odd side grows by one, 15 to 16, so that halving it later leaves no remainder.
  out->width = width + (width & 1);
  out->height = height + (height & 1);
  if (out->width <= 0 || out->height <= 0) return false;
  // Tested in 64 bits first, because the allocation below multiplies in plain int.
  if (int64_t{out->width} * out->height * 4 > INT32_MAX) return false;
  MemAlloc(out->block, out->width * out->height * 4, kHalfTmpTag);
  return out->block.handle != 0;
}

}  // namespace

// Fills an empty destination; one that already has a block is left untouched. A 32-bit image is
// scaled in one piece, while a part image is scaled part by part into a new table with the same
// entry numbers, so pattern numbers stay valid.
void G00MakeHalfSize(const G00Image* source, G00Image* destination) {
  if (!HasData(source) || !destination || destination->block.handle != 0) return;
  char tag[kTagSize];
  TagOf(source, tag);
  if (source->type == kG00ImageOpaque || source->type == kG00ImageAlpha) {
    EvenBlock even;
    if (!MakeEvenBlock(source->width, source->height, &even)) return;
    G00CopyPattern(source, 0, even.block.As<uint32_t>(), even.width, even.height);
    destination->width = even.width / 2;
    destination->height = even.height / 2;
    destination->type = source->type;
    ScaleImageToSize(even.block.As<uint32_t>(), even.width, even.height, destination->width,
                     destination->height, destination->block, tag, 0, 0);
    destination->size =
        destination->block.handle != 0 ? destination->width * destination->height * 4 : 0;
    MemFree(even.block);
    return;
  }
  if (source->type != kG00ImageParts) return;
  *destination = *source;
  // Drops the source's handle that came with the copy, so that the appends below build a block of
  // the destination's own.
  destination->block = MemBlock{};
  destination->size = 0;
  const std::vector<TableEntry> entries = ReadEntries(source);
  const int count = static_cast<int>(entries.size());
  // The entries as they stand in the new table, kept so that later sharing entries can find their
  // owner's new place.
  std::vector<TableEntry> made(entries.size(), TableEntry{0, 0});
  for (int i = 0; i < count; ++i) {
    ChipPartHeader h;
    std::span<const uint8_t> part;
    if (OwnedPart(source, entries[i], i, &h, &part)) {
      // The part is copied relative to its bounding box, so that a box away from the cell's
      // corner keeps all its pixels; the origin point moves with it.
      MemBlock half;
      EvenBlock even;
      // An empty box or a failed allocation leaves half without a block, which leads to an empty
      // entry below instead of a gap in the numbering.
      if (h.boxWidth > 0 && h.boxHeight > 0 && MakeEvenBlock(h.boxWidth, h.boxHeight, &even)) {
        CopyChunks(part, even.block.As<uint32_t>(), even.width, even.height, h.boxX, h.boxY);
        ScaleImageToSize(even.block.As<uint32_t>(), even.width, even.height, even.width / 2,
                         even.height / 2, half, "G00_CONVERT_HALF_HALF", 0, 0);
      }
      MemBlock chip;
      // The origin is taken relative to the box and then halved: an origin at 50 with the box at
      // 10 gives (50 - 10) / 2 = 20.
      const int chipSize =
          half.handle != 0 ? ConvertToChipData(-1, -1, -1, -1, half.As<uint32_t>(), even.width / 2,
                                               even.height / 2, true, (h.originX - h.boxX) / 2,
                                               (h.originY - h.boxY) / 2, chip)
                           : 0;
      // Appended even when there is no data, since entry i of the new table has to stand for entry
      // i of the source.
      const int32_t size =
          OffsetTableAppend(destination->block, count, tag, chip.data, chip.handle ? chipSize : 0);
      if (size > 0) destination->size = size;
      MemFree(chip);
      MemFree(half);
      MemFree(even.block);
    } else {
      // A sharing entry takes its owner's new place; anything else stays an empty entry.
      int owner = -1;
      // The size test in the loop condition limits the search to sharing entries, and only an
      // earlier entry that really received data counts as the owner.
      for (int j = 0; j < i && entries[i].size < 0; ++j) {
        if (entries[j].offset == entries[i].offset && made[j].size > 0) {
          owner = j;
          break;
        }
      }
      if (owner < 0) {
        const int32_t size = OffsetTableAppend(destination->block, count, kHalfTmpTag, nullptr, 0);
        if (size > 0) destination->size = size;
      } else if (destination->block.handle != 0) {
        // Sharing adds no bytes to the block, so the entry's two fields are written straight into
        // the table, with the size negated.
        uint8_t* out = destination->block.As<uint8_t>();
        WriteU32(out + 4 + 8 * static_cast<size_t>(i), made[owner].offset);
        WriteU32(out + 8 + 8 * static_cast<size_t>(i), static_cast<uint32_t>(-made[owner].size));
      }
    }
    if (destination->block.handle != 0) {
      const uint8_t* out = destination->block.As<const uint8_t>();
      // Read back from the table because the append decides where the part lies; without this a
      // later sharing entry would find no owner.
      made[i] = {ReadU32(out + 4 + 8 * static_cast<size_t>(i)),
                 static_cast<int32_t>(ReadU32(out + 8 + 8 * static_cast<size_t>(i)))};
    }
  }
}

}  // namespace sf
