#include "interpreter/plugins.h"

namespace sf {

void InitPluginInterface() {}                  // Stand-in: scenario plug-ins
void LoadPlugins() {}                          // Stand-in: scenario plug-ins
void FreePlugins() {}                          // Stand-in: scenario plug-ins
void ResetPlugins() {}                         // Stand-in: scenario plug-ins
int CheckPluginFile(char*, int) { return 2; }  // Stand-in: scenario plug-ins

}  // namespace sf
