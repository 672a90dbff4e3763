// The count and frame information windows: the scenario's timers (slots 24 and 25, sets A and
// B) and counters (slots 20 and 21), 256 rows each. The timer and counter commands note what
// they touch; a timer a command used stays live for 20 seconds of WaitClock so that its running
// value can be watched.
#pragma once

#include <cstdint>

#include "base/timers.h"

namespace sf {

struct CountInfoTracker {
  int full;
  std::uint32_t live[kTimerCount];
  std::uint32_t shown[kTimerCount];
  std::int32_t lastValue[kTimerCount];
  std::int32_t lastUseTime[kTimerCount];  // WaitClock at the last command
  std::int32_t inUse[kTimerCount];
  std::int32_t lastCommandValue[kTimerCount];
  int inUseCount;  // timers whose in-use flag is set
};
struct FrameInfoTracker {
  int full;
  std::uint32_t live[kCounterCount];
  std::uint32_t shown[kCounterCount];
  std::int32_t lastValue[kCounterCount];
};
// By set (TimerSet); they outlive their windows.
extern CountInfoTracker CountInfoTrackers[2];
extern FrameInfoTracker FrameInfoTrackers[2];

// A timer of set A / set B was used (n, or -1 for all of the set); any other n is ignored.
void NoteCountInfoUse(int n);
void NoteExCountInfoUse(int n);
// A counter of set A / set B changed (n, or -1 for all of the set); any other n is ignored.
void NoteFrameInfoChange(int n);
void NoteExFrameInfoChange(int n);

void RefreshCountInfo(int full);
void RefreshExCountInfo(int full);
void RefreshFrameInfo(int full);
void RefreshExFrameInfo(int full);
void InitCountInfo(int slot);
void InitFrameInfo(int slot);

}  // namespace sf
