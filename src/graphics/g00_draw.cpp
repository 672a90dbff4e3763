/*
 * Draws an image held in a memory block, whole or one pattern of it, unscaled, stretched or
 * rotated, and works out the rectangles such draws cover. A typical draw checks the image and its
 * DisplayParams, settles the clip, then has ForEachPiece turn the pattern into runs of 32-bit
 * pixels that go one by one to a blit; palettised images go through ReadPalettised instead. A
 * missing pattern or a block too short for its pixels draws nothing. The shared state is
 * DrawSurface and DrawClip; of the functions that take a caller's buffer to draw in, only
 * G00DrawRotated cuts to DrawClip. Pieces point into the image's block, so the block must outlive
 * a G00PlacedDraw between G00PlaceDraw and G00DrawPlaced.
 */
#include "graphics/g00_draw.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "base/byte_ops.h"
#include "base/image_decoders.h"
#include "base/offset_table.h"
#include "graphics/draw_surface.h"
#include "graphics/full_blit.h"
#include "graphics/image_scale.h"
#include "graphics/palettized_blit.h"
#include "graphics/rotate_blit.h"
#include "graphics/simple_blit.h"
#include "graphics/stretch_blit.h"
#include "kernels/blit_state.h"

namespace sf {

namespace {

// Both corners are inclusive, so a width is x2 - x1 + 1 and a rectangle with x1 == x2 is one pixel
// wide. Used for clips, destinations and results alike.
struct Rect {
  int32_t x1, y1, x2, y2;
};
// Four times -1 stands for "no clip" where a clip is passed and for "no rectangle" where a result
// is returned.
constexpr Rect kNoClip{-1, -1, -1, -1};

// All four must be -1. A rectangle with only some edges at -1 is a real clip and is applied as
// such.
bool IsNoClip(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  return x1 == -1 && y1 == -1 && x2 == -1 && y2 == -1;
}

// Lets callers pass null for the results they don't need.
void SetOut(int* out, int value) {
  if (out) *out = value;
}

bool HasData(const G00Image* image) { return image && image->block.handle != 0; }

// The common gate of the record-driven draws and rectangle queries. Once it returns true both
// pointers can be dereferenced and the image has a block; it says nothing about the pattern or the
// pixel sizes.
bool Shown(const G00Image* image, const DisplayParams* params) {
  return HasData(image) && params && params->show != 0 && params->alpha != 0;
}

// The pixels of a whole 32-bit image when its block holds them all.
const uint32_t* WholePixels(const G00Image* image) {
  // Sizes must be positive before the casts below, as a negative width would turn into a huge
  // unsigned one.
  if (image->width <= 0 || image->height <= 0) return nullptr;
  // The product is taken in 64 bits: 40000 x 40000 pixels need 6,400,000,000 bytes, which 32 bits
  // would wrap to a small number that passes the test. Even two INT32_MAX sizes times 4 stay below
  // 2^64.
  const uint64_t bytes = uint64_t{static_cast<uint32_t>(image->width)} * image->height * 4;
  // A negative size counts as an empty block, so it can't pass as a large unsigned value.
  if (bytes > static_cast<uint64_t>(std::max(0, image->size))) return nullptr;
  return image->block.As<const uint32_t>();
}

// Chunk pixels as words; null where the part put them off a word boundary.
const uint32_t* ChunkPixels(const uint8_t* bytes) {
  // Reading a uint32_t through a misaligned pointer is undefined in C++, so such a chunk is
  // refused here and ForEachDrawableChunk leaves it out.
  if (reinterpret_cast<uintptr_t>(bytes) % alignof(uint32_t) != 0) return nullptr;
  return reinterpret_cast<const uint32_t*>(bytes);
}

// One part of a part image: its header and its bytes.
struct Part {
  // A copy, so its fields can be read whatever the alignment of the item in the block.
  ChipPartHeader header;
  // A view into the image's block that starts at the header, not after it. It is valid only as
  // long as that block is.
  std::span<const uint8_t> bytes;
};

// Finds a pattern of a part image through the offset table at the start of the block. Whole and
// palettised images give false, as do an item that isn't found and one too short to hold its
// header; part is then left unwritten, so callers must not read it.
bool FindPart(const G00Image* image, int pattern, Part* part) {
  if (!HasData(image) || image->type != kG00ImageParts) return false;
  int32_t size = 0;
  const uint8_t* item = OffsetTableGet(image->block.data, std::max(0, image->size), pattern, &size);
  if (!item || size < static_cast<int32_t>(sizeof(ChipPartHeader))) return false;
  // Copied byte by byte because nothing here ensures that the item starts on a boundary fit for
  // the header.
  std::memcpy(&part->header, item, sizeof(ChipPartHeader));
  part->bytes = {item, static_cast<size_t>(size)};
  return true;
}

// Visits the chunks of a part whose pixels can be read as words.
template <typename Visit>
void ForEachDrawableChunk(const Part& part, Visit visit) {
  // The visitor may run fewer times than the part has chunks, or not at all, so a part that was
  // found is no promise that something gets drawn.
  ForEachChipChunk(part.bytes, [&](const ChipChunk<const uint8_t>& c) {
    if (const uint32_t* pixels = ChunkPixels(c.pixels)) visit(c, pixels);
  });
}

// One piece of a pattern handed to a blit: pixels, size, the origin offset the blit subtracts,
// whether source alpha is used, and the piece's place relative to the drawing position.
struct Piece {
  // Borrowed from the image's block, never freed here. With the record at x 100, dx 8 and originX
  // 20, the left edge of the piece lands at 100 + 8 - 20 = 88.
  const uint32_t* pixels;
  int32_t width, height;
  int32_t originX, originY;
  int32_t useSrcAlpha;
  int32_t dx, dy;
};

// The stretch of one piece of a cell that fills the destination rectangle with the whole cell.
StretchBlitRecord CellStretchRecord(const Piece& s, int cellWidth, int cellHeight, uint32_t* pixels,
                                    int width, int height, const Rect& dst, const Rect& clip,
                                    int alpha) {
  // The source rectangle is the whole cell, 0 to cellWidth - 1, and the piece is only placed
  // inside it at dx, dy. All chunks of a cell thus share one scale and still meet after
  // stretching: with a 64 wide cell going to 128 columns, a chunk at dx 32 belongs at column 64.
  // The piece's origin offset is not used, and the effect fields are left at zero with normal
  // blending.
  return StretchBlitRecord{pixels,
                           width,
                           height,
                           dst.x1,
                           dst.y1,
                           dst.x2,
                           dst.y2,
                           s.pixels,
                           cellWidth,
                           cellHeight,
                           s.useSrcAlpha,
                           0,
                           0,
                           cellWidth - 1,
                           cellHeight - 1,
                           s.dx,
                           s.dy,
                           s.width,
                           s.height,
                           clip.x1,
                           clip.y1,
                           clip.x2,
                           clip.y2,
                           0,
                           0,
                           0,
                           0,
                           0,
                           alpha,
                           kBlendNormal};
}

// The pieces of a pattern of a 32-bit or part image: the whole image (pattern 0 only unless
// anyWholePattern) or each chunk of the part, with the part's origin point as origin offset. True
// when the pattern is a part that was found; its header goes to header when one is asked for.
template <typename Draw>
bool ForEachPiece(const G00Image* image, int pattern, bool anyWholePattern, Draw draw,
                  ChipPartHeader* header = nullptr) {
  // The result tells parts from everything else, not success from failure: a whole image returns
  // false even after draw was called. Callers use it to know whether header was filled in.
  if (!HasData(image)) return false;
  if (image->type == kG00ImageOpaque || image->type == kG00ImageAlpha) {
    // Whole images have a single pattern. Callers that pass anyWholePattern get the image for any
    // number instead.
    if (pattern != 0 && !anyWholePattern) return false;
    // With a block too short for width x height x 4 bytes, draw is not called at all.
    if (const uint32_t* pixels = WholePixels(image)) {
      draw(Piece{pixels, image->width, image->height, 0, 0, image->type == kG00ImageAlpha, 0, 0});
    }
  } else if (image->type == kG00ImageParts) {
    Part part;
    if (!FindPart(image, pattern, &part)) return false;
    // Each chunk becomes its own piece with the same origin offset, since the origin belongs to
    // the part and c.x, c.y are counted from the cell's corner.
    ForEachDrawableChunk(part, [&](const ChipChunk<const uint8_t>& c, const uint32_t* pixels) {
      draw(Piece{pixels, c.width, c.height, part.header.originX, part.header.originY, c.alphaFlag,
                 c.x, c.y});
    });
    // Filled in after the chunks were visited, so the draw callback can't rely on it. It is set
    // even if no chunk could be drawn.
    if (header) *header = part.header;
    return true;
  }
  return false;
}

// The rectangle G00Draw of a record's pattern can write: every piece it blits and, for a part,
// the part's box, which a rotated draw of the same slot may merge the chunks into at any time.
struct DrawnArea {
  // Starts inside out, so that the first Add sets all four edges and an area nothing was added to
  // can be told by left > right. The edges are 64-bit because positions and sizes near the int32_t
  // limits are summed before they are clamped.
  int64_t left = INT64_MAX, top = INT64_MAX, right = INT64_MIN, bottom = INT64_MIN;

