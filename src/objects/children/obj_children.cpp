#include "objects/children/obj_children.h"

#include "objects/obj_records.h"

namespace sf {

void SetObjChildCount(int, int, int) {}  // Stand-in: the child tables

void ReportObjChildError(int, int, int) {}     // Stand-in: the child objects
void ClearObjChild(int, int, int, int) {}      // Stand-in: the child objects
void ClearObjChildAll(int, int, int) {}        // Stand-in: the child objects
void ResetObjChildParams(int, int, int) {}     // Stand-in: the child objects
void ResetObjChildParamsAll(int, int) {}       // Stand-in: the child objects
void ResetObjChildRepParams(int, int, int) {}  // Stand-in: the child objects
void ResetObjChildRepParamsAll(int, int) {}    // Stand-in: the child objects
void LoadObjChildFile(int, int, int, int, const char*, int, const char*, const char*) {
}  // Stand-in: the child objects
void ReplaceObjChildFile(int, int, int, const char*, int) {}  // Stand-in: the child objects
void CreateObjChildThumbnail(int, int, int, int, int) {}      // Stand-in: the child objects
void CreateObjChildOfType(int, int, int, int) {}              // Stand-in: the child objects
void CopyObjChild(int, int, int, int, int, int) {}            // Stand-in: the child objects

}  // namespace sf
