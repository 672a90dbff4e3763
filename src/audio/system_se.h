// System sound effects: the sounds the engine itself plays (error beep, save, load, menu return).
#pragma once

namespace sf {

// Plays system sound effect n (0 to 31), the sound the configuration registers under that
// number; nothing when sound output is not available or n is out of range. Number 3 is the
// error beep after an error report, 4 the save sound, 5 the load sound, 6 the menu return.
int PlaySystemSe(int n);

}  // namespace sf
