// The per-object words that decide what becomes of an object at a transition and a save point:
// the keep mode (both sides), WaipCopy and SaveChild (per side). Not built yet: stand-ins that
// store the words.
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

}  // namespace sf
