// The capture window (slot 28): the game screen written as numbered 24-bit BMP files at a chosen
// number of images per second of game time. While a capture runs, every rendered frame advances
// the game clocks by a fixed step, the threshold, so that the images are exact in game time
// however slow the machine is.
#pragma once

#include "interpreter/flow/debugger_hooks.h"

namespace sf {

constexpr int kDebugWindowSlotCapture = 28;
constexpr int kCaptureLastNumber = 29999;
// The capture's run record and the waits' flags, which the game reads, lie beside the debugger's
// hooks (CaptureState, MinTimeWait, MsgKeyWaitRelease, DebugCaptureFrameFlag).

// 1 in debug mode while the capture runs with the cursor setting on: the render then draws the
// game's mouse cursor into the picture.
int DebugCaptureShowsCursor();

// After each frame's render in debug mode while a capture runs: the clocks' next step and, when
// due, the next image.
void CaptureFrame();
// Stops a running capture.
void StopCapture();

struct DebugWindowEvent;
int CaptureWindowProc(int slot, const DebugWindowEvent& event);
// The slot's clean-up when the window closes: the capture stops.
void CloseCaptureWindow(int slot);

}  // namespace sf
