/*
 * Keeps a fixed table of reference-counted image slots, so that requests for the same picture
 * share one decoded copy. A load looks for a matching entry first, takes a free slot otherwise,
 * and records what is needed to decode the image later. Queries and draws by slot number go
 * through SlotImage, which decodes on demand, and then hand the image to the G00 drawers. Each
 * successful load or counted find must be paired with one G00FsRelease, since the last release
 * frees the data. ImageChanges, shared by the whole table, tells placed draws when their stored
 * pixel pointers can no longer be relied on.
 */
#include "graphics/g00_fs.h"

#include <algorithm>
#include <cstring>

#include "base/debug_log.h"
#include "base/format.h"
#include "base/sjis_string.h"
#include "base/untouched_pages.h"
#include "graphics/draw_surface.h"
#include "graphics/fill_rect.h"
#include "graphics/g00_draw.h"

namespace sf {

// Constant-initialised (all zero), so no constructor writes the table before main.
constinit G00FsEntry G00FsTable[kG00FsSlotCount] = {};

namespace {

// "■ＥＲＲ：Ｇ００ファイルシステムは、これ以上データを読み込めません。"
constexpr char kFullHeadline[] =
    "\x81\xa1\x82\x64\x82\x71\x82\x71\x81\x46\x82\x66\x82\x4f\x82\x4f\x83\x74\x83\x40\x83\x43\x83"
    "\x8b\x83\x56\x83\x58\x83\x65\x83\x80\x82\xcd\x81\x41\x82\xb1\x82\xea\x88\xc8\x8f\xe3\x83\x66"
    "\x81\x5b\x83\x5e\x82\xf0\x93\xc7\x82\xdd\x8d\x9e\x82\xdf\x82\xdc\x82\xb9\x82\xf1\x81\x42";
// "サムネイル %d"
constexpr char kThumbnailText[] = "\x83\x54\x83\x80\x83\x6c\x83\x43\x83\x8b %d";

// Default thumbnail hook: it reports failure with size 0, so G00FsLoadThumbnail gives its slot
// back and returns -1 until a real loader is installed.
int NoThumbnail(uint8_t*, int, G00Image*, int* size) {
  if (size) *size = 0;
  return 0;
}
// Default identity hook: returning 0 makes G00FsFindThumbnail answer -1 even when an entry for
// that save slot exists.
int NoSave(int, uint8_t*) { return 0; }

bool InRange(int slot) { return slot >= 0 && slot < kG00FsSlotCount; }

// Raised before any slot's image data is replaced, freed or rewritten, so that a placed draw can
// tell that its pieces may be gone.
uint32_t ImageChanges = 0;

// The full-table report of debug mode (an error, so with the beep).
void ReportTableFull(const char* text) {
  DebugMsgReport(kFullHeadline, text, kDebugMsgError, kDebugMsgNoCategory);
}

// A slot is free by its reference count alone, so a loaded entry must get its count of 1 before
// anything else asks for a slot, or the same one would be handed out twice.
int FreeSlot() {
  for (int i = 0; i < kG00FsSlotCount; ++i) {
    if (G00FsTable[i].refCount <= 0) return i;
  }
  return -1;
}

// Frees whatever the reference count says; callers decide beforehand that nobody needs the image.
// The handle test lets it also serve slots that were never filled or whose load failed.
void FreeSlotImage(int slot) {
  if (G00FsTable[slot].image.block.handle != 0) MemFree(G00FsTable[slot].image.block);
  G00FsClearEntry(slot);
}

// The slot's image after G00FsGet; null when it has none.
const G00Image* SlotImage(int slot) {
  if (!InRange(slot)) return nullptr;
  // The 1 asks for CG marking, so an image whose decoding was put off passes the mark request to
  // the loader on its first use here.
  G00FsGet(slot, 1);
  const G00Image& image = G00FsTable[slot].image;
  // The pointer is to the image record inside the table, not to the pixels. It therefore survives
  // G00FsMergeChunks, which replaces the data block but updates this same record.
  return image.block.handle != 0 ? &image : nullptr;
}

// The start offset of one tiling axis brought into (-tile, 0].
int TileStart(int offset, int tile) {
  // With a tile of 100, offset 130 leaves 30 and starts at -70, while offset 100 leaves 0 and
  // starts at 0. Starting at or before 0 leaves no gap at the area's leading edge.
  if (offset >= 0) {
    offset %= tile;
    return offset > 0 ? offset - tile : 0;
  }
  // Offset -130 with tile 100 gives -30. The negation is done in 64 bits because the lowest int
  // has no positive counterpart in 32 bits.
  return -static_cast<int>(-int64_t{offset} % tile);
}

// Inclusive on all four sides: x1 == x2 is still one pixel wide.
struct Area {
  int x1, y1, x2, y2;
};

// The area ordered and cut to the ordered clip (the clip itself when four -1), which every tile
// is drawn with. False when nothing is left.
bool TileArea(int areaX1, int areaY1, int areaX2, int areaY2, int clipX1, int clipY1, int clipX2,
              int clipY2, Area* area) {
  *area = {std::min(areaX1, areaX2), std::min(areaY1, areaY2), std::max(areaX1, areaX2),
           std::max(areaY1, areaY2)};
  // Four -1 mean no clip. Otherwise the corners may come in either order: an area of 0 to 99 with
  // a clip given as 149, 50 becomes 50 to 99.
  if (!(clipX1 == -1 && clipY1 == -1 && clipX2 == -1 && clipY2 == -1)) {
    area->x1 = std::max(area->x1, std::min(clipX1, clipX2));
    area->y1 = std::max(area->y1, std::min(clipY1, clipY2));
    area->x2 = std::min(area->x2, std::max(clipX1, clipX2));
    area->y2 = std::min(area->y2, std::max(clipY1, clipY2));
  }
  return area->x1 <= area->x2 && area->y1 <= area->y2;
}

// The first tile position on one axis from the area's start that reaches the clipped start: the
// tiles keep their places whatever part of the area a clip lets through.
int64_t FirstTile(int areaStart, int clippedStart, int offset, int tile) {
  const int64_t start = int64_t{areaStart} + TileStart(offset, tile);
  // The clipped start is never left of start, so the division rounds down. With area start 0,
  // offset 30, tile 100 and clipped start 250, start is -70, (250 + 70) / 100 is 3 and the result
  // is 230, whose tile spans 230 to 329.
  return start + (clippedStart - start) / tile * tile;
}

// Calls draw(x, y) for every tile position that reaches into the clipped area; the tiles start at
// the corner of the whole area (areaX1, areaY1).
template <typename Draw>
void ForEachTile(int areaX1, int areaY1, const Area& area, int offsetX, int offsetY, int tileWidth,
                 int tileHeight, Draw draw) {
  // Must come before FirstTile, which divides by the tile size. It also ends the draw for an empty
  // pattern, whose cell size is reported as -1, -1.
  if (tileWidth < 1 || tileHeight < 1) return;
  const int64_t startX = FirstTile(areaX1, area.x1, offsetX, tileWidth);
  // The 64-bit counters keep the step past the last tile from overflowing when the area ends near
  // the largest int. A tile that starts inside the area may reach beyond it, so the draw itself
  // has to clip.
  for (int64_t y = FirstTile(areaY1, area.y1, offsetY, tileHeight); y <= area.y2; y += tileHeight) {
    for (int64_t x = startX; x <= area.x2; x += tileWidth) {
      draw(static_cast<int>(x), static_cast<int>(y));
    }
  }
}

// The rectangle into part 0 of the list, the count 1 or 0.
int IntoFirstPart(DisplayPartList* parts, int found, int x1, int y1, int x2, int y2) {
  parts->x1[0] = x1;
  parts->y1[0] = y1;
  parts->x2[0] = x2;
  parts->y2[0] = y2;
  parts->count = found;
  return found;
}

}  // namespace

// Both pointers are filled from the start, so the calls below make no null test; whoever replaces
// them must keep both set.
G00FsHooks G00FsEngine = {NoThumbnail, NoSave};

void ResetG00FsHooks() { G00FsEngine = {NoThumbnail, NoSave}; }

void G00FsInit() {
  for (int i = 0; i < kG00FsSlotCount; ++i) G00FsClearEntry(i);
}

// Ignores reference counts, so slot numbers still held by callers name empty entries afterwards.
void G00FsFreeAll() {
  for (int i = 0; i < kG00FsSlotCount; ++i) FreeSlotImage(i);
}

// Forgets the block without freeing it; an entry that still owns data must go through
// FreeSlotImage. Tone and the format flags keep their old values, so a load has to set them
// itself.
void G00FsClearEntry(int slot) {
  if (!InRange(slot)) return;
  // Written only where it differs: at the start every slot is still a clear one of the table's
  // initial image, whose pages stay unwritten.
  G00FsEntry& e = G00FsTable[slot];
  ++ImageChanges;
  SetIfChanged(e.failed, 0);
  FillIfChanged(e.name, '\0');
  SetIfChanged(e.refCount, 0);
  SetIfChanged(e.dataSize, 0);
  SetIfChanged(e.chunksMerged, 0);
  if (e.image.block.handle != 0 || e.image.block.data != nullptr) e.image.block = MemBlock{};
  SetIfChanged(e.thumbnailSaveSlot, -1);
}

// Names are compared in upper case. An entry loaded with accept8Bit 1 and is8Bit 0 answers both
// kinds of request, but one loaded with accept8Bit 0 does not answer a request that accepts 8-bit
// data. Unless lookOnly is set, a hit adds a reference that the caller must release.
int G00FsFind(const char* name, int tone, int accept8Bit, int lookOnly, int markCg) {
  char upper[kG00FsNameSize];
  if (!StrCopyUpperWhole(name, upper, kG00FsNameSize)) return -1;
  const int wanted = accept8Bit != 0 ? 1 : 0;
  for (int i = 0; i < kG00FsSlotCount; ++i) {
    const G00FsEntry& e = G00FsTable[i];
    if (e.refCount <= 0 || e.tone != tone) continue;
    // A slot asked for 8-bit whose file was not palettised serves 32-bit requests too.
    if (e.accept8Bit != wanted && e.is8Bit != wanted) continue;
    if (StrCompare(e.name, upper) != 0) continue;
    if (!lookOnly) {
      ++G00FsTable[i].refCount;
      if (markCg && ImageLoadEngine.cgAutoMarkOn()) ImageLoadEngine.cgMarkSeen(name);
    }
    return i;
  }
  return -1;
}

int G00FsLoad(const char* name, int tone, int accept8Bit, int decodeNow, int noPdt, int markCg,
              int hikTried) {
  char upper[kG00FsNameSize];
  if (!StrCopyUpperWhole(name, upper, kG00FsNameSize)) return -1;
  // A hit has already added the caller's reference, so the slot is returned without touching the
  // count again.
  int slot = G00FsFind(name, tone, accept8Bit, 0, markCg);
  if (slot >= 0) {
    if (decodeNow) G00FsGet(slot, markCg);
    return slot;
  }
  slot = FreeSlot();
  if (slot < 0) {
    ReportTableFull(name);
    return -1;
  }
  G00FsEntry& e = G00FsTable[slot];
  G00FsClearEntry(slot);
  if (!ImageLoadByName(name, &e.image, &e.dataSize, tone, accept8Bit != 0, decodeNow != 0,
                       noPdt != 0, markCg != 0, hikTried != 0)) {
    // The count is still 0 here, so this only drops what the loader may have left behind, and the
    // slot stays free.
    FreeSlotImage(slot);
    return -1;
  }
  // From here the slot counts as used. Name, tone, noPdt and accept8Bit are kept because G00FsGet
  // repeats the load with them when decoding was put off.
  e.refCount = 1;
  std::memcpy(e.name, upper, sizeof e.name);
  e.tone = tone;
  e.noPdt = noPdt != 0 ? 1 : 0;
  e.accept8Bit = accept8Bit != 0 ? 1 : 0;
  e.is8Bit = e.image.type == kG00ImagePalettised ? 1 : 0;
  return slot;
}

// Decodes the image of a used slot if it has no data yet; repeated calls return at once, which is
// why every query and draw can afford to call it.
void G00FsGet(int slot, int markCg) {
  if (!InRange(slot)) return;
  G00FsEntry& e = G00FsTable[slot];
  // A free slot names no image: decoding its empty name would only report a missing file.
  if (e.image.block.handle != 0 || e.failed || e.refCount <= 0) return;
  ++ImageChanges;
  // A negative save slot marks an ordinary image, loaded again by name; otherwise the thumbnail
  // hook fills the entry.
  if (e.thumbnailSaveSlot < 0) {
    ImageLoadByName(e.name, &e.image, &e.dataSize, e.tone, e.accept8Bit != 0, true, e.noPdt != 0,
                    markCg != 0, false);
  } else {
    G00FsEngine.loadSaveThumbnail(e.saveIdentity, e.thumbnailSaveSlot, &e.image, &e.dataSize);
  }
  // Remembered so that a missing or broken image is not tried again at each draw; G00FsClearEntry
  // resets it.
  if (e.image.block.handle == 0) e.failed = 1;
}

// A free slot is left at 0: raising its count would turn an entry without an image into a used
// one.
void G00FsAddRef(int slot) {
  if (InRange(slot) && G00FsTable[slot].refCount > 0) ++G00FsTable[slot].refCount;
}

void G00FsRelease(int slot) {
  if (!InRange(slot)) return;
  // Releasing a slot already at 0 takes it to -1 and clears it again, so the count does not drift
  // below zero.
  if (--G00FsTable[slot].refCount <= 0) FreeSlotImage(slot);
}

int G00FsFindThumbnail(int saveSlot) {
  if (saveSlot < 0 || saveSlot > 256) return -1;
  for (int i = 0; i < kG00FsSlotCount; ++i) {
    G00FsEntry& e = G00FsTable[i];
    if (e.refCount <= 0 || e.thumbnailSaveSlot != saveSlot) continue;
    uint8_t identity[kSaveIdentitySize];
    if (!G00FsEngine.saveIdentity(saveSlot, identity)) return -1;
    // The save slot number alone is not enough, as a save can be overwritten; the entry is shared
    // only when the identity read now equals the one stored with the thumbnail.
    if (std::memcmp(identity, e.saveIdentity, sizeof identity) != 0) return -1;
    ++e.refCount;
    return i;
  }
  return -1;
}

int G00FsLoadThumbnail(int saveSlot) {
  int slot = G00FsFindThumbnail(saveSlot);
  if (slot >= 0) {
    G00FsGet(slot, 0);
    return slot;
  }
  slot = FreeSlot();
  if (slot < 0) {
    char text[32];
    FormatString(text, kThumbnailText, saveSlot);
    ReportTableFull(text);
    return -1;
  }
  G00FsEntry& e = G00FsTable[slot];
  G00FsClearEntry(slot);
  // The hook writes the identity straight into the entry, where later searches compare it.
  if (!G00FsEngine.loadSaveThumbnail(e.saveIdentity, saveSlot, &e.image, &e.dataSize)) {
    FreeSlotImage(slot);
    return -1;
  }
  e.thumbnailSaveSlot = saveSlot;
  e.refCount = 1;
  return slot;
}

void G00FsMergeChunks(int slot) {
  if (!InRange(slot) || G00FsTable[slot].chunksMerged) return;
  G00FsEntry& e = G00FsTable[slot];
  // Set even when the merge changes nothing, so it is tried once per load. The image must be
  // decoded before this call: marking an undecoded slot would keep its chunks from being merged
  // later.
  e.chunksMerged = 1;
  ++ImageChanges;
  const int size = G00MergeChunks(&e.image);
  // A result of 0 means the block was left alone, so the recorded size still holds.
  if (size > 0) e.dataSize = size;
}

int G00FsCountUsed() {
  return static_cast<int>(std::count_if(std::begin(G00FsTable), std::end(G00FsTable),
                                        [](const G00FsEntry& e) { return e.refCount > 0; }));
}

// Without a part list the rectangle goes into the record itself; with one it replaces the list's
// contents as entry 0, and the count becomes 1 or 0.
int G00FsCalcRect(int slot, DisplayParams* params, DisplayPartList* parts) {
  const G00Image* image = SlotImage(slot);
  if (!image || !params) return 0;
  if (!parts) return G00ImageCalcRect(image, params);
  const int found = G00ImageCalcPartRect(image, params, parts, 0, params->pattern, 0, 0);
  parts->count = found;
  return found;
}

int G00FsGetPatternRect(int slot, const DisplayParams* params, int* x1, int* y1, int* x2, int* y2) {
  const G00Image* image = SlotImage(slot);
  return image ? G00ImageGetPatternRect(image, params, x1, y1, x2, y2) : 0;
}

int G00FsCalcDrawnArea(int slot, const DisplayParams* params, int* x1, int* y1, int* x2, int* y2) {
  const G00Image* image = SlotImage(slot);
  return image ? G00ImageCalcDrawnArea(image, params, x1, y1, x2, y2) : 0;
}

int G00FsCalcPartRect(int slot, DisplayPartList* parts, const DisplayParams* params) {
  const G00Image* image = SlotImage(slot);
  if (!image || !parts || !params) return 0;
  return G00ImageCalcPartRect(image, params, parts, parts->count, params->pattern, 0, 0);
}

int G00FsCalcRotatedRectOut(int slot, const DisplayParams* params, int* x1, int* y1, int* x2,
                            int* y2) {
  const G00Image* image = SlotImage(slot);
  if (!image) return 0;
  // Comes after SlotImage, which has decoded the data, and before the calculation, because the
  // rotated path needs a part to be one chunk covering its bounding box.
  G00FsMergeChunks(slot);
  return G00ImageCalcRotatedRect(params, image, x1, y1, x2, y2, DrawSurface.pixels,
                                 DrawSurface.width, DrawSurface.height);
}

int G00FsCalcRotatedRect(int slot, DisplayPartList* parts, DisplayParams* params) {
  if (!params) return 0;
  int x1 = -1, y1 = -1, x2 = -1, y2 = -1;
  const int found = G00FsCalcRotatedRectOut(slot, params, &x1, &y1, &x2, &y2);
  // A slot without an image leaves the list and the record untouched. With an image but no
  // rectangle, the outputs are still written and the result is 0.
  if (!SlotImage(slot)) return 0;
  if (parts) return IntoFirstPart(parts, found, x1, y1, x2, y2);
  params->drawnX1 = x1;
  params->drawnY1 = y1;
  params->drawnX2 = x2;
  params->drawnY2 = y2;
  return found;
}

// Writes at index count but leaves the count as it is, so the caller has to raise it to keep the
// entry.
int G00FsCalcRotatedPartRect(int slot, DisplayPartList* parts, const DisplayParams* params) {
  if (!parts || parts->count < 0 || parts->count >= kDisplayPartMax) return 0;
  const int i = parts->count;
  return G00FsCalcRotatedRectOut(slot, params, &parts->x1[i], &parts->y1[i], &parts->x2[i],
                                 &parts->y2[i]);
}

void G00FsDraw(int slot, const DisplayParams* params) {
  // Tested before SlotImage so that a hidden or fully transparent record does not cause its image
  // to be decoded.
  if (!params || params->show == 0 || params->alpha == 0) return;
  if (const G00Image* image = SlotImage(slot)) G00Draw(image, params, 0, -1, 0, 0);
}

bool G00FsPlaceDraw(int slot, const DisplayParams* params, G00FsPlacedDraw* placed) {
  if (!params || params->show == 0 || params->alpha == 0) return false;
  const G00Image* image = SlotImage(slot);
  if (!image) return false;
  // Read after SlotImage, because a decode there raises the counter; a value taken earlier would
  // make the new placement stale at once.
  placed->imageChanges = ImageChanges;
  return G00PlaceDraw(image, params, &placed->draw);
}

bool G00FsDrawPlaced(const G00FsPlacedDraw& placed) {
  // The counter covers the whole table, so a change to any slot also refuses placements of other
  // slots. On false nothing was drawn, and the caller must place the record again or use
  // G00FsDraw.
  if (placed.imageChanges != ImageChanges) return false;
  G00DrawPlaced(placed.draw);
  return true;
}

void G00FsDrawStretched(int slot, const DisplayParams* params) {
  if (!params || params->show == 0 || params->alpha == 0) return;
  const G00Image* image = SlotImage(slot);
  if (!image) return;
  // The rectangles come from the shared MsgWinMapRects record, not from the arguments, so it has
  // to be filled before this call.
  const MsgWinMapRectsRecord& m = MsgWinMapRects;
  G00DrawStretched(image, params, m.srcX1, m.srcY1, m.srcX2, m.srcY2, m.dstX1, m.dstY1, m.dstX2,
                   m.dstY2);
}

void G00FsDrawRotated(int slot, const DisplayParams* params) {
  if (!params || params->show == 0 || params->alpha == 0) return;
  const G00Image* image = SlotImage(slot);
  if (!image) return;
  G00FsMergeChunks(slot);
  G00DrawRotated(image, params, DrawSurface.pixels, DrawSurface.width, DrawSurface.height);
}

void G00FsDrawToBuffer(int slot, int pattern, uint32_t* pixels, int width, int height, int x, int y,
                       int clipX1, int clipY1, int clipX2, int clipY2, int alpha, int skip) {
  // Only the low byte counts: alpha 256 is treated as 0 and draws nothing.
  if ((alpha & 0xFF) == 0 || skip) return;
  const G00Image* image = SlotImage(slot);
  if (!image) return;
  G00DrawCellToBuffer(image, pattern, pixels, width, height, x, y, clipX1, clipY1, clipX2, clipY2,
                      alpha);
}

void G00FsDrawStretchedToBuffer(int slot, int pattern, uint32_t* pixels, int width, int height,
                                int dstX1, int dstY1, int dstX2, int dstY2, int clipX1, int clipY1,
                                int clipX2, int clipY2, int alpha) {
  const G00Image* image = SlotImage(slot);
  if (!image) return;
  G00StretchCellToBuffer(image, pattern, pixels, width, height, dstX1, dstY1, dstX2, dstY2, clipX1,
                         clipY1, clipX2, clipY2, alpha);
}

void G00FsDrawTiled(int slot, int pattern, uint32_t* pixels, int width, int height, int offsetX,
                    int offsetY, int areaX1, int areaY1, int areaX2, int areaY2, int clipX1,
                    int clipY1, int clipX2, int clipY2, int alpha, int skip) {
  const G00Image* image = SlotImage(slot);
  if (!image) return;
  Area area;
  if (!TileArea(areaX1, areaY1, areaX2, areaY2, clipX1, clipY1, clipX2, clipY2, &area)) return;
  int tileWidth = 0;
  int tileHeight = 0;
  // The tile step is the pattern's own cell size, so neighbouring cells meet without gap or
  // overlap.
  G00ImageGetCellSize(image, pattern, &tileWidth, &tileHeight);
  ForEachTile(std::min(areaX1, areaX2), std::min(areaY1, areaY2), area, offsetX, offsetY, tileWidth,
              tileHeight, [&](int x, int y) {
                // Clips to the reduced area rather than the caller's clip, since the edge tiles
                // would otherwise spill outside the area.
                G00FsDrawToBuffer(slot, pattern, pixels, width, height, x, y, area.x1, area.y1,
                                  area.x2, area.y2, alpha, skip);
              });
}

void G00FsDrawTiledStretched(int slot, int pattern, uint32_t* pixels, int width, int height,
                             int offsetX, int offsetY, int tileWidth, int tileHeight, int areaX1,
                             int areaY1, int areaX2, int areaY2, int clipX1, int clipY1, int clipX2,
                             int clipY2, int alpha) {
  if (!SlotImage(slot)) return;
  Area area;
  if (!TileArea(areaX1, areaY1, areaX2, areaY2, clipX1, clipY1, clipX2, clipY2, &area)) return;
  ForEachTile(std::min(areaX1, areaX2), std::min(areaY1, areaY2), area, offsetX, offsetY, tileWidth,
              tileHeight, [&](int x, int y) {
                // The destination is inclusive, hence the - 1: a tile 100 wide at x 230 fills 230
                // to 329, and the next starts at 330.
                G00FsDrawStretchedToBuffer(slot, pattern, pixels, width, height, x, y,
                                           x + tileWidth - 1, y + tileHeight - 1, area.x1, area.y1,
                                           area.x2, area.y2, alpha);
              });
}

int G00FsGetPatternCount(int slot) {
  const G00Image* image = SlotImage(slot);
  return image ? G00ImageGetPatternCount(image) : 0;
}

void G00FsGetCellSize(int slot, int pattern, int* width, int* height) {
  G00ImageGetCellSize(SlotImage(slot), pattern, width, height);
}

void G00FsGetPatternBounds(int slot, int pattern, int* x1, int* y1, int* x2, int* y2) {
  G00ImageGetPatternBounds(SlotImage(slot), pattern, x1, y1, x2, y2);
}

void G00FsGetPatternOrigin(int slot, int pattern, int* x, int* y) {
  G00ImageGetPatternOrigin(SlotImage(slot), pattern, x, y);
}

void G00FsGetPatternSize(int slot, int pattern, int* width, int* height) {
  G00ImageGetPatternSize(SlotImage(slot), pattern, width, height);
}

}  // namespace sf
