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

DialogEnd RunModalDialog(DialogSpec* dialog, const DialogChange& onChange) {
  std::string error;
  std::optional<DialogEnd> end = ActiveVideo().RunDialog(dialog, onChange, &error);
  if (end) return *end;
  std::fprintf(stderr, "sunfable: cannot show a dialog: %s\n", error.c_str());
  return DialogEnd::kCancel;
}

DialogControl* FindDialogControl(DialogSpec& dialog, int id) {
  for (DialogControl& control : dialog.controls) {
    if (control.id == id) return &control;
  }
  return nullptr;
}

void SetDialogValue(DialogSpec& dialog, int id, int value) {
  DialogControl* control = FindDialogControl(dialog, id);
  if (control == nullptr) return;
  if (control->kind == DialogControlKind::kRadio && value != 0) {
    for (DialogControl& other : dialog.controls) {
      if (other.kind == DialogControlKind::kRadio && other.group == control->group) {
        other.value = 0;
      }
    }
  }
  control->value = value;
}

void SetMessageBoxFailureReporter(MessageBoxFailureReporter reporter) {
  failureReporter = reporter;
}

}  // namespace sf::platform
