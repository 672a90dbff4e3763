#include "scene_effects/shaking.h"

namespace sf {

void StopAllLayerShakes() {}                        // Stand-in: layer shakes
void ScreenQuakeClear() {}                          // Stand-in: the screen quake
void LayerShakeInitAll() {}                         // Stand-in: layer shakes
void LayerShakeInitExcallCopies() {}                // Stand-in: layer shakes
void LayerShakeFreeAll() {}                         // Stand-in: layer shakes
void LayerShakeFreeExcallCopies() {}                // Stand-in: layer shakes
void ScreenQuakeInit() {}                           // Stand-in: the screen quake
void QuakeClearExcallCopy() {}                      // Stand-in: the screen quake
int IsAnyShakeRunning() { return 0; }               // Stand-in: layer shakes and the screen quake
void LayerQuakeCarryIntoTransition() {}             // Stand-in: layer quakes
void LayerQuakeCommitTransition() {}                // Stand-in: layer quakes
int LayerQuakeIsTimed(int) { return 0; }            // Stand-in: layer quakes
int LayerQuakeAnyTimed() { return 0; }              // Stand-in: layer quakes
void LayerQuakeEndTimed(int) {}                     // Stand-in: layer quakes
int FullQuakeIsTimed() { return 0; }                // Stand-in: the full-screen quake
void FullQuakeEndTimed() {}                         // Stand-in: the full-screen quake
void LayerQuakeOffsets(int, int, int* x, int* y) {  // Stand-in: layer quakes (no shake yet)
  *x = 0;
  *y = 0;
}

}  // namespace sf
