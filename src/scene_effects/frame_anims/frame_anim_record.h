// The saved records of the serial PDT frame animations: the shared frame slots and the channels
// with their front and back sides. They lie in the save state block, so their bytes are part of
// the save format; this header includes nothing above base so that the block can include it.
#pragma once

#include <cstdint>
#include <type_traits>

#include "base/record_layout.h"

namespace sf {

constexpr int kSerialPdtSlotCount = 1024;
constexpr int kSerialPdtChannelCount = 8;
constexpr int kSerialPdtSideCount = 2;
constexpr int kSerialPdtFrameLimit = 256;
constexpr int kSerialPdtNameSize = 36;

// What a side plays; 0 is an empty side.
enum SerialPdtMode : int32_t {
  kSerialPdtEmpty = 0,
  kSerialPdtPlainOnce = 1,
  kSerialPdtPlainLoop = 2,
  kSerialPdtStretchOnce = 3,
  kSerialPdtStretchLoop = 4,
  kSerialPdtScrollOnce = 5,
  kSerialPdtScrollLoop = 6,
};

// A frame file shared by reference count. expanded 1 keeps decoded pixels, 0 the file's bytes.
struct SerialPdtFrameSlot {
  int32_t expanded;
  char name[kSerialPdtNameSize];  // upper-cased in place by the slot search
  int32_t refCount;               // 0: free
};
SF_REGION(SerialPdtFrameSlot, expanded, 0, 4);
SF_REGION(SerialPdtFrameSlot, name, 4, 36);
SF_REGION(SerialPdtFrameSlot, refCount, 40, 4);
static_assert(sizeof(SerialPdtFrameSlot) == 44 && std::is_standard_layout_v<SerialPdtFrameSlot>);

struct SerialPdtFrameEntry {
  int32_t slot;  // -1: no slot (drawn by name, or nothing for an empty name)
  int32_t wait;  // ms the frame stays
  char name[kSerialPdtNameSize];
};
SF_REGION(SerialPdtFrameEntry, slot, 0, 4);
SF_REGION(SerialPdtFrameEntry, wait, 4, 4);
SF_REGION(SerialPdtFrameEntry, name, 8, 36);
static_assert(sizeof(SerialPdtFrameEntry) == 44 && std::is_standard_layout_v<SerialPdtFrameEntry>);

struct SerialPdtSide {
  int32_t mode;      // SerialPdtMode
  int32_t paused;    // does not step
  int32_t standby;   // set up, not started; frames may still be added
  int32_t survives;  // 0: dropped when the next transition ends
  int32_t detached;  // goes with the next screen change whatever the new picture covers
  int32_t dest[4];   // x, y (plain) or x1, y1, x2, y2 (stretched, scroll), bank pixels
  int32_t reserved[4];
  int32_t scrollLine[4];  // start x, y, end x, y in pixels of the first frame
  int32_t scrollPos[2];   // the image point at the destination's top-left corner
  int32_t lineExtent[2];  // abs(end - start) + 1 on each axis
  int32_t firstSize[2];   // the first frame's width and height at set-up
  int32_t phase;          // ms into the scroll cycle; a restart resumes from it
  int32_t scrollTime;
  SerialPdtFrameEntry frames[kSerialPdtFrameLimit];
  int32_t frameCount;  // 0..256
  int32_t current;
  int32_t last;       // the last frame of a one-shot
  int32_t timeBase;   // AnimClock at the current frame's start; -1: the next step's clock
  int32_t lastDrawn;  // -1: nothing drawn yet
  int32_t lastDrawnPos[2];
};
SF_REGION(SerialPdtSide, mode, 0, 4);
SF_REGION(SerialPdtSide, paused, 4, 4);
SF_REGION(SerialPdtSide, standby, 8, 4);
SF_REGION(SerialPdtSide, survives, 12, 4);
SF_REGION(SerialPdtSide, detached, 16, 4);
SF_REGION(SerialPdtSide, dest, 20, 16);
SF_REGION(SerialPdtSide, reserved, 36, 16);
SF_REGION(SerialPdtSide, scrollLine, 52, 16);
SF_REGION(SerialPdtSide, scrollPos, 68, 8);
SF_REGION(SerialPdtSide, lineExtent, 76, 8);
SF_REGION(SerialPdtSide, firstSize, 84, 8);
SF_REGION(SerialPdtSide, phase, 92, 4);
SF_REGION(SerialPdtSide, scrollTime, 96, 4);
SF_REGION(SerialPdtSide, frames, 100, 11264);
SF_REGION(SerialPdtSide, frameCount, 11364, 4);
SF_REGION(SerialPdtSide, current, 11368, 4);
SF_REGION(SerialPdtSide, last, 11372, 4);
SF_REGION(SerialPdtSide, timeBase, 11376, 4);
SF_REGION(SerialPdtSide, lastDrawn, 11380, 4);
SF_REGION(SerialPdtSide, lastDrawnPos, 11384, 8);
static_assert(sizeof(SerialPdtSide) == 11392 && std::is_standard_layout_v<SerialPdtSide>);

// Side 0 draws into bank 0 (front), side 1 into bank 1 (back).
struct SerialPdtChannel {
  SerialPdtSide sides[kSerialPdtSideCount];
};
SF_REGION(SerialPdtChannel, sides, 0, 22784);
static_assert(sizeof(SerialPdtChannel) == 22784 && std::is_standard_layout_v<SerialPdtChannel>);

}  // namespace sf
