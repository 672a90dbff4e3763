#include "graphics/screen_state.h"

namespace sf {

int Bank0ChangedFlag = 0;

int IsScreenCaptureHeld() { return 0; }      // Stand-in: capture commands
int IsThumbnailBankExpanded() { return 0; }  // Stand-in: the thumbnail bank

}  // namespace sf
