// The G00 file system: the cache of decoded images in 512 reference-counted slots. Loading a name
// already held with the same settings gives the same slot with one more reference; a slot may
// hold only the header until it is first used, and every slot query and draw decodes it then.
// Slots also hold the thumbnails of saves. Slot numbers outside 0..511 are ignored everywhere.
#pragma once

#include <cstdint>

#include "graphics/display_params.h"
#include "graphics/g00_draw.h"
#include "graphics/g00_image.h"

namespace sf {

constexpr int kG00FsSlotCount = 512;
constexpr int kG00FsNameSize = 36;
constexpr int kSaveIdentitySize = 16;

struct G00FsEntry {
  int32_t failed;                           // decoding again failed; cleared only with the slot
  char name[kG00FsNameSize];                // upper case; empty for a thumbnail
  int32_t tone;                             // tone value applied after decoding, -1 none
  int32_t thumbnailSaveSlot = -1;           // -1 for an image loaded from a file
  uint8_t saveIdentity[kSaveIdentitySize];  // the thumbnail's save time stamp
  int32_t accept8Bit;
  int32_t is8Bit;  // the image was palettised
  int32_t noPdt;
  int32_t refCount;  // 0 = free
  G00Image image;
  int32_t debugCountMark;  // the background loader's own mark in debug mode
  int32_t dataSize;        // decoded bytes as the loader reported them
  int32_t chunksMerged;
};

// The slots; the debugger and the background loader read them.
extern G00FsEntry G00FsTable[kG00FsSlotCount];

// What the file system asks of the save side above it. Every member has a neutral answer (no
// thumbnail, no save) until the save subsystem installs its own; a test may replace one.
struct G00FsHooks {
  // Loads the thumbnail of save saveSlot into the empty image (type 0) and its identity;
  // size gets the decoded bytes. 1 when loaded.
  int (*loadSaveThumbnail)(uint8_t* identity, int saveSlot, G00Image* image, int* size);
  // The identity (time stamp) of save saveSlot from the save-header cache or its file; 0 when
  // there is no such save.
  int (*saveIdentity)(int saveSlot, uint8_t* identity);
};
extern G00FsHooks G00FsEngine;
void ResetG00FsHooks();

// System initialisation: every slot cleared. System release: every image freed, every slot
// cleared.
void G00FsInit();
void G00FsFreeAll();
// Clears one slot without freeing anything.
void G00FsClearEntry(int slot);

// The first held slot of the name (compared in upper case; the caller's text is not changed)
// with the same tone and a matching accept-8-bit setting; one more reference unless lookOnly.
// -1 when none, also for a name that does not fit a slot.
int G00FsFind(const char* name, int tone, int accept8Bit, int lookOnly, int markCg);
// The slot of the name, found or newly loaded (only the header without decodeNow). The caller
// owns one reference. -1 when the image cannot be loaded, the name does not fit a slot, or all
// slots are in use (reported in debug mode).
int G00FsLoad(const char* name, int tone, int accept8Bit, int decodeNow, int noPdt, int markCg,
              int hikTried);
// Decodes the image of a held slot when it holds none; a failure marks the slot failed for good.
void G00FsGet(int slot, int markCg);
// One reference more on a held slot (a second holder of the same image).
void G00FsAddRef(int slot);
// One reference less; the last frees the image and clears the slot.
void G00FsRelease(int slot);
// The slot of save saveSlot's thumbnail (0..256), found or loaded; -1 when none.
int G00FsLoadThumbnail(int saveSlot);
int G00FsFindThumbnail(int saveSlot);
// Once per load: every part of a part image becomes one chunk (for rotated drawing).
void G00FsMergeChunks(int slot);
int G00FsCountUsed();

// Queries and draws of a slot's image; each decodes the image first, and an image that cannot
// be had gives the empty result (0, or nothing drawn).
int G00FsCalcRect(int slot, DisplayParams* params, DisplayPartList* parts);
int G00FsGetPatternRect(int slot, const DisplayParams* params, int* x1, int* y1, int* x2, int* y2);
int G00FsCalcDrawnArea(int slot, const DisplayParams* params, int* x1, int* y1, int* x2, int* y2);
int G00FsCalcPartRect(int slot, DisplayPartList* parts, const DisplayParams* params);
int G00FsCalcRotatedRect(int slot, DisplayPartList* parts, DisplayParams* params);
int G00FsCalcRotatedRectOut(int slot, const DisplayParams* params, int* x1, int* y1, int* x2,
                            int* y2);
int G00FsCalcRotatedPartRect(int slot, DisplayPartList* parts, const DisplayParams* params);
void G00FsDraw(int slot, const DisplayParams* params);
// G00FsDraw of a record placed once (G00PlaceDraw) for drawing under many DrawClips.
struct G00FsPlacedDraw {
  uint32_t imageChanges;  // the slots' images as they were when placed
  G00PlacedDraw draw;
};
// Decodes the image and places the record; false when G00FsDraw must draw it.
bool G00FsPlaceDraw(int slot, const DisplayParams* params, G00FsPlacedDraw* placed);
// Draws the placed record as G00FsDraw would; false, drawing nothing, when a slot's image was
// loaded, freed or merged since it was placed.
bool G00FsDrawPlaced(const G00FsPlacedDraw& placed);
// Stretched from the source onto the target rectangle of MsgWinMapRects.
void G00FsDrawStretched(int slot, const DisplayParams* params);
void G00FsDrawRotated(int slot, const DisplayParams* params);
// One pattern (whole images: any) into a buffer at x, y with constant alpha and a clip.
void G00FsDrawToBuffer(int slot, int pattern, uint32_t* pixels, int width, int height, int x, int y,
                       int clipX1, int clipY1, int clipX2, int clipY2, int alpha, int skip);
// One pattern scaled so that its cell fills the destination rectangle.
void G00FsDrawStretchedToBuffer(int slot, int pattern, uint32_t* pixels, int width, int height,
                                int dstX1, int dstY1, int dstX2, int dstY2, int clipX1, int clipY1,
                                int clipX2, int clipY2, int alpha);
// The pattern tiled over the area from a start offset, cut to the clip.
void G00FsDrawTiled(int slot, int pattern, uint32_t* pixels, int width, int height, int offsetX,
                    int offsetY, int areaX1, int areaY1, int areaX2, int areaY2, int clipX1,
                    int clipY1, int clipX2, int clipY2, int alpha, int skip);
void G00FsDrawTiledStretched(int slot, int pattern, uint32_t* pixels, int width, int height,
                             int offsetX, int offsetY, int tileWidth, int tileHeight, int areaX1,
                             int areaY1, int areaX2, int areaY2, int clipX1, int clipY1, int clipX2,
                             int clipY2, int alpha);
int G00FsGetPatternCount(int slot);
void G00FsGetCellSize(int slot, int pattern, int* width, int* height);
void G00FsGetPatternBounds(int slot, int pattern, int* x1, int* y1, int* x2, int* y2);
void G00FsGetPatternOrigin(int slot, int pattern, int* x, int* y);
void G00FsGetPatternSize(int slot, int pattern, int* width, int* height);

}  // namespace sf
