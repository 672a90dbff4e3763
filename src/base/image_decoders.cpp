#include "base/image_decoders.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "base/byte_ops.h"
#include "base/lzss.h"
#include "base/offset_table.h"

namespace sf {
namespace {

constexpr char kCutDataTag[] = "G00_CUT_DATA";
constexpr char kPdt10ImageTag[] = "PDT_UNPACK10_DATA";
constexpr char kPdt11ImageTag[] = "PDT_UNPACK11_DATA";
constexpr char kPdt11IndexTag[] = "PDT_UNPACK11_INDEX";
constexpr char kPdt10MaskTag[] = "PDT_UNPACK10_MASK_DATA";
constexpr char kPdt11MaskTag[] = "PDT_UNPACK11_MASK_DATA";
constexpr char kPdt11MaskIndexTag[] = "PDT_UNPACK11_MASK_INDEX";

void SetFlag(int* flag, int value) {
  if (flag) *flag = value;
}

// Hands a block the LZSS decoder made (untracked) to the memory manager under the caller's tag.
void RegisterDecoded(const MemBlock& block, uint64_t size, const char* tag) {
  MemRegister(block.handle, static_cast<int>(size), tag);
}

// The LZSS block of a g00 file and the unpacked size its header states (0 when it has none).
std::span<const uint8_t> G00Block(std::span<const uint8_t> file, size_t at, uint64_t* unpacked) {
  *unpacked = 0;
  if (file.size() < at) return {};
  const std::span<const uint8_t> block = file.subspan(at);
  if (block.size() >= sizeof(LzssBlock)) {
    *unpacked = ReadU32(block.data() + offsetof(LzssBlock, unpackedSize));
  }
  return block;
}

// Decodes into the caller's block or a new registered one; expected is the unpacked size the
// header implies. Returns the size, 0 when nothing was handed out.
template <typename Decode>
int DecodeG00Block(std::span<const uint8_t> block, uint64_t unpacked, uint64_t expected,
                   MemBlock& target, size_t targetCapacity, const char* tag, int* error,
                   Decode decode) {
  if (unpacked != expected || expected == 0 || expected > kLzssMaxUnpackedSize ||
      (target.handle != 0 && targetCapacity < expected)) {
    SetFlag(error, expected != 0 || unpacked != 0);
    return 0;
  }
  const bool fresh = target.handle == 0;
  int damaged = 0;
  const int size = decode(block, target, damaged, static_cast<size_t>(expected));
  SetFlag(error, damaged);
  if (size == 0) return 0;
  if (fresh) RegisterDecoded(target, expected, tag);
  return size;
}

// The 256-entry palette of a type-1 block, zero beyond the colours the file holds.
std::array<uint32_t, 256> G00Palette(const uint8_t* data, int count) {
  std::array<uint32_t, 256> palette{};
  std::memcpy(palette.data(), data + 2, static_cast<size_t>(std::min(count, 256)) * 4);
  return palette;
}

// Copies a width x height block of pixels (rows back to back, any alignment) to (x, y) of the
// image, clipped to it.
void CopyPixelsClipped(const uint8_t* source, int sourceWidth, int sourceHeight, int64_t x,
                       int64_t y, uint32_t* pixels, int width, int height) {
  const int64_t left = std::max<int64_t>(0, -x);
  const int64_t top = std::max<int64_t>(0, -y);
  const int64_t right = std::min<int64_t>(sourceWidth, width - x);
  const int64_t bottom = std::min<int64_t>(sourceHeight, height - y);
  if (left >= right || top >= bottom) return;
  for (int64_t row = top; row < bottom; ++row) {
    std::memcpy(pixels + static_cast<size_t>(y + row) * width + x + left,
                source + (static_cast<size_t>(row) * sourceWidth + left) * 4,
                static_cast<size_t>(right - left) * 4);
  }
}

// ---- PDT -------------------------------------------------------------------------------------

enum class PdtKind { kNone, kPdt10, kPdt11 };

// A PDT file's header checked against the file: the kind, the size, and the byte range of the
// image (and, for PDT10, the mask) data.
struct PdtLayout {
  PdtKind kind = PdtKind::kNone;
  int width = 0;
  int height = 0;
  size_t dataAt = 0;
  size_t dataEnd = 0;
  size_t maskAt = 0;  // 0: no mask
  size_t end = 0;     // the file's end as its header and the bytes held agree
};

// An upper bound of the units that `bytes` of a stream can produce when no item is shorter than
// one byte nor yields more than `longest` units: a larger image cannot come from the file.
uint64_t MaxUnitsFor(size_t bytes, uint64_t longest) {
  return (static_cast<uint64_t>(bytes) + 1) * longest;
}

PdtLayout ReadPdtLayout(std::span<const uint8_t> file) {
  PdtLayout layout;
  if (file.size() < sizeof(PdtHeader)) return layout;
  PdtHeader header;
  std::memcpy(&header, file.data(), sizeof header);
  PdtKind kind = PdtKind::kNone;
  if (std::memcmp(header.magic, "PDT10", 6) == 0) kind = PdtKind::kPdt10;
  if (std::memcmp(header.magic, "PDT11", 6) == 0) kind = PdtKind::kPdt11;
  if (kind == PdtKind::kNone) return layout;
  const size_t end = std::min<size_t>(file.size(), header.fileSize);
  if (end < sizeof(PdtHeader)) return layout;
  const uint64_t pixels = static_cast<uint64_t>(header.width) * header.height;
  // The largest block made for an image is width x (height + 4) x 4 bytes.
  if (header.width == 0 || header.height == 0 ||
      static_cast<uint64_t>(header.width) * (header.height + 4ull) * 4 > kLzssMaxUnpackedSize) {
    return layout;
  }
  layout.end = end;
  layout.dataAt = sizeof(PdtHeader);
  if (kind == PdtKind::kPdt10) {
    layout.dataEnd = end;
    if (header.maskOffset != 0) {
      if (header.maskOffset < sizeof(PdtHeader) || header.maskOffset > end) return layout;
      layout.maskAt = header.maskOffset;
      layout.dataEnd = header.maskOffset;
    }
    // A copy word of 2 bytes gives at most 16 pixels.
    if (pixels > MaxUnitsFor(layout.dataEnd - layout.dataAt, 16)) return layout;
  } else {
    if (end < static_cast<size_t>(kPdt11IndicesAt)) return layout;
    layout.dataAt = kPdt11IndicesAt;
    layout.dataEnd = end;
    // A copy byte gives at most 17 indices.
    if (pixels > MaxUnitsFor(end - layout.dataAt, 17)) return layout;
  }
  layout.kind = kind;
  layout.width = static_cast<int>(header.width);
  layout.height = static_cast<int>(header.height);
  return layout;
}

size_t PixelCount(const PdtLayout& layout) {
  return static_cast<size_t>(layout.width) * layout.height;
}

// Reads flag bits from bit 7 down, a new flag byte whenever the previous one is used.
class MsbFlags {
 public:
  MsbFlags(const uint8_t* in, const uint8_t* end) : in_(in), end_(end) {}
  // 1 literal, 0 copy, -1 the input is used up.
  int Next() {
    if (bits_ == 0) {
      if (in_ >= end_) return -1;
      flags_ = *in_++;
      bits_ = 8;
    }
    --bits_;
    return flags_ >> bits_ & 1;
  }
  // The next n bytes of the item, or null when the input has fewer.
  const uint8_t* Take(size_t n) {
    if (static_cast<size_t>(end_ - in_) < n) return nullptr;
    const uint8_t* at = in_;
    in_ += n;
    return at;
  }

