#include "interpreter/plugins.h"

namespace sf {

void InitPluginInterface() {}  // Stand-in: scenario plug-ins
void LoadPlugins() {}          // Stand-in: scenario plug-ins
void FreePlugins() {}          // Stand-in: scenario plug-ins

}  // namespace sf
