#include "objects/obj_display.h"

namespace sf {

void MarkObjSideRedraw(int, int, int, int) {}       // Stand-in: the object records
void CommitObjSideRedraw(int, int, int, int) {}     // Stand-in: the object records
void DrawObjLevel(int, int, int, int, int, int) {}  // Stand-in: object drawing
void StepWeatherShared() {}                         // Stand-in: weather objects
void DrawDebugBtnObjRects() {}                      // Stand-in: object debug overlays
void DrawDebugObjRects() {}                         // Stand-in: object debug overlays
void DrawDebugSelectedObjMark() {}                  // Stand-in: object debug overlays
int TakeDebugObjOverlayRequest() { return 0; }      // Stand-in: object debug overlays

}  // namespace sf
