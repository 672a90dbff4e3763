// What the objects show in debug mode over the composed frame: the hit rectangles of the button
// objects, the shown rectangles of the image-like objects and the object or child the object
// debugger selects. Also the name of the image of the first object that shows one, which names
// the thumbnail of a save taken at a special call.
#pragma once

#include <cstdint>

namespace sf {

// Set by every overlay after each rectangle it marked; the compositor takes it, so that the
// frame after the marks is a whole-screen redraw and no mark stays in the picture.
extern int DebugOverlayDrawn;
// The flag, cleared.
int TakeDebugObjOverlayRequest();

// The ring colours (R, G, B) of a frame, ring 0 outermost.
using ObjDebugColours = uint8_t[4][3];

// The rectangle's pixels become their negatives on the DrawSurface within the DrawClip.
void InvertObjDebugRect(int x1, int y1, int x2, int y2);
// Four rings inward from the rectangle in the four colours; a ring of one row is that row.
void DrawObjDebugFrame(const ObjDebugColours& colours, int x1, int y1, int x2, int y2);

// The hit rectangles of every front button object and child, inverted and framed.
void DrawButtonDebugRects();
void DrawChildButtonDebugRects(int parent);
// The non-empty shown rectangles of the front image-like objects, framed, and of their
// image-like children, outlined; nothing inverted.
void DrawShownDebugRects();
void DrawChildShownDebugRects(int parent);
// The debugger's selected object, or its selected child, inverted and framed in the selection
// colours (front side only).
void DrawSelectedObjDebugRect();
void DrawSelectedChildDebugRect(int parent, int child);
void DrawSelectedChildrenDebugRects(int parent);

// The name of the image the first front object of type 1, 5, 7 or 8 shows, as its thumbnail
// pair of the thumbnail table (a bust shot's part image by its own name); null when that object
// has none or no object of those types exists. The children form asks a parent's first type-1
// child.
const char* GetFirstObjImageName();
const char* GetFirstChildImageName(int parent);

}  // namespace sf
