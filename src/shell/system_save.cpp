#include "shell/system_save.h"

namespace sf {

int PlayerSupportSettings[kSupportSettingCount] = {-1, -1, -1, -1, -1};

}  // namespace sf
