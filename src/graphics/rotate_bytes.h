// Drawing an image of one byte per pixel (a wipe mask's levels) into another, rotated about a
// centre and zoomed: each destination row span is mapped back to a segment of the source, whose
// bytes are spread over the span with integer steppers.
#pragma once

#include <cstdint>

namespace sf {

// Zoom in thousandths per axis (limited to +-20000; negative mirrors), angle in tenths of a
// degree, clockwise on the screen. The centre (centreX, centreY) of the source lands on
// (posX, posY). Destination pixels outside the turned image keep their level.
void RotateBlitBytes(uint8_t* dstPixels, int32_t dstHeight, const uint8_t* srcPixels,
                     int32_t srcWidth, int32_t srcHeight, int32_t centreX, int32_t centreY,
                     int32_t dstWidth, int32_t posX, int32_t posY, int32_t angle, int32_t zoomX,
                     int32_t zoomY);

}  // namespace sf
