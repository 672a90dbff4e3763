// The message loop and the frame driver: one fixed sequence of steps per frame, the pacing that
// ends each frame, and the two game clocks that the pacing advances.
#pragma once

#include <cstdint>

#include "base/clocks.h"

namespace sf {

// 0 until the first paced frame, and whenever the game state is reset; a frame that finds it 0
// does not advance AnimClock.
extern int ClockAdvanceValid;

// Handles the main window's events and runs one frame whenever none waits and the window runs;
// returns the code given to QuitMessageLoop.
int RunMessageLoop();
// Ends RunMessageLoop with the code once the events now waiting are handled.
void QuitMessageLoop(int exitCode);

// One frame, exactly as the loop runs it; the debugger runs it while it holds the interpreter.
void RunFrame();

// Steps of the frame.
void ShowPendingMemoryBoxes();
void UpdateModifierKeys();
void PollInputAndMedia();
void UpdateCursorOutside();
void PaceFrame();
void AdvanceFrameClocks();
void MapMouseToGame();

// The frame around every modal box the shell shows while the game runs: the resolution dialog
// is hidden, the system cursor shown and the modal-box flags set; the end undoes it all and
// gives the cursor the visibility the game wants.
void BeginModalBox();
void EndModalBox();

// The menu's CPU-load levels: 0 none, 1 to 12 stretch each frame to a multiple of the average
// frame time.
constexpr int kCpuLoadLevelMax = 12;
// Frames slower than this are left out of the average.
constexpr int kPacingLongestFrame = 250;

}  // namespace sf
