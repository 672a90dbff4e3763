#include "text/msg_windows.h"

#include "text/screen_overlays.h"

namespace sf {

int MsgTextChanged = 0;
int MsgPageCharCount = 0;
std::int32_t MsgTextStartTime = 0;
int MsgKeyPhase = 0;

// The next frame's EVENT step asks afresh whether its run printed text.
void EndMsgPrinterFrame() { MsgTextChanged = 0; }

MsgBkCountRecord MsgBkCounts;

}  // namespace sf
