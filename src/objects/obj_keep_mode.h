// The per-object words that decide what becomes of an object at a transition and a save point:
// the keep mode (both sides), WaipCopy and SaveChild (per side); and the size and origin of an
// object's pattern.
#pragma once

namespace sf {

// The keep mode of an object, which also clears its front WaipCopy; the range and all forms.
void ObjSetKeepMode(int object, int mode);
void ObjSetKeepModeRange(int object1, int object2, int mode);
void ObjSetKeepModeAll(int mode);
void ObjSetWaipCopy(int object, int side, int value);
void ObjSetWaipCopyRange(int object1, int object2, int side, int value);
void ObjSetSaveChild(int object, int side, int value);
void ObjSetSaveChildRange(int object1, int object2, int side, int value);

// The size of a pattern of the object's image (pattern -1 the object's own; an ANM object's frame,
// -1 its owner-controlled frame or frame 0); 0, 0 for other types, bad objects and empty cells.
void ObjGetPatSize(int object, int side, int pattern, int* width, int* height);
// The origin point of a pattern of the object's image; 0, 0 for other types and bad objects.
void ObjGetPatOrigin(int object, int side, int pattern, int* x, int* y);

}  // namespace sf
