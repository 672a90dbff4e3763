#include "text/text_resources.h"

namespace sf {

FontSettingsRecord FontSettings;
int MessageSpeed = 0;
int MessageSpeedMode = 0;

void LoadKoeSyncFile() {}                     // Stand-in: lip sync
void StartKoeSync(int, int) {}                // Stand-in: lip sync
void ClearKoeSync() {}                        // Stand-in: lip sync
void FreeKoeSyncFile() {}                     // Stand-in: lip sync
void LoadEmojiImages() {}                     // Stand-in: pictographs
void FreeEmojiImages() {}                     // Stand-in: pictographs
int CheckEmojiFile(int, char*) { return 2; }  // Stand-in: pictographs

}  // namespace sf
