// Drawing through the GPU presenter: while the picture must be scaled (the client area differs
// from the frame) and both the configuration and the player allow it, the frame goes to the GPU
// presenter of the platform, which scales it smoothly; otherwise the plain presentation shows it.
#pragma once

namespace sf {

// Per frame, before the state step: switches GPU drawing on or off by the rule above, making the
// presenter on the first frame that wants it (once per run). Each switch asks for a full redraw.
void SetUpD3dDrawing();

// Makes the presenter; on failure shows the reason, switches the player's setting and its
// system-save copy off, and returns false.
bool D3dCreateDevice();

// While GPU drawing is on, after the frame is rendered: hands what changed to the presenter
// (nothing when no frame was rendered or nothing changed) and marks the client area for paint.
void D3dDrawFrame();

// The paint while GPU drawing is on.
void D3dPresent();

// Shutdown: releases the presenter.
void FreeD3dPlugin();

// Shutdown: writes the player's setting as "D3dUse" when it differs from the registry's value.
void D3dSaveUseSetting();

}  // namespace sf
