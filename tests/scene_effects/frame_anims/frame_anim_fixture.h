// The frame animations' tests: everything they made released, or started empty, as the game
// system's release and initialisation do it.
#pragma once

#include "scene_effects/frame_anims/frame_anims.h"

namespace sf::test {

inline void FreeFrameAnims() {
  for (int c = 0; c < kSerialPdtChannelCount; ++c) {
    for (int s = 0; s < kSerialPdtSideCount; ++s) SerialPdtClearSide(c, s);
  }
  SerialPdtFreeFrames();
  SerialPdtFreeFrameImages();
}

inline void InitFrameAnims(int = 0, int = 0) {
  SerialPdtInitFrames();
  SerialPdtInitChannels();
}

}  // namespace sf::test
