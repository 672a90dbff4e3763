// Save thumbnails and their table file.
#pragma once

namespace sf {

void LoadThumbnailTable();
void FreeThumbnailTable();

}  // namespace sf
