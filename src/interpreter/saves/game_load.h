// Loading a game and starting a scene afresh. A load never happens inside a command: a request
// sets the LOAD state (after an optional fade-out), and one frame later the LOAD state reads the
// save, rebuilds the game system around the loaded image and fades in. The same path serves the
// save slots and two restore points kept in memory.
#pragma once

#include "interpreter/saves/save_state_block.h"

namespace sf {

// Restore points: the previous choice (ChoicePointImage) and the save-point history entry that
// the debugger copied out (SaveHistoryLoadImage).
constexpr int kRestorePointChoice = 99999;
constexpr int kRestorePointHistory = 99998;

// 1 when the last load came from the previous-choice restore point; the load call can ask.
extern int LoadFromChoicePoint;

// Asks for a load: the text input boxes go, the sound stops, the load sound plays for soundSel
// >= 0, and LOAD (behind FADEOUT when fadeOutFirst) becomes current with {slot, fade}.
void RequestLoad(int slot, int fade, int soundSel, bool fadeOutFirst);
// 0 not loadable, 1 loaded (with checkOnly: loadable), 2 the player declined.
int LoadSaveSlotState(int slot, bool checkOnly, bool confirm, int fade);
// Whether a loaded image can be restored without reading or running outside its records: the
// state numbers, the stack counts and depths, the positions and the fixed text fields.
bool ValidateLoadedState(const SaveStateBlock& image);
// Rebuilds the game system around the image and fades in (after the load call when configured).
void ApplyLoadedSave(const SaveStateBlock* image, int fade, bool fromChoicePoint);
// The SEENSTART state: the game system released and initialised, then the scene started at its
// entry 0 with a scene-top save point when one is wanted.
void StartSeenState(int scene, int restart);

}  // namespace sf
