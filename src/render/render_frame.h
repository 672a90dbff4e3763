// Composition of each frame from backgrounds, objects, message windows and transitions. Not
// built yet: RenderFrame is a stand-in.
#pragma once

namespace sf {

// Composes the frame into the screen target and fills the redraw list; once per frame.
void RenderFrame();

}  // namespace sf
