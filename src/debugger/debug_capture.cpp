/*
 * Defines the frame capture's shared state, all zero at start, so the cursor query answers 0 until
 * debug mode, capture and cursor setting are all on.
 */
#include "debugger/debug_capture.h"

#include "base/debug_mode.h"

namespace sf {

int DebugCaptureRunning = 0;
int DebugCaptureFrameFlag = 0;
int DebugCaptureInterval = 0;
int DebugCaptureAdvanceRequest = 0;
int DebugCaptureCursor = 0;

int DebugCaptureShowsCursor() {
  return DebugModeFlag != 0 && DebugCaptureRunning != 0 && DebugCaptureCursor != 0 ? 1 : 0;
}

void StepDebugCapture() {}  // Stand-in: the frame capture

}  // namespace sf
