#include "base/window_snap.h"

namespace sf {

WindowDragRecord WindowDragState = {};

}  // namespace sf
