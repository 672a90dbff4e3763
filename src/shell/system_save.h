// The system save file "<program name>.sav" in the save folder: the SystemSaveRecord with its
// start values, read once when the main window is created and written at the end of the run,
// always whole and through the safety write.
#pragma once

#include <cstdint>

#include "base/system_save_record.h"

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

// The player's values of the supported settings, -1 where the player chose none; the system
// save's own ints.
extern int32_t (&PlayerSupportSettings)[kSupportSettingCount];

// Start-up: the start value of every field the record keeps itself, from the configuration
// where a key gives it. The packed screen settings start with their owners' values.
void InitSystemSaveDefaults();
// Takes the file over the record when it passes every check; a file that is there but refused
// leaves the start values and is reported in the debug log. Then the supported settings are
// resolved, with or without a file. Nothing is read while saving is off.
void ReadSystemSave();
// Writes the record with this run's screen settings and window place; a failed write is reported
// in the debug log only. Nothing is written while saving is off.
void WriteSystemSave();
// Whether size bytes of a file are a system save to take: the whole record and no more, its tag,
// size field and version, the ranges of the window mode, fit mode and CPU-load level, and texts
// that end inside their fields.
bool SystemSaveAcceptable(const uint8_t* data, int size);
// The screen settings from their owners' globals, and back; the full-screen size comes back only
// on the computer that stored it.
void PackScreenSettings(ScreenSettings* dst);
void UnpackScreenSettings(const ScreenSettings* src);

}  // namespace sf
