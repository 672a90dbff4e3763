// The system-settings area of the save state block: the fields that a game start, a load and a
// special call give their start values, from one table for all three.
#pragma once

#include "interpreter/saves/save_state_block.h"

namespace sf {

// First byte of the system-settings area and its size (up to the local integer banks).
constexpr int kSystemSettingsOffset = 864;
constexpr int kSystemSettingsSize = 4984;

// An int of the block at a byte offset that has no named field of its own.
int32_t ReadBlockInt(const SaveStateBlock& block, int offset);
void WriteBlockInt(SaveStateBlock& block, int offset, int32_t value);

// Which reset runs: a game start (and a restart), a load (a game start that keeps the mouse
// cursor number) or the start of a special call, which resets fewer fields and gives some of
// them other values (no automatic save points during the call, for one).
enum class SettingsReset { kGameStart, kGameLoad, kSpecialCall };

// Writes the start values of the reset's fields (constants and configuration values) into the
// block; the other fields keep theirs.
void ResetSystemSettings(SaveStateBlock& block, SettingsReset reset);

}  // namespace sf
