#include "base/file_error_box.h"

#include <cstring>

#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/format.h"
#include "platform/ui.h"

namespace sf {

int FileErrorBoxCount = 0;

namespace {

// "ファイルエラー"
constexpr char kFileErrorCaption[] = "\x83\x74\x83\x40\x83\x43\x83\x8B\x83\x47\x83\x89\x81\x5B";
// "■FileErr"
constexpr char kFileErrorHeadline[] =
    "\x81\xa1"
    "FileErr";

}  // namespace

int ShowFileErrorBox() {
  if (DebugModeFlag == 0 && FileErrorBoxCount >= kFileErrorBoxLimit) return 0;
  platform::ShowMessageBox(platform::MessageBoxOwner::kMainWindow, SharedTextBuffer,
                           kFileErrorCaption, platform::MessageBoxKind::kOk);
  ++FileErrorBoxCount;
  return 1;
}

void ReportFileError() {
  if (DebugModeFlag != 0) {
    // The log may format its own notes into the shared buffer, so the text is kept aside.
    char text[kSharedTextBufferSize];
    std::memcpy(text, SharedTextBuffer, sizeof text);
    DebugMsgReport(kFileErrorHeadline, text, kDebugMsgError, kDebugMsgNoCategory);
    std::memcpy(SharedTextBuffer, text, sizeof text);
  }
  ShowFileErrorBox();
}

}  // namespace sf
