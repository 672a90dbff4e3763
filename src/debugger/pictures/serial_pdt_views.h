// The two debugger views of the serial PDT frame animations: the information window (slot 17),
// one row per channel side followed every frame through the sides' change counters, and the
// status dialog (315), a snapshot of the sides, the frame files in use and the frames of the
// selected side.
#pragma once

namespace sf {

constexpr int kDebugWindowSlotSerialPdt = 17;

// The information window's opening and its refresh (full rewrites every row).
void InitSerialPdtInfo(int slot);
void RefreshSerialPdtInfo(int full);

// Runs the status dialog (declared with the other modal debug dialogs in debug_dialogs.h).
void OpenSerialPdtStatus();

}  // namespace sf
