#include "graphics/fill_rect.h"

namespace sf {

void FillRectColor(const FillRectRecord&) {}

}  // namespace sf
