// Game system initialisation and release: everything a running game holds is released and set
// to its start-of-game value in one fixed order when a game starts, restarts or is loaded.
#pragma once

namespace sf {

// Set at start-up, before a restart and at shutdown: the release frees the scene pack index and
// the read-flag table, and the next initialisation reads the index again. A load leaves it clear.
extern int SeenPackReloadFlag;

// createWorkBank gives bank 0 a new screen-size block; keepCursorAndReason keeps the mouse cursor
// number and the after-call reason (a load).
void InitGameSystem(int createWorkBank, int keepCursorAndReason);

// freeWorkBank frees bank 0 as well (a restart and the process end).
void ReleaseGameSystem(int freeWorkBank);

// Clears the transient switches of the shell and the interpreter and resets the system-settings
// area of the live save state block from the configuration.
void ResetGameState(int keepCursorAndReason);

}  // namespace sf
