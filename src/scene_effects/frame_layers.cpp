#include "scene_effects/frame_layers.h"

namespace sf {

void StepWipeFrame() {}                      // Stand-in: transitions
void WipeDraw() {}                           // Stand-in: transitions
void StepLayerQuakes() {}                    // Stand-in: quakes
void StepScreenQuakeZoom() {}                // Stand-in: quakes
void StepSerialPdtChannel(int, int, int) {}  // Stand-in: serial-image animations
int HaikeiSlotInUse(int) { return 0; }       // Stand-in: backgrounds
void HaikeiInvalidateChanged(int) {}         // Stand-in: backgrounds
void HaikeiDraw(int) {}                      // Stand-in: backgrounds
void HaikeiUpdate(int, int) {}               // Stand-in: backgrounds
void HikCopyAnimState(int, int) {}           // Stand-in: backgrounds
void HaikeiStepScroll(int) {}                // Stand-in: backgrounds
void HaikeiCommitFrame(int) {}               // Stand-in: backgrounds

}  // namespace sf
