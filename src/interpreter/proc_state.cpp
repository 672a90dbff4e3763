#include "interpreter/proc_state.h"

namespace sf {

int InterruptCallActive = 0;

}  // namespace sf
