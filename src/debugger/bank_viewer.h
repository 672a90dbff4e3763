// The graphics-bank debug window's bookkeeping: which banks changed since its preview was last
// drawn, and when the preview follows the changes. The window itself is not built yet.
#pragma once

namespace sf {

constexpr int kDebugWindowSlotBanks = 26;  // "グラフィックバンク"
constexpr int kBankViewerBanks = 17;       // banks 0 to 16 have a preview

struct BankViewerStateRecord {
  int updateMode;                 // 0 by hand, 1 once per frame, 2 after every change
  int changed[kBankViewerBanks];  // 1 for a bank changed since the preview was drawn
};
extern BankViewerStateRecord BankViewerState;

// In debug mode with the bank window open: marks bank 0 to 16 changed and, in update mode 2,
// redraws the preview at once; -1 redraws in update mode 1. Other numbers are ignored.
void NoteDebugBankChange(int bank);

// Redraws the preview from the banks marked changed (all of them with full non-zero). Not built
// yet.
void RedrawDebugBankPreview(int full);
// Follows a drag in the preview. Not built yet.
void DragDebugBankPreview();

}  // namespace sf
