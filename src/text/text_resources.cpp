#include "text/text_resources.h"

namespace sf {

FontSettingsRecord FontSettings;
int MessageSpeed = 0;
int MessageSpeedMode = 0;

void ResetGlyphCache() {}                    // Stand-in: fonts and glyphs
void FreeFonts() {}                          // Stand-in: fonts and glyphs
void ChangeFontByDialog() {}                 // Stand-in: the font dialog
void FontSelect(int, int, int, int, int) {}  // Stand-in: fonts and glyphs
// Stand-in: fonts and glyphs
void GlyphDrawToBuffer(std::uint32_t*, int, int, int, int, int, const GlyphColourRecord*,
                       const GlyphColourRecord*) {}
// Stand-in: text drawing
int ConvertNumberToDigits(int, int, int, int, int, int* count, std::uint8_t*, int) {
  *count = 0;
  return 0;
}
void LoadKoeSyncFile() {}                     // Stand-in: lip sync
void FreeKoeSyncFile() {}                     // Stand-in: lip sync
void LoadEmojiImages() {}                     // Stand-in: pictographs
void FreeEmojiImages() {}                     // Stand-in: pictographs
int CheckEmojiFile(int, char*) { return 2; }  // Stand-in: pictographs
void FreeGlyphWork() {}                       // Stand-in: the glyph cache

}  // namespace sf
