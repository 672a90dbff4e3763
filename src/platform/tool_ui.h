// The debug window host: a second top-level window that holds the debug windows, each a dialog
// of ui.h opened with tool.inHost. Opened on demand, closed with its last window; its place is
// not remembered between runs. A close request of the host is heard as kToolHostClose.
#pragma once

#include "platform/input.h"
#include "platform/present.h"
#include "platform/ui.h"
#include "platform/window.h"

namespace sf::platform {

// Opens the host beside the main window (false when it cannot be made), closes it with the
// windows in it.
bool OpenToolHost();
void CloseToolHost();
bool IsToolHostOpen();
// Its client size and its rectangle on the screen.
WindowSize ToolHostClientSize();
Rect ToolHostScreenRect();
bool ToolHostHasFocus();
// The cursor in host client coordinates, and whether it lies over the host's client area.
Point ToolHostCursor();
bool IsCursorOverToolHost();
// The height of a host window's own menu bar, which the window grows by.
int ToolWindowMenuBarPixels();

// The host is drawn and presented only when it has something new: what a shown window of it
// shows changed (its texts, values, rows in view, picture, place), a window came or went, or the
// player acted on it. A back end asks before it draws the host and notes each present after.
bool ToolHostHasNews();
void NoteToolHostPresented();
// An event of the player landed on the host: the next frames draw it, whatever they show.
void NoteToolHostInput();
// The host's title: the main window's title and this mark.
inline constexpr char kToolHostTitleMark[] = " - debug";
// The size the host opens at where the screen leaves it room (its height always).
inline constexpr int kToolHostMinWidth = 1024;
inline constexpr int kToolHostMinHeight = 768;
// A side of the screen this wide beside the game holds the host's windows: the game stays there.
inline constexpr int kToolHostBesideWidth = 640;
// Narrower than this beside the game, the host is not worth the room: it opens over the screen.
inline constexpr int kToolHostNarrowestWidth = 320;

// Keeps a window's rectangle so that its caption (captionHeight high, at least minVisible wide)
// stays inside the host's client area.
Rect KeepCaptionInside(Rect rect, WindowSize host, int captionHeight);

}  // namespace sf::platform
