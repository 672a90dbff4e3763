// Every dialog the program has, opened as the program opens it, and drawn through the SDL
// toolkit for the layout check and the dialog pictures.
#pragma once

#include <string>
#include <vector>

#include "platform/ui.h"

namespace sf::test {

struct GalleryDialog {
  std::string name;  // a file name: the template's number or the dialog's topic
  platform::DialogSpec spec;
};

// Opens each dialog on the headless back end with the program's own hooks and records it as its
// opening left it: the system menu's dialogs through their entries, the debugger's from their
// templates (a debug window centred in the host, a modal dialog centred as it runs). Leaves the
// back end headless.
std::vector<GalleryDialog> OpenEveryDialog();

// Draws each dialog through the SDL toolkit over a 640 x 480 game window (a debug dialog in the
// host) for a few frames and returns what was drawn, one entry per dialog (empty where it could
// not be shown). Needs a display; leaves the back end headless.
std::vector<platform::DrawnDialog> DrawEveryDialog(const std::vector<GalleryDialog>& dialogs,
                                                   bool pictures);

}  // namespace sf::test
