#include "graphics/screen_state.h"

namespace sf {

int Bank0ChangedFlag = 0;

}  // namespace sf
