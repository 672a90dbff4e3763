// What the graphics core keeps for the whole run besides the blend tables: the rotation row
// buffer, the Direct3D drawing plug-in, the file sets and the tone curves.
#pragma once

namespace sf {

// Clears the rotation row buffer's block, flag and size (window creation).
void ClearRotationRowBuffer();
void FreeRotationRowBuffer();

// Calls the drawing plug-in's release entry and unloads it.
void FreeD3dPlugin();
// Writes the Direct3D setting to the registry when it changed.
void D3dSaveUseSetting();

void FileSetLoad();
void FileSetFree();
void ToneCurveLoad();
void ToneCurveFree();

}  // namespace sf
