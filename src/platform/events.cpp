#include "platform/events.h"

#include "platform/video_backend.h"

namespace sf::platform {

void PumpEvents() { ActiveVideo().PumpEvents(); }

bool PollEvent(Event* event) {
  if (!ActiveVideo().PollEvent(event)) return false;
  NoteInputEvent(*event);
  return true;
}

}  // namespace sf::platform
