#include "shell/system_save.h"

namespace sf {

int PlayerSupportSettings[kSupportSettingCount] = {-1, -1, -1, -1, -1};

void ReadSystemSave() {}   // Stand-in: the system save
void WriteSystemSave() {}  // Stand-in: the system save

}  // namespace sf
