#include "text/glyph_buffer.h"

namespace sf {

int UnionMojiGlyphRects(const MojiBuffer&, int (&)[4]) { return 0; }  // Stand-in: glyph buffer

}  // namespace sf
