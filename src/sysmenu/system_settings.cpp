#include "sysmenu/system_settings.h"

namespace sf {

int GeneralSetting1 = 0;
int GeneralSetting2 = 0;
PlayerSettingsRecord PlayerSettings;

}  // namespace sf
