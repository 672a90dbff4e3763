// Drawing the objects of a side: the redraw marks of what changed, the commit after drawing and
// the drawing of one Level's objects in display order, by type.
#pragma once

#include <cstdint>

#include "objects/obj_records.h"

namespace sf {

// Orders the corners, cuts them to the descriptor's clip (when it has one) and stores them as
// the drawn rectangle unless empty.
void SetObjDrawnRect(DisplayParams* d, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// The left, right and bottom extent of a number's digits drawn from the patterns of an image:
// each digit's cell, the pen advancing by NumSpacing (0: the cell's width, 99999: not at all).
void CalcObjNumberExtent(int slot, const ObjNumberFormat& format, const ObjDigits& digits,
                         int32_t* left, int32_t* right, int32_t* bottom);
// Draws one object onto the DrawSurface within DrawClip.
void DrawObjByType(int object, const ObjectRecord& record, const ObjectWork& work);

}  // namespace sf
