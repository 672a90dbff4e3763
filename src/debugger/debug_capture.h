// The debugger's frame capture. Not built yet: the step is a stand-in.
#pragma once

namespace sf {

// 1 while the frame capture runs (debug mode).
extern int DebugCaptureRunning;
// Set by the state step for the frame: 0 when the frame is not worth capturing.
extern int DebugCaptureFrameFlag;
// Milliseconds between two captured frames while the capture runs; the timed waits last at least
// this long then.
extern int DebugCaptureInterval;
// The capture asks the message key wait to go on to the next message.
extern int DebugCaptureAdvanceRequest;
// The capture setting that draws the game's mouse cursor into the captured frames (0 off).
extern int DebugCaptureCursor;

// 1 in debug mode while the capture runs with the cursor setting on: the render then draws the
// game's mouse cursor into the picture.
int DebugCaptureShowsCursor();

void StepDebugCapture();

}  // namespace sf
