#include "interpreter/far_call.h"

namespace sf {

int SpecialCallActive = 0;

}  // namespace sf
