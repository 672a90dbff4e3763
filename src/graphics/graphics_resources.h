// What the graphics core keeps for the whole run besides the blend tables: the Direct3D drawing
// plug-in.
#pragma once

namespace sf {

// Not built yet: these keep their callers correct until the drawing plug-in lands.
// Calls the drawing plug-in's release entry and unloads it.
void FreeD3dPlugin();
// Writes the Direct3D setting to the registry when it changed.
void D3dSaveUseSetting();

}  // namespace sf
