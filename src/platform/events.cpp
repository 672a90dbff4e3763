/*
 * Forwards event calls to the active video back end, noting each polled event before the caller
 * gets it.
 */
#include "platform/events.h"

#include "platform/video_backend.h"

namespace sf::platform {

void PumpEvents() { ActiveVideo().PumpEvents(); }

void WaitForEvents(uint32_t ms) { ActiveVideo().WaitForEvents(ms); }

bool PollEvent(Event* event) {
  if (!ActiveVideo().PollEvent(event)) return false;
  NoteInputEvent(*event);
  return true;
}

}  // namespace sf::platform
