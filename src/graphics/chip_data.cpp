#include "graphics/chip_data.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "base/image_decoders.h"
#include "base/offset_table.h"

namespace sf {
namespace {

constexpr char kCutTag[] = "32BitCutData";
constexpr char kEdgeSavedTag[] = "EdgeRepTr";
constexpr char kEdgeWorkTag[] = "EdgeRepWorkTr";
constexpr char kPartTag[] = "32BitChipData";

constexpr int kChip = 8;
constexpr int kSpreadPasses = 4;
constexpr int kMaxSide = 0xFFFF;  // chunk sizes are u16
// The largest cut: with a chunk header per chip the part stays well inside an int.
constexpr int64_t kMaxCutBytes = int64_t{256} << 20;

enum ChipClass : uint8_t { kChipOpaque = 0, kChipMixed = 1, kChipEmpty = 2 };

// The rectangle's pixels as cut, W x H, rows back to back; the bytes the engine's cut block
// begins with (u16 W, u16 H) are kept in the same block.
struct Cut {
  MemBlock block;
  int width = 0;
  int height = 0;
  uint8_t* Pixel(int x, int y) const {
    return block.As<uint8_t>() + 4 + (static_cast<size_t>(y) * width + x) * 4;
  }
  ~Cut() { MemFree(block); }
};

bool MakeCut(int x1, int y1, int x2, int y2, const uint32_t* pixels, int width, int height,
             Cut& cut) {
  const int64_t w = int64_t{x2} - x1 + 1;
  const int64_t h = int64_t{y2} - y1 + 1;
  if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide || w * h * 4 > kMaxCutBytes) return false;
  MemAlloc(cut.block, static_cast<int>(w * h * 4 + 4), kCutTag);
  if (cut.block.handle == 0) return false;
  cut.width = static_cast<int>(w);
  cut.height = static_cast<int>(h);
  uint8_t* head = cut.block.As<uint8_t>();
  head[0] = static_cast<uint8_t>(w);
  head[1] = static_cast<uint8_t>(w >> 8);
  head[2] = static_cast<uint8_t>(h);
  head[3] = static_cast<uint8_t>(h >> 8);
  // Only a rectangle wholly inside the image is copied; any other stays transparent black.
  if (pixels && x1 >= 0 && y1 >= 0 && x2 < width && y2 < height) {
    for (int row = 0; row < cut.height; ++row) {
      std::memcpy(cut.Pixel(0, row), pixels + static_cast<size_t>(y1 + row) * width + x1,
                  static_cast<size_t>(cut.width) * 4);
    }
  }
  return true;
}

// Spreads the colours of visible pixels into the fully transparent ones around them, one step
// (to any of the eight neighbours) per pass, each weighted by the neighbours' alpha. A pixel
// filled in a pass counts with alpha 1 from the next pass on; the alphas are restored at the
// end, so only fully transparent pixels change.
void SpreadEdgeColours(Cut& cut) {
  const size_t count = static_cast<size_t>(cut.width) * cut.height;
  MemBlock saved;
  MemBlock work;
  MemAlloc(saved, static_cast<int>(count), kEdgeSavedTag);
  MemAlloc(work, static_cast<int>(count), kEdgeWorkTag);
  if (saved.handle == 0 || work.handle == 0) {
    MemFree(saved);
    MemFree(work);
    return;
  }
  uint8_t* alpha = saved.As<uint8_t>();
  uint8_t* filled = work.As<uint8_t>();
  for (size_t i = 0; i < count; ++i) alpha[i] = cut.Pixel(0, 0)[4 * i + 3];
  std::memcpy(filled, alpha, count);
  for (int pass = 0; pass < kSpreadPasses; ++pass) {
    for (int y = 0; y < cut.height; ++y) {
      for (int x = 0; x < cut.width; ++x) {
        uint8_t* p = cut.Pixel(x, y);
        if (p[3] == 0) p[0] = p[1] = p[2] = 0;
      }
    }
    for (int y = 0; y < cut.height; ++y) {
      for (int x = 0; x < cut.width; ++x) {
        uint8_t* p = cut.Pixel(x, y);
        if (p[3] != 0) continue;
        // Pixels filled in this pass still read alpha 0 here, so they weigh nothing.
        uint32_t weight = 0, b = 0, g = 0, r = 0;
        for (int ny = std::max(0, y - 1); ny <= std::min(cut.height - 1, y + 1); ++ny) {
          for (int nx = std::max(0, x - 1); nx <= std::min(cut.width - 1, x + 1); ++nx) {
            const uint8_t* q = cut.Pixel(nx, ny);
            weight += q[3];
            b += q[3] * q[0];
            g += q[3] * q[1];
            r += q[3] * q[2];
          }
        }
        if (weight == 0) continue;
        p[0] = static_cast<uint8_t>(b / weight);
        p[1] = static_cast<uint8_t>(g / weight);
        p[2] = static_cast<uint8_t>(r / weight);
        filled[static_cast<size_t>(y) * cut.width + x] = 1;
      }
    }
    for (size_t i = 0; i < count; ++i) cut.Pixel(0, 0)[4 * i + 3] = filled[i];
  }
  MemFree(work);
  for (size_t i = 0; i < count; ++i) cut.Pixel(0, 0)[4 * i + 3] = alpha[i];
  MemFree(saved);
}

bool AllOpaque(const Cut& cut, int x, int y, int w, int h) {
  for (int row = y; row < y + h; ++row) {
    for (int col = x; col < x + w; ++col) {
      if (cut.Pixel(col, row)[3] != 255) return false;
    }
  }
  return true;
}

uint8_t ChipClassOf(const Cut& cut, int x, int y, int w, int h) {
  if (AllOpaque(cut, x, y, w, h)) return kChipOpaque;
  for (int row = y; row < y + h; ++row) {
    for (int col = x; col < x + w; ++col) {
      uint32_t value;
      std::memcpy(&value, cut.Pixel(col, row), 4);
      if (value != 0) return kChipMixed;
    }
  }
  return kChipEmpty;
}

// Builds the part: the header's room, then the chunks as they are appended, the bounding box
// growing; the finished part is copied into its block once.
class PartWriter {
 public:
  PartWriter(const Cut& cut, int originX, int originY)
      : cut_(cut), originX_(originX), originY_(originY), bytes_(sizeof(ChipPartHeader)) {}

