// System sound effects: the 32 sounds the engine itself plays (3 the error beep after an error
// report, 4 save, 5 load, 6 the menu return), registered in the configuration, optionally held in
// memory from start-up, and played on buffers 4-19 in a rotation of four buffers per group.
#pragma once

#include <cstdint>

#include "audio/pcm_stream.h"
#include "config/gameexe_tables.h"

namespace sf {

// Files of this size or more are played from their file even when preloading is asked for.
constexpr int kSystemSePreloadLimit = 262144;

// The preloaded sounds (empty unless preloaded) and the next buffer of each group (number mod 4).
extern PcmStream SystemSeBuffers[kSystemSeCount];
extern int32_t SystemSeRotation[4];
// For the debugger: the number last started on each of the 16 buffers, and the one before it
// (-1 none).
struct SystemSeSlotHistory {
  int32_t number = -1;
  int32_t previous = -1;
};
extern SystemSeSlotHistory SystemSeSlots[16];

// Plays system sound effect n (0..31) unless the player switched them off. Number 0 never cuts a
// sound of its group short and is dropped when all four buffers play; every other number takes
// the next buffer of its group. Returns the buffer used, 0 when nothing played.
int PlaySystemSe(int n);
// Stops buffers 4-19 on both back ends and clears the system sound-effect request.
void StopSystemSe();
// The request volume of every system sound effect (0..255), at once or over |ms|.
void SetSystemSeVolume(int volume, int ms);
// The preload's life cycle, from the start-up data loading to its release.
void InitSystemSeBuffers();
void PreloadSystemSe();
void FreeSystemSeBuffers();
// For the start-up report: 2 when "#SE." n names no sound (or n is out of range), 1 when its file
// exists, 0 when it is missing, with the name copied to nameOut (kPathSize bytes).
int CheckSystemSeFile(char* nameOut, int n);

}  // namespace sf
