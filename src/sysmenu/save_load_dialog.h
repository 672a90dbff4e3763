// The save/load list dialog: every slot in one resizable list, with the quick slot on a button of
// its own, that comes back where the player left it (SystemSave.saveLoadDlg).
#pragma once

namespace sf {

// Control ids of the dialog.
constexpr int kSaveLoadListId = 20251;
constexpr int kSaveLoadOkId = 20303;
constexpr int kSaveLoadCancelId = 20052;
constexpr int kSaveLoadDoubleClickId = 20213;
constexpr int kSaveLoadConfirmId = 20530;
constexpr int kSaveLoadQuickId = 20328;

// The dialog's own size, below which the configured size is raised.
constexpr int kSaveLoadDlgWidth = 320;
constexpr int kSaveLoadDlgHeight = 260;

// Shows every slot in a list for saving (load 0) or loading; the chosen slot, -1 when cancelled.
// It runs as a modal dialog: the game's frames wait until it closes.
int SaveLoadDlgRun(int load);

}  // namespace sf
