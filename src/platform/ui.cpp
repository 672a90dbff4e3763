#include "platform/ui.h"

#include "platform/video_backend.h"

namespace sf::platform {

MessageBoxAnswer ShowMessageBox(MessageBoxOwner owner, std::string_view textSjis,
                                std::string_view captionSjis, MessageBoxKind kind) {
  return ActiveVideo().MessageBox(owner, textSjis, captionSjis, kind);
}

}  // namespace sf::platform
