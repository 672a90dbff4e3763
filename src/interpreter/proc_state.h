// The interpreter's state machine.
#pragma once

namespace sf {

// 1 while the interrupt scene runs: set when the state step starts the interrupt call, cleared
// by its interrupt return.
extern int InterruptCallActive;

}  // namespace sf
