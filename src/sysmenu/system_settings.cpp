#include "sysmenu/system_settings.h"

namespace sf {

PlayerSettingsRecord PlayerSettings;

}  // namespace sf
