#include "graphics/screen_state.h"

namespace sf {

int Bank0ChangedFlag = 0;

void StepFadeInState(int) {}  // Stand-in: the fade-in
void StepFadeOutState() {}    // Stand-in: the fade-out

}  // namespace sf
