// The frame the shell puts around every modal box shown while the game runs: the resolution
// dialog hidden, the system cursor shown and the modal-box flags set, all undone afterwards. The
// layers below the shell reach it through these hooks, which start-up installs; until then they
// do nothing.
#pragma once

namespace sf {

struct ModalBoxHooks {
  void (*begin)();
  void (*end)();
};
extern ModalBoxHooks ModalBoxFrame;

// An OK box over the main window inside the modal frame.
void ShowModalOkBox(const char* text, const char* caption);

}  // namespace sf
