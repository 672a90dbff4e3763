#include "audio/sound_settings.h"

#include <algorithm>

#include "base/system_save_record.h"

namespace sf {

void SoundSetGroupVolume(int, int) {}  // Stand-in: the player's sound settings

void BgmApplySwitch() {}  // Stand-in: the player's sound settings

void PcmApplySwitches() {}  // Stand-in: the player's sound settings

void SetBgmKoeFadeLevel(int level) { SystemSave.bgmKoeFadeVolume = std::clamp(level, 0, 255); }

}  // namespace sf
