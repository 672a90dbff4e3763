/*
 * Shows the text already in SharedTextBuffer in an OK box and counts it; outside debug mode, once
 * the count reaches kFileErrorBoxLimit, nothing is shown and 0 is returned.
 */
#include "shell/file_error_box.h"

#include "base/format.h"
#include "platform/ui.h"
#include "shell/startup_init.h"

namespace sf {

int FileErrorBoxCount = 0;

namespace {

// "ファイルエラー"
constexpr char kFileErrorCaption[] = "\x83\x74\x83\x40\x83\x43\x83\x8B\x83\x47\x83\x89\x81\x5B";

}  // namespace

int ShowFileErrorBox() {
  if (DebugModeFlag == 0 && FileErrorBoxCount >= kFileErrorBoxLimit) return 0;
  platform::ShowMessageBox(platform::MessageBoxOwner::kMainWindow, SharedTextBuffer,
                           kFileErrorCaption, platform::MessageBoxKind::kOk);
  ++FileErrorBoxCount;
  return 1;
}

}  // namespace sf
