// What the frame render asks each frame of the backgrounds and the serial-image animations. The
// serial-image step is not built yet (a stand-in).
#pragma once

namespace sf {

// Advances a serial-image animation channel (0 to 7) of a side and draws its frame into its bank.
void StepSerialPdtChannel(int channel, int side, int flag);
// While the same background is shown again, slot 1's hik animation takes slot 0's state.
void HikCopyAnimState(int from, int to);

}  // namespace sf
