// The devices and the frame buffer made when the main window is created, and the ordered
// shutdown that undoes all of it. Creation starts the fonts and the sound, movie and CD back ends
// with their threads, makes the frame buffer, runs the start-up system initialisation, restores
// the player's settings from the system save and applies the first window mode.
#pragma once

#include <cstdint>

#include "base/memory.h"
#include "platform/present.h"
#include "render/render_frame.h"

namespace sf {

// Runs on the window's creation: starts the devices, then InitOnCreate.
void InitDevices();
void InitOnCreate();
void CreateFrameBuffer();
// Frees the frame buffer and the redraw list; returns the display to the desktop mode when the
// frame buffer was ever made.
void ReleaseFrameBuffer();
// Undoes everything creation did, in a fixed order, once per process; any step finds nothing to
// do for what was never made (a second start that only forwards its command).
void ShutdownApp();

// Main menu ids chosen at creation: the full menu, the debug menu without the game's own items,
// and the game's menu outside debug mode.
constexpr int kMainMenuDebug = 201;
constexpr int kMainMenuDebugOnly = 202;
constexpr int kMainMenuGame = 203;

// Sees the name of each step of the creation and shutdown sequences before it runs, so that
// their order can be checked; null stops it.
using ShellStepObserver = void (*)(const char* step);
void SetShellStepObserver(ShellStepObserver observer);
// Reports a step to the observer; the start-up system initialisation reports its steps too.
void ReportShellStep(const char* step);

}  // namespace sf
