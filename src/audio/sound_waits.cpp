#include "audio/sound_waits.h"

namespace sf {

void StepKoePlayWait(int) {}  // Stand-in: voices

}  // namespace sf
