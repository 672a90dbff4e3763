// Save files and the save-header cache, and the safety write through which every file of the
// save family (game saves, "read.sav", the global save and the system save) reaches the disk.
#pragma once

#include "base/memory.h"

namespace sf {

// Writes data over save folder \ name so that a crash or a full disk at any moment leaves either
// the old file or the complete new one. The bytes go to "<base>_tmp.<ext>", reach the disk and
// are read back and compared; only then is the temporary file renamed over the target and the
// folder flushed. On failure the target is untouched and false is returned.
bool SafetySaveFile(const char* name, const void* data, int size);
// SafetySaveFile, and once more after 500 ms when the first write fails.
bool SafetySaveFileRetry(const char* name, const void* data, int size);
// Tests reach the read-back check through this: called with the temporary file's path after it
// was written and before it is read back. Null removes it.
using SafetySaveWrittenHook = void (*)(const char* tmpPath);
void SetSafetySaveWrittenHook(SafetySaveWrittenHook hook);

// The save-file builder: the bytes of one file, appended part by part before the safety write.
struct SaveFileBuilder {
  MemBlock block;  // tag "vyk_save_stack"
  int used = 0;
  int capacity = 0;
};
extern SaveFileBuilder SaveBuilder;
// Appends size bytes, growing the block by the size and 1 MB at a time; null data or size <= 0
// appends nothing. False when the block cannot grow (nothing is appended then).
bool AppendSaveBytes(const void* data, int size);
// Frees the builder's block; the next append starts a new file.
void FreeSaveBytes();

// Empties the 257 entries of the save-header cache.
void ClearSaveHeaderCache();

// Loads the game of a save slot. Not built yet: a stand-in.
int LoadSaveSlotState(int slot, int checkOnly, int confirm, int fromChoice);

}  // namespace sf
