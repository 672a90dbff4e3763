// Lip-sync: a file ("#KOESYNC_FILENAME=") holds for each voice a string of bits, one per 2048
// samples, saying whether the speaker's mouth is open. When a message line's voice starts, its
// string becomes current, and the mouth animations read the bit of the time since then.
#pragma once

#include <cstdint>

#include "base/memory.h"

namespace sf {

// The file's header and entries are read in place through bounds checks; an entry is 12 bytes:
// voice key, byte count and offset of its bit string from the start of the bit-string area.
struct KoeSyncData {
  MemBlock file;
  int size = 0;
  int count = 0;              // entries that lie inside the file
  std::uint32_t strings = 0;  // offset of the bit-string area from the file's start
  int current = -1;           // the current entry, -1 none
  std::int32_t start = 0;     // FaderClock at the voice's start
  std::uint32_t msPerBit = 92;
};
extern KoeSyncData KoeSync;

// Start-up: the file read whole (a missing one reported outside debug mode); its release.
void LoadKoeSyncFile();
void FreeKoeSyncFile();
// The data taken over from a block holding a whole file of size bytes (the block is emptied).
void TakeKoeSyncFile(MemBlock& file, int size);
// The voice's bit string becomes current, timed at its sample rate (0 or less starts nothing).
void StartKoeSync(int voice, int rate);
// No voice's bits are current (the voice stopped).
void ClearKoeSync();
// 1 mouth open, 0 closed, 2 no lip-sync now (no current voice, its channel silent, or its bits
// run out).
int GetKoeSyncMouth();
// The same without asking the voice player: the current bit at the fader clock's time.
int ReadKoeSyncMouth();

}  // namespace sf
