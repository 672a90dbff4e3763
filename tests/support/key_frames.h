// Puts the key records into the state a test names for one frame, through the input update's own
// steps: every record is forgotten first (a key reset), a short history of updates leads each
// named record to its state, and the last update shows it. Records not named are up.
#pragma once

#include <vector>

namespace sf::test {

enum class KeyFrame {
  kUp,              // not held, no edge
  kPressed,         // held, pressed this frame
  kHeld,            // held since an earlier frame
  kClicked,         // pressed and released between two updates: the press shows, not held
  kReleased,        // released this frame: the release edge and latch
  kReleaseLatched,  // released in an earlier frame: the latch is kept
};

struct KeyPlant {
  int record;
  KeyFrame frame;
};

// The updates run at the current WaitClock.
void PlantKeys(const std::vector<KeyPlant>& plants);

}  // namespace sf::test
