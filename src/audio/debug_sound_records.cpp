/*
 * Keeps one global record of the sounds asked for, for the debugger's sound window. The note
 * functions write just the pending entries, so a second note for the same source replaces the
 * first, and channel and slot numbers are checked before they index an array.
 */
#include "audio/debug_sound_records.h"

#include <algorithm>
#include <iterator>

#include "base/sjis_string.h"
#include "platform/clock.h"

namespace sf {

namespace {

// The braces zero the whole record, so names start as empty strings and stamps, layouts and play
// counts as 0; the numbers that use -1 for none are set afterwards.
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

void NoteDebugBgm(const char* name) {
  StrCopy(DebugSoundRecords.pendingBgm, name, kDebugSoundNameSize);
  DebugSoundRecords.pendingBgmStamp = platform::TimeGetTime();
}

void NoteDebugKoe(int voice, int layout) {
  DebugSoundRecords.pendingKoe = voice;
  DebugSoundRecords.pendingKoeLayout = layout;
}

void NoteDebugPcm(int channel, const char* name, int playCount) {
  if (channel < 0 || channel >= kDebugPcmChannels) return;
  StrCopy(DebugSoundRecords.pendingPcm[channel], name, kDebugSoundNameSize);
  DebugSoundRecords.pendingPcmValue[channel] = playCount;
}

void NoteDebugSe(int channel, const char* name) {
  if (channel < 0 || channel >= kDebugSeChannels) return;
  StrCopy(DebugSoundRecords.pendingSe[channel], name, kDebugSoundNameSize);
}

void NoteDebugSysSe(int slot, int number) {
  if (slot >= 0 && slot < kDebugSysSeChannels) DebugSoundRecords.pendingSysSe[slot] = number;
}

}  // namespace sf
