// Message boxes.
#pragma once

#include <string_view>

namespace sf::platform {

enum class MessageBoxKind { kOk, kYesNo, kOkCancel, kYesNoCancel };
enum class MessageBoxAnswer { kOk, kYes, kNo, kCancel };
// A box owned by the main window stays in front of it; one with no owner stands alone.
enum class MessageBoxOwner { kNone, kMainWindow };

// Shows a modal box with Shift-JIS text and caption and waits for the answer. A Yes/No box that
// is closed without a choice answers kNo. A box that cannot be shown answers as its default
// (Return) button would, kYes or kOk, so that a close that asks first can still close; the
// failure goes to the reporter below. A box with Cancel closed without a choice answers
// kCancel.
MessageBoxAnswer ShowMessageBox(MessageBoxOwner owner, std::string_view textSjis,
                                std::string_view captionSjis, MessageBoxKind kind);

// Hears of boxes that could not be shown: their caption (Shift-JIS) and the reason. Start-up
// installs one that writes to the debug log; without one the failure goes to stderr.
using MessageBoxFailureReporter = void (*)(std::string_view captionSjis, std::string_view reason);
void SetMessageBoxFailureReporter(MessageBoxFailureReporter reporter);

}  // namespace sf::platform