  void AddChunk(int x, int y, int w, int h, int alphaFlag) {
    ChipChunkHeader header{};
    header.x = static_cast<uint16_t>(x);
    header.y = static_cast<uint16_t>(y);
    header.alphaFlag = static_cast<uint8_t>(alphaFlag);
    header.width = static_cast<uint16_t>(w);
    header.height = static_cast<uint16_t>(h);
    const auto* head = reinterpret_cast<const uint8_t*>(&header);
    bytes_.insert(bytes_.end(), head, head + sizeof header);
    for (int row = 0; row < h; ++row) {
      const uint8_t* from = cut_.Pixel(x, y + row);
      bytes_.insert(bytes_.end(), from, from + static_cast<size_t>(w) * 4);
    }
    if (chunks_ == 0) {
      boxX1_ = x, boxY1_ = y, boxX2_ = x + w - 1, boxY2_ = y + h - 1;
    } else {
      boxX1_ = std::min(boxX1_, x), boxY1_ = std::min(boxY1_, y);
      boxX2_ = std::max(boxX2_, x + w - 1), boxY2_ = std::max(boxY2_, y + h - 1);
    }
    ++chunks_;
  }

  // Writes the header and puts the part into a new block; returns its size, 0 without block.
  int Finish(MemBlock& part) {
    ChipPartHeader header{};
    header.alphaFlag = 1;
    header.chunkCount = static_cast<uint16_t>(chunks_);
    header.boxX = chunks_ ? boxX1_ : -1;
    header.boxY = chunks_ ? boxY1_ : -1;
    header.boxWidth = chunks_ ? boxX2_ - boxX1_ + 1 : 1;
    header.boxHeight = chunks_ ? boxY2_ - boxY1_ + 1 : 1;
    header.originX = originX_;
    header.originY = originY_;
    header.cellWidth = cut_.width;
    header.cellHeight = cut_.height;
    std::memcpy(bytes_.data(), &header, sizeof header);
    if (bytes_.size() > static_cast<size_t>(INT32_MAX)) return 0;
    MemAlloc(part, static_cast<int>(bytes_.size()), kPartTag);
    if (part.handle == 0) return 0;
    std::memcpy(part.data, bytes_.data(), bytes_.size());
    return static_cast<int>(bytes_.size());
  }

