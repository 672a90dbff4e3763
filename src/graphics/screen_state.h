// What the interpreter asks of the screen: whether a graphics operation changed it.
#pragma once

namespace sf {

// A graphics operation changed bank 0; the bytecode loop then shows a frame before it goes on.
// Set by the graphics operations, cleared by the loop. (The whole-frame request is
// FullRedrawFlag of graphics/redraw_map.h.)
extern int Bank0ChangedFlag;

}  // namespace sf