 private:
  const uint8_t* in_;
  const uint8_t* end_;
  unsigned flags_ = 0;
  int bits_ = 0;
};

// PDT10 colours: literal B, G, R (the alpha byte is left), or a word copying (w & 15) + 1 pixels
// from (w >> 4) + 1 back. A copy from before the start ends the decoding; one past the last pixel
// is cut there.
void DecodePdt10Pixels(std::span<const uint8_t> data, uint8_t* out, size_t count) {
  MsbFlags stream(data.data(), data.data() + data.size());
  size_t pos = 0;
  while (pos < count) {
    const int flag = stream.Next();
    if (flag < 0) return;
    if (flag == 1) {
      const uint8_t* bgr = stream.Take(3);
      if (!bgr) return;
      std::memcpy(out + pos * 4, bgr, 3);
      ++pos;
      continue;
    }
    const uint8_t* word = stream.Take(2);
    if (!word) return;
    const uint32_t w = ReadU16(word);
    const size_t back = (w >> 4) + 1;
    if (back > pos) return;
    const size_t length = std::min<size_t>((w & 15) + 1, count - pos);
    for (size_t i = 0; i < length; ++i, ++pos) {
      std::memcpy(out + pos * 4, out + (pos - back) * 4, 4);
    }
  }
}

// PDT10 mask levels, written every `step` bytes: literal levels, or a word copying (w & 255) + 2
// levels from (w >> 8) + 1 back. Levels the data does not reach are 0.
void DecodePdt10Levels(std::span<const uint8_t> data, uint8_t* out, size_t count, size_t step) {
  MsbFlags stream(data.data(), data.data() + data.size());
  size_t pos = 0;
  while (pos < count) {
    const int flag = stream.Next();
    if (flag < 0) break;
    if (flag == 1) {
      const uint8_t* level = stream.Take(1);
      if (!level) break;
      out[pos++ * step] = *level;
      continue;
    }
    const uint8_t* word = stream.Take(2);
    if (!word) break;
    const uint32_t w = ReadU16(word);
    const size_t back = (w >> 8) + 1;
    if (back > pos) break;
    const size_t length = std::min<size_t>((w & 255) + 2, count - pos);
    for (size_t i = 0; i < length; ++i, ++pos) out[pos * step] = out[(pos - back) * step];
  }
  for (; pos < count; ++pos) out[pos * step] = 0;
}

// PDT11 indices: literal bytes, or a byte b copying (b >> 4) + 2 indices from distance[b & 15]
// back; a source before the first index reads index 0. A copy past the last index is cut.
void DecodePdt11IndexStream(std::span<const uint8_t> file, const PdtLayout& layout, uint8_t* out) {
  std::array<uint32_t, 16> distance;
  for (int i = 0; i < 16; ++i) distance[i] = ReadU32(file.data() + kPdt11DistancesAt + 4 * i);
  const size_t count = PixelCount(layout);
  MsbFlags stream(file.data() + layout.dataAt, file.data() + layout.dataEnd);
  size_t pos = 0;
  while (pos < count) {
    const int flag = stream.Next();
    if (flag < 0) return;
    const uint8_t* item = stream.Take(1);
    if (!item) return;
    if (flag == 1) {
      out[pos++] = *item;
      continue;
    }
    const size_t back = distance[*item & 15];
    const size_t length = std::min<size_t>((*item >> 4) + 2, count - pos);
    for (size_t i = 0; i < length; ++i, ++pos) out[pos] = back > pos ? 0 : out[pos - back];
  }
}

// Chooses the caller's block (which must hold `needed` bytes) or allocates `size` bytes under
// tag. Returns the output, or null when there is none.
uint8_t* PdtOutput(MemBlock& target, size_t targetCapacity, uint64_t needed, uint64_t size,
                   const char* tag) {
  if (target.handle != 0) return targetCapacity >= needed ? target.As<uint8_t>() : nullptr;
  MemAlloc(target, static_cast<int>(size), tag);
  return target.As<uint8_t>();
}

// A work block of indices, freed when the decoding ends.
struct IndexWork {
  MemBlock block;
  ~IndexWork() { MemFree(block); }
};

// Decodes the PDT11 indices into a new work block tagged tag; null when it cannot be made.
const uint8_t* DecodePdt11Work(std::span<const uint8_t> file, const PdtLayout& layout,
                               IndexWork& work, const char* tag) {
  MemAlloc(work.block, static_cast<int>(PixelCount(layout) + 32), tag);
  if (work.block.handle == 0) return nullptr;
  DecodePdt11IndexStream(file, layout, work.block.As<uint8_t>());
  return work.block.As<uint8_t>();
}

// Decodes the PDT11 indices into a work block tagged workTag, then writes every pixel's `unit`
// bytes through write into the caller's block or a new one (tag) of `extraRows` rows more than
// the image. Returns the pixel count, 0 when nothing was written.
template <typename Write>
size_t DecodePdt11Units(std::span<const uint8_t> file, const PdtLayout& layout, MemBlock& target,
                        size_t targetCapacity, const char* workTag, const char* tag, size_t unit,
                        int extraRows, Write write) {
  const size_t count = PixelCount(layout);
  IndexWork work;
  const uint8_t* indices = DecodePdt11Work(file, layout, work, workTag);
  if (!indices) return 0;
  uint8_t* out =
      PdtOutput(target, targetCapacity, count * unit,
                static_cast<uint64_t>(layout.width) * (layout.height + extraRows) * unit, tag);
  if (!out) return 0;
  for (size_t i = 0; i < count; ++i) write(out + unit * i, indices[i]);
  return count;
}

// c x 255 / a, the colour of a pixel stored premultiplied by its level a (1 to 255), as a byte.
const std::array<std::array<uint8_t, 256>, 256>& UnpremultiplyTable() {
  static const auto table = [] {
    std::array<std::array<uint8_t, 256>, 256> t{};
    for (int a = 1; a < 256; ++a) {
      for (int c = 0; c < 256; ++c) t[a][c] = static_cast<uint8_t>(c * 255 / a);
    }
    return t;
  }();
  return table;
}

void SetOut(int* out, int value) {
  if (out) *out = value;
}

// Zeroes the size outs and reads the header; the kind is kNone unless the file is the one wanted.
PdtLayout BeginPdt(std::span<const uint8_t> file, PdtKind wanted, int* width, int* height) {
  SetOut(width, 0);
  SetOut(height, 0);
  PdtLayout layout = ReadPdtLayout(file);
  if (layout.kind != wanted) layout.kind = PdtKind::kNone;
  return layout;
}

// Gives the caller the size of the decoded image and the mask indicator.
void EndPdt(const PdtLayout& layout, int* width, int* height, int* mask, int maskValue) {
  SetOut(mask, maskValue);
  SetOut(width, layout.width);
  SetOut(height, layout.height);
}

}  // namespace

int G00ReadHeader(std::span<const uint8_t> file, G00HeaderFields* fields) {
  if (file.size() < static_cast<size_t>(kG00HeaderBytes)) return 0;
  fields->type = file[0];
  fields->width = ReadU16(file.data() + 1);
  fields->height = ReadU16(file.data() + 3);
  return 1;
}

int DecodeG00Type0(std::span<const uint8_t> file, MemBlock& target, size_t targetCapacity,
                   const char* tag, G00HeaderFields* header, int* error) {
  G00HeaderFields fields;
  if (!G00ReadHeader(file, &fields)) {
    SetFlag(error, 1);
    return 0;
  }
  if (header) *header = fields;
  uint64_t unpacked = 0;
  const auto block = G00Block(file, kG00HeaderBytes, &unpacked);
  return DecodeG00Block(block, unpacked, static_cast<uint64_t>(fields.width) * fields.height * 4,
                        target, targetCapacity, tag, error, DecodeLzssPixelsChecked);
}

int DecodeG00Type1(std::span<const uint8_t> file, bool keepPalettised, MemBlock& target,
                   size_t targetCapacity, int* outBytes, const char* tag, G00HeaderFields* header,
                   int* error) {
  SetOut(outBytes, 0);
  G00HeaderFields fields;
  if (!G00ReadHeader(file, &fields)) {
    SetFlag(error, 1);
    return 0;
  }
  if (header) *header = fields;
  uint64_t unpacked = 0;
  const auto block = G00Block(file, kG00HeaderBytes, &unpacked);
  const uint64_t pixels = static_cast<uint64_t>(fields.width) * fields.height;
  MemBlock palettised;
  int damaged = 0;
  if (unpacked < 2 || unpacked > kLzssMaxUnpackedSize) {
    SetFlag(error, 1);
    return 0;
  }
  const int size = DecodeLzssBytesChecked(block, palettised, damaged);
  if (size == 0) {
    SetFlag(error, 1);
    return 0;
  }
  const uint8_t* data = palettised.As<uint8_t>();
  const int count = ReadU16(data);
  if (unpacked != 2 + 4ull * count + pixels || pixels == 0) {
    MemFreeUntracked(palettised);
    SetFlag(error, 1);
    return 0;
  }
  SetFlag(error, damaged);
  if (keepPalettised && target.handle == 0) {
    RegisterDecoded(palettised, unpacked, tag);
    target = palettised;
    SetOut(outBytes, size);
    return static_cast<int>(pixels);
  }
  const uint64_t bytes = pixels * 4;
  uint8_t* out = bytes <= kLzssMaxUnpackedSize
                     ? PdtOutput(target, targetCapacity, bytes, bytes, tag)
                     : nullptr;
  if (!out) {
    MemFreeUntracked(palettised);
    SetFlag(error, 1);
    return 0;
  }
  const auto palette = G00Palette(data, count);
  const uint8_t* indices = data + 2 + 4 * static_cast<size_t>(count);
  for (size_t i = 0; i < pixels; ++i) std::memcpy(out + 4 * i, &palette[indices[i]], 4);
  MemFreeUntracked(palettised);
  SetOut(outBytes, static_cast<int>(bytes));
  return static_cast<int>(bytes);
}

int DecodeG00Type2(std::span<const uint8_t> file, MemBlock& target, const char* tag,
                   G00HeaderFields* header, MemBlock* regions, int* regionCount, int* error) {
  G00HeaderFields fields;
  if (!G00ReadHeader(file, &fields) || file.size() < static_cast<size_t>(kG00RegionsAt) ||
      target.handle != 0) {
    SetFlag(error, 1);
    return 0;
  }
  if (header) *header = fields;
  const uint32_t count = ReadU32(file.data() + kG00RegionCountAt);
  const uint64_t regionBytes = static_cast<uint64_t>(count) * sizeof(G00Region);
  if (kG00RegionsAt + regionBytes > file.size()) {
    SetFlag(error, 1);
    return 0;
  }
  MemBlock cut;
  if (count > 0) {
    MemAlloc(cut, static_cast<int>(regionBytes), kCutDataTag);
    if (cut.handle == 0) {
      SetFlag(error, 1);
      return 0;
    }
    std::memcpy(cut.data, file.data() + kG00RegionsAt, regionBytes);
  }
  uint64_t unpacked = 0;
  const auto block = G00Block(file, kG00RegionsAt + regionBytes, &unpacked);
  int damaged = 0;
  const int size = DecodeLzssBytesChecked(block, target, damaged);
  SetFlag(error, size == 0 || damaged);
  if (size > 0) RegisterDecoded(target, unpacked, tag);
  if (regions && regionCount && size > 0) {
    *regions = cut;
    *regionCount = static_cast<int>(count);
  } else {
    MemFree(cut);
  }
  return size;
}

void ComposeG00Parts(std::span<const uint8_t> parts, std::span<const G00Region> regions,
                     uint32_t* pixels, int width, int height) {
  if (!pixels || width <= 0 || height <= 0) return;
  for (size_t i = 0; i < regions.size(); ++i) {
    const G00Region& r = regions[i];
    const bool repeated =
        std::any_of(regions.begin(), regions.begin() + i, [&](const G00Region& e) {
          return e.x1 == r.x1 && e.y1 == r.y1 && e.x2 == r.x2 && e.y2 == r.y2;
        });
    if (repeated) continue;
    int32_t size = 0;
    const uint8_t* part = OffsetTableGet(parts.data(), static_cast<int64_t>(parts.size()),
                                         static_cast<int32_t>(i), &size);
    if (!part) continue;
    ForEachChipChunk(std::span(part, static_cast<size_t>(size)),
                     [&](const ChipChunk<const uint8_t>& c) {
                       CopyPixelsClipped(c.pixels, c.width, c.height, int64_t{r.x1} + c.x,
                                         int64_t{r.y1} + c.y, pixels, width, height);
                     });
  }
}

void GetPdtInfo(std::span<const uint8_t> file, int* width, int* height, int* mask) {
  const PdtLayout layout = ReadPdtLayout(file);
  SetOut(width, layout.width);
  SetOut(height, layout.height);
  int indicator = 0;
  if (layout.kind == PdtKind::kPdt10) indicator = static_cast<int>(layout.maskAt);
  if (layout.kind == PdtKind::kPdt11) indicator = kPdt11Mask;
  SetOut(mask, indicator);
}

int DecodePdtImage(std::span<const uint8_t> file, MemBlock& target, size_t targetCapacity,
                   int* mask, bool eightBit, int* width, int* height) {
  SetOut(width, 0);
  SetOut(height, 0);
  SetOut(mask, 0);
  int w = 0;
  int h = 0;
  int m = 0;
  switch (ReadPdtLayout(file).kind) {
    case PdtKind::kPdt10:
      if (DecodePdt10Image(file, target, targetCapacity, &w, &h, &m) == 0) return 0;
      break;
    case PdtKind::kPdt11:
      if (eightBit) {
        if (DecodePdt11Indices(file, target, &w, &h, &m) == 0) return 0;
      } else if (DecodePdt11Image(file, target, targetCapacity, &w, &h, &m) == 0) {
        return 0;
      }
      break;
    case PdtKind::kNone:
      return 0;
  }
  SetOut(mask, m);
  SetOut(width, w);
  SetOut(height, h);
  return w * h * (m == kPdt11Mask ? 1 : 4);
}

int DecodePdt10Image(std::span<const uint8_t> file, MemBlock& target, size_t targetCapacity,
                     int* width, int* height, int* hasMask) {
  const PdtLayout layout = BeginPdt(file, PdtKind::kPdt10, width, height);
  if (layout.kind == PdtKind::kNone) return 0;
  const size_t count = PixelCount(layout);
  uint8_t* out =
      PdtOutput(target, targetCapacity, count * 4,
                static_cast<uint64_t>(layout.width) * (layout.height + 1) * 4, kPdt10ImageTag);
  if (!out) return 0;
  DecodePdt10Pixels(file.subspan(layout.dataAt, layout.dataEnd - layout.dataAt), out, count);
  if (layout.maskAt != 0) {
    DecodePdt10Levels(file.subspan(layout.maskAt, layout.end - layout.maskAt), out + 3, count, 4);
    const auto& unpremultiply = UnpremultiplyTable();
    for (size_t i = 0; i < count; ++i) {
      uint8_t* p = out + 4 * i;
      const auto& row = unpremultiply[p[3]];
      p[0] = row[p[0]];
      p[1] = row[p[1]];
      p[2] = row[p[2]];
    }
  } else {
    for (size_t i = 0; i < count; ++i) out[4 * i + 3] = 255;
  }
  EndPdt(layout, width, height, hasMask, layout.maskAt != 0 ? 1 : 0);
  return layout.height;
}

int DecodePdt11Image(std::span<const uint8_t> file, MemBlock& target, size_t targetCapacity,
                     int* width, int* height, int* mask) {
  const PdtLayout layout = BeginPdt(file, PdtKind::kPdt11, width, height);
  if (layout.kind == PdtKind::kNone) return 0;
  std::array<uint32_t, 256> palette;
  std::memcpy(palette.data(), file.data() + kPdt11PaletteAt, sizeof palette);
  for (uint32_t& colour : palette) colour |= 0xFF000000u;
  const size_t count =
      DecodePdt11Units(file, layout, target, targetCapacity, kPdt11IndexTag, kPdt11ImageTag, 4, 1,
                       [&](uint8_t* to, uint8_t index) { std::memcpy(to, &palette[index], 4); });
  if (count == 0) return 0;
  EndPdt(layout, width, height, mask, 0);
  return static_cast<int>(count * 4);
}

int DecodePdt11Indices(std::span<const uint8_t> file, MemBlock& target, int* width, int* height,
                       int* mask) {
  const PdtLayout layout = BeginPdt(file, PdtKind::kPdt11, width, height);
  if (layout.kind == PdtKind::kNone || target.handle != 0) return 0;
  MemAlloc(target,
           static_cast<int>(static_cast<uint64_t>(layout.width) * (layout.height + 1) +
                            kPdtIndexedHeaderBytes),
           kPdt11ImageTag);
  if (target.handle == 0) return 0;
  uint8_t* out = target.As<uint8_t>();
  out[0] = 0;
  out[1] = 1;  // 256 colours
  std::memcpy(out + 2, file.data() + kPdt11PaletteAt, 1024);
  DecodePdt11IndexStream(file, layout, out + kPdtIndexedHeaderBytes);
  EndPdt(layout, width, height, mask, kPdt11Mask);
  return static_cast<int>(PixelCount(layout));
}

int DecodePdtMask(std::span<const uint8_t> file, MemBlock& target, size_t targetCapacity,
                  int* width, int* height, int* hasMask) {
  SetOut(width, 0);
  SetOut(height, 0);
  switch (ReadPdtLayout(file).kind) {
    case PdtKind::kPdt10:
      return DecodePdt10Mask(file, target, targetCapacity, width, height, hasMask);
    case PdtKind::kPdt11:
      return DecodePdt11Mask(file, target, targetCapacity, width, height, hasMask);
    case PdtKind::kNone:
      break;
  }
  return 0;
}

int DecodePdt10Mask(std::span<const uint8_t> file, MemBlock& target, size_t targetCapacity,
                    int* width, int* height, int* hasMask) {
  const PdtLayout layout = BeginPdt(file, PdtKind::kPdt10, width, height);
  if (layout.kind == PdtKind::kNone) return 0;
  const size_t count = PixelCount(layout);
  uint8_t* out =
      PdtOutput(target, targetCapacity, count,
                static_cast<uint64_t>(layout.width) * (layout.height + 4), kPdt10MaskTag);
  if (!out) return 0;
  if (layout.maskAt != 0) {
    DecodePdt10Levels(file.subspan(layout.maskAt, layout.end - layout.maskAt), out, count, 1);
  } else {
    MemBlock work;
    if (DecodePdt10Image(file, work, 0, nullptr, nullptr, nullptr) != 0) {
      ConvertToGreyMask(out, work.As<const uint32_t>(), layout.width, layout.height);
    }
    MemFree(work);
  }
  EndPdt(layout, width, height, hasMask, layout.maskAt != 0 ? 1 : 0);
  return static_cast<int>(count);
}

int DecodePdt11Mask(std::span<const uint8_t> file, MemBlock& target, size_t targetCapacity,
                    int* width, int* height, int* hasMask) {
  const PdtLayout layout = BeginPdt(file, PdtKind::kPdt11, width, height);
  if (layout.kind == PdtKind::kNone) return 0;
  const uint8_t* palette = file.data() + kPdt11PaletteAt;
  const size_t count =
      DecodePdt11Units(file, layout, target, targetCapacity, kPdt11MaskIndexTag, kPdt11MaskTag, 1,
                       4, [&](uint8_t* to, uint8_t index) { *to = palette[4 * index]; });
  if (count == 0) return 0;
  EndPdt(layout, width, height, hasMask, kPdt11Mask);
  return static_cast<int>(count);
}

void ExtractAlphaMask(uint8_t* mask, int maskWidth, int maskHeight, const uint32_t* pixels,
                      int imageWidth, int imageHeight) {
  if (!mask || maskWidth <= 0 || maskHeight <= 0) return;
  std::memset(mask, 255, static_cast<size_t>(maskWidth) * maskHeight);
  if (!pixels) return;
  const int rows = std::min(maskHeight, imageHeight);
  const int cols = std::min(maskWidth, imageWidth);
  for (int y = 0; y < rows; ++y) {
    const auto* row =
        reinterpret_cast<const uint8_t*>(pixels + static_cast<size_t>(y) * imageWidth);
    uint8_t* to = mask + static_cast<size_t>(y) * maskWidth;
    for (int x = 0; x < cols; ++x) to[x] = row[4 * x + 3];
  }
}

void ConvertToGreyMask(uint8_t* mask, const uint32_t* pixels, int width, int height) {
  if (!mask || !pixels || width <= 0 || height <= 0) return;
  const auto* bytes = reinterpret_cast<const uint8_t*>(pixels);
  const size_t count = static_cast<size_t>(width) * height;
  for (size_t i = 0; i < count; ++i) mask[i] = static_cast<uint8_t>(PixelGreyLevel(bytes + 4 * i));
}

}  // namespace sf
