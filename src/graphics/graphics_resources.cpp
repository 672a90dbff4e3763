#include "graphics/graphics_resources.h"

namespace sf {

void FreeD3dPlugin() {}
void D3dSaveUseSetting() {}

}  // namespace sf
