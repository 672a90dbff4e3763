// Scenario plug-ins.
#pragma once

namespace sf {

void InitPluginInterface();
void LoadPlugins();
void FreePlugins();

}  // namespace sf
