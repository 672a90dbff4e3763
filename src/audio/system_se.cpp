/*
 * Plays the engine's numbered sounds on a bank of 16 buffers, split into four groups by number mod
 * 4, each group cycling through its own four. A sound comes from memory if PreloadSystemSe loaded
 * it, otherwise from its configured file. The buffers share one request record, so stopping and
 * volume changes walk the whole bank but update that record once.
 */
#include "audio/system_se.h"

#include "audio/debug_sound_records.h"
#include "audio/ds_channels.h"
#include "audio/dshow_channels.h"
#include "audio/sound_files.h"
#include "audio/sound_hooks.h"
#include "audio/sound_requests.h"
#include "base/debug_mode.h"
#include "base/folders.h"
#include "base/pack_archive.h"
#include "base/sjis_string.h"
#include "base/system_save_record.h"
#include "config/gameexe_config.h"

namespace sf {

namespace {

constexpr int kSlotCount = 16;
constexpr int kGroupCount = 4;
constexpr int kKindTagSystemSe = 1;

// The next slot of group g: counter 0 gives slot g, 1 slot g + 4, 2 slot g + 8, 3 slot g + 12.
int TakeSlot(int group) {
  int32_t& counter = SystemSeRotation[group];
  const int slot = group + kGroupCount * counter;
  // kGroupCount doubles as the number of slots in a group, 16 / 4 = 4. Group 1 takes slots 1, 5,
  // 9, 13 and then 1 again.
  counter = (counter + 1) % kGroupCount;
  return slot;
}

bool SeOn() { return SystemSave.soundOn[2] != 0; }

}  // namespace

PcmStream SystemSeBuffers[kSystemSeCount];
int32_t SystemSeRotation[4] = {};
SystemSeSlotHistory SystemSeSlots[16];

int PlaySystemSe(int n) {
  if (!SeOn() || n < 0 || n >= kSystemSeCount) return 0;
  const int group = n % kGroupCount;
  int slot = TakeSlot(group);
  if (n == 0 && DsDeviceExists()) {
    // The sound that marks a choice never cuts itself short: a busy buffer passes to the next.
    int tried = 1;
    while (IsDsChannelActive(kDsSystemSeChannel + slot) != 0) {
      // After four busy slots the counter is back where it began, and the sound is dropped with
      // the slot history untouched.
      if (tried == kGroupCount) return 0;
      slot = TakeSlot(group);
      ++tried;
    }
  }
  SystemSeSlots[slot].previous = SystemSeSlots[slot].number;
  SystemSeSlots[slot].number = n;
  NoteDebugSysSe(slot, n);
  const int buffer = kDsSystemSeChannel + slot;
  const int packSlot = KindPackSlot[kFoldNameWav];
  const PcmStream& preloaded = SystemSeBuffers[n];
  // While a debug capture runs, even a preloaded sound is played from its file.
  if (preloaded.dataBlock.data != nullptr && SoundEngine.debugCaptureRunning() == 0) {
    return PlaySoundFile(kBaseSlotData, &preloaded, &SeSoundRequest, buffer, nullptr, packSlot,
                         nullptr, kKindSlotWav, 1, 0, -1, -1, -1, kKindTagSystemSe, 0, 255);
  }
  const char* name = Gameexe.tables.systemSe[n].name;
  if (name[0] == '\0') return 0;
  char file[kPathSize];
  StrCopy(file, name, kPathSize);
  if (FindSoundFile(file) < 0) return 0;
  return PlaySoundFile(kBaseSlotData, nullptr, &SeSoundRequest, buffer, nullptr, packSlot, name,
                       kKindSlotWav, 1, 0, -1, -1, -1, kKindTagSystemSe, 0, 255);
}

void StopSystemSe() {
  for (int b = kDsSystemSeChannel; b < kDsSystemSeChannel + kSlotCount; ++b) {
    FreeDsChannelLocked(b);
    StopDshowChannelNow(b);
    if (b == kDsSystemSeChannel) ClearSoundRequest(SeSoundRequest);
  }
}

void SetSystemSeVolume(int volume, int ms) {
  for (int b = kDsSystemSeChannel; b < kDsSystemSeChannel + kSlotCount; ++b) {
    SetSoundVolume(ms, b, volume, nullptr);
  }
  // Buffer -1 only stores the volume in the shared request, which the loop leaves out by passing
  // null.
  SetSoundVolume(0, -1, volume, &SeSoundRequest);
}

void InitSystemSeBuffers() {
  for (PcmStream& stream : SystemSeBuffers) PcmStreamFree(stream);
}

void PreloadSystemSe() {
  for (int n = 0; n < kSystemSeCount; ++n) {
    const SystemSeEntry& entry = Gameexe.tables.systemSe[n];
    if (entry.name[0] == '\0' || entry.onMemory == 0) continue;
    char file[kPathSize];
    StrCopy(file, entry.name, kPathSize);
    const int where = FindSoundFile(file);
    // A file at or over the limit is not loaded, so PlaySystemSe falls back to playing it from
    // disk or pack.
    if (where >= 0) LoadSoundToMemory(kSystemSePreloadLimit, SystemSeBuffers[n], file, where);
  }
}

void FreeSystemSeBuffers() {
  for (PcmStream& stream : SystemSeBuffers) {
    // Channels still reading this stream must let go before its data is freed, or they would read
    // released memory.
    DetachDsChannelsReading(stream);
    PcmStreamFree(stream);
  }
}

int CheckSystemSeFile(char* nameOut, int n) {
  if (n < 0 || n >= kSystemSeCount) return 2;
  const char* registered = Gameexe.tables.systemSe[n].name;
  char name[kPathSize];
  StrCopy(name, registered, kPathSize);
  const int found = FindSoundFile(name);
  if (found >= 0) return 1;
  // Only -1 counts as a missing file; other negative results give 2.
  if (found != -1) return 2;
  if (nameOut != nullptr) StrCopy(nameOut, registered, kPathSize);
  return 0;
}

}  // namespace sf
