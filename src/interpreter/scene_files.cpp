#include "interpreter/scene_files.h"

namespace sf {

void BuildSeenLocationTable() {}

}  // namespace sf
