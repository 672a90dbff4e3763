// Save thumbnails and their table file.
#pragma once

namespace sf {

void LoadThumbnailTable();
void FreeThumbnailTable();

// A save thumbnail is wanted from the next rendered frame.
extern int ThumbnailRequest;
// Makes the save thumbnail from the rendered frame. Not built yet: a stand-in.
void CaptureThumbnail();

}  // namespace sf
