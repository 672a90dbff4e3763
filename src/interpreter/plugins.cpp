#include "interpreter/plugins.h"

namespace sf {

void InitPluginInterface() {}
void LoadPlugins() {}
void FreePlugins() {}

}  // namespace sf
