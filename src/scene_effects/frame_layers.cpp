#include "scene_effects/frame_layers.h"

#include "graphics/screen_zoom.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/saves/save_state_block.h"

namespace sf {

void StepSerialPdtChannel(int, int, int) {}  // Stand-in: serial-image animations
void HikCopyAnimState(int, int) {}           // Stand-in: hik animation

void StepScreenQuakeZoom() {
  // The shake state drives the presented values itself while it runs.
  if (LiveStateBlock.procState.state == kProcGrpShake) return;
  const int level = ScreenZoomState.level.current;
  PresentedShakeZoom.zoom = level;
  // Without zoom the centre means nothing; 0 keeps the redraw decision's comparison still.
  PresentedShakeZoom.zoomCentreX = level != 0 ? ScreenZoomState.centreX.current : 0;
  PresentedShakeZoom.zoomCentreY = level != 0 ? ScreenZoomState.centreY.current : 0;
  PresentedShakeZoom.shakeX = 0;  // Stand-in: quakes (a running full-screen quake shakes and zooms)
  PresentedShakeZoom.shakeY = 0;
}

}  // namespace sf
