// What the system menu asks of the shell above it. Start-up installs the entries; an empty one
// answers as a game that lacks what it asks about.
#pragma once

namespace sf {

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
};
extern SysMenuShellHooks SysMenuShell;

}  // namespace sf
