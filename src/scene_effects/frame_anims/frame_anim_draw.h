// The serial PDT sides on screen: a side's frame drawn into its bank (plainly, stretched, or
// tiled for a scroll), a compressed full-screen frame handed to the bank instead of copied, the
// graphics-stack entry that keeps a finished frame, and its replay after a load.
#pragma once

#include <cstdint>

#include "base/memory.h"
#include "scene_effects/frame_anims/frame_anim_record.h"

namespace sf {

// Draws the side into the bank (0..32, or 33 the frame being composed) when its redraw flag is
// set; the final flag draws the last drawn frame instead of the current one.
void SerialPdtDrawSide(int channel, int side, int finalFlag, int bank);
// Unscaled: the source rectangle (-1 four times: the whole image) to a point of the bank. A mark
// of 1 marks the drawn rectangle for redraw and forgets the shown background.
void SerialPdtDrawPlain(int bank, int destX, int destY, const int32_t source[4],
                        const uint8_t* pixels, int width, int height, int kind, int mark);
// Scaled into the destination rectangle, opaque even for an image with alpha.
void SerialPdtDrawStretch(int bank, const int32_t dest[4], const int32_t source[4],
                          const uint8_t* pixels, int width, int height, int kind, int mark);
// Fills the rectangle with the image repeated, starting at the image point.
void SerialPdtDrawTiled(const int32_t dest[4], int bank, int imageX, int imageY,
                        const uint8_t* pixels, int width, int height, int kind, int mark);
// Hands a decoded opaque frame of the bank's size, drawn at (0, 0) by a plain animation, to the
// bank as its block; 1 when it did (the block is then empty).
int SerialPdtSwapIntoBank(const SerialPdtSide& side, MemBlock& block, int width, int height,
                          int bank, int kind);
// Pushes the graphics-stack entry of the side's last drawn frame.
void SerialPdtPushGrpStack(int channel, int side);
// Draws an entry of 2000 (plain), 2001 (stretched) or 2002 (scroll) again after a load, marking
// nothing.
void SerialPdtReplayGrpStack(const char* name, int sx1, int sy1, int sx2, int sy2, int bank, int x1,
                             int y1, int x2, int y2, int opcode);

}  // namespace sf
