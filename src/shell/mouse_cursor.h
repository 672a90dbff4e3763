// The game's mouse cursors: up to 64 animated cursors cut from pictures that "Gameexe.ini" names,
// chosen each frame by what lies under the mouse, hidden while the mouse rests in auto mode, and
// the pointer kept inside the scenario's rectangle; and the pictures that captured frames draw the
// cursor from.
#pragma once

#include <cstdint>

#include "base/anim_value.h"
#include "config/gameexe_config.h"

namespace sf {

constexpr int kMouseCursorFrames = 32;

// One cursor: its hot spot, frames and the time of one cycle of them (its absolute value), and
// per frame the platform's colour and monochrome cursors (0 none). Loaded when the colour cursor
// of frame 0 exists.
struct MouseCursorRecord {
  int32_t hotX = 0;
  int32_t hotY = 0;
  int32_t frameCount = 0;
  int32_t speed = 0;
  int colour[kMouseCursorFrames] = {};
  int mono[kMouseCursorFrames] = {};
};
extern MouseCursorRecord MouseCursorTable[kMouseCursors];

// The selected cursor (-1 the system arrow), the one whose animation last started, its frames'
// animation and frame, and the request to set the cursor again at the next animation step.
struct MouseCursorRunState {
  int current = -1;
  int shown = -1;
  AnimValue anim{};
  int frame = 0;
  int refresh = 0;
};
extern MouseCursorRunState MouseCursorRun;

// The auto-hide of a resting cursor: hidden flag, the WaitClock stamp and place of the last
// move, the restart flag, and force (the next show or hide applies even when it changes nothing).
struct CursorAutoHideState {
  int hidden = 0;
  int32_t stamp = 0;
  int idleX = -1;
  int idleY = -1;
  int restart = 1;
  int force = 0;
};
extern CursorAutoHideState CursorAutoHide;

// Chooses the cursor shown over the main window: the system arrow while the cursor is away from
// the game picture or no game cursor is selected, else the current game cursor.
void HandleSetCursor();

// Frees the cursor to move anywhere (the clip rectangle of the game is dropped).
void ReleaseCursorClip();
// No current or shown game cursor, the animation at its start.
void ResetMouseCursorState();
void ClearMouseCursorIcons();
void LoadMouseCursors();
void FreeMouseCursorIcons();
// The scenario's cursor state as the save state keeps it: the wanted visibility, the chosen game
// cursor (force: select it again even when it is current) and the clip rectangle.
void SetCursorVisible(int visible);
void SelectMouseCursor(int n, int force);
void ApplyCursorClip();
// The scenario's confinement: the rectangle (all four -1: the whole game screen) stored in the
// save state and applied, or none.
void SetCursorClipRect(int x1, int y1, int x2, int y2);
void ClearCursorClipRect();
// 1 when game cursor n (0..63) is loaded.
int IsMouseCursorLoaded(int n);
// The cursor's rest time, after which it hides itself in auto mode, starts again.
void RestartCursorIdleTime();
// 2 when cursor n has no name, 1 when its image exists, 0 with the name copied to nameOut.
int CheckMouseCursorFile(int n, char* nameOut);
// The 64 cursor draw images (the prepared pictures the cursor is drawn from): emptied at the
// game's start, their blocks freed at its release.
void ClearCursorDrawImages();
void FreeCursorDrawImages();
// The two records of the cursor drawn into captured frames (CursorDraw of the render) back to
// their start: zoom 1000, alpha 255, no clip, shown, and no image until PrepareCursorDraw.
void ResetCursorDrawRecords();
// Before a frame that draws the cursor into the picture: the current cursor's draw image made
// when missing, and CursorDraw pointed at it with the animation frame, the mouse position and
// the system cursor's visibility.
void PrepareCursorDraw();
// Per frame: the cursor confinement applied again or released; the cursor shown over the window
// chosen; the system cursor's visibility made what the game wants; the selected game cursor's
// frame animation stepped and its frame shown.
void RefreshCursorClip();
void UpdateMouseCursorChoice();
void UpdateCursorVisibility();
void StepMouseCursorAnim();

}  // namespace sf
