// The texts of text objects and children: the raw text set by the parameter family, its expansion
// and the laid-out image built from it, and their release when the format or the fonts change.
#pragma once

#include <cstdint>

#include "graphics/display_params.h"
#include "objects/obj_records.h"

namespace sf {

// Lays the text out again when its expansion (variables, name references) differs from the
// kept one; a text that expands to nothing or lays out to no pixels keeps no image. Each frame
// for a text object or child.
void UpdateObjTextLayout(ObjTextFormat* format, ObjTextWork* text, DisplayParams* d);
// The same for an object (nothing outside 0..N-1).
void UpdateObjTextLayoutByNo(int object, int side);
// Measures (buffer null) or draws (into width x height pixels) a text in the format, with the
// best antialiasing. ShadowMode -1 is the player's setting, 0..2 itself, anything else none, and
// a shadow colour outside 0..255 draws no shadow.
void LayoutObjTextWith(const ObjTextFormat& format, const char* text, uint32_t* buffer, int width,
                       int height, int* outWidth, int* outHeight);

// Frees the expanded and laid-out blocks (width and height 0); when an image existed the
// descriptor's change counter moves, so the redraw sees it go.
void ReleaseTextLayout(ObjTextWork* text, DisplayParams* d);
// The same for an object (nothing outside 0..N-1); children have ReleaseChildTextLayout.
void ReleaseObjTextLayout(int object, int side);
// Every object's text is laid out again (the player's font settings changed).
void ReleaseObjTextImages();

// The raw text of an object for the save's packed area (null when none or a bad number), and
// the text restored from it, stored under "objmoji03" (a null or empty text leaves none).
const char* ObjSavedText(int object, int side);
void SetObjSavedText(int object, int side, const char* text, int size);

}  // namespace sf
