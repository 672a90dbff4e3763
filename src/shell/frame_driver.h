// The message loop and the frame driver: one fixed sequence of steps per frame, the pacing that
// ends each frame, and the two game clocks that the pacing advances.
#pragma once

#include <cstdint>

#include "base/clocks.h"
#include "interpreter/saves/save_state_block.h"

namespace sf {

// Frame pacing: the frame-time ring, the CPU-load stretch and the clocks' carried remainders.
// Written only by the frame driver; the menu and the system save choose the load level and the
// priority switch through the functions below.
struct FramePacingState {
  std::uint32_t pacingNow = 0;          // the last millisecond count read by the pacing
  std::uint32_t lastFrameBoundary = 0;  // when the previous frame ended its pacing
  int frameTimeRing[10] = {};           // measured frame times; 0 does not count
  int ringIndex = 0;
  int ringFull = 0;
  int cpuLoadLevel = 0;         // 0 none, 1 to 12 stretch each frame (menu and system save)
  int lastFrameLevel = -1;      // the level the ring was measured at; -1 while the level is 0
  int processPriority = 1;      // 1 "do not yield each frame" (the yield happens anyway here)
  int requestedWait = 0;        // ms to sleep at the end of this frame instead of the yield
  int stillRest = 0;            // 1: that sleep is a still screen's rest, taken before the clocks
  int textRerenderRequest = 0;  // a font changed: the next pacing asks for a text refresh
  int waitRemainder = 0;
  int animRemainder = 0;
};
extern const FramePacingState& FramePacing;

// Back to the values at process start, for a new run of the shell in the same process.
void ResetFramePacing();
// The menu's CPU-load level (0 to kCpuLoadLevelMax) and process priority switch.
void ChooseCpuLoadLevel(int level);
void ChooseProcessPriority(int priority);
// Sleeps ms at the end of this frame instead of the yield.
void RequestFrameWait(int ms);
// A still screen's rest: sleeps ms at the end of this frame before the clocks take the time, so
// that the frame that wakes shows what fell due during it.
void RequestFrameRest(int ms);
// A font changed: the next pacing asks for a text refresh.
void RequestTextRerender();

// The frame driver's clock bookkeeping is the save state block's record, so that a save keeps
// it: the previous values, the pending override, the step cap and this frame's ratios. Its
// clockAdvanceValid is 0 until the first paced frame, and whenever the game state is reset; a
// frame that finds it 0 does not advance AnimClock.
extern ClockState& FrameClocks;

// The pacing starts now; the game clocks start at random values with their bookkeeping cleared.
void StartClocks();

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
