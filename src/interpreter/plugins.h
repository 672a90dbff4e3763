// Scenario plug-ins.
#pragma once

namespace sf {

// Not built yet: these keep their callers correct until the plug-ins land.
void InitPluginInterface();
void LoadPlugins();
void FreePlugins();
// At the game's release: every loaded plug-in's initialisation entry runs again.
void ResetPlugins();
// 2 when the slot is above 15 or not configured, 1 when its file exists, 0 with the configured
// name copied to nameOut.
int CheckPluginFile(char* nameOut, int slot);
constexpr int kPluginSlotCount = 16;

}  // namespace sf
