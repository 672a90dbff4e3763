// What the interpreter asks of the screen: whether a graphics operation changed it, and whether a
// screen command put into a bank what the graphics stack cannot rebuild.
#pragma once

namespace sf {

// A graphics operation changed bank 0; the bytecode loop then shows a frame before it goes on.
// Set by the graphics operations, cleared by the loop. (The whole-frame request is
// FullRedrawFlag of graphics/redraw_map.h.)
extern int Bank0ChangedFlag;

// Set by the screen commands: a capture into a bank, a save thumbnail drawn into a bank. A save
// point cannot rebuild either, so save points are refused until the graphics stack is
// initialised (or the game reset) clears both.
struct ScreenSavePointBlocksRecord {
  int capture = 0;
  int thumbnail = 0;
};
extern ScreenSavePointBlocksRecord ScreenSavePointBlocks;
void ClearScreenSavePointBlocks();

int IsScreenCaptureHeld();
int IsThumbnailBankExpanded();

}  // namespace sf
