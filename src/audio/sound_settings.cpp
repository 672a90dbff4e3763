/*
 * Carries a changed volume or switch into sounds that are already running. A volume goes out as
 * one layer value per channel: the group picks a fixed buffer range, then the numbered PCM
 * channels that the configuration ties to the same group. The switch functions read the system
 * save, so it must hold the new setting before they are called. Switching off stops the sound;
 * switching on restarts endless sounds from their request records.
 */
#include "audio/sound_settings.h"

#include <algorithm>
#include <mutex>

#include "audio/bgm.h"
#include "audio/cd_audio.h"
#include "audio/ds_channels.h"
#include "audio/dshow_channels.h"
#include "audio/pcm_channels.h"
#include "audio/sound_locks.h"
#include "audio/sound_requests.h"
#include "base/sjis_string.h"
#include "base/system_save_record.h"
#include "config/gameexe_config.h"

namespace sf {
namespace {

constexpr int kPcmBufferBase = 32;
constexpr int kPcmNumberedChannels = 16;
constexpr int kAutoPcmFirst = 48;
constexpr int kAutoPcmLast = 55;
constexpr int kSystemSeFirst = 4;
constexpr int kSystemSeLast = 19;

// One channel's layer under DsLock, applied when it has a buffer and a source.
void SetChannelLayer(int channel, int layer, int value) {
  std::lock_guard lock(DsLock);
  DsChannel& c = DsChannels[channel];
  // The value is stored even when the channel is idle; only the volume update needs both a buffer
  // and a source.
  c.layer[layer] = value;
  if (c.buffer != 0 && c.source != nullptr) ApplyDsChannelVolume(channel);
}

void SetChannelRange(int first, int last, int layer, int value) {
  if (!DsDeviceExists()) return;
  for (int channel = first; channel <= last; ++channel) SetChannelLayer(channel, layer, value);
}

// The switch of a PCM channel by the kind its volume follows.
bool PcmSwitchOn(int group) {
  switch (group) {
    case 0:
      return SystemSave.soundOn[0] != 0;
    case 1:
      return SystemSave.koeMode != kKoeModeTextOnly;
    case 2:
      return SystemSave.soundOn[1] != 0;
    case 3:
      return SystemSave.soundOn[2] != 0;
    default:
      // A channel tied to no group from 0 to 3 has no switch and counts as on, so PcmApplySwitches
      // never stops it.
      return true;
  }
}

}  // namespace

void SoundSetGroupVolume(int group, int volume) {
  volume = std::clamp(volume, 0, 255);
  switch (group) {
    case 0:
      SetCdLayer(kLayerKind, volume);
      if (CdAudioIsOpen()) ApplyCdVolume(1);
      SetChannelRange(0, 1, kLayerKind, volume);
      break;
    case 1:
      SetChannelRange(2, 3, kLayerKind, volume);
      break;
    case 2:
      SetChannelRange(kAutoPcmFirst, kAutoPcmLast, kLayerKind, volume);
      break;
    case 3:
      SetChannelRange(kSystemSeFirst, kSystemSeLast, kLayerKind, volume);
      break;
    default:
      return;
  }
  PcmSetGroupVolume(group, volume);
}

void PcmSetGroupVolume(int group, int volume) {
  if (group < 0 || group > 3 || !DsDeviceExists()) return;
  volume = std::clamp(volume, 0, 255);
  for (int i = 0; i < kPcmNumberedChannels; ++i) {
    if (Gameexe.tables.pcmVolumeGroup[i] == group) {
      SetChannelLayer(kPcmBufferBase + i, kLayerKind, volume);
    }
  }
}

void BgmApplySwitch() {
  if (SystemSave.soundOn[0] == 0) {
    StopBgm();
    return;
  }
  const SoundRequestEntry& entry = BgmSoundRequest.current;
  // A play count of 0 means endless, so music asked for a fixed number of passes is not started
  // again.
  if (entry.name[0] == '\0' || entry.playCount != 0) return;
  char name[sizeof entry.name];
  // Copied out first because registering a request rewrites the current entry, which the name
  // would otherwise point into.
  StrCopy(name, entry.name, sizeof name);
  PlayBgm(name, 0, 0, 0, -1, -1);
}

void PcmApplySwitches() {
  for (int i = 0; i < kPcmNumberedChannels; ++i) {
    const int buffer = kPcmBufferBase + i;
    if (!PcmSwitchOn(Gameexe.tables.pcmVolumeGroup[i])) {
      if (DsDeviceExists()) {
        std::lock_guard lock(DsLock);
        // Freed directly rather than through StopSoundBuffer, which would clear the current entry:
        // the file and play count must survive for the restart below once the switch is on again.
        FreeDsChannel(buffer);
      }
      StopDshowChannelNow(buffer);
      continue;
    }
    const SoundRequestEntry& entry = PcmSoundRequests[i].current;
    if (entry.file[0] == '\0' || entry.playCount != 0 ||
        IsSoundBufferPlaying(buffer, PcmSoundRequests[i]) != 0) {
      continue;
    }
    char file[sizeof entry.file];
    StrCopy(file, entry.file, sizeof file);
    PlayPcm(file, i, 0, 0, entry.callerTag);
  }
}

void SetBgmKoeFadeLevel(int level) { SystemSave.bgmKoeFadeVolume = std::clamp(level, 0, 255); }

void SetBgmLoweringLevel(int level) {
  level = std::clamp(level, 0, 255);
  SetCdLayer(kLayerBgmKoeFade, level);
  if (CdAudioIsOpen()) ApplyCdVolume(1);
  // This layer is separate from the player's volume in kLayerKind, so the preview leaves that
  // value alone.
  SetChannelRange(0, 1, kLayerBgmKoeFade, level);
}

}  // namespace sf
