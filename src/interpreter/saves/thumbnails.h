// Save thumbnails: the screen captured before a save (usually when a menu's special call starts,
// so the menu is not in the picture) and the exclusive thumbnails that a table maps image names
// to.
#pragma once

#include <cstdint>

#include "base/memory.h"
#include "graphics/g00_image.h"
#include "graphics/grp_stack.h"
#include "platform/clock.h"

namespace sf {

// What is held for the next save. Outside the save state block.
struct ThumbnailCaptureState {
  int level = -1;   // the level of the held capture, -1 when nothing is held
  MemBlock screen;  // the rendered frame
  int screenWidth = 0;
  int screenHeight = 0;
  MemBlock thumbnail;  // thumbnail-size pixels: the scaled capture, or an exclusive thumbnail
  int width = 0;       // the thumbnail size
  int height = 0;
  MemBlock exclusive;  // the exclusive thumbnail loaded for a save, freed after it
  char exclusiveName[kThumbnailNameSize] = "";  // the table's thumbnail name for the next save
};
extern ThumbnailCaptureState ThumbnailCapture;

// A save thumbnail is wanted from the next rendered frame.
extern int ThumbnailRequest;

// An entry of the thumbnail table (ThumbnailTable, which the loader below fills).
struct ThumbnailTableEntry {
  char name[kThumbnailNameSize];  // upper case
  char thumbnail[kThumbnailNameSize];
};
static_assert(sizeof(ThumbnailTableEntry) == kThumbnailEntrySize);

// The thumbnail size of "#SAVE_THUMBNAIL=" on this screen; false when thumbnails are off.
bool GetThumbnailSize(int* width, int* height);
// Frees both pictures and empties the whole capture state.
void ReleaseThumbnailCapture();
// Captures the rendered frame, or with a name loads that exclusive thumbnail, at level; a held
// capture of the same or a higher level stays.
void CaptureThumbnail(const char* name, int level);
// A special call starts: the screen before the menu is captured at level 0 unless a capture is
// held, and the exclusive name is picked.
void CaptureThumbnailAtSpecialCall();
// After a save or a special call: a level-0 capture is forgotten, no request, no exclusive name.
void ResetThumbnailCapture();
// At a save point: no capture held (level -1), none requested, no exclusive name; the pictures
// stay until the next capture replaces them.
void ForgetThumbnailCapture();
// The named image drawn into a new thumbnail-size block (tag "SaveExclusiveThumbnail"); nothing
// is handed out when thumbnails are off or the image cannot be loaded.
void LoadExclusiveThumbnail(const char* name, MemBlock* out, int* width, int* height);

void LoadThumbnailTable();
void FreeThumbnailTable();
// 2 when no table is configured, 1 when its file is there, else 0 with the name in nameOut.
int CheckThumbnailTableFile(char* nameOut);
// The thumbnail name the table gives an image name, or null; upperCaseFirst compares an
// upper-cased copy.
const char* LookupThumbnailName(const char* name, bool upperCaseFirst);
// Picks the exclusive thumbnail name from what the screen shows.
void PickExclusiveThumbnailName();

enum SaveThumbnailKind : int { kNoThumbnail, kCapturedThumbnail, kExclusiveThumbnail };
// The picture a save carries, held by the capture state until FinishSaveThumbnail.
struct SaveThumbnail {
  int kind = kNoThumbnail;
  const uint32_t* pixels = nullptr;  // null for kNoThumbnail
  int width = 0;
  int height = 0;
};
// Makes the picture for a save: the exclusive thumbnail, else the held screen capture scaled to
// the thumbnail size (a capture is taken first outside a special call).
SaveThumbnail PrepareSaveThumbnail();
// After a save: frees an exclusive thumbnail, or forgets the capture outside a special call.
void FinishSaveThumbnail(int kind);

// A save slot's thumbnail as an opaque image record; bytes gets its size. False (bytes 0)
// without a thumbnail.
bool LoadSaveThumbnailImage(platform::LocalTime* time, int slot, G00Image* out, int* bytes);

}  // namespace sf
