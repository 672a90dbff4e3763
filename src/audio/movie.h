// Movie playback as the shell sees it.
#pragma once

namespace sf {

struct MovieStateRecord {
  int deviceId = -1;  // -1: no movie device open
  int playing = 0;
};
extern MovieStateRecord MovieState;

// Per frame: updates the movie state from the player.
void PollMovie();

}  // namespace sf
