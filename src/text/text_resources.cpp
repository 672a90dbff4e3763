#include "text/text_resources.h"

namespace sf {

FontSettingsRecord FontSettings;
int MessageSpeed = 0;
int MessageSpeedMode = 0;

void ResetGlyphCache() {}     // Stand-in: fonts and glyphs
void FreeFonts() {}           // Stand-in: fonts and glyphs
void ChangeFontByDialog() {}  // Stand-in: the font dialog
void LoadKoeSyncFile() {}     // Stand-in: lip sync
void FreeKoeSyncFile() {}     // Stand-in: lip sync
void LoadEmojiImages() {}     // Stand-in: pictographs
void FreeEmojiImages() {}     // Stand-in: pictographs

}  // namespace sf
