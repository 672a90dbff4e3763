// What the frame render asks each frame of the backgrounds, the full-screen quake and the
// serial-image animations. Not built yet: every function here but the zoom part of the
// full-screen quake step is a stand-in.
#pragma once

namespace sf {

// The per-frame step of the full-screen quake with the screen zoom (it writes PresentedShakeZoom,
// except while the shake state runs).
void StepScreenQuakeZoom();
// Advances a serial-image animation channel (0 to 7) of a side and draws its frame into its bank.
void StepSerialPdtChannel(int channel, int side, int flag);
// While the same background is shown again, slot 1's hik animation takes slot 0's state.
void HikCopyAnimState(int from, int to);

}  // namespace sf
