// The debugger's work in the frame (debug mode only): bookkeeping before the game step, the
// release of the source debugger's hold, the hot keys and the debug clock speeds after it, and
// the loop that keeps frames running while the hold lasts.
#pragma once

#include <cstdint>

namespace sf {

// What the debug steps remember between frames. Written only by the debug steps.
struct DebugFrameStateRecord {
  int clickEnterNote = 0;   // Enter or the left button seen down on the game window
  int sourceEnterNote = 0;  // Enter seen down in the source debugger window
  int debugEnterNote = 0;   // Enter seen down in a debug window during a message key wait
  int stepKeyPhase = 0;     // the step key (digit 1): 0 up, 1 first step done, 2 repeating
  std::uint32_t stepKeyTime = 0;
};
extern const DebugFrameStateRecord& DebugFrameState;
void ResetDebugFrameState();

// The step key's first repeat comes after this long, the next ones this often (ms).
constexpr std::uint32_t kStepKeyFirstRepeat = 200;
constexpr std::uint32_t kStepKeyRepeat = 50;

// Before the game step: the F2 switch copy, Ctrl and Enter in an active debug window, the sound
// window's records, the object watch snapshots.
void RunFirstDebugBlock();
// After the game step: the bank preview, the watch compare, the debug windows' refresh, the hold
// release, the hot keys, the title and the clock speeds.
void RunSecondDebugBlock();

// While the source debugger holds the interpreter: the window's events are handled and frames
// run without the game step. A close of the main window (or an end signal) ends the hold and is
// left for the message loop. Returns 0.
int RunDebugHoldLoop();
// Handles the events that wait, without running a frame; a close is left as above. Returns 0.
int PumpDebugMessages();

// The hot keys' actions.
void CopyDebugReport();
void RunVoiceTool();
void AskRestartFromStart();
void ToggleBankWindow();
void ToggleDebugMessageWindow();

}  // namespace sf
