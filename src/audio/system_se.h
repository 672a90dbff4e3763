// System sound effects: the sounds the engine itself plays (error beep, save, load, menu return).
#pragma once

namespace sf {

// Not built yet: plays nothing until the sound back ends land.
// Plays system sound effect n (0 to 31), the sound the configuration registers under that
// number; nothing when sound output is not available or n is out of range. Number 3 is the
// error beep after an error report, 4 the save sound, 5 the load sound, 6 the menu return.
int PlaySystemSe(int n);

// For the start-up report: 2 when "#SE." n names no sound (or n is out of range), 1 when its file
// exists, 0 when it is missing, with the name copied to nameOut (kPathSize bytes).
int CheckSeFile(char* nameOut, int n);

}  // namespace sf
