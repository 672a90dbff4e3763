#include "text/glyph_buffer.h"

#include <algorithm>
#include <cstring>

#include "base/untouched_pages.h"
#include "graphics/draw_surface.h"
#include "graphics/full_blit.h"
#include "graphics/redraw_map.h"
#include "graphics/simple_blit.h"
#include "graphics/stretch_blit.h"
#include "text/fonts.h"
#include "text/pictographs.h"

namespace sf {

namespace {

// Beyond the request the buffer grows by this much, so a page needs few reallocations.
constexpr int kGlyphBufferStep = 1 << 20;

constexpr int kRecordHeader = static_cast<int>(sizeof(MojiGlyph));

// How many records ahead a walk over the buffer asks for the headers.
constexpr int kGlyphWalkAhead = 8;

bool Placed(const int (&rect)[4]) {
  return rect[0] != -1 || rect[1] != -1 || rect[2] != -1 || rect[3] != -1;
}

void Unplace(int (&rect)[4]) { std::fill(std::begin(rect), std::end(rect), -1); }

bool SameState(const MojiGlyphDrawState& a, const MojiGlyphDrawState& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

void MarkRect(const int (&rect)[4]) {
  if (Placed(rect)) RedrawMarkRect(rect[0], rect[1], rect[2], rect[3]);
}

// Calls visit for every whole record of the used part; a record whose size does not fit what is
// left ends the walk, so a damaged size never leads outside the block.
template <typename Visit>
void ForEachGlyph(const MojiBuffer& buffer, Visit visit) {
  for (int offset = 0; MojiGlyph* glyph = MojiGlyphAt(buffer, offset); offset += glyph->size) {
    // Each record's size leads to the next, so the walk waits on one header at a time. The
    // records of a page mostly share one size: the headers a few ahead are asked for early.
    const int ahead = offset + kGlyphWalkAhead * glyph->size;
    if (ahead <= buffer.used - kRecordHeader) {
      const std::uint8_t* header = buffer.block.As<std::uint8_t>() + ahead;
      __builtin_prefetch(header);
      __builtin_prefetch(header + kRecordHeader - 1);
    }
    visit(*glyph);
  }
}

}  // namespace

MojiGlyph* MojiGlyphAt(const MojiBuffer& buffer, int offset) {
  if (buffer.block.data == nullptr || offset < 0 || buffer.used - offset < kRecordHeader) {
    return nullptr;
  }
  auto* glyph = reinterpret_cast<MojiGlyph*>(buffer.block.As<std::uint8_t>() + offset);
  const int planes = glyph->hasShadow != 0 ? 2 : 1;
  const bool fits = glyph->w > 0 && glyph->h > 0 && glyph->w <= 1024 && glyph->h <= 1024 &&
                    glyph->planeSize == glyph->w * glyph->h * 4 &&
                    glyph->size == kRecordHeader + planes * glyph->planeSize &&
                    glyph->size <= buffer.used - offset;
  return fits ? glyph : nullptr;
}

bool GrowGlyphBuffer(int needed, MojiBuffer& buffer) {
  if (buffer.capacity >= buffer.used + needed) return true;
  const int capacity = buffer.capacity + needed + kGlyphBufferStep;
  if (buffer.block.data == nullptr) {
    MemAlloc(buffer.block, capacity, "MOJIDATA");
    if (buffer.block.data == nullptr) return false;
  } else if (!MemRealloc(buffer.block, capacity)) {
    // The grown part needs no clearing: every record is cleared when it is added.
    return false;
  }
  buffer.capacity = capacity;
  return true;
}

namespace {

// A record's header at used, for a character of the given size; its planes are cleared only with
// clearPlanes.
MojiGlyph* StartMojiGlyph(MojiBuffer& buffer, int size, int x, int y, int group, int dim,
                          bool clearPlanes) {
  const int side = size + 2;
  // The walk takes no record beyond this side, so none is written.
  if (size <= 0 || side > 1024) return nullptr;
  const int planeSize = side * side * 4;
  const bool shadow = CurrentFont.shadow != 0;
  const int recordSize = static_cast<int>(sizeof(MojiGlyph)) + planeSize * (shadow ? 2 : 1);
  if (!GrowGlyphBuffer(recordSize, buffer)) return nullptr;
  auto* bytes = static_cast<std::uint8_t*>(buffer.block.data) + buffer.used;
  // A record started earlier and never finished may have left its pixels here. (The header's
  // clear has a fixed size, which every character's record takes without a call.)
  if (clearPlanes) {
    std::memset(bytes, 0, recordSize);
  } else {
    std::memset(bytes, 0, kRecordHeader);
  }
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

}  // namespace

MojiGlyph* AddMojiGlyph(MojiBuffer& buffer, int size, int x, int y, int group, int dim) {
  return StartMojiGlyph(buffer, size, x, y, group, dim, true);
}

void AddCharGlyph(MojiBuffer& buffer, int size, int x, int y, int group, int dim, int code,
                  const std::uint8_t* text, const std::uint8_t* shadow) {
  // The drawing writes every pixel of the planes, so they are not cleared twice.
  MojiGlyph* glyph = StartMojiGlyph(buffer, size, x, y, group, dim, false);
  if (glyph == nullptr) return;
  std::uint32_t* shadowPlane = MojiGlyphShadowPlane(glyph);
  DrawGlyphOverPlanes(MojiGlyphPlane(glyph), shadowPlane, glyph->w, glyph->h, code, 0, 0, text,
                      shadow, text, shadow, shadowPlane != nullptr ? 1 : 0);
  FinishMojiGlyph(buffer, *glyph);
}

void EmptyMojiBuffer(MojiBuffer& buffer) {
  SetIfChanged(buffer.used, 0);
  SetIfChanged(buffer.count, 0);
}

void FinishMojiGlyph(MojiBuffer& buffer, const MojiGlyph& glyph) {
  buffer.used += glyph.size;
  ++buffer.count;
}

void AddPictoGlyph(MojiBuffer& buffer, int size, int x, int y, int group, int dim, int number,
                   const std::uint8_t* tint, const std::uint8_t* shadow) {
  MojiGlyph* glyph = AddMojiGlyph(buffer, size, x, y, group, dim);
  if (glyph == nullptr) return;
  // Like a character: the picture in the first plane, its shadow in the second when there is one.
  std::uint32_t* shadowPlane = MojiGlyphShadowPlane(glyph);
  EmojiDrawRecord record =
      EmojiRecordForPlanes(MojiGlyphPlane(glyph), shadowPlane, glyph->w, glyph->h, number, size,
                           tint, shadow, shadowPlane != nullptr ? 1 : 0, CurrentFont.shadow);
  DrawEmoji(-1, 0, 0, record);
  FinishMojiGlyph(buffer, *glyph);
}

void PlaceMojiGlyphs(int originY, MojiBuffer& buffer, int originX, int alpha, int currentGroup) {
  ForEachGlyph(buffer, [&](MojiGlyph& glyph) {
    MojiGlyphDrawState& state = glyph.current;
    state.reduction = glyph.group < 0 || glyph.group == currentGroup ? 0 : glyph.dim;
    state.alpha = alpha;
    state.screenX = originX + glyph.x;
    state.screenY = originY + glyph.y;
    state.rect[0] = state.screenX;
    state.rect[1] = state.screenY;
    state.rect[2] = state.screenX + glyph.w - 1;
    state.rect[3] = state.screenY + glyph.h - 1;
  });
}

void MarkMojiGlyphRedraw(MojiBuffer& buffer) {
  ForEachGlyph(buffer, [](MojiGlyph& glyph) {
    if (SameState(glyph.current, glyph.previous)) return;
    if (!std::equal(std::begin(glyph.current.rect), std::end(glyph.current.rect),
                    std::begin(glyph.previous.rect))) {
      MarkRect(glyph.previous.rect);
    }
    MarkRect(glyph.current.rect);
  });
}

void CommitMojiGlyphs(MojiBuffer& buffer) {
  ForEachGlyph(buffer, [](MojiGlyph& glyph) {
    glyph.previous = glyph.current;
    Unplace(glyph.current.rect);
  });
}

int UnionMojiGlyphRects(const MojiBuffer& buffer, int (&rect)[4]) {
  int any = 0;
  ForEachGlyph(buffer, [&](MojiGlyph& glyph) {
    const int(&drawn)[4] = glyph.previous.rect;
    if (!Placed(drawn)) return;
    any = 1;
    if (!Placed(rect)) {
      std::copy(std::begin(drawn), std::end(drawn), std::begin(rect));
      return;
    }
    rect[0] = std::min(rect[0], drawn[0]);
    rect[1] = std::min(rect[1], drawn[1]);
    rect[2] = std::max(rect[2], drawn[2]);
    rect[3] = std::max(rect[3], drawn[3]);
  });
  return any;
}

namespace {

// The fields the full and the simple blit take alike: one glyph plane with its source alpha
// and the record's alpha, onto the draw surface within the draw clip.
template <typename Record>
Record GlyphBlitRecord(const std::uint32_t* pixels, const MojiGlyph& glyph) {
  const MojiGlyphDrawState& state = glyph.current;
  Record record{};
  record.dstPixels = DrawSurface.pixels;
  record.dstWidth = DrawSurface.width;
  record.dstHeight = DrawSurface.height;
  record.srcPixels = pixels;
  record.srcWidth = glyph.w;
  record.srcHeight = glyph.h;
  record.useSrcAlpha = 1;
  record.destY = state.screenY;
  record.clipX1 = DrawClip.x1;
  record.clipY1 = DrawClip.y1;
  record.clipX2 = DrawClip.x2;
  record.clipY2 = DrawClip.y2;
  record.alpha = state.alpha;
  return record;
}

// A dimmed record goes through the full blit with the brightness taken off, any other through
// the simple blit.
void DrawPlanes(const MojiBuffer& buffer, int plane) {
  ForEachGlyph(buffer, [&](MojiGlyph& glyph) {
    const std::uint32_t* pixels =
        plane == 0 ? MojiGlyphPlane(&glyph) : MojiGlyphShadowPlane(&glyph);
    const MojiGlyphDrawState& state = glyph.current;
    if (pixels == nullptr || !Placed(state.rect)) return;
    if (state.reduction != 0) {
      FullBlitRecord record = GlyphBlitRecord<FullBlitRecord>(pixels, glyph);
      record.brightness = -state.reduction;
      FullBlit(state.screenX, record);
    } else {
      SimpleBlit(state.screenX, GlyphBlitRecord<SimpleBlitRecord>(pixels, glyph));
    }
  });
}

// The record is the part of the mapping's source rectangle that it covers on the screen.
void DrawPlanesStretched(const MojiBuffer& buffer, int plane, const int (&dst)[4],
                         const int (&src)[4]) {
  ForEachGlyph(buffer, [&](MojiGlyph& glyph) {
    const std::uint32_t* pixels =
        plane == 0 ? MojiGlyphPlane(&glyph) : MojiGlyphShadowPlane(&glyph);
    const MojiGlyphDrawState& state = glyph.current;
    if (pixels == nullptr || !Placed(state.rect)) return;
    StretchBlitRecord record{};
    record.dstPixels = DrawSurface.pixels;
    record.dstWidth = DrawSurface.width;
    record.dstHeight = DrawSurface.height;
    record.dstX1 = dst[0];
    record.dstY1 = dst[1];
    record.dstX2 = dst[2];
    record.dstY2 = dst[3];
    record.srcPixels = pixels;
    record.srcWidth = glyph.w;
    record.srcHeight = glyph.h;
    record.useSrcAlpha = 1;
    record.srcX1 = src[0];
    record.srcY1 = src[1];
    record.srcX2 = src[2];
    record.srcY2 = src[3];
    record.areaX = state.screenX;
    record.areaY = state.screenY;
    record.areaWidth = glyph.w;
    record.areaHeight = glyph.h;
    record.clipX1 = DrawClip.x1;
    record.clipY1 = DrawClip.y1;
    record.clipX2 = DrawClip.x2;
    record.clipY2 = DrawClip.y2;
    record.brightness = -state.reduction;
    record.alpha = state.alpha;
    StretchBlit(record);
  });
}

}  // namespace

void DrawMojiGlyphs(const MojiBuffer& buffer) { DrawPlanes(buffer, 0); }
void DrawMojiGlyphShadows(const MojiBuffer& buffer) { DrawPlanes(buffer, 1); }

void DrawMojiGlyphsStretched(const MojiBuffer& buffer, const int (&dst)[4], const int (&src)[4]) {
  DrawPlanesStretched(buffer, 0, dst, src);
}
void DrawMojiGlyphShadowsStretched(const MojiBuffer& buffer, const int (&dst)[4],
                                   const int (&src)[4]) {
  DrawPlanesStretched(buffer, 1, dst, src);
}

}  // namespace sf
