// The children of a parent object: their reports, clears and resets, creation from files,
// thumbnails and types, and copies. Not built yet: stand-ins that do nothing.
#pragma once

#include "base/memory.h"

namespace sf {

// In debug mode names what is wrong with a parent, its table or a child number.
void ReportObjChildError(int parent, int side, int child);

// Full also when the parent's InitMod is set.
void ClearObjChild(int parent, int side, int child, int full);
void ClearObjChildAll(int parent, int side, int full);
void ResetObjChildParams(int parent, int side, int child);
void ResetObjChildParamsAll(int parent, int side);
void ResetObjChildRepParams(int parent, int side, int child);
void ResetObjChildRepParamsAll(int parent, int side);

// The child forms of the object creators; an empty file name shares the parent's image.
void LoadObjChildFile(int parent, int side, int child, int requestedType, const char* name,
                      int tone, const char* ganName, const char* setName);
void ReplaceObjChildFile(int parent, int side, int child, const char* name, int tone);
void CreateObjChildThumbnail(int parent, int side, int child, int saveSlot, int type);
void CreateObjChildOfType(int parent, int side, int child, int type);
// Nothing, and no report, unless both parents, tables and children exist.
void CopyObjChild(int parent, int side, int child, int sourceParent, int sourceSide,
                  int sourceChild);

}  // namespace sf