 private:
  const Cut& cut_;
  int originX_, originY_;
  std::vector<uint8_t> bytes_;
  int chunks_ = 0;
  int boxX1_ = 0, boxY1_ = 0, boxX2_ = 0, boxY2_ = 0;
};

// Groups the chips of each class, opaque first, into rectangular chunks: from the first chip of
// the class left in row-major order, the run of the class to its right sets the chunk's width,
// and each following row joins while its run from the same column has exactly that width.
void AddChipChunks(const Cut& cut, PartWriter& writer) {
  const int nx = (cut.width + kChip - 1) / kChip;
  const int ny = (cut.height + kChip - 1) / kChip;
  const auto chipWidth = [&](int c) { return std::min(kChip, cut.width - c * kChip); };
  const auto chipHeight = [&](int r) { return std::min(kChip, cut.height - r * kChip); };
  std::vector<uint8_t> classes(static_cast<size_t>(nx) * ny);
  for (int r = 0; r < ny; ++r) {
    for (int c = 0; c < nx; ++c) {
      classes[static_cast<size_t>(r) * nx + c] =
          ChipClassOf(cut, c * kChip, r * kChip, chipWidth(c), chipHeight(r));
    }
  }
  const auto runWidth = [&](int r, int c0, uint8_t k) {
    int w = 0;
    for (int c = c0; c < nx && classes[static_cast<size_t>(r) * nx + c] == k; ++c) {
      w += chipWidth(c);
    }
    return w;
  };
  const auto take = [&](int r, int c0, uint8_t k) {
    for (int c = c0; c < nx && classes[static_cast<size_t>(r) * nx + c] == k; ++c) {
      classes[static_cast<size_t>(r) * nx + c] = kChipEmpty;
    }
  };
  for (const uint8_t k : {kChipOpaque, kChipMixed}) {
    for (size_t first = 0; first < classes.size(); ++first) {
      if (classes[first] != k) continue;
      const int r0 = static_cast<int>(first) / nx;
      const int c0 = static_cast<int>(first) % nx;
      const int width = runWidth(r0, c0, k);
      int height = 0;
      int r = r0;
      do {
        height += chipHeight(r);
        take(r, c0, k);
        ++r;
      } while (r < ny && runWidth(r, c0, k) == width);
      writer.AddChunk(c0 * kChip, r0 * kChip, width, height, k == kChipOpaque ? 0 : 1);
    }
  }
}

int ClampToInt(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// Converts each rectangle (x, y, width, height, origin x, origin y) into a part appended to the
// table, which replaces the image's block.
void CutIntoTable(const uint32_t* pixels, int width, int height, G00Image* image, int count,
                  const auto& rectAt, const char* tag) {
  MemBlock table;
  int tableSize = 0;
  for (int i = 0; i < count; ++i) {
    const auto [x, y, w, h, originX, originY] = rectAt(i);
    MemBlock part;
    const int size = ConvertToChipData(ClampToInt(x), ClampToInt(y), ClampToInt(x + w - 1),
                                       ClampToInt(y + h - 1), pixels, width, height, true,
                                       ClampToInt(originX), ClampToInt(originY), part);
    const int appended = OffsetTableAppend(table, count, tag, part.data, size);
    if (appended > 0) tableSize = appended;
    MemFree(part);
  }
  MemFree(image->block);
  image->block = table;
  image->type = kG00ImageParts;
  // The size names the table's bytes so that readers stay inside it.
  image->size = table.handle != 0 ? tableSize : 0;
}

}  // namespace

int ConvertToChipData(int x1, int y1, int x2, int y2, const uint32_t* pixels, int width, int height,
                      bool chunking, int originX, int originY, MemBlock& part) {
  if (x1 == -1 && y1 == -1 && x2 == -1 && y2 == -1) {
    x1 = 0;
    y1 = 0;
    x2 = width - 1;
    y2 = height - 1;
  }
  Cut cut;
  if (!MakeCut(x1, y1, x2, y2, pixels, width, height, cut)) return 0;
  SpreadEdgeColours(cut);
  PartWriter writer(cut, originX, originY);
  if (chunking) {
    AddChipChunks(cut, writer);
  } else {
    writer.AddChunk(0, 0, cut.width, cut.height,
                    AllOpaque(cut, 0, 0, cut.width, cut.height) ? 0 : 1);
  }
  return writer.Finish(part);
}

void ImageCutIntoParts(uint32_t* pixels, int width, int height, G00Image* image, bool colorKey,
                       int count, int x, int y, int cellWidth, int cellHeight, int originX,
                       int originY, bool rightward, const char* tag) {
  if (!pixels || !image || (width <= 0 && height <= 0)) return;
  count = std::max(count, 1);
  if (cellWidth <= 0) cellWidth = width;
  if (cellHeight <= 0) cellHeight = height;
  if (colorKey && width > 0 && height > 0) {
    const auto* key = reinterpret_cast<const uint8_t*>(pixels);
    ColorKeyToAlpha(pixels, width, height, key[0], key[1], key[2]);
  }
  struct Rect {
    int64_t x, y, w, h, originX, originY;
  };
  CutIntoTable(
      pixels, width, height, image, count,
      [&](int i) {
        return Rect{x + (rightward ? int64_t{cellWidth} * i : 0),
                    y + (rightward ? 0 : int64_t{cellHeight} * i),
                    cellWidth,
                    cellHeight,
                    originX,
                    originY};
      },
      tag);
}

void ImageCutByRects(const uint32_t* pixels, int width, int height, G00Image* image, int count,
                     const int32_t* rects, const char* tag) {
  if (!pixels || !image || !rects || (width <= 0 && height <= 0) || count < 1) return;
  struct Rect {
    int64_t x, y, w, h, originX, originY;
  };
  CutIntoTable(
      pixels, width, height, image, count,
      [&](int i) {
        const int32_t* r = rects + 6 * static_cast<size_t>(i);
        return Rect{r[0], r[1], r[2], r[3], r[4], r[5]};
      },
      tag);
}

void ColorKeyToAlpha(uint32_t* pixels, int width, int height, uint8_t blue, uint8_t green,
                     uint8_t red) {
  if (!pixels || width <= 0 || height <= 0) return;
  const uint32_t key = blue | green << 8 | red << 16;
  const size_t count = static_cast<size_t>(width) * height;
  for (size_t i = 0; i < count; ++i) {
    pixels[i] = (pixels[i] & 0xFFFFFF) == key ? pixels[i] & 0xFFFFFF : pixels[i] | 0xFF000000u;
  }
}

}  // namespace sf
