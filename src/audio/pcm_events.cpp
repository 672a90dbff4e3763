/*
 * Runs timed sequences of sounds on top of PlayPcm. A script starts a slot, appends entries to it,
 * and StepPcmEvents then compares the wait clock with each active slot's last start and interval.
 * When the interval has passed, PlayNextPcmEventEntry picks an entry by mode, draws the next
 * interval and starts the sound. A mode of 0 marks a slot as inactive, and the state is shared
 * through PcmEventSlots, so StartPcmEvent has to come before the appends because it empties the
 * slot.
 */
#include "audio/pcm_events.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "audio/pcm_channels.h"
#include "audio/sound_requests.h"
#include "base/clocks.h"
#include "base/maths.h"
#include "base/sjis_string.h"

namespace sf {

namespace {

constexpr int kModeLoop = 1;
constexpr int kModeRandom = 2;
constexpr int kModeOnce = 3;

bool ValidEvent(int ev) { return ev >= 0 && ev < kPcmEventCount; }

// The entry after the current one. The weights come from a scene, so the sums are taken in 64
// bits; the entry just played counts half its weight, every other entry its whole weight.
int ChooseRandomEntry(const PcmEventSlot& slot) {
  // Weights 10, 30 and 60 with entry 2 just played give total 200 - 60 = 140. Draws 0..19 pick
  // entry 0, 20..79 entry 1 and 80..139 entry 2. Doubling the others keeps the halving in whole
  // numbers.
  const bool hasCurrent = slot.current >= 0 && slot.current < slot.count;
  int64_t total = 2 * static_cast<int64_t>(slot.totalWeight);
  if (hasCurrent) total -= slot.entries[slot.current].weight;
  // Zero or negative weights can leave nothing to draw from; entry 0 is taken, which also keeps
  // the modulo below from dividing by zero.
  if (total <= 0) return 0;
  const int64_t r = static_cast<int64_t>(GetRandom(2) % static_cast<uint64_t>(total));
  int64_t sum = 0;
  for (int i = 0; i < slot.count; ++i) {
    const int64_t weight = slot.entries[i].weight;
    sum += i == slot.current ? weight : 2 * weight;
    if (r < sum) return i;
  }
  return 0;
}

// lo + r mod (|max - min| + 1); the span is taken in 64 bits, so extreme bounds neither overflow
// nor divide by 0. The result lies between the bounds, so it fits.
int32_t ChooseInterval(const PcmEventEntry& entry) {
  // The bounds may come in either order: 1000 and 500 give lo 500 and span 501, so the result is
  // 500..1000.
  const int64_t lo = std::min(entry.minInterval, entry.maxInterval);
  const int64_t span = std::llabs(static_cast<int64_t>(entry.maxInterval) -
                                  static_cast<int64_t>(entry.minInterval)) +
                       1;
  return static_cast<int32_t>(lo +
                              static_cast<int64_t>(GetRandom(2) % static_cast<uint64_t>(span)));
}

}  // namespace

void InitPcmEvents() {
  for (int slot = 0; slot < kPcmEventCount; ++slot) ResetPcmEventSlot(slot);
}

void ResetPcmEventSlot(int slot) {
  if (!ValidEvent(slot)) return;
  PcmEventSlot& s = PcmEventSlots[slot];
  s.channel = -1;
  s.mode = 0;
  s.totalWeight = 0;
  s.current = -1;
  s.startTime = 0;
  s.interval = 0;
  s.count = 0;
  // Clearing the first entry is enough, since count 0 keeps the others from being read until an
  // append overwrites them.
  s.entries[0].file[0] = '\0';
  s.entries[0].weight = 0;
  s.entries[0].minInterval = 0;
  s.entries[0].maxInterval = 0;
}

void StartPcmEvent(int ev, int channel, int mode) {
  if (!ValidEvent(ev)) return;
  ResetPcmEventSlot(ev);
  PcmEventSlots[ev].channel = channel;
  PcmEventSlots[ev].mode = mode;
}

void AppendPcmEventEntry(int ev, const char* file, int weight, int minInterval, int maxInterval) {
  if (!ValidEvent(ev)) return;
  PcmEventSlot& s = PcmEventSlots[ev];
  if (s.count < 0 || s.count >= kPcmEventEntryCount) return;
  PcmEventEntry& entry = s.entries[s.count];
  StrCopyBounded(file, entry.file, sizeof entry.file);
  // Weights matter in random mode alone, so the mode must be set before entries are appended;
  // otherwise they are stored as 0 and the total stays 0.
  entry.weight = s.mode == kModeRandom ? weight : 0;
  entry.minInterval = minInterval;
  entry.maxInterval = maxInterval;
  if (s.mode == kModeRandom) {
    // A scene's weights may be anything; the total saturates rather than wrap.
    const int64_t total = static_cast<int64_t>(s.totalWeight) + weight;
    s.totalWeight = static_cast<int32_t>(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
  }
  ++s.count;
}

void StopPcmEvent(int ev, int stopSound) {
  if (!ValidEvent(ev)) return;
  // The stop needs the channel, which the reset sets to -1, so it goes first. For an event on
  // channel -1 this stops all the automatic channels.
  if (stopSound != 0) StopPcm(0, PcmEventSlots[ev].channel);
  ResetPcmEventSlot(ev);
}

void StopAllPcmEvents(int stopAuto) {
  InitPcmEvents();
  if (stopAuto != 0) StopPcm(0, -1);
}

int IsPcmEventActive(int ev) { return ValidEvent(ev) && PcmEventSlots[ev].mode != 0 ? 1 : 0; }

void StepPcmEvents() {
  for (int slot = 0; slot < kPcmEventCount; ++slot) {
    const PcmEventSlot& s = PcmEventSlots[slot];
    if (s.mode == 0) continue;
    // Unsigned subtraction gives the right elapsed time even when the clock wraps between the two
    // readings. A fresh slot has start 0 and interval 0, so its first entry plays as soon as the
    // clock is past 0.
    const uint32_t since = static_cast<uint32_t>(WaitClock) - static_cast<uint32_t>(s.startTime);
    if (static_cast<int64_t>(since) > s.interval) PlayNextPcmEventEntry(slot);
  }
}

void PlayNextPcmEventEntry(int slot) {
  if (!ValidEvent(slot)) return;
  PcmEventSlot& s = PcmEventSlots[slot];
  if (s.count <= 0 || s.count > kPcmEventEntryCount) return;
  int index = 0;
  if (s.mode == kModeLoop) {
    // A fresh slot has current -1, so the first pick is entry 0; with three entries, current 2
    // leads back to 0.
    index = (s.current + 1) % s.count;
    if (index < 0) index = 0;
  } else if (s.mode == kModeOnce) {
    index = s.current + 1;
    // The reset comes when the last entry's interval has run out, not when that entry starts, so
    // the event counts as active, and a wait on it goes on, through that final interval.
    if (index >= s.count) {
      ResetPcmEventSlot(slot);
      return;
    }
    if (index < 0) index = 0;
  } else if (s.mode == kModeRandom) {
    index = ChooseRandomEntry(s);
  }
  const PcmEventEntry& entry = s.entries[index];
  s.interval = ChooseInterval(entry);
  s.current = index;
  s.startTime = WaitClock;
  // Each entry plays once with no fade; the repetition comes from the event's own timing, not from
  // the channel's loop.
  PlayPcm(entry.file, s.channel, 1, 0, 0);
}

int StepPcmEventWait(int ev) { return IsPcmEventActive(ev); }

void ResumePcmEventsAfterLoad() {
  for (PcmEventSlot& s : PcmEventSlots) s.interval = 0;
}

}  // namespace sf
