// The system-settings area of the save state block: the fields that a special call and the
// game-state reset give their start-of-game values, from one table for both.
#pragma once

#include "interpreter/save_state_block.h"

namespace sf {

// First byte of the system-settings area and its size (up to the local integer banks).
constexpr int kSystemSettingsOffset = 864;
constexpr int kSystemSettingsSize = 4984;

// An int of the block at a byte offset that has no named field of its own.
int32_t ReadBlockInt(const SaveStateBlock& block, int offset);
void WriteBlockInt(SaveStateBlock& block, int offset, int32_t value);

// Writes the start-of-game values of the reset fields (constants and configuration values) into
// the block's system-settings area; the other fields keep theirs.
void ResetSystemSettings(SaveStateBlock& block);

}  // namespace sf
