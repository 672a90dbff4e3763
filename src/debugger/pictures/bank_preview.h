// The graphics bank window (slot 26): image banks 0 to 15 previewed four at a time in a 2 x 2
// grid or one alone, fitted, stretched or at actual size with scroll bars and drag scrolling.
// The bank operations report each change; the window redraws the changed banks at once, once per
// frame or on request. The preview is a picture of the preview control's size that the window
// composes itself and the host shows.
#pragma once

#include <cstdint>

#include "base/memory.h"

namespace sf {

constexpr int kDebugWindowSlotBanks = 26;  // "グラフィックバンク"
constexpr int kBankPreviewBanks = 16;      // banks 0 to 15 have a preview
constexpr int kBankPreviewId = 20206;      // the preview control

// The view, size mode and update mode are the system save's (GrpBankViewSettings): view 0-3 a
// group of four banks, 4-19 one bank; size mode 0 ratio kept, 1 stretched, 2 actual size; update
// mode 0 by hand, 1 once per frame, 2 after every change.

// The window's working state while it is open.
struct BankPreviewStateRecord {
  int selector = 0;  // a group's first bank (0, 4, 8, 12), or 1000 + the bank shown alone
  int changed[kBankPreviewBanks] = {};  // 1: changed since the preview last drew it
  int hBarShown = 0;
  int vBarShown = 0;
  int fullClear = 0;  // a resize: the next redraw clears the preview first
  int scrollX = 0;
  int scrollY = 0;
  // The last scroll-range set-up.
  int viewWidth = 0;
  int contentWidth = 0;
  int contentHeight = 0;
  int viewHeight = 0;
  int hPage = 0;
  int vPage = 0;
  // A drag of the single-bank preview: where the click was, where the mouse is now, whether
  // the button is still down, and the scroll position at the click.
  int dragActive = 0;
  int dragStartX = 0;
  int dragStartY = 0;
  int dragCursorX = 0;
  int dragCursorY = 0;
  int dragButtonDown = 0;
  int dragScrollX = 0;
  int dragScrollY = 0;
  int alphaClass[kBankPreviewBanks] = {};  // 0 unknown, 1 all opaque, 2 some pixel not opaque
  MemBlock placeholder;  // screen-sized, black with a red cross: an unallocated bank
};
extern BankPreviewStateRecord BankPreviewState;

// In debug mode with the bank window open: marks bank 0 to 15 changed and, in update mode 2,
// redraws the preview at once; -1 redraws in update mode 1. Other numbers are ignored.
void NoteDebugBankChange(int bank);

// Draws the changed banks of the view; full (or a pending resize) clears the preview first and
// draws every bank. Nothing while the window is closed.
void RedrawDebugBankPreview(int full);
// Once per frame: follows a drag in the single-bank preview at twice the mouse's movement.
void DragDebugBankPreview();

// The window's parts, as its procedure uses them.
void SelectBankView(int view, int apply);
void ResetBankPreviewScroll();
void EnableBankSizeButtons(int enable);
void SetBankPreviewScrollRanges(int viewWidth, int contentWidth, int contentHeight, int viewHeight);
// Draws bank 0-15 into (x, y, width, height) of the preview: stretched, or 1:1 from the scroll
// position with actual set.
void DrawBankPreviewImage(int bank, int x, int y, int width, int height, int actual);

struct DebugWindowEvent;
int GrpBankWindowProc(int slot, const DebugWindowEvent& event);
// The slot's clean-up when the window closes: the preview's pictures released.
void CloseGrpBankWindow(int slot);

}  // namespace sf
