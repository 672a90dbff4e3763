// Background music.
#pragma once

namespace sf {

// The music's lowering level while a voice plays (0..255, 255 not lowered): 255 after every new
// piece of music and at the game system's start.
extern int BgmLoweringLevel;

// Not built yet: no music plays until music playback lands. Fades the music out over ms; 0 stops
// every music output at once and clears the request.
void FadeOutBgm(int ms);

}  // namespace sf
