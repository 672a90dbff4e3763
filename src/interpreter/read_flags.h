// Read flags: one bit per read marker of every scene, kept for the player across games.
#pragma once

#include "base/memory.h"
#include "platform/files.h"

namespace sf {

// The read-flag count of a scene from its header: 0 when the scene is missing, unreadable or of
// another compile version. With info (empty on entry), a scene with flags also gets a copy of its
// read-flag information block (tag "VYK_READ_FLAG_C"). A scene of the pack is read through pack
// when that is open.
int ReadSeenReadFlagInfo(int scene, MemBlock* info, platform::File* pack);

// Writes "read.sav". Not built yet: a stand-in.
void WriteReadFlagFile();

}  // namespace sf
