#include "debugger/bank_viewer.h"

#include "base/debug_mode.h"
#include "debugger/debug_window.h"

namespace sf {

BankViewerStateRecord BankViewerState;

void NoteDebugBankChange(int bank) {
  if (DebugModeFlag == 0 || DebugWindowTable[kDebugWindowSlotBanks] == 0) return;
  if (bank >= 0 && bank < kBankViewerBanks) {
    BankViewerState.changed[bank] = 1;
    if (BankViewerState.updateMode == 2) RedrawDebugBankPreview(0);
  } else if (bank == -1 && BankViewerState.updateMode == 1) {
    RedrawDebugBankPreview(0);
  }
}

void RedrawDebugBankPreview(int) {}  // Stand-in: the bank window's preview drawing
void DragDebugBankPreview() {}       // Stand-in: the bank window's preview drawing

}  // namespace sf
