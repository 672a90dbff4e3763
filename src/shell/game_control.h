// Moving the whole game elsewhere: a restart at a scene, the return to the menu scene or to the
// previous choice, and the quit. Also the test whether the system cursor lies outside the game
// picture.
#pragma once

namespace sf {

// Releases and initialises the game system and starts scene at entry (-1 and -2 the special
// entries, 0 to 99 the entry table, 100 and above the bytecode start), with a scene-top save
// point when one is wanted and allowed. A headline (with its detail) is noted in debug mode.
void RestartFromSeen(const char* headline, int scene, int entry, const char* detail);

// Starts the configured menu scene, behind a fade-out when fade is set, with the menu-return
// sound when playSound is set. A menu scene that cannot be loaded changes nothing.
void ReturnToMenu(const char* headline, int fade, int playSound);

// Loads the previous-choice restore point behind a fade-out; without one only the debug report.
void ReturnToPrevSel(int playSound, const char* headline);

// Stops the interpreter before its next command and asks the shell to end the program.
int QuitGame();

// 1 when the system cursor lies outside the game picture (its edges count as inside).
int IsCursorOutsidePicture();

}  // namespace sf
