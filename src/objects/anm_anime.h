// ANM animations: anm files ("ANM32"), one source image cut into frames, frames grouped into
// sequences and sequences into sets; the cache of 256 loaded files shared by every object, each
// with its frames converted once into the parts of one image; and the playback of a set on an
// object in the animation modes of ObjAnimeState.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/memory.h"
#include "graphics/display_params.h"
#include "graphics/g00_image.h"
#include "graphics/pattern_anime.h"

namespace sf {

constexpr int kAnmSlotCount = 256;
constexpr int kAnmNameSize = 36;
constexpr int kAnmSourceNameSize = 112;
constexpr int kAnmSequenceFrames = 24;
constexpr int kAnmSetSequences = 28;

// The file's records (little-endian 32-bit words).
struct AnmFileHeader {
  char magic[8];    // "ANM32"
  int32_t version;  // 256
  uint8_t unused1[16];
  char sourceName[kAnmSourceNameSize];
  int32_t frameCount;
  int32_t sequenceCount;
  int32_t setCount;
  uint8_t unused2[32];
};
struct AnmFileFrame {
  int32_t x1, y1, x2, y2;  // inclusive corners in the source image; all four 0 = empty
  int32_t dx, dy;          // added to the object's position
  uint8_t unused1[32];
  int32_t wait;  // ms; 0 draws the frame together with the next one of its sequence
  uint8_t unused2[4];
  int32_t part;  // written at load: the frame's part of the converted image, -1 empty
  uint8_t unused3[28];
};
struct AnmFileSequence {
  int32_t unused;
  int32_t count;
  int32_t frames[kAnmSequenceFrames];  // -1 ends the list
};
struct AnmFileSet {
  int32_t restart;  // where a repeat goes on
  int32_t count;
  int32_t sequences[kAnmSetSequences];  // -1 ends the list
};
static_assert(sizeof(AnmFileHeader) == 184 && offsetof(AnmFileHeader, version) == 8 &&
              offsetof(AnmFileHeader, sourceName) == 28 &&
              offsetof(AnmFileHeader, frameCount) == 140);
static_assert(sizeof(AnmFileFrame) == 96 && offsetof(AnmFileFrame, wait) == 56 &&
              offsetof(AnmFileFrame, part) == 64);
static_assert(sizeof(AnmFileSequence) == 104 && sizeof(AnmFileSet) == 120);

// A loaded file: its block stays whole and its tables are used in place, checked at load.
struct AnmSlot {
  char name[kAnmNameSize];
  int32_t refCount;  // 0 = free
  MemBlock file;
  const AnmFileHeader* header;
  AnmFileFrame* frames;
  AnmFileSequence* sequences;
  AnmFileSet* sets;
  G00Image image;  // type 2: one part per distinct frame rectangle
};
extern AnmSlot AnmSlots[kAnmSlotCount];

// Checks the file held in the slot's block (size bytes) against its size and points the slot's
// table views into it: counts not negative, every table inside the file, frame and sequence
// numbers inside their tables (-1 ends a list), lists cut to 24 frames and 28 sequences, restart
// positions kept inside their sets. Null when good, else why the file is refused.
const char* AnmCheckFile(AnmSlot& slot, int64_t size);

// Every slot emptied (start-up); every slot released whatever its references (release).
void AnmInit();
void AnmReleaseAll();
// The slot of the named file (its name without extension), loaded when needed; one more reference
// either way. -1 when every slot is used or the file is missing or bad (reported in debug mode).
int AnmLoad(const char* name);
// The slot holding that name, compared without regard to ASCII case, with one more reference
// unless noRef; -1 when none.
int AnmFindSlot(const char* name, int noRef);
// One reference dropped; the slot is freed when none is left, or at once with force.
void AnmRelease(int slot, int force);
void AnmSlotClear(int slot);
int AnmCountUsed();

// Playback on an object's state. A slot, set or position that does not lie inside the file's
// tables (a damaged save) turns the animation into mode 1 (error).
void AnmStart(const ObjAnimeTarget& target, int slot, int set, int objType, int mode);
// One step; 1 when a one shot has just stopped or on an error.
int AnmStep(ObjAnimeState* state, int slot);
// To the last shown frame of the set.
void AnmFinish(int slot, ObjAnimeState* state);
// waitTime := the wait of the frame shown now (100 for 0).
void AnmLoadWait(int slot, ObjAnimeState* state);
// The frame shown now, the zero-wait frames leading into it first; mode 3 draws anmFrame.
void AnmDraw(int slot, const DisplayParams& d, const ObjAnimeState& state);
// The screen rectangles of the same frames into the part list.
void AnmCalcPartRects(int slot, DisplayPartList* parts, const DisplayParams& d,
                      const ObjAnimeState& state);
// x2 - x1 and y2 - y1 of a frame; -1, -1 for a bad slot or frame or an empty frame.
void AnmGetFrameSize(int slot, int frame, int* width, int* height);

}  // namespace sf
