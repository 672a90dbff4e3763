#include "objects/obj_display.h"

namespace sf {

void StepWeatherShared() {}  // Stand-in: weather objects

}  // namespace sf
