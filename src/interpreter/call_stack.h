// The scenario's call stack.
#pragma once

namespace sf {

// The number of calls the scenario is inside.
int CallDepth();

}  // namespace sf
