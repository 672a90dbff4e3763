// The capture window (slot 28): the game screen written as numbered 24-bit BMP files at a chosen
// number of images per second of game time. While a capture runs, every rendered frame advances
// the game clocks by a fixed step, the threshold, so that the images are exact in game time
// however slow the machine is.
#pragma once

#include <cstdint>

namespace sf {

constexpr int kDebugWindowSlotCapture = 28;
constexpr int kCaptureLastNumber = 29999;

// The capture's run (not saved). The settings are the system save's captureSettings.
struct CaptureStateRecord {
  int running = 0;              // read by the interpreter, the renderer and the sound effects
  int nextNumber = 0;           // the number of the next file
  std::uint32_t startTime = 0;  // real time at the start
  std::int32_t startClock = 0;  // AnimClock at the start
  int dueTime = 0;              // game ms since the start at which the next image is due
  int remainder = 0;            // the step remainders gathered, below the images per second
  int step = 0;                 // 1000 / images per second
  int stepRemainder = 0;        // 1000 mod images per second
  int initialised = 0;          // 0 while the window fills its controls
  int writeFailed = 0;          // a write of this run failed and was reported
};
extern CaptureStateRecord CaptureState;

// While a capture runs, timed waits last at least this long (ms).
extern int MinTimeWait;
// Set when a capture starts during a message key wait: the message goes on once.
extern int MsgKeyWaitRelease;
// Set by the state step for the frame: 0 when the frame was not rendered for the capture.
extern int DebugCaptureFrameFlag;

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
