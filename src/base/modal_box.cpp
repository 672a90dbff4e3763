#include "base/modal_box.h"

#include "platform/ui.h"

namespace sf {

namespace {
// Without a shell around the box there is nothing to set up or undo.
void NoFrame() {}
}  // namespace

ModalBoxHooks ModalBoxFrame = {NoFrame, NoFrame};

void ShowModalOkBox(const char* text, const char* caption) {
  ModalBoxFrame.begin();
  platform::ShowMessageBox(platform::MessageBoxOwner::kMainWindow, text, caption,
                           platform::MessageBoxKind::kOk);
  ModalBoxFrame.end();
}

}  // namespace sf
