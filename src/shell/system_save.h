// The system save: the player's settings kept across runs.
#pragma once

namespace sf {

// The settings that a game's support files, its set-up information, the player and its
// configuration may each choose; tables of them keep this order.
enum SupportSetting : int {
  kSupportCdAudioVolumeFade,
  kSupportCdAudioDeviceType,
  kSupportMoviePlayType,
  kSupportMmxUse,
  kSupportD3dUse,
  kSupportSettingCount,
};

// The player's values of the supported settings, -1 where the player chose none.
extern int PlayerSupportSettings[kSupportSettingCount];

// Not built yet: these keep their callers correct until the system save lands.
// Restores the player's settings at creation; writes them at shutdown.
void ReadSystemSave();
void WriteSystemSave();

}  // namespace sf
