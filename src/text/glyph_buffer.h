// A window's glyph buffer: the ready-drawn glyph records of its text area or name box in one
// growable "MOJIDATA" block. A character is rendered once into its record when it is put; each
// frame only places, compares with the last frame for the redraw marking, and blits the records.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/memory.h"

namespace sf {

struct MojiBuffer {
  int capacity = 0;  // bytes allocated
  int used = 0;      // bytes filled by records
  MemBlock block;
  int count = 0;  // records
};
// A buffer without memory, with zero padding to compare whole records against.
inline constexpr MojiBuffer kNoMojiBuffer = {};

// Where a record was drawn: screen position, applied brightness reduction, alpha and the screen
// rectangle (x1, y1, x2, y2; -1 = not placed).
struct MojiGlyphDrawState {
  std::int32_t screenX, screenY;
  std::int32_t reduction;
  std::int32_t alpha;
  std::int32_t rect[4];
};

// The fixed part of a record; its pixel plane (w x h 32-bit pixels) follows, then the shadow
// plane when hasShadow is set. Records follow each other in the block, each led by its size.
struct MojiGlyph {
  std::int32_t size;  // bytes of the whole record
  std::int32_t w, h;  // the character size + 2
  std::int32_t x, y;  // inside the text area or name box
  std::int32_t group;
  std::int32_t dim;        // brightness reduction while the group is not the current one
  std::int32_t planeSize;  // w x h x 4, the offset of the shadow plane
  std::uint8_t hasShadow;
  std::uint8_t pad[3];
  MojiGlyphDrawState current;
  MojiGlyphDrawState previous;
};
static_assert(sizeof(MojiGlyph) == 100);
static_assert(offsetof(MojiGlyph, hasShadow) == 32);
static_assert(offsetof(MojiGlyph, current) == 36);
static_assert(offsetof(MojiGlyph, previous) == 68);

inline std::uint32_t* MojiGlyphPlane(MojiGlyph* glyph) {
  return reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(glyph) +
                                          sizeof(MojiGlyph));
}
inline std::uint32_t* MojiGlyphShadowPlane(MojiGlyph* glyph) {
  return glyph->hasShadow != 0 ? MojiGlyphPlane(glyph) + glyph->planeSize / 4 : nullptr;
}

// Makes room for needed more bytes; false when the memory could not be had.
bool GrowGlyphBuffer(int needed, MojiBuffer& buffer);
// Writes a record for a character of the given size at used, its planes zero, and returns it
// (null without memory or for a size below 1 or above 1022). It joins the buffer only when the
// caller finishes it.
MojiGlyph* AddMojiGlyph(MojiBuffer& buffer, int size, int x, int y, int group, int dim);
// A record holding character code of the current font in text colour with its shadow or
// outline in the second plane (either colour null for none), joined to the buffer.
void AddCharGlyph(MojiBuffer& buffer, int size, int x, int y, int group, int dim, int code,
                  const std::uint8_t* text, const std::uint8_t* shadow);
// Drops every record but keeps the block, so the next page's text needs no new memory.
void EmptyMojiBuffer(MojiBuffer& buffer);
// The record written at used joins the buffer.
void FinishMojiGlyph(MojiBuffer& buffer, const MojiGlyph& glyph);

// A record holding pictograph number, drawn in its own colours or tinted (R, G, B) when tint is
// given, with its shadow or outline in shadow (null for none), joined to the buffer.
void AddPictoGlyph(MojiBuffer& buffer, int size, int x, int y, int group, int dim, int number,
                   const std::uint8_t* tint, const std::uint8_t* shadow);

// The record at a byte offset, or null when no whole record starts there within the used part.
MojiGlyph* MojiGlyphAt(const MojiBuffer& buffer, int offset);

// Sets every record's current draw state for this frame.
void PlaceMojiGlyphs(int originY, MojiBuffer& buffer, int originX, int alpha, int currentGroup);
// Marks in the redraw map the rectangles of records whose draw state changed since the commit.
void MarkMojiGlyphRedraw(MojiBuffer& buffer);
// After a frame is drawn: the current states become the previous ones, no record placed.
void CommitMojiGlyphs(MojiBuffer& buffer);
// Merges the union of the rectangles the records were last drawn at into rect (x1, y1, x2, y2;
// -1 in all four when empty); 1 when any record had one.
int UnionMojiGlyphRects(const MojiBuffer& buffer, int (&rect)[4]);

// Blits every placed record's glyph plane (or shadow plane) onto DrawSurface within DrawClip.
void DrawMojiGlyphs(const MojiBuffer& buffer);
void DrawMojiGlyphShadows(const MojiBuffer& buffer);
// The same through a window's zoom mapping: the screen rectangle src (x1, y1, x2, y2) is drawn
// stretched onto dst.
void DrawMojiGlyphsStretched(const MojiBuffer& buffer, const int (&dst)[4], const int (&src)[4]);
void DrawMojiGlyphShadowsStretched(const MojiBuffer& buffer, const int (&dst)[4],
                                   const int (&src)[4]);

}  // namespace sf
