#include "interpreter/waits.h"

namespace sf {

int SpecialCallDeferred = 0;
int SpecialCallPending = 0;
int PopupDeferred = 0;
int PopupFromLastFrame = 0;
int SkipSoundWaits = 0;
int SkipTimeWaits = 0;

void EndWait(int, int) {}     // Stand-in: the end of a wait
void UpdateSkipFlags() {}     // Stand-in: the skip flags
void StepTimeWait(int) {}     // Stand-in: TIMEWAIT and DONTJUMPTIMEWAIT
void StepCountWait() {}       // Stand-in: COUNTTIMEWAIT
void StepExCountWait() {}     // Stand-in: EXCOUNTTIMEWAIT
void StepTimeKeyWait(int) {}  // Stand-in: TIMEWAITKEY and DONTJUMPTIMEWAITKEY
void StepCountKeyWait() {}    // Stand-in: COUNTTIMEWAITKEY
void StepExCountKeyWait() {}  // Stand-in: EXCOUNTTIMEWAITKEY
void StepMouseWait() {}       // Stand-in: MOUSEWAIT
void StepMouseTimeWait() {}   // Stand-in: MOUSEWAITTIME
void StepCursorAreaWait() {}  // Stand-in: CURSORAREAWAIT
void StepMsgDispWait() {}     // Stand-in: MSGDISPWAIT

}  // namespace sf
