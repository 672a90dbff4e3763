// Scenario plug-ins.
#pragma once

namespace sf {

// Not built yet: these keep their callers correct until the plug-ins land.
void InitPluginInterface();
void LoadPlugins();
void FreePlugins();

}  // namespace sf
