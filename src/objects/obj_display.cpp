#include "objects/obj_display.h"

namespace sf {

void StepWeatherShared() {}                     // Stand-in: weather objects
void DrawDebugBtnObjRects() {}                  // Stand-in: object debug overlays
void DrawDebugObjRects() {}                     // Stand-in: object debug overlays
void DrawDebugSelectedObjMark() {}              // Stand-in: object debug overlays
int TakeDebugObjOverlayRequest() { return 0; }  // Stand-in: object debug overlays

}  // namespace sf
