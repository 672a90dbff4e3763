// What the interpreter asks of the screen: whether a graphics operation changed it.
#pragma once

namespace sf {

// A graphics operation changed bank 0; the bytecode loop then shows a frame before it goes on.
// Set by the graphics operations, cleared by the loop. (The whole-frame request is
// FullRedrawFlag of graphics/redraw_map.h.)
extern int Bank0ChangedFlag;

// Whether a capture command holds the screen, and whether the thumbnail bank is expanded: a save
// point cannot rebuild either. Not built yet: stand-ins.
int IsScreenCaptureHeld();
int IsThumbnailBankExpanded();

}  // namespace sf
