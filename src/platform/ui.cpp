#include "platform/ui.h"

#include <cstdio>
#include <string>

#include "platform/video_backend.h"

namespace sf::platform {
namespace {

MessageBoxFailureReporter failureReporter = nullptr;

}  // namespace

MessageBoxAnswer ShowMessageBox(MessageBoxOwner owner, std::string_view textSjis,
                                std::string_view captionSjis, MessageBoxKind kind) {
  std::string error;
  std::optional<MessageBoxAnswer> answer =
      ActiveVideo().MessageBox(owner, textSjis, captionSjis, kind, &error);
  if (answer) return *answer;
  if (failureReporter != nullptr) {
    failureReporter(captionSjis, error);
  } else {
    std::fprintf(stderr, "sunfable: cannot show a message box: %s\n", error.c_str());
  }
  const bool yes = kind == MessageBoxKind::kYesNo || kind == MessageBoxKind::kYesNoCancel;
  return yes ? MessageBoxAnswer::kYes : MessageBoxAnswer::kOk;
}

void SetMessageBoxFailureReporter(MessageBoxFailureReporter reporter) {
  failureReporter = reporter;
}

}  // namespace sf::platform
