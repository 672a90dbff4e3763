/*
 * Tracks which timers and counters the scenario commands touch and redraws just those rows in the
 * debug lists. The note functions raise a row's live number, and a refresh draws the rows whose
 * live number differs from the shown one, then copies it over. Timers also run between commands,
 * so a timer named by a command is redrawn at each refresh until its 20 seconds are over. Notes
 * are taken whether or not a window is open; opening one or a full refresh resets its tracker and
 * makes the next pass draw all rows.
 */
#include "debugger/state/count_info.h"

#include <cstring>

#include "base/anim_value.h"
#include "base/clocks.h"
#include "base/format.h"
#include "debugger/host/list_windows.h"

namespace sf {

CountInfoTracker CountInfoTrackers[2] = {};
FrameInfoTracker FrameInfoTrackers[2] = {};

namespace {

// The same byte goes into live and shown, so the two start equal, and lastValue becomes
// 0xA5A5A5A5, which a real value is unlikely to match.
constexpr std::uint8_t kFillByte = 0xA5;
constexpr int kCountSlots[2] = {24, 25};
constexpr int kFrameSlots[2] = {20, 21};
// A timer a command used is followed this long (ms of WaitClock).
constexpr std::int32_t kLiveTimerMs = 20000;

constexpr const char* kCountTitles[] = {"Buf", "Time", "LastCommandTime", "Time",
                                        "LastCommandTime"};
constexpr int kCountWidths[] = {30, 50, 50, 50, 50};
constexpr const char* kFrameTitles[] = {"Buf", "Mod", "Now", "Limit", "Limit2", "Time"};
constexpr int kFrameWidths[] = {30, 50, 50, 50, 50, 50};

constexpr char kLoop[] = "\x83\x8b\x81\x5b\x83\x76";   // ループ
constexpr char kTurn[] = "\x83\x5e\x81\x5b\x83\x93";   // ターン
constexpr char kUnset[] = "\x8f\x89\x8a\xfa\x89\xbb";  // 初期化
constexpr char kNormal[] = "\x92\xca\x8f\xed";         // 通常

// Serves counters as well as timers, so it relies on both tables having the same number of
// entries.
bool ValidNumber(int n) { return n >= 0 && n < kTimerCount; }

std::int32_t TimerValue(int set, int n) { return LiveTimerTable.sets[set][n].value; }
const AnimValue& Counter(int set, int n) { return LiveCounterTable.sets[set][n]; }

void NoteTimer(int set, int n) {
  CountInfoTracker& t = CountInfoTrackers[set];
  if (ValidNumber(n)) {
    // The count rises just when the flag was clear, so it stays equal to the number of set flags;
    // a repeated command merely restarts the 20 seconds.
    if (t.inUse[n] == 0) ++t.inUseCount;
    t.inUse[n] = 1;
    t.lastUseTime[n] = WaitClock;
    t.lastValue[n] = TimerValue(set, n);
    // Raised even when the value is unchanged, because the last-command columns may still need
    // drawing.
    ++t.live[n];
    t.lastCommandValue[n] = TimerValue(set, n);
    return;
  }
  if (n != -1) return;
  // A command on the whole set marks no timer as in use: changed rows are drawn once and are not
  // followed afterwards.
  for (int i = 0; i < kTimerCount; ++i) {
    const std::int32_t value = TimerValue(set, i);
    if (value != t.lastValue[i]) {
      t.lastValue[i] = value;
      ++t.live[i];
    }
    t.lastCommandValue[i] = value;
  }
}

void NoteCounter(int set, int n) {
  FrameInfoTracker& t = FrameInfoTrackers[set];
  if (ValidNumber(n)) {
    t.lastValue[n] = Counter(set, n).current;
    ++t.live[n];
    return;
  }
  if (n != -1) return;
  for (int i = 0; i < kCounterCount; ++i) {
    const std::int32_t value = Counter(set, i).current;
    if (value == t.lastValue[i]) continue;
    t.lastValue[i] = value;
    ++t.live[i];
  }
}

void ResetCountTracker(CountInfoTracker& t) {
  std::memset(&t, kFillByte, sizeof t);
  t.full = 1;
  // The flags and their count are cleared together, since the fill would read as every timer being
  // in use. A timer that was being followed has to be named by a command again.
  std::memset(t.inUse, 0, sizeof t.inUse);
  std::memset(t.lastCommandValue, 0, sizeof t.lastCommandValue);
  t.inUseCount = 0;
}

// At rest no row is due: nothing to redraw, no live timer, no counter changed.
template <typename Tracker>
bool AtRest(const Tracker& t) {
  return t.full == 0 && std::memcmp(t.live, t.shown, sizeof t.live) == 0;
}

void ResetFrameTracker(FrameInfoTracker& t) {
  std::memset(&t, kFillByte, sizeof t);
  t.full = 1;
}

// Minutes, seconds and tenths of a millisecond count, taken unsigned.
void FormatTimerTime(char (&out)[32], std::int32_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  // For example 83456 gives "01:23 .4". Minutes wrap after an hour, so 3600000 gives "00:00 .0",
  // and -1 read as unsigned gives "02:47 .2".
  FormatString(out, "%02d:%02d .%d", (v / 60000) % 60, (v / 1000) % 60, (v / 100) % 10);
}

void RefreshCount(int set, int full) {
  const int slot = kCountSlots[set];
  if (DebugWindowTable[slot] == 0) return;
  CountInfoTracker& t = CountInfoTrackers[set];
  if (full == 1) ResetCountTracker(t);
  // A timer in use changes without any note, so equal live and shown numbers are not enough to
  // skip the pass.
  if (t.inUseCount == 0 && AtRest(t)) return;
  for (int i = 0; i < kTimerCount; ++i) {
    if (t.full == 0 && t.inUse[i] == 0 && t.live[i] == t.shown[i]) continue;
    t.shown[i] = t.live[i];
    const std::int32_t value = TimerValue(set, i);
    char text[32];
    FormatString(text, "%d", value);
    SetDebugListCell(slot, i, 1, text);
    FormatString(text, "%d", t.lastCommandValue[i]);
    SetDebugListCell(slot, i, 2, text);
    FormatTimerTime(text, value);
    SetDebugListCell(slot, i, 3, text);
    FormatTimerTime(text, t.lastCommandValue[i]);
    SetDebugListCell(slot, i, 4, text);
    // Tested after the row is drawn, so the row keeps the value of this last pass. A timer used at
    // 5000 is dropped by the first refresh at 25000 or later.
    if (t.inUse[i] != 0 && WaitClock - t.lastUseTime[i] >= kLiveTimerMs) {
      t.inUse[i] = 0;
      --t.inUseCount;
    }
  }
  // Cleared after the loop, because the skip test of each row reads it.
  t.full = 0;
}

const char* EasingName(std::int32_t type) {
  switch (type) {
    case kAnimLoop:
      return kLoop;
    case kAnimBackAndForth:
      return kTurn;
    case kAnimStopped:
      return kUnset;
    default:
      return kNormal;
  }
}

void RefreshFrame(int set, int full) {
  const int slot = kFrameSlots[set];
  if (DebugWindowTable[slot] == 0) return;
  FrameInfoTracker& t = FrameInfoTrackers[set];
  if (full == 1) ResetFrameTracker(t);
  if (AtRest(t)) return;
  for (int i = 0; i < kCounterCount; ++i) {
    if (t.full == 0 && t.live[i] == t.shown[i]) continue;
    t.shown[i] = t.live[i];
    const AnimValue& counter = Counter(set, i);
    const std::int32_t type = AnimTypeOf(counter);
    char text[3][16] = {};
    SetDebugListCell(slot, i, 1, EasingName(type));
    FormatString(text[0], "%$d", counter.current);
    SetDebugListCell(slot, i, 2, text[0]);
    if (type != kAnimStopped) {
      FormatString(text[0], "%$d", counter.endA);
      FormatString(text[1], "%$d", counter.endB);
      FormatString(text[2], "%$d", counter.duration);
    } else {
      // The buffer still holds the current value; the other two are empty from their
      // initialisation, so a stopped counter shows three blank cells.
      text[0][0] = '\0';
    }
    for (int c = 0; c < 3; ++c) SetDebugListCell(slot, i, 3 + c, text[c]);
  }
  t.full = 0;
}

int SetOfSlot(int slot, const int (&slots)[2]) { return slot == slots[1] ? 1 : 0; }

}  // namespace

void NoteCountInfoUse(int n) { NoteTimer(kWaitClockSet, n); }
void NoteExCountInfoUse(int n) { NoteTimer(kAnimClockSet, n); }
void NoteFrameInfoChange(int n) { NoteCounter(kWaitClockSet, n); }
void NoteExFrameInfoChange(int n) { NoteCounter(kAnimClockSet, n); }

void RefreshCountInfo(int full) { RefreshCount(kWaitClockSet, full); }
void RefreshExCountInfo(int full) { RefreshCount(kAnimClockSet, full); }
void RefreshFrameInfo(int full) { RefreshFrame(kWaitClockSet, full); }
void RefreshExFrameInfo(int full) { RefreshFrame(kAnimClockSet, full); }

void InitCountInfo(int slot) {
  OpenDebugListWindow(slot, 5, kCountTitles, kCountWidths, kTimerCount, "%03d");
  // The tracker outlives its window, so without this reset the new list would get just the rows
  // that changed since the old one closed.
  ResetCountTracker(CountInfoTrackers[SetOfSlot(slot, kCountSlots)]);
  RestoreDebugListPosition(slot);
}

void InitFrameInfo(int slot) {
  OpenDebugListWindow(slot, 6, kFrameTitles, kFrameWidths, kCounterCount, "%03d");
  ResetFrameTracker(FrameInfoTrackers[SetOfSlot(slot, kFrameSlots)]);
  RestoreDebugListPosition(slot);
}

}  // namespace sf
