// Save thumbnails and their table file.
#pragma once

#include <cstdint>

namespace sf {

void LoadThumbnailTable();
void FreeThumbnailTable();

// A save thumbnail is wanted from the next rendered frame.
extern int ThumbnailRequest;
// Makes the save thumbnail from the rendered frame. Not built yet: a stand-in.
void CaptureThumbnail();
// At a save point: no capture held (level -1), none requested, no exclusive thumbnail name; the
// pictures stay. Not built yet: a stand-in.
void ForgetThumbnailCapture();

// The thumbnail size of "#SAVE_THUMBNAIL=" on this screen; false when thumbnails are off.
bool GetThumbnailSize(int* width, int* height);

enum SaveThumbnailKind : int { kNoThumbnail, kCapturedThumbnail, kExclusiveThumbnail };
// The picture a save carries, held by the capture state until FinishSaveThumbnail.
struct SaveThumbnail {
  int kind = kNoThumbnail;
  const uint32_t* pixels = nullptr;  // null for kNoThumbnail
  int width = 0;
  int height = 0;
};
// Makes the picture for a save: the exclusive thumbnail, else the held screen capture scaled to
// the thumbnail size. Not built yet: a stand-in.
SaveThumbnail PrepareSaveThumbnail();
// After a save: frees an exclusive thumbnail, or forgets the capture outside a special call.
// Not built yet: a stand-in.
void FinishSaveThumbnail(int kind);

}  // namespace sf
