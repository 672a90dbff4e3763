// Drawing the serial PDT sides into their banks and their graphics-stack entries. Not built yet:
// stand-ins, so an animation steps, waits and commits but draws nothing.
#pragma once

namespace sf {

// Draws the side into the bank when its redraw flag is set; the final flag draws the last drawn
// frame instead of the current one.
void SerialPdtDrawSide(int channel, int side, int finalFlag, int bank);
// Pushes the graphics-stack entry of the side's last drawn frame.
void SerialPdtPushGrpStack(int channel, int side);

}  // namespace sf
