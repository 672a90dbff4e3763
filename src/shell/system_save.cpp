#include "shell/system_save.h"

namespace sf {

int PlayerSupportSettings[kSupportSettingCount] = {-1, -1, -1, -1, -1};

void ReadSystemSave() {}
void WriteSystemSave() {}

}  // namespace sf
