#include "objects/obj_records.h"

namespace sf {

void InitObjSide(int) {}               // Stand-in: the object records
void ClearObjSide(int) {}              // Stand-in: the object records
void InitObjSnapshot() {}              // Stand-in: the object snapshot
void FreeObjSnapshot() {}              // Stand-in: the object snapshot
void InitBtnObjGroups() {}             // Stand-in: the button-object groups
void AnmCacheInit() {}                 // Stand-in: the ANM cache
void AnmCacheFreeAll() {}              // Stand-in: the ANM cache
void WeatherWindReset() {}             // Stand-in: the weather objects
int IsAnyObjAnimating() { return 0; }  // Stand-in: object animations and motions
void ReleaseObjTextImages() {}         // Stand-in: object texts

}  // namespace sf
