// The game information window (slot 13): 46 rows of the running game's state that the scenario
// switches with its commands, each rewritten only when the values behind it change.
#pragma once

#include <cstddef>

namespace sf {

// "Seen%04d (%05d)" of a save point with the note of its kind (the text kept with it for a
// message save point); shared with the windows that list save points.
void FormatSavePointPlace(char* out, std::size_t capacity, int kind, int scene, int line,
                          const char* text);

struct SaveStateBlock;
// The description of the save point a block was taken at: its scene, line and kind, and the text
// kept with it, read within their fields.
void FormatSavePointOf(char* out, std::size_t capacity, const SaveStateBlock& image);

// Texts the game and system information windows share: the drawing mode (0 automatic, 1
// semi-automatic, 2 owner-managed), the background mode (0 banks, else HAIKEI) and the size of
// an allocatable flag bank.
const char* DrawingModeText(int mode);
const char* BackgroundModeText(int mode);
void FormatFlagBankSize(char* out, std::size_t capacity, int count);
// A tone-curve assignment: "ON" or "OFF" by its set flag, with its curve's label.
void FormatToneAssign(char* out, std::size_t capacity, int set, int curve);

void InitGameInfo(int slot);
void RefreshGameInfo(int full);

}  // namespace sf
