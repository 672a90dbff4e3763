#include "config/gameexe_config.h"

namespace sf {

// Constant-initialised: the defaults are in the program image, so nothing writes the record's
// 2.6 MB before main. A page written before then would be written again by the defaults at
// start-up, and after a library has forked a helper (the session bus does while video starts)
// each such write faults once more.
constinit GameexeConfig Gameexe;

}  // namespace sf
