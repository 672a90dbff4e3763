#include "text/text_resources.h"

namespace sf {

FontSettingsRecord FontSettings;
int MessageSpeed = 0;
int MessageSpeedMode = 0;

void LoadKoeSyncFile() {}       // Stand-in: lip sync
void StartKoeSync(int, int) {}  // Stand-in: lip sync
void ClearKoeSync() {}          // Stand-in: lip sync
void FreeKoeSyncFile() {}       // Stand-in: lip sync

}  // namespace sf
