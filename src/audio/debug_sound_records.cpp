#include "audio/debug_sound_records.h"

#include <algorithm>
#include <iterator>

namespace sf {

namespace {

DebugSoundRecordsState EmptyRecords() {
  DebugSoundRecordsState records{};
  records.pendingKoe = records.lastKoe = -1;
  std::fill(std::begin(records.pendingSysSe), std::end(records.pendingSysSe), -1);
  std::fill(std::begin(records.lastSysSe), std::end(records.lastSysSe), -1);
  return records;
}

}  // namespace

DebugSoundRecordsState DebugSoundRecords = EmptyRecords();

void ResetDebugSoundRecords() { DebugSoundRecords = EmptyRecords(); }

}  // namespace sf
