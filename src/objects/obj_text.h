// The texts of text objects and children: the raw text set by the parameter family, its expansion
// and the laid-out image built from it, and their release when the format or the fonts change.
#pragma once

#include "graphics/display_params.h"
#include "objects/obj_records.h"

namespace sf {

// Frees the expanded and laid-out blocks (width and height 0); when an image existed the
// descriptor's change counter moves, so the redraw sees it go.
void ReleaseTextLayout(ObjTextWork* text, DisplayParams* d);
// The same for an object (nothing outside 0..N-1); children have ReleaseChildTextLayout.
void ReleaseObjTextLayout(int object, int side);
// Every object's text is laid out again (the player's font settings changed).
void ReleaseObjTextImages();

}  // namespace sf
