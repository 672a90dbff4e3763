#include "interpreter/save_files.h"

namespace sf {

void ClearSaveHeaderCache() {}

}  // namespace sf
