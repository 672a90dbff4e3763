// What the system menu asks of the shell above it. Start-up installs the entries; an empty one
// answers as a game that lacks what it asks about.
#pragma once

namespace sf {

struct SysMenuShellHooks {
  // How the start-up settled the music's source: 0 impossible, 1 needed, 2 possible with every
  // file, 3 the player's choice between files and CD audio.
  int (*bgmCdChoice)();
};
extern SysMenuShellHooks SysMenuShell;

}  // namespace sf
