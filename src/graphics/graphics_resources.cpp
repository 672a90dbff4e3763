#include "graphics/graphics_resources.h"

namespace sf {

// Stand-in: the drawing plug-in
void FreeD3dPlugin() {}
// Stand-in: the drawing plug-in setting
void D3dSaveUseSetting() {}

}  // namespace sf
