#include "render/render_frame.h"

#include "base/clocks.h"

namespace sf {

// Stand-in: frame composition. Only the end of a rendered frame stands: the clock advances since
// the last rendered frame start again.
void RenderFrame() {
  WaitClockCompanion = 0;
  AnimClockCompanion = 0;
}

}  // namespace sf
