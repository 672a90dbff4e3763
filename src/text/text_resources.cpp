/*
 * Defines the run-wide font settings and message speeds, starting at zero.
 */
#include "text/text_resources.h"

namespace sf {

FontSettingsRecord FontSettings;
int MessageSpeed = 0;
int MessageSpeedMode = 0;

}  // namespace sf
