#include "text/glyph_buffer.h"

#include <algorithm>
#include <cstring>

#include "text/fonts.h"

namespace sf {

namespace {

// Beyond the request the buffer grows by this much, so a page needs few reallocations.
constexpr int kGlyphBufferStep = 1 << 20;

}  // namespace

bool GrowGlyphBuffer(int needed, MojiBuffer& buffer) {
  if (buffer.capacity >= buffer.used + needed) return true;
  const int capacity = buffer.capacity + needed + kGlyphBufferStep;
  if (buffer.block.data == nullptr) {
    MemAlloc(buffer.block, capacity, "MOJIDATA");
    if (buffer.block.data == nullptr) return false;
  } else {
    if (!MemRealloc(buffer.block, capacity)) return false;
    std::memset(static_cast<std::uint8_t*>(buffer.block.data) + buffer.capacity, 0,
                capacity - buffer.capacity);
  }
  buffer.capacity = capacity;
  return true;
}

MojiGlyph* AddMojiGlyph(MojiBuffer& buffer, int size, int x, int y, int group, int dim) {
  const int side = size + 2;
  const int planeSize = side * side * 4;
  const bool shadow = CurrentFont.shadow != 0;
  const int recordSize = static_cast<int>(sizeof(MojiGlyph)) + planeSize * (shadow ? 2 : 1);
  if (!GrowGlyphBuffer(recordSize, buffer)) return nullptr;
  auto* bytes = static_cast<std::uint8_t*>(buffer.block.data) + buffer.used;
  // A record started earlier and never finished may have left its pixels here.
  std::memset(bytes, 0, recordSize);
  auto* glyph = reinterpret_cast<MojiGlyph*>(bytes);
  glyph->size = recordSize;
  glyph->w = glyph->h = side;
  glyph->x = x;
  glyph->y = y;
  glyph->group = group;
  glyph->dim = dim;
  glyph->planeSize = planeSize;
  glyph->hasShadow = shadow ? 1 : 0;
  std::fill(std::begin(glyph->current.rect), std::end(glyph->current.rect), -1);
  std::fill(std::begin(glyph->previous.rect), std::end(glyph->previous.rect), -1);
  return glyph;
}

void FinishMojiGlyph(MojiBuffer& buffer, const MojiGlyph& glyph) {
  buffer.used += glyph.size;
  ++buffer.count;
}

void AddPictoGlyph(MojiBuffer&, int, int, int, int, int, int, const std::uint8_t*) {
}  // Stand-in: pictographs

int UnionMojiGlyphRects(const MojiBuffer& buffer, int (&rect)[4]) {
  int any = 0;
  const auto* bytes = static_cast<const std::uint8_t*>(buffer.block.data);
  for (int offset = 0;
       bytes != nullptr && offset + static_cast<int>(sizeof(MojiGlyph)) <= buffer.used;) {
    MojiGlyph glyph;
    std::memcpy(&glyph, bytes + offset, sizeof glyph);
    if (glyph.size <= 0) break;
    offset += glyph.size;
    const int(&drawn)[4] = glyph.previous.rect;
    if (drawn[0] == -1 && drawn[1] == -1 && drawn[2] == -1 && drawn[3] == -1) continue;
    if (rect[0] == -1 && rect[1] == -1 && rect[2] == -1 && rect[3] == -1) {
      std::copy(std::begin(drawn), std::end(drawn), rect);
    } else {
      rect[0] = std::min(rect[0], drawn[0]);
      rect[1] = std::min(rect[1], drawn[1]);
      rect[2] = std::max(rect[2], drawn[2]);
      rect[3] = std::max(rect[3], drawn[3]);
    }
    any = 1;
  }
  return any;
}

}  // namespace sf
