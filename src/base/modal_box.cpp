#include "base/modal_box.h"

#include "platform/ui.h"

namespace sf {

namespace {
// Without a shell around the box there is nothing to set up or undo.
void NoFrame() {}
}  // namespace

ModalBoxHooks ModalBoxFrame = {NoFrame, NoFrame};

platform::MessageBoxAnswer ShowModalBox(const char* text, const char* caption,
                                        platform::MessageBoxKind kind) {
  ModalBoxFrame.begin();
  const platform::MessageBoxAnswer answer =
      platform::ShowMessageBox(platform::MessageBoxOwner::kMainWindow, text, caption, kind);
  ModalBoxFrame.end();
  return answer;
}

void ShowModalOkBox(const char* text, const char* caption) {
  ShowModalBox(text, caption, platform::MessageBoxKind::kOk);
}

}  // namespace sf
