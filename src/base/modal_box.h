// The frame the shell puts around every modal box shown while the game runs: the resolution
// dialog hidden, the system cursor shown and the modal-box flags set, all undone afterwards. The
// layers below the shell reach it through these hooks, which start-up installs; until then they
// do nothing.
#pragma once

#include "platform/ui.h"

namespace sf {

struct ModalBoxHooks {
  void (*begin)();
  void (*end)();
};
extern ModalBoxHooks ModalBoxFrame;

// A box of the kind over the main window inside the modal frame, and its answer.
platform::MessageBoxAnswer ShowModalBox(const char* text, const char* caption,
                                        platform::MessageBoxKind kind);
// An OK box over the main window inside the modal frame.
void ShowModalOkBox(const char* text, const char* caption);

}  // namespace sf
