#include "text/text_resources.h"

namespace sf {

FontSettingsRecord FontSettings;
int MessageSpeed = 0;
int MessageSpeedMode = 0;

void ResetGlyphCache() {}
void FreeFonts() {}
void ChangeFontByDialog() {}
void LoadKoeSyncFile() {}
void FreeKoeSyncFile() {}
void LoadEmojiImages() {}
void FreeEmojiImages() {}

}  // namespace sf
