#include "interpreter/thumbnails.h"

namespace sf {

void LoadThumbnailTable() {}
void FreeThumbnailTable() {}

}  // namespace sf
