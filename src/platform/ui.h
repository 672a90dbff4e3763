// Message boxes.
#pragma once

#include <string_view>

namespace sf::platform {

enum class MessageBoxKind { kOk, kYesNo };
enum class MessageBoxAnswer { kOk, kYes, kNo };
// A box owned by the main window stays in front of it; one with no owner stands alone.
enum class MessageBoxOwner { kNone, kMainWindow };

// Shows a modal box with Shift-JIS text and caption and waits for the answer. A Yes/No box that
// is closed without a choice answers kNo.
MessageBoxAnswer ShowMessageBox(MessageBoxOwner owner, std::string_view textSjis,
                                std::string_view captionSjis, MessageBoxKind kind);

}  // namespace sf::platform
