// The 33 image banks: off-screen 32-bit images that the graphics commands draw into and between,
// that image files are decoded into, and that transitions and the compositor use as work images.
// Bank 0 is the screen bank (always the screen's size), bank 1 is never smaller than the screen,
// banks 2 to 32 take exactly the size they are asked for.
#pragma once

#include <cstdint>

#include "base/memory.h"

namespace sf {

constexpr int kImageBankCount = 33;
// The largest side a bank may have: larger requests give no block (the size would not fit the
// memory manager's sizes and no game screen comes near it).
constexpr int kImageBankMaxSide = 16384;

// Banks with a role of their own.
constexpr int kBankScreen = 0;
constexpr int kBankScreenCopy = 1;
constexpr int kBankCutScratch = 28;   // the rectangle loads of image files
constexpr int kBankCopyScratch = 29;  // copies whose source and destination overlap
constexpr int kBankFadeIn = 30;       // the darkened frame of the fade-in
constexpr int kBankGrpKeep = 32;      // the kept copy of bank 0 for the graphics stack
constexpr int kBankExCallLast = 15;   // banks 0 to 15 (and 32) are saved around an EX call

// One bank: the live image and the caller's image kept over an EX call. A bank holds pixels when
// its block's handle is not 0; width and height are stored as asked even without a block.
struct ImageBankRecord {
  MemBlock block;  // width x height pixels B, G, R, A, rows top-down; tag "VYK_BANK"
  std::int32_t width;
  std::int32_t height;
  MemBlock saved;  // the caller's image during an EX call
  std::int32_t savedWidth;
  std::int32_t savedHeight;

  std::uint32_t* Pixels() const { return block.As<std::uint32_t>(); }
};

// The banks never move: scenario plug-ins keep the addresses of the fields of banks 0 to 15.
extern ImageBankRecord ImageBank[kImageBankCount];

// What the banks ask of the layers above them. Each member does nothing until start-up installs
// the engine's own (InstallEngineHooks of the shell); a test may replace one.
struct ImageBankHooks {
  // Tells the debugger's bank viewer that a bank changed.
  void (*noteDebugBankChange)(int bank);
};
extern ImageBankHooks ImageBankEngine;
void ResetImageBankHooks();

// Keeps the pixels when the bank already has exactly this size; otherwise frees the block and
// allocates a zero-filled one when both sides are above 0. Callers pass banks 0 to 32.
void BankEnsureSize(int bank, int width, int height);
// Frees the block and sets the size to 0. Callers pass banks 0 to 32.
void BankFree(int bank);
// Re-creates the destination as a zero-filled width x height image holding the source's pixels
// from (x, y) on (an opaque copy; what lies beyond the source stays 0). The new image is made
// before the old one is freed, so a bank may be re-created from itself.
void BankRecreateFrom(int source, int x, int y, int destination, int width, int height);
// Frees the bank and gives it a fresh block by the bank size rule; banks above 32 are ignored.
void BankResizeByRule(int bank, int width, int height);
// System initialisation: forgets the live halves without freeing them (bank 0 only when
// resetScreenBank is non-zero, which also gives it a new screen-size block), then sizes bank 1.
void BankInit(int resetScreenBank);
// System release: frees banks 0 to 32 (1 to 32 when includeScreenBank is 0).
void BankFreeAll(int includeScreenBank);
// Frees banks 2 to 15 and 32 when the graphics stack is cleared; no screen is kept any more.
void BankFreeWork();
// The number of banks among 0 to 15 that hold pixels.
int BankCountUsed();

// Copies a whole bank; the destination takes the source's size. An empty source first gets a
// zero-filled screen-size block. A bank copied onto itself stays as it is.
void BankCopy(int source, int destination);
// Copies a rectangle (inclusive corners in either order, cut to the source) into the
// destination, which is re-created at the rectangle's size. A rectangle wholly outside the
// source changes nothing.
void BankCutRect(int source, int x1, int y1, int x2, int y2, int destination);
// Exchanges the images of two banks that both hold pixels. Images kept over an EX call stay
// with their bank.
void BankSwap(int a, int b);

// EX call: keeps the caller's banks 0 to 15 and 32 and gives the called scenario bank 0's
// picture, a fresh screen-size bank 1 and empty banks 2 to 15 and 32.
void BankSaveAllForExCall();
void BankSaveForExCall(int bank);
// EX-call return: the caller's banks 0 to 15 and 32 come back; banks 16 to 31 stay as the called
// scenario left them.
void BankRestoreAllAfterExCall();
void BankRestoreAfterExCall(int bank);
// Frees every kept image (only one level of EX call is kept).
void BankFreeSavedCopies();

}  // namespace sf
