// Keyboard and mouse state: virtual-key codes, held keys, the cursor position.
#pragma once

namespace sf::platform {

// Virtual-key codes; they are the engine's key numbers. Letters and digits are their upper-case
// ASCII codes ('A' to 'Z', '0' to '9').
inline constexpr int kVkLButton = 0x01;
inline constexpr int kVkRButton = 0x02;
inline constexpr int kVkMButton = 0x04;
inline constexpr int kVkBack = 0x08;
inline constexpr int kVkTab = 0x09;
inline constexpr int kVkClear = 0x0C;
inline constexpr int kVkReturn = 0x0D;
inline constexpr int kVkShift = 0x10;
inline constexpr int kVkControl = 0x11;
inline constexpr int kVkMenu = 0x12;  // Alt
inline constexpr int kVkPause = 0x13;
inline constexpr int kVkCapital = 0x14;
inline constexpr int kVkKana = 0x15;
inline constexpr int kVkEscape = 0x1B;
inline constexpr int kVkConvert = 0x1C;
inline constexpr int kVkNonConvert = 0x1D;
inline constexpr int kVkSpace = 0x20;
inline constexpr int kVkPrior = 0x21;  // Page Up
inline constexpr int kVkNext = 0x22;   // Page Down
inline constexpr int kVkEnd = 0x23;
inline constexpr int kVkHome = 0x24;
inline constexpr int kVkLeft = 0x25;
inline constexpr int kVkUp = 0x26;
inline constexpr int kVkRight = 0x27;
inline constexpr int kVkDown = 0x28;
inline constexpr int kVkSnapshot = 0x2C;
inline constexpr int kVkInsert = 0x2D;
inline constexpr int kVkDelete = 0x2E;
inline constexpr int kVkLWin = 0x5B;
inline constexpr int kVkRWin = 0x5C;
inline constexpr int kVkApps = 0x5D;
inline constexpr int kVkNumpad0 = 0x60;  // to kVkNumpad0 + 9
inline constexpr int kVkMultiply = 0x6A;
inline constexpr int kVkAdd = 0x6B;
inline constexpr int kVkSubtract = 0x6D;
inline constexpr int kVkDecimal = 0x6E;
inline constexpr int kVkDivide = 0x6F;
inline constexpr int kVkF1 = 0x70;  // to kVkF1 + 23 (F24)
inline constexpr int kVkNumLock = 0x90;
inline constexpr int kVkScroll = 0x91;
inline constexpr int kVkLShift = 0xA0;
inline constexpr int kVkRShift = 0xA1;
inline constexpr int kVkLControl = 0xA2;
inline constexpr int kVkRControl = 0xA3;
inline constexpr int kVkLMenu = 0xA4;
inline constexpr int kVkRMenu = 0xA5;
inline constexpr int kVkOem1 = 0xBA;  // ; on US layouts, : on Japanese ones
inline constexpr int kVkOemPlus = 0xBB;
inline constexpr int kVkOemComma = 0xBC;
inline constexpr int kVkOemMinus = 0xBD;
inline constexpr int kVkOemPeriod = 0xBE;
inline constexpr int kVkOem2 = 0xBF;    // /
inline constexpr int kVkOem3 = 0xC0;    // ` on US layouts, @ on Japanese ones
inline constexpr int kVkOem4 = 0xDB;    // [
inline constexpr int kVkOem5 = 0xDC;    // \ and the yen key
inline constexpr int kVkOem6 = 0xDD;    // ]
inline constexpr int kVkOem7 = 0xDE;    // '
inline constexpr int kVkOem102 = 0xE2;  // the key left of Z, or the Japanese ro key
inline constexpr int kKeyCount = 256;

// True while the key (0 to 255) is held, as of the events taken so far. Shift, Control and Alt
// are held with either of their sided keys; the mouse buttons are kVkLButton, kVkRButton and
// kVkMButton. No key is held while the window lacks the focus.
bool IsKeyDown(int vk);

// The toggle of a lock key (kVkNumLock, kVkCapital, kVkScroll): true while it is on.
bool IsKeyToggled(int vk);

struct Point {
  int x = 0;
  int y = 0;
};

// The mouse cursor in client coordinates of the main window (may lie outside the client area).
Point GetCursorPosition();

// Moves the cursor to a client position of the main window; false when it cannot.
bool SetCursorPosition(int x, int y);

}  // namespace sf::platform
