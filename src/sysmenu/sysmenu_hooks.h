// What the system menu asks of the shell above it. Start-up installs the entries; an empty one
// answers as a game that lacks what it asks about.
#pragma once

#include <vector>

#include "platform/window.h"

namespace sf {

// What the resolution dialog edits of the screen settings.
struct ResolutionDlgSettings {
  int fitMode;   // 0 unscaled, 1 fit, 2 stretch, 3 fill top and bottom, 4 custom
  int scale[2];  // vertical and horizontal, %
  int shift[2];  // vertical and horizontal, % of the picture
  int showChangeMessage;
  int closeOnAltEnter;
  int syncScale;
};

struct SysMenuShellHooks {
  // How the start-up settled the music's source: 0 impossible, 1 needed, 2 possible with every
  // file, 3 the player's choice between files and CD audio.
  int (*bgmCdChoice)();
  // Whether the game has its movie folder.
  int (*movieFolderExists)();
  // The player's MMX and Direct3D use (0 off, 1 on) and movie method (0, 1 or 2): reading one,
  // and storing the player's choice as the setting with its system-save copy and its changed
  // mark. MMX and the movie method are written to the set-up key at once where it exists;
  // Direct3D at shutdown.
  int (*mmxUse)();
  void (*setMmxUse)(int use);
  int (*d3dUse)();
  void (*setD3dUse)(int use);
  int (*moviePlayType)();
  void (*setMoviePlayType)(int method);
  // The display for the resolution dialog: its modes (the list built afresh), its current size,
  // the full-screen sizes wanted and confirmed, the window mode that fits the desktop
  // (FitWindowScale's argument), and whether a full-screen resolution request is pending.
  const std::vector<platform::DisplayMode>* (*listDisplayModes)();
  void (*currentDisplaySize)(int* width, int* height);
  void (*fullScreenSizes)(int* wantedWidth, int* wantedHeight, int* confirmedWidth,
                          int* confirmedHeight);
  int (*fitWindowScale)(int wantedModeMinus1);
  int (*resolutionRequestPending)();
  // The player's choices there: a window mode for the next frame, full screen at a size (both
  // clear the pending request), the settings above, and the dialog's first opening noted.
  void (*setWindowMode)(int mode);
  void (*switchToFullScreen)(int width, int height);
  void (*resolutionSettings)(ResolutionDlgSettings* settings);
  void (*storeResolutionSettings)(const ResolutionDlgSettings& settings);
  void (*markResolutionDlgOpened)();
  // Where the game picture sits in the client area: left, top, width, height.
  void (*pictureRect)(int* x, int* y, int* width, int* height);
};
extern SysMenuShellHooks SysMenuShell;

}  // namespace sf
