// Data files that Gameexe.ini names and that live in the DAT folder or the DAT archive (the
// tone curves, the file sets): the start-up check and the whole-file read.
#pragma once

#include "base/memory.h"

namespace sf {

// 2 when no name is configured (empty), 1 when the file is in the DAT folder or archive, else 0
// with the name copied to nameOut (kPathSize bytes) when given.
int DatFileCheck(const char* name, char* nameOut);

// Reads the file whole into the empty block (the name is its tag) and returns its size. A
// missing file gives 0 and, outside debug mode, the file-error box with missingFormat, whose %s
// is the name.
int DatFileLoad(const char* name, const char* missingFormat, MemBlock& block);

}  // namespace sf
