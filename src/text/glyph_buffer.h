// A window's glyph buffer: the ready-drawn glyph records of its text area or name box in one
// growable "MOJIDATA" block. Not built yet beyond the record: the operations on the records are
// stand-ins until the glyph buffer lands.
#pragma once

#include "base/memory.h"

namespace sf {

struct MojiBuffer {
  int capacity = 0;  // bytes allocated
  int used = 0;      // bytes filled by records
  MemBlock block;
  int count = 0;  // records
};

// Merges the union of the rectangles the records were last drawn at into rect (x1, y1, x2, y2;
// -1 in all four when empty); 1 when any record had one.
int UnionMojiGlyphRects(const MojiBuffer& buffer, int (&rect)[4]);

}  // namespace sf
