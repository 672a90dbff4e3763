#include "interpreter/thumbnails.h"

namespace sf {

void LoadThumbnailTable() {}
void FreeThumbnailTable() {}

int ThumbnailRequest = 0;

void CaptureThumbnail() {}  // Stand-in: save thumbnails

}  // namespace sf
