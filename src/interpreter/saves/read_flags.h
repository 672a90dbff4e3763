// Read flags: one bit per read marker of every scene, kept for the player across games and
// stored in "read.sav" in the save folder.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/memory.h"
#include "interpreter/flow/scene_files.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace sf {

// The flags of one scene. Flag i is bit i % 8 of byte i / 8, lowest bit first.
struct ReadFlagRecord {
  MemBlock bits;     // byteSize bytes, zero (unread) when allocated; none for a scene without flags
  MemBlock pushed;   // the debugger's copy of the bits (tag "VYK_READ_FLAG_PUSH")
  MemBlock info;     // the scene's read-flag information block (tag "VYK_READ_FLAG_C")
  int infoSize = 0;  // its bytes: an int32 line per flag, as far as the file's block reaches
  int count = 0;     // flags of the scene
  int byteSize = 0;  // (count + 7) / 8
  int setCount = 0;  // set flags, as CountReadFlags last counted them
};
extern ReadFlagRecord ReadFlags[kSceneCount];

// The fixed start of "read.sav"; each scene with flags then follows in scene order as an int
// count and byteSizes[scene] bytes of bits.
struct ReadFlagFileHead {
  int32_t headerSize;  // 152
  int32_t version;     // accepted when % 100 is 2
  platform::LocalTime time;
  char gameId[128];  // "#CAPTION=" of the game that wrote it
  int32_t byteSizes[kSceneCount];
};
static_assert(offsetof(ReadFlagFileHead, time) == 8);
static_assert(offsetof(ReadFlagFileHead, gameId) == 24);
static_assert(offsetof(ReadFlagFileHead, byteSizes) == 152);
static_assert(sizeof(ReadFlagFileHead) == 40152);

// The read-flag count of a scene from its header: 0 when the scene is missing, unreadable or of
// another compile version. With info (empty on entry), a scene with flags also gets a copy of its
// read-flag information block (tag "VYK_READ_FLAG_C") and its size in infoSize (when given). A
// scene of the pack is read through pack when that is open.
int ReadSeenReadFlagInfo(int scene, MemBlock* info, platform::File* pack, int* infoSize = nullptr);

// Game-system initialisation: every scene's count (from the pack's read-flag table when it is
// loaded, else from the scene headers) and its bits, all unread.
void AllocReadFlags();
// Game-system release: frees the bits, the pushed copies and the information blocks.
void FreeReadFlags();
// Writes "read.sav" through the safety write; nothing while saving is disabled or no scene has
// flags.
void WriteReadFlagFile();
// Takes the bits of "read.sav" for every scene whose count is unchanged; nothing while saving is
// disabled, or for a missing, foreign or damaged file. Never reads past the file's end.
void ReadReadFlagFile();

// 1 set, 0 clear, 2 when the scene or the flag does not exist.
int TestReadFlag(int scene, int index);
// Sets an existing flag; others are ignored.
void SetReadFlag(int scene, int index);
// Clears an existing flag of the scene the read-flag status dialog shows (nothing without one);
// like SetReadFlag it leaves the read count to the caller.
void ClearReadFlag(int index);
void SetAllReadFlags();
void ClearAllReadFlags();
// Refreshes setCount of every scene given flags by AllocReadFlags; the others keep the 0 it
// gave them.
void CountReadFlags();
// The first flag of an unread run, searched from start (negative: the last flag; past the end:
// the first) forwards or backwards with wrap-around; -1 when every flag is set or the scene has
// none.
int FindUnreadStart(int scene, int start, bool backwards);
// Copies the information block of every scene that has none yet.
void LoadAllReadFlagInfo();
// The debugger's copy of all bits: taken, put back and freed.
void PushReadFlags();
void PopReadFlags();
void FreePushedReadFlags();

}  // namespace sf