  void Add(int64_t x, int64_t y, int64_t width, int64_t height) {
    // An empty piece must not stretch the area to its position.
    if (width <= 0 || height <= 0) return;
    left = std::min(left, x);
    top = std::min(top, y);
    // The right and bottom edges are inclusive: x 10 with width 5 ends at 14.
    right = std::max(right, x + width - 1);
    bottom = std::max(bottom, y + height - 1);
  }
  void AddPiece(const DisplayParams& p, const Piece& s) {
    // Subtracts the origin just as the blit will, so the area matches the pixels written. It is
    // not cut to a clip.
    Add(int64_t{p.x} + s.dx - s.originX, int64_t{p.y} + s.dy - s.originY, s.width, s.height);
  }
  void AddBox(const DisplayParams& p, const ChipPartHeader& h) {
    Add(int64_t{p.x} + h.boxX - h.originX, int64_t{p.y} + h.boxY - h.originY, h.boxWidth,
        h.boxHeight);
  }
  // Into four coordinates; false when nothing is drawn.
  bool Out(int* x1, int* y1, int* x2, int* y2) const {
    // The outputs are left as they were when nothing was added.
    if (left > right) return false;
    // Clamped rather than cast, so an area reaching past the int range ends at its limit instead
    // of wrapping to the other side.
    const auto coord = [](int64_t v) {
      return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
    };
    SetOut(x1, coord(left));
    SetOut(y1, coord(top));
    SetOut(x2, coord(right));
    SetOut(y2, coord(bottom));
    return true;
  }
};

// The palette and indices of a palettised image. The palette is copied out because it sits two
// bytes into the block, off a word boundary.
struct Palettised {
  // Only the first count entries are filled; the rest hold no defined value, which is why count is
  // handed to the blits along with the palette.
  uint32_t palette[256];
  int32_t count;
  // Points into the image's block, one byte per pixel, width x height of them in a row.
  const uint8_t* indices;
};

// Reads a block laid out as a 16-bit colour count, that many 4-byte colours, then the indices.
// With 256 colours the indices start at 2 + 1024 = 1026, so a 100 x 50 image needs 6026 bytes.
// Also serves callers as the test for a palettised image, as other types give false.
bool ReadPalettised(const G00Image* image, Palettised* out) {
  if (!HasData(image) || image->type != kG00ImagePalettised) return false;
  if (image->width <= 0 || image->height <= 0) return false;
  const uint64_t size = static_cast<uint64_t>(std::max(0, image->size));
  // The colour count itself takes two bytes, so it can't be read from anything shorter.
  if (size < 2) return false;
  const uint8_t* data = image->block.As<const uint8_t>();
  const uint64_t count = ReadU16(data);
  const uint64_t indicesAt = 2 + count * 4;
  // One test covers palette and indices together, as the indices come last. It uses the stored
  // count, not the capped one below.
  if (indicesAt + uint64_t{static_cast<uint32_t>(image->width)} * image->height > size) {
    return false;
  }
  // A byte index can't reach past colour 255, and the array has room for 256. The indices still
  // start after the full stored palette: with 300 colours, 256 are copied and the indices are at 2
  // + 1200 = 1202.
  out->count = static_cast<int32_t>(std::min<uint64_t>(count, 256));
  std::memcpy(out->palette, data + 2, static_cast<size_t>(out->count) * 4);
  out->indices = data + indicesAt;
  return true;
}

void DrawPalettised(const G00Image* image, uint32_t* pixels, int32_t width, int32_t height,
                    int32_t x, int32_t y, int32_t alpha, const Rect& clip) {
  Palettised source;
  // A failed read leaves source unset, so the draw must stop here. The clip is passed on as given;
  // callers have already combined it with DrawClip where that applies.
  if (!ReadPalettised(image, &source)) return;
  BlitPalettized(x, PalettizedBlitRecord{pixels, width, height, source.indices, image->width,
                                         image->height, 0, 0, source.palette, source.count, y,
                                         alpha, clip.x1, clip.y1, clip.x2, clip.y2});
}

void CopyPiece(const Piece& piece, uint32_t* pixels, int32_t width, int32_t height, int32_t x,
               int32_t y, int32_t originX, int32_t originY) {
  // Copies without a clip, with source alpha off and at alpha 255, so the piece's own alpha flag
  // is ignored. The piece's origin and place are ignored too: the caller passes the ones it wants.
  SimpleBlit(x, SimpleBlitRecord{pixels, width, height, piece.pixels, piece.width, piece.height,
                                 originX, originY, 0, y, -1, -1, -1, -1, 255});
}

// The DrawClip cut to a record's clip; false when nothing is left.
bool ClipWithDrawClip(const Rect& own, Rect* clip) {
  *clip = {DrawClip.x1, DrawClip.y1, DrawClip.x2, DrawClip.y2};
  // An unset clip must be skipped, not intersected: its -1 edges would pull x2 and y2 down to -1
  // and leave nothing. With DrawClip at columns 0 to 639, a record clip of 100 to 700 gives 100 to
  // 639.
  if (!IsNoClip(own.x1, own.y1, own.x2, own.y2)) {
    clip->x1 = std::max(clip->x1, own.x1);
    clip->y1 = std::max(clip->y1, own.y1);
    clip->x2 = std::min(clip->x2, own.x2);
    clip->y2 = std::min(clip->y2, own.y2);
  }
  // Equal edges still leave one row or column, hence <= and not <.
  return clip->x1 <= clip->x2 && clip->y1 <= clip->y2;
}

bool ClipWithDrawClip(const DisplayParams& p, Rect* clip) {
  return ClipWithDrawClip(Rect{p.clipX1, p.clipY1, p.clipX2, p.clipY2}, clip);
}

// A record the full blit would draw as the simple blit does: no effect at all.
bool NoEffects(const DisplayParams& p) {
  // Decides whether G00Draw may take the simple blit and whether G00PlaceDraw may run at all. A
  // new effect passed to FullBlit must be tested here too, or these two would drop it without
  // notice. Alpha isn't listed because the simple blit takes it as well.
  return p.blendMode == kBlendNormal && p.maskPattern == nullptr && p.grey == 0 && p.reverse == 0 &&
         p.colourAmount == 0 && p.toneR == 0 && p.toneG == 0 && p.toneB == 0 && p.brightness == 0;
}

// Shared by the plain path of G00Draw and by G00DrawPlaced, so a placed draw goes through the same
// blit as a direct one. destX and destY include the piece's place but not the origin, which
// travels in the record.
void BlitPlacedPiece(const G00PlacedPiece& s, const Rect& clip, int32_t alpha) {
  SimpleBlit(s.destX,
             SimpleBlitRecord{DrawSurface.pixels, DrawSurface.width, DrawSurface.height, s.pixels,
                              s.width, s.height, s.originX, s.originY, s.useSrcAlpha, s.destY,
                              clip.x1, clip.y1, clip.x2, clip.y2, alpha});
}

TileMask MaskOf(const DisplayParams& p) {
  return TileMask{p.maskPattern, p.maskShift,   p.maskOffset,  p.maskWidth,
                  p.maskHeight,  p.maskOriginX, p.maskOriginY, p.maskInvert};
}

// Makes a pair of inclusive edges usable whichever way round it was given; a pair in order is
// unchanged.
void OrderPair(int& low, int& high) {
  if (low > high) std::swap(low, high);
}

// The rotate record of the record's pattern: the source, its rectangle and the centre inside
// it, with every effect of the record. False when the pattern cannot be drawn rotated.
bool RotateSource(const G00Image* image, const DisplayParams& p, RotateBlitRecord* r) {
  *r = RotateBlitRecord{};
  // The record was just cleared, so srcPixels set below is the sign that a source was found.
  if (image->type == kG00ImageOpaque || image->type == kG00ImageAlpha) {
    if (p.pattern != 0) return false;
    r->srcPixels = WholePixels(image);
    r->srcWidth = image->width;
    r->srcHeight = image->height;
    r->centreX = p.centreX;
    r->centreY = p.centreY;
  } else if (image->type == kG00ImageParts) {
    Part part;
    // The rotation takes one source image, so a part split into several chunks can't be used as it
    // is.
    if (!FindPart(image, p.pattern, &part) || part.header.chunkCount != 1) return false;
    const ChipPartHeader& h = part.header;
    ForEachDrawableChunk(part, [&](const ChipChunk<const uint8_t>& c, const uint32_t* pixels) {
      // The chunk must cover the box exactly, because the box size is used as the source size and
      // its corner as the zero point of the centre.
      if (c.x == h.boxX && c.y == h.boxY && c.width == h.boxWidth && c.height == h.boxHeight) {
        r->srcPixels = pixels;
      }
    });
    r->srcWidth = h.boxWidth;
    r->srcHeight = h.boxHeight;
    // The record's centre is counted from the origin point, the source's from the box corner. With
    // originX 40, boxX 10 and centreX 5 the centre is source column 35. As posX is p.x + 5, an
    // unturned image at normal size would begin at p.x - 30, which is where G00Draw puts the box.
    r->centreX = h.originX - h.boxX + p.centreX;
    r->centreY = h.originY - h.boxY + p.centreY;
  }
  // Still null for a palettised image, for a whole image whose block is too short and for a part
  // whose chunk doesn't fill its box.
  if (!r->srcPixels) return false;
  r->srcX1 = 0;
  r->srcY1 = 0;
  r->srcX2 = r->srcWidth - 1;
  r->srcY2 = r->srcHeight - 1;
  // The screen point on which the centre of the source comes to lie, and round which it turns.
  r->posX = p.x + p.centreX;
  r->posY = p.y + p.centreY;
  r->angle = p.angle;
  r->zoomX = p.zoomX;
  r->zoomY = p.zoomY;
  r->mask = MaskOf(p);
  r->grey = p.grey;
  r->reverse = p.reverse;
  r->colourR = p.colourR;
  r->colourG = p.colourG;
  r->colourB = p.colourB;
  r->colourAmount = p.colourAmount;
  r->toneR = p.toneR;
  r->toneG = p.toneG;
  r->toneB = p.toneB;
  r->brightness = p.brightness;
  r->alpha = p.alpha;
  r->blendMode = p.blendMode;
  r->smooth = p.smooth;
  return true;
}

// The screen rectangle of a pattern at the record's position moved by dx, dy, cut to the
// record's clip.
bool PatternRect(const G00Image* image, const DisplayParams* p, int pattern, int dx, int dy,
                 Rect* out) {
  *out = kNoClip;
  // From here on each false return leaves the four -1 in out, so callers can pass them on without
  // a test of their own.
  if (!Shown(image, p)) return false;
  // In 64 bits, as the offset and the image size are added before the result is clamped.
  const int64_t x = int64_t{p->x} + dx;
  const int64_t y = int64_t{p->y} + dy;
  int64_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  if (image->type == kG00ImageOpaque || image->type == kG00ImageAlpha ||
      image->type == kG00ImagePalettised) {
    if (pattern != 0) return false;
    x1 = x;
    y1 = y;
    x2 = x + image->width - 1;
    y2 = y + image->height - 1;
  } else if (image->type == kG00ImageParts) {
    Part part;
    if (!FindPart(image, pattern, &part)) return false;
    const ChipPartHeader& h = part.header;
    // A part is measured by its box alone, its chunks aren't looked at. With x 100, boxX 10,
    // originX 40 and boxWidth 20 the rectangle runs from 70 to 89. DrawnArea differs: it also
    // takes in every piece.
    x1 = x + h.boxX - h.originX;
    y1 = y + h.boxY - h.originY;
    x2 = x1 + h.boxWidth - 1;
    y2 = y1 + h.boxHeight - 1;
  } else {
    return false;
  }
  // Only the record's own clip counts here; DrawClip is not consulted.
  if (!IsNoClip(p->clipX1, p->clipY1, p->clipX2, p->clipY2)) {
    x1 = std::max<int64_t>(x1, p->clipX1);
    y1 = std::max<int64_t>(y1, p->clipY1);
    x2 = std::min<int64_t>(x2, p->clipX2);
    y2 = std::min<int64_t>(y2, p->clipY2);
  }
  // Catches both a clip that misses the pattern and an image or box without width or height.
  if (x1 > x2 || y1 > y2) return false;
  const auto coord = [](int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
  };
  *out = {coord(x1), coord(y1), coord(x2), coord(y2)};
  return true;
}

}  // namespace

// A part image stores its pattern count in the first four bytes of the block, and a block shorter
// than that has none. Other types count as one pattern without a look at their pixels.
int G00ImageGetPatternCount(const G00Image* image) {
  if (!HasData(image)) return 0;
  if (image->type != kG00ImageParts) return 1;
  return image->size >= 4 ? static_cast<int>(ReadU32(image->block.As<const uint8_t>())) : 0;
}

// Goes by the image type alone: an alpha image gives null even if its pixels happen to be opaque,
// and so does a part. The pointer is into the image's block and isn't the caller's to free.
const uint32_t* G00ImageWholeOpaquePixels(const G00Image* image) {
  return HasData(image) && image->type == kG00ImageOpaque ? WholePixels(image) : nullptr;
}

// Leaves -1 in both sizes when there is no such cell, so callers must test for values below 1. For
// images that aren't parts the pattern number is not checked.
void G00ImageGetCellSize(const G00Image* image, int pattern, int* width, int* height) {
  SetOut(width, -1);
  SetOut(height, -1);
  if (!HasData(image)) return;
  if (image->type != kG00ImageParts) {
    SetOut(width, image->width);
    SetOut(height, image->height);
    return;
  }
  Part part;
  if (!FindPart(image, pattern, &part)) return;
  SetOut(width, part.header.cellWidth);
  SetOut(height, part.header.cellHeight);
}

void G00ImageGetPatternBounds(const G00Image* image, int pattern, int* x1, int* y1, int* x2,
                              int* y2) {
  // Bounds of the whole cell relative to the drawing position, four times -1 if there is none. A
  // 64 wide cell with its origin at 20 runs from -20 to 43.
  Rect r{-1, -1, -1, -1};
  Part part;
  if (HasData(image) && image->type != kG00ImageParts) {
    r = {0, 0, image->width - 1, image->height - 1};
  } else if (FindPart(image, pattern, &part)) {
    const ChipPartHeader& h = part.header;
    r = {-h.originX, -h.originY, h.cellWidth - h.originX - 1, h.cellHeight - h.originY - 1};
  }
  SetOut(x1, r.x1);
  SetOut(y1, r.y1);
  SetOut(x2, r.x2);
  SetOut(y2, r.y2);
}

// A whole or palettised image, and a pattern that isn't found, report 0, 0, the same as a part
// whose origin is its corner.
void G00ImageGetPatternOrigin(const G00Image* image, int pattern, int* x, int* y) {
  Part part;
  const bool found = FindPart(image, pattern, &part);
  SetOut(x, found ? part.header.originX : 0);
  SetOut(y, found ? part.header.originY : 0);
}

// Gives the part's box, where G00ImageGetCellSize gives its cell, and 0 instead of -1 when nothing
// is found.
void G00ImageGetPatternSize(const G00Image* image, int pattern, int* width, int* height) {
  SetOut(width, 0);
  SetOut(height, 0);
  Part part;
  if (HasData(image) && image->type != kG00ImageParts) {
    SetOut(width, image->width);
    SetOut(height, image->height);
  } else if (FindPart(image, pattern, &part)) {
    SetOut(width, part.header.boxWidth);
    SetOut(height, part.header.boxHeight);
  }
}

void G00ImageGetPattern(const G00Image* image, int pattern, const uint32_t** pixels, int* width,
                        int* height) {
  Part part;
  // On each failure the outputs keep what they held, so a caller has to preset them to notice one.
  // Images that aren't parts end at FindPart below.
  if (!HasData(image) || image->width <= 0 || image->height <= 0) return;
  if (!FindPart(image, pattern, &part)) return;
  const ChipPartHeader& h = part.header;
  // Only a part whose first chunk is the whole cell can be handed out as one image.
  bool first = true;
  ForEachDrawableChunk(part, [&](const ChipChunk<const uint8_t>& c, const uint32_t* p) {
    if (!first) return;
    first = false;
    if (c.x != 0 || c.y != 0 || c.width != h.cellWidth || c.height != h.cellHeight) return;
    // Points straight into the image's block, not to a copy. The cell size is also the row length,
    // which holds because the chunk was just found to be as wide as the cell.
    if (pixels) *pixels = p;
    SetOut(width, h.cellWidth);
    SetOut(height, h.cellHeight);
  });
}

// Renders the cell at its own size into a temporary buffer and scales that into block, which the
// caller then holds. Returns 1 on success; on 0 width and height are not written.
int G00ImageGetPatternScaled(const G00Image* image, int pattern, int targetWidth, int targetHeight,
                             MemBlock& block, int* width, int* height) {
  if (!HasData(image)) return 0;
  int w = 0;
  int h = 0;
  if (image->type == kG00ImageOpaque || image->type == kG00ImageAlpha) {
    w = image->width;
    h = image->height;
  } else if (image->type == kG00ImageParts) {
    // A missing pattern gives -1 here and a palettised image leaves both sizes at 0; the test
    // below turns either away.
    G00ImageGetCellSize(image, pattern, &w, &h);
  }
  // The byte count must fit an int for the allocation. A 30000 x 20000 cell would need
  // 2,400,000,000 bytes and is refused, the product being taken in 64 bits so that it can't wrap
  // first.
  if (w <= 0 || h <= 0 || int64_t{w} * h * 4 > INT32_MAX) return 0;
  MemBlock copy;
  MemAlloc(copy, w * h * 4, "G00_GET_PATTERN_TMP");
  if (copy.handle == 0) return 0;
  G00CopyPattern(image, pattern, copy.As<uint32_t>(), w, h);
  // The target counts only if both its sides are positive. A request for 200 x 0 of a 64 x 48 cell
  // gives 64 x 48, not 200 x 48.
  const int tw = targetWidth > 0 && targetHeight > 0 ? targetWidth : w;
  const int th = targetWidth > 0 && targetHeight > 0 ? targetHeight : h;
  ScaleImageToSize(copy.As<uint32_t>(), w, h, tw, th, block, "EMOJI_GET_DATA", 0, 0);
  // Freed before the result is tested, so the temporary is released whether or not the scaling
  // gave a block.
  MemFree(copy);
  if (block.handle == 0) return 0;
  SetOut(width, tw);
  SetOut(height, th);
  return 1;
}

// The main draw to DrawSurface. A pattern of -1 takes the record's own, and the offsets move the
// drawing but not the clip.
void G00Draw(const G00Image* image, const DisplayParams* params, int simple, int pattern,
             int offsetX, int offsetY) {
  if (!Shown(image, params)) return;
  const DisplayParams& p = *params;
  Rect clip;
  if (!ClipWithDrawClip(p, &clip)) return;
  if (pattern == -1) pattern = p.pattern;
  const int32_t x = p.x + offsetX;
  const int32_t y = p.y + offsetY;
  if (image->type == kG00ImagePalettised) {
    // A palettised image has only pattern 0, and it takes just alpha and clip from the record: its
    // other effects don't reach this blit.
    if (pattern == 0) {
      DrawPalettised(image, DrawSurface.pixels, DrawSurface.width, DrawSurface.height, x, y,
                     p.alpha, clip);
    }
    return;
  }
  // A nonzero simple forces the plain blit even for a record with effects, which are then left
  // out, its blend mode among them.
  const bool plain = simple != 0 || NoEffects(p);
  ForEachPiece(image, pattern, false, [&](const Piece& s) {
    if (plain) {
      BlitPlacedPiece(
          {s.pixels, s.width, s.height, s.originX, s.originY, s.useSrcAlpha, x + s.dx, y + s.dy},
          clip, p.alpha);
      return;
    }
    // The position passed in leaves the origin in, because the blit subtracts it. Subtracting it
    // here too would shift parts twice.
    FullBlit(x + s.dx, FullBlitRecord{DrawSurface.pixels,
                                      DrawSurface.width,
                                      DrawSurface.height,
                                      s.pixels,
                                      s.width,
                                      s.height,
                                      s.originX,
                                      s.originY,
                                      s.useSrcAlpha,
                                      y + s.dy,
                                      clip.x1,
                                      clip.y1,
                                      clip.x2,
                                      clip.y2,
                                      MaskOf(p),
                                      p.grey,
                                      p.reverse,
                                      p.colourR,
                                      p.colourG,
                                      p.colourB,
                                      p.colourAmount,
                                      p.toneR,
                                      p.toneG,
                                      p.toneB,
                                      p.brightness,
                                      p.alpha,
                                      p.blendMode});
  });
}

// Works out once what G00Draw would blit for a record without effects, so that G00DrawPlaced can
// do it later without the image or the record. False means the caller can't use the placed draw:
// the record is hidden, has effects, is palettised or has too many pieces.
bool G00PlaceDraw(const G00Image* image, const DisplayParams* params, G00PlacedDraw* placed) {
  // Cleared before the first return, so a refused draw holds no pieces from an earlier use.
  placed->count = 0;
  if (!Shown(image, params) || !NoEffects(*params)) return false;
  if (image->type == kG00ImagePalettised) return false;
  const DisplayParams& p = *params;
  bool fits = true;
  DrawnArea area;
  ChipPartHeader header;
  const bool part = ForEachPiece(
      image, p.pattern, false,
      [&](const Piece& s) {
        // Added before the room is checked, so the area covers all pieces even when they don't all
        // fit.
        area.AddPiece(p, s);
        // Further pieces are dropped and the count stays at the maximum; the draw is then
        // incomplete, which the false result reports.
        if (placed->count == kG00PlacedPieceMax) {
          fits = false;
          return;
        }
        placed->pieces[placed->count++] = {s.pixels,  s.width,       s.height,   s.originX,
                                           s.originY, s.useSrcAlpha, p.x + s.dx, p.y + s.dy};
      },
      &header);
  if (part) area.AddBox(p, header);
  // The four area coordinates are written only if drawn comes out true.
  placed->drawn = area.Out(&placed->areaX1, &placed->areaY1, &placed->areaX2, &placed->areaY2);
  placed->alpha = p.alpha;
  // The record's own clip is kept apart from DrawClip, which is read when the pieces are drawn and
  // may have changed by then.
  placed->clip = {p.clipX1, p.clipY1, p.clipX2, p.clipY2};
  return fits;
}

void G00DrawPlaced(const G00PlacedDraw& placed) {
  Rect clip;
  const auto& own = placed.clip;
  if (!ClipWithDrawClip(Rect{own.x1, own.y1, own.x2, own.y2}, &clip)) return;
  // Pieces are blitted in the order they were placed, the same as a direct draw, so overlapping
  // ones end up alike.
  for (int i = 0; i < placed.count; ++i) BlitPlacedPiece(placed.pieces[i], clip, placed.alpha);
}

// Maps the source rectangle onto the destination rectangle. The source is given in the coordinates
// of the record's position, not in pixels of the image: the image is placed at p.x, p.y and the
// part of that plane inside the source rectangle is stretched.
void G00DrawStretched(const G00Image* image, const DisplayParams* params, int srcX1, int srcY1,
                      int srcX2, int srcY2, int dstX1, int dstY1, int dstX2, int dstY2) {
  if (!Shown(image, params)) return;
  const DisplayParams& p = *params;
  // Must come before the comparison and the size sums below, as both expect x1 <= x2 and y1 <= y2.
  OrderPair(srcX1, srcX2);
  OrderPair(srcY1, srcY2);
  OrderPair(dstX1, dstX2);
  OrderPair(dstY1, dstY2);
  // Equal rectangles mean no stretch, so the normal draw does the work with the record's own
  // pattern and no offset.
  if (srcX1 == dstX1 && srcY1 == dstY1 && srcX2 == dstX2 && srcY2 == dstY2) {
    G00Draw(image, params, 0, -1, 0, 0);
    return;
  }
  Rect clip;
  if (!ClipWithDrawClip(p, &clip)) return;
  // Both edges are inclusive, so 10 to 73 is 64 wide. The difference is taken in 64 bits because
  // edges of opposite sign can lie further apart than an int holds.
  const int32_t srcWidth = static_cast<int32_t>(int64_t{srcX2} - srcX1 + 1);
  const int32_t srcHeight = static_cast<int32_t>(int64_t{srcY2} - srcY1 + 1);
  if (image->type == kG00ImagePalettised) {
    Palettised source;
    if (p.pattern != 0 || !DrawSurface.pixels || !ReadPalettised(image, &source)) return;
    StretchBlitPalettized(StretchPalettizedRecord{DrawSurface.pixels,
                                                  DrawSurface.width,
                                                  DrawSurface.height,
                                                  dstX1,
                                                  dstY1,
                                                  dstX2,
                                                  dstY2,
                                                  source.indices,
                                                  srcWidth,
                                                  srcHeight,
                                                  source.palette,
                                                  source.count,
                                                  srcX1,
                                                  srcY1,
                                                  srcX2,
                                                  srcY2,
                                                  p.x,
                                                  p.y,
                                                  image->width,
                                                  image->height,
                                                  clip.x1,
                                                  clip.y1,
                                                  clip.x2,
                                                  clip.y2,
                                                  p.alpha});
    return;
  }
  // The part's origin point is not applied: chunks sit at the record's position.
  ForEachPiece(image, p.pattern, false, [&](const Piece& s) {
    // Of the record's effects only reverse, tone, brightness, alpha and blend mode go into this
    // record; mask, grey and colour have no place in it.
    StretchBlit(StretchBlitRecord{DrawSurface.pixels,
                                  DrawSurface.width,
                                  DrawSurface.height,
                                  dstX1,
                                  dstY1,
                                  dstX2,
                                  dstY2,
                                  s.pixels,
                                  srcWidth,
                                  srcHeight,
                                  s.useSrcAlpha,
                                  srcX1,
                                  srcY1,
                                  srcX2,
                                  srcY2,
                                  p.x + s.dx,
                                  p.y + s.dy,
                                  s.width,
                                  s.height,
                                  clip.x1,
                                  clip.y1,
                                  clip.x2,
                                  clip.y2,
                                  p.reverse,
                                  p.toneR,
                                  p.toneG,
                                  p.toneB,
                                  p.brightness,
                                  p.alpha,
                                  p.blendMode});
  });
}

// Draws into the caller's buffer but cuts to DrawClip as well as to the record's clip. Patterns
// that RotateSource refuses, such as parts of several chunks, are not drawn.
void G00DrawRotated(const G00Image* image, const DisplayParams* params, uint32_t* pixels, int width,
                    int height) {
  if (!Shown(image, params)) return;
  Rect clip;
  if (!ClipWithDrawClip(*params, &clip)) return;
  RotateBlitRecord r;
  if (!RotateSource(image, *params, &r)) return;
  // The destination and clip go in after RotateSource because that clears the whole record first;
  // set earlier they would be lost.
  r.dstPixels = pixels;
  r.dstWidth = width;
  r.dstHeight = height;
  r.clipX1 = clip.x1;
  r.clipY1 = clip.y1;
  r.clipX2 = clip.x2;
  r.clipY2 = clip.y2;
  RotateBlitMmxGate(r, params->smooth);
}

void G00DrawToBuffer(const G00Image* image, const DisplayParams* params, uint32_t* pixels,
                     int width, int height, int pattern, int ignoreAlpha) {
  if (!Shown(image, params)) return;
  const DisplayParams& p = *params;
  // The clip is the record's alone and is passed on even when unset, as four times -1. DrawClip
  // belongs to the draw surface and isn't applied to this buffer.
  const Rect clip{p.clipX1, p.clipY1, p.clipX2, p.clipY2};
  if (!IsNoClip(clip.x1, clip.y1, clip.x2, clip.y2) && (clip.x1 > clip.x2 || clip.y1 > clip.y2)) {
    return;
  }
  if (pattern == -1) pattern = p.pattern;
  if (image->type == kG00ImagePalettised) {
    if (pattern == 0) DrawPalettised(image, pixels, width, height, p.x, p.y, p.alpha, clip);
    return;
  }
  ForEachPiece(image, pattern, false, [&](const Piece& s) {
    // ignoreAlpha switches off only the alpha of the source pixels; the record's alpha still
    // applies.
    SimpleBlit(p.x + s.dx,
               SimpleBlitRecord{pixels, width, height, s.pixels, s.width, s.height, s.originX,
                                s.originY, ignoreAlpha ? 0 : s.useSrcAlpha, p.y + s.dy, clip.x1,
                                clip.y1, clip.x2, clip.y2, p.alpha});
  });
}

// Draws without a record: at full alpha, with no effects and cut to DrawClip only. Unlike G00Draw
// it accepts any pattern number for images that aren't parts.
void G00DrawPlain(const G00Image* image, int pattern, int x, int y) {
  if (!HasData(image)) return;
  const Rect clip{DrawClip.x1, DrawClip.y1, DrawClip.x2, DrawClip.y2};
  if (clip.x1 > clip.x2 || clip.y1 > clip.y2) return;
  if (image->type == kG00ImagePalettised) {
    DrawPalettised(image, DrawSurface.pixels, DrawSurface.width, DrawSurface.height, x, y, 255,
                   clip);
    return;
  }
  ForEachPiece(image, pattern, true, [&](const Piece& s) {
    SimpleBlit(x + s.dx,
               SimpleBlitRecord{DrawSurface.pixels, DrawSurface.width, DrawSurface.height, s.pixels,
                                s.width, s.height, s.originX, s.originY, s.useSrcAlpha, y + s.dy,
                                clip.x1, clip.y1, clip.x2, clip.y2, 255});
  });
}

// Here x, y is the top left corner of the cell, not the origin point: the origin offset is passed
// as 0, so chunks land at their places in the cell. A 64 wide cell with its origin at 20 starts at
// x, where G00DrawPlain would start it at x - 20.
void G00DrawCellToBuffer(const G00Image* image, int pattern, uint32_t* pixels, int width,
                         int height, int x, int y, int clipX1, int clipY1, int clipX2, int clipY2,
                         int alpha) {
  const Rect clip{clipX1, clipY1, clipX2, clipY2};
  if (HasData(image) && image->type == kG00ImagePalettised) {
    DrawPalettised(image, pixels, width, height, x, y, alpha, clip);
    return;
  }
  ForEachPiece(image, pattern, true, [&](const Piece& s) {
    SimpleBlit(x + s.dx, SimpleBlitRecord{pixels, width, height, s.pixels, s.width, s.height, 0, 0,
                                          s.useSrcAlpha, y + s.dy, clip.x1, clip.y1, clip.x2,
                                          clip.y2, alpha});
  });
}

void G00StretchCellToBuffer(const G00Image* image, int pattern, uint32_t* pixels, int width,
                            int height, int dstX1, int dstY1, int dstX2, int dstY2, int clipX1,
                            int clipY1, int clipX2, int clipY2, int alpha) {
  int cellWidth = 0;
  int cellHeight = 0;
  G00ImageGetCellSize(image, pattern, &cellWidth, &cellHeight);
  // Stops for a missing image or pattern, which give -1, and keeps the cellWidth - 1 edges below
  // from going negative.
  if (cellWidth < 1 || cellHeight < 1) return;
  Palettised source;
  // Doubles as the type test: for other images, or a palettised block too short for its indices,
  // it is false, and ForEachPiece finds no piece in a palettised image.
  if (ReadPalettised(image, &source)) {
    StretchBlitPalettized(
        StretchPalettizedRecord{pixels,    width,      height,         dstX1,
                                dstY1,     dstX2,      dstY2,          source.indices,
                                cellWidth, cellHeight, source.palette, source.count,
                                0,         0,          cellWidth - 1,  cellHeight - 1,
                                0,         0,          cellWidth,      cellHeight,
                                clipX1,    clipY1,     clipX2,         clipY2,
                                alpha});
    return;
  }
  ForEachPiece(image, pattern, true, [&](const Piece& s) {
    // Called per chunk with the same cell and destination, so each chunk fills only its share of
    // the destination.
    StretchBlit(CellStretchRecord(s, cellWidth, cellHeight, pixels, width, height,
                                  Rect{dstX1, dstY1, dstX2, dstY2},
                                  Rect{clipX1, clipY1, clipX2, clipY2}, alpha));
  });
}

// Hands an image and the base under it to a single blit. It needs both as whole opaque 32-bit
// images and returns false without touching the buffer otherwise, so the caller can still draw
// them some other way.
bool G00StretchCellOverCell(const G00Image* image, const G00Image* base, int baseX, int baseY,
                            uint32_t* pixels, int width, int height, int dstX1, int dstY1,
                            int dstX2, int dstY2, int clipX1, int clipY1, int clipX2, int clipY2,
                            int alpha) {
  const uint32_t* top = G00ImageWholeOpaquePixels(image);
  const uint32_t* under = G00ImageWholeOpaquePixels(base);
  if (top == nullptr || under == nullptr) return false;
  // The whole image is its own cell, placed at 0, 0 without source alpha, which is right as only
  // opaque images get this far.
  const Piece whole{top, image->width, image->height, 0, 0, 0, 0, 0};
  return StretchBlitOverBase(CellStretchRecord(whole, image->width, image->height, pixels, width,
                                               height, Rect{dstX1, dstY1, dstX2, dstY2},
                                               Rect{clipX1, clipY1, clipX2, clipY2}, alpha),
                             under, base->width, base->height, baseX, baseY);
}

// Lays count copies of a part side by side, one cell width apart. All copies of one chunk are made
// before the next chunk is visited.
void G00DrawPatternRepeated(const G00Image* image, int pattern, uint32_t* pixels, int width,
                            int height, int count) {
  Part part;
  if (count <= 0 || !FindPart(image, pattern, &part)) return;
  const ChipPartHeader& h = part.header;
  ForEachDrawableChunk(part, [&](const ChipChunk<const uint8_t>& c, const uint32_t* p) {
    // Origin and place stay 0 because CopyPiece takes both as arguments.
    const Piece piece{p, c.width, c.height, 0, 0, 0, 0, 0};
    for (int k = 0; k < count; ++k) {
      // A chunk at 4 in a 24 wide cell goes to 4, 28 and 52, less the part's origin, which the
      // blit subtracts.
      const int64_t x = c.x + int64_t{k} * h.cellWidth;
      // Checked before the cast below; a copy that far right could not be expressed as an int32_t
      // position.
      if (x > INT32_MAX) break;
      CopyPiece(piece, pixels, width, height, static_cast<int32_t>(x), c.y, h.originX, h.originY);
    }
  });
}

// Writes the pattern at its cell coordinates, without origin offset, clip or blending. Only the
// drawable chunks are written, so the rest of the buffer keeps what it held.
void G00CopyPattern(const G00Image* image, int pattern, uint32_t* pixels, int width, int height) {
  ForEachPiece(image, pattern, true,
               [&](const Piece& s) { CopyPiece(s, pixels, width, height, s.dx, s.dy, 0, 0); });
}

int G00ImageCalcRect(const G00Image* image, DisplayParams* params) {
  Rect r;
  // The pattern argument is evaluated before PatternRect can turn down a null record, hence the
  // test in the call. On failure the record's drawn rectangle keeps its old values.
  if (!PatternRect(image, params, params ? params->pattern : 0, 0, 0, &r)) return 0;
  params->drawnX1 = r.x1;
  params->drawnY1 = r.y1;
  params->drawnX2 = r.x2;
  params->drawnY2 = r.y2;
  return 1;
}

int G00ImageCalcPartRect(const G00Image* image, const DisplayParams* params, DisplayPartList* parts,
                         int index, int pattern, int dx, int dy) {
  if (!parts || index < 0 || index >= kDisplayPartMax) return 0;
  // The slot is reset as soon as the index is known to be in range, so that a part which isn't
  // shown doesn't keep the rectangle of an earlier call.
  parts->x1[index] = parts->y1[index] = parts->x2[index] = parts->y2[index] = -1;
  if (!params) return 0;
  Rect r;
  // A pattern of -1 stands for the record's own, as in G00Draw, and dx, dy move the part from the
  // record's position.
  if (!PatternRect(image, params, pattern == -1 ? params->pattern : pattern, dx, dy, &r)) {
    return 0;
  }
  parts->x1[index] = r.x1;
  parts->y1[index] = r.y1;
  parts->x2[index] = r.x2;
  parts->y2[index] = r.y2;
  return 1;
}

int G00ImageGetPatternRect(const G00Image* image, const DisplayParams* params, int* x1, int* y1,
                           int* x2, int* y2) {
  Rect r;
  const int found = PatternRect(image, params, params ? params->pattern : 0, 0, 0, &r) ? 1 : 0;
  // Written in either case: PatternRect leaves four times -1 in r when it finds nothing, so the
  // outputs are never stale.
  SetOut(x1, r.x1);
  SetOut(y1, r.y1);
  SetOut(x2, r.x2);
  SetOut(y2, r.y2);
  return found;
}

// Reports what a draw could touch before clipping, neither the record's clip nor DrawClip being
// applied. When it returns 0 the outputs are unchanged, unlike those of G00ImageGetPatternRect.
int G00ImageCalcDrawnArea(const G00Image* image, const DisplayParams* params, int* x1, int* y1,
                          int* x2, int* y2) {
  if (!Shown(image, params)) return 0;
  const DisplayParams& p = *params;
  DrawnArea area;
  if (image->type == kG00ImagePalettised) {
    // Added by hand because ForEachPiece gives no pieces for palettised images.
    if (p.pattern == 0) area.Add(p.x, p.y, image->width, image->height);
  } else {
    ChipPartHeader header;
    if (ForEachPiece(
            image, p.pattern, false, [&](const Piece& s) { area.AddPiece(p, s); }, &header)) {
      area.AddBox(p, header);
    }
  }
  return area.Out(x1, y1, x2, y2) ? 1 : 0;
}

int G00ImageCalcRotatedRect(const DisplayParams* params, const G00Image* image, int* x1, int* y1,
                            int* x2, int* y2, uint32_t* pixels, int width, int height) {
  Rect r = kNoClip;
  RotateBlitRecord rotate;
  bool found = Shown(image, params) && RotateSource(image, *params, &rotate);
  if (found) {
    rotate.dstPixels = pixels;
    rotate.dstWidth = width;
    rotate.dstHeight = height;
    // The clip is switched off for the call so that the full turned rectangle comes back; the
    // record's clip is applied to it further down.
    rotate.clipX1 = rotate.clipY1 = rotate.clipX2 = rotate.clipY2 = -1;
    // These point at the local r, which starts as four times -1 and keeps that if the call writes
    // nothing.
    rotate.outX1 = &r.x1;
    rotate.outY1 = &r.y1;
    rotate.outX2 = &r.x2;
    rotate.outY2 = &r.y2;
    rotate.computeOnly = 1;
    RotateBlitMmxGate(rotate, params->smooth);
    const DisplayParams& p = *params;
    if (!IsNoClip(p.clipX1, p.clipY1, p.clipX2, p.clipY2)) {
      r = {std::max(r.x1, p.clipX1), std::max(r.y1, p.clipY1), std::min(r.x2, p.clipX2),
           std::min(r.y2, p.clipY2)};
    }
    // If r was left at -1, a clip of 0 to 639 makes it 0 to -1, which fails the order test, while
    // an unset clip leaves the four -1, which the last test catches. Either way nothing was found.
    found = r.x1 <= r.x2 && r.y1 <= r.y2 && !IsNoClip(r.x1, r.y1, r.x2, r.y2);
  }
  // Clears what a failed cut left behind, so the outputs are either a real rectangle or four times
  // -1.
  if (!found) r = kNoClip;
  SetOut(x1, r.x1);
  SetOut(y1, r.y1);
  SetOut(x2, r.x2);
  SetOut(y2, r.y2);
  return found ? 1 : 0;
}

}  // namespace sf
