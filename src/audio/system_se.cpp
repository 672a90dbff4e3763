#include "audio/system_se.h"

namespace sf {

// No sound output exists yet, so there is nothing to play.
int PlaySystemSe(int) { return 0; }

}  // namespace sf
