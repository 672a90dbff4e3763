// The main window: creation, title, visibility, full screen, sizes, the cursor display count, the
// game's cursors and the pointer's confinement.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/input.h"
#include "platform/present.h"

namespace sf::platform {

// Creates the hidden main window with a client area of width x height and the title given in
// Shift-JIS. False when a window exists already or the back end cannot make one.
bool CreateMainWindow(int width, int height, std::string_view titleSjis);

// Destroys the main window (no effect without one).
void DestroyMainWindow();

bool MainWindowExists();

// Whether the main window has presented a frame (plainly or through the GPU presenter) since it
// was made.
bool MainWindowShowedFrame();

void ShowMainWindow(bool show);

// Sets the title from Shift-JIS text.
void SetMainWindowTitle(std::string_view titleSjis);

// Covers the whole display (true), at the mode RequestDisplayMode set or else at the display's
// own, or returns to the window (false).
void SetFullScreen(bool on);
bool IsFullScreen();

// Gives the client area width x height, centred on the display and not kept above other
// windows (leaves full screen and the minimised state first).
void SetClientSize(int width, int height);

// Minimises the main window; SetClientSize or SetFullScreen brings it back.
void MinimiseMainWindow();

// A mode of the display: its size and colour depth.
struct DisplayMode {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;

  friend bool operator==(const DisplayMode&, const DisplayMode&) = default;
};

// The modes the display of the main window (or the first display) offers, as the system lists
// them: unfiltered, possibly with duplicates.
std::vector<DisplayMode> GetDisplayModes();
// The mode the display has now.
DisplayMode GetCurrentDisplayMode();
// Asks for the display mode width x height, taken by the main window in full screen; 0 x 0
// gives the display its own mode back. False when the system refused at once; whether the mode
// took effect shows in GetCurrentDisplayMode. A change of the display's mode, by this or from
// outside, arrives as a kDisplayChange event.
bool RequestDisplayMode(int width, int height);

struct WindowSize {
  int width = 0;
  int height = 0;
};

// The client area as it is now (0 x 0 without a window).
WindowSize GetClientSize();
// The client area as the window system shows it. A full-screen request that no window manager
// answers (a bare X server has none) leaves the window at its size, while GetClientSize already
// gives the display's.
WindowSize GetShownClientSize();

// The size of the display that holds the window (or the first display).
WindowSize GetDesktopSize();

// A rectangle of the screen, right and bottom exclusive.
struct ScreenArea {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  friend bool operator==(const ScreenArea&, const ScreenArea&) = default;
};

// The part of the display holding the window (or the first display) that windows may cover: the
// display less its task bars and docks.
ScreenArea GetUsableDisplayArea();

bool IsMainWindowFocused();
// The keyboard focus back to the main window, as after a click in a debug window.
void FocusMainWindow();
bool IsMainWindowMinimised();
// The window's top-left corner on the screen (0, 0 without a window).
Point GetMainWindowPosition();
// Moves the window's top-left corner to x, y on the screen, keeping its size.
void MoveMainWindow(int x, int y);

// Places Shift-JIS text on the clipboard (as UTF-8); false when it could not be stored, and the
// clipboard then keeps what it held.
bool SetClipboardTextSjis(std::string_view textSjis);

// The cursor display count: showing adds 1, hiding takes 1, and the cursor is visible over the
// main window while the count is 0 or more. It starts at 0. Returns the new count.
int ShowCursor(bool show);
bool IsCursorVisible();

// Game cursors: 32 x 32 pictures with a hot spot that the game shows over the main window in
// place of the system arrow. Ids are the platform's own, above 0; 0 is the system arrow.
constexpr int kGameCursorSize = 32;
// From 32 x 32 pixels, rows top-down, 0xAARRGGBB (alpha 0 transparent); 0 when refused.
int CreateGameCursor(std::span<const std::uint32_t> pixels, int hotX, int hotY);
// From the two 1-bit masks of 32 rows of 4 bytes, most significant bit leftmost: a pixel whose
// AND bit is set is transparent, else white where its monochrome bit is set and black elsewhere.
int CreateGameCursorFromMasks(std::span<const std::uint8_t> andMask,
                              std::span<const std::uint8_t> monoMask, int hotX, int hotY);
void DestroyGameCursor(int id);
// Shows the cursor over the main window (0 or an unknown id: the system arrow).
void SetGameCursor(int id);
int CurrentGameCursor();
// A made cursor's pixels and hot spot; false for an unknown id.
bool GetGameCursorImage(int id, std::vector<std::uint32_t>* pixels, int* hotX, int* hotY);
// Keeps the pointer inside a rectangle of the client area; false when the window system refuses.
bool ConfineCursor(const Rect& client);
void ReleaseCursorConfinement();
// The rectangle in force; false when the pointer is free.
bool GetCursorConfinement(Rect* client);

}  // namespace sf::platform
