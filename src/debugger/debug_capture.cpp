#include "debugger/debug_capture.h"

namespace sf {

int DebugCaptureRunning = 0;
int DebugCaptureFrameFlag = 0;
int DebugCaptureInterval = 0;
int DebugCaptureAdvanceRequest = 0;

void StepDebugCapture() {}  // Stand-in: the frame capture

}  // namespace sf
