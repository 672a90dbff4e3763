// Drawing decoded images: every G00Image that reaches the screen or a buffer goes through these
// drawers, which read the image type and the display record, work out the clip, walk the parts
// and chunks of a part image and hand each piece to a blit entry point. Beside them: the pattern
// queries of an image, the screen rectangle a pattern covers, and the conversions of an image in
// place (merged chunks, flattening, cutting, half size).
#pragma once

#include <cstdint>

#include "base/memory.h"
#include "graphics/display_params.h"
#include "graphics/g00_image.h"

namespace sf {

// Pattern queries. A part image (type 2) looks its pattern up in its table; a whole image has
// only pattern 0 (the queries below answer for it whatever the pattern). An image without data,
// a pattern outside the table or an empty item gives the empty result named per query.

// 1 for a whole image, the table's entry count for a part image; 0 without data.
int G00ImageGetPatternCount(const G00Image* image);
// The image's size, or the part's cell size; -1, -1 when empty.
void G00ImageGetCellSize(const G00Image* image, int pattern, int* width, int* height);
// The cell relative to the origin point (inclusive); -1 x 4 when empty.
void G00ImageGetPatternBounds(const G00Image* image, int pattern, int* x1, int* y1, int* x2,
                              int* y2);
// The part's origin point; 0, 0 for a whole image and when empty.
void G00ImageGetPatternOrigin(const G00Image* image, int pattern, int* x, int* y);
// The image's size, or the part's bounding-box size; 0, 0 when empty.
void G00ImageGetPatternSize(const G00Image* image, int pattern, int* width, int* height);
// The pixels of a whole image drawn without its alpha that holds them all (drawn at alpha 255 it
// replaces every pixel it covers, all four bytes); null for any other image.
const uint32_t* G00ImageWholeOpaquePixels(const G00Image* image);
// The pixels and cell size of a part that is one chunk filling its cell from (0, 0); the outs
// are left alone otherwise (and for whole images).
void G00ImageGetPattern(const G00Image* image, int pattern, const uint32_t** pixels, int* width,
                        int* height);
// A copy of the pattern scaled to the target size (0 or less: the pattern's own size) in a new
// block tagged "EMOJI_GET_DATA" that belongs to the caller. 1 when made, else 0.
int G00ImageGetPatternScaled(const G00Image* image, int pattern, int targetWidth, int targetHeight,
                             MemBlock& block, int* width, int* height);

// Drawers. Nothing is drawn for an image without data, a record with show or alpha 0, a pattern
// the image lacks or an empty clip. Part chunks whose pixels are not 4-byte aligned in the block
// are passed over (no file written by the tools makes them).

// One pattern onto the DrawSurface inside the DrawClip (cut to the record's clip). simple keeps
// only position, clip, source and constant alpha; pattern -1 takes the record's; the offsets
// move the record's position.
void G00Draw(const G00Image* image, const DisplayParams* params, int simple, int pattern,
             int offsetX, int offsetY);
// The pieces of a record's pattern placed at its position, for drawing the same record under
// many DrawClips (the bands of a frame) without looking the pattern up each time.
struct G00PlacedPiece {
  const uint32_t* pixels;
  int32_t width, height;
  int32_t originX, originY;  // the source point that lands on (destX, destY)
  int32_t useSrcAlpha;
  int32_t destX, destY;
};
constexpr int kG00PlacedPieceMax = 4;
struct G00PlacedDraw {
  int32_t count;
  int32_t alpha;
  struct {
    int32_t x1, y1, x2, y2;
  } clip;                              // the record's own
  bool drawn;                          // false: the area is empty
  int areaX1, areaY1, areaX2, areaY2;  // what G00ImageCalcDrawnArea gives
  G00PlacedPiece pieces[kG00PlacedPieceMax];
};
// Places what G00Draw(image, params, 0, -1, 0, 0) draws when the record has no effect (normal
// blend; no mask, tint, tone, grey, reverse or brightness) and its pattern is a 32-bit image or a
// part of at most kG00PlacedPieceMax chunks, with its drawn area. False for anything else, which
// G00Draw draws.
bool G00PlaceDraw(const G00Image* image, const DisplayParams* params, G00PlacedDraw* placed);
// Draws a placed record onto the DrawSurface inside the DrawClip, as G00Draw would. The image's
// data must be as it was when the record was placed.
void G00DrawPlaced(const G00PlacedDraw& placed);
// The record's pattern scaled from a source rectangle onto a destination rectangle of the
// DrawSurface (inclusive, either corner order). The source area sits at the record's position,
// without the part's origin point.
void G00DrawStretched(const G00Image* image, const DisplayParams* params, int srcX1, int srcY1,
                      int srcX2, int srcY2, int dstX1, int dstY1, int dstX2, int dstY2);
// The record's pattern rotated and zoomed into the buffer; a part must be one chunk covering its
// bounding box (G00MergeChunks).
void G00DrawRotated(const G00Image* image, const DisplayParams* params, uint32_t* pixels, int width,
                    int height);
// One pattern into a caller's buffer at the record's position, clipped by the record's clip
// alone; ignoreAlpha draws every piece as opaque.
void G00DrawToBuffer(const G00Image* image, const DisplayParams* params, uint32_t* pixels,
                     int width, int height, int pattern, int ignoreAlpha);
// One pattern onto the DrawSurface inside the DrawClip at constant alpha 255, no effect; whole
// images draw whatever the pattern.
void G00DrawPlain(const G00Image* image, int pattern, int x, int y);
// One pattern into a buffer at x, y with the clip (four -1: the whole buffer) and constant
// alpha: a whole image whatever the pattern, part chunks at their place in the cell (the origin
// point is not applied), palettised images through their palette.
void G00DrawCellToBuffer(const G00Image* image, int pattern, uint32_t* pixels, int width,
                         int height, int x, int y, int clipX1, int clipY1, int clipX2, int clipY2,
                         int alpha);
// One pattern scaled so that its cell (a whole image: the image) fills the destination rectangle.
void G00StretchCellToBuffer(const G00Image* image, int pattern, uint32_t* pixels, int width,
                            int height, int dstX1, int dstY1, int dstX2, int dstY2, int clipX1,
                            int clipY1, int clipX2, int clipY2, int alpha);
// G00StretchCellToBuffer of a whole opaque image over G00DrawCellToBuffer at alpha 255 of another
// at (baseX, baseY), in one pass within the clip (ordered, on the buffer): true when drawn; false,
// drawing nothing, unless both are whole opaque images, the alpha is 1 to 254 and the base and
// the stretch each cover the whole clip.
bool G00StretchCellOverCell(const G00Image* image, const G00Image* base, int baseX, int baseY,
                            uint32_t* pixels, int width, int height, int dstX1, int dstY1,
                            int dstX2, int dstY2, int clipX1, int clipY1, int clipX2, int clipY2,
                            int alpha);
// One part count times side by side, a cell width apart, opaque, into a buffer.
void G00DrawPatternRepeated(const G00Image* image, int pattern, uint32_t* pixels, int width,
                            int height, int count);
// One pattern copied into a buffer at its own coordinates, all four bytes unchanged.
void G00CopyPattern(const G00Image* image, int pattern, uint32_t* pixels, int width, int height);

// Screen rectangles of the record's pattern without drawing (inclusive, cut to the record's
// clip). Each returns 1 when a rectangle came out, else 0.

// Into the record's drawn rectangle.
int G00ImageCalcRect(const G00Image* image, DisplayParams* params);
// Into entry index of the part list (written -1 first; index 32 or more: 0, nothing written),
// for pattern (-1 the record's) moved by dx, dy.
int G00ImageCalcPartRect(const G00Image* image, const DisplayParams* params, DisplayPartList* parts,
                         int index, int pattern, int dx, int dy);
int G00ImageGetPatternRect(const G00Image* image, const DisplayParams* params, int* x1, int* y1,
                           int* x2, int* y2);
// The rectangle G00Draw of the record's pattern at offset 0 can write, whatever the DrawClip and
// the record's clip: every piece it blits and the part's box. 0 when it draws nothing.
int G00ImageCalcDrawnArea(const G00Image* image, const DisplayParams* params, int* x1, int* y1,
                          int* x2, int* y2);
// The rectangle the rotated draw would cover in the buffer, without drawing.
int G00ImageCalcRotatedRect(const DisplayParams* params, const G00Image* image, int* x1, int* y1,
                            int* x2, int* y2, uint32_t* pixels, int width, int height);

// Conversions in place. The new block takes the old block's tag and the old block is freed; the
// record's size field follows its data.

// Every part of a part image becomes one chunk covering its bounding box, sharing kept. Returns
// the new size, 0 (nothing changed) without data, for other types or a part whose box cannot be
// a chunk.
int G00MergeChunks(G00Image* image);
// A part or palettised image becomes one 32-bit image (type 1, or type 0 from palettised data).
// Returns width x height x 4, 0 when nothing changed.
int G00Flatten(G00Image* image);
// The colour of the top-left pixel becomes transparent in a 32-bit image.
void G00ColorKeyFromCorner(G00Image* image);
// true: leave the image as it is; false: it is in 32-bit form and may be cut.
bool G00PrepareForCut(G00Image* image, int colorKey, int count, int x, int y, int cellWidth,
                      int cellHeight);
// count equal cells from (x, y), rightward when across is set, become the parts of a part image.
void G00CutIntoCells(G00Image* image, int colorKey, int count, int x, int y, int cellWidth,
                     int cellHeight, int originX, int originY, int across);
// One part per six ints (x, y, width, height, origin x, origin y).
void G00CutByRects(G00Image* image, int count, const int32_t* rects);
// A half-size copy (odd sides rounded up) into the caller's empty destination.
void G00MakeHalfSize(const G00Image* source, G00Image* destination);

}  // namespace sf
