// gan animation files and their file system. A gan file names a g00 image and holds animation
// sets, each a list of frames (pattern, offset, alpha, extra value, wait). The file system keeps
// parsed files in 512 reference-counted slots, one per upper-cased name; it does not load the
// g00 image, which the object loads through the G00 file system.
#pragma once

#include <cstdint>
#include <span>

#include "base/memory.h"

namespace sf {

constexpr int kGanFsSlotCount = 512;
constexpr int kGanNameSize = 36;

// The words of a gan file's tag stream.
enum GanTag : uint32_t {
  kGanMagic = 10000,        // the file's first two words
  kGanTagG00Name = 10100,   // u32 length L, then L bytes of name
  kGanTagSetCount = 20000,  // ends the header; the set count follows
  kGanTagSet = 30000,       // starts a set; its frame count follows
  kGanTagPattern = 30100,
  kGanTagX = 30101,
  kGanTagY = 30102,
  kGanTagWait = 30103,
  kGanTagAlpha = 30104,
  kGanTagExtra = 30105,
  kGanTagFrameEnd = 999999,
};

struct GanFrame {
  int32_t pattern;  // -1 shows nothing
  int32_t x;
  int32_t y;
  int32_t wait;  // milliseconds before the next frame; a file's negative wait reads as 0
  uint8_t alpha;
  int32_t extra;
};

struct GanAnimSet {
  MemBlock frames;  // frameCount GanFrames, tag "G00ANIME_PAT"
  int32_t frameCount;
};

struct GanData {
  char g00Name[kGanNameSize];
  MemBlock sets;  // setCount GanAnimSets, tag "G00ANM_SET"
  int32_t setCount;
};

struct GanFsEntry {
  char name[kGanNameSize];  // upper case
  int32_t refCount;         // 0 = free
  GanData data;
};

// The slots; the animations and the debugger read them.
extern GanFsEntry GanFsTable[kGanFsSlotCount];

// A frame with the defaults of tags a file leaves out.
constexpr GanFrame kGanFrameDefaults{-1, 0, 0, 80, 255, 0};

// System initialisation: every slot cleared. System release: every slot's sets freed.
void GanFsInit();
void GanFsFreeAll();
void GanFsClearEntry(int slot);
// The held slot of the name (compared in upper case, the caller's text unchanged); one more
// reference unless lookOnly. -1 when none or for a name that does not fit a slot.
int GanFsFind(const char* name, int lookOnly);
// The slot of the name, found or newly parsed; the caller owns one reference. -1 for a missing
// or unreadable file, a name that does not fit, or a full table (reported in debug mode).
int GanFsLoad(const char* name);
void GanFsAddRef(int slot);
// One reference less; the last frees the sets and clears the slot.
void GanFsRelease(int slot);
int GanFsCountUsed();

// The sets of a slot's gan: null and count 0 for a slot outside the table or without sets.
const GanAnimSet* GanFsSets(int slot, int* count);
// The frames of set `set` of a slot: null and count 0 when there is no such set.
const GanFrame* GanFsFrames(int slot, int set, int* count);

// Reads "<name>.gan" from the GAN folder or archive and parses it. 1 when loaded.
int GanLoadFile(const char* name, GanData* data);
// Parses a whole file into the empty GanData. Every read stays inside the file; counts are
// capped by the bytes left. A file without the magic is a gan without sets. Returns 1.
int GanParseFile(GanData* data, std::span<const uint8_t> file);
void GanFreeData(GanData* data);
void GanFreeSet(GanAnimSet* set);

}  // namespace sf
