#include "audio/bgm.h"

namespace sf {

int BgmLoweringLevel = 255;

void FadeOutBgm(int) {}  // Stand-in: music playback

}  // namespace sf
