/*
 * Plain global state: the two queries reduce a nonzero block field to 1, and clearing resets both
 * fields together.
 */
#include "graphics/screen_state.h"

namespace sf {

int Bank0ChangedFlag = 0;
ScreenSavePointBlocksRecord ScreenSavePointBlocks;

void ClearScreenSavePointBlocks() { ScreenSavePointBlocks = {}; }

int IsScreenCaptureHeld() { return ScreenSavePointBlocks.capture != 0 ? 1 : 0; }
int IsThumbnailBankExpanded() { return ScreenSavePointBlocks.thumbnail != 0 ? 1 : 0; }

}  // namespace sf
