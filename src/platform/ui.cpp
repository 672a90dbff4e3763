#include "platform/ui.h"

namespace sf::platform {

// No back end shows boxes yet: an OK box answers OK and a Yes/No box answers No, as a box
// closed without a choice does.
MessageBoxAnswer ShowMessageBox(MessageBoxOwner, std::string_view, std::string_view,
                                MessageBoxKind kind) {
  return kind == MessageBoxKind::kYesNo ? MessageBoxAnswer::kNo : MessageBoxAnswer::kOk;
}

}  // namespace sf::platform
