// The 256 in-memory PCM buffers: sounds loaded whole under a name, which a PCM channel plays in
// place of the file of that name. The names are saved with the game; the sounds are loaded again
// after a load.
#pragma once

#include <cstdint>

#include "audio/pcm_stream.h"

namespace sf {

constexpr int kPcmBufferCount = 256;
constexpr int kPcmBufferNameBytes = 36;

// The buffers' names, bound to the save state block's field: the name given without its folder
// and extension, ASCII upper-cased; empty for a free buffer. A name is set only after a load that
// brought data, so a named buffer always holds its sound.
extern char (&PcmBufferNames)[kPcmBufferCount][kPcmBufferNameBytes];
// The sounds themselves (run time only).
extern PcmStream PcmBufferStreams[kPcmBufferCount];
// In debug mode every load or free of a buffer counts here, for the debugger's buffer list.
extern int32_t PcmBufferChangeCounts[kPcmBufferCount];

// At the game system's start: every name and sound empty.
void InitPcmBuffers();
// Loads the sound file name into buffer n (0..255; any other n does nothing); a missing file is
// reported and leaves the buffer free.
void LoadPcmBuffer(int n, const char* name);
// Frees buffer n; channels still reading it stop first.
void FreePcmBuffer(int n);
void FreeAllPcmBuffers();
// After a load: every named buffer loaded again from its name.
void ReloadPcmBuffers();
// The first named buffer that name (with or without folder and extension, any ASCII case) names;
// null when none does.
const PcmStream* FindPcmBuffer(const char* name);
int CountPcmBuffers();

}  // namespace sf
